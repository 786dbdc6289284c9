// The detector's services and the moves' screen shakes (see move_services.h).
#include "rpg/screens/move_services.h"

#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/game_queries.h"

#include "gfx/present.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/script_steps.h"

namespace bramblet {

// Answers the detector from whatever game and globals exist at the moment of the call, with
// neutral values when they are absent, and turns a move's shake into steps run by a game mode.
// Each shake gets a system and task of its own; cancelling finds the steps by their kind, so no
// caller has to keep track of them.
int Game_Move_Services::get_difficulty()
{
	const auto *game = running_game();
	return game != nullptr ? game->difficulty : 0;
}

Move_Bindings Game_Move_Services::get_bindings()
{
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr) {
		return {};
	}
	return {g->key_u, g->key_r, g->key_d, g->key_l, g->joy_b1, g->joy_b2, g->joy_b3, g->joy_b4};
}

void Game_Move_Services::get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y)
{
	if (trestle::globals == nullptr) {
		*x = 0;
		*y = 0;
		return;
	}
	trestle::globals->get_joy_xy(event, previous_x, previous_y, x, y);
}

void start_move_shake(trestle::Game *mode, const std::string &key)
{
	if (mode == nullptr) {
		return;
	}
	do_combo_screen_shake(key, [mode](const Combo_Shake &shake) {
		auto *system = new trestle::System(mode);
		auto *task = new trestle::Task(system);
		// The delay stands ahead of the shake in the same task, so the shake waits for it.
		task->get_steps().push_back(new trestle::Delay_Step(int(shake.delay), task));
		task->get_steps().push_back(new trestle::Screen_Shake_Step(shake.strength, shake.duration, task));
		system->get_tasks().push_back(task);
		mode->get_systems().push_back(system);
	});
}

void cancel_all_screen_shake(trestle::Game *mode)
{
	for (trestle::Screen_Shake_Step *shake : steps_of_kind<trestle::Screen_Shake_Step>(mode)) {
		shake->set_cancelled(true);
	}
	// Marking the steps doesn't end a shake already on screen; this does, and it runs for a null
	// mode too.
	zin::gfx::screen_shake(0.0f, 0);
}

} // namespace bramblet
