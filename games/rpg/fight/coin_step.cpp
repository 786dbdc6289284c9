// A coin knocked out of the coin enemy (see coin_step.h).
#include "rpg/fight/coin_step.h"

#include "rpg/fight/battle_game.h"

#include "content/sprite.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/image.h"
#include "rpg_framework/globals.h"
#include "widgets/colours.h"

#include <algorithm>

namespace bramblet {

Coin_Step::Coin_Step(zin::util::Point<float> position, trestle::Task *task) :
	trestle::Step(task),
	position(position),
	sprite(std::make_unique<zin::gfx::Sprite>("coin"))
{
	sprite->set_rand_start(true);
	sprite->set_animation("only");
	const float sideways = float(zin::util::rand(0, 1000)) / 1000.0f * 1.5f;
	speed = {zin::util::rand(0, 1) == 1 ? sideways : -sideways, -1.0f};
}

Coin_Step::~Coin_Step() = default;

void Coin_Step::start()
{
	start_time = trestle::Globals::get_ticks();
}

bool Coin_Step::run()
{
	position.x += speed.x;
	position.y += speed.y;
	speed.x *= 0.95f;
	speed.y += 0.15f;
	return trestle::Globals::get_ticks() - start_time <= 332;
}

float Coin_Step::alpha_at(uint32_t elapsed)
{
	if (elapsed < 222) {
		return 1.0f;
	}
	return 1.0f - std::min(float(elapsed - 222) / 111.0f, 1.0f);
}

void Coin_Step::draw_fore()
{
	zin::gfx::Image *image = sprite->get_current_image();
	if (image == nullptr) {
		return;
	}
	float x = position.x;
	Battle_Game *battle = running_battle();
	if (battle != nullptr && battle->is_sneak_attack()) {
		x = float(zin::plinth::screen_size.w) - x - float(image->size.w);
	}
	const float alpha = alpha_at(trestle::Globals::get_ticks() - start_time);
	image->draw_tinted(make_translucent(zin::plinth::white, alpha), {x, position.y}, 0);
}

} // namespace bramblet
