// An enemy's step that ends with the enemy (see guarded_step.h).
#include "rpg/fight/guarded_step.h"

#include "rpg/fight/battle_game.h"

namespace bramblet {

// Wraps another step and passes it `start`, `run` and the three draw passes, asking `enemy_stands`
// afresh at each call; done signals go through unchecked.
Guarded_Step::Guarded_Step(Battle_Enemy *enemy, trestle::Step *inner, trestle::Task *task) :
	Enemy_Step(enemy, task),
	inner(inner)
{
}

Guarded_Step::~Guarded_Step() = default;

bool Guarded_Step::enemy_stands() const
{
	Battle_Enemy *enemy = get_enemy();
	return enemy != nullptr && enemy->get_battle().holds(enemy) && enemy->get_stats() != nullptr &&
		enemy->get_stats()->hp > 0;
}

void Guarded_Step::start()
{
	if (enemy_stands()) {
		started = true;
		inner->start();
		inner->set_initialised(true);
	}
}

bool Guarded_Step::run()
{
	// `started` stays false if the enemy had already fallen at `start`, so an inner step that was
	// never started is never run either. Answering false here ends the step.
	if (!started || !enemy_stands()) {
		return false;
	}
	return inner->run();
}

void Guarded_Step::draw_back()
{
	if (started && enemy_stands()) {
		inner->draw_back();
	}
}

void Guarded_Step::draw()
{
	if (started && enemy_stands()) {
		inner->draw();
	}
}

void Guarded_Step::draw_fore()
{
	if (started && enemy_stands()) {
		inner->draw_fore();
	}
}

void Guarded_Step::done_signal(trestle::Step *sender)
{
	inner->done_signal(sender);
}

} // namespace bramblet
