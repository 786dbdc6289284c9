// Bramblet's frame and its main loop's pace, through the game's own code over its built data in a
// 960 x 540 window (the 240 x 135 logical screen at scale 4), with the engine's clock driven by the
// benchmark and the buffer swap not waiting for the display:
// - "walk": a new game in the yard past its opening scene (whose speech would hold the lead; the
//   dog and the stick stay where a new game puts them), the lead walking to and fro along the
//   path by the well, about four tiles each way; one iteration is one pass of the main loop
//   17 ms after the last, so one logic tick and one frame.
// - "pause_menu": the pause menu's main page open over the folded yard, the lead standing.
// - "loop_pace": passes 2 ms apart, as a machine whose swap does not wait makes them; reported as
//   frames drawn per logic tick run (the loop should draw no frame that no tick changed).
// - "battle": the busiest battle frame: three puddles against Pleasant, Tom and Tik, the first
//   choosing her turn (the turn menu up), the other two throwing ninja stars, daggers and axes
//   one after another, floating numbers over every enemy, the enemies' notification showing, the
//   turn numbers and arrows, the battle window with its gauges and portraits; one iteration is one
//   pass of the main loop 17 ms after the last. Nobody falls: hit points are topped up each pass.
// Reported: the CPU column (main thread, the driver's own threads aside), "draw_calls_per_frame"
// and "frames_per_tick". Each benchmark, and each of its repetitions (--benchmark_repetitions),
// begins a new game of its own and first checks that it is in the state it names (the lead walks,
// the menu is open, the battle runs), failing otherwise; the walk fails too when it left the yard
// or ended elsewhere than in the first repetition.
// Measured on a 32-core machine shared with other builds (load about 30), Mesa's software GL
// under Xvfb, CPU a frame (the median of five repetitions, which differ only in their times):
// walk 0.7 ms (7 draw calls, 42 steps in 600 passes); pause_menu 1.2 ms (23 draw calls);
// loop_pace 1 frame a tick; battle 1.2 ms (53 draw calls, 27 throws); battle_draw 0.5 ms (47 draw
// calls).
// Runs under a virtual X screen: xvfb-run -a -s "-screen 0 1920x1080x24" bench_bramblet_frame_bench
#include "rpg/fight/battle_game.h"
#include "rpg/fight/enemy_puddle.h"
#include "rpg/fight/party_drawing.h"
#include "rpg/fight/special_number.h"
#include "rpg/play/play_globals.h"
#include "rpg/play/start_exploration.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/look.h"

#include "core/random.h"
#include "lattice/lattice_event.h"
#include "plinth/plinth.h"
#include "rpg_framework/frame.h"
#include "rpg_framework/main_loop.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/services.h"
#include "widgets/widget.h"

#include <SDL2/SDL.h>
#include "draw_counter.h"
#include "set_up_check.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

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

// The milestone the yard's opening scene sets as it begins; a game that has it starts in the
// yard with the lead free to walk.
constexpr int milestone_opening = 0;

