// The running game (see instance.h).
#include "rpg_framework/instance.h"

#include "content/sprite.h"

#include <algorithm>

namespace trestle {

Globals::Instance::Instance()
{
	mini_paused = false;
	mini_pause_total = 0;
	next_mini_pause_can_start = 0;
}

Globals::Instance::~Instance()
{
	for (Player_Stats &member : players) {
		delete member.sprite;
	}
}

void Globals::Instance::add_gold(int amount)
{
	const long long sum = static_cast<long long>(gold) + amount;
	const long long limit = globals ? globals->max_gold : sum;
	gold = static_cast<int>(std::clamp<long long>(sum, 0, std::max<long long>(limit, 0)));
}

} // namespace trestle
