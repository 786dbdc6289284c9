// The running game (see instance.h).
#include "rpg_framework/instance.h"

namespace trestle {

Globals::Instance::Instance()
{
	mini_paused = false;
	mini_pause_total = 0;
	next_mini_pause_can_start = 0;
}

Globals::Instance::~Instance() = default;

} // namespace trestle
