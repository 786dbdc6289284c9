// The battle transitions' base on Bramblet's first map, stepped on the injected engine clock: the
// timing and curve table, the way into a battle (no white in its first 187.5 ms, the map's
// entities hidden and given back, the white frame held), the way out of one (black, held), a
// revealing half read back over the battle's picture, and the matrices always put back.
#include "games/rpg/support/shell/scene_fixture.h"

#include "rpg/shell/transition_step.h"

#include "gfx/primitives.h"
#include "gfx/projection.h"

#include <glm/gtc/constants.hpp>

using namespace scene_test;
using bramblet::Transition_Step;
using trestle_test::Fake_Clock;

namespace {

// What the held frames showed, kept beyond the steps (which are deleted as they end).
struct Holds {
	uint32_t start = 0; // the engine clock as the step started
	std::vector<uint32_t> lengths;
	std::vector<gl_test::Pixel> centres;
};

// A transition that records the length of its hold and the centre of the frame it would present,
// instead of presenting it and blocking.
class Recorded_Transition : public Transition_Step {
public:
	Recorded_Transition(bool covering, trestle::Task *task, Holds &holds) : Transition_Step(covering, task), holds(holds)
	{
	}

	void start() override
	{
		Transition_Step::start();
		holds.start = start_time;
	}

protected:
	void present_and_hold(uint32_t ms) override
	{
		holds.lengths.push_back(ms);
		holds.centres.push_back(screens_test::Screens_Suite::pixel(120, 67));
	}

private:
	Holds &holds;
};

const SDL_Color red{255, 0, 0, 255};

// The battle mode's stand-in: its picture is plain red, and it lasts until the test ends it.
class Red_Battle : public trestle::Game {
public:
	bool run() override
	{
		Game::run();
		return true;
	}
	void draw() override
	{
		zin::gfx::draw_filled_rectangle(
			red, {0.0f, 0.0f}, {float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)});
		Game::draw();
	}
};

class Transition : public Scene_Suite {
public:
	void TearDown() override
	{
		if (globals != nullptr && globals->battle_game != nullptr) {
			delete globals->battle_game;
			globals->battle_game = nullptr;
		}
		Scene_Suite::TearDown();
	}

	// A transition in a new scene of `mode`; the next pass starts it.
	Recorded_Transition *begin(bool covering, trestle::Game *mode)
	{
		auto *system = new trestle::System(mode);
		auto *task = new trestle::Task(system);
		auto *step = new Recorded_Transition(covering, task, holds);
		task->get_steps().push_back(step);
		system->get_tasks().push_back(task);
		mode->get_systems().push_back(system);
		return step;
	}
	// Passes until the step has started; its start time.
	uint32_t started()
	{
		for (int i = 0; i < 10 && holds.start == 0; i++) {
			pass();
		}
		EXPECT_NE(holds.start, 0u);
		return holds.start;
	}
	bool alive(trestle::Game *mode) const { return !bramblet::steps_of_kind<Recorded_Transition>(mode).empty(); }

	// Passes of the main loop up to exactly `ms` after `start`.
	void advance_to(uint32_t start, uint32_t ms)
	{
		while (Fake_Clock::now < start + ms) {
			pass(std::min<uint32_t>(17, start + ms - Fake_Clock::now));
		}
	}
	// Passes until the transitions of `mode` have ended; how long after `start` that was.
	uint32_t run_out(trestle::Game *mode, uint32_t start)
	{
		for (int i = 0; i < 200 && alive(mode); i++) {
			pass();
		}
		EXPECT_FALSE(alive(mode));
		return Fake_Clock::now - start;
	}

	// A frame of the battle mode, drawn as the main loop draws one while a battle runs.
	void draw_battle()
	{
		zin::gfx::clear_buffers();
		globals->battle_game->draw_back();
		globals->battle_game->draw();
		globals->battle_game->draw_fore();
		globals->omnipresent_game->draw_fore();
	}

