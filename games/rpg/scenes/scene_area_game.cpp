// The exploration mode's scene part and its two callbacks (see scene_area_game.h).
#include "rpg/scenes/scene_area_game.h"

#include "core/plinth_state.h"
#include "rpg_framework/globals.h"

namespace bramblet {

Scene_Area_Game::Scene_Area_Game() : next_fadeout_colour(zin::plinth::black) {}

Scene_Area_Game *scene_area_game()
{
	return trestle::globals ? dynamic_cast<Scene_Area_Game *>(trestle::globals->area_game) : nullptr;
}

void exit_to_menu(void *)
{
	if (Scene_Area_Game *mode = scene_area_game()) {
		mode->set_gameover(true);
		mode->set_gameover_time(0);
	}
}

void stop_using_camera(void *)
{
	if (Scene_Area_Game *mode = scene_area_game()) {
		mode->set_use_camera(false);
	}
}

} // namespace bramblet
