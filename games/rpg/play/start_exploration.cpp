// The hand-over to play (see start_exploration.h).
#include "rpg/play/start_exploration.h"

#include "rpg/play/area_game.h"

#include "core/error.h"
#include "rpg_framework/area.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"

#include <memory>

namespace bramblet {

void start_exploration(zin::util::JSON::Node *saved_area)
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

	auto mode = std::make_unique<Area_Game>();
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

} // namespace bramblet
