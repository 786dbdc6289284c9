// The drawing helpers and the passive widgets read back from render targets: the shadowed image
// darkens each pixel of its shadow once, however many copies overlap there; darkness layers
// tile by their own size; a window panel's tint; the notice box; a settings list's fixed height;
// a save slot draws its summary and difficulty mark inside its row.
#include "support/image.h"
#include "solid_colour_shader.h"

#include "plinth/plinth.h"
#include "gfx/gl_entry_points.h"
#include "gfx/shader.h"
#include "gui/gui.h"
#include "gui/screen_stack.h"
#include "lattice/lattice.h"
#include "widgets/drawing.h"
#include "widgets/image_widget.h"
#include "widgets/save_slot.h"
#include "widgets/settings_list.h"
#include "widgets/widget_config.h"
#include "widgets/window.h"

#include "support/font.h"
#include "support/test_env.h"

#include <memory>

using namespace zin;
using gl_test::Pixel;
using image_test::Canvas;
using image_test::Picture;

namespace {

const Pixel red = {255, 0, 0, 255};
const Pixel white = {255, 255, 255, 255};

// Close to the expected colour: blending rounds by a step either way.
bool near(Pixel a, Pixel b)
{
	return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 && std::abs(a.a - b.a) <= 1;
}

class Widget_Drawing : public gl_test::Video_Suite {
protected:
	void SetUp() override
	{
		solid = widget_test::make_solid_colour_shader();
		widgets::Config config;
		config.solid_colour_shader = solid.get();
		config.font = &font;
		widgets::set_config(config);
	}
	void TearDown() override
	{
		gui::delete_screens();
		widgets::set_config({});
	}

	// A render target with a depth buffer, cleared to opaque red.
	std::unique_ptr<Canvas> red_canvas(int w, int h)
	{
		gfx::Scoped_Image_Setting depth(gfx::Image::create_depth_buffer, true);
		auto canvas = std::make_unique<Canvas>(w, h);
		canvas->begin();
		gfx::clear({255, 0, 0, 255});
		return canvas;
	}

