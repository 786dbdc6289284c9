// Running Glimmerfall's arena without a window: a stepped engine clock, services that record the
// music, rumbles and images asked for and hand out the gamepad's axes, sounds that count their
// plays, and helpers that place crystals, enemies, bullets and pickups where a test wants them.
#pragma once

#include "arena/arena.h"
#include "arena/shapes.h"
#include "arena/steps.h"

#include "core/clock.h"
#include "core/random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glimmerfall_test {

using glimmerfall::Game;

// An image without a texture that counts how many of its kind are alive.
class Counted_Image final : public zin::gfx::Image {
public:
	explicit Counted_Image(zin::util::Size<int> image_size)
	{
		size = image_size;
		live++;
	}
	~Counted_Image() override { live--; }
	static inline int live = 0;
};

class Recording_Sound final : public zin::audio::Sound {
public:
	void play(float, bool loop) override { play(loop); }
	void play(bool loop) override
	{
		EXPECT_FALSE(loop);
		plays++;
	}
	bool is_done() override { return true; }
	void stop() override {}
	int plays = 0;
};

class Recording_Services final : public glimmerfall::Arena_Services {
public:
	void play_music(const std::string &name) override { music.push_back(name); }
	void rumble(unsigned int duration) override { rumbles.push_back(duration); }
	bool read_axes(int16_t out[4]) override
	{
		if (!connected) {
			return false;
		}
		std::copy(axes, axes + 4, out);
		return true;
	}
	std::unique_ptr<zin::gfx::Image> make_image(unsigned char *pixels, zin::util::Size<int> size) override
	{
		image_sizes.push_back(size.w);
		image_pixels.push_back(pixels);
		return std::make_unique<Counted_Image>(size);
	}

	std::vector<std::string> music;
	std::vector<unsigned> rumbles;
	std::vector<int> image_sizes;
	std::vector<const unsigned char *> image_pixels;
	bool connected = true;
	int16_t axes[4] = {0, 0, 0, 0};
};

// The engine clock the tests step; 100 s in, so that times before a game's start exist.
inline uint32_t engine_now = 100000;
inline uint32_t read_engine_now()
{
	return engine_now;
}

class Arena_Test : public ::testing::Test {
protected:
	Arena_Test()
	{
		zin::util::internal::tick_source = read_engine_now;
		engine_now = 100000;
		zin::util::srand(12345);
		arena.shot_normal = &shot_normal;
		arena.shot_big = &shot_big;
		arena.explosion_small = &explosion;
		arena.powerup = &powerup;
	}
	~Arena_Test() override
	{
		glimmerfall::free_game(arena);
		EXPECT_EQ(Counted_Image::live, 0) << "every barrier image is freed with its arena";
		zin::util::internal::tick_source = nullptr;
	}

	uint32_t now() const { return clock.get_ticks(); }

	// A new game with nothing about to spawn.
	Game &quiet_game()
	{
		glimmerfall::create_game(arena, clock);
		arena.game->next_spawn_time = UINT32_MAX;
		return *arena.game;
	}

	// A new game with still crystals at the given spots (the others parked in far corners).
	Game &still_crystals(std::initializer_list<zin::util::Point<float>> spots)
	{
		Game &game = quiet_game();
		const zin::util::Point<float> parked[3] = {{0.3f, 2.7f}, {2.7f, 2.7f}, {2.7f, 0.3f}};
		auto spot = spots.begin();
		for (int i = 0; i < 3; i++) {
			auto &c = game.crystals[i];
			const auto p = spot != spots.end() ? *spot++ : parked[i];
			c.x = p.x;
			c.y = p.y;
			c.dx = c.dy = 0;
		}
		return game;
	}

	// One tick 16 ms after the last.
	void tick(zin::util::Size<int> window = {1280, 720})
	{
		engine_now += 16;
		glimmerfall::game_logic(arena, clock, window);
	}
	void ticks(int n)
	{
		for (int i = 0; i < n; i++) {
			tick();
		}
	}

	// A step run alone at the clock's time.
	void run_step(void (*step)(glimmerfall::Tick &))
	{
		glimmerfall::Tick tick{arena, *arena.game, now()};
		step(tick);
	}

	void fire(float x, float y, float angle, bool from_player, int power = 0)
	{
		arena.bullets.push_back(glimmerfall::Bullet{from_player, x, y, power, angle});
	}

	// An enemy that has arrived and walks from (x, y) towards `to`, not due to shoot.
	Game::Enemy &add_enemy(int type, float x, float y, zin::util::Point<float> to = {1.5f, 1.5f})
	{
		Game::Enemy_Square s;
		s.entering = false;
		s.x = s.path_x = x;
		s.y = s.path_y = y;
		s.waypoints = {{x, y}, to, {1.5f, 1.5f}, {1.0f, 1.0f}};
		s.steps = 100;
		s.next_shot_time = UINT32_MAX;
		Game::Enemy e;
		e.type = type;
		e.x = x;
		e.y = y;
		e.squares.push_back(s);
		e.spawn_time = now();
		if (const int n = glimmerfall::diamond_size(type)) {
			e.barrier_pixels = glimmerfall::make_diamond_pixels(n);
			e.barrier = services.make_image(e.barrier_pixels.get(), {n, n});
		}
		arena.game->enemies.push_back(std::move(e));
		return arena.game->enemies.back();
	}

	Game::Powerup &add_powerup(int kind, float x, float y, bool entering = false)
	{
		Game::Powerup p;
		p.kind = kind;
		p.entering = entering;
		p.x = x;
		p.y = y;
		p.spawn_time = now();
		arena.game->powerups.push_back(p);
		return arena.game->powerups.back();
	}

	Recording_Services services;
	Recording_Sound shot_normal, shot_big, explosion, powerup;
	glimmerfall::Arena arena{&services};
	glimmerfall::Game_Clock clock;
};

// Counts the pixels of a shape that have the colour.
inline int count_colour(const uint8_t *pixels, int n, glimmerfall::Rgb colour)
{
	int count = 0;
	for (int i = 0; i < n * n; i++) {
		const uint8_t *p = pixels + i * 4;
		count += p[0] == colour.r && p[1] == colour.g && p[2] == colour.b;
	}
	return count;
}

} // namespace glimmerfall_test
