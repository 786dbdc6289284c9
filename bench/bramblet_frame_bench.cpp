// Bramblet's frame and its main loop's pace, through the game's own code over its built data in a
// 960 x 540 window (the 240 x 135 logical screen at scale 4), with the engine's clock driven by the
// benchmark and the buffer swap not waiting for the display:
// - "walk": a new game in the yard, the lead walking to and fro along the fence; one iteration is
//   one pass of the main loop 17 ms after the last, so one logic tick and one frame.
// - "pause_menu": the same with the pause menu open over the yard.
// - "loop_pace": passes 2 ms apart, as a machine whose swap does not wait makes them; reported as
//   frames drawn per logic tick run (the loop should draw no frame that no tick changed).
// Reported: the CPU column (main thread, the driver's own threads aside), "draw_calls_per_frame"
// and "frames_per_tick".
// Runs under a virtual X screen: xvfb-run -a -s "-screen 0 1920x1080x24" bench_bramblet_frame_bench
#include "rpg/play/play_globals.h"
#include "rpg/play/start_exploration.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/look.h"

#include "lattice/lattice_event.h"
#include "plinth/plinth.h"
#include "rpg_framework/frame.h"
#include "rpg_framework/main_loop.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/services.h"
#include "widgets/widget.h"

#include <SDL2/SDL.h>
#include "draw_counter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The overlay draws last in every frame: it counts them.
class Counting_Overlay : public trestle::Omnipresent_Game {
public:
	void draw_fore() override
	{
		frames++;
		Omnipresent_Game::draw_fore();
	}
	int frames = 0;
};

void push_key(Lattice_Event_Type type, int code)
{
	Lattice_Event event;
	event.type = type;
	event.keyboard.code = code;
	event.keyboard.simulated = true;
	zin::plinth::push_event(event);
}

// The engine and the game as Bramblet's entry starts them, with a new game in the yard.
struct Game {
	Game()
	{
		zin::plinth::window_title = "Bramblet frame benchmark";
		zin::plinth::organisation_name = "Corvane";
		zin::plinth::game_name = "Bramblet";
		bench::hold_engine_clock(100000);
		if (!zin::plinth::static_start_all(0)) {
			std::abort();
		}
		zin::plinth::create_depth_buffer = true;
		zin::plinth::font_size = 8;
		if (!trestle::start(zin::util::Size<int>(240, 135), zin::util::Size<int>(960, 540))) {
			std::abort();
		}
		// The swap never waits for the display here, whatever the settings say.
		SDL_GL_SetSwapInterval(0);
		Widget::static_start();
		bramblet::set_default_widget_colours();
		globals = new bramblet::Play_Globals();
		trestle::globals = globals;
		globals->load_translation();
		bramblet::configure_widgets(*globals);
		overlay = new Counting_Overlay();
		globals->omnipresent_game = overlay;
		globals->instance = new bramblet::Globals::Instance(nullptr);
		globals->save_slot = 0;
		bramblet::start_exploration(nullptr);
		trestle::last_screen_size = zin::plinth::screen_size;
		bench::count_draw_calls();
		// The area's arrival settles.
		for (int i = 0; i < 120; i++) {
			pass(17);
		}
	}
	bool pass(uint32_t ms)
	{
		bench::engine_now += ms;
		return trestle::internal::loop_pass(state);
	}
	// The lead walks west for 60 passes, then east for 60, and so on.
	void walk_pass()
	{
		if (walk_passes % 60 == 0) {
			const bool west = walk_passes / 60 % 2 == 0;
			push_key(EVENT_KEY_UP, west ? globals->key_r : globals->key_l);
			push_key(EVENT_KEY_DOWN, west ? globals->key_l : globals->key_r);
		}
		walk_passes++;
		pass(17);
	}
	void stop_walking()
	{
		push_key(EVENT_KEY_UP, globals->key_l);
		push_key(EVENT_KEY_UP, globals->key_r);
		for (int i = 0; i < 60; i++) {
			pass(17);
		}
	}
	void open_pause_menu()
	{
		if (globals->menu_game || !zin::plinth::guis.empty()) {
			return;
		}
		push_key(EVENT_KEY_DOWN, globals->key_menu);
		push_key(EVENT_KEY_UP, globals->key_menu);
		for (int i = 0; i < 60; i++) {
			pass(17);
		}
	}

	bramblet::Globals *globals = nullptr;
	Counting_Overlay *overlay = nullptr;
	trestle::internal::Loop_State state;
	int walk_passes = 0;
};

Game &game()
{
	static Game g;
	return g;
}

// Iterations of `one` (each a pass or several), with the frames, ticks and draw calls they made.
template <typename Pass>
void measure(benchmark::State &state, Pass one)
{
	Game &g = game();
	bench::draw_calls = 0;
	const int frames_before = g.overlay->frames;
	const int ticks_before = g.state.ticks;
	const int rate_before = g.state.period_rate;
	for (auto _ : state) {
		one(g);
	}
	const double frames = g.overlay->frames - frames_before;
	const double ticks = g.state.period_rate == rate_before ? g.state.ticks - ticks_before : 0;
	state.counters["draw_calls_per_frame"] = frames > 0 ? bench::draw_calls / frames : 0;
	state.counters["frames_per_pass"] = frames / double(state.iterations());
	state.counters["frames_per_tick"] = ticks > 0 ? frames / ticks : 0;
}

void BM_walk(benchmark::State &state)
{
	int steps = 0;
	measure(state, [&steps](Game &g) {
		const zin::util::Point<int> before = g.globals->area_game->get_player(0)->get_position();
		g.walk_pass();
		steps += g.globals->area_game->get_player(0)->get_position() != before;
	});
	state.counters["steps_taken"] = steps;
}

void BM_pause_menu(benchmark::State &state)
{
	game().stop_walking();
	game().open_pause_menu();
	measure(state, [](Game &g) { g.pass(17); });
}

// A second of the game's time in passes 2 ms apart.
void BM_loop_pace(benchmark::State &state)
{
	measure(state, [](Game &g) {
		for (int i = 0; i < 500; i++) {
			g.pass(2);
		}
	});
}

} // namespace

BENCHMARK(BM_walk)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_loop_pace)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_pause_menu)->Unit(benchmark::kMillisecond)->Iterations(600);
