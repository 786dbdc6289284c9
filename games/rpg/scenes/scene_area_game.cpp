// The exploration mode's scene part and its two callbacks (see scene_area_game.h).
#include "rpg/scenes/scene_area_game.h"

#include "core/error.h"
#include "core/plinth_state.h"
#include "rpg_framework/area.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"

#include <memory>

namespace bramblet {

Scene_Area_Game::Scene_Area_Game() : next_fadeout_colour(zin::plinth::black) {}

void Scene_Area_Game::draw_plain_area()
{
	if (area == nullptr) {
		return;
	}
	if (use_camera) {
		area->draw(camera, trestle::Area::LAYERS_ALL);
	}
	else {
		area->draw(trestle::Area::LAYERS_ALL);
	}
}

Scene_Area_Game *scene_area_game()
{
	return trestle::globals ? dynamic_cast<Scene_Area_Game *>(trestle::globals->area_game) : nullptr;
}

void start_exploration_mode(Scene_Area_Game *(*make)(), zin::util::JSON::Node *saved_area)
{
	trestle::Globals *g = trestle::globals;
	if (g == nullptr) {
		return;
	}
	delete g->area_game;
	g->area_game = nullptr;
	// Walking skips random battles while the party does not follow its leader; alone, it always does.
	if (g->instance && g->instance->players.size() <= 1) {
		g->instance->party_following_player = true;
	}

	std::unique_ptr<Scene_Area_Game> mode(make());
	// The area's start finds the mode through the global object.
	g->area_game = mode.get();
	try {
		if (saved_area == nullptr) {
			mode->start_area(nullptr);
		}
		else {
			std::unique_ptr<trestle::Area> area(mode->create_area(saved_area));
			area->start();
			area->set_hooks(mode->get_area_hooks(area->get_name(), area.get()));
			mode->start_area(area.release());
		}
		// A saved map without the party (a damaged or hand-made save) leaves nobody to play.
		if (mode->get_player(0) == nullptr) {
			throw zin::util::LoadError("The game's map holds no party.");
		}
	}
	catch (...) {
		g->area_game = nullptr;
		throw;
	}
	mode.release();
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
