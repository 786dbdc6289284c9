// The arena's simulation state and its entry points: `create_game` builds a fresh arena,
// `game_logic` runs one 16 ms tick, and the device-loss pair drops and rebuilds the barrier
// images. The state the program keeps beside the `Game` record (bullets, impacts, score, wave
// counters, sticks, camera trail) lives in one `Arena` value that the program owns and the
// drawing and screens read; what the simulation reaches outside itself (music, rumble, the
// gamepad's axes, images for the barriers) goes through `Arena_Services`, so it runs headless.
// Main thread only.
#pragma once

#include "arena/game.h"
#include "arena/game_clock.h"

#include "audio/sound.h"
#include "core/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace glimmerfall {

// The engine services the arena calls. The defaults do nothing, answer "no controller" and make
// no images, which is what a headless run wants; tests record through their own versions.
class Arena_Services {
public:
	virtual ~Arena_Services() = default;
	// Makes `name` (under "audio/mml/") the looping music.
	virtual void play_music(const std::string &name);
	// Rumbles every controller for `duration` ms.
	virtual void rumble(unsigned int duration);
	// The first controller's raw axes: left x, left y, right x, right y, each -32768 to 32767.
	// False, leaving `axes` alone, while no controller is connected.
	virtual bool read_axes(int16_t axes[4]);
	// An image of RGBA `pixels` (bottom row first) that stay the caller's; null where nothing is
	// drawn.
	virtual std::unique_ptr<zin::gfx::Image> make_image(unsigned char *pixels, zin::util::Size<int> size);
};

// The program's services: SDL's first game controller, `zin::input::rumble`,
// `zin::audio::play_music` and texture images (which need the graphics module started).
class Engine_Arena_Services final : public Arena_Services {
public:
	void play_music(const std::string &name) override;
	void rumble(unsigned int duration) override;
	bool read_axes(int16_t axes[4]) override;
	std::unique_ptr<zin::gfx::Image> make_image(unsigned char *pixels, zin::util::Size<int> size) override;
};

struct Arena {
	// `services` must outlive the arena; null means the do-nothing defaults.
	explicit Arena(Arena_Services *services = nullptr);

	std::unique_ptr<Game> game; // null while no game runs
	std::vector<Bullet> bullets;
	std::vector<Bullet_Collision> bullet_collisions; // the drawing expires them
	int score = 0;                                    // kept after the game ends, for the initials
	int spawn_delay = 0;                              // ms between two spawns in this wave
	int objects_spawned = 0;
	int objects_in_wave = 0;
	int num_enemies = 0;                // spawn codes of enemies
	int start_enemy = 0, end_enemy = 0; // the codes drawn in this wave
	bool gameover = false;
	uint32_t gameover_start = 0;
	// The sticks after the dead zone, -1 to 1.
	float stick_1_x = 0, stick_1_y = 0, stick_2_x = 0, stick_2_y = 0;
	// The last three camera offsets, oldest first.
	std::vector<zin::util::Point<float>> offsets;
	// The shot, big-shot, impact and pickup sounds, loaded and owned by the program; null is
	// silent. Every enemy shot sounds `shot_normal`.
	zin::audio::Sound *shot_normal = nullptr;
	zin::audio::Sound *shot_big = nullptr;
	zin::audio::Sound *explosion_small = nullptr;
	zin::audio::Sound *powerup = nullptr;
	bool rumble_enabled = true;
	// Between `destroy_barriers` and `arena_found_device`: barriers change their pixels only.
	bool images_lost = false;
	Arena_Services *services;
};

// Resets the score and the wave schedule, builds a new 3 x 3 arena with its star field and three
// crystals in fresh rings, resets the clock's pause state and schedules the first object 5000 ms
// on. Impacts of an earlier game are left for the drawing to expire.
void create_game(Arena &arena, Game_Clock &clock);
// Frees the arena with everything it owns; the score stays.
void free_game(Arena &arena);

// One simulation tick at the clock's current time: sticks, player, bullets, shot, camera trail
// (for a window of `window` pixels), stars, crystals, spawns, pickups, enemies, end of game.
// Does nothing without a game or while the clock is paused.
void game_logic(Arena &arena, const Game_Clock &clock, zin::util::Size<int> window);

// A stick's raw axis value scaled to -1 .. 1, and 0 when its magnitude is below 0.1.
float dead_zone(int16_t raw);

// A new intact ring: its pixels go into `pixels`, its image (null where none are made) is the
// answer.
std::unique_ptr<zin::gfx::Image> generate_barrier(const Arena &arena, std::unique_ptr<uint8_t[]> &pixels);
// Erode a crystal's ring or a diamond around pixel (px, py) (x right, y down from the shape's
// top-left) by the radius of the player's current weapon. The size comes from the shape's kind,
// so this works while images are lost; the image is the caller's to remake.
void damage(const Game &game, Game::Crystal &crystal, int px, int py);
void enemy_damage(const Game &game, Game::Enemy &enemy, int px, int py);

// The graphics device went: drops every ring's and diamond's image, keeping the pixels.
void destroy_barriers(Arena &arena);
// It came back (or the window was resized): a new star field, an empty camera trail and every
// barrier image made again from its pixels.
void arena_found_device(Arena &arena, const Game_Clock &clock);

} // namespace glimmerfall
