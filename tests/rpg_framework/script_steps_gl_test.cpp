// The steps for the flow of a script, in a running game on a stepped clock: delays that the mini
// pause doesn't shorten, waiting for signals, variables and positions, callbacks, pausing the
// lead's presses and another task, milestones, handing the player an object through a chest's
// message, and opening a shop.
#include "area_fixture.h"

#include "rpg_framework/chest.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/script_steps.h"
#include "step_harness.h"

using namespace trestle_test;
using trestle::Object;

namespace {

// An exploration mode whose shop records what it was opened with.
class Shopping_Exploration : public Test_Exploration {
public:
	using Test_Exploration::Test_Exploration;
	// Logs the names of the items and returns a mode that only records, so the test can see what
	// the shop was given without a real one.
	trestle::Game *create_shop(std::vector<Object> items) override
	{
		for (const Object &item : items) {
			log.push_back("shop sells " + item.name);
		}
		return new Rec_Mode<>("shop", log);
	}
};

class Script_Steps : public Area_Suite {
protected:
	void SetUp() override
	{
		Area_Suite::SetUp();
		// The clock value is static and would carry over from the test before, so each test sets
		// its own start.
		Fake_Clock::now = 1000;
	}
	void TearDown() override
	{
		// The script goes before the base fixture is torn down, because a step's destructor may
		// reach into the globals: Give_Object_Step takes itself off the list of waiting dialogue
		// monitors.
		script.reset();
		Area_Suite::TearDown();
	}

