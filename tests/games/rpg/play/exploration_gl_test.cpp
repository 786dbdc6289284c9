// Bramblet's exploration mode on the game's own maps, in a real window: a new game begins in the
// yard, a saved game comes back on its map and tile (and one whose map holds no party is refused as
// damaged), exploring gathers magic, the entry autosave comes from the second area on and never
// while `milestone_no_entry_autosave` is set; the picture read back: the area around the lead or at
// the fixed camera and panned there, the fade between areas and the game-over cover at fixed clock
// values, the map folding away into a pause (over black for the menu, over the shop's colour), both
// areas side by side during a scroll with the party over them; the debug battle key, one battle at
// a time and only while the lead is free; the looping ambience restarted after a battle; the menu
// binding opening the pause menu over the held map and closing it.
#include "games/rpg/support/areas/scene_player.h"
#include "games/rpg/support/play/play_fixture.h"

#include "rpg/areas/first_areas.h"
#include "rpg/enemies/encounters.h"
#include "rpg/enemies/plain_enemies.h"
#include "rpg/fight/battle_game.h"
#include "rpg/scenes/pan_camera_step.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/menu_screens.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"

#include "audio/mml.h"
#include "core/error.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_game.h"
#include "support/plinth_state.h"
#include "support/test_env.h"

#include <filesystem>
#include <memory>

using namespace exploration_test;
using gl_test::Pixel;
using Tile = zin::util::Point<int>;

namespace {

class Exploration : public Scene_Player_Suite {
public:
	// Every pixel of a block of the logical screen, a corner of it at (x, y).
	static std::vector<Pixel> block(int x, int y, int w, int h)
	{
		std::vector<Pixel> out;
		for (int j = y; j < y + h; j++) {
			for (int i = x; i < x + w; i++) {
				out.push_back(pixel(i, j));
			}
		}
		return out;
	}
	// What `cover` (premultiplied, as the engine draws it) makes of `under`.
	static SDL_Color over(Pixel under, SDL_Color cover)
	{
		const float keep = 1.0f - float(cover.a) / 255.0f;
		return SDL_Color{Uint8(float(cover.r) + float(under.r) * keep), Uint8(float(cover.g) + float(under.g) * keep),
			Uint8(float(cover.b) + float(under.b) * keep), 255};
	}
	static SDL_Color colour_of(Pixel p) { return SDL_Color{Uint8(p.r), Uint8(p.g), Uint8(p.b), 255}; }
};

// Spots of the yard away from the lead, where only the map shows.
const Tile spots[] = {{10, 10}, {60, 40}, {120, 20}, {180, 120}, {230, 5}};

// A press of the debug battle key, b.
Lattice_Event test_battle_key()
{
	Lattice_Event b;
	b.type = EVENT_KEY_DOWN;
	b.keyboard.code = SDLK_b;
	return b;
}

} // namespace

TEST_F(Exploration, ANewGameBeginsInTheYardFacingWestAndALoadedOneOnItsMapAndTile)
{
	new_game(1);
	bramblet::Area_Game *mode = play_mode();
	ASSERT_NE(mode, nullptr);
	EXPECT_EQ(area_name(), "start");
	EXPECT_EQ(lead_tile(), Tile(14, 11));
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_W);
	EXPECT_NE(dynamic_cast<trestle::Player_Input_Step *>(lead()->get_input_step()), nullptr);
	EXPECT_NE(dynamic_cast<bramblet::Area_Hooks_Start *>(mode->get_current_area()->get_hooks()), nullptr);
	EXPECT_EQ(running()->areas_created, 1);
	EXPECT_TRUE(running()->party_following_player);

	settle();
	walk(globals->key_l, 2);
	EXPECT_EQ(lead_tile(), Tile(12, 11));
	ASSERT_TRUE(bramblet::save());

	load_slot(1);
	bramblet::Area_Game *loaded = bramblet::game_area_game();
	ASSERT_NE(loaded, nullptr);
	EXPECT_NE(loaded, mode);
	EXPECT_EQ(area_name(), "start");
	EXPECT_EQ(lead_tile(), Tile(12, 11));
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_W);
	EXPECT_EQ(running()->areas_created, 1) << "counted afresh for the loaded game";
	EXPECT_NE(dynamic_cast<trestle::Player_Input_Step *>(lead()->get_input_step()), nullptr);
	// It walks on.
	settle();
	walk(globals->key_u, 1);
	EXPECT_EQ(lead_tile(), Tile(12, 10));
}

