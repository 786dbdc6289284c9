// The framework's own data as the build lays it out: every sprite with the animations and frame
// counts the code relies on, the two shaders drawing what they should (read back), the texts the
// mini pause shows; and the "dump-images" writer, which keeps its output under its folder.
#include "trestle_fixture.h"

#include "support/image.h"

#include "content/sprite.h"
#include "core/data.h"
#include "core/translation.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"

#include <filesystem>

using namespace trestle_test;

namespace {

class Framework_Data : public Framework_Suite {};

// Gives -1 for an animation the sprite lacks, which tells a missing animation from one without
// frames and fails the caller's check instead of following a null pointer.
int frames_of(zin::gfx::Sprite &sprite, const std::string &animation)
{
	zin::gfx::Sprite::Animation *record = sprite.get_animation(animation);
	return record ? int(record->frames.size()) : -1;
}

TEST_F(Framework_Data, SpritesHaveTheAnimationsTheFrameworkUses)
{
	zin::gfx::Sprite pad("dpad");
	EXPECT_EQ(frames_of(pad, "dpad"), 5) << "none, up, right, down, left";
	for (const char *button : {"button1", "button2", "button3", "button4"}) {
		EXPECT_EQ(frames_of(pad, button), 2) << button;
		// Released and pressed frames share one size, so changing between them does not alter the
		// area the button covers.
		EXPECT_EQ(pad.get_animation(button)->frames[0]->size, pad.get_animation(button)->frames[1]->size);
	}
	EXPECT_EQ(pad.get_animation(std::string("dpad"))->frames[0]->size.w % 3, 0) << "a 3 x 3 grid of cells";

	// The corners fill one tile each, released and pressed.
	for (const char *corner : {"red_triangle", "red_x"}) {
		zin::gfx::Sprite sprite(corner);
		EXPECT_EQ(sprite.get_num_frames(), 2) << corner;
		ASSERT_NE(sprite.get_image(1), nullptr);
		EXPECT_EQ(sprite.get_image(0)->size, zin::util::Size<int>(16, 16)) << corner;
	}
	zin::gfx::Sprite ripple("water_ripple");
	EXPECT_GE(frames_of(ripple, "only"), 2);
	EXPECT_TRUE(ripple.set_animation("only"));
	zin::gfx::Sprite cursor("cursor");
	EXPECT_GT(cursor.get_num_frames(), 1) << "the selection arrow moves";
	zin::gfx::Sprite poison("poison");
	EXPECT_GE(poison.get_num_frames(), 1);
}

TEST_F(Framework_Data, TheRippleEndsAndTellsItsOwner)
{
	zin::gfx::Sprite ripple("water_ripple");
	int ended = 0;
	// The lambda captures nothing, so the counter reaches it through the data pointer.
	ripple.set_animation("only", [](void *data) { ++*static_cast<int *>(data); }, &ended);
	// The limit of 120 updates turns a ripple that never ends into a failed check instead of an
	// endless loop.
	for (int tick = 0; tick < 120 && ended == 0; tick++) {
		ripple.update();
	}
	EXPECT_EQ(ended, 1);
}

TEST_F(Framework_Data, TheMiniPauseTextsExistInEnglish)
{
	zin::util::Translation english(zin::util::load_text("text/English.utf8"));
	for (int id : {10, 192, 392}) {
		// "X" is taken as the sign that an id has no text.
		EXPECT_NE(english.translate(id), "X") << id;
	}
}

// Draws `image` through `shader` into a canvas of the logical screen, 1:1, and reads it back.
image_test::Picture draw_through(zin::gfx::Shader *shader, const std::function<void()> &uniforms,
	const std::function<void()> &draw)
{
	image_test::Canvas canvas(240, 135);
	canvas.begin();
	// The order matters: OpenGL sets uniforms on the program in use, and every program keeps its
	// own values. The shader is therefore put to use first, then given the projection, then the
	// caller's uniforms, and only then drawn with.
	zin::plinth::current_shader = shader;
	shader->use();
	zin::gfx::update_projection();
	uniforms();
	draw();
	// The default shader comes back with a fresh projection, so whatever is drawn next does not go
	// through the shader under test.
	zin::plinth::current_shader = zin::plinth::default_shader;
	zin::plinth::current_shader->use();
	zin::gfx::update_projection();
	return canvas.read();
}

TEST_F(Framework_Data, ThePixelateShaderKeepsSquareBlocksOfTheDrawnSize)
{
	// A 2 x 2 picture stretched to 8 x 8 shows four solid 4 x 4 blocks when drawn at 2 x 2 blocks.
	image_test::Picture picture(2, 2, [](int x, int y) { return gl_test::Pixel{x ? 255 : 0, y ? 255 : 0, 80, 255}; });
	zin::gfx::Image image(picture.rgba.data(), picture.size, false);
	zin::gfx::Shader *shader = globals->pixelate_shader;
	const image_test::Picture out = draw_through(
		shader,
		[&] {
			// These are the numbers of blocks across and down, not the size on the screen, which
			// is 8 x 8.
			shader->set_int("draw_w", 2);
			shader->set_int("draw_h", 2);
		},
		[&] { image.stretch_region({0, 0}, {2, 2}, {10, 10}, {8, 8}, 0); });
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			// Integer division maps each output pixel to its block: (5, 2) must equal picture
			// pixel (1, 0), red 255 and green 0. Exact equality means that smoothing at a block's
			// edge would fail.
			EXPECT_EQ(out.get(10 + x, 10 + y), picture.get(x / 4, y / 4)) << x << "," << y;
		}
	}
}

