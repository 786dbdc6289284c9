// The entity steps that need a map or a sprite: a smooth slide to another tile that stands still
// while a dialogue is open, removing an entity from its area, and setting an animation.
#include "area_fixture.h"

#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/entity_steps.h"
#include "step_harness.h"

using namespace trestle_test;

namespace {

class Entity_Steps_On_A_Map : public Area_Suite {
protected:
	void SetUp() override
	{
		Area_Suite::SetUp();
		area = start_new_game();
		take();
	}
	void TearDown() override
	{
		script.reset();
		Area_Suite::TearDown();
	}

	trestle::Area *area = nullptr;
	Listener listener;
	std::unique_ptr<Script> script = std::make_unique<Script>();
};

TEST_F(Entity_Steps_On_A_Map, ASlideGlidesToItsTileAndWaitsOutDialogues)
{
	Rec_Entity *pip = place(area, "Pip", {2, 2});
	pip->set_sprite(new zin::gfx::Sprite("walker"));
	auto *slide = script->add(new trestle::Slide_Entity_Step(pip, {4, 2}, 8.0f, script->task), &listener);

	// 16-pixel tiles at 8 pixels a run: half a tile each time, put down exactly on arrival.
	script->tick();
	EXPECT_EQ(pip->get_position().x, 2);
	EXPECT_FLOAT_EQ(pip->get_offset().x, 0.5f);
	globals->dialogue_open = true;
	for (int i = 0; i < 5; i++) {
		script->tick();
	}
	EXPECT_FLOAT_EQ(pip->get_offset().x, 0.5f) << "a dialogue holds it";
	EXPECT_FALSE(pip->get_sprite()->is_started());
	globals->dialogue_open = false;
	script->tick();
	EXPECT_TRUE(pip->get_sprite()->is_started());
	EXPECT_EQ(pip->get_position().x, 3);
	EXPECT_FLOAT_EQ(pip->get_offset().x, 0.0f);
	script->tick();
	EXPECT_FLOAT_EQ(pip->get_offset().x, 0.5f);
	EXPECT_EQ(listener.told, 0);
	script->tick();
	EXPECT_EQ(pip->get_position().x, 4);
	EXPECT_EQ(pip->get_offset().x, 0.0f);
	EXPECT_FALSE(script->holds(slide));
	EXPECT_EQ(listener.told, 1);

	// Upwards and left at once, along the straight line.
	auto *diagonal = script->add(new trestle::Slide_Entity_Step(pip, {1, 0}, 100.0f, script->task));
	script->tick();
	EXPECT_FALSE(script->holds(diagonal));
	EXPECT_EQ(pip->get_position().x, 1);
	EXPECT_EQ(pip->get_position().y, 0);
}

TEST_F(Entity_Steps_On_A_Map, AnEntityIsRemovedFromItsAreaAndDeleted)
{
	place(area, "Pip", {2, 2});
	auto *removal = script->add(new trestle::Delete_Map_Entity_Step(area->find_entity("Pip"), script->task), &listener);
	script->tick();
	EXPECT_EQ(area->find_entity("Pip"), nullptr);
	EXPECT_EQ(take(), Log{"remove Pip"}) << "the area's script is told";
	EXPECT_FALSE(script->holds(removal));
	EXPECT_EQ(listener.told, 1);
}

TEST_F(Entity_Steps_On_A_Map, AnAnimationIsSetOnTheEntitysSprite)
{
	Rec_Entity *pip = place(area, "Pip", {2, 2});
	Rec_Entity *bare = place(area, "Bare", {3, 3});
	pip->set_sprite(new zin::gfx::Sprite("walker"));
	script->add(new trestle::Set_Animation_Step(pip, "hop", script->task), &listener);
	trestle::Task *other = script->add_task();
	script->add(new trestle::Set_Animation_Step(bare, "hop", other), &listener);
	script->tick();
	EXPECT_EQ(pip->get_sprite()->get_animation(), "hop");
	EXPECT_EQ(listener.told, 2) << "an entity without a sprite is passed over";
}

} // namespace