	Fake_Clock clock;
	// Its count of done signals runs on through a test, so the expected number grows with each
	// watched step that ends.
	Listener listener;
	std::unique_ptr<Script> script = std::make_unique<Script>();
};

TEST_F(Script_Steps, ADelayEndsOnTheGameClockAndTheMiniPauseDoesntCount)
{
	auto *at_once = script->add(new trestle::Delay_Step(0, script->task), &listener);
	script->tick();
	EXPECT_FALSE(script->holds(at_once)) << "a delay of 0 ends in the tick it starts";
	EXPECT_EQ(listener.told, 1);

	// Starts at 1000 on the clock. The pause from 1300 to 4300 takes out 3000 ms, so 4300 counts
	// as 300 ms and 4999 as 999, and the delay ends at 5000.
	auto *delay = script->add(new trestle::Delay_Step(1000, script->task), &listener);
	script->tick();
	Fake_Clock::now = 1300;
	globals->mini_pause(false, false);
	ASSERT_TRUE(trestle::Globals::is_mini_paused());
	Fake_Clock::now = 4300;
	// Ticks while still paused, to show that the jump of 3000 ms doesn't end the delay.
	script->tick();
	globals->quit(false);
	for (uint32_t now : {4300u, 4999u}) {
		Fake_Clock::now = now;
		script->tick();
		EXPECT_TRUE(script->holds(delay)) << now << ": only " << now - 4000 << " ms of the game clock have passed";
	}
	Fake_Clock::now = 5000;
	script->tick();
	EXPECT_FALSE(script->holds(delay));
	EXPECT_EQ(listener.told, 2);
}

TEST_F(Script_Steps, AWaitEndsOnlyAfterASignal)
{
	auto *forgotten = script->add(new trestle::Wait_Step(script->task));
	for (int i = 0; i < 100; i++) {
		script->tick();
	}
	EXPECT_TRUE(script->holds(forgotten)) << "nobody's monitor waits for ever";

	Script other;
	auto *wait = other.add(new trestle::Wait_Step(other.task), &listener);
	Listener awaited;
	// The listener plays the sender here: the wait step monitors it and is woken by its signal.
	awaited.add_monitor(wait);
	other.tick();
	// The signal only marks the wait as signalled. Its own end and its signal to the listener come
	// with the next run.
	awaited.send_done_signal();
	EXPECT_TRUE(wait->has_been_signalled());
	EXPECT_EQ(listener.told, 0) << "it passes the signal on when it runs";
	other.tick();
	EXPECT_FALSE(other.holds(wait));
	EXPECT_EQ(listener.told, 1);
}

TEST_F(Script_Steps, ASetVariableReleasesAWaitingTaskInTheNextTick)
{
	int flag = 0;
	auto *wait = script->add(new trestle::Wait_For_Integer_Step(&flag, 5, script->task), &listener);
	// Long enough to stay in place, so it shows that the wait's end hands the task on to the step
	// behind it.
	auto *after = script->add(new trestle::Delay_Step(100000, script->task));
	// This task comes after the waiting one, so in the first tick the wait reads 0 before the
	// setter writes 5, and sees the 5 only in the second.
	trestle::Task *setter = script->add_task();
	script->add(new trestle::Set_Integer_Step(&flag, 5, setter));
	script->tick();
	EXPECT_EQ(flag, 5);
	EXPECT_TRUE(script->holds(wait)) << "the waiting task ran before the setter in this tick";
	script->tick();
	EXPECT_FALSE(script->holds(wait));
	EXPECT_TRUE(script->holds(after));
	EXPECT_EQ(listener.told, 1);
}

TEST_F(Script_Steps, PositionsAreCheckedTileByTileAndOptionallyToTheOffset)
{
	trestle::Area *area = start_new_game();
	trestle::Map_Entity *ann = place(area, "Nib", {1, 1});
	trestle::Map_Entity *bo = place(area, "Dot", {2, 2});
	// Entities and tiles are paired by index: the first must stand on (4, 1), the second on (2,
	// 2). The true asks for zero offsets as well.
	auto *check = script->add(new trestle::Check_Positions_Step({ann, bo}, {{4, 1}, {2, 2}}, true, script->task), &listener);
	script->tick();
	EXPECT_TRUE(script->holds(check));
	ann->set_position({4, 1});
	// Dot is already on its tile, so now the offset alone holds the check back.
	bo->set_offset({0.0f, 0.5f});
	script->tick();
	EXPECT_TRUE(script->holds(check)) << "Dot is still half a tile off";
	bo->set_offset({0.0f, 0.0f});
	script->tick();
	EXPECT_FALSE(script->holds(check));
	EXPECT_EQ(listener.told, 1);

	// Without the offsets, standing on the tiles is enough.
	Script loose;
	bo->set_offset({0.0f, 0.9f});
	auto *tiles_only = loose.add(new trestle::Check_Positions_Step({ann, bo}, {{4, 1}, {2, 2}}, false, loose.task));
	loose.tick();
	EXPECT_FALSE(loose.holds(tiles_only));
}

TEST_F(Script_Steps, CallbacksRunWhenSignalledOrAsTheyStart)
{
	Log calls;
	// Without captures the lambda converts to a plain function pointer, so the log has to travel
	// through the data argument.
	auto note = [](void *data) { static_cast<Log *>(data)->push_back("called"); };
	auto *callback = script->add(new trestle::Generic_Callback_Step(note, &calls, script->task), &listener);
	trestle::Task *other = script->add_task();
	// Put in a task of its own, since behind the waiting callback it wouldn't be started.
	auto *immediate = script->add(new trestle::Generic_Immediate_Callback_Step(note, &calls, other));
	Listener awaited;
	awaited.add_monitor(callback);
	script->tick();
	EXPECT_EQ(calls, Log{"called"}) << "the immediate one, as it started";
	EXPECT_FALSE(script->holds(other, immediate));

	// The callback is called inside the signal itself, before any tick; the step is only removed
	// by the tick that follows.
	awaited.send_done_signal();
	EXPECT_EQ(calls, (Log{"called", "called"})) << "as the signal arrives";
	script->tick();
	EXPECT_FALSE(script->holds(callback));
	EXPECT_EQ(listener.told, 1);
}

TEST_F(Script_Steps, APausedTaskStandsStillUntilResumed)
{
	int count = 0;
	trestle::Task *counter = script->add_task();
	auto *waiting = script->add(new trestle::Wait_For_Integer_Step(&count, 1, counter));
	// The script's task comes before the counter's, so the pause takes hold in the first tick
	// before the wait is reached.
	script->add(new trestle::Pause_Task_Step(counter, true, script->task));
	script->add(new trestle::Set_Integer_Step(&count, 1, script->task));
	// The count doesn't get to 2, so this step keeps the script's task occupied while the other
	// stands paused.
	script->add(new trestle::Wait_For_Integer_Step(&count, 2, script->task));
	script->tick();
	EXPECT_TRUE(counter->is_paused());
	for (int i = 0; i < 4; i++) {
		script->tick();
	}
	EXPECT_EQ(count, 1);
	EXPECT_TRUE(script->holds(counter, waiting)) << "the paused task's wait never ran";
	// The count has been 1 for some ticks already, so the wait ends in its first run after the
	// pause.
	counter->set_paused(false);
	script->tick();
	EXPECT_FALSE(script->holds(counter, waiting));
}

TEST_F(Script_Steps, MilestonesAreCompletedAndClearedInTheRunningGame)
{
	script->add(new trestle::Set_Milestone_Complete_Step(2, true, script->task));
	script->add(new trestle::Set_Milestone_Complete_Step(99, true, script->task)); // beyond the game's four
	// It gets no achievement, yet must still end and signal, so that a script isn't held up by it.
	script->add(new trestle::Achieve_Step(nullptr, script->task), &listener);
	// One tick for each of the three steps, which follow one another in a single task. The
	// milestone out of range must not stop the ones behind it.
	for (int i = 0; i < 3; i++) {
		script->tick();
	}
	EXPECT_TRUE(globals->instance->is_milestone_complete(2));
	EXPECT_EQ(listener.told, 1);
	script->add(new trestle::Set_Milestone_Complete_Step(2, false, script->task));
	script->tick();
	EXPECT_FALSE(globals->instance->is_milestone_complete(2));
}

TEST_F(Script_Steps, AGivenObjectEndsWhenItsMessageCloses)
{
	start_new_game();
	Object staff(trestle::OBJECT_WEAPON, 7, 1);
	staff.name = "Staff";
	auto *give = script->add(new trestle::Give_Object_Step(staff, trestle::DIALOGUE_BOTTOM, script->task), &listener);
	script->tick();
	ASSERT_EQ(globals->texts(), std::vector<std::string>{"Found Staff!"});
	EXPECT_EQ(globals->dialogues[0].position, trestle::DIALOGUE_BOTTOM);
	// The object is in the inventory as soon as the message opens; closing the message only ends
	// the step.
	EXPECT_TRUE(give->was_given());
	EXPECT_EQ(globals->instance->inventory.find(staff), 0);
	EXPECT_TRUE(globals->next_dialogue_monitors.empty()) << "the message took the waiting step";
	script->tick();
	EXPECT_TRUE(script->holds(give));

	// Closing signals the step, which then leaves in the next tick.
	globals->close_dialogue(0);
	script->tick();
	EXPECT_FALSE(script->holds(give));
	EXPECT_EQ(listener.told, 1);

	// No room: the player hears so, and the script can tell that nothing was given.
	for (int id = 100; globals->instance->inventory.count(trestle::OBJECT_NONE) > 0; id++) {
		// A new id each time, so the objects don't stack and each add uses up a free slot until
		// none is left.
		globals->instance->inventory.add(Object(trestle::OBJECT_OTHER, id, 1));
	}
	// A refused object also brings up a message, and the step waits for it in the same way, so its
	// end doesn't tell the two outcomes apart; was_given does.
	auto *refused = script->add(new trestle::Give_Object_Step(staff, trestle::DIALOGUE_AUTO, script->task));
	script->tick();
	EXPECT_EQ(globals->texts().back(), "The bag is full: it stays where it is.");
	EXPECT_FALSE(refused->was_given());
	globals->close_dialogue(1);
	script->tick();
	EXPECT_FALSE(script->holds(refused));
}

TEST_F(Script_Steps, AGiveStepDeletedBeforeItsMessageClosesLeavesTheWaitingList)
{
	// A game may keep the waiting steps until its message closes.
	Listener other_waiter;
	// Not added to the script, so the test owns it and can delete it while it is still waiting.
	auto *give = new trestle::Give_Object_Step(Object(trestle::OBJECT_ITEM, 1, 1), trestle::DIALOGUE_AUTO, script->task);
	globals->next_dialogue_monitors = {&other_waiter, give};
	// The destructor must take out its own entry and leave the other waiter's; a pointer left
	// behind would be signalled after the step is gone.
	delete give;
	EXPECT_EQ(globals->next_dialogue_monitors, std::vector<trestle::Step *>{&other_waiter});
}

TEST_F(Script_Steps, TheLeadsPressesArePausedAndResumed)
{
	start_new_game();
	script->add(new trestle::Pause_Presses_Step(true, false, script->task), &listener);
	script->tick();
	EXPECT_TRUE(trestle::are_presses_paused());
	// The pause is shared state that lasts until it is lifted, so a script has to pair the two
	// steps.
	script->add(new trestle::Pause_Presses_Step(false, true, script->task), &listener);
	script->tick();
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_EQ(listener.told, 2);
}

TEST_F(Script_Steps, AShopOpensWithItsObjectsAndTheStepEndsAtOnce)
{
	// The exploration mode creates the shop, so it is replaced before the game starts. The old one
	// is deleted by hand, and both pointers must then name the new one.
	delete globals->area_game;
	exploration = new Shopping_Exploration(log);
	globals->area_game = exploration;
	start_new_game();
	// Drops what starting the game logged, so that only the shop's lines are compared.
	take();
	Object herb(trestle::OBJECT_ITEM, 3, 1), staff(trestle::OBJECT_WEAPON, 7, 1);
	herb.name = "Herb";
	staff.name = "Staff";
	auto *shop = script->add(new trestle::Shop_Step({herb, staff}, script->task), &listener);
	// The step ends in the tick that opens the shop and doesn't wait for it to close.
	script->tick();
	EXPECT_FALSE(script->holds(shop));
	EXPECT_EQ(listener.told, 1);
	EXPECT_NE(globals->shop_game, nullptr);
	EXPECT_EQ(take(), (Log{"shop sells Herb", "shop sells Staff"}));
}

} // namespace
