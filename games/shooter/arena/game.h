// The records of one Glimmerfall arena: the field with the player's ship, the three crystals in
// their ring barriers, the pickups and the enemies, and the bullets and impacts beside it.
//
// Arena units: one unit is one screen height, x to the right, y downwards; velocities are units
// per 16 ms tick; angles are radians, an angle a meaning the direction (cos a, sin a); times are
// readings of the game clock (`Game_Clock`). Barrier shapes are pixel buffers of 512 pixels per
// unit, stored bottom row first (see shapes.h); each crystal and diamond enemy owns its buffer and
// the image drawn from it, so removing one from its list frees both.
#pragma once

#include "core/geometry.h"
#include "gfx/image.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmerfall {

// Bullet radii: hit tests and erosion use the big one while the player's weapon is at level 2.
constexpr float small_radius = 0.025f;
constexpr float big_radius = 0.05f;
// A lost game runs on, the ship fading out, for this long before the program ends it.
constexpr uint32_t gameover_length = 14650;

// A barrier shape: its RGBA pixels and the image made from them. The image never owns the
// pixels and is declared after them, so it goes first. The image is null while the graphics
// device is lost and wherever no images are made (tests).
struct Barrier {
	std::unique_ptr<uint8_t[]> barrier_pixels;
	std::unique_ptr<zin::gfx::Image> barrier;
};

struct Game {
	struct Star {
		float x = 0, y = 0;
		SDL_Color colour{144, 144, 144, 255}; // white while it flashes
		uint32_t twinkle_start = 0;            // the next flash begins
		uint32_t twinkle_end = 0;              // always `twinkle_start` + 15
	};

	// One of the three defended crystals; destroyed at `health` 0 or below, though it goes on
	// drifting and taking hits. Its ring's top-left corner lies at (x - 0.2, y - 0.2).
	struct Crystal : Barrier {
		float x = 0, y = 0;
		float dx = 0, dy = 0; // each +0.005 or -0.005
		float health = 1.0f;  // may go below 0 and above 1
	};

	enum Powerup_Kind { BARRIER_REPAIR = 0, WEAPON = 1, HEAL = 2, BOMB = 3 };

	struct Powerup {
		int edge_position = 0; // the perimeter slot it came in at
		int kind = BARRIER_REPAIR;
		bool entering = true;  // still gliding in from outside the border
		float x = 0, y = 0;
		float dx = 0, dy = 0;
		SDL_Color colour{};
		uint32_t spawn_time = 0;
	};

	struct Enemy_Square {
		bool entering = true;
		float x = 0, y = 0;           // where the piece is drawn and hit
		float path_x = 0, path_y = 0; // along the waypoints; a formation's centre for its leader
		float dx = 0, dy = 0;         // entry velocity
		// The point left last, then the points still to reach.
		std::vector<zin::util::Point<float>> waypoints;
		int steps = 0; // ticks left until the next waypoint
		uint32_t next_shot_time = 0;
		uint32_t burst_start = 0; // type 2
		float shot_angle = 0;     // type 2
		bool firing = false;      // type 2: a burst is running
		bool dead = false;        // shot: neither drawn nor hit, though a formation's piece still shoots
	};

	// Types 1 to 4 are made of squares (four for the formation, type 4); types 5 and 6 are
	// diamonds whose pixels are centred on (x, y).
	struct Enemy : Barrier {
		int edge_position = 0;
		std::vector<Enemy_Square> squares;
		int type = 0;
		int leg_count = 0; // type 3: waypoints drawn so far
		float angle = 0;   // type 4: the formation's turn
		float x = 0, y = 0;
		uint32_t spawn_time = 0; // type 4: set again when the formation opens
	};

	int width = 3;
	int height = 3;
	float player_x = 1.5f, player_y = 1.5f;
	uint32_t next_shot_time = 0;
	int weapon_level = 0; // 0, 1 or 2
	std::vector<Star> stars;
	std::vector<Crystal> crystals;
	std::vector<Powerup> powerups;
	std::vector<Enemy> enemies;
	uint32_t next_spawn_time = 0; // the next object may come once the clock is past it
};

struct Bullet {
	bool from_player = false;
	float x = 0, y = 0;
	int power = 0; // the player's weapon level when fired, 0 for enemies; above 1 is a big bullet
	float angle = 0;
};

// An impact, kept for its explosion picture for 250 ms.
struct Bullet_Collision {
	float x = 0, y = 0;
	uint32_t time = 0;
	int power = 0;
	bool from_player = false;
};

} // namespace glimmerfall
