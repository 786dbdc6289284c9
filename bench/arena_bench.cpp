// Glimmerfall's arena simulation, cost of one 16 ms tick at the fullest moment of a wave: every
// object of the wave spawned and no enemy shot down by bombs, the player in the centre firing a
// stream of big bullets (weapon level 2, the dearest hit tests) that sweeps round once every
// 4 s. The argument is the wave: 9 is the first at the 500 ms floor with all six enemy types,
// later waves bring 25 more objects each. The crystals' health is topped up every tick so the game
// is never lost and the player keeps firing. Reported per tick: the time, "tick_percent" (the share
// of the 16 ms a tick stands for, on one core) and the enemies, squares, bullets and pickups in
// play on average. Barrier images are not made (headless), so texture uploads after hits are not
// part of the figure. A run fails when a bomb cleared the field, or when the ship that fires
// nothing does not have the whole wave's enemies on the field as the timing starts.
// Measured on a 32-core machine shared with other builds (load about 30), a tick of wave 9: 168 us
// (1.0% of its 16 ms) with the ship in the corner firing nothing and the wave's 204 enemies on the
// field; 16 us with the sweeping ship, which shoots the wave down as it comes (9 enemies on
// average); 135 us firing along the top wall (154 enemies); wave 16 in the corner 321 us (361
// enemies).
#include "arena/arena.h"

#include "arena_wave.h"
#include "set_up_check.h"

#include "core/clock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <string>

using namespace glimmerfall;

namespace {

uint32_t engine_now = 0;
uint32_t read_engine_now()
{
	return engine_now;
}

// How the player plays the wave.
enum Play {
	SIEGE = 0, // the ship waits in the top-left corner, out of the way of most pickups, firing nothing
	SWEEP = 1, // the ship rests in the centre, its right stick sweeping round once every 4 s
	MISS = 2,  // the ship waits in the corner firing along the top wall: a stream that rarely hits
};

class Pad final : public Arena_Services {
public:
	bool read_axes(int16_t axes[4]) override
	{
		const double a = engine_now / 4000.0 * 2 * std::numbers::pi;
		const bool in_corner = play != SWEEP;
		axes[0] = axes[1] = in_corner ? -32768 : 0;
		axes[2] = play == SWEEP ? static_cast<int16_t>(std::cos(a) * 32000) : play == MISS ? 32767 : 0;
		axes[3] = play == SWEEP ? static_cast<int16_t>(std::sin(a) * 32000) : 0;
		return true;
	}
	Play play = SIEGE;
};

struct Scene {
	Pad pad;
	Arena arena{&pad};
	Game_Clock clock;

	void tick()
	{
		engine_now += 16;
		for (auto &c : arena.game->crystals) {
			c.health = 1.0f;
		}
		game_logic(arena, clock, {1280, 720});
	}
};

void BM_arena_tick(benchmark::State &state)
{
	Scene s;
	s.pad.play = static_cast<Play>(state.range(1));
	zin::util::internal::tick_source = read_engine_now;
	engine_now = 100000;
	const bench::Wave_Tally filled = bench::fill_wave(s.arena, s.clock, static_cast<int>(state.range(0)), [&s] { s.tick(); });
	const int on_field = static_cast<int>(s.arena.game->enemies.size());
	if (!bench::require(state, filled.bombs == 0, "no bomb clearing the field while it filled") ||
		!bench::require(state, s.pad.play != SIEGE || on_field == filled.enemies_in,
			"the wave's " + std::to_string(filled.enemies_in) + " enemies on the field (" + std::to_string(on_field) + ")")) {
		zin::util::internal::tick_source = nullptr;
		return;
	}
	bench::Wave_Tally timed;
	double enemies = 0, squares = 0, bullets = 0, pickups = 0;
	std::chrono::duration<double> spent{};
	for (auto _ : state) {
		// The tally's own bookkeeping stays out of "tick_percent".
		bench::tally_tick(s.arena, timed, [&s, &spent] {
			const auto start = std::chrono::steady_clock::now();
			s.tick();
			spent += std::chrono::steady_clock::now() - start;
		});
		const Game &game = *s.arena.game;
		enemies += game.enemies.size();
		for (const auto &e : game.enemies) {
			squares += e.squares.size();
		}
		bullets += s.arena.bullets.size();
		pickups += game.powerups.size();
	}
	bench::require(state, timed.bombs == 0, "no bomb clearing the field");
	const double n = static_cast<double>(state.iterations());
	state.counters["wave_enemies"] = filled.enemies_in;
	state.counters["enemies"] = enemies / n;
	state.counters["squares"] = squares / n;
	state.counters["bullets"] = bullets / n;
	state.counters["pickups"] = pickups / n;
	state.counters["tick_percent"] = spent.count() / n / 0.016 * 100;
	zin::util::internal::tick_source = nullptr;
}

} // namespace

// A fixed stretch of play after the fill (16 s of game time), so every run measures the same ticks.
BENCHMARK(BM_arena_tick)
    ->ArgNames({"wave", "play"})
    ->ArgsProduct({{1, 5, 9, 12, 16}, {SIEGE, SWEEP, MISS}})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
