// Bramblet's exploration mode: its tick, the debug battle key, the factories and what follows a
// battle (see area_game.h). The drawing is in area_game_draw.cpp.
#include "rpg/play/area_game.h"

#include "rpg/areas/aftermath.h"
#include "rpg/areas/area_hooks_factory.h"
#include "rpg/enemies/encounters.h"
#include "rpg/screens/menu_screens.h"
#include "rpg/screens/shop.h"
#include "rpg/shell/exploration_rules.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"

#include "core/log.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area.h"

namespace bramblet {

namespace {

constexpr int test_battle_key = SDLK_b;
constexpr const char *default_test_battle = "Battle_2RedWasp";

// The running game counts the areas made for it (the entry autosave reads the count).
void count_area()
{
	if (Globals::Instance *game = running_game()) {
		game->areas_created++;
	}
}

} // namespace

Area_Game *game_area_game()
{
	return trestle::globals ? dynamic_cast<Area_Game *>(trestle::globals->area_game) : nullptr;
}

bool Area_Game::run()
{
	if (Globals::Instance *game = running_game()) {
		game->mp_regen_points += exploration_mp_gain(game->players);
	}
	return trestle::Area_Game::run();
}

bool Area_Game::test_battle_allowed()
{
	if (trestle::globals == nullptr || trestle::globals->battle_game || changing_areas() || !zin::plinth::guis.empty()) {
		return false;
	}
	// The player walks the lead (a battle's transition holds its input task, a scene its presses
	// or its path), and no scene speaks.
	return is_lead_free() && can_show_settings(false, true, false, false);
}

void Area_Game::handle_event(Lattice_Event *event)
{
	trestle::Area_Game::handle_event(event);
	if (event->type != EVENT_KEY_DOWN || event->keyboard.code != test_battle_key ||
		!zin::util::bool_arg(false, zin::plinth::argc, zin::plinth::argv, "b-for-battle")) {
		return;
	}
	// Held down, the key repeats: one test battle at a time.
	if (!test_battle_allowed()) {
		return;
	}
	const std::string name = test_battle_name();
	// Encounters whose backdrop the area chooses fight in front of the second cave's.
	Encounter_Battle *battle = make_encounter(name, "cave2-", 0);
	if (battle == nullptr) {
		zin::util::errormsg("+battle: no encounter is named \"%s\"; the test battle key starts nothing\n", name.c_str());
		return;
	}
	battle->start_transition_in();
}

std::string Area_Game::test_battle_name()
{
	const int i = zin::util::check_args(zin::plinth::argc, zin::plinth::argv, "+battle");
	if (i > 0 && i + 1 < zin::plinth::argc && zin::plinth::argv[i + 1] != nullptr) {
		return zin::plinth::argv[i + 1];
	}
	return default_test_battle;
}

trestle::Area_Hooks *Area_Game::get_area_hooks(const std::string &area_name, trestle::Area *area)
{
	return bramblet::get_area_hooks(area_name, area);
}

trestle::Area *Area_Game::create_area(const std::string &name)
{
	count_area();
	return trestle::Area_Game::create_area(name);
}

trestle::Area *Area_Game::create_area(zin::util::JSON::Node *saved)
{
	count_area();
	return trestle::Area_Game::create_area(saved);
}

trestle::Game *Area_Game::create_menu()
{
	return new Menu_Game();
}

trestle::Game *Area_Game::create_shop(std::vector<trestle::Object> items)
{
	return new Shop_Game(std::move(items));
}

void Area_Game::battle_ended(trestle::Battle_Game *battle)
{
	trestle::Area_Game::battle_ended(battle);
	after_battle(*this, battle);
}

} // namespace bramblet
