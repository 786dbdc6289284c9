// The options in the real program, played as a player would: from the title to the options list
// and into every page (the window sizes, the volumes, the keyboard's and the controller's bindings,
// the other settings, the notices page) with the keyboard, and again with a virtual controller; a
// volume, a key, a button and rumble changed, the program ended and started again, and the changes
// found kept, with the rebound key moving the title's focus. In a new game the pause menu opens
// over the map, its pages and the options open from it (keys and controller), and a down key
// rebound there walks the lead, before and after a restart. On a 1280 x 720 desktop the window
// sizes shrink to the one that fits. Screenshots are kept under screenshots/ and checked pixel by
// pixel.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/bramblet_program.h"

#include "support/x_server.h"

#include "core/json.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <type_traits>

using namespace test_support;

namespace {

constexpr uint32_t night = 0x1b1f3a;   // palette 18, behind every framed screen
constexpr uint32_t dimmed_night = 0x141526; // under a question's half-strength black
constexpr uint32_t row_fill = 0x2a2350; // the settings rows' fill
constexpr uint32_t frost = 0xa8f0d8;    // palette 30, the titles' letters
constexpr uint32_t gold = 0xdebc4c;     // the title screen's logo
constexpr uint32_t ticked = 0x58c4e6;   // a ticked box

// The rows of a settings list: the runs of the rows' fill down a column through them, in window
// pixels ([top, bottom) each).
std::vector<std::pair<int, int>> rows_of(const Screenshot &s)
{
	std::vector<std::pair<int, int>> rows;
	int start = -1;
	for (int y = 60; y < 480; y++) {
		const bool on = s.at(600, y) == row_fill;
		if (on && start < 0) {
			start = y;
		}
		else if (!on && start >= 0) {
			if (y - start >= 8) {
				rows.emplace_back(start, y);
			}
			start = -1;
		}
	}
	return rows;
}

// The visible row that the selection arrow stands beside (the arrow lies in [x0, x1)); -1 for none.
int arrow_row(const Screenshot &s, int x0, int x1)
{
	const auto rows = rows_of(s);
	for (size_t i = 0; i < rows.size(); i++) {
		if (s.other_than(night, x0, rows[i].first, x1, rows[i].second) > 20) {
			return int(i);
		}
	}
	return -1;
}

// The bright pixels of a rectangle: a slider's fill.
int bright(const Screenshot &s, int x0, int y0, int x1, int y1)
{
	int n = 0;
	for (int y = y0; y < y1; y++) {
		for (int x = x0; x < x1; x++) {
			n += (s.at(x, y) & 0xff) > 150;
		}
	}
	return n;
}

class Options_Program : public bramblet_test::Bramblet_Program_Test {
protected:
	void SetUp() override
	{
		Bramblet_Program_Test::SetUp();
		// In lock step, as the menus' tests are (menu_program.h).
		lockstep = true;
		// The desktop's document opener: a stand-in that notes what it was asked to open.
		write_file(opener.path() / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$(dirname \"$0\")/opened.txt\"\n");
		std::filesystem::permissions(opener.path() / "xdg-open", std::filesystem::perms::owner_all);
		path = std::make_unique<Scoped_Env>("PATH", opener.str() + ":" + std::string(getenv("PATH")));
	}

	// Starts the program (again), with the virtual controller plugged in when `with_pad`, and finds
	// its window.
	void start(bool with_pad = false)
	{
		window = Window_Driver(dpy);
		launch(1, with_pad);
	}
	// The game's window again, after a video restart made a new one.
	void refind()
	{
		window = Window_Driver(dpy);
		ASSERT_TRUE(window.find("Bramblet", *game, 1, 30));
		settle();
	}
	// Transitions ignore input: let the one under way end.
	static void settle() { pause_ms(650); }
	void press(KeySym key, int times = 1)
	{
		for (int i = 0; i < times; i++) {
			window.key(key);
		}
		settle();
	}
	void press_button(int button, int times = 1)
	{
		for (int i = 0; i < times; i++) {
			pad_press(button);
		}
		settle();
	}
	// A steady picture once the transitions are over: the next press goes to the screen it shows,
	// however long a loaded machine takes to bring it.
	Screenshot picture(const std::string &name, const std::function<bool(const Screenshot &)> &ready)
	{
		return wait_for_settled_picture(name, ready);
	}

	static bool title_shown(const Screenshot &s) { return s.near(gold, 240, 40, 720, 200, 30) > 3000; }
	// A framed screen: the night fill with no logo, and a title at the top.
	static bool framed_shown(const Screenshot &s)
	{
		return !title_shown(s) && s.near(night, 300, 120, 660, 180) > 10000 && s.near(frost, 240, 0, 720, 60, 30) > 50;
	}
	static std::function<bool(const Screenshot &)> rows_shown(size_t n)
	{
		return [n](const Screenshot &s) { return framed_shown(s) && rows_of(s).size() == n; };
	}
	// The title's column: the arrow beside start, options or quit.
	static int title_focus(const Screenshot &s)
	{
		for (int row = 0; row < 3; row++) {
			const int y = 300 + 32 * row;
			if (s.other_than(night, 380, y - 8, 422, y + 8) > 20) {
				return row;
			}
		}
		return -1;
	}

	// A whole picture changed from `before` (more than a tenth of its pixels).
	static bool changed(const Screenshot &s, const Screenshot &before)
	{
		return s.w == before.w && s.h == before.h && s.differing(before, 0, 0, s.w, s.h) > s.w * s.h / 10;
	}
	// The map: neither the title, nor a framed screen, nor a question over the dimmed screen.
	static bool map_shown(const Screenshot &s)
	{
		return !title_shown(s) && s.near(night, 0, 0, 960, 540, 8) < 5000 && s.near(dimmed_night, 0, 0, 960, 540, 2) < 5000;
	}
	// The lead's tile once a new game's opening is over (window pixels): in the yard by the well.
	static int lead_tile_changes(const Screenshot &s, const Screenshot &before)
	{
		return bramblet_test::differing(s, before, bramblet_test::yard_start);
	}
	// A new game from the title's focused "Start": the first slot, normal difficulty, strict
	// timing; the opening scene read; answers the yard as the scene leaves it.
	Screenshot new_game(const std::string &name, bool with_pad)
	{
		const auto confirm = [&] { with_pad ? press_button(0) : press(XK_Return); };
		const auto down = [&] { with_pad ? press_button(12) : press(XK_Down); };
		const auto dimmed = [](const Screenshot &s) { return s.near(dimmed_night, 0, 0, 960, 540, 2) > 200000; };
		// Each question takes the presses once it has come in (a loaded machine may take longer
		// than a press's pause to show it); the moves are watched in the questions' window.
		confirm();
		wait_for_settled_picture(name + "_slots", framed_shown);
		confirm();
		const Screenshot difficulty = wait_for_settled_picture(name + "_difficulty", dimmed);
		down();
		const Screenshot normal = wait_for_settled_picture(name + "_difficulty_normal",
			[&](const Screenshot &s) { return dimmed(s) && s.differing(difficulty, 300, 150, 660, 390) > 50; });
		confirm();
		wait_for_settled_picture(name + "_battle_mode",
			[&](const Screenshot &s) { return dimmed(s) && s.differing(normal, 300, 150, 660, 390) > 500; });
		down();
		confirm();
		picture(name + "_yard", map_shown);
		bramblet_test::read_the_opening([&] { with_pad ? pad_press(0) : window.key(XK_Return); });
		settle();
		return picture(name + "_after_opening", map_shown);
	}

	// The game in the first slot, loaded from the title's focused "Start": the slot's own menu,
	// whose focused "Load" brings back the yard where the opening was saved; read to its end.
	Screenshot load_first_slot(const std::string &name)
	{
		window.key(XK_Return);
		const Screenshot slots = wait_for_settled_picture(name + "_slots", framed_shown);
		window.key(XK_Return);
		wait_for_settled_picture(name + "_slot_menu",
			[&](const Screenshot &s) { return s.differing(slots, 200, 100, 760, 440) > 5000; });
		window.key(XK_Return);
		picture(name + "_yard", map_shown);
		bramblet_test::read_the_opening([&] { window.key(XK_Return); });
		settle();
		return picture(name + "_after_opening", map_shown);
	}

	std::unique_ptr<zin::util::JSON> settings() const
	{
		const auto file = user_folder() / "config.json";
		return std::make_unique<zin::util::JSON>(file.string(), true);
	}
	// The setting at `key` once the program has written `expected` there: it writes on its own
	// time, and before its first write there is no file. What the file holds at the end of the
	// wait when it never does (the caller's check then fails, naming both).
	template <typename T>
	T setting(const std::string &key, T expected)
	{
		T value{};
		const auto read = [&] {
			try {
				doc = settings();
			} catch (...) {
				return false; // not written yet
			}
			zin::util::JSON::Node *node = doc->get_root()->find(key);
			if (node == nullptr) {
				return false;
			}
			if constexpr (std::is_same_v<T, bool>) {
				value = node->as_bool();
			} else if constexpr (std::is_floating_point_v<T>) {
				value = node->as_double();
			} else {
				value = node->as_int();
			}
			if constexpr (std::is_floating_point_v<T>) {
				return std::abs(value - expected) < 1e-9;
			}
			return value == expected;
		};
		if (!test_support::wait_for(read, wait_seconds)) {
			ADD_FAILURE() << key << " never became " << expected << " in the settings";
		}
		return value;
	}
	std::string opened() const { return read_file(opener.path() / "opened.txt"); }

	Temp_Dir opener;
	std::unique_ptr<Scoped_Env> path;
	std::unique_ptr<zin::util::JSON> doc;
};

} // namespace

TEST_F(Options_Program, EveryPageOpensFromTheTitleAndItsChangesAreKeptAfterARestart)
{
	start();
	picture("options_title", title_shown);
	settle();

	// Down to "Options" and into the options list: four of its six rows show, the first selected.
	press(XK_Down);
	press(XK_Return);
	const Screenshot list = picture("options_list", rows_shown(4));
	EXPECT_EQ(arrow_row(list, 212, 240), 0);
	EXPECT_GT(list.near(frost, 400, 10, 560, 60, 30), 150) << "the title";
	EXPECT_GT(list.other_than(night, 0, 440, 120, 540), 2000) << "the gem corners";

	// Video: the display-mode question over the dimmed list, "Windowed", and the window sizes
	// this 1920 x 1080 desktop has room for, the window's own size selected.
	press(XK_Return);
	const Screenshot question = picture("options_display_question", [](const Screenshot &s) {
		return rows_of(s).empty() && s.near(night, 300, 120, 660, 180) < 1000;
	});
	EXPECT_GT(question.other_than(0x0d0f1d, 360, 200, 600, 340), 20000) << "the question's window";
	press(XK_Down);
	press(XK_Return);
	const Screenshot sizes = picture("options_window_sizes", rows_shown(3));
	EXPECT_EQ(arrow_row(sizes, 212, 240), 2) << "960x540";
	// Taking it restarts the video in a new window and writes the settings at once.
	press(XK_Return);
	refind();
	EXPECT_EQ(setting("gfx>screen_w", 960), 960);
	EXPECT_EQ(setting("gfx>screen_h", 540), 540);
	EXPECT_EQ(setting("gfx>windowed", 1), 1);
	EXPECT_EQ(setting("gfx>fullscreen", 0), 0);
	const Screenshot restarted = picture("options_window_sizes_restarted", rows_shown(3));
	EXPECT_EQ(arrow_row(restarted, 212, 240), 2);
	press(XK_Escape);

	// Audio: the sound effects ten steps down, the music twenty-five; written on leaving.
	picture("options_list_back", rows_shown(4));
	press(XK_Down);
	press(XK_Return);
	// Both sliders drawn whole: the page has finished coming in.
	const Screenshot audio = picture("options_audio", [](const Screenshot &s) {
		return framed_shown(s) && bright(s, 330, 200, 390, 440) > 2000 && bright(s, 570, 200, 630, 440) > 2000;
	});
	const int full = bright(audio, 330, 200, 390, 440);
	EXPECT_GT(full, 2000) << "a full slider";
	EXPECT_NEAR(bright(audio, 570, 200, 630, 440), full, full / 20);
	press(XK_Down, 10);
	press(XK_Right);
	press(XK_Down, 25);
	// The picture that shows the last of the presses (a loaded machine may draw it a little late).
	const Screenshot audio_changed = picture("options_audio_changed", [full](const Screenshot &s) {
		return framed_shown(s) && std::abs(bright(s, 330, 200, 390, 440) - full * 40 / 50) <= full / 20 &&
			std::abs(bright(s, 570, 200, 630, 440) - full * 25 / 50) <= full / 20;
	});
	EXPECT_NEAR(bright(audio_changed, 330, 200, 390, 440), full * 40 / 50, full / 20);
	EXPECT_NEAR(bright(audio_changed, 570, 200, 630, 440), full * 25 / 50, full / 20);
	press(XK_Escape);
	EXPECT_DOUBLE_EQ(setting("audio>sfx_volume", 0.8), 0.8);
	EXPECT_DOUBLE_EQ(setting("audio>music_volume", 0.5), 0.5);

	// The keyboard: "Down" (the last row) becomes J. During the capture a prompt shows over the
	// darkened page.
	press(XK_Down);
	press(XK_Return);
	const Screenshot keyboard = picture("options_keyboard", rows_shown(3));
	EXPECT_EQ(arrow_row(keyboard, 96, 120), 0) << "Action, below the first header";
	press(XK_Down, 15);
	press(XK_Return);
	const Screenshot capture = picture("options_keyboard_capture", [](const Screenshot &s) { return rows_of(s).empty(); });
	// The prompt's window keeps the night fill undimmed around its letters; the page around it is darkened.
	EXPECT_GT(capture.near(night, 320, 230, 640, 310, 0), 10000) << "the prompt's window";
	EXPECT_GT(capture.other_than(night, 320, 230, 640, 310), 1000) << "the prompt's letters";
	EXPECT_EQ(capture.near(night, 130, 180, 290, 390, 2), 0) << "the darkened page";
	press(XK_j);
	const Screenshot rebound = picture("options_keyboard_changed", rows_shown(4));
	EXPECT_EQ(arrow_row(rebound, 96, 120), 3);
	// Leaving asks whether to use the new keys; yes writes them.
	press(XK_Escape);
	picture("options_keyboard_apply", [](const Screenshot &s) { return rows_of(s).empty(); });
	press(XK_Return);
	picture("options_list_after_keys", rows_shown(4));
	EXPECT_EQ(setting("input>key_d", static_cast<int>('j')), 'j');

	// From now on J moves down the list, and the arrow key no longer does.
	press(XK_Down);
	press(XK_j);
	const Screenshot moved = picture("options_list_moved_by_j", rows_shown(4));
	EXPECT_EQ(arrow_row(moved, 212, 240), 3) << "Joystick";
	press(XK_Return);
	picture("options_joystick", rows_shown(3));
	press(XK_Escape);

	// The other settings: rumble off.
	picture("options_list_back_from_joystick", rows_shown(4));
	press(XK_j);
	press(XK_Return);
	const Screenshot other = picture("options_other", framed_shown);
	EXPECT_GT(other.near(ticked, 500, 300, 560, 340, 4), 20) << "rumble ticked";
	press(XK_j, 2);
	press(XK_Return);
	const Screenshot other_changed = picture("options_other_changed",
		[](const Screenshot &s) { return framed_shown(s) && s.near(ticked, 500, 300, 560, 340, 4) == 0; });
	EXPECT_EQ(other_changed.near(ticked, 500, 300, 560, 340, 4), 0) << "rumble not ticked";
	press(XK_Escape);
	EXPECT_FALSE(setting("trestle>rumble_enabled", false));

	// The notices page goes to the desktop's opener; the list stays.
	picture("options_list_back_from_other", rows_shown(4));
	press(XK_j);
	press(XK_Return);
	EXPECT_TRUE(wait_for([&] { return !opened().empty(); }, 10));
	EXPECT_EQ(opened(), "3rd_party.html\n");
	const Screenshot notices = picture("options_list_after_notices", rows_shown(4));
	EXPECT_EQ(arrow_row(notices, 212, 240), 3) << "Notices, the list scrolled";

	// Back to the title, the options button focused.
	press(XK_Escape);
	const Screenshot title = picture("options_back_to_title", title_shown);
	EXPECT_EQ(title_focus(title), 1);
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();

	// Started again: J moves the title's focus, the arrow key doesn't, and the volumes, keys and
	// rumble are as they were left.
	start();
	picture("options_title_again", title_shown);
	settle();
	press(XK_Down);
	EXPECT_EQ(title_focus(picture("options_title_arrow_key", title_shown)), 0);
	press(XK_j);
	EXPECT_EQ(title_focus(picture("options_title_j", title_shown)), 1);
	press(XK_Return);
	picture("options_list_again", rows_shown(4));
	press(XK_j);
	press(XK_Return);
	const Screenshot audio_again = picture("options_audio_again", framed_shown);
	EXPECT_NEAR(bright(audio_again, 330, 200, 390, 440), full * 40 / 50, full / 20);
	EXPECT_NEAR(bright(audio_again, 570, 200, 630, 440), full * 25 / 50, full / 20);
	press(XK_Escape);
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_DOUBLE_EQ(setting("audio>sfx_volume", 0.8), 0.8);
	EXPECT_EQ(setting("input>key_d", static_cast<int>('j')), 'j');
	EXPECT_FALSE(setting("trestle>rumble_enabled", false));
}

// The same pages with a controller: its d-pad moves through the lists, A presses and B goes back.
// A volume and a button changed are found kept after a restart.
TEST_F(Options_Program, TheControllerOpensEveryPageAndItsChangesAreKept)
{
	constexpr int A = 0, B = 1, left_shoulder = 9, up = 11, down = 12;
	start(true);
	picture("pad_title", title_shown);
	settle();
	press_button(down);
	EXPECT_EQ(title_focus(picture("pad_title_options", title_shown)), 1);
	press_button(A);
	const Screenshot list = picture("pad_options_list", rows_shown(4));
	EXPECT_EQ(arrow_row(list, 212, 240), 0);

	// The display-mode question, closed with B: the list takes the controller again.
	press_button(A);
	picture("pad_display_question", [](const Screenshot &s) { return rows_of(s).empty(); });
	press_button(B);
	picture("pad_options_list_after_question", rows_shown(4));

	// Audio: the sound effects five steps down.
	press_button(down);
	press_button(A);
	const Screenshot audio = picture("pad_audio", framed_shown);
	const int full = bright(audio, 330, 200, 390, 440);
	press_button(down, 5);
	EXPECT_NEAR(bright(picture("pad_audio_changed", framed_shown), 330, 200, 390, 440), full * 45 / 50, full / 20);
	press_button(B);
	EXPECT_DOUBLE_EQ(setting("audio>sfx_volume", 0.9), 0.9);

	// The keyboard's page, opened and left.
	const Screenshot back = picture("pad_options_list_back", rows_shown(4));
	EXPECT_EQ(arrow_row(back, 212, 240), 1);
	press_button(down);
	press_button(A);
	EXPECT_EQ(arrow_row(picture("pad_keyboard", rows_shown(3)), 96, 120), 0);
	press_button(B);

	// The controller's page: "Switch" (the last row of the first group) becomes the left
	// shoulder button; the d-pad pressed during the capture is no binding and is passed over.
	picture("pad_options_list_before_joystick", rows_shown(4));
	press_button(down);
	press_button(A);
	EXPECT_EQ(arrow_row(picture("pad_joystick", rows_shown(3)), 96, 120), 0);
	press_button(down, 5);
	press_button(A);
	picture("pad_joystick_capture", [](const Screenshot &s) { return rows_of(s).empty(); });
	press_button(up);
	picture("pad_joystick_capture_after_dpad", [](const Screenshot &s) { return rows_of(s).empty(); });
	press_button(left_shoulder);
	picture("pad_joystick_changed", rows_shown(4));
	// Leaving asks whether to use the new button; A answers yes.
	press_button(B);
	picture("pad_joystick_apply", [](const Screenshot &s) { return rows_of(s).empty(); });
	press_button(A);
	picture("pad_options_list_after_buttons", rows_shown(4));
	EXPECT_EQ(setting("input>joy_switch", left_shoulder), left_shoulder);

	// The other settings, opened and left; then back to the title.
	press_button(down);
	press_button(A);
	picture("pad_other", framed_shown);
	press_button(B);
	picture("pad_options_list_after_other", rows_shown(4));
	press_button(B);
	EXPECT_EQ(title_focus(picture("pad_back_to_title", title_shown)), 1);
	release_pad();
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();

	// Started again: the volume shows as it was left, and the button is still bound.
	start(true);
	picture("pad_title_again", title_shown);
	settle();
	press_button(down);
	press_button(A);
	picture("pad_options_list_again", rows_shown(4));
	press_button(down);
	press_button(A);
	EXPECT_NEAR(bright(picture("pad_audio_again", framed_shown), 330, 200, 390, 440), full * 45 / 50, full / 20);
	press_button(B);
	picture("pad_options_list_end", rows_shown(4));
	release_pad();
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_DOUBLE_EQ(setting("audio>sfx_volume", 0.9), 0.9);
	EXPECT_EQ(setting("input>joy_switch", left_shoulder), left_shoulder);
}

// The pause menu over the map of a new game, with keys: three of its pages opened and left, the
// options opened from it, a volume and the down key changed there and the menu left back to the
// map, where the lead takes the new key; after a restart the title and, in a new game, the lead
// still take it.
TEST_F(Options_Program, ThePauseMenuOpensItsPagesAndTheOptionsWhoseChangesLastARestart)
{
	start();
	picture("pause_title", title_shown);
	settle();
	const Screenshot yard = new_game("pause", false);

	// The menu key folds the map into the pause menu; items, belts and statistics open from its
	// buttons and back returns to it.
	press(XK_Tab);
	const Screenshot menu = picture("pause_menu", [&](const Screenshot &s) { return changed(s, yard) && !framed_shown(s); });
	settle();
	Screenshot current = picture("pause_menu_steady", [](const Screenshot &) { return true; });
	for (const char *page : {"pause_items", "pause_armour", "pause_stats"}) {
		press(XK_Return);
		const Screenshot shown = picture(page, [&](const Screenshot &s) { return changed(s, current); });
		EXPECT_GT(shown.differing(menu, 0, 0, 960, 540), 960 * 540 / 10) << page;
		press(XK_Escape);
		// A page may explain itself once, over the page: the explanation closes first, and the
		// page is still there.
		const Screenshot escaped = picture(std::string(page) + "_escaped",
			[&](const Screenshot &s) { return s.differing(shown, 0, 0, 960, 540) > 960 * 540 / 100; });
		if (escaped.differing(menu, 0, 0, 960, 540) > 960 * 540 / 20) {
			press(XK_Escape);
		}
		current = picture(std::string(page) + "_back", [&](const Screenshot &s) {
			return s.differing(menu, 0, 0, 960, 540) < 960 * 540 / 20;
		});
		press(XK_Down);
	}

	// Down past practice to the options: the list, and the audio and keyboard pages from it.
	press(XK_Down);
	press(XK_Return);
	const Screenshot list = picture("pause_options", rows_shown(4));
	EXPECT_EQ(arrow_row(list, 212, 240), 0);
	press(XK_Down);
	press(XK_Return);
	picture("pause_options_audio", framed_shown);
	press(XK_Down, 10);
	press(XK_Escape);
	picture("pause_options_back", rows_shown(4));
	EXPECT_DOUBLE_EQ(setting("audio>sfx_volume", 0.8), 0.8);
	press(XK_Down);
	press(XK_Return);
	picture("pause_options_keyboard", rows_shown(3));
	press(XK_Down, 15);
	press(XK_Return);
	press(XK_j);
	press(XK_Escape);
	press(XK_Return);
	picture("pause_options_after_keys", rows_shown(4));
	EXPECT_EQ(setting("input>key_d", static_cast<int>('j')), 'j');

	// Back: the pause menu, then the map again; J turns the lead south.
	press(XK_Escape);
	picture("pause_menu_again", [&](const Screenshot &s) { return s.differing(menu, 0, 0, 960, 540) < 960 * 540 / 20; });
	press(XK_Escape);
	const Screenshot map = picture("pause_map_again", map_shown);
	settle();
	press(XK_j);
	picture("pause_lead_turned", [&](const Screenshot &s) { return lead_tile_changes(s, map) > 100; });
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();

	// Started again: J moves the title's focus and, in the game saved in the first slot, the lead.
	start();
	picture("pause_title_again", title_shown);
	settle();
	press(XK_j);
	EXPECT_EQ(title_focus(picture("pause_title_j", title_shown)), 1);
	press(XK_Up);
	EXPECT_EQ(title_focus(picture("pause_title_up", title_shown)), 0);
	const Screenshot yard_again = load_first_slot("pause_again");
	press(XK_j);
	picture("pause_again_lead_turned", [&](const Screenshot &s) { return lead_tile_changes(s, yard_again) > 100; });
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_DOUBLE_EQ(setting("audio>sfx_volume", 0.8), 0.8);
}

// The same road with the controller: a new game, the pause menu from its menu button, the options
// from the menu's button and back out to the map with B.
TEST_F(Options_Program, TheControllerTakesThePauseMenuToTheOptionsAndBack)
{
	constexpr int A = 0, B = 1, menu_button = 4, down = 12;
	start(true);
	picture("pad_pause_title", title_shown);
	settle();
	const Screenshot yard = new_game("pad_pause", true);
	press_button(menu_button);
	const Screenshot menu = picture("pad_pause_menu", [&](const Screenshot &s) { return changed(s, yard) && !framed_shown(s); });
	settle();
	press_button(down, 4);
	press_button(A);
	const Screenshot list = picture("pad_pause_options", rows_shown(4));
	EXPECT_EQ(arrow_row(list, 212, 240), 0);
	press_button(down);
	press_button(A);
	picture("pad_pause_options_audio", framed_shown);
	press_button(B);
	picture("pad_pause_options_back", rows_shown(4));
	press_button(B);
	picture("pad_pause_menu_again", [&](const Screenshot &s) { return s.differing(menu, 0, 0, 960, 540) < 960 * 540 / 20; });
	press_button(B);
	picture("pad_pause_map_again", map_shown);
	release_pad();
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
}

// A desktop of the smallest size the game runs on: the window sizes keep only 960 x 540.
class Small_Desktop : public Options_Program {
protected:
	Scoped_X_Server server{"1280x720x24"};
};

TEST_F(Small_Desktop, OffersOnlyTheWindowSizeThatFits)
{
	ASSERT_TRUE(server.started());
	start();
	picture("small_desktop_title", title_shown);
	settle();
	press(XK_Down);
	press(XK_Return);
	picture("small_desktop_options", rows_shown(4));
	press(XK_Return);
	press(XK_Down);
	press(XK_Return);
	const Screenshot sizes = picture("small_desktop_window_sizes", rows_shown(1));
	EXPECT_EQ(arrow_row(sizes, 212, 240), 0);
	press(XK_Escape);
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
}