	// The share of a grid of logical pixels that show (nearly) white.
	static float white_share()
	{
		int white = 0, all = 0;
		for (int y = 4; y < 135; y += 9) {
			for (int x = 4; x < 240; x += 9) {
				const gl_test::Pixel p = pixel(x, y);
				white += p.r >= 250 && p.g >= 250 && p.b >= 250;
				all++;
			}
		}
		return float(white) / float(all);
	}

	Holds holds;
};

bool same(const glm::mat4 &a, const glm::mat4 &b)
{
	for (int c = 0; c < 4; c++) {
		for (int r = 0; r < 4; r++) {
			if (std::abs(a[c][r] - b[c][r]) > 1e-5f) {
				return false;
			}
		}
	}
	return true;
}

} // namespace

TEST(Transition_Curves, TheTimingTable)
{
	const float pi = glm::pi<float>();
	struct Case {
		bool covering, battle;
		float p;
		float alpha;
		float scale, angle; // on the way into a battle
	};
	const Case cases[] = {
		{true, false, 0.0f, 0.0f, 1.0f, 0.0f},
		{true, false, 0.1249f, 0.0f, 4.0f * 8.0f * 0.1249f + 1.0f, 0.0f},
		{true, false, 0.125f, 0.0f, 5.0f, 0.0f},
		{true, false, 0.25f, (0.125f / 0.875f) * (0.125f / 0.875f), 3.0f, 0.0f},
		{true, false, 0.5625f, 0.25f, 3.0f, -10.0f * pi * 0.3125f / 0.75f},
		{true, false, 1.0f, 1.0f, 3.0f, -10.0f * pi},
		{true, true, 0.5f, 0.25f, -1.0f, 0.0f},
		{false, true, 0.5f, 0.25f, -1.0f, 0.0f},
		{false, false, 0.25f, 0.5625f, -1.0f, 0.0f},
		{false, false, 1.0f, 0.0f, -1.0f, 0.0f},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.covering ? "covering" : "revealing") + (c.battle ? " with" : " without") +
			" a battle at " + std::to_string(c.p));
		EXPECT_NEAR(bramblet::transition_alpha(c.covering, c.battle, c.p), c.alpha, 1e-5f);
		if (c.scale > 0.0f) {
			EXPECT_NEAR(bramblet::transition_scale(c.p), c.scale, 1e-4f);
			EXPECT_NEAR(bramblet::transition_angle(c.p), c.angle, 1e-4f);
		}
	}

	// White into a battle and as the battle appears; black out of it.
	const SDL_Color w = zin::plinth::white, b = zin::plinth::black;
	auto is = [](SDL_Color a, SDL_Color e) { return a.r == e.r && a.g == e.g && a.b == e.b && a.a == e.a; };
	EXPECT_TRUE(is(bramblet::transition_colour(true, false), w));
	EXPECT_TRUE(is(bramblet::transition_colour(false, true), w));
	EXPECT_TRUE(is(bramblet::transition_colour(true, true), b));
	EXPECT_TRUE(is(bramblet::transition_colour(false, false), b));

	// Progress: the way into a battle shows no white before 187.5 ms.
	EXPECT_FLOAT_EQ(bramblet::transition_progress(0, 1500), 0.0f);
	EXPECT_FLOAT_EQ(bramblet::transition_progress(750, 1500), 0.5f);
	EXPECT_FLOAT_EQ(bramblet::transition_progress(2000, 1500), 1.0f);
	EXPECT_FLOAT_EQ(bramblet::transition_progress(5, 0), 1.0f);
	EXPECT_EQ(bramblet::transition_alpha(true, false, bramblet::transition_progress(187, 1500)), 0.0f);
	EXPECT_GT(bramblet::transition_alpha(true, false, bramblet::transition_progress(188, 1500)), 0.0f);
}

