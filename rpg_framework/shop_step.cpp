// The shop step (see shop_step.h).
#include "rpg_framework/shop_step.h"

#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"

namespace trestle {

// Opens the shop in `start` if there is an exploration mode; the first `run` signals done and ends
// the step either way.
Shop_Step::Shop_Step(std::vector<Object> goods, Task *task) : Step(task), goods(std::move(goods))
{
}

void Shop_Step::start()
{
	if (globals != nullptr && globals->area_game != nullptr) {
		globals->area_game->start_shop(goods);
	}
}

bool Shop_Step::run()
{
	send_done_signal();
	return false;
}

} // namespace trestle
