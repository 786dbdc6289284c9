// The sprite description reader: the folders it writes load as engine sprites with the frames
// drawn where the description put them, and its mistakes name their line.
#include "sprite_source.h"

#include "content/sprite.h"
#include "core/error.h"

#include "support/image.h"
#include "support/test_env.h"

#include <filesystem>

using namespace zin;
using gl_test::Pixel;

namespace {

// Fixture that gives each test an output folder named after the test, under the data directory
// where the engine looks for sprites. `folder` carries the `gfx/sprites/` prefix because the
// description reader writes by path, while `gfx::Sprite` is opened by the bare name.
class Sprite_Source : public gl_test::Video_Suite {
protected:
	Sprite_Source() : folder("gfx/sprites/" + image_test::test_folder()) {}
	// A folder that was never written, as in the test of mistakes, is no error: `remove_all` then
	// removes nothing.
	~Sprite_Source() override { std::filesystem::remove_all(image_test::data_dir() / folder); }

	std::string folder;
};

TEST_F(Sprite_Source, FoldersLoadAsSpritesWithEachCellDrawnInPlace)
{
	std::vector<std::string> files = tools::build_sprites("sprite " + folder +
			"\n"
			"animation spin 4 2 3\n"
			"cell 50\n"
			"rect 0 0 1 1 #ff0000\n"
			"cell 0\n"
			"cell 70\n"
			"rect 3 1 1 1 #00ff00\n"
			"animation rest 2 2 1 csv\n"
			"cell 9\n"
			"fill #0000ff\n",
		"src.txt", image_test::data_dir());
	// The images come first, then the frame times of each animation, then the sprite's own file.
	// The word `csv` after `rest` changes only that animation's times file; `spin` gets json.
	EXPECT_EQ(files, (std::vector<std::string>{folder + "/spin.tga", folder + "/rest.tga", folder + "/spin.json",
						 folder + "/rest.csv", folder + "/sprite.json"}));

	std::string name = image_test::test_folder();
	gfx::Sprite sprite(name);
	// No animation was asked for, so the first one described is current after loading.
	EXPECT_EQ(sprite.get_animation(), "spin");
	EXPECT_EQ(sprite.get_frame_times(), (std::vector<uint32_t>{50, 0, 70}));
	ASSERT_EQ(sprite.get_num_frames(), 3);
	// Cells lie side by side in the sheet, so cell 2 of a 4 pixel wide animation starts at x = 2 *
	// 4 = 8.
	EXPECT_EQ(sprite.get_image(2)->internal->offset, util::Point<int>(8, 0));
	EXPECT_EQ(sprite.get_image(2)->size, util::Size<int>(4, 2));
	util::Point<int> top_left, bottom_right;
	sprite.get_bounds(top_left, bottom_right);
	// The bottom right corner is the last pixel inside: (3, 1) for cells of 4 x 2, not (4, 2).
	EXPECT_EQ(top_left, util::Point<int>(0, 0));
	EXPECT_EQ(bottom_right, util::Point<int>(3, 1));

	image_test::Canvas canvas(4, 2);
	canvas.begin();
	sprite.get_image(2)->draw({0, 0}, 0);
	image_test::Picture drawn = canvas.read();
	EXPECT_EQ(drawn.get(3, 1), Pixel({0, 255, 0, 255}));
	// Cell 0 has red at this place, so a clear pixel here shows that the cells do not run into
	// each other.
	EXPECT_EQ(drawn.get(0, 0).a, 0);

	ASSERT_TRUE(sprite.set_animation("rest"));
	EXPECT_EQ(sprite.get_frame_times(), (std::vector<uint32_t>{9}));
	EXPECT_EQ(sprite.get_image(0)->size, util::Size<int>(2, 2));
}

TEST_F(Sprite_Source, CopiesAreDrawnLikeTheirOriginalWithColoursSwapped)
{
	const std::string copy = folder + "_copy";
	// `dot` has its red pixel at x = 1, and `a` draws it in cell 0 and blue at x = 0 in cell 1.
	// The copy's only line of its own is the swap of blue for green.
	tools::build_sprites("define dot\nrect 1 0 1 1 #ff0000\nenddef\nsprite " + folder +
			"\nanimation a 2 1 2\ncell 10\ndraw dot 0 0\ncell 20\nrect 0 0 1 1 #0000ff\nanimation b 1 1 1\ncell 5\n"
			"fill #0000ff\nsprite " +
			copy + " like " + folder + "\nswap #0000ff #00ff00\n",
		"src.txt", image_test::data_dir());
	std::filesystem::path dir = image_test::data_dir() / copy;
	gfx::Sprite sprite(image_test::test_folder() + "_copy");
	EXPECT_EQ(sprite.get_frame_times(), (std::vector<uint32_t>{10, 20}));
	image_test::Canvas canvas(4, 1);
	canvas.begin();
	sprite.get_image(0)->draw({0, 0}, 0);
	// Drawn at x = 2, so pixels 2 and 3 of the canvas are cell 1 of the copy.
	sprite.get_image(1)->draw({2, 0}, 0);
	// The copy's text never mentions `b`; it has the animation from its original.
	ASSERT_TRUE(sprite.set_animation("b"));
	image_test::Picture drawn = canvas.read();
	EXPECT_EQ(drawn.get(1, 0), Pixel({255, 0, 0, 255}));
	EXPECT_EQ(drawn.get(2, 0), Pixel({0, 255, 0, 255}));
	EXPECT_EQ(drawn.get(3, 0).a, 0);
	// The fixture removes only `folder`, so the copy's folder is removed here.
	std::filesystem::remove_all(dir);
}

TEST_F(Sprite_Source, MistakesNameTheirLine)
{
	struct Case {
		std::string text, message;
	} cases[] = {
		{"animation a 4 4 1\n", "src.txt:1: animation outside a sprite"},
		{"sprite s\nanimation a 4 4 2\ncell 5\n", "src.txt:2: animation a has 2 cells but 1 are drawn"},
		{"sprite s\nanimation a 4 4 1\ncell 5\ncell 5\n", "src.txt:4: more cells than animation a has"},
		{"sprite s\nanimation a 4 4 1\ncell 5\nanimation a 4 4 1\n", "src.txt:4: animation a twice in one sprite"},
		{"sprite s\n", "src.txt:1: sprite s has no animation"},
		{"sprite s\nanimation a 0 4 1\n", "src.txt:2: not a number from 1 to 100000: 0"},
		{"sprite s\nanimation a 4 4 1\ncell 5\nrect 0 0 1 1 nocolour\n", "src.txt:4: not a colour: nocolour"},
		{"sprite ../s\nanimation a 4 4 1\ncell 5\n", "src.txt:3: output names stay inside the output folder: ../s/a.tga"},
		{"sprite s\nanimation a 4 4 1\ncell 5\nswap #000000 #ffffff\n", "src.txt:4: swap takes two colours, after sprite ... like"},
		{"sprite t like s\n", "src.txt:1: no sprite s to draw t like"},
		{"sprite s\nanimation a 4 4 1\ncell 5\nsprite t like s\ncell 5\n", "src.txt:5: a sprite drawn like another holds only swaps"},
	};
	test_support::Temp_Dir dir;
	for (const Case &c : cases) {
		try {
			tools::build_sprites(c.text, "src.txt", dir.path());
			// Reached only if nothing was thrown. The failure is recorded with the text that
			// caused it and the loop goes on to the next case.
			ADD_FAILURE() << c.text;
		}
		catch (util::Error &e) {
			EXPECT_EQ(e.error_message, c.message);
		}
	}
}

} // namespace
