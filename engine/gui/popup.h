// System message boxes: a question or a notice, and the fatal-error box that can always be shown.
//
// With the environment variable ZIN_POPUP_ANSWER set nothing is shown: the box is logged and
// answered with that button (1 is Yes, anything else No), so headless runs never wait for a click.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace zin::gui {

enum Popup_Type {
	OK = 0,    // one OK button; answers 0
	YESNO = 1, // Yes answers 1, No 0
};

// Shows a modal box owned by the game window (none before the window exists); where the system
// can't show one, the box is drawn in the game window itself (`show_window_box`). Any other type
// shows nothing and answers -1.
int popup(const std::string &caption, const std::string &text, Popup_Type type);

// Puts video back into a plain 1280 x 720 window, shows the box as `popup` does and, with
// `exit_process`, ends the process with status 1; otherwise answers the box's answer.
int fatalerror(const std::string &caption, const std::string &text, Popup_Type type, bool exit_process);

namespace internal {

// The platform's message box: Yes is button 1 (Return), No button 0 (Escape). Answers the button
// pressed, or -1 when no box could be shown.
int show_message_box(SDL_Window *owner, const std::string &caption, const std::string &text, bool yes_no);

} // namespace internal

} // namespace zin::gui
