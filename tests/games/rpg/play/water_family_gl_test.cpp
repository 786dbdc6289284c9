// The third cave's water and waterfall in the exploration mode, on the game's own maps in a real
// window with the test clock: the maps' layers and tables, the water height following the water's
// animation where the map sets it and left alone where it doesn't, a drop falling on "cave3_1" no
// earlier than 5 s after entering, drawn in palette colour 28 down onto a water cell and ending in
// its ripple, then the next one scheduled; the waterfall's volume by the lead's distance, the sound
// carried from "cave3_4" into "cave3_falls" and "cave3_5" and back and stopped on leaving for
// "cave3_6", stopped behind the menu and while a battle by the falls begins (the encounter the
// pool's or the dry ground's), back at its volume after the battle, behind the falls too.
#include "games/rpg/support/play/play_fixture.h"

#include "rpg/areas/later_areas.h"
#include "rpg/areas/water_family.h"
#include "rpg/enemies/encounters.h"
#include "rpg/screens/main_menu.h"
#include "rpg/shell/milestones.h"

#include "audio/mml.h"
#include "content/tilemap.h"
#include "gfx/image.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Water : public Exploration_Suite {
public:
	void TearDown() override
	{
		if (zin::audio::MML *sound = bramblet::waterfall_sound()) {
			sound->stop();
		}
		Exploration_Suite::TearDown();
	}
	// A new game walked into `name` by a fade, standing on `tile`.
	Open_Area_Game *game_in(const std::string &name, Tile tile)
	{
		Open_Area_Game *mode = new_open_game(globals);
		// The cave's scenes (the elevator's arrival, Wit's joining, the dog tag, Bumper) are over:
		// the maps are visited as a player walks them afterwards.
		for (int scene = bramblet::milestone_elevator_arrived; scene <= bramblet::milestone_bumper_scene; scene++) {
			globals->instance->set_milestone_complete(scene, true);
		}
		go(mode, name, tile);
		return mode;
	}
	void go(Open_Area_Game *mode, const std::string &name, Tile tile)
	{
		area()->set_next_area(name, std::vector<Tile>{tile}, {trestle::DIR_E});
		EXPECT_TRUE(passes_until([&] { return area_name() == name && !mode->changing_areas(); }));
	}
	static trestle::Area *area() { return trestle::globals->area_game->get_current_area(); }
	template <typename Hooks = bramblet::Water_Area_Hooks>
	static Hooks *hooks()
	{
		return dynamic_cast<Hooks *>(area()->get_hooks());
	}
	// Passes until the area is `name` and no change is under way; the waterfall's playing state
	// is read at every one of them and must never drop.
	bool arrive_hearing(Open_Area_Game *mode, const std::string &name)
	{
		bool heard_throughout = true;
		const bool arrived = passes_until([&] {
			heard_throughout = heard_throughout && bramblet::waterfall_sound()->is_playing();
			return area_name() == name && !mode->changing_areas();
		});
		return arrived && heard_throughout;
	}
	// The lead on `tile` finishing a step there, as the map's exits see it.
	static bool step_onto(Tile tile, trestle::Direction facing)
	{
		lead()->set_position(tile);
		lead()->set_offset({0.0f, 0.0f});
		lead()->set_direction(facing, true, false);
		return area()->on_tile(lead());
	}
	static float volume_at(Tile tile)
	{
		lead()->set_position(tile);
		lead()->set_offset({0.0f, 0.0f});
		area()->get_hooks()->run();
		return bramblet::waterfall_sound()->get_master_volume();
	}
};

// The file of a battle's first background frame; empty without one.
struct Backdrop_Of : trestle::Battle_Game {
	static std::string first_frame(const trestle::Battle_Game &battle)
	{
		const std::vector<zin::gfx::Image *> &frames = battle.*(&Backdrop_Of::backgrounds);
		return frames.empty() ? "" : frames[0]->filename;
	}
};

} // namespace

