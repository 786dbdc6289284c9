// `Play_Hooks`, what the shell asks of the game's layers above it: the screens that the global
// object opens (the title, the yes/no and notice dialogs) or asks about (which dialog is on top,
// whether move practice runs), the start of the exploration mode that the save-slot screen asks
// for, and the count of areas that mode has made, which the map-script base reads. The shell links
// nothing above it, so the top library fills the table at start-up (`install_play_hooks`, in
// "rpg/play/play_hooks_install.h"); an empty entry answers as if nothing above were there.
// Main thread only.
#pragma once

#include "core/json.h"

#include <functional>
#include <string>

namespace zin::gui {
class GUI;
}

namespace bramblet {

struct Play_Hooks {
	// Pushes the title screen.
	std::function<void()> open_title;
	// Whether `gui` is the title screen.
	std::function<bool(zin::gui::GUI *gui)> is_title;
	// Pushes a yes/no question above everything (`trestle::Globals::add_yes_no_gui`).
	std::function<void(std::string text, bool escape_cancels, bool first_selected, void (*callback)(void *),
		void *data)>
		open_yes_no;
	// Pushes a notice above everything (`trestle::Globals::add_notification_gui`).
	std::function<void(std::string text, void (*callback)(void *), void *data)> open_notification;
	// Whether the back arrow shows over `top`, the topmost screen: a dialog that escape cannot
	// close hides it.
	std::function<bool(zin::gui::GUI *top)> back_arrow_over;
	// Whether a party member is practising moves on the practice page.
	std::function<bool()> practice_in_progress;
	// Starts the exploration mode (`start_exploration`).
	std::function<void(zin::util::JSON::Node *saved_area)> start_exploration;
	// Areas the exploration mode has made since the game started or was loaded; 0 without one.
	std::function<int()> areas_created;
};

// The one table.
Play_Hooks &play_hooks();

} // namespace bramblet
