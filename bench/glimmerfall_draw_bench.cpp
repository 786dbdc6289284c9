// Glimmerfall's arena frame at the fullest moment of the busiest wave: wave 9 (the first at the
// 500 ms spawn floor, with all six enemy kinds) filled as the arena benchmark's siege fills it,
// the ship waiting in the top-left corner without firing until every object of the wave is in
// the arena; then the ship fires a stream of big bullets along the top wall, across the field,
// barrier images made and remade after every hit as in the game. The program stops with an error
// unless the field holds at least `full_field` enemies when the timing starts (about 200 on a
// run here, against 3 to 4 with the ship sweeping its stream round from the centre, which shoots
// the wave down as it comes). One iteration is one tick of play and one frame drawn into the
// 1280 x 720 window with the drawing finished (glFinish). Reported: "draw_calls_per_frame" (the
// draw calls the frame makes), the CPU time per frame (the benchmark's CPU column, the drawing's
// share on the main thread) and what was on the field: on a loaded 32-core machine under Xvfb's
// software GL, 3.8 ms a frame, 0.9 ms of it on the main thread, 22 draw calls, 204 enemies of 366
// squares and 87 bullets.
// Runs under a virtual X screen: xvfb-run -a -s "-screen 0 1920x1080x24" bench_glimmerfall_draw_bench
#include "shooter/arena_draw.h"

#include "arena/arena.h"

#include "plinth/plinth.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"

#include "draw_counter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace glimmerfall;

namespace {

// The fewest enemies on the field that count as the busiest wave's fullest moment.
constexpr size_t full_field = 150;

// The ship held in the top-left corner, its right stick at rest (no shots) or pushed right (a
// stream along the top wall); barrier images are real textures.
class Corner final : public Arena_Services {
public:
	bool read_axes(int16_t axes[4]) override
	{
		axes[0] = axes[1] = -32768;
		axes[2] = firing ? 32767 : 0;
		axes[3] = 0;
		return true;
	}
	std::unique_ptr<zin::gfx::Image> make_image(unsigned char *pixels, zin::util::Size<int> size) override
	{
		return std::make_unique<zin::gfx::Image>(pixels, size, false);
	}
	bool firing = false;
};

// The engine with a 1280 x 720 window, the square enemies' image and a filled wave.
struct Scene {
	Scene()
	{
		zin::plinth::window_title = "Glimmerfall draw benchmark";
		zin::plinth::organisation_name = "Ashcombe";
		zin::plinth::game_name = "Glimmerfall";
		bench::hold_engine_clock(100000);
		if (!zin::plinth::static_start_all(0) || !zin::plinth::start_all(-1, -1, false, 1280, 720)) {
			std::abort();
		}
		shooter.square = std::make_unique<zin::gfx::Image>("misc/square.tga");
		shooter.arena.services = &corner;
		zin::util::srand(2024);
		create_game(shooter.arena, shooter.clock);
		Game &game = *shooter.arena.game;
		game.weapon_level = 2;
		shooter.arena.objects_in_wave = 25 * 9;
		shooter.arena.spawn_delay = 500;
		shooter.arena.end_enemy = shooter.arena.num_enemies - 1;
		while (shooter.arena.objects_spawned < shooter.arena.objects_in_wave) {
			tick();
		}
		if (game.enemies.size() < full_field) {
			std::fprintf(stderr, "the wave filled the field with %zu enemies, fewer than %zu\n", game.enemies.size(), full_field);
			std::exit(1);
		}
		corner.firing = true;
		bench::count_draw_calls();
	}
	void tick()
	{
		bench::engine_now += 16;
		for (auto &c : shooter.arena.game->crystals) {
			c.health = 1.0f;
		}
		game_logic(shooter.arena, shooter.clock, {1280, 720});
	}
	Corner corner;
	Shooter shooter;
};

Scene &scene()
{
	static Scene s;
	return s;
}

void BM_arena_frame(benchmark::State &state)
{
	Scene &s = scene();
	bench::draw_calls = 0;
	double enemies = 0, squares = 0, bullets = 0, impacts = 0;
	std::chrono::duration<double> drawing{};
	for (auto _ : state) {
		state.PauseTiming();
		s.tick();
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
	const double n = static_cast<double>(state.iterations());
	state.counters["draw_calls_per_frame"] = bench::draw_calls / n;
	state.counters["frame_ms"] = drawing.count() / n * 1000;
	state.counters["enemies"] = enemies / n;
	state.counters["squares"] = squares / n;
	state.counters["bullets"] = bullets / n;
	state.counters["impacts"] = impacts / n;
}

} // namespace

BENCHMARK(BM_arena_frame)->Unit(benchmark::kMillisecond)->Iterations(600);