TEST_F(Exploration, ASaveWhoseMapHoldsNoPartyIsRefusedAndLeavesNoMode)
{
	const std::string text = "{\"game\": {\"version\": 3}, \"players\": [], \"inventory\": [], "
							 "\"areas\": {\"village\": {\"entities\": {}, \"hook\": \"\"}}}";
	std::filesystem::create_directories(bramblet::save_dir());
	ASSERT_TRUE(trestle::save(text, bramblet::save_filename(0, "save")));
	EXPECT_THROW(load_slot(0), zin::util::LoadError);
	EXPECT_EQ(globals->area_game, nullptr);
	run_for(100); // nothing is left to tick or draw
}

TEST_F(Exploration, ExploringGathersMagicEveryTick)
{
	new_game();
	bramblet::Area_Game *mode = play_mode();
	running()->mp_regen_points = 0;
	mode->run();
	EXPECT_EQ(running()->mp_regen_points, 3450) << "138 for each of the 25 maximum magic points";
	mode->run();
	EXPECT_EQ(running()->mp_regen_points, 6900);
}

TEST_F(Exploration, EnteringTheSecondAreaAutosavesUnlessMilestoneFourIsSet)
{
	bramblet::start_autosave_thread();
	const std::string first = bramblet::save_filename(0, bramblet::autosave_prefix(0));
	for (bool no_entry_autosave : {true, false}) {
		SCOPED_TRACE(no_entry_autosave);
		std::filesystem::remove_all(bramblet::save_dir());
		ASSERT_NE(new_game(0), nullptr);
		running()->set_milestone_complete(bramblet::milestone_no_entry_autosave, no_entry_autosave);
		settle();
		EXPECT_FALSE(std::filesystem::exists(first)) << "the first area never autosaves";
		walk(globals->key_r, 1);
		ASSERT_TRUE(passes_until([&] { return area_name() == "village"; }));
		EXPECT_EQ(running()->areas_created, 2);
		EXPECT_EQ(lead_tile().y, 11) << "the lead keeps its row along the edge";
		EXPECT_LE(lead_tile().x, 1);
		EXPECT_EQ(std::filesystem::exists(first), !no_entry_autosave);
		restart();
		bramblet::start_autosave_thread();
	}
}

TEST_F(Exploration, ThePlainPictureDrawsTheAreaAroundTheLeadOrAtTheCamera)
{
	new_game();
	bramblet::Area_Game *mode = play_mode();
	draw_mode();
	// The yard is larger than the screen: its bottom-right corner shows, the lead at (14, 11).
	const zin::util::Point<float> centred = mode->get_current_area()->get_centred_offset(lead());
	EXPECT_EQ(centred, zin::util::Point<float>(-16.0f, -105.0f));
	const std::vector<Pixel> with_lead = block(14 * 16 - 16, 11 * 16 - 105, 16, 16);
	lead()->set_visible(false);
	draw_mode();
	EXPECT_NE(block(14 * 16 - 16, 11 * 16 - 105, 16, 16), with_lead) << "the lead is drawn on its tile";
	std::vector<Pixel> plain;
	for (Tile s : spots) {
		plain.push_back(pixel(s.x, s.y));
	}

	// At the fixed camera, 16 pixels to the right of where the area centres itself.
	mode->set_use_camera(true);
	mode->set_camera(zin::util::Point<float>(0.0f, -105.0f));
	draw_mode();
	for (size_t i = 0; i < std::size(spots); i++) {
		if (spots[i].x + 16 < 240) {
			EXPECT_EQ(pixel(spots[i].x + 16, spots[i].y), plain[i]) << "the map moved with the camera, spot " << i;
		}
	}

	// A pan on the game clock takes the camera from there to where the area centres the lead.
	mode->set_use_camera(true);
	auto *system = new trestle::System(mode);
	auto *task = new trestle::Task(system);
	task->get_steps().push_back(new bramblet::Pan_Camera_Step({0.0f, -105.0f}, {-16.0f, -105.0f}, 1000, task));
	system->get_tasks().push_back(task);
	mode->get_systems().push_back(system);
	mode->run();
	Fake_Clock::now += 500;
	mode->run();
	EXPECT_FLOAT_EQ(mode->get_camera().x, -8.0f);
	Fake_Clock::now += 500;
	mode->run();
	EXPECT_EQ(mode->get_camera(), zin::util::Point<float>(-16.0f, -105.0f));
	mode->run();
	EXPECT_EQ(std::count(mode->get_systems().begin(), mode->get_systems().end(), system), 0) << "the pan is over";
	draw_mode();
	for (size_t i = 0; i < std::size(spots); i++) {
		EXPECT_EQ(pixel(spots[i].x, spots[i].y), plain[i]) << "spot " << i;
	}
}

