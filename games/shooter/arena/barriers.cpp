// The barriers as the arena holds them: making rings, eroding rings and diamonds, and their images
// across a loss of the graphics device. The pixels are the truth; an image is only ever a picture
// of them, made again after each change and after the device comes back.
#include "arena/shapes.h"
#include "arena/steps.h"
#include "arena/view.h"

namespace glimmerfall {

float hit_radius(const Game &game)
{
	return game.weapon_level > 1 ? big_radius : small_radius;
}

zin::util::Size<int> barrier_size(const Game::Enemy &enemy)
{
	const int n = diamond_size(enemy.type);
	return zin::util::Size<int>(n, n);
}

std::unique_ptr<zin::gfx::Image> barrier_image(const Arena &arena, uint8_t *pixels, zin::util::Size<int> size)
{
	if (arena.images_lost) {
		return nullptr;
	}
	return arena.services->make_image(pixels, size);
}

std::unique_ptr<zin::gfx::Image> generate_barrier(const Arena &arena, std::unique_ptr<uint8_t[]> &pixels)
{
	pixels = make_ring_pixels();
	return barrier_image(arena, pixels.get(), zin::util::Size<int>(ring_size, ring_size));
}

void damage(const Game &game, Game::Crystal &crystal, int px, int py)
{
	erode(crystal.barrier_pixels.get(), zin::util::Size<int>(ring_size, ring_size), px, py, hit_radius(game));
}

void enemy_damage(const Game &game, Game::Enemy &enemy, int px, int py)
{
	erode(enemy.barrier_pixels.get(), barrier_size(enemy), px, py, hit_radius(game));
}

void destroy_barriers(Arena &arena)
{
	arena.images_lost = true;
	if (!arena.game) {
		return;
	}
	for (auto &c : arena.game->crystals) {
		c.barrier.reset();
	}
	for (auto &e : arena.game->enemies) {
		e.barrier.reset();
	}
}

void arena_found_device(Arena &arena, const Game_Clock &clock)
{
	arena.images_lost = false;
	arena.offsets.clear();
	if (!arena.game) {
		return;
	}
	Game &game = *arena.game;
	game.stars.clear();
	create_stars(game, clock.get_ticks());
	for (auto &c : game.crystals) {
		c.barrier = barrier_image(arena, c.barrier_pixels.get(), zin::util::Size<int>(ring_size, ring_size));
	}
	for (auto &e : game.enemies) {
		if (e.barrier_pixels) {
			e.barrier = barrier_image(arena, e.barrier_pixels.get(), barrier_size(e));
		}
	}
}

} // namespace glimmerfall
