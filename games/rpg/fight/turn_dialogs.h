// The three dialogs the turn entry opens in the bottom left corner of the battle screen, 5 % in
// from the edges: the turn menu, the item list and the easy move list. Each answers through the
// callback it is given, with the datum given; the entry keeps what they show and what they answer
// (turn_entry.cpp). Main thread only.
#pragma once

#include <string>
#include <vector>

namespace zin::gui {
class GUI;
}

namespace bramblet {

// The width of the item list's and the easy move list's rows on a screen `screen_w` wide (where
// the lists' captions wrap, too).
int list_width(int screen_w);

// A dialog's answer: its result record, whose datum is the `data` the dialog was made with.
using Dialog_Answer = void (*)(void *result);

// Each of these makes its dialog, shows it on the screen stack and answers it. The turn menu
// (moves, items, statistics) starts on row `selected` with first row `top`; it and the easy move
// list show their tips until the first move of the playthrough has been aimed.
zin::gui::GUI *show_turn_menu(Dialog_Answer answer, void *data, int selected, int top);
// The items `names` with the `quantities` left of each.
zin::gui::GUI *show_item_list(Dialog_Answer answer, void *data, const std::vector<std::string> &names,
	const std::vector<int> &quantities);
// The moves' `labels` with their `costs` (the ones the member cannot pay marked by the list).
zin::gui::GUI *show_easy_list(Dialog_Answer answer, void *data, const std::vector<std::string> &labels,
	const std::vector<int> &costs);

} // namespace bramblet
