// The widget gallery in a real window, driven through the engine's own event router as a player
// would drive it: keys, mouse clicks, drags and the wheel, and a virtual game controller. Checks
// read the frame back: every widget is drawn, focus shows on every focusable widget, text is
// drawn in its colours, and the screen's polling sees each press once. With ZIN_SCREENSHOT_DIR set
// the frames are also saved there as TGA files.
#include "gallery.h"
#include "widget_fixtures.h"

#include "support/gl.h"
#include "support/controller.h"
#include "support/test_env.h"

#include "audio/sound.h"
#include "content/ttf.h"
#include "core/clock.h"
#include "gfx/gfx_context.h"
#include "gfx/present.h"
#include "gfx/tga.h"
#include "gui/input.h"
#include "gui/screen_stack.h"
#include "lattice/lattice.h"
#include "plinth/events.h"
#include "widgets/image_button.h"
#include "widgets/image_widget.h"
#include "widgets/label.h"
#include "widgets/list.h"
#include "widgets/quantity_list.h"
#include "widgets/rpg/checkbox.h"
#include "widgets/save_slot.h"
#include "widgets/slider.h"
#include "widgets/text_button.h"
#include "widgets/window.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

using namespace zin;
using gl_test::Pixel;

namespace {

uint32_t now = 10000;

uint32_t test_clock()
{
	return now;
}

Pixel rgb(SDL_Color c)
{
	return {c.r, c.g, c.b, 255};
}

// A block of the window read back at once, indexed by logical pixels from its top-left.
class Region {
public:
	Region(int lx, int ly, int lw, int lh) : x0(lx), y0(ly), w(lw), h(lh)
	{
		const int s = int(plinth::scale);
		const int wx = plinth::screen_offset.x + lx * s;
		const int wy = plinth::screen_offset.y + ly * s;
		ww = lw * s;
		wh = lh * s;
		pixels.resize(size_t(ww) * size_t(wh) * 4);
		glReadPixels_ptr(wx, plinth::real_screen_size.h - wy - wh, ww, wh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
	}
	// The middle of logical pixel (lx, ly), in the region's own logical coordinates.
	Pixel at(int lx, int ly) const
	{
		const int s = int(plinth::scale);
		const int px = lx * s + s / 2;
		const int py = wh - 1 - (ly * s + s / 2);
		const unsigned char *p = &pixels[(size_t(py) * size_t(ww) + size_t(px)) * 4];
		return {p[0], p[1], p[2], 255};
	}
	int count(Pixel colour) const
	{
		int n = 0;
		for (int y = 0; y < h; y++) {
			for (int x = 0; x < w; x++) {
				n += at(x, y) == colour;
			}
		}
		return n;
	}
	bool operator==(const Region &other) const { return pixels == other.pixels; }

	int x0, y0, w, h;

private:
	int ww = 0, wh = 0;
	std::vector<unsigned char> pixels;
};

class Gallery : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		gl_test::use_single_threaded_driver();
		home = new test_support::Temp_Dir;
		setenv("XDG_DATA_HOME", home->str().c_str(), 1);
		setenv("SDL_AUDIODRIVER", "dummy", 0);
		util::internal::tick_source = test_clock;
		// Test programs share one X display and take the window focus from each other; SDL drops
		// controller input of an unfocused window unless told otherwise.
		SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
		plinth::create_depth_buffer = true;
		ASSERT_TRUE(plinth::static_start_all(0));
		plinth::font_size = 10;
		ASSERT_TRUE(plinth::start_all(gallery::screen_w, gallery::screen_h, true, gallery::screen_w * 2,
			gallery::screen_h * 2));
		ASSERT_EQ(plinth::scale, 2.0f) << plinth::real_screen_size.w << "x" << plinth::real_screen_size.h;
		ASSERT_NE(plinth::font, nullptr);
		// Bramblet draws its main font solid: every glyph pixel in the text's own colour.
		if (auto *ttf = dynamic_cast<gfx::TTF *>(plinth::font)) {
			ttf->set_smooth(false);
			ttf->clear_cache();
		}
		plinth::convert_directions_to_focus_events = true;
		Widget::static_start();
		gallery::set_palette();
		Widget_List::set_default_disabled_text_colour1(plinth::palette[36]);
		Widget_List::set_default_disabled_text_colour2(plinth::palette[36]);
		resources = new gallery::Gallery_Resources;
	}
	static void TearDownTestSuite()
	{
		gui::delete_screens();
		widgets::set_config({});
		delete resources;
		resources = nullptr;
		gl_test::pin_loaded_libraries();
		plinth::end_all();
		plinth::static_end_all();
		util::internal::tick_source = nullptr;
		delete home;
	}

