// Glimmerfall's arena frame at the fullest moment of the busiest wave: wave 9 (the first at the
// 500 ms spawn floor, with all six enemy kinds) filled as the arena benchmark fills it, the ship
// holding its fire in the centre until every one of the wave's enemies is on the field, then
// sweeping a stream of big bullets round, barrier images made and remade after every hit as in
// the game. One iteration is one tick of play and one frame drawn into the 1280 x 720 window with
// the drawing finished (glFinish). Reported: "draw_calls_per_frame" (the draw calls the frame
// makes), the CPU time per frame (the benchmark's CPU column, the drawing's share on the main
// thread) and what was on the field. It fails unless the whole wave is on the field when the
// timing starts and no bomb clears it meanwhile.
// Measured on a 32-core machine shared with other builds (load about 30), Mesa's software GL
// under Xvfb: 1.2 ms CPU a frame (4.7 ms until the drawing is finished), 22 draw calls, the
// wave's 204 enemies on the field as the timing starts and 192 on average (352 squares), 77
// bullets.
// Runs under a virtual X screen: xvfb-run -a -s "-screen 0 1920x1080x24" bench_glimmerfall_draw_bench
#include "shooter/arena_draw.h"

#include "arena/arena.h"

#include "plinth/plinth.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"

#include "arena_wave.h"
#include "draw_counter.h"
#include "set_up_check.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

using namespace glimmerfall;

namespace {

// The ship rests in the centre, its right stick at rest or, while `firing`, sweeping round once
// every 4 s; barrier images are real textures.
class Sweep final : public Arena_Services {
public:
	bool read_axes(int16_t axes[4]) override
	{
		const double a = bench::engine_now / 4000.0 * 2 * std::numbers::pi;
		axes[0] = axes[1] = 0;
		axes[2] = firing ? static_cast<int16_t>(std::cos(a) * 32000) : 0;
		axes[3] = firing ? static_cast<int16_t>(std::sin(a) * 32000) : 0;
		return true;
	}
	bool firing = false;
	std::unique_ptr<zin::gfx::Image> make_image(unsigned char *pixels, zin::util::Size<int> size) override
	{
		return std::make_unique<zin::gfx::Image>(pixels, size, false);
	}
};

// The engine with its 1280 x 720 window, started once: a process starts it only once.
void start_engine()
{
	static const bool started = [] {
		zin::plinth::window_title = "Glimmerfall draw benchmark";
		zin::plinth::organisation_name = "Ashcombe";
		zin::plinth::game_name = "Glimmerfall";
		bench::hold_engine_clock(100000);
		if (!zin::plinth::static_start_all(0) || !zin::plinth::start_all(-1, -1, false, 1280, 720)) {
			std::abort();
		}
		bench::count_draw_calls();
		return true;
	}();
	(void)started;
}

// The square enemies' image and a filled wave, made afresh for each repetition (the timed ticks
// shoot the wave down): the same numbers and the same clock every time, so every repetition
// times the same frames.
struct Scene {
	Scene()
	{
		start_engine();
		bench::hold_engine_clock(100000);
		shooter.square = std::make_unique<zin::gfx::Image>("misc/square.tga");
		shooter.arena.services = &sweep;
		filled = bench::fill_wave(shooter.arena, shooter.clock, 9, [this] { tick(); });
		sweep.firing = true;
	}
	void tick()
	{
		bench::engine_now += 16;
		for (auto &c : shooter.arena.game->crystals) {
			c.health = 1.0f;
		}
		game_logic(shooter.arena, shooter.clock, {1280, 720});
	}
	Sweep sweep;
	Shooter shooter;
	bench::Wave_Tally filled;
};

void BM_arena_frame(benchmark::State &state)
{
	Scene s;
	const size_t on_field = s.shooter.arena.game->enemies.size();
	if (!bench::require(state, s.filled.bombs == 0 && int(on_field) == s.filled.enemies_in,
			"the wave's " + std::to_string(s.filled.enemies_in) + " enemies on the field (" + std::to_string(on_field) + ")")) {
		return;
	}
	bench::Wave_Tally timed;
	bench::draw_calls = 0;
	double enemies = 0, squares = 0, bullets = 0, impacts = 0;
	std::chrono::duration<double> drawing{};
	for (auto _ : state) {
		state.PauseTiming();
		bench::tally_tick(s.shooter.arena, timed, [&s] { s.tick(); });
		state.ResumeTiming();
		const auto start = std::chrono::steady_clock::now();
		zin::gfx::clear_buffers();
		draw_arena(s.shooter);
		glFinish();
		drawing += std::chrono::steady_clock::now() - start;
		const Game &game = *s.shooter.arena.game;
		enemies += game.enemies.size();
		for (const auto &e : game.enemies) {
			squares += e.squares.size();
		}
		bullets += s.shooter.arena.bullets.size();
		impacts += s.shooter.arena.bullet_collisions.size();
	}
	bench::require(state, timed.bombs == 0, "no bomb clearing the field");
	const double n = static_cast<double>(state.iterations());
	state.counters["wave_enemies"] = on_field;
	state.counters["draw_calls_per_frame"] = bench::draw_calls / n;
	state.counters["frame_ms"] = drawing.count() / n * 1000;
	state.counters["enemies"] = enemies / n;
	state.counters["squares"] = squares / n;
	state.counters["bullets"] = bullets / n;
	state.counters["impacts"] = impacts / n;
}

} // namespace

BENCHMARK(BM_arena_frame)->Unit(benchmark::kMillisecond)->Iterations(600);
