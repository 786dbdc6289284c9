// The puddle, the first cave's plain enemy: a pool of water that stands up and splashes one party
// member at a time, 3 to 6 seconds apart, with the enemy base's plain turns.
#pragma once

#include "rpg/fight/battle_enemy.h"

namespace bramblet {

class Enemy_Puddle : public Battle_Enemy {
public:
	explicit Enemy_Puddle(Battle_Game &battle);
	// The sprite "puddle"; 50 hit points, attack 28 and defence 10 scaled by the difficulty, extra
	// stat 0 of 20, 20 gold, and the call text 182 with its attack. Throws the sprite's load errors.
	bool start() override;
};

} // namespace bramblet