TEST_F(Exploration, ThePanFollowsTheGameClockAndAnEmptyOneEndsAtOnce)
{
	new_game();
	bramblet::Area_Game *mode = play_mode();
	mode->set_use_camera(true);
	// A pan in a script of its own, which the mode drops when the pan is over.
	trestle::System *system = nullptr;
	auto pan = [&](zin::util::Point<float> from, zin::util::Point<float> to, unsigned int ms) {
		system = new trestle::System(mode);
		auto *task = new trestle::Task(system);
		task->get_steps().push_back(new bramblet::Pan_Camera_Step(from, to, ms, task));
		system->get_tasks().push_back(task);
		mode->get_systems().push_back(system);
	};
	auto panning = [&] {
		return std::count(mode->get_systems().begin(), mode->get_systems().end(), system) > 0;
	};

	// No time: the camera is at the end on the first run, and the pan is over.
	mode->set_camera({5.0f, 5.0f});
	pan({0.0f, 0.0f}, {-32.0f, 48.0f}, 0);
	mode->run();
	EXPECT_EQ(mode->get_camera(), zin::util::Point<float>(-32.0f, 48.0f));
	mode->run();
	EXPECT_FALSE(panning());

	// 2000 ms down and left: {ms after the start, camera}; a mini pause in the middle holds it.
	pan({0.0f, 0.0f}, {-40.0f, 80.0f}, 2000);
	mode->run();
	EXPECT_EQ(mode->get_camera(), zin::util::Point<float>(0.0f, 0.0f));
	Fake_Clock::now += 500;
	mode->run();
	EXPECT_EQ(mode->get_camera(), zin::util::Point<float>(-10.0f, 20.0f));
	trestle::mini_paused = true;
	trestle::mini_pause_start = Fake_Clock::now;
	Fake_Clock::now += 3000;
	mode->run();
	EXPECT_EQ(mode->get_camera(), zin::util::Point<float>(-10.0f, 20.0f)) << "held by the mini pause";
	trestle::mini_pause_total += Fake_Clock::now - trestle::mini_pause_start;
	trestle::mini_paused = false;
	Fake_Clock::now += 1000;
	mode->run();
	EXPECT_EQ(mode->get_camera(), zin::util::Point<float>(-30.0f, 60.0f));
	Fake_Clock::now += 499;
	mode->run();
	EXPECT_TRUE(panning());
	EXPECT_NE(mode->get_camera(), zin::util::Point<float>(-40.0f, 80.0f));
	Fake_Clock::now += 1;
	mode->run();
	EXPECT_EQ(mode->get_camera(), zin::util::Point<float>(-40.0f, 80.0f)) << "exactly at the end";
	mode->run();
	EXPECT_FALSE(panning());
	EXPECT_TRUE(mode->get_use_camera()) << "the script, not the pan, switches the camera off";
}

TEST_F(Exploration, TheFadeBetweenAreasAndTheGameOverCoverFollowTheClock)
{
	Open_Area_Game *mode = new_open_game(globals);
	lead()->set_visible(false);
	draw_mode();
	std::vector<Pixel> plain;
	for (Tile s : spots) {
		plain.push_back(pixel(s.x, s.y));
	}
	const SDL_Color black = zin::plinth::black;
	const auto each_spot = [&](const std::function<void(Pixel, Pixel)> &check) {
		for (size_t i = 0; i < std::size(spots); i++) {
			SCOPED_TRACE(i);
			check(pixel(spots[i].x, spots[i].y), plain[i]);
		}
	};

	// Through the engine's black: half at 500 ms, whole at 1000 ms, clear again at 2000 ms.
	mode->begin_fade(Fake_Clock::now - 500);
	draw_mode();
	each_spot([&](Pixel p, Pixel before) { EXPECT_TRUE(shows(p, over(before, {6, 5, 9, 127}), 3)) << p << " over " << before; });
	mode->begin_fade(Fake_Clock::now - 1000);
	draw_mode();
	each_spot([&](Pixel p, Pixel) { EXPECT_TRUE(shows(p, black)) << p; });
	mode->begin_fade(Fake_Clock::now - 2000);
	draw_mode();
	each_spot([&](Pixel p, Pixel before) { EXPECT_EQ(p, before); });
	mode->end_fade();

	// Game over: untouched for 7.5 s, a quarter of the colour 1.25 s into the fade, covered at 10 s.
	const SDL_Color cover = globals->gameover_fade_colour;
	mode->set_gameover(true);
	mode->set_gameover_time(Fake_Clock::now - 7499);
	draw_mode();
	each_spot([&](Pixel p, Pixel before) { EXPECT_EQ(p, before); });
	mode->set_gameover_time(Fake_Clock::now - 8750);
	draw_mode();
	const SDL_Color quarter{Uint8(float(cover.r) * 0.25f), Uint8(float(cover.g) * 0.25f), Uint8(float(cover.b) * 0.25f),
		Uint8(float(cover.a) * 0.25f)};
	each_spot([&](Pixel p, Pixel before) { EXPECT_TRUE(shows(p, over(before, quarter), 3)) << p << " over " << before; });
	mode->set_gameover_time(Fake_Clock::now - 10000);
	draw_mode();
	each_spot([&](Pixel p, Pixel) { EXPECT_TRUE(shows(p, cover)) << p; });
	// A scene that ended the game covers it with palette entry 38 at once.
	mode->set_gameover_time(0);
	draw_mode();
	each_spot([&](Pixel p, Pixel) { EXPECT_TRUE(shows(p, zin::plinth::palette[38])) << p; });
}

