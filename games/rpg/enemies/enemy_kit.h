// What the enemy kinds share: the base of every kind, whose turn opens one way for all of them (a
// kind writes its own action, the base the rest), and small helpers: the shown texts, the game
// clock, the running game's difficulty, the stats of a kind scaled by it, the colours of an effect
// palette, a system of steps appended to a battle, the sprites of the fighters a blow strikes, and
// the bounded numbers the effects rely on. Main thread only.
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

// The base of the enemy kinds: a turn of the kind's own action, and the turn bookkeeping the
// kinds share.
class Kind_Enemy : public Battle_Enemy {
public:
	using Battle_Enemy::Battle_Enemy;

protected:
	// One tick of a living enemy's turn. A turn of the kind's own action (`is_own_action`) without
	// targets is dropped at its first tick (the next turn drawn, then `action_dropped`); one with
	// targets runs from then on, `start_action` at its first tick and `continue_action` at every
	// later one. Any other turn is the base's plain performance.
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;
	// Whether `turn` is one of the kind's own actions; none here.
	virtual bool is_own_action(const trestle::Battle_Game::Turn *turn) const;
	// The first tick of an own action with targets, the turn running from now on.
	virtual void start_action(trestle::Battle_Game::Turn *turn);
	// A later tick of an own action: true while it goes on (`finish_turn` ends it).
	virtual bool continue_action(trestle::Battle_Game::Turn *turn);
	// An own action dropped for want of targets puts back what choosing it took; nothing here.
	virtual void action_dropped(trestle::Battle_Game::Turn *turn);

	// Whether the next turn time has come: the opening of every kind's turn choice (no turn
	// before it).
	bool turn_due() const;
	// A new action turn of this enemy, named `name`, without targets yet.
	trestle::Battle_Game::Turn *new_turn(const std::string &name = "attack");
	// Ends the running turn and draws the next one; answers false, as `take_turn` does then.
	bool finish_turn();
	// A blow of this enemy's attack times `multiplier` on `target` (at least 1 before the damage
	// rules), through the battle's damage numbers.
	void strike(trestle::Battle_Entity *target, float multiplier);
};

// Text `id` of the current language ("" without the framework's globals).
std::string enemy_text(int id);

// The game clock (`trestle::Globals::get_ticks`).
uint32_t now();

// The sprite of `entity` (when it has one) shows `animation`, or goes back to the animation it
// showed before.
void set_sprite(trestle::Battle_Entity *entity, const std::string &animation);
void back_to_previous(trestle::Battle_Entity *entity);
// A party member drawn `up` pixels above its place (a blow's hop); anyone else stays.
void set_hop(trestle::Battle_Entity *entity, float up);

// The running game's difficulty (1 without a running game).
int enemy_difficulty();

// A kind's stats: `hp` as maximum and current, attack and defence scaled by the difficulty's
// factors, extra stat 0 and the name. The caller owns the answer.
trestle::Base_Stats *kind_stats(const std::string &name, int hp, int attack, int defence, int extra0);

// The colours of effect palette `name` (at most 256); one white entry when it has none, so that an
// effect always has a colour to draw with.
std::vector<SDL_Color> effect_palette(const std::string &name);

// A new system of one task appended to `battle`; `fill` puts the task's steps in.
void append_battle_task(Battle_Game &battle, const std::function<void(trestle::Task *)> &fill);

// Shows `amount` as an item-1 healing number over `over` (right of its opaque picture, mirrored
// when `mirrored`), as a floating number of its battle; answers the text shown.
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
