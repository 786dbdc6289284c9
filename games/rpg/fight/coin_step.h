// `Coin_Step`: a coin that a struck coin enemy flings out. It flies on a short arc under gravity,
// one move per logic tick, and fades out over its last third; it lives 333 ms of game clock (it
// stops with the game during a mini pause). The motion and the fade are plain functions beside
// the step. Main thread only.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"

#include <cstdint>

namespace zin::gfx {
class Sprite;
}

namespace bramblet {

// A coin's position and speed (pixels per logic tick, y down).
struct Coin_Motion {
	float x = 0, y = 0;
	float speed_x = 0, speed_y = 0;
};
// One logic tick: the coin moves by its speed, then the sideways speed falls to 95 % and gravity
// adds 0.15 downward.
Coin_Motion coin_tick(Coin_Motion motion);
// The coin's strength `elapsed` ms after its start: 1 for the first 222 ms, then falling to 0
// over 111 ms.
float coin_alpha(uint32_t elapsed);

class Coin_Step : public trestle::Step {
public:
	// The coin lives while at most this many ms have passed since its start.
	static constexpr uint32_t life_ms = 332;

	// A coin at `from` (scene pixels), thrown upward (speed -1) and sideways at a random speed up
	// to 1.5, left or right at random; its sprite "coin" plays "only" from a random frame.
	// `mirrored`: the battle is a sneak attack, so the coin is drawn mirrored about the screen.
	Coin_Step(zin::util::Point<float> from, trestle::Task *task, bool mirrored = false);
	~Coin_Step() override;

	void start() override;
	// One tick of motion; false once the coin's life is over.
	bool run() override;
	// The coin's frame tinted white at its strength.
	void draw_fore() override;

	Coin_Motion get_motion() const { return motion; }

private:
	uint32_t start_time = 0; // game clock
	Coin_Motion motion;
	zin::gfx::Sprite *sprite; // owned
	bool mirrored;
};

} // namespace bramblet
