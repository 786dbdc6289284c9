// `Coin_Step`: one coin knocked out of the coin enemy, flying up and to a side, falling, and fading
// out within a third of a second of game time. Main thread only.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"

#include <cstdint>
#include <memory>

namespace zin::gfx {
class Sprite;
}

namespace bramblet {

class Coin_Step : public trestle::Step {
public:
	// A coin at `position` (logical pixels) with a random sideways speed up to 1.5 pixels a tick.
	Coin_Step(zin::util::Point<float> position, trestle::Task *task);
	~Coin_Step() override;

	void start() override;
	// Moves with gravity; false 333 ms after the start.
	bool run() override;
	void draw_fore() override;

	zin::util::Point<float> get_position() const { return position; }
	zin::util::Point<float> get_speed() const { return speed; }
	// The coin's fade at `elapsed` ms.
	static float alpha_at(uint32_t elapsed);

private:
	zin::util::Point<float> position;
	zin::util::Point<float> speed;
	uint32_t start_time = 0;
	std::unique_ptr<zin::gfx::Sprite> sprite;
};

} // namespace bramblet
