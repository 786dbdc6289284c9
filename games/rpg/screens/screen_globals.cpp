// The global object's answers that need the screens (see screen_globals.h).
#include "rpg/screens/screen_globals.h"

#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/practice_menu.h"
#include "rpg/screens/title.h"

#include "plinth/plinth.h"

#include <utility>

namespace bramblet {

// Answers the global object's screen questions from the shared stack `zin::plinth::guis`, whose
// last entry is the top screen. The title and dialogs are created here and pushed as raw pointers,
// so a test of the top sees them straight away. Walking defers to `Globals` when no practice is in
// progress, and the back arrow does so when the stack is empty.
bool Screen_Globals::add_title_gui()
{
	save_slot = -1;
	zin::plinth::guis.push_back(new Title_GUI());
	return true;
}

bool Screen_Globals::title_gui_is_top()
{
	// The empty test must come first, since `back()` on an empty container is undefined.
	return !zin::plinth::guis.empty() && dynamic_cast<Title_GUI *>(zin::plinth::guis.back()) != nullptr;
}

void Screen_Globals::add_yes_no_gui(std::string text, bool escape_cancels, bool first_selected,
	void (*callback)(void *), void *data)
{
	auto *question = new Yes_No_GUI(std::move(text), escape_cancels, callback, data, true);
	question->set_selected(first_selected);
	question->hook_omnipresent(true, true);
	zin::plinth::guis.push_back(question);
}

void Screen_Globals::add_notification_gui(std::string text, void (*callback)(void *), void *data)
{
	auto *notice = new Notification_GUI(std::move(text), callback, data, true);
	notice->hook_omnipresent(true, true);
	zin::plinth::guis.push_back(notice);
}

bool Screen_Globals::can_walk()
{
	return practice_in_progress() || Globals::can_walk();
}

bool Screen_Globals::should_show_back_arrow()
{
	if (zin::plinth::guis.empty()) {
		return Globals::should_show_back_arrow();
	}
	zin::gui::GUI *top = zin::plinth::guis.back();
	if (auto *question = dynamic_cast<Yes_No_GUI *>(top)) {
		return question->get_escape_cancels();
	}
	if (auto *choice = dynamic_cast<Multiple_Choice_GUI *>(top)) {
		return choice->get_escape_choice() != -1;
	}
	// A top screen of neither dialog type shows the arrow.
	return true;
}

} // namespace bramblet
