// `Screen_Globals`: Bramblet's global object with the answers that need the screens — the title
// screen pushed and recognised, the yes/no and notice dialogs above everything, the back arrow over
// a dialog, and walking while the practice page acts out a move. Starting the exploration mode is
// still left to the top library's class (rpg/play/play_globals.h).
#pragma once

#include "rpg/shell/globals.h"

namespace bramblet {

class Screen_Globals : public Globals {
public:
	// Forgets the slot in use and pushes the title screen.
	bool add_title_gui() override;
	// The title screen is the top screen: a right click there is no back gesture (the title's
	// back binding quits the game).
	bool title_gui_is_top() override;
	// A yes/no question, then a notice, above everything (the overlay's screen fade included).
	void add_yes_no_gui(std::string text, bool escape_cancels, bool first_selected, void (*callback)(void *),
		void *data) override;
	void add_notification_gui(std::string text, void (*callback)(void *), void *data) override;
	// The member practising moves acts them out: the practice page holds the map's input, so the
	// lead may walk; otherwise as the shell answers.
	bool can_walk() override;
	// With a screen open, a dialog that the back binding cannot close hides the arrow; otherwise as
	// the shell answers.
	bool should_show_back_arrow() override;
};

} // namespace bramblet
