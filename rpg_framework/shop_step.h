// `Shop_Step`, the script step that opens a shop: the exploration mode pauses behind the game's
// shop mode selling the given goods (an empty list: the shop buys the party's items). The step
// ends in the tick it starts; since the exploration mode's scripts stand still while the shop is
// open, the script's next step runs once the shop has closed. Main thread only.
#pragma once

#include "rpg_framework/object.h"
#include "rpg_framework/scheduler.h"

#include <vector>

namespace trestle {

class Shop_Step : public Step {
public:
	// The goods are copied; each one's price in gold is in its quantity.
	Shop_Step(std::vector<Object> goods, Task *task);

	// Asks the exploration mode to open the shop (nothing without one).
	void start() override;
	// Signals done and ends.
	bool run() override;

	const std::vector<Object> &get_goods() const { return goods; }

private:
	std::vector<Object> goods;
};

} // namespace trestle
