// Setting up and freeing an arena, and the helpers every tick step shares.
#include "arena/steps.h"
#include "arena/view.h"

#include <cmath>

#include "core/random.h"

namespace glimmerfall {

namespace {

Arena_Services no_services;

} // namespace

Arena::Arena(Arena_Services *services) : services(services ? services : &no_services) {}

void create_game(Arena &arena, Game_Clock &clock)
{
	arena.score = 0;
	arena.objects_in_wave = 25;
	arena.objects_spawned = 0;
	arena.num_enemies = 6;
	arena.start_enemy = 0;
	arena.end_enemy = 0;
	arena.spawn_delay = 2500;

	arena.game = std::make_unique<Game>();
	Game &game = *arena.game;
	create_stars(game, clock.get_ticks());
	clock.reset();
	arena.offsets.clear();
	arena.bullets.clear();
	arena.gameover = false;

	// On a circle of radius 0.5 about the centre, a third of a turn apart, the first straight up.
	for (int i = 0; i < 3; i++) {
		const double a = i * 2.0943951023931953 - 1.5707963267948966;
		Game::Crystal c;
		c.x = static_cast<float>(game.width * 0.5 + std::cos(a) * 0.5);
		c.y = static_cast<float>(game.height * 0.5 + std::sin(a) * 0.5);
		c.dx = zin::util::rand(0, 1) == 1 ? 0.005f : -0.005f;
		c.dy = zin::util::rand(0, 1) == 1 ? 0.005f : -0.005f;
		game.crystals.push_back(std::move(c));
	}
	for (auto &c : game.crystals) {
		c.barrier = generate_barrier(arena, c.barrier_pixels);
	}
	game.next_spawn_time = clock.get_ticks() + 5000;
}

void free_game(Arena &arena)
{
	arena.game.reset();
}

void Tick::play(zin::audio::Sound *sound) const
{
	if (sound) {
		sound->play(false);
	}
}

void Tick::add_impact(float x, float y, int power, bool from_player) const
{
	arena.bullet_collisions.push_back(Bullet_Collision{x, y, now, power, from_player});
}

} // namespace glimmerfall
