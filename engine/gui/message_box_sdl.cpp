// The platform's message box, through SDL.
#include "gui/popup.h"

#include "core/log.h"

namespace zin::gui::internal {

// Describes a one or two button box to SDL, blocks until it closes and returns the chosen button's
// id. A failure is logged and returns -1, which sends popup to the in-window box.
int show_message_box(SDL_Window *owner, const std::string &caption, const std::string &text, bool yes_no)
{
	SDL_MessageBoxButtonData buttons[2];
	int count;
	if (yes_no) {
		buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"};
		buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"};
		count = 2;
	}
	else {
		// The single button carries both flags, so Return and Escape each press it.
		buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
		count = 1;
	}
	SDL_MessageBoxData data{};
	data.flags = SDL_MESSAGEBOX_INFORMATION;
	data.window = owner;
	data.title = caption.c_str();
	data.message = text.c_str();
	data.numbuttons = count;
	data.buttons = buttons;
	int pressed = -1;
	if (SDL_ShowMessageBox(&data, &pressed) != 0) {
		util::errormsg("Can't show message box \"%s\": %s\n", caption.c_str(), SDL_GetError());
		return -1;
	}
	return pressed;
}

} // namespace zin::gui::internal
