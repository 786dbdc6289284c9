// The steps of one arena tick and what they share: the tick's time and sounds, the perimeter
// slots that pickups and enemies enter by, the hit radius and the barrier images. `game_logic`
// runs the steps in order; tests may drive one step alone.
#pragma once

#include "arena/arena.h"

#include <cstdint>

namespace glimmerfall {

struct Tick {
	Arena &arena;
	Game &game;
	uint32_t now; // the game clock, read once for the whole tick

	// Plays a sound once; null sounds are silent.
	void play(zin::audio::Sound *sound) const;
	void add_impact(float x, float y, int power, bool from_player) const;
};

// Step 4: every bullet in 100 sub-steps with its hits on rings, crystals and, for the player's
// bullets, enemies.
void move_bullets(Tick &tick);
// Step 10: the next object of the wave when it is due, and the start of the next wave.
void spawn_objects(Tick &tick);
// Step 11: pickups glide in, drift, bounce, are collected or expire.
void move_powerups(Tick &tick);
// A new enemy entering at perimeter slot `slot`; its type is drawn from this wave's codes.
void create_enemy(Tick &tick, int slot);
// Step 12: entry, waypoints and shots of every enemy.
void move_enemies(Tick &tick);

// Perimeter slots 0 .. 2 x (width + height) - 1: top border left to right, bottom, left border
// top down, right. An entering object starts 0.25 units outside its slot's border and glides in
// at 0.0025 units a tick until it reaches the line 0.25 units inside.
struct Slot_Entry {
	zin::util::Point<float> start;
	zin::util::Point<float> velocity;
	zin::util::Point<float> inward; // unit vector into the arena
};
Slot_Entry slot_entry(int slot, int width, int height);
// Whether an object at (x, y) has reached its slot's arrival line; when it has, it is put on it.
bool arrive(int slot, int width, int height, float &x, float &y);

// Keeps a point moving by (dx, dy) at least `margin` inside the arena's walls: past a margin it
// is put back on it and that component of its velocity turns round (left and top tested first).
void bounce_inside(const Game &game, float margin, float &x, float &y, float &dx, float &dy);
float distance(float x1, float y1, float x2, float y2);

// The hit-test and erosion radius: big while the player's weapon is at level 2, whoever fired.
float hit_radius(const Game &game);
// Types 5 and 6 are diamonds of pixels; the others are made of squares.
inline bool is_diamond(const Game::Enemy &enemy)
{
	return enemy.type == 5 || enemy.type == 6;
}
zin::util::Size<int> barrier_size(const Game::Enemy &enemy);
// An image for a shape's current pixels, unless images are lost or not made (then null).
std::unique_ptr<zin::gfx::Image> barrier_image(const Arena &arena, uint8_t *pixels, zin::util::Size<int> size);

} // namespace glimmerfall
