// Enemy kinds of the second and third caves with effects of their own. The flame frog croaks a
// stream of 256 palette-coloured flame particles at one member (they only decorate the blow, which
// lands when "croak" ends) or hops, showing a healing number over a frog. The snapper bobs in the
// water, drawn only above the water line and leaving ripples as its picture dips in and out (the
// party members' ripple rule), and bites with a chomp and a splash at fixed frames. Thirsty
// strikes the whole party with a tsunami drawn in bands between the members. The aura glows (a
// ring and a turning hexagon composed in two shared 128 x 128 images), hums while any aura exists,
// and sends a ball at each of one to three members; the balls burst on the game clock, drawn or
// not. Main thread only.
#pragma once

#include "rpg/battle/battle_numbers.h"
#include "rpg/enemies/enemy_rules.h"
#include "rpg/enemies/enemy_kit.h"

#include <SDL2/SDL_pixels.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace zin::audio {
class MML;
class Sample;
} // namespace zin::audio

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace bramblet {

class Enemy_Flame_Frog : public Kind_Enemy {
public:
	struct Croak_Particle {
		float x, y;
		float dx, dy;     // per tick
		uint32_t start;   // game clock
		uint32_t life;    // ms
	};

	// What all frogs share: the flame palette (at least one colour) and the particle sprite.
	struct Shared {
		Shared();
		~Shared();
		std::vector<SDL_Color> palette;
		std::unique_ptr<zin::gfx::Sprite> particle;
	};

	// The first frog loads the class-wide `Shared`; the last one frees it.
	Enemy_Flame_Frog();
	~Enemy_Flame_Frog() override;
	// Sprite "flame_frog", 120 hp, attack 40 and defence 30 by the difficulty, 40 gold, a shadow;
	// its one attack is "croak" (text 355, its croak sound).
	bool start() override;
	// A croak at one member, or a hop targeting a frog of the battle (a lone frog one turn in six,
	// a frog among others one in three).
	trestle::Battle_Game::Turn *get_turn() override;
	// The croak's particles.
	void draw_fore() override;

	void set_hop_done(bool done) { hop_done = done; }
	const std::vector<Croak_Particle> &get_particles() const { return particles; }
	int get_particles_emitted() const { return particles_emitted; }
	// The healing number of the last hop ("" before the first).
	const std::string &get_hop_text() const { return hop_text; }

	static void static_start();
	static Class_Wide<Shared> shared;

protected:
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void add_particle();
	bool end_hop(trestle::Battle_Game::Turn *turn);

	Class_Wide<Shared>::Share share;
	bool hop_done = false;
	uint32_t croak_start = 0;
	std::vector<Croak_Particle> particles;
	int particles_emitted = 0;
	bool damage_dealt = false;
	int emission_offset = 0;
	int emission_length = 0;
	bool emission_started = false;
	std::unique_ptr<zin::audio::MML> croak_sound, hop_sound, heal_sound;
	std::string hop_text;
};

class Enemy_Snapper : public Kind_Enemy {
public:
	struct Ripple_Info {
		int x;          // centre of the ripple
		int y;          // bottom of the snapper's frame when it was made
		Enemy_Snapper *owner;
	};

	// Loads its chomp and its splash (the attack's sound).
	Enemy_Snapper();
	// Deletes its own ripples.
	~Enemy_Snapper() override;
	// Sprite "snapper", 95 hp, attack 32 and defence 32 by the difficulty, 32 gold; text 510.
	bool start() override;
	// In a water battle, a ripple whenever its picture dips into or out of the water or moves
	// sideways while touching it (the party members' rule, `Ripple_Tracker`).
	void run() override;
	// In a water battle its ripples, then the snapper only above the water line.
	void draw() override;
	zin::util::Point<int> get_turn_order_display_offset() override { return {15, -5}; }

	const Ripple_Tracker &get_ripples() const { return ripples; }
	// How many ripples of this snapper are on the water.
	int ripples_on_water() const;

	// Every snapper's ripples, the sprites owned by the map.
	static std::map<zin::gfx::Sprite *, Ripple_Info> water_ripples;
	static void static_start();
	// End callback of a ripple (`data` is its sprite): it leaves the water at the next tick.
	static void end_water_ripple(void *data);

protected:
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void make_ripple(int bottom);

	Ripple_Tracker ripples;
	bool chomp_played = false;
	bool splash_played = false;
	std::unique_ptr<zin::audio::Sample> chomp_sample;
	std::unique_ptr<zin::audio::MML> splash_sound;
};

class Enemy_Thirsty : public Kind_Enemy {
public:
	Enemy_Thirsty();
	~Enemy_Thirsty() override;
	// Sprite "thirsty", 400 hp, attack 42 and defence 32 by the difficulty, 105 gold.
	bool start() override;
	// A tsunami on every living member.
	trestle::Battle_Game::Turn *get_turn() override;
	// The wave sliding over the party in bands, each member standing inside it.
	void draw_fore() override;

	uint32_t get_attack_start() const { return attack_start; }

protected:
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;

private:
	uint32_t attack_start = 0;
	std::unique_ptr<zin::gfx::Sprite> tsunami;
	std::unique_ptr<zin::audio::MML> tsunami_sound, splash_sound;
	bool wave_started = false;
};

class Enemy_Aura : public Kind_Enemy {
public:
	// The two images the glow is composed in, shared by the auras whose device is in place.
	struct Glow_Images {
		Glow_Images();
		~Glow_Images();
		std::unique_ptr<zin::gfx::Image> work1, work2;
	};

	// The first aura loads the hum and plays it looping; every aura takes its share of the glow
	// images (`found_device`).
	Enemy_Aura();
	// Gives up its share of the images; the last aura ends the hum.
	~Enemy_Aura() override;
	// Sprite "aura", 180 hp, attack 40 and defence 36 by the difficulty, 52 gold, a shadow.
	bool start() override;
	// The shadow, then its glow behind it.
	void draw_back() override;
	// The aura, then its balls with their glows (drawing only: the balls burst on the game clock).
	void draw() override;
	void lost_device() override;
	void found_device() override;
	// One ball at each of one to three distinct members.
	trestle::Battle_Game::Turn *get_turn() override;

	const Glow &get_main_glow() const { return main_glow; }
	bool is_damage_dealt() const { return damage_dealt; }
	int get_attack_length() const { return attack_length; }
	uint32_t get_attack_start() const { return attack_start; }

	static void static_start();
	static Class_Wide<zin::audio::MML> hum;
	static Class_Wide<Glow_Images> glow_images;

protected:
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void burst(trestle::Battle_Game::Turn *turn);
	void draw_glow(float alpha, const Glow &glow, zin::util::Point<float> centre);

	Glow main_glow;
	uint32_t attack_start = 0;
	int attack_length = 0;
	std::unique_ptr<zin::gfx::Sprite> ball;
	bool balls_active = false;
	std::vector<Glow> ball_glows;
	Glow_Range ball_range{};
	// The targets of the balls in flight, kept apart from the turn, which the battle may delete first.
	std::vector<trestle::Battle_Entity *> ball_targets;
	Class_Wide<zin::audio::MML>::Share hum_share;
	std::optional<Class_Wide<Glow_Images>::Share> images; // while the device is in place
	bool damage_dealt = false;
	std::unique_ptr<zin::audio::Sample> appear_sample;
	std::unique_ptr<zin::audio::MML> hit_sound;
	bool appear_played = false;
};

} // namespace bramblet