// The engine and the game as Bramblet's entry starts them, with a new game in the yard past its
// opening.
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
		trestle::last_screen_size = zin::plinth::screen_size;
		bench::count_draw_calls();
	}
	// Whatever an earlier benchmark (or repetition) left ended as quitting to the title ends it,
	// and a new game begun in the yard past its opening, the lead on the tile a new game gives it.
	void new_game()
	{
		// A walk's key is let go in the game that held it.
		push_key(EVENT_KEY_UP, globals->key_l);
		push_key(EVENT_KEY_UP, globals->key_r);
		pass(17);
		trestle::quit_all();
		// The same numbers in every repetition: a fight's rolls and the looks' effects.
		zin::util::srand(2024);
		zin::util::looks_srand(2024);
		// And the main loop paced from its start, as when the program starts.
		state = trestle::internal::Loop_State();
		delete globals->instance;
		globals->instance = new bramblet::Globals::Instance(nullptr);
		globals->save_slot = 0;
		globals->instance->set_milestone_complete(milestone_opening, true);
		bramblet::start_exploration(nullptr);
		walk_passes = 0;
		// The area's arrival settles.
		for (int i = 0; i < 120; i++) {
			pass(17);
		}
	}
	std::string area_name() const
	{
		const trestle::Area *area = globals->area_game->get_current_area();
		return area ? area->get_name() : "";
	}
	const zin::util::Point<int> lead_position() const
	{
		return globals->area_game->get_player(0)->get_position();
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
	// The menu key, and the passes its screen takes to come up or go.
	void press_menu_key()
	{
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

// Three puddles, placed as the first cave's fights place them, that never fall.
class Busy_Battle : public bramblet::Battle_Game {
public:
	Busy_Battle() : Battle_Game("cave1-", 0) {}
	bool start() override
	{
		if (!Battle_Game::start()) {
			return false;
		}
		sneak_attack = false;
		for (trestle::Battle_Entity *entity : entities) {
			entity->set_inverse_x(false);
		}
		const zin::util::Point<int> places[] = {{64, 40}, {16, 32}, {40, 58}};
		for (const zin::util::Point<int> at : places) {
			auto *puddle = new bramblet::Enemy_Puddle(*this);
			puddle->start();
			puddle->set_position(at);
			entities.push_back(puddle);
		}
		return true;
	}
	// Everyone back to full health; a member without a turn throws the next item at every enemy.
	void keep_busy(int pass)
	{
		std::vector<trestle::Battle_Entity *> foes;
		for (trestle::Battle_Entity *entity : entities) {
			trestle::Base_Stats *s = entity->get_stats();
			if (entity->get_type() == trestle::Battle_Entity::ENEMY) {
				s->fixed.max_hp = 100000;
				foes.push_back(entity);
			}
			s->hp = s->fixed.max_hp;
		}
		const int items[] = {bramblet::item_ninja_star, bramblet::item_dagger, bramblet::item_axe};
		const std::vector<trestle::Battle_Player *> party = get_players();
		auto *game = dynamic_cast<bramblet::Globals::Instance *>(trestle::globals->instance);
		for (size_t i = 1; i < party.size() && game != nullptr; i++) {
			if (get_num_turns(party[i]) > 0) {
				continue;
			}
			const int id = items[throws++ % 3];
			const int slot = game->inventory.find(trestle::Object(trestle::OBJECT_ITEM, id, 1));
			if (slot < 0) {
				continue;
			}
			trestle::Object &object = game->inventory.get_all()[size_t(slot)];
			object.quantity = 99;
			object.used++;
			auto *turn = new Turn();
			turn->actor = party[i];
			turn->type = TURN_ITEM;
			turn->name = std::to_string(slot);
			turn->targets = foes;
			turns.push_back(turn);
		}
		if (pass % 12 == 0) {
			for (trestle::Battle_Entity *foe : foes) {
				bramblet::add_special_number(*this, nullptr, foe, 7, false, false);
			}
		}
		if (notifications.size() < 2) {
			add_notification(NOTIFY_ENEMIES, "Puddle splashes", forever_ms);
		}
	}
	// The frame above: three foes, the turn menu up and the throws under way.
	bool busy() const
	{
		int foes = 0;
		for (const trestle::Battle_Entity *entity : entities) {
			foes += entity->get_type() == trestle::Battle_Entity::ENEMY;
		}
		return foes == 3 && get_players().size() == 3 && get_turn_gui() != nullptr && throws > 0;
	}
	int throws = 0;
};

Game &game()
{
	static Game g;
	return g;
}

// Every benchmark, and each of its repetitions, begins a new game of its own: what one leaves (a
// walk into the next screen, a battle's thrown items, a menu open) never reaches the next.
Game &new_game()
{
	Game &g = game();
	g.new_game();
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
	// One leg first, untimed: the lead must leave the tile it stands on.
	Game &g = new_game();
	const zin::util::Point<int> start = g.lead_position();
	for (int i = 0; i < 60; i++) {
		g.walk_pass();
	}
	if (!bench::require(state, g.lead_position() != start, "the lead walks")) {
		return;
	}
	const std::string area = g.area_name();
	int steps = 0;
	measure(state, [&steps](Game &g) {
		const zin::util::Point<int> before = g.lead_position();
		g.walk_pass();
		steps += g.lead_position() != before;
	});
	// Every repetition times the same walk: it ends where the first one's ended.
	static const zin::util::Point<int> first_end = g.lead_position();
	const zin::util::Point<int> end = g.lead_position();
	bench::require(state, g.area_name() == area && end == first_end,
		"the walk ending on (" + std::to_string(first_end.x) + ", " + std::to_string(first_end.y) + ") of \"" + area +
			"\" as the first repetition's did, not on (" + std::to_string(end.x) + ", " + std::to_string(end.y) + ") of \"" +
			g.area_name() + "\"");
	state.counters["steps_taken"] = steps;
}

void BM_pause_menu(benchmark::State &state)
{
	Game &g = new_game();
	g.press_menu_key();
	if (!bench::require(state, g.globals->menu_game != nullptr, "the pause menu open")) {
		return;
	}
	measure(state, [](Game &g) { g.pass(17); });
}

// A second of the game's time in passes 2 ms apart, the lead standing in the yard.
void BM_loop_pace(benchmark::State &state)
{
	new_game();
	measure(state, [](Game &g) {
		for (int i = 0; i < 500; i++) {
			g.pass(2);
		}
	});
}

// The busy battle, started from a new game's yard; null when it does not start.
Busy_Battle *busy_battle()
{
	Game &g = new_game();
	auto *game = dynamic_cast<bramblet::Globals::Instance *>(g.globals->instance);
	bramblet::make_level_one_member(game->players.emplace_back(), "Tom", "tom");
	bramblet::make_level_one_member(game->players.emplace_back(), "Tik", "tik");
	game->combos.resize(game->players.size());
	game->combos[0] = {"Punch"};
	for (int id : {bramblet::item_ninja_star, bramblet::item_dagger, bramblet::item_axe}) {
		game->inventory.add(trestle::Object(trestle::OBJECT_ITEM, id, 99));
	}
	auto *fight = new Busy_Battle();
	fight->start_transition_in();
	for (int i = 0; i < 600 && g.globals->battle_game != fight; i++) {
		g.pass(17);
	}
	if (g.globals->battle_game != fight) {
		return nullptr;
	}
	// Past the intro, and the throws under way.
	for (int i = 0; i < 240; i++) {
		fight->keep_busy(i);
		g.pass(17);
	}
	return fight;
}

void BM_battle(benchmark::State &state)
{
	Busy_Battle *fight = busy_battle();
	if (!bench::require(state, fight != nullptr && fight->busy(), "three puddles against the party of three, the turn menu up, the throws under way")) {
		return;
	}
	const int throws_before = fight->throws;
	int pass = 0;
	measure(state, [&](Game &game) {
		fight->keep_busy(pass++);
		game.pass(17);
	});
	state.counters["throws"] = fight->throws - throws_before;
}

// The same battle's frame alone, as the main loop draws it, without the logic tick or the flip:
// what the drawing itself costs (the battle stands still meanwhile).
void BM_battle_draw(benchmark::State &state)
{
	Busy_Battle *fight = busy_battle();
	if (!bench::require(state, fight != nullptr && fight->busy(), "three puddles against the party of three, the turn menu up, the throws under way")) {
		return;
	}
	bench::draw_calls = 0;
	for (auto _ : state) {
		trestle::internal::compose_frame();
	}
	state.counters["draw_calls_per_frame"] = double(bench::draw_calls) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_walk)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_loop_pace)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_pause_menu)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_battle)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_battle_draw)->Unit(benchmark::kMillisecond)->Iterations(600);