TEST_F(Exploration, TheMapFoldsAwayIntoThePause)
{
	Open_Area_Game *mode = new_open_game(globals);
	draw_mode();
	const Pixel bottom_before = pixel(120, 134);
	const Pixel top_before = pixel(120, 1);

	// Just begun: the picture stands as it was.
	mode->begin_pause(Fake_Clock::now, true);
	draw_mode();
	EXPECT_TRUE(shows(pixel(120, 134), colour_of(bottom_before)));
	EXPECT_TRUE(shows(pixel(120, 1), colour_of(top_before)));

	// Half way: it has turned away about its bottom edge, the top gone to black, the bottom row
	// still in place at half strength.
	mode->begin_pause(Fake_Clock::now - 250, true);
	draw_mode();
	EXPECT_TRUE(shows(pixel(120, 1), zin::plinth::black)) << pixel(120, 1);
	EXPECT_TRUE(shows(pixel(3, 60), zin::plinth::black)) << pixel(3, 60);
	// (The picture at half strength and half transparent, over the black.)
	const SDL_Color black = zin::plinth::black;
	const SDL_Color half{Uint8(float(bottom_before.r) * 127 / 255), Uint8(float(bottom_before.g) * 127 / 255),
		Uint8(float(bottom_before.b) * 127 / 255), 127};
	EXPECT_TRUE(shows(pixel(120, 134), over(Pixel{black.r, black.g, black.b, 255}, half), 3))
		<< pixel(120, 134) << " from " << bottom_before;

	// For a shop the same over the shop's colour.
	mode->begin_pause(Fake_Clock::now - 250, false);
	draw_mode();
	EXPECT_TRUE(shows(pixel(120, 1), zin::plinth::palette[22])) << pixel(120, 1);

	// Folded away entirely.
	mode->begin_pause(Fake_Clock::now - 500, true);
	draw_mode();
	EXPECT_TRUE(shows(pixel(120, 134), zin::plinth::black)) << pixel(120, 134);
	mode->end_pause_effects();
}

