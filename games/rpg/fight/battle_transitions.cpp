// The battle transitions (see battle_transitions.h).
#include "rpg/fight/battle_transitions.h"

#include "rpg/shell/game_queries.h"

#include "audio/mml.h"
#include "core/clock.h"
#include "core/log.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/battle_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/script_steps.h"

namespace bramblet {

namespace {

// The task of the lead's presses, or null.
trestle::Task *lead_input_task(trestle::Area_Game *mode)
{
	// A missing lead, or a lead without an input step, gives null, and the transition then goes
	// ahead without pausing anything.
	trestle::Map_Entity *lead = mode->get_player(0);
	trestle::Map_Entity_Input_Step *input = lead != nullptr ? lead->get_input_step() : nullptr;
	return input != nullptr ? input->get_task() : nullptr;
}

} // namespace

bool begin_battle_transition_in(trestle::Battle_Game *battle)
{
	trestle::Globals *g = trestle::globals;
	trestle::Area_Game *mode = g != nullptr ? g->area_game : nullptr;
	// The slot alone isn't enough: it is filled only when Battle_Transition_In_Step finishes, so a
	// transition still under way has to be looked for by its step.
	if (mode == nullptr || g->battle_game != nullptr || !steps_of_kind<Battle_Transition_In_Step>(mode).empty()) {
		zin::util::infomsg("A battle was asked for while none can start; it is dropped.\n");
		// The battle is taken over in either case; after false the caller's pointer is dead.
		delete battle;
		return false;
	}
	trestle::Task *task = trestle::new_task_in_own_system(mode);
	trestle::Task *input = lead_input_task(mode);
	if (input != nullptr) {
		// The order in the list matters: the lead's presses are paused before the transition and
		// released after it. Both steps hang on the same test, so a pause is never left without
		// its release.
		task->get_steps().push_back(new trestle::Pause_Task_Step(input, true, task));
	}
	task->get_steps().push_back(new Battle_Transition_In_Step(battle, task));
	if (input != nullptr) {
		task->get_steps().push_back(new trestle::Pause_Task_Step(input, false, task));
	}
	return true;
}

void begin_battle_transition_out(trestle::Battle_Game *battle)
{
	trestle::Task *task = trestle::new_task_in_own_system(battle);
	task->get_steps().push_back(new Battle_Transition_Out_Step(task));
}

// ---- In ----

Battle_Transition_In_Step::Battle_Transition_In_Step(trestle::Battle_Game *battle, trestle::Task *task) :
	Transition_Step(true, task),
	battle(battle)
{
	start_time = zin::util::get_ticks();
}

Battle_Transition_In_Step::~Battle_Transition_In_Step()
{
	// Only a battle whose transition never finished is still held here; run() clears the pointer
	// when it hands the battle on.
	delete battle;
}

void Battle_Transition_In_Step::start()
{
	Transition_Step::start();
	if (trestle::globals != nullptr && trestle::globals->battle_start_sfx != nullptr) {
		trestle::globals->battle_start_sfx->play(false);
	}
}

bool Battle_Transition_In_Step::run()
{
	if (Transition_Step::run()) {
		return true;
	}
	trestle::Battle_Game *started = battle;
	battle = nullptr;
	// The slot is filled before start(), so whatever start() sets off already finds this battle as
	// the running one.
	trestle::globals->battle_game = started;
	started->start();
	// The second half is given to the new battle's own tasks, as the battle is now the running
	// mode.
	trestle::Task *task = trestle::new_task_in_own_system(started);
	task->get_steps().push_back(new Battle_Transition_In2_Step(task));
	return false;
}

// ---- In2 ----

Battle_Transition_In2_Step::Battle_Transition_In2_Step(trestle::Task *task) : Transition_Step(false, task)
{
	start_time = zin::util::get_ticks();
}

// ---- Out ----

Battle_Transition_Out_Step::Battle_Transition_Out_Step(trestle::Task *task) : Transition_Step(true, task)
{
	start_time = zin::util::get_ticks();
}

bool Battle_Transition_Out_Step::run()
{
	if (Transition_Step::run()) {
		return true;
	}
	trestle::Globals *g = trestle::globals;
	auto *battle = dynamic_cast<trestle::Battle_Game *>(g->battle_game);
	if (battle == nullptr) {
		return false;
	}
	// The battle can't be deleted here: begin_battle_transition_out put this step in a task of the
	// battle itself, which would vanish under the running step. Another mode takes it over, the
	// exploration mode if there is one, else the overlay.
	trestle::Game *host = g->area_game != nullptr ? static_cast<trestle::Game *>(g->area_game) : g->omnipresent_game;
	g->battle_game = nullptr;
	if (host == nullptr) {
		// Neither an exploration nor an overlay mode to hand the battle to (the game always has
		// the overlay): it stays the running battle rather than being lost in its own tick.
		g->battle_game = battle;
		return false;
	}
	trestle::Task *task = trestle::new_task_in_own_system(host);
	// From here the new step owns the battle, which is no longer in the slot.
	task->get_steps().push_back(new Battle_Transition_Out2_Step(battle, task));
	return false;
}

// ---- Out2 ----

Battle_Transition_Out2_Step::Battle_Transition_Out2_Step(trestle::Battle_Game *battle, trestle::Task *task) :
	Transition_Step(false, task),
	battle(battle)
{
	start_time = zin::util::get_ticks();
}

Battle_Transition_Out2_Step::~Battle_Transition_Out2_Step()
{
	// Covers a step thrown away before start(); afterwards the pointer is null.
	delete battle;
}

void Battle_Transition_Out2_Step::start()
{
	trestle::Battle_Game *ended = battle;
	battle = nullptr;
	if (trestle::globals != nullptr && trestle::globals->area_game != nullptr) {
		// The battle is still whole while the exploration mode reads its outcome, but it is
		// deleted right after, so that mode must not keep the pointer.
		trestle::globals->area_game->battle_ended(ended);
	}
	delete ended;
	// Comes last, so that the aftermath is dealt with before the second half of the transition
	// begins.
	Transition_Step::start();
}

} // namespace bramblet
