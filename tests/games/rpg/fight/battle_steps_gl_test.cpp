// The battle-start, hit and multiplier steps over Bramblet's data, on the injected clock: the
// battle handed its transition in, the hit picture's place (a table, mirrored fighters too), the
// hit drawn over an enemy for its animation and then gone, the banner's growth and fading (a
// table) and the banner read back from the screen until it has faded.
#include "games/rpg/support/shell/screens_fixture.h"
#include "rpg_framework/step_harness.h"

#include "rpg/fight/battle_steps.h"

#include "content/sprite.h"
#include "gfx/image.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/battle_game.h"

using namespace screens_test;
using bramblet::Hit_Step;
using bramblet::Multi_Step;
using trestle_test::Fake_Clock;
using trestle_test::Listener;
using trestle_test::Script;

namespace {

// A battle that only counts the transitions it is asked for.
class Counting_Battle : public trestle::Battle_Game {
public:
	Counting_Battle() : Battle_Game("none", 100) {}
	trestle::Battle_Player *create_player(int) override { return nullptr; }
	void start_transition_in() override { transitions_in++; }
	void start_transition_out() override {}
	void start_turn(trestle::Battle_Entity *) override {}
	void draw() override {}
	int transitions_in = 0;
};

// A jellybean standing still at a place of the battle screen.
class Test_Enemy : public trestle::Battle_Enemy {
public:
	explicit Test_Enemy(zin::util::Point<int> at) : Battle_Enemy("jellybean")
	{
		sprite = new zin::gfx::Sprite("jellybean");
		sprite->set_animation("stand_s");
		set_position(at);
	}
	trestle::Battle_Game::Turn *get_turn() override { return nullptr; }
	bool take_turn(trestle::Battle_Game::Turn *) override { return false; }
	zin::util::Point<int> get_turn_order_display_offset() override { return {0, 0}; }
};

class Battle_Steps : public Screens_Suite {
public:
	// Whether any logical pixel of [x0, x1) x [y0, y1) is not black.
	static bool anything_in(int x0, int y0, int x1, int y1)
	{
		for (int y = y0; y < y1; y++) {
			for (int x = x0; x < x1; x++) {
				if (!shows(pixel(x, y), zin::plinth::black, 4)) {
					return true;
				}
			}
		}
		return false;
	}
};

} // namespace

TEST_F(Battle_Steps, StartingABattleHandsItsTransitionInOver)
{
	Counting_Battle battle;
	Script script;
	Listener listener;
	auto *step = script.add(new bramblet::Start_Battle_Step(&battle, script.task), &listener);
	script.tick();
	EXPECT_EQ(battle.transitions_in, 1);
	EXPECT_EQ(listener.told, 1);
	EXPECT_FALSE(script.holds(step));
	script.tick();
	EXPECT_EQ(battle.transitions_in, 1) << "once";
}

TEST_F(Battle_Steps, ABattleNeverStartedGoesWithItsStep)
{
	// A scene thrown away before its battle began (the game ended mid-scene) leaves nothing behind.
	class Noting_Battle : public Counting_Battle {
	public:
		explicit Noting_Battle(bool &deleted) : deleted(deleted) {}
		~Noting_Battle() override { deleted = true; }
		bool &deleted;
	};
	bool deleted = false;
	delete new bramblet::Start_Battle_Step(new Noting_Battle(deleted), nullptr);
	EXPECT_TRUE(deleted);
}

