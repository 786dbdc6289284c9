// The real Bramblet program driven through its menus with the keyboard, as the end-to-end tests
// of saved games play it: the colours and places of the pause menu's and the save slots' focus
// arrows, what each screen looks like once it is up, and a fixture that presses a key and waits for
// the screen it brings to settle. Include gtest first (the X headers' macros would break it).
#pragma once

#include "games/rpg/bramblet_program.h"

#include <X11/keysym.h>

namespace bramblet_test {

using test_support::Screenshot;

inline constexpr uint32_t grass = 0x3f9a4a;       // the yard's meadow
inline constexpr uint32_t menu_blue = 0x2c2a6e;   // the pause menu's windows
inline constexpr uint32_t dimmed_menu = 0x1c1a40; // the same under a question's half-strength black
inline constexpr uint32_t arrow = 0xf8f0c8;       // the focus arrow

// Where the focus arrow stands beside the pause menu's items, save and quit buttons, the save
// slots' three rows, and the quit question's yes and no.
inline constexpr Box menu_items_arrow{724, 36, 26, 32};
inline constexpr Box menu_save_arrow{724, 196, 26, 32};
inline constexpr Box menu_quit_arrow{724, 228, 26, 32};
inline constexpr Box slot_arrow[3] = {{95, 215, 25, 30}, {95, 275, 25, 30}, {95, 335, 25, 30}};
inline constexpr Box yes_arrow{360, 295, 30, 27};
inline constexpr Box no_arrow{500, 295, 25, 27};
// The right half of each slot's row, where a save shows the place it was made.
inline constexpr Box slot_place[3] = {{600, 212, 230, 33}, {600, 272, 230, 33}, {600, 332, 230, 33}};

inline bool arrow_at(const Screenshot &s, Box b)
{
	return near_in(s, arrow, b, 4) > 100;
}

// Pixels that differ between two pictures of the window.
inline int differing_pixels(const Screenshot &a, const Screenshot &b)
{
	return a.differing(b, 0, 0, a.w, a.h);
}

inline constexpr Box whole{0, 0, 960, 540};

// The framed screens' night fills most of the window, not dimmed (the save slots).
inline bool slots_shown(const Screenshot &s)
{
	return !title_shown(s) && near_in(s, night, whole, 2) > 250000;
}
// A question or notice dims the save slots below it.
inline bool slots_dimmed(const Screenshot &s)
{
	return near_in(s, dimmed_night, whole, 2) > 200000;
}
// The pause menu's windows, and the same dimmed under a question.
inline bool menu_shown(const Screenshot &s)
{
	return near_in(s, menu_blue, whole, 2) > 200000;
}
inline bool menu_dimmed(const Screenshot &s)
{
	return near_in(s, dimmed_menu, whole, 2) > 150000;
}
// The yard's meadow fills much of the window.
inline bool yard_shown(const Screenshot &s)
{
	return near_in(s, grass, whole, 8) > 150000;
}

class Menu_Program_Test : public Bramblet_Program_Test {
protected:
	// The menus' tests and the plays above them run in lock step: the same seed plays the same
	// game, tick for tick.
	Menu_Program_Test()
	{
		wait_seconds = 60;
		lockstep = true;
	}

	// Presses `key` and waits for the picture it brings to settle (the screen's transition has
	// ended and it takes input).
	Screenshot press(KeySym key, const std::string &name, const std::function<bool(const Screenshot &)> &ready)
	{
		window.key(key);
		return wait_for_settled_picture(name, ready);
	}
	// Moves the focus with `key` until the arrow stands in `box`.
	void move_focus(KeySym key, const std::string &name, Box box)
	{
		window.key(key);
		wait_for_picture(name, [&](const Screenshot &s) { return arrow_at(s, box); });
	}

	std::filesystem::path save_folder() const { return home.path() / "saved-games" / "Bramblet"; }
};

} // namespace bramblet_test
