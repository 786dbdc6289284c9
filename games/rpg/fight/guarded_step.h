// `Guarded_Step`: an enemy's scripted step (an animation, a callback, a fire) run on behalf of the
// enemy, so that the enemy stays in the battle while the step lives, and ends at once, without
// starting or running what it holds, once the enemy has lost its hit points or left. Scripts of
// long enemy turns (the big tuna's fireballs, the master's fire) are built of them, so killing the
// enemy mid-script neither reaches a deleted enemy nor lets a dead one strike. Main thread only.
#pragma once

#include "rpg/fight/battle_enemy.h"

#include <memory>

namespace bramblet {

class Guarded_Step : public Enemy_Step {
public:
	// Runs `inner` (owned; made for the same `task`) while `enemy` stands.
	Guarded_Step(Battle_Enemy *enemy, trestle::Step *inner, trestle::Task *task);
	~Guarded_Step() override;

	void start() override;
	bool run() override;
	void draw_back() override;
	void draw() override;
	void draw_fore() override;
	void done_signal(trestle::Step *sender) override;

	trestle::Step *get_inner() const { return inner.get(); }
	// Whether the enemy still stands (in the battle, with hit points).
	bool enemy_stands() const;

private:
	std::unique_ptr<trestle::Step> inner;
	bool started = false;
};

} // namespace bramblet