TEST(Hit_Position, CentredOnTheOpaquePixelsTwoLower)
{
	struct Case {
		const char *what;
		zin::util::Point<float> fighter;
		zin::util::Point<int> top_left, bottom_right;
		bool mirrored;
		zin::util::Size<int> hit;
		zin::util::Point<float> want;
	};
	const Case cases[] = {
		{"plain", {100, 40}, {2, 4}, {13, 15}, false, {16, 16}, {99, 43}},
		{"a mirrored fighter at x 30 puts the centre at W - 30", {30, 50}, {0, 0}, {0, 0}, true, {16, 16}, {202, 44}},
		{"mirrored with bounds", {100, 40}, {2, 4}, {13, 15}, true, {16, 16}, {125, 43}},
		{"odd sizes truncate their halves", {10.5f, 20}, {1, 1}, {4, 4}, false, {15, 17}, {5.5f, 16}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const zin::util::Point<float> at = bramblet::hit_position(c.fighter, c.top_left, c.bottom_right, c.mirrored, 240, c.hit);
		EXPECT_FLOAT_EQ(at.x, c.want.x);
		EXPECT_FLOAT_EQ(at.y, c.want.y);
	}
}

TEST_F(Battle_Steps, AHitFlashesOverTheEnemyForItsAnimationThenEnds)
{
	for (bool mirrored : {false, true}) {
		SCOPED_TRACE(mirrored ? "mirrored" : "plain");
		Test_Enemy enemy({100, 40});
		enemy.set_inverse_x(mirrored);
		Script script;
		Listener listener;
		auto *hit = script.add(new Hit_Step(&enemy, 0, script.task), &listener);

		zin::util::Point<int> top_left, bottom_right;
		enemy.get_sprite()->get_current_image()->get_bounds(top_left, bottom_right);
		const zin::util::Point<float> want =
			bramblet::hit_position({100, 40}, top_left, bottom_right, mirrored, 240, {16, 16});
		EXPECT_FLOAT_EQ(hit->get_position().x, want.x);
		EXPECT_FLOAT_EQ(hit->get_position().y, want.y);

		script.tick(); // starts the animation
		const int x = int(want.x), y = int(want.y);
		zin::gfx::clear(zin::plinth::black);
		hit->draw();
		EXPECT_TRUE(anything_in(x, y, x + 16, y + 16)) << "the hit shows over the enemy";
		EXPECT_FALSE(anything_in(0, 0, 240, y)) << "and nowhere above it";

		// The animation's four frames last 220 ms.
		for (int i = 0; i < 30 && script.holds(hit); i++) {
			pass();
			script.tick();
		}
		EXPECT_FALSE(script.holds(hit));
		EXPECT_EQ(listener.told, 1);
	}
}

TEST(Multi_Banner, GrowsByLevelAndFadesOverItsLife)
{
	struct Case {
		int level;
		uint32_t ms;
		float scale, alpha;
	};
	const Case cases[] = {
		{1, 0, 0.5f, 1.0f},
		{1, 750, 0.875f, 0.75f},
		{1, 1500, 1.25f, 0.0f},
		{2, 1500, 1.5f, 0.0f},
		{3, 750, 1.25f, 0.75f},
		{3, 1500, 2.0f, 0.0f},
		{3, 4000, 2.0f, 0.0f},
		{0, 1500, 0.5f, 0.0f},
		{4, 750, 0.5f, 0.75f},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE("level " + std::to_string(c.level) + " at " + std::to_string(c.ms));
		EXPECT_FLOAT_EQ(bramblet::multi_banner_scale(c.level, c.ms), c.scale);
		EXPECT_FLOAT_EQ(bramblet::multi_banner_alpha(c.ms), c.alpha);
	}
}

TEST_F(Battle_Steps, TheBannerShowsUnderThePortraitsUntilItHasFaded)
{
	Script script;
	auto *banner = script.add(new Multi_Step(3, script.task));
	script.tick();
	const uint32_t start = Fake_Clock::now;
	auto portrait = globals->mini_pics.find("pleasant");
	ASSERT_NE(portrait, globals->mini_pics.end());
	const int top = int(135 * 0.05f) + portrait->second->size.h + 2;

	zin::gfx::clear(zin::plinth::black);
	banner->draw_fore();
	EXPECT_TRUE(anything_in(80, top, 160, top + 20)) << "the banner in the middle, under the portraits";
	EXPECT_FALSE(anything_in(0, 0, 240, top)) << "nothing above it";

	Fake_Clock::now = start + 1499;
	script.tick();
	EXPECT_TRUE(script.holds(banner));
	Fake_Clock::now = start + 1500;
	zin::gfx::clear(zin::plinth::black);
	banner->draw_fore();
	EXPECT_FALSE(anything_in(0, 0, 240, 135)) << "faded away";
	script.tick();
	EXPECT_FALSE(script.holds(banner));
}