TEST_F(Transition, IntoABattleTheMapZoomsAndTurnsUnderAGrowingWhiteThenTheWhiteIsHeld)
{
	glm::mat4 modelview, projection;
	zin::gfx::get_matrices(modelview, projection);
	ASSERT_TRUE(leader()->is_visible());
	Recorded_Transition *step = begin(true, exploration);
	EXPECT_EQ(step->get_duration(), Transition_Step::into_battle_ms);
	const uint32_t start = started();
	ASSERT_TRUE(alive(exploration));

	advance_to(start, 187);
	draw_scene();
	EXPECT_FALSE(leader()->is_visible()) << "the map's entities are hidden from the first drawing on";
	EXPECT_LT(white_share(), 0.5f) << "no white yet: the map shows";
	glm::mat4 after_draw, after_projection;
	zin::gfx::get_matrices(after_draw, after_projection);
	EXPECT_TRUE(same(after_draw, modelview)) << "the drawing puts the zoom back";

	advance_to(start, 1480);
	EXPECT_TRUE(alive(exploration));
	EXPECT_TRUE(holds.lengths.empty());
	Fake_Clock::now = start + 1499;
	draw_scene();
	EXPECT_EQ(white_share(), 1.0f) << "all but white at the end";

	const uint32_t lasted = run_out(exploration, start);
	EXPECT_GE(lasted, 1500u);
	EXPECT_LT(lasted, 1500u + 34u);
	ASSERT_EQ(holds.lengths, std::vector<uint32_t>{Transition_Step::hold_ms});
	EXPECT_TRUE(shows(holds.centres[0], zin::plinth::white)) << "the held frame is white";
	EXPECT_TRUE(leader()->is_visible()) << "the entities are given back as they were";
	zin::gfx::get_matrices(after_draw, after_projection);
	EXPECT_TRUE(same(after_draw, modelview));
	EXPECT_TRUE(same(after_projection, projection));
}

TEST_F(Transition, EntitiesHiddenBeforeTheTransitionStayHidden)
{
	leader()->set_visible(false);
	begin(true, exploration);
	const uint32_t start = started();
	draw_scene();
	run_out(exploration, start);
	ASSERT_EQ(holds.lengths.size(), 1u);
	EXPECT_FALSE(leader()->is_visible());
}

TEST_F(Transition, OutOfABattleTheScreenDarkensForHalfASecondAndTheBlackIsHeld)
{
	auto *battle = new Red_Battle();
	globals->battle_game = battle;
	Recorded_Transition *step = begin(true, battle);
	EXPECT_EQ(step->get_duration(), Transition_Step::other_ms);
	const uint32_t start = started();

	advance_to(start, 250);
	draw_battle();
	// A quarter of black over the red: three quarters of its strength.
	EXPECT_TRUE(shows(pixel(120, 67), SDL_Color{192, 0, 0, 255}, 4)) << pixel(120, 67).r;
	EXPECT_TRUE(leader()->is_visible()) << "the map is not touched on the way out";

	const uint32_t lasted = run_out(battle, start);
	EXPECT_GE(lasted, 500u);
	EXPECT_LT(lasted, 500u + 34u);
	ASSERT_EQ(holds.lengths, std::vector<uint32_t>{Transition_Step::hold_ms});
	EXPECT_TRUE(shows(holds.centres[0], zin::plinth::black)) << "the held frame is black";
}

TEST_F(Transition, TheBattleAppearsFromUnderTheWhite)
{
	auto *battle = new Red_Battle();
	globals->battle_game = battle;
	Recorded_Transition *step = begin(false, battle);
	EXPECT_EQ(step->get_duration(), Transition_Step::other_ms);
	const uint32_t start = started();

	struct Case {
		uint32_t ms;
		SDL_Color seen;
	};
	const Case cases[] = {
		{0, {255, 255, 255, 255}},
		{250, {255, 62, 62, 255}}, // a quarter of white over red
		{499, {255, 0, 0, 255}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.ms);
		Fake_Clock::now = start + c.ms;
		draw_battle();
		const gl_test::Pixel p = pixel(120, 67);
		EXPECT_TRUE(shows(p, c.seen, 4)) << p.r << "," << p.g << "," << p.b;
	}
	run_out(battle, start);
	EXPECT_TRUE(holds.lengths.empty()) << "only a covering half holds its picture";
}
