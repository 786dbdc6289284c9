// STAND-IN for Bramblet's battle screen, which a later piece of work brings: a battle mode that
// takes its place in the battle slot when its transition is asked for and is over at once. It
// fights nothing and draws nothing; in its one tick it tells the exploration mode that it ended
// (so the map's aftermath, ambience and autosave run as after a real battle) and answers false,
// and the main loop deletes it. The encounters (enemies/encounter_stand_ins.h) derive from it.
#pragma once

#include "rpg_framework/battle_game.h"

namespace bramblet {

class Battle_Game : public trestle::Battle_Game {
public:
	using trestle::Battle_Game::Battle_Game;

	// The framework's rumble, then the battle takes the battle slot. A battle asked for while
	// another holds the slot is deleted at once: two battles never stack.
	void start_transition_in() override;
	// Tells the exploration mode (when there is one) that this battle ended; false, so the main
	// loop deletes the mode.
	bool run() override;
	void draw() override {}
	trestle::Battle_Player *create_player(int) override { return nullptr; }
	void start_transition_out() override {}
	void start_turn(trestle::Battle_Entity *) override {}
};

} // namespace bramblet