TEST_F(Water, EachMapTakesItsTableAndTheWaterHeightFollowsTheWaterWhereTheMapSetsIt)
{
	Open_Area_Game *mode = game_in("cave3_4", {14, 8});
	ASSERT_NE(hooks(), nullptr);
	EXPECT_EQ(hooks()->get_pre_draw_layers(), std::vector<int>{0});
	EXPECT_EQ(hooks()->get_post_draw_layers(), std::vector<int>{3});
	ASSERT_NE(area()->get_tilemap()->get_animation_data({12, 20}), nullptr);
	EXPECT_NE(area()->get_tilemap()->get_animation_data({1, 33}), nullptr) << "the full table";
	for (const auto &[ms, height] : {std::pair{0.0f, 4.0f}, {520.0f, 3.0f}, {1000.0f, 4.0f}, {1999.0f, 3.0f}}) {
		SCOPED_TRACE(ms);
		zin::gfx::Tilemap::elapsed = ms;
		draw_mode();
		EXPECT_EQ(area()->get_water_height(), height);
	}

	go(mode, "cave3_2", {13, 8});
	EXPECT_EQ(hooks()->tiles, bramblet::Water_Area_Hooks::SHORT_TABLE);
	EXPECT_NE(area()->get_tilemap()->get_animation_data({3, 25}), nullptr);
	EXPECT_EQ(area()->get_tilemap()->get_animation_data({1, 33}), nullptr) << "the short table";
	EXPECT_TRUE(hooks()->get_pre_draw_layers().empty());
	area()->set_water_height(7.0f);
	zin::gfx::Tilemap::elapsed = 520.0f;
	draw_mode();
	EXPECT_EQ(area()->get_water_height(), 7.0f) << "left alone";

	go(mode, "cave3_1", {12, 5});
	EXPECT_EQ(hooks()->tiles, bramblet::Water_Area_Hooks::STILL_WATER);
	EXPECT_EQ(area()->get_tilemap()->get_animation_data({12, 20}), nullptr) << "no animation";
	EXPECT_EQ(hooks()->get_post_draw_layers(), std::vector<int>{6}) << "the top of its seven layers";
	zin::gfx::Tilemap::elapsed = 0.0f;
}

TEST_F(Water, ADropFallsOnWaterNearTheLeadNoEarlierThanFiveSecondsAfterEnteringAndRipples)
{
	// From here all three of the map's drop-water cells show.
	game_in("cave3_1", {14, 6});
	bramblet::Water_Area_Hooks *water = hooks();
	ASSERT_NE(water, nullptr);
	const uint32_t due = water->drops.ripple_time;
	EXPECT_GE(due, Fake_Clock::now - 4000) << "5 s after the map was built on the way in";
	EXPECT_LE(due, Fake_Clock::now + 5000);
	lead()->set_visible(false);
	const zin::util::Point<float> offset = area()->get_centred_offset(lead());
	const SDL_Color drop = zin::plinth::palette[28];

	Fake_Clock::now = due - 1;
	draw_mode();
	EXPECT_FALSE(water->drops.ripple_active);

	// Due: each frame searches (three drop-water cells among the 33 x 19 cells of the window: a
	// hundred tries find one about every other frame) until it is placed on one of them, its fall
	// counted from when it was due.
	Fake_Clock::now = due + 600;
	int frames = 0;
	while (!water->drops.ripple_active && frames < 100) {
		draw_mode();
		frames++;
	}
	ASSERT_TRUE(water->drops.ripple_active);
	const Tile spot = water->drops.ripple_tile;
	EXPECT_TRUE(spot == Tile(9, 3) || spot == Tile(20, 8) || spot == Tile(17, 9)) << spot.x << "," << spot.y;
	EXPECT_EQ(water->drops.ripple_time, due) << "its fall began when it was due";
	const bramblet::Drop_Picture fall =
		bramblet::drop_picture(spot, offset, 600, drop, zin::plinth::tile_size, zin::plinth::screen_size.h);
	ASSERT_EQ(fall.positions.size(), 1u);
	const int x = int(fall.positions[0].x), y = int(fall.positions[0].y);
	if (x >= 0 && x < 240 && y >= 0 && y + 3 < 135) {
		for (int row = y; row < y + 4; row++) {
			EXPECT_TRUE(shows(pixel(x, row), drop)) << "the streak at " << x << "," << row << ": " << pixel(x, row);
		}
	}
	// Further down later in its fall.
	Fake_Clock::now = due + 1150;
	draw_mode();
	const bramblet::Drop_Picture lower =
		bramblet::drop_picture(spot, offset, 1150, drop, zin::plinth::tile_size, zin::plinth::screen_size.h);
	EXPECT_GT(lower.positions[0].y, fall.positions[0].y);
	const int lx = int(lower.positions[0].x), ly = int(lower.positions[0].y);
	ASSERT_TRUE(lx >= 0 && lx < 240 && ly >= 0 && ly + 3 < 135) << "the lead is near, so the spot shows";
	EXPECT_TRUE(shows(pixel(lx, ly + 2), drop)) << pixel(lx, ly + 2);
	gl_test::shoot_window("cave3_1_drop");

	// The ripple at its start sits on the spot's middle; then the drop is over.
	Fake_Clock::now = due + 1200;
	draw_mode();
	const int cx = int(float(16 * spot.x + 8) + offset.x), cy = int(float(16 * spot.y + 8) + offset.y);
	EXPECT_TRUE(shows(pixel(cx, cy), drop)) << pixel(cx, cy);
	Fake_Clock::now = due + 1451;
	draw_mode();
	EXPECT_FALSE(water->drops.ripple_active);
	EXPECT_FALSE(shows(pixel(cx, cy), drop)) << "gone";
	// 25 x 11 tiles: the next one 1000 to 2450 ms later.
	EXPECT_GE(water->drops.ripple_time, Fake_Clock::now + 1000);
	EXPECT_LE(water->drops.ripple_time, Fake_Clock::now + 2450);
}

