// The shell's hooks filled with the screens and the exploration mode (see play_hooks_install.h).
#include "rpg/play/play_hooks_install.h"

#include "rpg/play/area_game.h"
#include "rpg/play/start_exploration.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/practice_menu.h"
#include "rpg/screens/title.h"
#include "rpg/shell/play_hooks.h"

#include "plinth/plinth.h"

#include <utility>

namespace bramblet {

// Fills the shell's table of hooks with lambdas that capture nothing, so the shell can reach the
// screens and the exploration mode through plain calls. The hooks that open something push a new
// GUI on the back of `zin::plinth::guis`, which makes it the topmost. The others pass a request on
// or answer a question from the state at the moment of the call, so nothing is cached here.
void install_play_hooks()
{
	Play_Hooks &hooks = play_hooks();
	hooks.open_title = [] { zin::plinth::guis.push_back(new Title_GUI()); };
	hooks.is_title = [](zin::gui::GUI *gui) { return dynamic_cast<Title_GUI *>(gui) != nullptr; };
	hooks.open_yes_no = [](std::string text, bool escape_cancels, bool first_selected, void (*callback)(void *),
		void *data) {
		auto *question = new Yes_No_GUI(std::move(text), escape_cancels, callback, data, true);
		question->set_selected(first_selected);
		// Above everything, the overlay's screen fade included.
		question->hook_omnipresent(true, true);
		zin::plinth::guis.push_back(question);
	};
	hooks.open_notification = [](std::string text, void (*callback)(void *), void *data) {
		auto *notice = new Notification_GUI(std::move(text), callback, data, true);
		notice->hook_omnipresent(true, true);
		zin::plinth::guis.push_back(notice);
	};
	// A question answers with its own escape rule, and a choice allows the arrow only when it has
	// an escape choice, -1 standing for none. Any other GUI, or null, gives true.
	hooks.back_arrow_over = [](zin::gui::GUI *top) {
		if (auto *question = dynamic_cast<Yes_No_GUI *>(top)) {
			return question->get_escape_cancels();
		}
		if (auto *choice = dynamic_cast<Multiple_Choice_GUI *>(top)) {
			return choice->get_escape_choice() != -1;
		}
		return true;
	};
	hooks.practice_in_progress = [] { return practice_in_progress(); };
	hooks.start_exploration = [](zin::util::JSON::Node *saved_area) { start_exploration(saved_area); };
	hooks.areas_created = [] {
		// With no exploration mode the count is 0.
		const Area_Game *mode = game_area_game();
		return mode ? mode->get_num_areas_created() : 0;
	};
}

} // namespace bramblet
