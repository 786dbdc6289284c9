// Small helpers the enemy kinds of the later caves share: the shown texts, the running game's
// difficulty, the stats of a kind scaled by it, the colours of an effect palette, a
// system of steps appended to the running battle, and the bounded numbers their effects rely on.
// Main thread only.
#pragma once

#include "rpg/fight/battle_enemy.h"

#include "rpg_framework/battle_game.h"
#include "rpg_framework/scheduler.h"

#include <SDL2/SDL_pixels.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace trestle {
class Base_Stats;
}

namespace bramblet {

class Battle_Game;

// The base of the later caves' kinds: the turn bookkeeping they share.
class Kind_Enemy : public Battle_Enemy {
public:
	using Battle_Enemy::Battle_Enemy;

protected:
	// Whether the next turn time has come.
	bool turn_due() const;
	// The opening of every kind's turn choice: the running battle once the next turn time has
	// come; null before it or without a battle (no turn now).
	Battle_Game *due_battle() const;
	// A new action turn of this enemy, named `name`, without targets yet.
	trestle::Battle_Game::Turn *new_turn(const std::string &name = "attack");
	// The first tick of `turn`: one without targets is dropped (false, the next turn drawn),
	// otherwise it runs from now on (true).
	bool begin_turn(trestle::Battle_Game::Turn *turn);
	// Ends the running turn and draws the next one; answers false, as `take_turn` does then.
	bool finish_turn();
	// A blow of this enemy's attack times `multiplier` on `target` (at least 1 before the damage
	// rules), through the battle's damage numbers.
	void strike(trestle::Battle_Entity *target, float multiplier);
};

// Text `id` of the current language ("" without the framework's globals).
std::string enemy_text(int id);

// The running game's difficulty (1 without a running game).
int enemy_difficulty();

// A kind's stats: `hp` as maximum and current, attack and defence scaled by the difficulty's
// factors, extra stat 0 and the name. The caller owns the answer.
trestle::Base_Stats *kind_stats(const std::string &name, int hp, int attack, int defence, int extra0);

// The colours of effect palette `name` (at most 256); one white entry when it has none, so that an
// effect always has a colour to draw with.
std::vector<SDL_Color> effect_palette(const std::string &name);

// A new system of one task appended to the running battle; `fill` puts the task's steps in. Does
// nothing without a running battle.
void append_battle_task(const std::function<void(trestle::Task *)> &fill);

// Shows `amount` as an item-1 healing number over `over` (right of its opaque picture, mirrored
// when `mirrored`), as a floating number of the running battle; answers the text shown.
std::string show_heal_number(Battle_Enemy *over, int amount, bool mirrored);

// Plays the use sound of item `id` of the game's global object, when there is one.
void play_item_sound(int id);

// Milliseconds from `start` to `now` on the game clock, 0 when `now` is before `start`.
uint32_t since(uint32_t now, uint32_t start);

// `n / d`, or `fallback` when `d` is 0 (lengths read from sprite data may be 0).
float safe_ratio(float n, float d, float fallback = 1.0f);

// A party member's draw position (a battle entity's position for anything else).
zin::util::Point<float> target_draw_pos(trestle::Battle_Entity *target);

} // namespace bramblet
