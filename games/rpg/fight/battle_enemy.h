// Bramblet's enemy base, `Battle_Enemy`, on the framework's enemy (stats, sprite, place, gold, death
// fade): every enemy kind acts on its own clock, at a random delay after its previous turn; draws a
// plain attack from its attack lists (animation, notification text, sound, damage multiplier),
// plays it and strikes when the animation ends; speaks in dialogue turns; shows its hurt; and counts
// towards the enemies the party has defeated.
//
// An enemy never outlives what it started: while one of its turns runs, or a step it made (an
// `Enemy_Step`: a projectile, a delayed blow) is alive, the battle keeps it, even dead. A turn of an
// enemy that has been killed ends at its next tick without striking (`abandon_turn` lets a kind put
// its state back), so every kind gets this without code of its own.
//
// Every enemy is made for one battle (by the battle's or its encounter's start, or by one of its
// fighters) and keeps it. The battle owns the enemy, so it is there for every call but the
// destructor's, which runs while the battle is being deleted and leaves it alone. Main thread only.
#pragma once

#include "rpg_framework/battle_entity.h"
#include "rpg_framework/scheduler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zin::audio {
class Sound;
}

namespace bramblet {

class Battle_Game;

class Battle_Enemy : public trestle::Battle_Enemy {
public:
	// An enemy of `battle` shown as `name`, whose turns come `min_delay` to `max_delay` ms apart. In
	// a sneak attack it is drawn mirrored and its first turn comes after `min_delay`.
	Battle_Enemy(Battle_Game &battle, std::string name, int min_delay, int max_delay);
	// A defeated enemy (hit points below 1) counts in the running game's `enemies_killed`; the
	// hundredth and every later one report the achievement.
	~Battle_Enemy() override;

	// The plain turn choice: null before `next_turn`, then an attack on a random living party member
	// (null when none lives).
	trestle::Battle_Game::Turn *get_turn() override;
	// One tick of a turn: a turn of an enemy whose hit points are gone ends here (`abandon_turn`),
	// otherwise `perform_turn`.
	bool take_turn(trestle::Battle_Game::Turn *turn) final;
	// Shows "hit" for damage above 0, then the framework's hit.
	bool take_hit(trestle::Battle_Entity *attacker, int damage) override;
	// Dead and faded, with no turn of its own running and none of its steps alive.
	bool is_dead() override;
	zin::util::Point<int> get_turn_order_display_offset() override { return {0, 0}; }

	// A plain attack: draws one of the attacks, plays its sound and animation and shows its text;
	// answers its index.
	int start_attack(trestle::Battle_Game::Turn *turn);
	// One tick of a plain attack: true until the animation has ended, then the blow on the first
	// target and false.
	bool turn_attack(trestle::Battle_Game::Turn *turn);
	void start_dialogue(trestle::Battle_Game::Turn *turn);
	// True while the dialogue shows.
	bool turn_dialogue(trestle::Battle_Game::Turn *turn);
	void set_attack_done(bool done) { attack_done = done; }

	// Traits the damage rules ask of the target: dodges one blow in four (the red wasp); a sound
	// played with its hit sound (the coin enemy's; not owned); takes 1 from thrown items (the big
	// tuna).
	virtual bool dodges_often() const { return false; }
	virtual zin::audio::Sound *extra_hit_sound() const { return nullptr; }
	virtual bool takes_single_points() const { return false; }
	// Traits the turn entry asks: a ninja star may be thrown at it whatever its hit points (the big
	// tuna); a click picks it even with 1,000,000 hit points or more (the tutorial master).
	virtual bool star_target_at_any_hp() const { return false; }
	virtual bool clickable_at_any_hp() const { return false; }

	bool is_turn_running() const { return turn_running; }
	bool is_attack_done() const { return attack_done; }
	uint32_t get_next_turn() const { return next_turn; }
	int get_attack_index() const { return attack_index; }
	// How many of its steps are alive.
	int live_steps() const { return *step_count; }
	Battle_Game &get_battle() const { return battle; }

protected:
	// A turn of a living enemy: the plain performance (attacks of type 1, dialogue of type 4).
	virtual bool perform_turn(trestle::Battle_Game::Turn *turn);
	// The enemy was killed while `turn` ran: it ends without a blow. The kind puts back what the turn
	// changed; here the turn stops running and the next one is drawn.
	virtual void abandon_turn(trestle::Battle_Game::Turn *turn);
	void draw_next_turn();

	Battle_Game &battle;
	bool turn_running = false;
	bool attack_done = false;
	uint32_t next_turn = 0;
	int min_delay;
	int max_delay;
	std::vector<std::string> attacks;
	std::vector<std::string> attack_names;
	std::vector<zin::audio::Sound *> attack_sounds; // not owned here
	std::vector<float> attack_multipliers;
	int attack_index = 0;

private:
	friend class Enemy_Step;
	std::shared_ptr<int> step_count = std::make_shared<int>(0);
};

// A step an enemy makes for one of its turns. The enemy stays in the battle while the step lives;
// `get_enemy` is null only once the enemy is gone (the battle itself ended), and a step must then
// neither strike nor draw it.
class Enemy_Step : public trestle::Step {
public:
	Enemy_Step(Battle_Enemy *enemy, trestle::Task *task);
	~Enemy_Step() override;

	Battle_Enemy *get_enemy() const { return count.expired() ? nullptr : enemy; }

private:
	Battle_Enemy *enemy;
	std::weak_ptr<int> count;
};

// A resource that one enemy kind shares among all its objects (a looping sound, an image), or a
// bundle of several loaded and freed together, kept in a class-wide member: the first object made
// loads it, every object counts, and the last one gone deletes it. The kind's `static_start`,
// called once by the entry function before the main loop, resets it.
//
// A bundle is a struct whose constructor loads every resource into members that own them (values
// or `std::unique_ptr`), so a load that throws part-way frees what was loaded and counts nothing.
// An object holds its part as a `Share` member, which gives it back also when the object's
// constructor throws after it.
template <typename Resource>
class Class_Wide {
public:
	// One object's part of the resource: taken when made (loading the resource when no object holds
	// it), given back when destroyed.
	class Share {
	public:
		// `load` answers a new resource; without it a `Resource` is made by its default constructor
		// (a bundle). When the load throws, nothing is counted.
		template <typename Load>
		Share(Class_Wide &wide, Load load) : wide(wide), resource(wide.acquire(load))
		{
		}
		explicit Share(Class_Wide &wide) : Share(wide, [] { return new Resource(); }) {}
		~Share() { wide.release(); }
		Share(const Share &) = delete;
		Share &operator=(const Share &) = delete;

		Resource *get() const { return resource; }
		Resource *operator->() const { return resource; }

	private:
		Class_Wide &wide;
		Resource *resource;
	};

	// One object more; `load` (answering a new resource) runs when there is none. When it throws,
	// nothing is counted.
	template <typename Load>
	Resource *acquire(Load load)
	{
		if (count == 0) {
			resource = load();
		}
		count++;
		return resource;
	}
	// One object fewer; the last one deletes the resource.
	void release()
	{
		if (count > 0 && --count == 0) {
			delete resource;
			resource = nullptr;
		}
	}
	// Forgets the resource without deleting it (before the main loop, when no object holds it).
	void reset()
	{
		count = 0;
		resource = nullptr;
	}
	Resource *get() const { return resource; }
	int objects() const { return count; }

private:
	Resource *resource = nullptr;
	int count = 0;
};

// Sprite end callbacks; `data` is the enemy.
void attack_callback(void *data);
void hit_callback(void *data);

} // namespace bramblet
