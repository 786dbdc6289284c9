// The flung coin (see coin_step.h).
#include "rpg/fight/coin_step.h"

#include "content/sprite.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/image.h"
#include "rpg_framework/globals.h"
#include "widgets/colours.h"

#include <algorithm>

namespace bramblet {

// Treats the coin as a small thrown body: the constructor picks a random launch, `run` advances it
// one `coin_tick` per call, and `draw_fore` draws it where the last tick left it. Movement counts
// ticks, while lifetime and fade count game-clock milliseconds from `start`.
Coin_Motion coin_tick(Coin_Motion motion)
{
	motion.x += motion.speed_x;
	motion.y += motion.speed_y;
	motion.speed_x *= 0.95f;
	motion.speed_y += 0.15f;
	return motion;
}

float coin_alpha(uint32_t elapsed)
{
	if (elapsed < 222) {
		return 1.0f;
	}
	// Opaque up to 222 ms, about 0.5 at 277 ms and 0 from 333 ms; the `min` keeps a later frame
	// from going negative.
	return 1.0f - std::min(float(elapsed - 222) / 111.0f, 1.0f);
}

Coin_Step::Coin_Step(zin::util::Point<float> from, trestle::Task *task, bool mirrored) :
	trestle::Step(task),
	sprite(new zin::gfx::Sprite("coin")),
	mirrored(mirrored)
{
	sprite->set_rand_start(true);
	sprite->set_animation("only");
	motion.x = from.x;
	motion.y = from.y;
	// Negative is up: with 0.15 added per tick the coin rises for seven ticks, then falls.
	motion.speed_y = -1.0f;
	motion.speed_x = float(zin::util::looks_rand(0, 1000)) / 1000.0f * 1.5f;
	if (zin::util::looks_rand(0, 1) == 0) {
		motion.speed_x = -motion.speed_x;
	}
}

Coin_Step::~Coin_Step()
{
	delete sprite;
}

void Coin_Step::start()
{
	start_time = trestle::Globals::get_ticks();
}

bool Coin_Step::run()
{
	motion = coin_tick(motion);
	return trestle::Globals::get_ticks() - start_time <= life_ms;
}

void Coin_Step::draw_fore()
{
	zin::gfx::Image *frame = sprite->get_current_image();
	if (frame == nullptr) {
		return;
	}
	float x = motion.x;
	if (mirrored) {
		// Only the drawn place is mirrored, not the motion. `x` is the frame's left edge, so its
		// width comes off too: 50 on a 240 wide screen with a 10 wide frame gives 180.
		x = float(zin::plinth::screen_size.w) - x - float(frame->size.w);
	}
	const float alpha = coin_alpha(trestle::Globals::get_ticks() - start_time);
	frame->draw_tinted(make_translucent(zin::plinth::white, alpha), {x, motion.y}, 0);
}

} // namespace bramblet
