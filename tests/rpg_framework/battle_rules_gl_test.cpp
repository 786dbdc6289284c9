// The battle's rules with scripted fighters, a fixed random seed and the injected clock: the
// intro, the party's arrival, the turn queue (a busy fighter holding the queue, a turn waiting
// while any of its fighters is in a running turn, a knocked-out fighter's queued turn dropped,
// exclusive turns, fast fighters, defending ones), target fix-up and item reservations, enemies joining, music,
// gold, defeat and game over, running away, and the after-battle messages in their order.
#include "battle_fixture.h"

#include "core/translation.h"
#include "content/notification.h"
#include "rpg_framework/omnipresent.h"

#include <algorithm>
#include <set>

using namespace battle_test;
using trestle::Battle_Game;

namespace {

// Drives a real battle tick by tick and compares what its scripted fighters logged with the
// expected order. A test starts a battle, puts turns in by a fighter's plans or straight into the
// queue, moves the clock past the intro, and then reads the log, the turn lists, the dialogues and
// the running game's data. The log, the clock and the global object are shared, so most tests
// empty the log with take() before the part they check, and tests that loop over several battles
// call end_battle() between them.
class Battle_Rules : public Battle_Suite {
protected:
	// Kills `enemy` now and lets its death fade run out.
	void kill_and_fade(Fake_Enemy *enemy)
	{
		// The hit comes before the clock moves because the death is stamped with the current time.
		// A hit of exactly the remaining points kills, and 1000 ms later the fade is over, so the
		// next tick sees the enemy as dead.
		enemy->take_hit(nullptr, enemy->get_stats()->hp);
		Fake_Clock::now += 1000;
	}
	// Runs ticks until the battle shows a dialogue or `limit` ticks passed.
	void until_dialogue(size_t count)
	{
		ticks_until([&] { return battle_globals->dialogues.size() >= count; });
	}
};

// Walks up to the last millisecond of the intro and then onto its end, to pin the limit as
// inclusive: nothing happens at 2249 ms, everything starts at 2250 ms.
TEST_F(Battle_Rules, NothingRunsAndNoTurnIsCollectedDuringTheIntro)
{
	const uint32_t begun = Fake_Clock::now;
	Fake_Battle *b = start_battle({50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	b->player(0)->script.plans.push_back({{e0}});
	EXPECT_EQ(b->earliest_turn_time, begun + Battle_Game::INTRO_MS);

	// Whole ticks of 16 ms stop at 2240, since 2256 would pass the limit. The clock is then set by
	// hand to 2249, which no tick would land on.
	while (Fake_Clock::now + 16 < begun + 2250) {
		tick();
	}
	Fake_Clock::now = begun + 2249;
	b->run();
	EXPECT_EQ(b->startups, 0);
	EXPECT_EQ(b->player(0)->script.runs, 0);
	EXPECT_EQ(e0->script.runs, 0);
	EXPECT_EQ(b->player(0)->script.requests, 0);
	EXPECT_TRUE(b->turns.empty());

	Fake_Clock::now = begun + 2250;
	b->run();
	tick();
	EXPECT_EQ(b->startups, 1) << "once";
	EXPECT_EQ(b->player(0)->script.runs, 2);
	EXPECT_EQ(e0->script.runs, 2);
	// A plan runs one tick unless told otherwise, so the turn is collected, started and finished
	// without a second round, and the empty script gives no further turn.
	EXPECT_EQ(take(), (Log{"startup", "start P0", "P0 hit done"}));
}

// The member with 0 hit points is brought in as well, lying down, so that fighter indexes keep
// matching the party's indexes in the running game.
TEST_F(Battle_Rules, StartBringsInTheWholePartyAndSwitchesToTheBattleMusic)
{
	start_game({30, 0, 12}, 0);
	globals->instance->step_count = 17;
	auto *before = new zin::audio::MML("sfx/button.mml");
	before->play(1.0f, true);
	zin::plinth::music = before;
	auto *b = new Fake_Battle(log);
	globals->battle_game = b;
	ASSERT_TRUE(b->start());

	EXPECT_EQ(globals->instance->step_count, 0);
	ASSERT_EQ(b->get_players().size(), 3u);
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(b->get_players()[size_t(i)]->get_index(), i);
		// The pointers are compared, not the values: a fighter works on the game's own stats, so
		// hit points lost in battle are lost in the running game without being copied back.
		EXPECT_EQ(b->get_players()[size_t(i)]->get_stats(), &globals->instance->players[size_t(i)].base);
	}
	EXPECT_EQ(b->player(0)->get_sprite()->get_animation(), "stand_w");
	EXPECT_EQ(b->player(1)->get_sprite()->get_animation(), "dead");
	EXPECT_EQ(b->player(1)->get_name(), "P1");
	EXPECT_EQ(b->player(1)->get_stats()->get_name(), "P1") << "the stats are named after the fighter";

	ASSERT_NE(zin::plinth::music, nullptr);
	EXPECT_EQ(zin::plinth::music->get_name(), "music/battle.mml");
	EXPECT_EQ(b->music_backup, before);
	EXPECT_FALSE(before->is_playing()) << "the music of the map waits";

	// Three fighters stand where the screen has room for three.
	EXPECT_EQ(b->player(0)->get_draw_pos(), zin::util::Point<float>(164, 30));
	EXPECT_EQ(b->player(2)->get_draw_pos(), zin::util::Point<float>(196, 66));

	// Leaving with a map to go back to: the map's music plays again.
	globals->area_game = new trestle_test::Rec_Area("area", log);
	delete b;
	globals->battle_game = nullptr;
	EXPECT_EQ(zin::plinth::music, before);
}

// Music is compared by piece: when the battle's own is already playing, the same object goes on
// and no backup is made, so the delete has nothing to restore. The same object then serves as the
// map's music for the boss battle.
TEST_F(Battle_Rules, MusicThatIsAlreadyTheBattlesGoesOnAndABossBringsItsOwn)
{
	start_game({30});
	auto *same = new zin::audio::MML("music/battle.mml");
	zin::plinth::music = same;
	auto *b = new Fake_Battle(log);
	globals->battle_game = b;
	b->start();
	EXPECT_EQ(zin::plinth::music, same);
	EXPECT_EQ(b->music_backup, nullptr);
	delete b;
	globals->battle_game = nullptr;

	auto *boss = new Fake_Battle(log);
	globals->battle_game = boss;
	// Set before start(), because start() is where the music is chosen.
	boss->boss_battle = true;
	boss->start();
	EXPECT_EQ(zin::plinth::music->get_name(), "music/boss.mml");
	EXPECT_EQ(boss->music_backup, same);
	// Without a map to go back to (a game over), the old music is not brought back.
	delete boss;
	globals->battle_game = nullptr;
	EXPECT_EQ(zin::plinth::music->get_name(), "music/boss.mml");
}

// The queue is strictly first in, first out: a turn that can't start blocks the ones behind it,
// even those whose fighters are idle. Letting them overtake would change the order in which the
// fighters act.
TEST_F(Battle_Rules, AQueuedTurnOfABusyFighterHoldsEveryTurnBehindIt)
{
	Fake_Battle *b = start_battle({50, 50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	Fake_Enemy *e1 = b->add_test_enemy("E1", 10, 70);
	Fake_Enemy *e2 = b->add_test_enemy("E2", 10, 100);
	Fake_Player *p0 = b->player(0);
	Fake_Player *p1 = b->player(1);
	past_intro();
	take();

	Turn *long_one = b->queue(p0, {e0});
	// Registers the queued turn with the script as a plan of three ticks, none of them run yet. A
	// turn the script doesn't know would be finished in its first tick and P0 would never be busy.
	p0->script.running[long_one] = {Plan{.ticks = 3}, 0};
	tick();
	ASSERT_EQ(b->active_turns, std::vector<Turn *>{long_one});

	Turn *on_busy = b->queue(e1, {p0});
	Turn *idle = b->queue(p1, {e2});
	tick();
	EXPECT_EQ(b->active_turns, std::vector<Turn *>{long_one});
	EXPECT_EQ(b->turns, (std::vector<Turn *>{on_busy, idle})) << "the idle pair waits behind the busy one";
	tick(); // the long turn's last tick
	// Waiting turns are looked at before the running ones advance, so the fighters freed in this
	// tick are used only in the next. There both turns start first and are performed after that,
	// which gives the order of the log below.
	EXPECT_EQ(b->turns.size(), 2u);
	tick();
	EXPECT_EQ(take(), (Log{"start P0", "P0 hit done", "start E1", "start P1", "E1 hit done", "P1 hit done"}));
	EXPECT_TRUE(b->turns.empty());
}

// A turn starts only when no running turn involves any of its fighters, whichever part each plays
// in either turn: actor or target.
TEST_F(Battle_Rules, ATurnWaitsWhileARunningTurnInvolvesAnyOfItsFighters)
{
	Fake_Battle *b = start_battle({50, 50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	Fake_Enemy *e1 = b->add_test_enemy("E1", 10, 70);
	Fake_Player *p0 = b->player(0);
	Fake_Player *p1 = b->player(1);
	past_intro();
	take();
	Turn *running = b->queue(p0, {e0});
	// Five ticks with only one of them run keep this turn active through all the cases.
	p0->script.running[running] = {Plan{.ticks = 5}, 0};
	tick();
	ASSERT_EQ(b->active_turns, std::vector<Turn *>{running});

	struct Case {
		const char *what;
		trestle::Battle_Entity *actor;
		std::vector<trestle::Battle_Entity *> targets;
		bool may_start;
	};
	const Case cases[] = {{"its actor is the running turn's target", e0, {p1}, false},
		{"its actor is the running turn's actor", p0, {e1}, false},
		{"its target is the running turn's target", p1, {e0}, false},
		{"its target is the running turn's actor", e1, {p0}, false},
		{"one of its targets is involved", e1, {p1, p0}, false}, {"no fighter in common", p1, {e1}, true}};
	for (const Case &c : cases) {
		// The candidate is a local that never enters the queue; can_start_turn() is asked
		// directly, so the cases don't affect each other.
		Turn candidate;
		candidate.actor = c.actor;
		candidate.targets = c.targets;
		candidate.type = Battle_Game::TURN_ACTION;
		EXPECT_EQ(b->can_start_turn(&candidate), c.may_start) << c.what;
	}
}

// A fighter knocked out while its turn waits in the queue never takes it: the turn goes, and the
// turns behind it start.
TEST_F(Battle_Rules, AKnockedOutFightersQueuedTurnNeverStarts)
{
	Fake_Battle *b = start_battle({50, 50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	Fake_Enemy *e1 = b->add_test_enemy("E1", 10, 70);
	Fake_Player *p1 = b->player(1);
	past_intro();
	take();
	b->queue(p1, {e0});
	b->queue(e1, {b->player(0)});
	// The hit points are set directly, after the turn was queued, so the battle has to notice at
	// the start of the turn that its actor can no longer act.
	p1->get_stats()->hp = 0;
	tick();
	EXPECT_TRUE(b->turns.empty());
	const Log log = take();
	EXPECT_EQ(std::count(log.begin(), log.end(), "start P1"), 0) << "the knocked-out member's turn never starts";
	EXPECT_NE(std::find(log.begin(), log.end(), "start E1"), log.end()) << "the turn behind it does";
}

// An exclusive turn needs more than free fighters: no other turn may be running when it starts,
// and none may start until it has ended. The fighters are chosen so that the exclusive turn shares
// none with the first one, which leaves the exclusivity as the only reason to wait.
TEST_F(Battle_Rules, AnExclusiveTurnWaitsForAnEmptyStageAndHoldsItAlone)
{
	Fake_Battle *b = start_battle({50, 50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	Fake_Enemy *e1 = b->add_test_enemy("E1", 10, 70);
	Fake_Enemy *e2 = b->add_test_enemy("E2", 10, 100);
	past_intro();
	take();

	Turn *first = b->queue(b->player(0), {e0});
	b->player(0)->script.running[first] = {Plan{.ticks = 2}, 0};
	tick();
	Turn *exclusive = b->queue(e1, {b->player(1)}, Battle_Game::TURN_EXCLUSIVE, "quake");
	// The log takes the name from the turn and not from the plan; the plan registered here matters
	// for its two ticks.
	e1->script.running[exclusive] = {Plan{.ticks = 2, .name = "quake"}, 0};
	Turn *after = b->queue(e2, {b->player(0)});
	EXPECT_FALSE(b->can_start_turn(exclusive)) << "it shares no fighter, yet something runs";
	tick(); // the first turn ends
	EXPECT_EQ(b->turns.size(), 2u);
	tick();
	EXPECT_EQ(b->active_turns, std::vector<Turn *>{exclusive});
	EXPECT_EQ(b->turns, std::vector<Turn *>{after}) << "nothing starts beside it";
	EXPECT_FALSE(b->can_start_turn(after));
	// The second and last tick of the exclusive turn. The turn behind it was already held back
	// earlier in this tick, so it takes one more tick to start and finish.
	tick();
	tick();
	EXPECT_EQ(take(), (Log{"start P0", "P0 hit done", "start E1", "E1 quake done", "start E2", "E2 hit done"}));
}

// An item turn names its inventory slot by number in its name, and the slot's used count holds the
// units promised to waiting turns. A turn that is dropped has to lower that count, or the unit
// would stay reserved for nobody; a turn that is only redirected has to keep it.
TEST_F(Battle_Rules, AnItemTurnThatLosesItsTargetGivesItsReservationBack)
{
	Fake_Battle *b = start_battle({50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	// A fighter of more than 999999 hit points keeps the fight going but never stands in.
	b->add_test_enemy("Wall", 1000000, 150);
	trestle::Object &slot = globals->instance->inventory.get_all()[3];
	slot = trestle::Object(trestle::OBJECT_ITEM, 7, 2);
	slot.used = 1;
	past_intro();
	take();

	b->queue(b->player(0), {e0}, Battle_Game::TURN_ITEM, "3");
	// The target dies after the turn was queued. It is still fading during the next tick, but it
	// no longer counts as a target.
	e0->take_hit(nullptr, 10);
	tick();
	EXPECT_EQ(slot.used, 0);
	EXPECT_TRUE(b->turns.empty());
	EXPECT_TRUE(b->active_turns.empty());
	// start_turn() is called before the targets are checked, so even a dropped turn leaves its
	// start in the log. What is missing is the line a performed turn would write.
	EXPECT_EQ(take(), Log{"start P0"}) << "dropped without being performed";

	// With a living enemy to stand in, the turn goes back into the queue and keeps its unit.
	Fake_Enemy *e2 = b->add_test_enemy("E2", 10, 100);
	slot.used = 1;
	Fake_Enemy *e3 = b->add_test_enemy("E3", 10, 120);
	Turn *item = b->queue(b->player(0), {e3}, Battle_Game::TURN_ITEM, "3");
	e3->take_hit(nullptr, 10);
	tick();
	EXPECT_EQ(slot.used, 1);
	EXPECT_EQ(b->turns, std::vector<Turn *>{item});
	EXPECT_EQ(item->targets, std::vector<Battle_Entity *>{e2});
	EXPECT_FALSE(item->started);
	tick();
	// Two starts for one performed turn: the first found the dead target, swapped it and put the
	// turn back, the second carried it out.
	EXPECT_EQ(take(), (Log{"start P0", "start P0", "P0 3 done"}));

	// A slot name that is no slot releases nothing and breaks nothing.
	b->queue(b->player(0), {e3}, Battle_Game::TURN_ITEM, "77");
	e2->take_hit(nullptr, 10);
	tick();
	EXPECT_EQ(slot.used, 1);
}

// Repeats each case with eight seeds, because replacements are drawn at random. P0 and P3 are the
// living members, so a replacement must be one of them and never P2, who is down as well.
TEST_F(Battle_Rules, TargetsAreFixedUpByWhoLeftWhoDiedAndWhoAsks)
{
	Fake_Battle *b = start_battle({50, 0, 0, 40});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	Fake_Enemy *e1 = b->add_test_enemy("E1", 10, 70);
	Fake_Player *alive = b->player(0);
	Fake_Player *dead = b->player(1);
	Fake_Player *also_dead = b->player(2);
	Fake_Player *last = b->player(3);
	// Lives on the stack and is never added to the battle, which makes it the same as a fighter
	// that has left.
	Fake_Enemy stranger("Stranger", 10, {0, 0}, log);

	struct Case {
		const char *what;
		Battle_Entity *actor;
		std::vector<Battle_Entity *> targets;
		bool enemies_side, replace, changed;
		std::vector<Battle_Entity *> expected;
	} cases[] = {
		{"living targets stay", alive, {e0, e1}, true, true, false, {e0, e1}},
		{"a dead member stays for a member (to be revived)", alive, {dead}, false, true, false, {dead}},
		{"a dead member is replaced by a living one for an enemy", e0, {dead}, false, true, true, {alive}},
		{"without replacing it only goes", e0, {dead, alive}, false, false, true, {alive}},
		{"one that left the battle goes", alive, {&stranger}, true, true, true, {e0}},
	};
	for (int seed = 0; seed < 8; seed++) {
		for (const Case &c : cases) {
			zin::util::srand(unsigned(seed));
			// fixup_targets() changes the list in place, so it gets a copy and the case is intact
			// for the next seed.
			std::vector<Battle_Entity *> targets = c.targets;
			EXPECT_EQ(b->fixup_targets(c.actor, targets, c.enemies_side, c.replace), c.changed) << c.what;
			// The description picks the check: cases with "replaced" or "left" in it accept either
			// living fighter of the side, the others must match the expected list exactly.
			// Rewording a description can therefore move its case to another check.
			if (std::string(c.what).find("replaced") != std::string::npos) {
				ASSERT_EQ(targets.size(), 1u) << c.what;
				EXPECT_TRUE(targets[0] == alive || targets[0] == last) << c.what << ": never " << targets[0]->get_name();
				EXPECT_NE(targets[0], also_dead);
			}
			else if (std::string(c.what).find("left") != std::string::npos) {
				ASSERT_EQ(targets.size(), 1u);
				EXPECT_TRUE(targets[0] == e0 || targets[0] == e1);
			}
			else {
				EXPECT_EQ(targets, c.expected) << c.what;
			}
		}
	}
}

// A fighter normally has one turn waiting or running, a fast one up to five. All the turns here
// share the same actor, so at most one runs and the rest wait; that is why the sum of both lists
// is checked.
TEST_F(Battle_Rules, AFastFighterMayHaveFiveTurnsAndADefendingOneIsNotAsked)
{
	Fake_Battle *b = start_battle({50, 50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 1000, 40);
	Fake_Player *p0 = b->player(0);
	Fake_Player *p1 = b->player(1);
	for (int i = 0; i < 8; i++) {
		// Eight plans are more than the five allowed, so the count stops at the limit and not for
		// want of plans. With 100 ticks each, none ends during the test.
		p0->script.plans.push_back(Plan{.targets = {e0}, .ticks = 100});
	}
	past_intro();
	tick();
	EXPECT_EQ(b->active_turns.size() + b->turns.size(), 1u) << "one at a time";

	p0->set_buff(trestle::Battle_Entity::BUFF_FAST);
	p0->set_fast(true, Fake_Clock::now + 100);
	// Five ticks take 80 ms, inside the 100 ms of the fast state, and are enough to go from one
	// turn to five.
	for (int i = 0; i < 5; i++) {
		tick();
	}
	EXPECT_EQ(b->active_turns.size() + b->turns.size(), 5u);
	EXPECT_TRUE(p0->is_fast());
	Fake_Clock::now += 200;
	tick();
	EXPECT_FALSE(p0->is_fast()) << "the fast state ends with its time";
	EXPECT_EQ(p0->get_fast_end(), 0u);
	// Losing the buff ends it too.
	p0->set_fast(true, Fake_Clock::now + 10000);
	p0->set_buff(trestle::Battle_Entity::BUFF_NONE);
	tick();
	EXPECT_FALSE(p0->is_fast());

	// A fighter showing its defence is not asked; one whose sprite lacks the animation is.
	int asked = p1->script.requests;
	tick();
	EXPECT_EQ(p1->script.requests, asked + 1);
	ASSERT_TRUE(p1->get_sprite()->set_animation("attack_defend"));
	// A sprite without the animation refuses it and keeps the one it had, so the enemy doesn't
	// pass for a defending fighter.
	EXPECT_FALSE(e0->get_sprite()->set_animation("attack_defend"));
	asked = p1->script.requests;
	const int enemy_asked = e0->script.requests;
	tick();
	EXPECT_EQ(p1->script.requests, asked);
	EXPECT_EQ(e0->script.requests, enemy_asked + 1);
}

// Joining enemies are inserted by falling x, after the player: 200, 100, 70, 50, 10. The list is
// also the order of drawing, so a wrong place would put an enemy in front of the wrong neighbour.
TEST_F(Battle_Rules, EnemiesJoiningTakeTheirPlaceByTheirPosition)
{
	Fake_Battle *b = start_battle({50});
	Fake_Enemy *right = b->add_test_enemy("right", 10, 100);
	Fake_Enemy *left = b->add_test_enemy("left", 10, 50);
	past_intro();
	auto *middle = new Fake_Enemy("middle", 10, {70, 40}, log);
	auto *front = new Fake_Enemy("front", 10, {200, 40}, log);
	auto *back = new Fake_Enemy("back", 10, {10, 40}, log);
	b->add_enemy(middle);
	b->add_enemy(front);
	b->add_enemy(back);
	EXPECT_EQ(b->entities.size(), 3u) << "they wait for the end of the tick";
	tick();
	std::vector<Battle_Entity *> expected{b->player(0), front, right, middle, left, back};
	EXPECT_EQ(b->entities, expected);
}

// Whether a pick uses up a random number is part of the rule, since an extra draw would shift
// every later result under the same seed. The first number after seed 99 is kept; if it still
// comes out after a pick, the pick drew nothing.
TEST_F(Battle_Rules, RandomPicksDrawOnlyWhenThereIsAChoice)
{
	Fake_Battle *b = start_battle({0, 20});
	Fake_Enemy *only = b->add_test_enemy("E0", 10, 40);
	EXPECT_EQ(b->get_random_player(), b->player(1));
	zin::util::srand(99);
	const uint32_t next = zin::util::rand();
	zin::util::srand(99);
	EXPECT_EQ(b->get_random_player(), b->player(1));
	EXPECT_EQ(zin::util::rand(), next) << "one candidate: no number drawn";
	zin::util::srand(99);
	EXPECT_EQ(b->get_random_enemy(), only);
	EXPECT_NE(zin::util::rand(), next) << "an enemy is always drawn for";
	EXPECT_EQ(only->rand_living_player(), b->player(1));

	only->take_hit(nullptr, 10);
	// The clock hasn't moved since the hit, so the enemy is still fading and is_dead() is false,
	// yet it can't be picked any more.
	EXPECT_EQ(b->get_random_enemy(), nullptr);
	b->player(1)->take_hit(nullptr, 20);
	EXPECT_EQ(b->get_random_player(), nullptr);
	zin::util::srand(99);
	EXPECT_EQ(only->rand_living_player(), nullptr);
	EXPECT_EQ(zin::util::rand(), next) << "nobody to pick: no number drawn";
}

TEST_F(Battle_Rules, GoldAddedCarriesABonusOfOneToSevenPerCentInSinglePrecision)
{
	Fake_Battle *b = start_battle({50});
	std::set<int> seen;
	// Two hundred draws under the fixture's fixed seed are enough for each of the seven
	// percentages to turn up, and turn up the same way in every run.
	for (int n = 0; n < 200; n++) {
		// add_gold() adds to what is there, so the sum is cleared to see a single bonus.
		b->gold = 0;
		b->add_gold(100);
		EXPECT_GE(b->gold, 101);
		EXPECT_LE(b->gold, 107);
		seen.insert(b->gold);
	}
	// 5 and 6 per cent of 100 come out one short in single precision.
	EXPECT_EQ(seen, (std::set<int>{101, 102, 103, 104, 105, 107}));
	b->add_experience(5);
	b->add_experience(7);
	EXPECT_EQ(b->experience, 12);
}

// One tick ends the fight and the following ones tell the results, one message each. A message
// that is still open holds the next one and the departure, so each step below needs a dismiss()
// and then a tick.
TEST_F(Battle_Rules, VictoryShowsGoldThenTheFoundObjectThenLeaves)
{
	Fake_Battle *b = start_battle({50, 0});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	// Written straight into the field, because add_gold() would put a random bonus on top.
	b->gold = 30;
	b->prize = trestle::Object(trestle::OBJECT_ITEM, 4, 2);
	b->prize.name = "Berry";
	past_intro();
	kill_and_fade(e0);
	tick();
	take();
	ASSERT_TRUE(b->is_done());
	EXPECT_EQ(zin::plinth::music->get_name(), "music/victory.mml");
	EXPECT_EQ(b->player(0)->get_sprite()->get_animation(), "victory");
	EXPECT_EQ(b->player(1)->get_sprite()->get_animation(), "dead") << "the fallen don't cheer";
	EXPECT_EQ(b->get_enemies().size(), 0u);

	tick();
	ASSERT_EQ(battle_globals->texts(), std::vector<std::string>{"Won 30 gold!"});
	const Dialogue &shown = battle_globals->dialogues[0];
	EXPECT_EQ(shown.tag, "");
	EXPECT_EQ(shown.type, trestle::DIALOGUE_MESSAGE);
	EXPECT_EQ(shown.position, trestle::DIALOGUE_BOTTOM);
	// The gold reaches the running game together with its message, before the message is closed.
	EXPECT_EQ(globals->instance->get_gold(), 30);
	for (int i = 0; i < 5; i++) {
		tick();
	}
	EXPECT_EQ(battle_globals->dialogues.size(), 1u) << "one message at a time";

	battle_globals->dismiss();
	tick();
	EXPECT_EQ(battle_globals->texts(), (std::vector<std::string>{"Won 30 gold!", "Found 2 Berry!"}));
	const int slot = globals->instance->inventory.find(b->prize);
	ASSERT_GE(slot, 0);
	EXPECT_EQ(globals->instance->inventory.get_all()[size_t(slot)].quantity, 2);
	tick();
	// The last message is still open, so the battle may not leave yet.
	EXPECT_FALSE(b->transition_out_started);

	battle_globals->dismiss();
	tick();
	EXPECT_TRUE(b->transition_out_started);
	EXPECT_EQ(take(), Log{"transition out"});
	EXPECT_FALSE(tick()) << "the game's transition ends the mode";
}

// With no gold, reward or object there is no message to wait for, and the tick after the victory
// already starts the transition.
TEST_F(Battle_Rules, AVictoryWithNothingToTellLeavesAtOnce)
{
	Fake_Battle *b = start_battle({50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	past_intro();
	kill_and_fade(e0);
	tick();
	take();
	tick();
	EXPECT_TRUE(battle_globals->dialogues.empty());
	EXPECT_EQ(take(), Log{"transition out"});
}

TEST_F(Battle_Rules, TheFoundObjectsMessageTellsWhatFitInTheBag)
{
	struct Case {
		const char *what;
		int quantity;
		bool spanish;
		bool bag_full;
		std::string text;
		int in_bag;
	} cases[] = {
		{"one", 1, false, false, "Found Berry!", 1},
		{"two", 2, false, false, "Found 2 Berry!", 2},
		{"two, in Spanish the name first", 2, true, false, "Berry x2", 2},
		{"no room", 2, false, true, "The bag is full: something was left behind.", 0},
	};
	for (const Case &c : cases) {
		Fake_Battle *b = start_battle({50});
		if (c.spanish) {
			globals->language = "Spanish";
			delete globals->translation;
			globals->translation = new zin::util::Translation("5:%s x%d\n");
		}
		// Fills every slot with something else, so the object finds neither a free slot nor one of
		// its own kind. The bag belongs to the running game, which end_battle() deletes, so the
		// next case begins with a new one.
		if (c.bag_full) {
			for (trestle::Object &slot : globals->instance->inventory.get_all()) {
				slot = trestle::Object(trestle::OBJECT_WEAPON, 1, 1);
			}
		}
		// A boss battle keeps its prize when it is ended from outside, as here, so the message can
		// be tested without fighting.
		b->boss_battle = true;
		b->prize = trestle::Object(trestle::OBJECT_ITEM, 4, c.quantity);
		b->prize.name = "Berry";
		b->set_done(true);
		// Only 16 ms after the start, far inside the intro: the messages of a finished battle
		// don't wait for it.
		tick();
		ASSERT_EQ(battle_globals->texts(), std::vector<std::string>{c.text}) << c.what;
		const int slot = globals->instance->inventory.find(b->prize);
		// A negative index means that the object isn't in the bag and counts as none.
		EXPECT_EQ(slot < 0 ? 0 : globals->instance->inventory.get_all()[size_t(slot)].quantity, c.in_bag) << c.what;

		end_battle();
		// end_battle() leaves the language alone, so it is put back here; the case after the
		// Spanish one expects English text.
		globals->language = "English";
		globals->load_translation();
	}
}

// The rewards are added to the lasting stats of the running game, for standing and fallen members
// alike. With both rewards set, attack goes from 10 to 12 and magic from 4 to 7, told in one
// message and not in two.
TEST_F(Battle_Rules, RewardsRaiseEveryMembersStatsWithOneMessage)
{
	struct Case {
		int attack, mp;
		std::string text;
	} cases[] = {
		{2, 0, "Attack rose by 2!"},
		{0, 3, "Magic rose by 3!"},
		{2, 3, "Attack rose by 2 and magic by 3!"},
	};
	for (const Case &c : cases) {
		Fake_Battle *b = start_battle({50, 0});
		globals->instance->players[0].base.fixed.attack = 10;
		globals->instance->players[1].base.fixed.max_mp = 4;
		Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
		b->attack_reward = c.attack;
		b->mp_reward = c.mp;
		past_intro();
		kill_and_fade(e0);
		tick();
		tick();
		ASSERT_EQ(battle_globals->texts(), std::vector<std::string>{c.text});
		EXPECT_EQ(globals->instance->players[0].base.fixed.attack, 10 + c.attack);
		EXPECT_EQ(globals->instance->players[1].base.fixed.attack, c.attack) << "the fallen too";
		EXPECT_EQ(globals->instance->players[1].base.fixed.max_mp, 4 + c.mp);
		battle_globals->dismiss();
		tick();
		EXPECT_TRUE(b->transition_out_started);

		end_battle();
	}
}

// The loss is kept as negative gold in the battle and taken from the running game when its message
// is shown. For 1000 gold it lies between 50 and 75.
TEST_F(Battle_Rules, RunningAwayLosesFiveToSevenAndAHalfPerCentOfTheGold)
{
	std::set<int> losses;
	for (int seed = 0; seed < 40; seed++) {
		zin::util::srand(unsigned(seed));
		Fake_Battle *b = start_battle({50, 50}, 1000);
		Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
		// A long turn against P1 leaves P0 free to run and is still active when the fight ends, so
		// the check below proves that running turns are cleared too.
		e0->script.plans.push_back(Plan{.targets = {b->player(1)}, .ticks = 50});
		// The three ticks fall on past_intro() and the two ticks after it: P0 begins to run on the
		// first, and the third ends the fight.
		b->player(0)->script.plans.push_back(Plan{.targets = {}, .ticks = 3, .name = "run", .run_away = true});
		past_intro();
		tick();
		EXPECT_TRUE(b->player(0)->is_running());
		EXPECT_FALSE(b->is_done()) << "decided, but the run goes on";
		tick();
		ASSERT_TRUE(b->is_done());
		EXPECT_TRUE(b->turns.empty());
		EXPECT_TRUE(b->active_turns.empty());
		const int lost = -b->gold;
		EXPECT_GE(lost, 50);
		EXPECT_LE(lost, 75);
		losses.insert(lost);
		tick();
		ASSERT_EQ(battle_globals->texts(), std::vector<std::string>{"Lost " + std::to_string(lost) + " gold while running away..."});
		EXPECT_EQ(globals->instance->get_gold(), 1000 - lost);
		EXPECT_EQ(b->found_object.type, trestle::OBJECT_NONE);
		battle_globals->dismiss();
		tick();
		EXPECT_TRUE(b->transition_out_started);

		end_battle();
	}
	// More than five different amounts over 40 seeds show that the loss is drawn and not fixed.
	EXPECT_GT(losses.size(), 5u);
}

TEST_F(Battle_Rules, ADefeatIsAGameOverThatEndsTheBattleAndTheMap)
{
	globals->area_game = new trestle_test::Rec_Area("area", log);
	Fake_Battle *b = start_battle({5, 5});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	// Deals 10 to members who have 5, and within one tick, so both fall while past_intro() runs.
	// The tick after it turns the defeat into the game over.
	e0->script.plans.push_back(Plan{.targets = {b->player(0), b->player(1)}, .damage = 10});
	past_intro();
	tick();
	ASSERT_TRUE(b->player(0)->is_dead() && b->player(1)->is_dead());
	EXPECT_TRUE(globals->omnipresent_game->is_fading());
	EXPECT_EQ(zin::plinth::music->get_name(), "music/gameover.mml");
	EXPECT_EQ(zin::gfx::get_current_notification(), "Game over");
	EXPECT_EQ(b->player(0)->get_sprite()->get_animation(), "dead");
	// The timeout counts from the tick just run. The loop below stops less than 16 ms short of it,
	// and the clock is then set to the exact end, the first moment at which run() may return
	// false.
	const uint32_t over_at = Fake_Clock::now + uint32_t(globals->gameover_timeout);

	while (Fake_Clock::now + 16 < over_at) {
		ASSERT_TRUE(tick());
	}
	EXPECT_NE(globals->area_game, nullptr);
	Fake_Clock::now = over_at;
	EXPECT_FALSE(b->run());
	EXPECT_EQ(globals->area_game, nullptr) << "the map went with the game";
	EXPECT_TRUE(b->is_done());
	EXPECT_TRUE(battle_globals->dialogues.empty());
	// Notifications outlive the battle, so the one shown here is removed before another test looks
	// for its own.
	zin::gfx::cancel_all_notifications();
}

TEST_F(Battle_Rules, ADefeatThatMayHappenEndsTheFightLikeRunningAway)
{
	Fake_Battle *b = start_battle({5}, 1000);
	b->gameover_on_defeat = false;
	b->prize = trestle::Object(trestle::OBJECT_ITEM, 4, 1);
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	e0->script.plans.push_back(Plan{.targets = {b->player(0)}, .damage = 10});
	past_intro();
	tick();
	ASSERT_TRUE(b->is_done());
	EXPECT_FALSE(globals->omnipresent_game->is_fading());
	EXPECT_EQ(b->found_object.type, trestle::OBJECT_NONE);
	tick();
	ASSERT_EQ(battle_globals->texts().size(), 1u);
	// The lost amount is random, so only the beginning of the text is compared; rfind() with
	// position 0 matches nowhere but at the start.
	EXPECT_EQ(battle_globals->texts()[0].rfind("Lost ", 0), 0u);
}

// Differs from an ordinary defeat that may happen in two ways: the prize stays, and no gold is
// lost although the party carries 1000. A loss would have been told first, as gold comes before
// the object.
TEST_F(Battle_Rules, ALosableBossDefeatKeepsThePrize)
{
	Fake_Battle *b = start_battle({5}, 1000);
	b->gameover_on_defeat = false;
	b->boss_battle = true;
	b->prize = trestle::Object(trestle::OBJECT_OTHER, 2, 1);
	b->prize.name = "Key";
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	e0->script.plans.push_back(Plan{.targets = {b->player(0)}, .damage = 10});
	past_intro();
	tick();
	ASSERT_TRUE(b->is_done());
	EXPECT_FALSE(globals->omnipresent_game->is_fading()) << "no game over";
	EXPECT_EQ(b->found_object.name, "Key") << "the boss's prize is not dropped by the defeat";
	tick();
	EXPECT_EQ(battle_globals->texts(), std::vector<std::string>{"Found Key!"});
}

// The fighter calls set_done() from inside its own turn, while the battle is stepping its lists,
// and ending the fight empties those lists. The tick therefore has to stop there and not go on to
// the next turn.
TEST_F(Battle_Rules, AFighterEndingTheFightInItsTurnEndsTheTick)
{
	Fake_Battle *b = start_battle({50}, 0);
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	b->boss_battle = true;
	b->prize = trestle::Object(trestle::OBJECT_OTHER, 2, 1);
	b->prize.name = "Key";
	b->player(0)->script.plans.push_back(Plan{.targets = {e0}, .name = "finish", .run_away = true});
	past_intro();
	EXPECT_TRUE(b->is_done());
	EXPECT_EQ(b->found_object.name, "Key") << "a boss battle ended by the game leaves its prize";
	tick();
	EXPECT_EQ(battle_globals->texts(), std::vector<std::string>{"Found Key!"});
}

// A dialogue turn has every fighter as a target, so no other turn can run beside it, and while it
// waits or runs nobody is even asked for a turn.
TEST_F(Battle_Rules, DialogueTurnsTargetEveryoneAndHoldTheCollection)
{
	Fake_Battle *b = start_battle({50});
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	b->player(0)->script.plans.push_back(Plan{.targets = {e0}});
	b->do_dialogue(e0, "E0", "Ha!", trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_TOP, nullptr);
	ASSERT_EQ(b->turns.size(), 1u);
	Turn *talk = b->turns[0];
	EXPECT_EQ(talk->type, Battle_Game::TURN_DIALOGUE);
	EXPECT_EQ(talk->targets, b->entities);
	EXPECT_EQ(talk->text, "Ha!");
	// The script finds its turns by pointer, so the plan can be registered only after the battle
	// has made the turn.
	e0->script.running[talk] = {Plan{.ticks = 3, .name = ""}, 0};
	past_intro();
	EXPECT_EQ(b->player(0)->script.requests, 0) << "no turns are collected behind a dialogue";
	tick();
	tick();
	tick();
	EXPECT_EQ(b->player(0)->script.requests, 1);

	b->drop_inactive_turns();
	b->queue(e0, {b->player(0)});
	b->queue(b->player(0), {e0});
	b->drop_entity_turns(e0);
	// Turns are dropped by their actor: the one E0 would have taken goes, while P0's turn against
	// E0 stays.
	ASSERT_EQ(b->turns.size(), 1u);
	EXPECT_EQ(b->turns[0]->actor, b->player(0));
}

// The offset is worked out from the background's frames, so without any it has to fall back to 0,
// 0. The run to the transition covers the killing blow, the whole fade and the end of the fight.
TEST_F(Battle_Rules, ABattleWithoutBackgroundFramesStillRunsToItsEnd)
{
	start_game({50});
	auto *b = new Fake_Battle(log, "no_such_background");
	globals->battle_game = b;
	b->start();
	EXPECT_TRUE(b->backgrounds.empty());
	EXPECT_EQ(b->get_offset(), zin::util::Point<int>(0, 0));
	Fake_Enemy *e0 = b->add_test_enemy("E0", 10, 40);
	b->player(0)->script.plans.push_back(Plan{.targets = {e0}, .damage = 10});
	past_intro();
	ticks_until([&] { return b->transition_out_started; });
}

TEST_F(Battle_Rules, APlayerHitThatKillsShowsDeathAndTheBackgroundIsCentred)
{
	Fake_Battle *b = start_battle({10, 10});
	EXPECT_EQ(b->backgrounds.size(), 2u);
	EXPECT_EQ(b->get_offset(), zin::util::Point<int>(20, 17));
	EXPECT_FALSE(b->player(0)->take_hit(nullptr, 3));
	EXPECT_EQ(b->player(0)->get_sprite()->get_animation(), "stand_w");
	// 7 points are left after the first hit, so 7 kills. Unlike an enemy, a player counts as dead
	// at once, with no fade to wait for.
	EXPECT_TRUE(b->player(0)->take_hit(nullptr, 7));
	EXPECT_EQ(b->player(0)->get_sprite()->get_animation(), "dead");
	EXPECT_TRUE(b->player(0)->is_dead());
	EXPECT_FALSE(b->player(1)->is_dead());
	EXPECT_EQ(b->player(1)->get_draw_pos(), zin::util::Point<float>(196, 56));
}

} // namespace
