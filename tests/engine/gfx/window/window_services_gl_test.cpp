// What video start reads from the game data: the engine palette, the colour cursor (drawn
// larger through a render target when the cursor scales) and the window icon.
#include "engine/gfx/image_test_support.h"

#include "core/plinth.h"
#include "gfx/window_services.h"
#include "support/test_env.h"

using namespace zin;
using image_test::Picture;
using gl_test::Pixel;

namespace {

const Picture cursor{2, 3, [](int x, int y) { return Pixel{100 * x + 20, 60 * y + 20, 7, y == 2 ? 0 : 255}; }};

class Window_Services : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		const auto palettes = image_test::data_dir() / "gfx" / "palettes";
		std::filesystem::create_directories(palettes);
		test_support::write_file(palettes / "palette.gpl", "GIMP Palette\nName: test\n255 0 255\n# key\n1 2 3\n40 50 60\n");
		image_test::write_tga(image_test::data_dir() / "gfx/images/ui/mouse_cursor.tga", cursor);
		image_test::write_tga(image_test::data_dir() / "gfx/images/misc/icon16.tga", Picture(16, 16, image_test::gradient));
		plinth::scale_mouse_cursor = true;
		plinth::palette_size = 0;
		ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	}
	static void TearDownTestSuite()
	{
		gl_test::stop_video();
		plinth::scale_mouse_cursor = false;
	}

	static Pixel surface_pixel(SDL_Surface *s, int x, int y)
	{
		const auto *p = static_cast<const unsigned char *>(s->pixels) + y * s->pitch + x * 4;
		return {p[0], p[1], p[2], p[3]};
	}
};

TEST_F(Window_Services, TheEnginePaletteIsReadAtStart)
{
	EXPECT_EQ(plinth::palette_size, 3);
	EXPECT_EQ(plinth::palette[2].r, 40);
	EXPECT_EQ(plinth::palette[2].b, 60);
}

TEST_F(Window_Services, TheScaledCursorIsTheImageDrawnLargerTheRightWayUp)
{
	ASSERT_TRUE(gfx::is_custom_cursor_in_use());
	SDL_Surface *surface = gfx::internal::get_mouse_cursor_surface();
	ASSERT_NE(surface, nullptr);
	const int k = int(plinth::scale);
	ASSERT_EQ(surface->w, 2 * k);
	ASSERT_EQ(surface->h, 3 * k);
	for (int y = 0; y < surface->h; y++) {
		for (int x = 0; x < surface->w; x++) {
			EXPECT_EQ(surface_pixel(surface, x, y), cursor.get(x / k, y / k)) << x << ", " << y;
		}
	}
}

TEST_F(Window_Services, TheUnscaledCursorIsTheFileItself)
{
	gfx::delete_mouse_cursors();
	plinth::scale_mouse_cursor = false;
	gfx::create_mouse_cursors();
	SDL_Surface *surface = gfx::internal::get_mouse_cursor_surface();
	ASSERT_NE(surface, nullptr);
	EXPECT_EQ(surface->w, 2);
	EXPECT_EQ(surface_pixel(surface, 1, 0), cursor.get(1, 0));
	EXPECT_EQ(surface_pixel(surface, 0, 2), cursor.get(0, 2));
}

TEST_F(Window_Services, TheWindowGetsItsIcon)
{
	SDL_Surface *icon = gfx::internal::get_window_icon();
	ASSERT_NE(icon, nullptr);
	EXPECT_EQ(icon->w, 16);
}

} // namespace
