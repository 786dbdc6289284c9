// The scripted fighter of the end-to-end tests, one for the fights played by the picture
// (battle_program.h) and by the trace (trace_fighter.h): a fight's presses as a player makes them,
// on the keyboard or on a virtual controller, and the moves a member's move entry offers, as the
// trace tells them, with the one the fighter enters. Include gtest first (the X headers' macros
// would break it).
#pragma once

#include "games/rpg/support/trace_reader.h"

#include "support/x_program.h"

#include <X11/keysym.h>

#include <functional>
#include <string>
#include <vector>

namespace bramblet_test {

// A move of a member's move entry: its action key, its cost in magic points and the buttons that
// enter it, one after the other (1 up, 2 right, 3 down, 4 left, 5..8 the face keys W, D, S, A).
struct Move {
	std::string key;
	int cost = 0;
	std::vector<int> buttons;
};

// The punch every member of a prepared save knows, on the face key A.
inline const Move punch_move{"punch", 0, {8}};

// The moves of a move entry's state line ("battle entry ... moves=K:C:B,...").
std::vector<Move> moves_of(const Trace_Line &entry);
// The member's move of action key `key`; no buttons when it knows none.
Move known_move(const Trace_Line &entry, const std::string &key);
// The strongest move the member can pay for: the most magic points, else the longest.
Move pick_move(const Trace_Line &entry);

// A fight's presses: the keyboard's keys through `window`, or with `with_pad` the virtual
// controller's buttons through `pad_press` (an SDL game-controller button each).
class Fighter_Hands {
public:
	Fighter_Hands(test_support::Window_Driver &window, std::function<void(int button)> pad_press)
		: window(window), pad_press(std::move(pad_press))
	{
	}

	// The action: a turn menu's row, a target, a message read.
	void confirm() { press(XK_Return, pad_a); }
	void up() { press(XK_Up, pad_up); }
	void down() { press(XK_Down, pad_down); }
	void left() { press(XK_Left, pad_left); }
	void right() { press(XK_Right, pad_right); }
	// A message read on (a dialogue's page, an after-battle message, a target): the action, then a
	// moment for what comes next.
	void read_on()
	{
		confirm();
		test_support::pause_ms(300);
	}
	// The turn menu handed to the other member.
	void switch_member() { press(XK_comma, pad_right_shoulder); }
	// A move on several targets sent on those marked.
	void send() { press(XK_space, pad_x); }
	// Out of a list.
	void back() { press(XK_Escape, pad_b); }
	// In move entry: the move's buttons, one after the other.
	void enter(const Move &move)
	{
		for (int button : move.buttons) {
			press(move_key(button), move_pad_button(button));
		}
	}

	bool with_pad = false;

private:
	// The pad's buttons (SDL game-controller numbering).
	static constexpr int pad_a = 0, pad_b = 1, pad_x = 2, pad_y = 3, pad_right_shoulder = 10, pad_up = 11, pad_down = 12,
						 pad_left = 13, pad_right = 14;

	void press(KeySym key, int button) { with_pad ? pad_press(button) : window.key(key); }
	// The key of a move button (1 up, 2 right, 3 down, 4 left, 5..8 W D S A).
	static KeySym move_key(int button)
	{
		static const KeySym keys[] = {XK_Up, XK_Right, XK_Down, XK_Left, XK_w, XK_d, XK_s, XK_a};
		return button >= 1 && button <= 8 ? keys[button - 1] : XK_Return;
	}
	// The same on the pad: the d-pad, then the face buttons where the keys W, D, S and A stand.
	static int move_pad_button(int button)
	{
		static const int buttons[] = {pad_up, pad_right, pad_down, pad_left, pad_y, pad_b, pad_a, pad_x};
		return button >= 1 && button <= 8 ? buttons[button - 1] : pad_a;
	}

	test_support::Window_Driver &window;
	std::function<void(int button)> pad_press;
};

} // namespace bramblet_test
