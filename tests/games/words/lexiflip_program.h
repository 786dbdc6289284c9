// Running the real Lexiflip from a test (support/x_program.h): where its slots and keys are, and
// the clicks through a whole game.
#pragma once

#include "words/board.h"
#include "words/scores.h"

#include "support/x_program.h"

#include <string>
#include <vector>

namespace lexiflip_test {

using test_support::Game_Process;
using test_support::ignore_x_error;
using test_support::pause_ms;
using test_support::Window_Driver;

// Clicks in the middle of a board slot, and of a key of the name entry.
inline void click_slot(Window_Driver &w, int slot)
{
	static const lexiflip::Board board = lexiflip::make_board();
	const lexiflip::Slot &s = board.slots[slot];
	w.click(s.x + lexiflip::slot_width / 2, s.y + lexiflip::slot_height / 2);
}

inline void click_key(Window_Driver &w, char letter)
{
	static const lexiflip::Keys keys = lexiflip::make_keys();
	const lexiflip::Key &k = keys[letter == '<' ? 26 : letter - 'A'];
	w.click(k.x + k.w / 2, k.y + k.h / 2);
}

// From the title: play, the mode's button on the choice screen, a skip when asked, the slots in
// the order given, continue, and the name "ZEBRA". True when the high-score screen (its teal
// background) then shows, after a fade of a second or longer on a busy machine, with the mode
// said in orange under its heading.
inline bool play_to_the_table(Window_Driver &w, int mode_x, int mode_y, bool skip_first, const std::vector<int> &slots)
{
	w.click(166, 277); // title: play
	pause_ms(1400);
	w.click(mode_x, mode_y);
	pause_ms(1400);
	if (skip_first) {
		w.click(160, 416);
	}
	for (int slot : slots) {
		click_slot(w, slot);
	}
	pause_ms(1600);
	w.click(160, 430); // your score: continue
	pause_ms(1600);
	for (char c : std::string("ZEBRA")) {
		click_key(w, c);
	}
	int teal = 0;
	for (int i = 0; i < 50 && teal < 350; i++) {
		pause_ms(200);
		teal = w.count_colour(0, 0, 20, 20, 40, 170, 170);
	}
	return teal >= 350 && w.count_colour(100, 105, 120, 40, 255, 165, 0) > 30;
}

// Back from the high-score screen to the title, then the window's close button.
inline void back_and_close(Window_Driver &w)
{
	w.click(168, 431);
	pause_ms(1400);
	w.close();
}

} // namespace lexiflip_test