TEST_F(Exploration, DuringAScrollBothAreasSlideSideBySideWithThePartyOverThem)
{
	Open_Area_Game *mode = new_open_game(globals);
	settle();
	// One step east from (14, 11) reaches the yard's exit to the village.
	push(EVENT_KEY_DOWN, globals->key_r);
	ASSERT_TRUE(passes_until([&] { return mode->is_scrolling(); }));
	push(EVENT_KEY_UP, globals->key_r);
	EXPECT_GT(mode->get_scroll_increment().x, 0.0f);
	trestle::Area *yard = mode->get_current_area();
	trestle::Area *village = mode->get_next_area();
	ASSERT_NE(village, nullptr);
	EXPECT_EQ(village->get_name(), "village");

	// The references: each area on its own where the scroll ends and begins.
	const zin::util::Point<float> yard_at(-16.0f, -105.0f);
	const zin::util::Point<float> village_at = village->get_centred_offset(Tile(0, 11), {0.5f, 0.5f}, true);
	const auto reference = [](trestle::Area *area, zin::util::Point<float> at) {
		zin::gfx::clear_buffers();
		area->draw(at, trestle::Area::LAYERS_ALL);
	};
	std::vector<Pixel> yard_pixels, village_pixels;
	const int rows[] = {5, 30, 55};
	reference(yard, yard_at);
	for (int y : rows) {
		for (int x = 0; x < 240; x += 20) {
			yard_pixels.push_back(pixel(x, y));
		}
	}
	reference(village, village_at);
	for (int y : rows) {
		for (int x = 0; x < 240; x += 20) {
			village_pixels.push_back(pixel(x, y));
		}
	}

	// Half way: the yard moved half a screen left, the village follows it in from the right.
	mode->set_scroll_fraction({0.5f, 0.0f});
	draw_mode();
	size_t k = 0;
	for (int y : rows) {
		for (int x = 0; x < 240; x += 20, k++) {
			if (x < 120) {
				EXPECT_EQ(pixel(x, y), yard_pixels[k + 6]) << "yard at " << x << "," << y;
			}
			else {
				EXPECT_EQ(pixel(x, y), village_pixels[k - 6]) << "village at " << x << "," << y;
			}
		}
	}
	// The lead walks over them, half a tile on from where the yard now stands: drawn at x 232 - 120.
	const std::vector<Pixel> party = block(112, 71, 16, 16);
	mode->get_player(0)->set_visible(false);
	draw_mode();
	EXPECT_NE(block(112, 71, 16, 16), party);
	mode->get_player(0)->set_visible(true);

	// The scroll then runs to its end: the party stands in the village.
	ASSERT_TRUE(passes_until([&] { return !mode->is_scrolling(); }));
	EXPECT_EQ(area_name(), "village");
}

TEST_F(Exploration, TheDebugKeyStartsOneTestBattleAtATime)
{
	new_game();
	bramblet::Area_Game *mode = play_mode();
	settle();
	Lattice_Event b = test_battle_key();
	mode->handle_event(&b);
	EXPECT_EQ(globals->battle_game, nullptr) << "only with +b-for-battle";

	test_support::Scoped_Plinth_Args args({"+b-for-battle"});
	b.keyboard.is_repeat = true;
	mode->handle_event(&b);
	mode->handle_event(&b);
	// The battle runs once its way in has covered the map.
	ASSERT_TRUE(passes_until([&] { return globals->battle_game != nullptr; }));
	trestle::Game *battle = globals->battle_game;
	EXPECT_NE(dynamic_cast<bramblet::Battle_2RedWasp *>(battle), nullptr) << "a held key counts too";
	mode->handle_event(&b);
	pass();
	EXPECT_EQ(globals->battle_game, battle) << "no second battle over or behind the first";

	// Two red wasps: once both are down and the messages read, the map plays on after the way out.
	auto win = [&] {
		EXPECT_TRUE(passes_until([&] {
			bramblet::Battle_Game *fight = bramblet::running_battle();
			return fight != nullptr && !fight->get_enemies().empty();
		}));
		for (trestle::Battle_Enemy *wasp : bramblet::running_battle()->get_enemies()) {
			EXPECT_NE(dynamic_cast<bramblet::Enemy_Red_Wasp *>(wasp), nullptr);
			wasp->get_stats()->hp = 0;
		}
		return passes_until(
			[&] {
				push(EVENT_KEY_DOWN, globals->key_action);
				push(EVENT_KEY_UP, globals->key_action);
				return globals->battle_game == nullptr;
			},
			20000);
	};
	EXPECT_TRUE(win());
	EXPECT_EQ(globals->area_game, mode);
	run_for(2000);
	mode->handle_event(&b);
	EXPECT_TRUE(passes_until([&] { return globals->battle_game != nullptr; })) << "another once the first is over";
	EXPECT_TRUE(win());
	run_for(2000);

	// Not while the map changes areas.
	push(EVENT_KEY_DOWN, globals->key_r);
	ASSERT_TRUE(passes_until([&] { return mode->changing_areas(); }));
	push(EVENT_KEY_UP, globals->key_r);
	mode->handle_event(&b);
	EXPECT_EQ(globals->battle_game, nullptr);
}

