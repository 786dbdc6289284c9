// The puddles' fight of the battle tests with the screen's state open to them and a party that
// never chooses a turn: what the screen draws and which turns run is the test's alone.
#pragma once

#include <algorithm>

#include "games/rpg/support/fight/battle_fixture.h"

#include "content/notification.h"
#include "rpg_framework/main_loop.h"

namespace battle_test {

// A party member that waits: the test decides what the turn entry shows.
class Waiting_Member : public bramblet::Battle_Player {
public:
	using Battle_Player::Battle_Player;
	trestle::Battle_Game::Turn *get_turn() override { return nullptr; }
};

// The puddles' fight with the screen's state open to the test.
class Screen_Fight : public Two_Puddles {
public:
	using Two_Puddles::Two_Puddles;
	trestle::Battle_Player *create_player(int index) override { return new Waiting_Member(*this, index); }

	void aim(trestle::Battle_Entity *target, bool at_enemies)
	{
		selecting_target = true;
		multi_target = false;
		targeting_enemies = at_enemies;
		selected_target = target;
	}
	void tick(std::vector<trestle::Battle_Entity *> chosen, trestle::Battle_Entity *under, bool at_enemies)
	{
		selecting_target = true;
		multi_target = true;
		targeting_enemies = at_enemies;
		multi_targets = std::move(chosen);
		selected_target = under;
	}
	void stop_aiming() { selecting_target = false; }
	// `member` chooses a turn; -1: nobody.
	void choose(int member)
	{
		choosing_turn = member >= 0;
		active_player = std::max(member, 0);
	}
	std::vector<trestle::Battle_Entity *> &all() { return entities; }
	std::vector<zin::gfx::Image *> &backdrops() { return backgrounds; }
	bool in_intro() const { return int32_t(trestle::Globals::get_ticks() - get_intro_end()) < 0; }
};

class Screen_Suite : public Battle_Suite {
protected:
	// The fight under way, its way in over (the intro still runs).
	Screen_Fight *start_fight(bool sneak = false, bool water = false)
	{
		game()->saw_sneak = true; // no help pausing the first sneak attack
		auto *fight = new Screen_Fight(sneak);
		fight->set_in_water(water);
		enter(fight);
		// The engine's notices (the sneak attack's, which the roll may show before the fixture
		// decides the side) are not the screen's: none stands over what a test reads.
		zin::gfx::cancel_all_notifications();
		return dynamic_cast<Screen_Fight *>(battle());
	}
	// The frame as the main loop draws it, left in the back buffer.
	static void draw_battle() { trestle::internal::compose_frame(); }
};

} // namespace battle_test