TEST_F(Water, TheWaterfallGrowsLouderTowardsAFallAndIsSilentFarFromThem)
{
	game_in("cave3_4", {14, 8});
	zin::audio::MML *sound = bramblet::waterfall_sound();
	ASSERT_NE(sound, nullptr);
	EXPECT_TRUE(sound->is_playing());
	const float at_point = 1.0f - std::sqrt(0.5f) / 320.0f;
	EXPECT_NEAR(volume_at({14, 7}), at_point, 1e-4f);
	EXPECT_NEAR(volume_at({23, 7}), at_point, 1e-4f);
	EXPECT_NEAR(volume_at({4, 7}), (320.0f - std::hypot(159.5f, 0.5f)) / 320.0f, 1e-4f) << "about half at 10 tiles";
	EXPECT_NEAR(volume_at({18, 7}), (320.0f - std::hypot(64.5f, 0.5f)) / 320.0f, 1e-4f) << "the nearer fall counts";
	EXPECT_EQ(volume_at({-7, 7}), 0.0f) << "more than 20 tiles from both";

	// Half a tile on: the offset counts.
	lead()->set_position({4, 7});
	lead()->set_offset({0.5f, 0.0f});
	area()->get_hooks()->run();
	EXPECT_NEAR(sound->get_master_volume(), (320.0f - std::hypot(151.5f, 0.5f)) / 320.0f, 1e-4f);
}

TEST_F(Water, TheWaterfallCarriesOverBetweenTheMapsByTheFallsAndStopsBeyondThem)
{
	Open_Area_Game *mode = game_in("cave3_4", {14, 8});
	zin::audio::MML *sound = bramblet::waterfall_sound();
	ASSERT_TRUE(sound->is_playing());

	// Through the waterfall's door and back.
	ASSERT_TRUE(step_onto({22, 6}, trestle::DIR_N));
	EXPECT_TRUE(hooks<bramblet::Waterfall_Area_Hooks>()->keep_waterfall);
	ASSERT_TRUE(arrive_hearing(mode, "cave3_falls"));
	EXPECT_EQ(lead_tile(), Tile(4, 9)) << "arrived on (4, 10), on the map's edge, and walked one tile in";
	auto *falls = hooks<bramblet::Waterfall_Area_Hooks>();
	ASSERT_NE(falls, nullptr);
	EXPECT_FALSE(falls->keep_waterfall) << "new hooks";
	EXPECT_TRUE(falls->sound_points.empty());
	EXPECT_FLOAT_EQ(sound->get_master_volume(), float(zin::plinth::sfx_volume)) << "no sound points: as played";
	step_onto({4, 9}, trestle::DIR_N);
	ASSERT_TRUE(step_onto({4, 10}, trestle::DIR_S));
	ASSERT_TRUE(arrive_hearing(mode, "cave3_4"));
	EXPECT_EQ(lead_tile(), Tile(22, 7));

	// East into "cave3_5" and back west.
	ASSERT_TRUE(step_onto({34, 8}, trestle::DIR_E));
	ASSERT_TRUE(arrive_hearing(mode, "cave3_5"));
	ASSERT_TRUE(step_onto({0, 17}, trestle::DIR_W));
	ASSERT_TRUE(arrive_hearing(mode, "cave3_4"));

	// West into "cave3_3": no more falls.
	ASSERT_TRUE(step_onto({0, 8}, trestle::DIR_W));
	EXPECT_FALSE(hooks<bramblet::Waterfall_Area_Hooks>()->keep_waterfall);
	ASSERT_TRUE(passes_until([&] { return area_name() == "cave3_3" && !mode->changing_areas(); }));
	EXPECT_FALSE(sound->is_playing());

	// And from "cave3_5" on to "cave3_6".
	go(mode, "cave3_5", {20, 8});
	EXPECT_TRUE(sound->is_playing()) << "entering plays it";
	ASSERT_TRUE(step_onto({31, 8}, trestle::DIR_E));
	ASSERT_TRUE(passes_until([&] { return area_name() == "cave3_6" && !mode->changing_areas(); }));
	EXPECT_FALSE(sound->is_playing());
}

