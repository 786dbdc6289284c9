// Tile sheets through images: the padded sheet read back (every frame pixel repeats the tile's
// nearest edge pixel), a map drawn from it, and the kept pixels of a plain sheet.
#include "content/tilemap.h"
#include "core/plinth_state.h"

#include "support/image.h"
#include "support/test_env.h"

#include <algorithm>

using namespace zin;
using image_test::Picture;
using gl_test::Pixel;

namespace {

// The loaded sheets are reached through static functions of Tilemap, so they outlive a single test
// and TearDown releases them.
class Tile_Sheets : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		// Set before any reload_sheets call, because the tile size decides how the 8 x 4 picture
		// is cut: with 2 it gives four columns and two rows.
		plinth::tile_size = 2;
		files.write_shared("gfx/images/tiles/tiles0.tga", sheet);
	}
	void TearDown() override { gfx::Tilemap::release_sheets(); }

	// Four columns and two rows of 2 x 2 tiles, every pixel different.
	Picture sheet{8, 4, [](int x, int y) { return Pixel{30 * x + 5, 60 * y + 5, 90, 255}; }};
	image_test::Data_Files files;
};

TEST_F(Tile_Sheets, EveryFramePixelRepeatsTheNearestTilePixel)
{
	gfx::Tilemap::reload_sheets(false);
	gfx::Image *padded = gfx::Tilemap::get_sheet(0);
	ASSERT_NE(padded, nullptr);
	EXPECT_EQ(gfx::Tilemap::get_sheet(1), nullptr);
	// Each 2 x 2 tile becomes a 4 x 4 frame, so 4 columns and 2 rows make 16 x 8.
	ASSERT_EQ(padded->size, util::Size<int>(16, 8));
	std::unique_ptr<unsigned char[]> pixels(gfx::Image::read_texture(padded));
	Picture result(pixels.get(), padded->size);
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 16; x++) {
			const int column = x / 4, row = y / 4;
			// Within a frame, x % 4 - 1 runs from -1 to 2 and is clamped to 0..1, so the border
			// columns repeat the tile's edges. For x = 7 the column is 1 and inner_x is 1, which
			// is plain pixel 3.
			const int inner_x = std::clamp(x % 4 - 1, 0, 1), inner_y = std::clamp(y % 4 - 1, 0, 1);
			EXPECT_EQ(result.get(x, y), sheet.get(column * 2 + inner_x, row * 2 + inner_y)) << x << ", " << y;
		}
	}
}

TEST_F(Tile_Sheets, MapsDrawTheirTilesFromThePaddedSheet)
{
	gfx::Tilemap::reload_sheets(false);
	gfx::Tilemap map(util::Size<int>(2, 1), 1);
	map.set_tile(0, {0, 0}, {1, 0}, false);
	map.set_tile(0, {1, 0}, {3, 1}, false);
	image_test::Canvas canvas(8, 4);
	canvas.begin();
	map.draw(0, 0, {0, 0}, false);
	Picture drawn = canvas.read();
	for (int y = 0; y < 2; y++) {
		for (int x = 0; x < 2; x++) {
			// Tile (1, 0) starts at plain pixel (2, 0) and tile (3, 1) at (6, 2).
			EXPECT_EQ(drawn.get(x, y), sheet.get(2 + x, y));
			EXPECT_EQ(drawn.get(2 + x, y), sheet.get(6 + x, 2 + y));
		}
	}
	// The map is only 4 pixels wide, so a coloured pixel here would mean that frame padding was
	// drawn too.
	EXPECT_EQ(drawn.get(4, 0), Pixel({0, 0, 0, 0}));
}

TEST_F(Tile_Sheets, PlainSheetsKeepTheirPixelsForTheAlphaTests)
{
	Picture clear_tile = sheet;
	for (int y = 0; y < 2; y++) {
		for (int x = 0; x < 2; x++) {
			clear_tile.set(x, y, {0, 0, 0, 0});
		}
	}
	test_support::Temp_Dir dir;
	image_test::write_tga(dir.path() / "tiles" / "tiles0.tga", clear_tile);
	{
		// The plain form finds "tiles/tiles0.tga" from the working directory, and keep_data must
		// be on while it loads for the alpha queries to have pixels. Both settings end with this
		// block; the queries below rely only on what was kept.
		test_support::Scoped_Cwd cwd(dir.path());
		gfx::Scoped_Image_Setting keep(gfx::Image::keep_data, true);
		gfx::Tilemap::reload_sheets(true);
	}
	ASSERT_NE(gfx::Tilemap::get_sheet(0), nullptr);
	EXPECT_TRUE(gfx::Tilemap::all_clear(0, 0));
	EXPECT_FALSE(gfx::Tilemap::has_alpha(1, 0));
}

} // namespace
