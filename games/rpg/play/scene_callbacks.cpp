// The shared scene callbacks (see scene_callbacks.h).
#include "rpg/play/scene_callbacks.h"

#include "rpg/play/area_game.h"

#include "core/log.h"

namespace bramblet {

// Callbacks with the untyped signature that scene steps call, all ignoring their datum. Four only
// log a line; the other two look the exploration mode up when they run and do nothing when there
// is none.
void run_retry(void *)
{
	zin::util::infomsg("The retry question is not asked yet.\n");
}

void sensei_leave1(void *)
{
	zin::util::infomsg("The master's leaving scene is not played yet.\n");
}

void octo_leave(void *)
{
	zin::util::infomsg("The octopus's leaving scene is not played yet.\n");
}

void credits(void *)
{
	zin::util::infomsg("The credits are not shown yet.\n");
}

void exit_to_menu(void *)
{
	if (Area_Game *mode = game_area_game()) {
		mode->set_gameover(true);
		mode->set_gameover_time(0);
	}
}

void stop_using_camera(void *)
{
	if (Area_Game *mode = game_area_game()) {
		mode->set_use_camera(false);
	}
}

} // namespace bramblet
