// The steps that move and turn a map entity, timed on a stepped clock without a running game:
// a jump along its arc, a turn, a slide of the offset in equal runs worked out when the step is
// made, the setters that act as they start, and every step kind given no entity at all.
#include "rpg_framework/entity_steps.h"

#include "core/plinth_state.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "step_harness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace trestle_test;
using trestle::Map_Entity;

namespace {

class Entity_Steps : public testing::Test {
protected:
	void SetUp() override { Fake_Clock::now = 1000; }

	Fake_Clock clock;
	Script script;
	Listener listener;
	Map_Entity entity{"Pip"};
};

TEST_F(Entity_Steps, AnArcLiftsTheEntityHalfwayAndLandsItExactly)
{
	auto *arc = script.add(new trestle::Offset_Arc_Step(&entity, {0.0f, 0.0f}, {1.0f, 0.0f}, 0.5f, 500, script.task), &listener);
	script.tick();
	EXPECT_FLOAT_EQ(entity.get_offset().x, 0.0f);
	EXPECT_FLOAT_EQ(entity.get_offset().y, 0.0f);

	Fake_Clock::now = 1250;
	script.tick();
	EXPECT_FLOAT_EQ(entity.get_offset().x, 0.5f);
	EXPECT_FLOAT_EQ(entity.get_offset().y, -0.5f) << "y points down: the entity is lifted";
	EXPECT_EQ(listener.told, 0);

	Fake_Clock::now = 1500;
	script.tick();
	EXPECT_EQ(entity.get_offset().x, 1.0f);
	EXPECT_EQ(entity.get_offset().y, 0.0f);
	EXPECT_EQ(listener.told, 1);
	EXPECT_FALSE(script.holds(arc));

	EXPECT_FLOAT_EQ(trestle::arc_offset({0.0f, 1.0f}, {0.0f, -1.0f}, 2.0f, 0.5f).y, -2.0f);
}

TEST_F(Entity_Steps, ATurnRunsLinearlyToItsExactEnd)
{
	script.add(new trestle::Change_Angle_Step(&entity, 0.0f, 2.0f, 1000, script.task), &listener);
	script.tick();
	EXPECT_EQ(entity.get_angle(), 0.0f);
	Fake_Clock::now = 1250;
	script.tick();
	EXPECT_FLOAT_EQ(entity.get_angle(), 0.5f);
	Fake_Clock::now = 2100;
	script.tick();
	EXPECT_EQ(entity.get_angle(), 2.0f);
	EXPECT_EQ(listener.told, 1);
}

TEST_F(Entity_Steps, AnOffsetSlidesInEqualRunsWithoutADoneSignal)
{
	struct Case {
		const char *what;
		zin::util::Point<float> from, to;
		float speed;
		std::vector<float> ys; // the offset's y after each run
	};
	const Case cases[] = {
		{"two tiles at one a run", {0.0f, 0.0f}, {0.0f, 2.0f}, 1.0f, {2.0f / 3.0f, 4.0f / 3.0f, 2.0f}},
		{"upwards", {0.0f, 0.5f}, {0.0f, -0.5f}, 0.4f, {0.5f - 1.0f / 3.0f, 0.5f - 2.0f / 3.0f, -0.5f}},
		{"no speed: there at once", {0.0f, 0.0f}, {0.0f, 3.0f}, 0.0f, {3.0f}},
		{"already there", {0.0f, 1.0f}, {0.0f, 1.0f}, 1.0f, {1.0f}},
	};
	for (const Case &c : cases) {
		Script sliding;
		entity.set_offset(c.from);
		auto *slide = sliding.add(new trestle::Slide_Entity_Offset_Step(&entity, c.to, c.speed, sliding.task), &listener);
		EXPECT_EQ(slide->get_runs_left(), int(c.ys.size())) << c.what;
		for (float y : c.ys) {
			sliding.tick();
			EXPECT_NEAR(entity.get_offset().y, y, 1e-5) << c.what;
		}
		EXPECT_EQ(entity.get_offset().y, c.to.y) << c.what << ": the last run sets the target exactly";
		EXPECT_FALSE(sliding.holds(slide)) << c.what;
	}
	EXPECT_EQ(listener.told, 0);

	// The way is divided when the step is made, from the offset the entity has then.
	entity.set_offset({0.0f, 0.0f});
	script.add(new trestle::Slide_Entity_Offset_Step(&entity, {0.0f, 2.0f}, 1.0f, script.task));
	entity.set_offset({0.0f, 1.0f});
	script.tick();
	EXPECT_NEAR(entity.get_offset().y, 1.0f + 2.0f / 3.0f, 1e-5);
}

TEST_F(Entity_Steps, SettersActAsTheyStartAndEndInTheirFirstTick)
{
	entity.set_visible(true);
	script.add(new trestle::Set_Solid_Step(&entity, false, script.task), &listener);
	auto *other = script.add_task();
	script.add(new trestle::Set_Visible_Step(&entity, false, other), &listener);
	auto *third = script.add_task();
	script.add(new trestle::Set_Direction_Step(&entity, trestle::DIR_W, false, false, third), &listener);
	script.tick();
	EXPECT_FALSE(entity.is_solid());
	EXPECT_FALSE(entity.is_visible());
	EXPECT_EQ(entity.get_direction(), trestle::DIR_W);
	EXPECT_EQ(listener.told, 3);
	EXPECT_TRUE(script.finished());
}

// A script that looks up an entity its save lost hands the step null: each kind logs one line and
// ends in its first tick, telling its monitors as its own end would. A wait for several entities
// waits for the others, here already on their tiles.
TEST_F(Entity_Steps, EveryKindGivenNoEntityLogsAndEnds)
{
	using trestle::Task;
	struct Case {
		const char *kind;
		std::function<trestle::Step *(Task *)> make;
		int signals; // the done signals its own end sends
		const char *log = "has no entity to act on; it ends";
	};
	const Case cases[] = {
		{"Set_Direction_Step", [](Task *t) { return new trestle::Set_Direction_Step(nullptr, trestle::DIR_W, true, false, t); }, 1},
		{"Set_Animation_Step", [](Task *t) { return new trestle::Set_Animation_Step(nullptr, "walk_s", t); }, 1},
		{"Set_Solid_Step", [](Task *t) { return new trestle::Set_Solid_Step(nullptr, false, t); }, 1},
		{"Set_Visible_Step", [](Task *t) { return new trestle::Set_Visible_Step(nullptr, false, t); }, 1},
		{"Delete_Map_Entity_Step", [](Task *t) { return new trestle::Delete_Map_Entity_Step(nullptr, t); }, 1},
		{"Change_Angle_Step", [](Task *t) { return new trestle::Change_Angle_Step(nullptr, 0.0f, 1.0f, 500, t); }, 1},
		{"Offset_Arc_Step", [](Task *t) { return new trestle::Offset_Arc_Step(nullptr, {0.0f, 0.0f}, {1.0f, 0.0f}, 0.5f, 500, t); }, 1},
		{"Slide_Entity_Offset_Step", [](Task *t) { return new trestle::Slide_Entity_Offset_Step(nullptr, {0.0f, 2.0f}, 0.5f, t); }, 0},
		{"Slide_Entity_Step", [](Task *t) { return new trestle::Slide_Entity_Step(nullptr, {4, 4}, 2.0f, t); }, 1},
		{"A_Star_Step", [](Task *t) { return new trestle::A_Star_Step(nullptr, {4, 4}, t); }, 1},
		{"Check_Positions_Step", [this](Task *t) {
			return new trestle::Check_Positions_Step({&entity, nullptr}, {{0, 0}, {3, 3}}, true, t);
		}, 1, "is missing one of its entities; it waits for the others"},
	};
	const int old_level = zin::plinth::error_level;
	zin::plinth::error_level = 2;
	for (const Case &c : cases) {
		Script lost;
		Listener heard;
		trestle::Step *step = lost.add(c.make(lost.task), &heard);
		testing::internal::CaptureStdout();
		lost.tick();
		const std::string log = testing::internal::GetCapturedStdout();
		EXPECT_FALSE(lost.holds(step)) << c.kind << " ends in its first tick";
		EXPECT_EQ(heard.told, c.signals) << c.kind;
		EXPECT_EQ(log, std::string(c.kind) + " " + c.log + "\n");
	}
	zin::plinth::error_level = old_level;
}

} // namespace
