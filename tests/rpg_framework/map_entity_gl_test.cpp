// Map entities with real figures: the facing animations (walking, standing, jumping; a running
// cycle is not restarted), the speed through a jump, visibility, a saved sprite read back, and a
// save of the first format whose speed is not read.
#include "area_fixture.h"

#include "rpg_framework/instance.h"

using namespace trestle_test;
using trestle::Map_Entity;

namespace {

class Entity : public Area_Suite {
protected:
	void SetUp() override
	{
		Area_Suite::SetUp();
		entity.set_sprite(new zin::gfx::Sprite("walker"));
	}
	std::string animation() { return entity.get_sprite()->get_animation(); }

	Map_Entity entity{"walker"};
	Fake_Clock clock;
};

TEST_F(Entity, FacingChoosesTheWalkingOrStandingAnimation)
{
	struct Case {
		trestle::Direction direction;
		bool moving, jumping;
		const char *expected;
	};
	const Case cases[] = {
		{trestle::DIR_N, false, false, "stand_n"}, {trestle::DIR_E, false, false, "stand_e"},
		{trestle::DIR_S, true, false, "walk_s"},   {trestle::DIR_W, true, false, "walk_w"},
		{trestle::DIR_E, true, true, "jump_e"},    {trestle::DIR_W, true, true, "jump_w"},
		{trestle::DIR_N, true, true, "walk_n"},    {trestle::DIR_S, false, true, "stand_s"},
	};
	for (const Case &c : cases) {
		entity.set_jumping(c.jumping);
		entity.set_direction(c.direction, true, c.moving);
		EXPECT_EQ(entity.get_direction(), c.direction);
		EXPECT_EQ(animation(), c.expected) << c.direction << " moving " << c.moving << " jumping " << c.jumping;
	}

	// No direction: the facing changes, the animation stays.
	entity.set_direction(trestle::DIR_NONE, true, true);
	EXPECT_EQ(entity.get_direction(), trestle::DIR_NONE);
	EXPECT_EQ(animation(), "stand_s");
	// Without `set_animation` only the facing changes.
	entity.set_direction(trestle::DIR_E, false, true);
	EXPECT_EQ(animation(), "stand_s");
}

TEST_F(Entity, ARunningWalkCycleIsNotRestarted)
{
	entity.set_direction(trestle::DIR_E, true, true);
	for (int tick = 0; tick < 5; tick++) {
		entity.get_sprite()->update();
	}
	const uint32_t elapsed = entity.get_sprite()->get_elapsed();
	ASSERT_GT(elapsed, 0u);
	entity.set_direction(trestle::DIR_E, true, true);
	EXPECT_EQ(entity.get_sprite()->get_elapsed(), elapsed);
}

TEST_F(Entity, FacingAnotherEntity)
{
	Map_Entity other("other");
	entity.set_position({4, 4});
	other.set_position({7, 2});
	entity.face(&other, false);
	EXPECT_EQ(entity.get_direction(), trestle::DIR_E) << "x decides first";
	other.set_position({4, 1});
	entity.face(&other, true);
	EXPECT_EQ(entity.get_direction(), trestle::DIR_N);
	EXPECT_EQ(animation(), "walk_n");
}

// A jump animation of four 100 ms frames: no movement for the take-off (200 ms), then one tile over
// the remaining 200 ms at 16 ms a tick.
TEST_F(Entity, AJumpHoldsStillThenCrossesATile)
{
	entity.set_speed(0.075f);
	entity.set_jumping(true);
	entity.set_direction(trestle::DIR_E, true, true);
	EXPECT_FLOAT_EQ(entity.get_speed(), 0.0f);
	Fake_Clock::now += 199;
	EXPECT_FLOAT_EQ(entity.get_speed(), 0.0f);
	Fake_Clock::now += 1;
	EXPECT_FLOAT_EQ(entity.get_speed(), 0.08f);

	// An animation whose name is not a jump's keeps the entity's speed.
	entity.get_sprite()->set_animation("hop");
	EXPECT_FLOAT_EQ(entity.get_speed(), 0.075f);
	entity.set_jumping(false);
	entity.set_direction(trestle::DIR_E, true, true);
	EXPECT_FLOAT_EQ(entity.get_speed(), 0.075f);
}

TEST_F(Entity, VisibilityRemembersOneStep)
{
	entity.set_visible(false);
	entity.set_was_visible();
	EXPECT_TRUE(entity.is_visible());
	entity.set_visible(false);
	entity.set_visible(false);
	entity.set_was_visible();
	EXPECT_FALSE(entity.is_visible()) << "the second hide remembered a hidden entity";
}

TEST_F(Entity, ASavedSpriteComesBackWithItsAnimation)
{
	entity.set_direction(trestle::DIR_W, true, true);
	const std::string text = entity.save();
	auto json = read_json("{\"walker\": {" + text + "}}");
	Map_Entity again(json->get_root()->children.at(0));
	ASSERT_NE(again.get_sprite(), nullptr);
	EXPECT_EQ(again.get_sprite()->get_animation(), "walk_w");
	EXPECT_EQ(again.save(), text);
}

// The first save format kept no meaningful speed: it is not read from such a save.
TEST_F(Entity, ASaveOfTheFirstFormatKeepsTheDefaultSpeed)
{
	auto saved_game = read_json("{\"game\": {\"version\": 0}, \"players\": []}");
	make_game(saved_game->get_root());
	EXPECT_EQ(globals->instance->get_version(), 0);
	auto json = read_json("{\"walker\": {\"speed\": 0.5,}}");
	EXPECT_FLOAT_EQ(Map_Entity(json->get_root()->children.at(0)).get_speed(), 0.075f);

	auto later = read_json("{\"game\": {\"version\": 1}, \"players\": []}");
	make_game(later->get_root());
	EXPECT_FLOAT_EQ(Map_Entity(json->get_root()->children.at(0)).get_speed(), 0.5f);
}

} // namespace