	void SetUp() override
	{
		now = 10000;
		widgets::Config config = resources->config(test_clock, [this](const std::string &text) { messages.push_back(text); });
		config.button_sound = &button_sound;
		config.widget_sound = &widget_sound;
		widgets::set_config(config);
		screen = new gallery::Gallery_GUI(*resources);
		plinth::guis.push_back(screen);
		lattice = screen->gui;
		tick();
	}
	void TearDown() override
	{
		gui::delete_screens();
		if (virtual_index >= 0) {
			SDL_JoystickDetachVirtual(virtual_index);
			input::update();
		}
	}

	// Routes everything SDL has queued, as a game's main loop does.
	static void pump()
	{
		SDL_PumpEvents();
		SDL_Event e;
		while (SDL_PollEvent(&e)) {
			plinth::handle_event(&e);
		}
	}
	static void push(SDL_Event e)
	{
		SDL_PushEvent(&e);
		pump();
	}
	// One logic tick: the tick event for the widgets, then the screens' update.
	void tick()
	{
		SDL_Event e{};
		e.type = uint32_t(plinth::timer_event_id);
		push(e);
		plinth::update();
	}
	void key(SDL_Keycode code)
	{
		SDL_Event e{};
		e.type = SDL_KEYDOWN;
		e.key.windowID = gfx::internal::gfx_context.window_id;
		e.key.keysym.sym = code;
		push(e);
		e.type = SDL_KEYUP;
		push(e);
		tick();
	}
	SDL_Event pointer_event(uint32_t type, float lx, float ly)
	{
		SDL_Event e{};
		e.type = type;
		const int wx = plinth::screen_offset.x + int(lx * plinth::scale) + 1;
		const int wy = plinth::screen_offset.y + int(ly * plinth::scale) + 1;
		if (type == SDL_MOUSEMOTION) {
			e.motion.windowID = gfx::internal::gfx_context.window_id;
			e.motion.x = wx;
			e.motion.y = wy;
		}
		else {
			e.button.windowID = gfx::internal::gfx_context.window_id;
			e.button.button = SDL_BUTTON_LEFT;
			e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
			e.button.clicks = 1;
			e.button.x = wx;
			e.button.y = wy;
		}
		return e;
	}
	void move_to(float lx, float ly) { push(pointer_event(SDL_MOUSEMOTION, lx, ly)); }
	void press(float lx, float ly) { push(pointer_event(SDL_MOUSEBUTTONDOWN, lx, ly)); }
	void release(float lx, float ly)
	{
		push(pointer_event(SDL_MOUSEBUTTONUP, lx, ly));
		tick();
	}
	void click(float lx, float ly)
	{
		move_to(lx, ly);
		press(lx, ly);
		release(lx, ly);
	}
	// The middle of a widget.
	void click(const Lattice_Widget *w)
	{
		click(float(w->get_x() + w->get_width() / 2), float(w->get_y() + w->get_height() / 2));
	}
	void wheel(int amount)
	{
		SDL_Event e{};
		e.type = SDL_MOUSEWHEEL;
		e.wheel.windowID = gfx::internal::gfx_context.window_id;
		e.wheel.y = amount;
		push(e);
		tick();
	}