TEST_F(Water, TheMenuAndABattleStopTheWaterfall)
{
	Open_Area_Game *mode = game_in("cave3_5", {16, 10});
	zin::audio::MML *sound = bramblet::waterfall_sound();
	ASSERT_TRUE(sound->is_playing());
	settle();
	key(globals->key_menu);
	ASSERT_NE(top<bramblet::Main_Menu_GUI>(), nullptr);
	settle();
	EXPECT_FALSE(sound->is_playing()) << "behind the menu";
	key(globals->key_menu);
	settle();
	EXPECT_TRUE(sound->is_playing()) << "the menu closed";
	EXPECT_FALSE(mode->is_paused());

	// A battle, standing in the pool (15, 7, 3, 12) and then on dry ground: each stops the falls;
	// after it the exploration mode plays them again, silent until the map's next tick gives back
	// the volume of the lead's distance.
	EXPECT_TRUE(area()->has_battles());
	using Types = std::set<std::type_index>;
	const Types in_water = {typeid(bramblet::Battle_6Snapper), typeid(bramblet::Battle_1Thirsty),
		typeid(bramblet::Battle_2Aura)};
	const Types on_land = {typeid(bramblet::Battle_3Bone), typeid(bramblet::Battle_1CutiePie1Bone),
		typeid(bramblet::Battle_2Aura)};
	const struct {
		Tile tile;
		const Types *types;
		const char *aura_backdrop;
	} places[] = {{{16, 10}, &in_water, "battle_bgs/cave3water-1.tga"}, {{20, 12}, &on_land, "battle_bgs/cave3-1.tga"}};
	for (const auto &[tile, types, aura_backdrop] : places) {
		SCOPED_TRACE(std::to_string(tile.x) + "," + std::to_string(tile.y));
		const float volume = volume_at(tile);
		ASSERT_GT(volume, 0.0f);
		Types seen;
		for (int i = 0; i < 8; i++) {
			std::unique_ptr<trestle::Battle_Game> battle(area()->get_random_battle());
			ASSERT_NE(battle, nullptr);
			seen.insert(typeid(*battle));
			if (typeid(*battle) == typeid(bramblet::Battle_2Aura)) {
				EXPECT_NE(Backdrop_Of::first_frame(*battle).find(aura_backdrop), std::string::npos)
					<< Backdrop_Of::first_frame(*battle);
			}
			EXPECT_FALSE(sound->is_playing()) << "a battle begins";
			mode->battle_ended(nullptr);
			EXPECT_TRUE(sound->is_playing()) << "the battle is over";
			EXPECT_EQ(sound->get_master_volume(), 0.0f);
			area()->get_hooks()->run();
			EXPECT_FLOAT_EQ(sound->get_master_volume(), volume);
		}
		EXPECT_EQ(seen, *types);
	}
}

TEST_F(Water, BehindTheFallsABattleEndsWithTheWaterfallPlayingAsOnEntering)
{
	// "cave3_falls" sets no volume of its own: after a battle it plays as entering played it, not
	// silent until the party leaves.
	Open_Area_Game *mode = game_in("cave3_falls", {4, 9});
	zin::audio::MML *sound = bramblet::waterfall_sound();
	ASSERT_NE(sound, nullptr);
	ASSERT_GT(float(zin::plinth::sfx_volume), 0.0f);
	EXPECT_FLOAT_EQ(sound->get_master_volume(), float(zin::plinth::sfx_volume));
	std::unique_ptr<trestle::Battle_Game> battle(area()->get_random_battle());
	ASSERT_NE(battle, nullptr);
	EXPECT_FALSE(sound->is_playing()) << "a battle begins";
	mode->battle_ended(nullptr);
	EXPECT_TRUE(sound->is_playing()) << "the battle is over";
	EXPECT_FLOAT_EQ(sound->get_master_volume(), float(zin::plinth::sfx_volume));
	area()->get_hooks()->run();
	EXPECT_FLOAT_EQ(sound->get_master_volume(), float(zin::plinth::sfx_volume)) << "and stays so";
}
