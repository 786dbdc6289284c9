// `Scripted_Enemy`: the base of the kinds whose turns go beyond the plain attack (the coin enemy,
// the wrath, the big tuna, the unicorn): the plain kinds' numbers and a shadow under the picture.
// Also the small helpers every scripted kind uses. Main thread only.
#pragma once

#include "rpg/enemies/plain_enemies.h"

#include "core/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bramblet {

class Scripted_Enemy : public Plain_Enemy {
public:
	using Plain_Enemy::Plain_Enemy;

protected:
	// A shadow of `size` centred under the opaque part of the current picture.
	void shadow_under(zin::util::Size<int> size);
};

// Whether the game clock has reached `time` (unsigned clock arithmetic).
bool clock_reached(uint32_t time);
// A new action turn of `actor` named `name`, without targets yet.
trestle::Battle_Game::Turn *new_action_turn(trestle::Battle_Entity *actor, const std::string &name);
// The party members of `battle` with hit points left, in list order.
std::vector<trestle::Battle_Player *> standing_members(const Battle_Game &battle);

} // namespace bramblet
