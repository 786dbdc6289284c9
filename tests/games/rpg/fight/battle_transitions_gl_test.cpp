// The way into a battle and back out on Bramblet's first map, stepped on the injected clock with a
// recording stand-in battle: the lead's presses paused while the map zooms to white, the battle
// started only after the white hold and its first frame under full white, the fade to black, the
// exploration mode told of the end before the battle is deleted (AddressSanitizer sees any use
// after that), the map's first frame under full black; and battles that can't start or are never
// handed on deleted exactly once.
#include "fight_fixture.h"

#include "rpg/fight/battle_transitions.h"

#include "rpg/shell/game_queries.h"

using namespace fight_test;
using bramblet::Battle_Transition_In2_Step;
using bramblet::Battle_Transition_In_Step;
using bramblet::Battle_Transition_Out2_Step;
using bramblet::Battle_Transition_Out_Step;
using bramblet::steps_of_kind;
using trestle_test::Fake_Clock;

namespace {

class Battle_Transitions : public Fight_Suite {
public:
	template <typename Kind>
	bool has(trestle::Game *mode) const
	{
		return mode != nullptr && !steps_of_kind<Kind>(mode).empty();
	}
	bool input_paused() const
	{
		trestle::Task *task = leader()->get_input_step()->get_task();
		return task->is_paused();
	}
	// The share of a grid of logical pixels that show (nearly) `colour`.
	static float share(SDL_Color colour)
	{
		int seen = 0, all = 0;
		for (int y = 4; y < 135; y += 9) {
			for (int x = 4; x < 240; x += 9) {
				seen += shows(pixel(x, y), colour, 5);
				all++;
			}
		}
		return float(seen) / float(all);
	}
	// Passes until `done` holds (at most `limit` passes); whether it did.
	template <typename Done>
	bool pass_until(Done done, int limit = 200)
	{
		for (int i = 0; i < limit && !done(); i++) {
			pass();
		}
		return done();
	}
};

} // namespace

TEST_F(Battle_Transitions, IntoABattleTheBattleStartsOnlyAfterTheWhiteHoldAndAppearsFromUnderIt)
{
	auto *battle = new Recording_Battle(log, "first");
	ASSERT_TRUE(bramblet::begin_battle_transition_in(battle));
	pass();
	ASSERT_TRUE(has<Battle_Transition_In_Step>(exploration));
	EXPECT_TRUE(input_paused()) << "the lead doesn't walk off during the zoom";
	const uint32_t start = Fake_Clock::now;

	// Nothing of the battle happens during the zoom.
	while (Fake_Clock::now < start + 1480) {
		pass();
	}
	EXPECT_EQ(globals->battle_game, nullptr);
	EXPECT_TRUE(log.empty());
	draw_running();
	EXPECT_GT(share(zin::plinth::white), 0.95f) << "nearly all white at the end of the zoom";

	// The white is held, then the battle is the running one and started, once.
	ASSERT_TRUE(pass_until([&] { return globals->battle_game != nullptr; }, 5));
	EXPECT_EQ(globals->battle_game, battle);
	EXPECT_EQ(log, Log{"first started"});
	EXPECT_FALSE(has<Battle_Transition_In_Step>(exploration));
	ASSERT_TRUE(has<Battle_Transition_In2_Step>(battle));

	// The battle's first frame is under full white, before its revealing half has even run.
	draw_running();
	EXPECT_EQ(share(zin::plinth::white), 1.0f);

	// It fades in from white over half a second: a quarter of white over red halfway.
	pass(250 - 17);
	const uint32_t revealing = Fake_Clock::now;
	draw_running();
	EXPECT_TRUE(shows(pixel(120, 67), SDL_Color{255, 64, 64, 255}, 12)) << int(pixel(120, 67).g);
	ASSERT_TRUE(pass_until([&] { return !has<Battle_Transition_In2_Step>(battle); }));
	EXPECT_LT(Fake_Clock::now - revealing, 500u);
	draw_running();
	EXPECT_EQ(share(battle_red), 1.0f);
	EXPECT_EQ(log, Log{"first started"});
	EXPECT_GT(battle->passes, 0);
}

TEST_F(Battle_Transitions, OutOfABattleTheMapIsToldBeforeTheBattleIsDeletedAndFadesInFromBlack)
{
	auto *battle = new Recording_Battle(log, "won");
	globals->battle_game = battle;
	bramblet::begin_battle_transition_out(battle);
	pass();
	ASSERT_TRUE(has<Battle_Transition_Out_Step>(battle));
	const uint32_t start = Fake_Clock::now;

	pass(250 - 17);
	draw_running();
	// A quarter of black over the red.
	EXPECT_TRUE(shows(pixel(120, 67), SDL_Color{192, 0, 0, 255}, 12)) << int(pixel(120, 67).r);

	// After the black hold the battle is no longer the running one but not deleted yet: the main
	// loop leaves it alone, and the map's revealing half has it.
	ASSERT_TRUE(pass_until([&] { return globals->battle_game == nullptr; }, 40));
	EXPECT_GE(Fake_Clock::now - start, 500u - 17u);
	EXPECT_TRUE(log.empty());
	ASSERT_TRUE(has<Battle_Transition_Out2_Step>(exploration));
	// The map's first frame is under full black, before its revealing half has run.
	draw_running();
	EXPECT_EQ(share(zin::plinth::black), 1.0f);

	// Its start tells the map, then deletes the battle; nothing touches the battle after that.
	pass();
	EXPECT_EQ(log, (Log{"map told of won", "won deleted"}));
	ASSERT_TRUE(pass_until([&] { return !has<Battle_Transition_Out2_Step>(exploration); }));
	draw_running();
	EXPECT_LT(share(zin::plinth::black), 0.5f) << "the map shows again";
	EXPECT_EQ(log.size(), 2u);
}

TEST_F(Battle_Transitions, ABattleThatCannotStartIsDeletedOnceAndNeverStacks)
{
	// While a battle runs, another is dropped at once.
	auto *running = new Recording_Battle(log, "running");
	globals->battle_game = running;
	EXPECT_FALSE(bramblet::begin_battle_transition_in(new Recording_Battle(log, "second")));
	EXPECT_EQ(log, Log{"second deleted"});
	globals->battle_game = nullptr;
	delete running;
	log.clear();

	// While one is on its way in, another is dropped at once.
	ASSERT_TRUE(bramblet::begin_battle_transition_in(new Recording_Battle(log, "coming")));
	pass();
	EXPECT_FALSE(bramblet::begin_battle_transition_in(new Recording_Battle(log, "late")));
	EXPECT_EQ(log, Log{"late deleted"});
	log.clear();

	// A way in that ends before its hand-over (its scene deleted) takes its battle with it.
	for (trestle::System *system : exploration->get_systems()) {
		for (trestle::Task *task : system->get_tasks()) {
			for (trestle::Step *step : task->get_steps()) {
				if (dynamic_cast<Battle_Transition_In_Step *>(step) != nullptr) {
					step->die();
				}
			}
		}
	}
	pass();
	EXPECT_EQ(log, Log{"coming deleted"});
	EXPECT_EQ(globals->battle_game, nullptr);
}

TEST_F(Battle_Transitions, AWayOutThatNeverStartsDeletesItsBattle)
{
	// Its scene goes (the map is left, say) before the half has started.
	auto *system = new trestle::System(exploration);
	auto *task = new trestle::Task(system);
	system->get_tasks().push_back(task);
	task->get_steps().push_back(new Battle_Transition_Out2_Step(new Recording_Battle(log, "orphan"), task));
	delete system;
	EXPECT_EQ(log, Log{"orphan deleted"});
}
