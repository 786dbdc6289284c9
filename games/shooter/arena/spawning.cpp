// The spawn schedule and the pickups. Objects enter one at a time from the border, nine in ten
// enemies and one in ten pickups; each wave brings 25 more than the last with a shorter gap, and
// a new wave starts only once no enemy and no pickup is left. Pickups glide in, drift diagonally
// and bounce until the ship flies over them or 30 s pass.
#include "arena/steps.h"

#include "core/random.h"

#include <algorithm>
#include <cmath>

namespace glimmerfall {

namespace {

constexpr float heal_amount = 0.16833334f;
// A crystal one heal short of full or lower makes heals possible.
constexpr float heal_threshold = 0.83166665f;

SDL_Color powerup_colour(int kind)
{
	switch (kind) {
	case Game::BARRIER_REPAIR:
		return SDL_Color{192, 0, 192, 192};
	case Game::WEAPON:
		return SDL_Color{0, 162, 0, 192};
	case Game::HEAL:
		return SDL_Color{0, 192, 192, 192};
	default:
		return SDL_Color{192, 0, 0, 192};
	}
}

// Random draws in this order: the heal chance (only when a crystal needs one), the bomb chance
// (only with enemies about), then repair or weapon.
int choose_powerup_kind(const Game &game)
{
	const auto &crystals = game.crystals;
	const auto hurt = std::find_if(crystals.begin(), crystals.end(),
		[](const Game::Crystal &c) { return c.health <= heal_threshold; });
	if (hurt != crystals.end() && zin::util::rand(0, 49) == 0) {
		return Game::HEAL;
	}
	if (!game.enemies.empty() && zin::util::rand(0, 24) == 0) {
		return Game::BOMB;
	}
	return zin::util::rand(0, 1) == 0 ? Game::BARRIER_REPAIR : Game::WEAPON;
}

void create_powerup(Tick &tick, int slot)
{
	const Slot_Entry entry = slot_entry(slot, tick.game.width, tick.game.height);
	Game::Powerup p;
	p.edge_position = slot;
	p.kind = choose_powerup_kind(tick.game);
	p.colour = powerup_colour(p.kind);
	p.entering = true;
	p.x = entry.start.x;
	p.y = entry.start.y;
	p.dx = entry.velocity.x;
	p.dy = entry.velocity.y;
	p.spawn_time = tick.now;
	tick.game.powerups.push_back(p);
}

float random_sign_step()
{
	return zin::util::rand(0, 1) == 1 ? 0.005f : -0.005f;
}

// One heal: the first living crystal from a random one on, else that random one; no upper bound.
void heal(Game &game)
{
	const int n = static_cast<int>(game.crystals.size());
	const int r = zin::util::rand(0, n - 1);
	for (int i = 0; i < n; i++) {
		Game::Crystal &c = game.crystals[(r + i) % n];
		if (c.health > 0) {
			c.health += heal_amount;
			return;
		}
	}
	game.crystals[r].health += heal_amount;
}

// Every enemy goes: an impact per square (dead ones of a formation too), 100 points a square for
// square enemies, 1000 for a small diamond and 2500 for a large one. Bullets fly on.
void bomb(Tick &tick)
{
	for (const auto &e : tick.game.enemies) {
		const bool diamond = is_diamond(e);
		for (const auto &s : e.squares) {
			tick.add_impact(s.x, s.y, 2, true);
			tick.play(tick.arena.explosion_small);
			if (!diamond) {
				tick.arena.score += 100;
			}
		}
		tick.arena.score += e.type == 5 ? 1000 : e.type == 6 ? 2500 : 0;
	}
	tick.game.enemies.clear();
}

void collect(Tick &tick, const Game::Powerup &p)
{
	Game &game = tick.game;
	switch (p.kind) {
	case Game::BARRIER_REPAIR: {
		Game::Crystal &c = game.crystals[zin::util::rand(0, static_cast<int>(game.crystals.size()) - 1)];
		c.barrier.reset();
		c.barrier = generate_barrier(tick.arena, c.barrier_pixels);
		break;
	}
	case Game::WEAPON:
		game.weapon_level = (game.weapon_level + 1) % 3;
		break;
	case Game::HEAL:
		heal(game);
		break;
	case Game::BOMB:
		bomb(tick);
		break;
	}
	tick.play(tick.arena.powerup);
	tick.arena.score += 500;
}

} // namespace

Slot_Entry slot_entry(int slot, int width, int height)
{
	const float w = static_cast<float>(width);
	const float h = static_cast<float>(height);
	if (slot < width) {
		return {{slot + 0.5f, -0.25f}, {0, 0.0025f}, {0, 1}};
	}
	if (slot < 2 * width) {
		return {{slot - width + 0.5f, h + 0.25f}, {0, -0.0025f}, {0, -1}};
	}
	if (slot < 2 * width + height) {
		return {{-0.25f, slot - 2 * width + 0.5f}, {0.0025f, 0}, {1, 0}};
	}
	return {{w + 0.25f, slot - 2 * width - height + 0.5f}, {-0.0025f, 0}, {-1, 0}};
}

bool arrive(int slot, int width, int height, float &x, float &y)
{
	const Slot_Entry entry = slot_entry(slot, width, height);
	const bool across_top_or_bottom = entry.inward.y != 0;
	float &along = across_top_or_bottom ? y : x;
	const float inward = across_top_or_bottom ? entry.inward.y : entry.inward.x;
	const float line = (across_top_or_bottom ? entry.start.y : entry.start.x) + inward * 0.5f;
	if ((along - line) * inward < 0) {
		return false;
	}
	along = line;
	return true;
}

void spawn_objects(Tick &tick)
{
	Arena &arena = tick.arena;
	Game &game = tick.game;
	if (arena.objects_spawned < arena.objects_in_wave && game.next_spawn_time < tick.now) {
		arena.objects_spawned++;
		game.next_spawn_time = tick.now + arena.spawn_delay;
		const int k = zin::util::rand(0, 9);
		const int slot = zin::util::rand(0, 2 * (game.width + game.height) - 1);
		if (k == 0) {
			create_powerup(tick, slot);
		}
		else {
			create_enemy(tick, slot);
		}
	}
	// The next wave's first object comes at the first tick after the unchanged spawn time.
	if (arena.objects_spawned >= arena.objects_in_wave && game.powerups.empty() && game.enemies.empty()) {
		arena.objects_in_wave += 25;
		arena.spawn_delay = std::max(arena.spawn_delay - 250, 500);
		arena.objects_spawned = 0;
		if (arena.end_enemy < arena.num_enemies - 1) {
			arena.end_enemy++;
		}
	}
}

void move_powerups(Tick &tick)
{
	Arena &arena = tick.arena;
	Game &game = tick.game;
	auto &powerups = game.powerups;
	for (size_t i = 0; i < powerups.size();) {
		Game::Powerup &p = powerups[i];
		p.x += p.dx;
		p.y += p.dy;
		if (p.entering && arrive(p.edge_position, game.width, game.height, p.x, p.y)) {
			// Inward at 0.005 a tick, and sideways at the same speed either way.
			p.entering = false;
			const Slot_Entry entry = slot_entry(p.edge_position, game.width, game.height);
			if (entry.inward.x != 0) {
				p.dx = entry.inward.x * 0.005f;
				p.dy = random_sign_step();
			}
			else {
				p.dy = entry.inward.y * 0.005f;
				p.dx = random_sign_step();
			}
		}
		if (!p.entering) {
			bounce_inside(game, 0.15f, p.x, p.y, p.dx, p.dy);
		}
		if (!arena.gameover && distance(game.player_x, game.player_y, p.x, p.y) <= 0.1f) {
			const Game::Powerup collected = p;
			collect(tick, collected);
			powerups.erase(powerups.begin() + i);
			continue;
		}
		if (tick.now - p.spawn_time > 30000) {
			powerups.erase(powerups.begin() + i);
			continue;
		}
		i++;
	}
}

} // namespace glimmerfall
