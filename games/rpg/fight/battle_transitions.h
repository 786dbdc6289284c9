// The four halves that carry the game into a battle and back out, on the shell's `Transition_Step`:
// into a battle the map zooms and spins under a growing white (`Battle_Transition_In_Step`), the
// battle is made the running battle and started under the held white and then fades in from it
// (`Battle_Transition_In2_Step`); out of it the battle fades to black (`Battle_Transition_Out_Step`),
// the exploration mode takes over under the held black, is told that the battle ended, the battle
// is deleted and the map fades in from black (`Battle_Transition_Out2_Step`). They work with any
// battle of the framework.
//
// Each half measures its time from its construction (and again from its start), so a frame drawn
// before its first run is already covered. The battle belongs to the half that carries it until
// it is handed on: a half deleted before it hands the battle on deletes the battle with it.
// Main thread only.
#pragma once

#include "rpg/shell/transition_step.h"

namespace trestle {
class Battle_Game;
class Game;
} // namespace trestle

namespace bramblet {

// Into a battle: a scene of the exploration mode that pauses the lead's input task (when there is
// one), runs a `Battle_Transition_In_Step` for `battle` and resumes the input task. Without an
// exploration mode, or while a battle runs or another is on its way in, `battle` is deleted at
// once (two battles never stack) and false answered.
bool begin_battle_transition_in(trestle::Battle_Game *battle);
// Out of the running battle `battle`: a scene of the battle with a `Battle_Transition_Out_Step`.
void begin_battle_transition_out(trestle::Battle_Game *battle);

class Battle_Transition_In_Step : public Transition_Step {
public:
	// Covering; `battle` is owned until the white hold is over.
	Battle_Transition_In_Step(trestle::Battle_Game *battle, trestle::Task *task);
	// Deletes the battle when it was never handed on.
	~Battle_Transition_In_Step() override;

	// The base's start, then the framework's battle start sound once.
	void start() override;
	// True while the base runs. After the white hold: `battle` becomes the framework's running
	// battle, its `start` runs, a scene of the battle with a `Battle_Transition_In2_Step` is
	// added, and false.
	bool run() override;

	trestle::Battle_Game *get_battle() const { return battle; }

private:
	trestle::Battle_Game *battle;
};

class Battle_Transition_In2_Step : public Transition_Step {
public:
	// Revealing: the battle appears from under the white.
	explicit Battle_Transition_In2_Step(trestle::Task *task);
};

class Battle_Transition_Out_Step : public Transition_Step {
public:
	// Covering: the battle fades to black.
	explicit Battle_Transition_Out_Step(trestle::Task *task);

	// True while the base runs. After the black hold: a `Battle_Transition_Out2_Step` for the
	// running battle goes into a scene of the exploration mode (or, without one, of the overlay
	// mode), the framework has no running battle any more (the main loop leaves the battle
	// alone), and false.
	bool run() override;
};

class Battle_Transition_Out2_Step : public Transition_Step {
public:
	// Revealing; `battle` (not running any more) is owned until this half starts.
	Battle_Transition_Out2_Step(trestle::Battle_Game *battle, trestle::Task *task);
	// Deletes the battle when this half never started.
	~Battle_Transition_Out2_Step() override;

	// Tells the exploration mode that the battle ended (`battle_ended`), deletes the battle, then
	// the base's start: nothing of the battle is used after this.
	void start() override;

private:
	trestle::Battle_Game *battle;
};

} // namespace bramblet
