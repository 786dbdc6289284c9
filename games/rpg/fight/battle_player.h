// Bramblet's party member in battle, `Battle_Player`, on the framework's: it asks the battle
// screen's turn entry for its next turn, performs the turns that entry builds (moves: damage, a
// Heal or the Fast buff, with sound, shake and animation; items used on the party or thrown; and
// dialogue), keeps the multiplier level that every successful move raises and every hit sets back,
// takes a blow as 1 while defending, and leaves ripples on the surface in a battle in water.
//
// A thrown item leaves the hand once the throw animation is past its first frame and strikes when
// its flight gets there: the ninja star hops from target to target and leaves the scene, the
// dagger flies through its target, the axe falls on it along an arc; the turn lasts as long as the
// flight. The flights are worked out and drawn in battle_player_drawing.cpp.
//
// A member is made by its battle's start and keeps that battle, which owns it; the destructor runs
// while the battle is being deleted and leaves it alone. Main thread only; times are the game
// clock.
#pragma once

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/flight.h"

#include "rpg_framework/battle_entity.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zin::gfx {
class Sprite;
}

namespace bramblet {

class Battle_Game;

class Battle_Player : public trestle::Battle_Player {
public:
	struct Ripple_Info {
		int x;
		int y;
		Battle_Player *owner;
	};
	// Every party member's ripples, the sprites owned by the map.
	static std::map<zin::gfx::Sprite *, Ripple_Info> water_ripples;

	// Party slot `index` of the running game in `battle`, under the name in its stats. A shadow of
	// 12 x 6 unless the battle is fought in water.
	Battle_Player(Battle_Game &battle, int index);
	// Deletes every ripple (of all members).
	~Battle_Player() override;

	void handle_event(Lattice_Event *event) override;
	// The member's ripples in water, its current frame at its place (with its multiplier aura, cut
	// at the water line), mirrored with the sides in a sneak attack; the icons beside it (no more
	// turns, fast, defending) and the item in its hand while a throw begins.
	void draw() override;
	// A thrown item in flight, or the Heal shower sinking onto its targets.
	void draw_fore() override;
	// The ripples in a battle in water.
	void run() override;
	int get_max_turns() override;
	trestle::Battle_Game::Turn *get_turn() override;
	bool take_turn(trestle::Battle_Game::Turn *turn) override;
	// Defending, the blow is 1 and the guard drops; any damage sets the multiplier back and shows
	// "hit"; then the framework's hit.
	bool take_hit(trestle::Battle_Entity *attacker, int damage) override;

	// The top-left of the current frame.
	zin::util::Point<float> get_sprite_pos();

	void reset_mult_level();
	void inc_mult_level();
	int get_mult_level() const { return mult.level; }
	float get_mult_factor() const { return mult.factor; }
	int get_mult_tier() const { return mult.tier; }
	// The tier's sound and banner.
	void show_mult_inc(int tier);

	void set_attack_done(bool done) { attack_done = done; }
	void set_use_done(bool done) { use_done = done; }
	void set_heal_done(bool done) { heal_done = done; }
	bool is_in_turn() const { return in_turn; }

	// Sprite end callbacks; `data` is the member (a ripple's sprite for `end_water_ripple`). They do
	// nothing for a member being deleted.
	static void attack_callback(void *data);
	static void use_callback(void *data);
	static void heal_callback(void *data);
	static void hit_callback(void *data);
	static void end_water_ripple(void *data);

private:
	bool start_turn(trestle::Battle_Game::Turn *turn);
	bool continue_move(trestle::Battle_Game::Turn *turn);
	bool continue_item(trestle::Battle_Game::Turn *turn);
	// The blow of a move on every target; the multiplier rises with its successes.
	void strike(trestle::Battle_Game::Turn *turn, const std::string &key);
	void heal(trestle::Battle_Game::Turn *turn);
	void raise_mult(const std::string &key, int successes);
	// `amount` of item `item_id` shown over `target`.
	void show_amount(trestle::Battle_Entity *target, int amount, int item_id);
	void make_ripple(int bottom);
	int item_id_of(const trestle::Battle_Game::Turn *turn) const;

	// ---- Thrown items in flight (battle_player_drawing.cpp) ----
	// The throw has begun once the throw animation is past its first frame (or over).
	bool throw_begun() const;
	// The item leaves the inventory and starts flying at the turn's targets.
	void start_throw(trestle::Battle_Game::Turn *turn);
	// One tick of the flight under way: true while the turn goes on.
	bool continue_flight(trestle::Battle_Game::Turn *turn);
	void end_throw();
	void next_star_leg(trestle::Battle_Game::Turn *turn);
	// The blow of a thrown item on `target` (when it is still in the battle).
	void thrown_blow(trestle::Battle_Entity *target);
	zin::util::Point<float> target_centre_of(trestle::Battle_Entity *target) const;
	void draw_turn_icons(zin::gfx::Image *image, zin::util::Point<float> picture_at);
	void draw_held_item();

	Battle_Game &battle;
	// Set by the destructor: the member's sprites' end callbacks that it runs find it leaving.
	bool leaving = false;
	bool item_taken = false;
	struct Star_Flight {
		bool flying = false;
		int index = 0;
		uint32_t leg_start = 0, leg_end = 0;
		Flight_Point from, to;
		std::vector<Flight_Point> centres; // the targets' centres, kept for a target that left
	} star;
	struct Dagger_Flight_State {
		bool flying = false;
		bool hit_done = false;
		uint32_t start = 0, hit_time = 0, end = 0;
		Flight_Point from, to;
	} dagger_flight_state;
	struct Axe_Flight {
		bool flying = false;
		bool hit_done = false;
		bool sound_played = false;
		uint32_t start = 0, duration = 0;
		Axe_Arc arc;
		std::string target_animation;
		float ground_y = 0;
	} axe_flight_state;

	bool in_turn = false;
	bool attack_done = false;
	bool use_done = false;
	int thrown_item = 0;
	Mult_Level mult;
	uint32_t turn_start = 0;
	trestle::Battle_Game::Turn *heal_turn = nullptr;
	bool heal_shown = false;
	int heal_length = 0;
	bool heal_done = false;
	zin::gfx::Sprite *heal_sprite = nullptr; // owned: the Heal shower of this member's turn
	Ripple_Tracker ripples;
};

} // namespace bramblet
