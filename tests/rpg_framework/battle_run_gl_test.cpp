// Whole battles between scripted fighters run by the framework's main loop under the injected
// clock, from the intro to victory, to a defeat that ends the game, and to running away, with
// their messages in order; and what a battle draws, read back: the background centred, fighters,
// a shadow, and an enemy crumbling away through its death fade.
#include "battle_fixture.h"

#include "support/image.h"

#include "content/notification.h"
#include "rpg_framework/main_loop.h"
#include "rpg_framework/omnipresent.h"

#include <algorithm>

using namespace battle_test;

namespace {

class Battle_Run : public Battle_Suite {
protected:
	void SetUp() override
	{
		Battle_Suite::SetUp();
		trestle::last_screen_size = zin::plinth::screen_size;
		SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
	}

	// The game's start of an encounter: a map to come back to, a battle in the global slot.
	Fake_Battle *encounter(std::vector<int> hit_points, int gold)
	{
		globals->area_game = new trestle_test::Rec_Area("area", log);
		map_music = new zin::audio::MML("sfx/chest.mml");
		map_music->play(1.0f, true);
		zin::plinth::music = map_music;
		return start_battle(std::move(hit_points), gold);
	}
	// Main-loop passes 16 ms apart until `done` holds; answers whether it did within `ms`.
	bool run_until(const std::function<bool()> &done, int ms = 30000)
	{
		for (int t = 0; t < ms; t += 16) {
			if (done()) {
				return true;
			}
			Fake_Clock::now += 16;
			trestle::internal::loop_pass(state);
		}
		return done();
	}
	// Lines of the log that are the battle's (not the map's or screens').
	Log battle_lines()
	{
		Log out;
		for (const std::string &line : take()) {
			if (line.rfind("area", 0) != 0 && line.rfind("title", 0) != 0) {
				out.push_back(line);
			}
		}
		return out;
	}
	bool battle_over() { return globals->battle_game == nullptr; }