	std::unique_ptr<gfx::Shader> solid;
	font_test::Fake_Font font{1, 8};
};

// A 3 x 3 image whose middle row is opaque white.
std::unique_ptr<gfx::Image> bar_image(Picture &picture)
{
	picture = Picture(3, 3, [](int, int y) { return y == 1 ? white : Pixel{0, 0, 0, 0}; });
	return std::make_unique<gfx::Image>(picture.rgba.data(), picture.size, false);
}

TEST_F(Widget_Drawing, AnOutlineDarkensEachPixelOnceWhereItsCopiesOverlap)
{
	Picture picture(1, 1);
	std::unique_ptr<gfx::Image> bar = bar_image(picture);
	auto canvas = red_canvas(20, 20);
	draw_tinted_shadowed_image(plinth::white, {0, 0, 128, 128}, bar.get(), {10, 10}, gfx::Font::FULL_SHADOW);
	EXPECT_FALSE(glIsEnabled_ptr(GL_DEPTH_TEST));
	GLint func = 0;
	glGetIntegerv_ptr(GL_DEPTH_FUNC, &func);
	EXPECT_EQ(func, GL_LEQUAL);
	Picture result = canvas->read();

	// Half-opaque blue over red once: (127, 0, 128); twice would give (63, 0, 192).
	const Pixel once = {127, 0, 128, 255};
	for (int x = 9; x <= 13; x++) {
		EXPECT_TRUE(near(result.get(x, 10), once)) << x << ": " << result.get(x, 10);
		EXPECT_TRUE(near(result.get(x, 12), once)) << x << ": " << result.get(x, 12);
	}
	EXPECT_TRUE(near(result.get(9, 11), once)) << result.get(9, 11);
	EXPECT_TRUE(near(result.get(13, 11), once)) << result.get(13, 11);
	for (int x = 10; x <= 12; x++) {
		EXPECT_EQ(result.get(x, 11), white) << x;
	}
	EXPECT_EQ(result.get(14, 11), red);
	EXPECT_EQ(result.get(11, 9), red);
	EXPECT_EQ(result.get(11, 13), red);
}

TEST_F(Widget_Drawing, ADropShadowLiesRightAndBelowAndNoShadowDrawsTheImageAlone)
{
	Picture picture(1, 1);
	std::unique_ptr<gfx::Image> bar = bar_image(picture);
	auto canvas = red_canvas(20, 20);
	draw_tinted_shadowed_image({0, 255, 0, 255}, {0, 0, 255, 255}, bar.get(), {2, 2}, gfx::Font::DROP_SHADOW);
	draw_tinted_shadowed_image({0, 255, 0, 255}, {0, 0, 255, 255}, bar.get(), {2, 12}, gfx::Font::NO_SHADOW);
	EXPECT_FALSE(glIsEnabled_ptr(GL_DEPTH_TEST));
	Picture result = canvas->read();
	const Pixel green = {0, 255, 0, 255}, blue = {0, 0, 255, 255};
	EXPECT_EQ(result.get(2, 3), green);
	EXPECT_EQ(result.get(5, 3), blue);
	EXPECT_EQ(result.get(3, 4), blue);
	EXPECT_EQ(result.get(1, 3), red);
	EXPECT_EQ(result.get(3, 2), red);
	EXPECT_EQ(result.get(3, 13), green);
	EXPECT_EQ(result.get(5, 13), red);
	EXPECT_EQ(result.get(3, 14), red);
}

TEST_F(Widget_Drawing, AnImageWidgetDrawsItsShadowOnlyWithAVisibleShadowColour)
{
	Picture picture(1, 1);
	auto *root = new Lattice_Widget(20, 20);
	auto *plain = new Widget_Image(bar_image(picture).release(), true);
	auto *shadowed = new Widget_Image(bar_image(picture).release(), true);
	plain->set_parent(root);
	shadowed->set_parent(root);
	shadowed->set_shadow_colour({0, 0, 255, 255});
	Lattice lattice(root, 20, 20);
	auto canvas = red_canvas(20, 20);
	lattice.draw();
	Picture result = canvas->read();
	EXPECT_EQ(result.get(0, 1), white);
	EXPECT_EQ(result.get(1, 2), red);
	EXPECT_EQ(result.get(3, 1), white);
	EXPECT_EQ(result.get(4, 2), (Pixel{0, 0, 255, 255}));
}

TEST_F(Widget_Drawing, DarknessLayersTileTheScreenAtTheirStrengthScrolledByTheirOwnSize)
{
	Picture picture(4, 4, image_test::gradient);
	gfx::Image layer(picture.rgba.data(), picture.size, false);
	Picture other_picture(5, 3, [](int, int) { return white; });
	gfx::Image other(other_picture.rgba.data(), other_picture.size, false);
	const util::Size<int> screen = plinth::screen_size;

	auto draw = [&](util::Point<float> offset1, util::Point<float> offset2) {
		Canvas canvas(screen.w, screen.h);
		canvas.begin();
		real_draw_darkness(&layer, nullptr, offset1, offset2, {0, 0}, 1.0f);
		return canvas.read();
	};
	const Picture still = draw({0, 0}, {0, 0});
	EXPECT_EQ(still.get(0, 0), picture.get(0, 0));
	EXPECT_EQ(still.get(screen.w - 1, screen.h - 1), picture.get((screen.w - 1) % 4, (screen.h - 1) % 4));
	EXPECT_EQ(draw({8, -4}, {0, 0}).rgba, still.rgba);
	// Scrolled by one pixel: each pixel shows the layer three pixels on (the first tile starts
	// three pixels left).
	const Picture moved = draw({1, 0}, {0, 0});
	EXPECT_EQ(moved.get(0, 0), picture.get(3, 0));
	EXPECT_EQ(moved.get(1, 2), picture.get(0, 2));

	// Strength scales all four channels; the second layer goes over the first.
	Canvas canvas(screen.w, screen.h);
	canvas.begin();
	real_draw_darkness(&other, &other, {0, 0}, {2, 0}, {0, 0}, 0.5f);
	const Picture both = canvas.read();
	EXPECT_TRUE(near(both.get(7, 7), {190, 190, 190, 190})) << both.get(7, 7);
}

TEST_F(Widget_Drawing, AWindowPanelIsTheWindowImageMadeTranslucentByItsAlpha)
{
	Picture panel_picture(3, 3, [](int, int) { return white; });
	gfx::Image panel(panel_picture.rgba.data(), panel_picture.size, false);
	widgets::Config config = widgets::config();
	config.window_image = &panel;
	widgets::set_config(config);

	auto *root = new Lattice_Widget(40, 40);
	auto *window = new Widget_Window(30, 30);
	window->set_parent(root);
	window->set_alpha(0.5f);
	Lattice lattice(root, 40, 40);
	Canvas canvas(40, 40);
	canvas.begin();
	lattice.draw();
	Picture result = canvas.read();
	EXPECT_EQ(result.get(15, 15), (Pixel{127, 127, 127, 127}));
	EXPECT_EQ(result.get(35, 15), (Pixel{0, 0, 0, 0}));
}

TEST_F(Widget_Drawing, ANoticeDimsTheScreenAndCentresItsBoxOnTheWrappedText)
{
	Picture panel_picture(3, 3, [](int, int) { return white; });
	gfx::Image panel(panel_picture.rgba.data(), panel_picture.size, false);
	widgets::Config config = widgets::config();
	config.window_image = &panel;
	widgets::set_config(config);
	const util::Size<int> screen = plinth::screen_size;
	Canvas canvas(screen.w, screen.h);
	canvas.begin();
	// Glyphs of 6 pixels: the 13-letter word (77 pixels) fits 80 pixels alone, so three lines.
	show_notice("aaaaa bbbbbbbbbbbbb ccccc", false);
	Picture result = canvas.read();
	EXPECT_EQ(result.get(0, 0), (Pixel{0, 0, 0, 191}));
	const util::Rectangle<int> box = widgets::notice_box(screen, 77, 3, 9);
	EXPECT_EQ(result.get(box.x, box.y), white);
	EXPECT_EQ(result.get(box.x + box.w - 1, box.y + box.h - 1), white);
	EXPECT_EQ(result.get(box.x - 1, box.y), (Pixel{0, 0, 0, 191}));
	EXPECT_EQ(result.get(box.x, box.y + box.h), (Pixel{0, 0, 0, 191}));
}

TEST_F(Widget_Drawing, ASettingsListIsItsRowsHighWhateverItsLayout)
{
	image_test::Data_Files files;
	files.write("gfx/images/ui/" + image_test::test_folder() + ".tga", Picture(40, 16));
	Widget_Settings_List list(4, "ui/" + image_test::test_folder() + ".tga");
	EXPECT_EQ(list.get_width(), 40);
	EXPECT_EQ(list.get_height(), 68);
	EXPECT_EQ(list.visible_rows(), 4);
	auto *root = new Lattice_Widget(100, 200);
	auto *stretched = new Widget_Settings_List(4, "ui/" + image_test::test_folder() + ".tga");
	stretched->set_height(1.0f);
	stretched->set_parent(root);
	Lattice lattice(root, 100, 200);
	EXPECT_EQ(stretched->get_height(), 200);
	EXPECT_EQ(stretched->visible_rows(), 4);
}

// Everything a save slot draws lies on its row, the difficulty mark at its right end after the
// place name: a mark right of the row would stand on the screen's background as a stray stroke.
TEST_F(Widget_Drawing, ASaveSlotDrawsItsSummaryAndDifficultyMarkInsideItsRow)
{
	struct Case {
		int difficulty;
		const char *mark; // none for no mark
		int mark_palette;
	};
	const Case cases[] = {{0, "_", 30}, {2, "+", 13}, {1, nullptr, 0}};
	// Colours told apart: the texts, the two marks and the shadow.
	const test_support::Scoped_Value<SDL_Color> text(plinth::palette[34], {200, 200, 180, 255}),
		easy(plinth::palette[30], {40, 200, 40, 255}), hard(plinth::palette[13], {200, 40, 40, 255}),
		shadow(plinth::palette[18], {20, 20, 50, 255});
	for (const Case &c : cases) {
		SCOPED_TRACE(c.difficulty);
		widgets::Config config = widgets::config();
		config.save_summary = [&c](int) {
			widgets::Save_Summary summary;
			summary.exists = true;
			summary.time_text = "1:02";
			summary.place_text = "Mossy Hollow";
			summary.difficulty = c.difficulty;
			return summary;
		};
		widgets::set_config(config);
		Widget_Save_Slot slot(0);
		font_test::Recorder recorder;
		slot.draw();

		const int row_w = slot.get_width();
		float place_right = 0, mark_left = float(row_w);
		int marks = 0;
		for (const font_test::Draw &d : recorder.of_kind(font_test::Draw::glyph)) {
			EXPECT_GE(d.position.x, 0.0f);
			EXPECT_LE(d.position.x + d.source.w, float(row_w)) << "a glyph past the row's right edge";
			if (font_test::same_colour(d.colour, plinth::palette[34])) {
				place_right = std::max(place_right, d.position.x + d.source.w);
			}
			if (c.mark != nullptr && font_test::same_colour(d.colour, plinth::palette[c.mark_palette])) {
				mark_left = std::min(mark_left, d.position.x);
				marks++;
			}
		}
		if (c.mark != nullptr) {
			EXPECT_EQ(marks, 1) << "one mark, without a shadow of its own colour";
			EXPECT_LE(place_right, mark_left) << "the place name ends before the mark";
			EXPECT_GE(mark_left, float(row_w - 6 - 6)) << "the mark ends the row";
		}
		else {
			EXPECT_EQ(place_right, float(row_w - 6)) << "with no mark the place name ends the row";
		}
	}
}

} // namespace