	// Draws the screen stack into the back buffer, where the checks read it.
	void frame()
	{
		gfx::clear(plinth::black);
		gfx::draw_guis();
	}
	// Saves the frame when asked to, for a person to look at.
	void screenshot(const std::string &name)
	{
		const char *dir = std::getenv("ZIN_SCREENSHOT_DIR");
		if (dir == nullptr) {
			return;
		}
		const util::Size<int> size = plinth::real_screen_size;
		std::vector<unsigned char> pixels(size_t(size.w) * size_t(size.h) * 4);
		glReadPixels_ptr(0, 0, size.w, size.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
		for (size_t i = 3; i < pixels.size(); i += 4) {
			pixels[i] = 255;
		}
		gfx::save_tga(std::string(dir) + "/" + name + ".tga", pixels.data(), size, false, {false, true, false});
	}
	Region around(const Lattice_Widget *w, int margin_left = 3)
	{
		return Region(w->get_x() - margin_left, w->get_y() - 3, w->get_width() + margin_left + 3, w->get_height() + 6);
	}
	bool logged(const std::string &entry) const
	{
		return std::find(screen->log.begin(), screen->log.end(), entry) != screen->log.end();
	}

	static inline test_support::Temp_Dir *home = nullptr;
	static inline gallery::Gallery_Resources *resources = nullptr;
	gallery::Gallery_GUI *screen = nullptr;
	Lattice *lattice = nullptr;
	widget_test::Counting_Sound button_sound, widget_sound;
	std::vector<std::string> messages;
	int virtual_index = -1;
};

TEST_F(Gallery, ShowsEveryWidgetWithReadableTextAndTheFocusOnTheFirstButton)
{
	frame();
	screenshot("gallery");
	using plinth::palette;

	// The screen's background and the window panel's rim and fill.
	EXPECT_EQ(Region(230, 100, 1, 1).at(0, 0), (Pixel{20, 18, 36, 255}));
	const int panel_mid = screen->panel->get_y() + screen->panel->get_height() / 2;
	EXPECT_EQ(Region(4, panel_mid, 1, 1).at(0, 0), (Pixel{200, 208, 240, 255}));
	EXPECT_EQ(Region(8, panel_mid, 1, 1).at(0, 0), (Pixel{28, 36, 72, 255}));

	// The focused first button has the cursor beside it; the others not.
	ASSERT_EQ(lattice->get_focus(), screen->start);
	const Pixel cursor = {255, 208, 32, 255};
	EXPECT_GT(around(screen->start, 10).count(cursor), 3);
	EXPECT_EQ(around(screen->options, 10).count(cursor), 0);

	// Captions in their colours: enabled, and disabled in the disabled colour.
	EXPECT_GT(around(screen->options).count(rgb(palette[34])), 10);
	EXPECT_GT(around(screen->locked).count(rgb(palette[36])), 10);
	EXPECT_GT(around(screen->title).count(rgb(plinth::white)), 20);
	EXPECT_GT(around(screen->blurb).count(rgb(palette[34])), 40);

	// List rows: normal, highlighted and disabled colours, every second row filled.
	Region party = around(screen->party);
	EXPECT_GT(party.count({192, 192, 192, 255}), 40);
	EXPECT_GT(party.count({115, 216, 245, 255}), 5);
	EXPECT_GT(party.count(rgb(palette[36])), 5);
	EXPECT_GT(around(screen->items).count({192, 192, 192, 255}), 40);
	EXPECT_GT(around(screen->combos).count(rgb(palette[36])), 5);

	// Images: the gem widget, the image button, the save slots' rows, the mini-map.
	EXPECT_GT(around(screen->gem).count({48, 192, 128, 255}), 20);
	EXPECT_GT(around(screen->gem_button).count({48, 192, 128, 255}), 20);
	EXPECT_GT(around(screen->slot1).count({42, 52, 102, 255}), 200);
	// The hard difficulty's mark ends the first slot's row, inside it; nothing lies right of it.
	EXPECT_GT(Region(screen->slot1->get_x() + screen->slot1->get_width() - 12, screen->slot1->get_y(), 12, 14).count(rgb(palette[13])), 3);
	EXPECT_EQ(Region(screen->slot1->get_x() + screen->slot1->get_width(), screen->slot1->get_y(), 10, 14).count(rgb(palette[13])), 0);
	EXPECT_GT(Region(416, 230, 40, 24).count({224, 224, 224, 255}), 40);

	// Sliders: the fill of the horizontal one covers half its bar at value 2 of 5.
	const Region bar = around(screen->slider);
	EXPECT_GT(bar.count(rgb(palette[28])), 40);
	EXPECT_GT(bar.count(rgb(palette[27])), 40);
}

TEST_F(Gallery, FocusIsVisibleOnEveryFocusableWidget)
{
	const std::vector<Lattice_Widget *> focusable = screen->focusable();
	EXPECT_EQ(focusable.size(), 14u);
	for (Lattice_Widget *w : focusable) {
		SCOPED_TRACE(screen->name_of(w));
		lattice->set_focus(nullptr);
		frame();
		const Region unfocused = around(w, 10);
		lattice->set_focus(w);
		frame();
		const Region focused = around(w, 10);
		EXPECT_FALSE(focused == unfocused);
		screenshot("focus_" + screen->name_of(w));
	}
	lattice->set_focus(screen->party);
	frame();
	screenshot("gallery_list_focused");
}

TEST_F(Gallery, TheKeyboardReachesEveryFocusableWidget)
{
	std::set<Lattice_Widget *> reached = {lattice->get_focus()};
	std::vector<Lattice_Widget *> to_visit = {lattice->get_focus()};
	const SDL_Keycode arrows[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
	while (!to_visit.empty()) {
		Lattice_Widget *from = to_visit.back();
		to_visit.pop_back();
		for (SDL_Keycode arrow : arrows) {
			lattice->set_focus(from);
			// A list lets the focus go at its ends.
			if (auto *list = dynamic_cast<Widget_List *>(from)) {
				list->set_selected(arrow == SDLK_UP ? 0 : list->get_size() - 1);
				list->set_top(0);
			}
			key(arrow);
			Lattice_Widget *to = lattice->get_focus();
			if (reached.insert(to).second) {
				to_visit.push_back(to);
			}
		}
	}
	std::vector<std::string> missing;
	for (Lattice_Widget *w : screen->focusable()) {
		if (reached.count(w) == 0) {
			missing.push_back(screen->name_of(w));
		}
	}
	EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
	EXPECT_EQ(reached.count(screen->locked), 0u);
}

TEST_F(Gallery, KeysMoveInsideListsAndSlidersAndTheActionKeyPressesOnRelease)
{
	lattice->set_focus(screen->party);
	screen->party->set_selected(1);
	key(SDLK_DOWN);
	key(SDLK_DOWN);
	EXPECT_EQ(screen->party->get_selected(), 3);
	EXPECT_EQ(lattice->get_focus(), screen->party);
	key(SDLK_RETURN);
	EXPECT_TRUE(screen->log.empty()) << "a disabled row is never activated";
	key(SDLK_DOWN);
	key(SDLK_RETURN);
	EXPECT_TRUE(logged("Party Thistle-Bramble, Warden of the Long Hollow Road"));
	// The selected over-long row slides after a second.
	now += 1500;
	frame();
	screenshot("gallery_long_row");

	lattice->set_focus(screen->slider);
	key(SDLK_RIGHT);
	key(SDLK_RIGHT);
	key(SDLK_RIGHT);
	EXPECT_EQ(screen->slider->get_value(), 4);
	key(SDLK_RETURN);
	EXPECT_TRUE(logged("Start")) << "the slider's action press reaches its button";

	lattice->set_focus(screen->volume);
	key(SDLK_UP);
	EXPECT_EQ(screen->volume->get_value(), 8);
	EXPECT_EQ(lattice->get_focus(), screen->volume);

	lattice->set_focus(screen->rumble);
	key(SDLK_RETURN);
	EXPECT_FALSE(screen->rumble->is_checked());
}

TEST_F(Gallery, TheMouseClicksDragsAndScrolls)
{
	click(screen->options);
	EXPECT_EQ(screen->log, std::vector<std::string>{"Options"});
	EXPECT_EQ(button_sound.take(), 1);
	EXPECT_EQ(lattice->get_focus(), screen->options);
	click(screen->locked);
	EXPECT_EQ(screen->log.size(), 1u);
	click(screen->slot1);
	EXPECT_TRUE(logged("Slot 1"));

	click(screen->rumble);
	EXPECT_FALSE(screen->rumble->is_checked());

	// Dragging the slider from its left end far to the right.
	const Widget_Slider *s = screen->slider;
	press(float(s->get_x()), float(s->get_y() + 1));
	EXPECT_EQ(s->get_value(), 0);
	move_to(float(s->get_x() + 150), float(s->get_y() + 1));
	EXPECT_EQ(s->get_value(), 4);
	release(float(s->get_x() + 150), float(s->get_y() + 1));
	move_to(float(s->get_x()), float(s->get_y() + 1));
	EXPECT_EQ(s->get_value(), 4);
	click(float(screen->volume->get_x() + 2), float(screen->volume->get_y()));
	EXPECT_EQ(screen->volume->get_value(), 10);

	// The wheel over the party list scrolls it; a click then activates the row under it.
	Widget_List *party = screen->party;
	move_to(float(party->get_x() + 20), float(party->get_y() + 5));
	wheel(-2);
	EXPECT_EQ(party->get_top(), 2);
	const int row_h = party->get_height() / party->visible_rows();
	click(float(party->get_x() + 20), float(party->get_y() + row_h * 3 + row_h / 2));
	EXPECT_TRUE(logged("Party Fen"));
	frame();
	screenshot("gallery_after_mouse");
}

TEST_F(Gallery, AHeldClickOnAnItemShowsItsDescriptionInsteadOfActivatingIt)
{
	Widget_Quantity_List *items = screen->items;
	const int row_h = items->get_height() / items->visible_rows();
	const float x = float(items->get_x() + 30), y = float(items->get_y() + row_h + row_h / 2);
	move_to(x, y);
	press(x, y);
	for (int i = 0; i < 6; i++) {
		now += 100;
		tick();
	}
	EXPECT_EQ(messages, std::vector<std::string>{"A hard nut."});
	release(x, y);
	EXPECT_FALSE(logged("Items Nut"));
	click(x, y);
	EXPECT_TRUE(logged("Items Nut"));
}

TEST_F(Gallery, AVirtualControllerMovesTheFocusAndPresses)
{
	SDL_version linked;
	SDL_GetVersion(&linked);
	ASSERT_TRUE(SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) >= SDL_VERSIONNUM(2, 24, 0));
	virtual_index = test_support::attach_virtual_controller();
	ASSERT_GE(virtual_index, 0) << SDL_GetError();
	input::update();
	ASSERT_TRUE(input::is_joystick_connected());
	SDL_Joystick *pad = input::get_sdl_joystick(input::get_controller_id(0));
	ASSERT_NE(pad, nullptr);
	pump();

	auto button = [&](SDL_GameControllerButton b) {
		SDL_JoystickSetVirtualButton(pad, b, SDL_PRESSED);
		pump();
		SDL_JoystickSetVirtualButton(pad, b, SDL_RELEASED);
		pump();
		tick();
	};
	ASSERT_EQ(lattice->get_focus(), screen->start);
	button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
	EXPECT_EQ(lattice->get_focus(), screen->options);
	button(SDL_CONTROLLER_BUTTON_A);
	EXPECT_EQ(screen->log, std::vector<std::string>{"Options"});
	button(SDL_CONTROLLER_BUTTON_B);
	EXPECT_EQ(screen->log.size(), 1u);

	lattice->set_focus(screen->items);
	button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
	EXPECT_EQ(screen->items->get_selected(), 1);
	button(SDL_CONTROLLER_BUTTON_A);
	EXPECT_TRUE(logged("Items Nut"));
}

TEST_F(Gallery, ListArrowsBlinkOnlyWhileTheListIsFocused)
{
	Widget_List *party = screen->party;
	const util::Point<int> arrow = party->bottom_arrow_pos();
	auto arrow_shown = [&] {
		frame();
		// The down arrow's widest row is its first.
		return Region(arrow.x, arrow.y, 7, 1).count({255, 255, 255, 255}) == 7;
	};
	lattice->set_focus(party);
	now = 20000;
	EXPECT_TRUE(arrow_shown());
	now = 20249;
	EXPECT_TRUE(arrow_shown());
	now = 20250;
	EXPECT_FALSE(arrow_shown());
	now = 20500;
	EXPECT_TRUE(arrow_shown());
	lattice->set_focus(screen->start);
	EXPECT_FALSE(arrow_shown());
}

} // namespace
