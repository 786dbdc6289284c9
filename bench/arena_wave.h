// What the benchmarks of Glimmerfall's arena share: a wave filled as the spawn schedule fills it,
// and a tally of the ticks that tells whether the field is what the benchmark says it is (every
// enemy that came in still there but for those shot, none cleared by a bomb).
#pragma once

#include "arena/arena.h"

#include "core/random.h"

#include <algorithm>
#include <vector>

namespace bench {

struct Wave_Tally {
	int enemies_in = 0; // enemies that entered the field
	int bombs = 0;      // bomb pickups the ship collected, each clearing the field
};

// Runs one tick through `tick` (which calls `game_logic` once), counting what it brought into
// `tally`. Pickups are told apart by their spawn times, one object entering a tick at most.
template <typename Tick>
void tally_tick(const glimmerfall::Arena &arena, Wave_Tally &tally, Tick tick)
{
	using glimmerfall::Game;
	const Game &game = *arena.game;
	std::vector<uint32_t> pickups, bombs;
	for (const Game::Powerup &p : game.powerups) {
		pickups.push_back(p.spawn_time);
		if (p.kind == Game::BOMB) {
			bombs.push_back(p.spawn_time);
		}
	}
	const int spawned = arena.objects_spawned;
	const bool had_enemies = !game.enemies.empty();
	tick();
	auto present = [&game](uint32_t time) {
		return std::any_of(game.powerups.begin(), game.powerups.end(),
			[time](const Game::Powerup &p) { return p.spawn_time == time; });
	};
	const bool pickup_in = std::any_of(game.powerups.begin(), game.powerups.end(),
		[&pickups](const Game::Powerup &p) { return std::find(pickups.begin(), pickups.end(), p.spawn_time) == pickups.end(); });
	if (arena.objects_spawned == spawned + 1 && !pickup_in) {
		tally.enemies_in++;
	}
	// A bomb gone while the field emptied was collected; one that lapsed leaves the enemies.
	if (had_enemies && game.enemies.empty() && !std::all_of(bombs.begin(), bombs.end(), present)) {
		tally.bombs++;
	}
}

// A new game (random numbers seeded alike every run) at `wave`, counted from 1, with the
// schedule's values for it and the player's weapon at level 2, ticked through `tick` until the
// whole wave is in the arena.
template <typename Tick>
Wave_Tally fill_wave(glimmerfall::Arena &arena, glimmerfall::Game_Clock &clock, int wave, Tick tick)
{
	zin::util::srand(2024);
	create_game(arena, clock);
	arena.game->weapon_level = 2;
	arena.objects_in_wave = 25 * wave;
	arena.spawn_delay = std::max(2500 - 250 * (wave - 1), 500);
	arena.end_enemy = std::min(wave - 1, arena.num_enemies - 1);
	Wave_Tally tally;
	while (arena.objects_spawned < arena.objects_in_wave) {
		tally_tick(arena, tally, tick);
	}
	return tally;
}

} // namespace bench
