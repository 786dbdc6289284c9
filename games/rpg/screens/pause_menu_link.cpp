// How the screens reach the pause menu (see pause_menu_link.h).
#include "rpg/screens/pause_menu_link.h"

#include "rpg/screens/main_menu.h"
#include "rpg/screens/practice_menu.h"
#include "rpg/screens/settings_screen.h"

#include "plinth/plinth.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/media_steps.h"
#include "rpg/shell/game_queries.h"

namespace bramblet {

// Opens menu pages by pushing them onto `zin::plinth::guis`, and leaves the closing of the asking
// screen to that screen. Closing the whole menu ends its floating numbers first and then the
// exploration mode's pause.
void show_main_menu(int focused)
{
	zin::plinth::guis.push_back(new Main_Menu_GUI(focused));
}

void cancel_menu_numbers()
{
	if (trestle::globals == nullptr) {
		return;
	}
	for (trestle::Special_Number_Step *number : steps_of_kind<trestle::Special_Number_Step>(trestle::globals->menu_game)) {
		number->set_cancelled(true);
	}
}

void close_pause_menu()
{
	// Needs no check before it, as it tests the globals itself. Without an exploration mode, this
	// is all that closing does.
	cancel_menu_numbers();
	if (trestle::globals != nullptr && trestle::globals->area_game != nullptr) {
		trestle::globals->area_game->end_menu();
	}
}

bool open_options_from_pause_menu()
{
	zin::plinth::guis.push_back(new Settings_GUI(true));
	return true;
}

bool open_practice_from_pause_menu()
{
	auto *page = new Practice_Menu_GUI();
	if (page == nullptr) {
		return false;
	}
	zin::plinth::guis.push_back(page);
	return true;
}

} // namespace bramblet