	trestle::internal::Loop_State state;
	zin::audio::MML *map_music = nullptr;
};

TEST_F(Battle_Run, FromTheIntroToVictory)
{
	Fake_Battle *b = encounter({30, 30}, 0);
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	Fake_Enemy *e1 = b->add_test_enemy("E1", 10, 70);
	b->gold = 25;
	b->player(0)->script.plans.push_back(Plan{.targets = {e1}, .ticks = 5, .damage = 10});
	b->player(0)->script.plans.push_back(Plan{.targets = {e0}, .ticks = 5, .damage = 10});
	e0->script.plans.push_back(Plan{.targets = {b->player(1)}, .ticks = 4, .damage = 3});
	const uint32_t begun = Fake_Clock::now;

	ASSERT_TRUE(run_until([&] { return std::find(log.begin(), log.end(), "startup") != log.end(); }));
	EXPECT_GE(Fake_Clock::now - begun, trestle::Battle_Game::INTRO_MS);
	ASSERT_TRUE(run_until([&] { return !battle_globals->dialogues.empty(); }));
	EXPECT_EQ(zin::plinth::music->get_name(), "music/victory.mml");
	EXPECT_EQ(globals->instance->players[1].base.hp, 27);
	EXPECT_EQ(battle_globals->texts(), std::vector<std::string>{"Won 25 gold!"});
	EXPECT_FALSE(run_until([&] { return battle_over(); }, 500)) << "the message waits to be read";

	battle_globals->dismiss();
	ASSERT_TRUE(run_until([&] { return battle_over(); }));
	// The second blow waits for the first to end; the enemy's ends sooner.
	EXPECT_EQ(battle_lines(), (Log{"startup", "start P0", "start E0", "E0 hit done", "P0 hit done", "start P0",
		"P0 hit done", "transition out"}));
	EXPECT_EQ(globals->instance->get_gold(), 25);
	EXPECT_EQ(zin::plinth::music, map_music) << "back to the map's music";
	EXPECT_NE(globals->area_game, nullptr);
}

TEST_F(Battle_Run, FromTheIntroToADefeatThatEndsTheGame)
{
	Fake_Battle *b = encounter({8, 8}, 500);
	Fake_Enemy *e0 = b->add_test_enemy("E0", 50, 40);
	e0->script.plans.push_back(Plan{.targets = {b->player(0)}, .ticks = 3, .damage = 8});
	e0->script.plans.push_back(Plan{.targets = {b->player(1)}, .ticks = 3, .damage = 8});

	ASSERT_TRUE(run_until([&] { return zin::gfx::get_current_notification() == "Game over"; }));
	EXPECT_EQ(zin::plinth::music->get_name(), "music/gameover.mml");
	EXPECT_TRUE(globals->omnipresent_game->is_fading());
	const uint32_t over = Fake_Clock::now;
	ASSERT_TRUE(run_until([&] { return battle_over(); }, 12000));
	EXPECT_GE(Fake_Clock::now - over, uint32_t(globals->gameover_timeout) - 16);
	EXPECT_EQ(globals->area_game, nullptr);
	EXPECT_FALSE(globals->omnipresent_game->is_fading()) << "the main loop ends the fade with the battle";
	EXPECT_TRUE(battle_globals->dialogues.empty()) << "no messages after a game over";
	// With nothing left running the game is over: the title screen is asked for.
	run_until([&] { return globals->instance == nullptr; }, 200);
	EXPECT_EQ(globals->instance, nullptr);
	EXPECT_GE(globals->title_requests, 1);
	EXPECT_EQ(battle_lines(), (Log{"startup", "start E0", "E0 hit done", "start E0", "E0 hit done"}));
	zin::gfx::cancel_all_notifications();
}

TEST_F(Battle_Run, FromTheIntroToRunningAway)
{
	Fake_Battle *b = encounter({30}, 400);
	Fake_Enemy *e0 = b->add_test_enemy("E0", 50, 40);
	e0->script.plans.push_back(Plan{.targets = {b->player(0)}, .ticks = 30, .damage = 5});
	e0->script.plans.push_back(Plan{.targets = {b->player(0)}, .ticks = 30, .damage = 5});
	b->player(0)->script.plans.push_back(Plan{.ticks = 10, .name = "run", .run_away = true});

	ASSERT_TRUE(run_until([&] { return !battle_globals->dialogues.empty(); }));
	const std::string text = battle_globals->texts()[0];
	ASSERT_EQ(text.rfind("Lost ", 0), 0u) << text;
	const int lost = std::stoi(text.substr(5));
	EXPECT_GE(lost, 20);
	EXPECT_LE(lost, 30);
	EXPECT_EQ(globals->instance->get_gold(), 400 - lost);
	EXPECT_EQ(globals->instance->players[0].base.hp, 30) << "the enemy's blow never landed";
	battle_globals->dismiss();
	ASSERT_TRUE(run_until([&] { return battle_over(); }));
	// The enemy's blow at the one running waited behind the run and was dropped when the fight was
	// decided.
	EXPECT_EQ(battle_lines(), (Log{"startup", "start P0", "P0 run done", "transition out"}));
}

// What the battle draws, read back from a canvas of the logical screen.
class Battle_Drawing : public Battle_Suite {
protected:
	image_test::Picture draw()
	{
		image_test::Canvas canvas(240, 135);
		canvas.begin();
		battle()->draw();
		return canvas.read();
	}
	static bool near(gl_test::Pixel p, gl_test::Pixel q, int tolerance = 6)
	{
		return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance;
	}
	// The pixels of the enemy's visible rectangle that show the background.
	static int background_showing(const image_test::Picture &picture, zin::util::Point<int> at)
	{
		int count = 0;
		for (int y = 2; y < 16; y++) {
			for (int x = 4; x < 12; x++) {
				count += near(picture.get(at.x + x, at.y + y), field, 0);
			}
		}
		return count;
	}
	static constexpr gl_test::Pixel field{0x20, 0x30, 0x60, 255};
	static constexpr gl_test::Pixel band{0x40, 0x60, 0xa0, 255};
	static constexpr gl_test::Pixel enemy{0x30, 0xc0, 0x40, 255};
	static constexpr gl_test::Pixel fighter{0xe0, 0xa0, 0x20, 255};
};

TEST_F(Battle_Drawing, TheBackgroundFightersAndShadowAndAnEnemyFadingOut)
{
	Fake_Battle *b = start_battle({30, 30});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	const zin::util::Point<int> at = e0->get_position();
	zin::gfx::Image shadow("battle_test/shadow.tga");
	globals->shadow_image = &shadow;
	e0->set_shadow({8, 4});

	image_test::Picture alive = draw();
	EXPECT_EQ(alive.get(25, 20), field) << "the first frame, centred";
	EXPECT_EQ(alive.get(120, 17 + 50), band);
	EXPECT_EQ(alive.get(10, 10).a, 0) << "outside the background";
	EXPECT_EQ(alive.get(at.x + 6, at.y + 8), enemy);
	EXPECT_EQ(alive.get(at.x + 1, at.y + 8), field) << "the enemy's clear columns";
	EXPECT_EQ(alive.get(180 + 6, 38 + 8), fighter) << "the first of two members";
	EXPECT_EQ(background_showing(alive, at), 0);
	// The shadow darkens the ground under the enemy's feet by a third.
	const gl_test::Pixel under = alive.get(at.x + 8, at.y + 16);
	EXPECT_TRUE(near(under, gl_test::Pixel{0x20 * 2 / 3, 0x30 * 2 / 3, 0x60 * 2 / 3, 255}, 3)) << under;

	e0->take_hit(nullptr, 10);
	image_test::Picture dying = draw();
	EXPECT_EQ(background_showing(dying, at), 0) << "the fade begins whole";
	EXPECT_FALSE(near(dying.get(at.x + 6, at.y + 8), enemy, 2)) << "tinted toward the death colour";
	EXPECT_TRUE(near(dying.get(at.x + 8, at.y + 16), field, 0)) << "the dying cast no shadow";

	Fake_Clock::now += 500;
	const int halfway = background_showing(draw(), at);
	EXPECT_GT(halfway, 10);
	EXPECT_LT(halfway, 8 * 14 - 10) << "some pixels gone, some left";
	EXPECT_FALSE(e0->is_dead());

	Fake_Clock::now += 500;
	EXPECT_EQ(background_showing(draw(), at), 8 * 14) << "every pixel gone";
	EXPECT_TRUE(e0->is_dead());
	globals->shadow_image = nullptr;
}

TEST_F(Battle_Drawing, DecorationsSitRightOfAnEnemyAndLeftOfAMember)
{
	Fake_Battle *b = start_battle({30, 30});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	int side = -1;
	// The enemy's picture is visible from (4, 2) to (11, 15), the member's from (2, 0) to (13, 15).
	EXPECT_EQ(e0->get_decoration_offset(5, {1, 2}, &side), zin::util::Point<int>(40 + 1 + 11, 40 + 2 + 2));
	EXPECT_EQ(side, 0);
	EXPECT_EQ(b->player(0)->get_decoration_offset(5, {1, 2}, &side), zin::util::Point<int>(180 + 2 - 5 - 1, 38 + 2));
	EXPECT_EQ(side, 1);
	EXPECT_EQ(b->player(1)->get_decoration_offset(5, {1, 2}, nullptr), zin::util::Point<int>(196 + 2 - 5 - 1, 56 + 2));
}

} // namespace
