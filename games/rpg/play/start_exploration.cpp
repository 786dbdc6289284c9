// The hand-over to play (see start_exploration.h).
#include "rpg/play/start_exploration.h"

#include "rpg/play/area_game.h"

namespace bramblet {

void start_exploration(zin::util::JSON::Node *saved_area)
{
	start_exploration_mode([]() -> Scene_Area_Game * { return new Area_Game(); }, saved_area);
}

} // namespace bramblet
