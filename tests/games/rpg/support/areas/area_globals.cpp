// The tests' global object for the map scripts: the screens' answers, and the hand-over to play
// starting a stand-in exploration mode that finds each area's script by name, follows each battle
// with its aftermath and draws the plain picture of the area and its scenes, as the whole game's
// mode does, with nothing else of that mode (no menu, shop, magic, fades, scrolls or folds).
#include "games/rpg/support/shell/bramblet_suite.h"
#include "games/rpg/support/shell/test_globals.h"

#include "rpg/areas/aftermath.h"
#include "rpg/areas/area_hooks_factory.h"
#include "rpg/scenes/scene_area_game.h"
#include "rpg/screens/screen_globals.h"

namespace bramblet_test {

namespace {

class Script_Mode : public bramblet::Scene_Area_Game {
public:
	trestle::Area_Hooks *get_area_hooks(const std::string &area_name, trestle::Area *area) override
	{
		return bramblet::get_area_hooks(area_name, area);
	}
	void draw() override
	{
		draw_plain_area();
		trestle::Game::draw();
	}
	void battle_ended(trestle::Battle_Game *battle) override
	{
		bramblet::Scene_Area_Game::battle_ended(battle);
		bramblet::after_battle(*this, battle);
	}
};

class Area_Test_Globals : public bramblet::Screen_Globals {
public:
	void start_exploration(zin::util::JSON::Node *saved_area) override
	{
		requests().explorations++;
		bramblet::start_exploration_mode(
			[]() -> bramblet::Scene_Area_Game * { return new Script_Mode(); }, saved_area);
	}
};

} // namespace

bramblet::Globals *make_test_globals()
{
	requests() = Requests();
	return new Area_Test_Globals();
}

} // namespace bramblet_test