// The debug key waits for the lead to be the player's: not while its input task is held (as a
// battle's way in holds it), nor while a path walks it, and again once it is free.
TEST_F(Exploration, TheDebugKeyWaitsForTheLeadToBeFree)
{
	new_game();
	bramblet::Area_Game *mode = play_mode();
	settle();
	test_support::Scoped_Plinth_Args args({"+b-for-battle"});
	trestle::Map_Entity_Input_Step *input = lead()->get_input_step();
	ASSERT_NE(input, nullptr);
	ASSERT_TRUE(mode->test_battle_allowed()) << "standing in the yard";

	input->get_task()->set_paused(true);
	EXPECT_FALSE(mode->test_battle_allowed()) << "its input task held";
	Lattice_Event b = test_battle_key();
	mode->handle_event(&b);
	pass();
	EXPECT_EQ(globals->battle_game, nullptr);
	input->get_task()->set_paused(false);

	ASSERT_TRUE(input->set_path({lead_tile().x - 3, lead_tile().y}, true, true, false));
	EXPECT_FALSE(mode->test_battle_allowed()) << "a path walking it";
	ASSERT_TRUE(passes_until([&] { return !input->is_following_path(); }));
	EXPECT_TRUE(mode->test_battle_allowed()) << "free again at the path's end";
}

// "+battle NAME" names the encounter the debug key starts; a name no encounter has is logged and
// starts nothing.
TEST_F(Exploration, TheDebugKeyStartsTheEncounterThatBattleNames)
{
	new_game();
	bramblet::Area_Game *mode = play_mode();
	settle();
	Lattice_Event b = test_battle_key();
	{
		test_support::Scoped_Plinth_Args args({"+b-for-battle", "+battle", "Battle_NoSuchFight"});
		EXPECT_EQ(bramblet::Area_Game::test_battle_name(), "Battle_NoSuchFight");
		const test_support::Scoped_Value<int> loud(zin::plinth::error_level, 1);
		testing::internal::CaptureStdout();
		mode->handle_event(&b);
		const std::string said = testing::internal::GetCapturedStdout();
		EXPECT_NE(said.find("no encounter is named \"Battle_NoSuchFight\""), std::string::npos) << said;
		run_for(1000);
		EXPECT_EQ(globals->battle_game, nullptr);
	}
	{
		test_support::Scoped_Plinth_Args args({"+b-for-battle", "+battle"});
		EXPECT_EQ(bramblet::Area_Game::test_battle_name(), "Battle_2RedWasp") << "no name: the default";
	}
	test_support::Scoped_Plinth_Args args({"+b-for-battle", "+battle", "Battle_Chilly"});
	mode->handle_event(&b);
	ASSERT_TRUE(passes_until([&] { return globals->battle_game != nullptr; }));
	EXPECT_NE(dynamic_cast<bramblet::Battle_Chilly *>(globals->battle_game), nullptr);
}

TEST_F(Exploration, ABattleEndingByTheFallsRestartsTheirLoopSilently)
{
	new_game();
	bramblet::Area_Game *mode = play_mode();
	settle();
	auto *waterfall = dynamic_cast<zin::audio::MML *>(bramblet::game_globals()->sound("waterfall"));
	ASSERT_NE(waterfall, nullptr);

	// Elsewhere nothing loops again.
	mode->battle_ended(nullptr);
	EXPECT_FALSE(waterfall->is_playing());

	mode->get_current_area()->set_next_area("cave3_4", std::vector<Tile>{{7, 8}}, {trestle::DIR_E});
	ASSERT_TRUE(passes_until([&] { return area_name() == "cave3_4" && !mode->changing_areas(); }));
	waterfall->set_master_volume(1.0f);
	mode->battle_ended(nullptr);
	EXPECT_TRUE(waterfall->is_playing()) << zin::plinth::sfx_volume;
	EXPECT_FLOAT_EQ(waterfall->get_master_volume(), 0.0f) << "the area's tick raises it";
	waterfall->stop();
}

TEST_F(Exploration, TheMenuBindingOpensThePauseMenuOverTheHeldMapAndClosesIt)
{
	new_game(2);
	settle();
	key(globals->key_menu);
	ASSERT_NE(top<bramblet::Main_Menu_GUI>(), nullptr);
	EXPECT_NE(dynamic_cast<bramblet::Menu_Game *>(globals->menu_game), nullptr);
	EXPECT_TRUE(globals->area_game->is_paused()) << "the menu mode holds the map";
	// The binding closes it again; the map goes on.
	key(globals->key_menu);
	settle();
	EXPECT_EQ(count_of<bramblet::Main_Menu_GUI>(), 0);
	EXPECT_EQ(globals->menu_game, nullptr);
	EXPECT_FALSE(globals->area_game->is_paused());
	walk(globals->key_l, 1);
	EXPECT_EQ(lead_tile(), Tile(13, 11));
}