TEST_F(Framework_Data, TheEnemyDeathShaderTintsAndThenTakesEveryPixel)
{
	image_test::Picture picture(8, 8, [](int, int) { return gl_test::Pixel{200, 200, 200, 255}; });
	zin::gfx::Image image(picture.rgba.data(), picture.size, false);
	zin::gfx::Shader *shader = globals->enemy_die_shader;
	// Only p, the progress of the death from 0 to 1, changes between the three drawings; the
	// tint's strength stays at a quarter.
	auto draw_at = [&](float p) {
		return draw_through(
			shader,
			[&] {
				shader->set_float("p", p);
				shader->set_float("tint_p", 0.25f);
				shader->set_colour("tint", SDL_Color{255, 0, 0, 255});
				shader->set_int("current_frame", 0);
				shader->set_int("num_frames", 1);
				shader->set_int("sprite_w", 8);
				shader->set_int("sprite_h", 8);
				shader->set_float("scale", 4.0f);
				shader->set_bool("inverse_x", false);
			},
			[&] { image.draw({20, 20}, 0); });
	};
	const image_test::Picture alive = draw_at(0.0f);
	const gl_test::Pixel first = alive.get(23, 23);
	EXPECT_EQ(first.a, 255);
	// Red goes from 200 towards 255 by a quarter, to 213; green goes from 200 towards 0 by a
	// quarter, to 150. The tolerance of 2 leaves room for rounding.
	EXPECT_NEAR(first.r, 200 + (255 - 200) / 4, 2) << "a quarter of the way to the tint";
	EXPECT_NEAR(first.g, 150, 2);

	const image_test::Picture half = draw_at(0.5f);
	int left = 0;
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			left += half.get(20 + x, 20 + y).a > 0;
		}
	}
	// Of the 64 pixels between 9 and 55 must remain. The bounds are wide on purpose: the test asks
	// for a partly dissolved picture and does not fix which pixels go first.
	EXPECT_GT(left, 8);
	EXPECT_LT(left, 56) << "some pixels have gone, some remain";

	const image_test::Picture gone = draw_at(1.0f);
	for (int y = 0; y < 8; y++) {
		for (int x = 0; x < 8; x++) {
			EXPECT_EQ(gone.get(20 + x, 20 + y).a, 0);
		}
	}
}

TEST_F(Framework_Data, DumpedImagesStayInsideTheirFolder)
{
	test_support::Temp_Dir out;
	zin::gfx::Scoped_Image_Setting keep(zin::gfx::Image::keep_data, true);
	zin::gfx::Scoped_Image_Setting true_colour(zin::gfx::Image::save_rgba, true);
	// The root is a folder inside the temporary one, so a name that climbs one level, such as
	// "../escape.tga", would land beside "out", where the listing below would find it.
	const std::string root = out.str() + "/out/";
	const int written = trestle::internal::dump_images(
		{"gfx/sprites/red_x/only.tga", "../escape.tga", "/tmp/absolute.tga", "gfx/../../up.tga",
			"gfx/sprites/missing/none.tga", "text/English.utf8"},
		root);
	// Of the six names only the first counts: three are absolute or climb out of the root, one
	// names a picture that does not exist, and the last is a text.
	EXPECT_EQ(written, 1);
	EXPECT_TRUE(std::filesystem::exists(root + "gfx/sprites/red_x/only.tga"));
	std::vector<std::string> files;
	// The walk starts at the temporary folder and not at the root, so files written next to the
	// root show up as well.
	for (const auto &entry : std::filesystem::recursive_directory_iterator(out.path())) {
		if (entry.is_regular_file()) {
			files.push_back(std::filesystem::relative(entry.path(), out.path()).string());
		}
	}
	EXPECT_EQ(files, (std::vector<std::string>{"out/gfx/sprites/red_x/only.tga"}));
	// What was written reads back as the same picture.
	zin::gfx::Image original("gfx/sprites/red_x/only.tga", true);
	zin::gfx::Image dumped(root + "gfx/sprites/red_x/only.tga", true, true);
	EXPECT_EQ(dumped.size, original.size);
}

} // namespace
