// The fight's parts in a running battle: the enemy base's clock (a sneak attack's first turn, a
// dialogue turn that keeps the clock), a hit during an attack, the kill count, an enemy killed in
// the middle of its own long turn (run under AddressSanitizer too), a blow from a fighter that has
// left, the notifications and their swap, turn arrows, a defending member's blow, the floating
// numbers' places, and moves paid for and dropped.
#include "games/rpg/support/fight/battle_fixture.h"

#include "rpg/fight/special_number.h"
#include "rpg/battle/battle_numbers.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/text_ids.h"

#include "content/notification.h"

#include "rpg_framework/media_steps.h"

#include <gtest/gtest.h>

using namespace battle_test;

namespace {

// A kind whose turn is long: it sends a slow bolt (an enemy step) that strikes its target 3 s
// later, and its turn lasts until the bolt has struck.
class Slow_Caster;

// The step is tied to its caster through Enemy_Step, so live_steps() of the caster counts it while
// it flies. It runs in a system of its own and not inside the caster's turn, which is why
// abandoning that turn doesn't stop it.
class Bolt : public bramblet::Enemy_Step {
public:
	Bolt(bramblet::Battle_Enemy *caster, trestle::Battle_Entity *target, trestle::Task *task) :
		Enemy_Step(caster, task), target(target)
	{
	}
	void start() override { start_time = trestle::Globals::get_ticks(); }
	bool run() override
	{
		// The difference of two unsigned tick counts stays right even when the counter wraps.
		// While less than 3000 ms have passed, true asks for another pass; false further down ends
		// the step.
		if (trestle::Globals::get_ticks() - start_time < 3000) {
			return true;
		}
		// The blow needs its caster for the battle and as the striker, so without one the step
		// ends quietly and fired stays false.
		if (bramblet::Battle_Enemy *caster = get_enemy()) {
			// The two false flags ask for the plain amount: the test below counts on the party
			// losing exactly 7.
			struck = bramblet::add_special_number(caster->get_battle(), caster, target, 7, false, false);
			fired = true;
		}
		return false;
	}
	trestle::Battle_Entity *target;
	uint32_t start_time = 0;
	bool struck = false;
	// Static, so a test can still read it when the step has gone. All bolts share it and it keeps
	// its value between fights, so it has to be set to false before the shot that is waited for.
	static inline bool fired = false;
};

class Slow_Caster : public bramblet::Battle_Enemy {
public:
	explicit Slow_Caster(bramblet::Battle_Game &battle) : Battle_Enemy(battle, "Caster", 100, 100) {}
	bool start() override
	{
		sprite = new zin::gfx::Sprite("puddle");
		stats = new trestle::Base_Stats();
		stats->fixed.max_hp = stats->hp = 50;
		stats->fixed.attack = 30;
		return true;
	}
	// Called again and again while it returns true. The first call launches the bolt, later calls
	// only look whether it is still there, and the call that finds it gone clears turn_running,
	// draws the time of the next turn and returns false.
	bool perform_turn(trestle::Battle_Game::Turn *turn) override
	{
		// Without this guard each call would launch another bolt and live_steps() would not get
		// back to zero in time.
		if (!turn_running) {
			turn_running = true;
			auto *system = new trestle::System(&battle);
			auto *task = new trestle::Task(system);
			// front() needs a turn with at least one target; an empty list would be undefined
			// behaviour here.
			bolt = new Bolt(this, turn->targets.front(), task);
			task->get_steps().push_back(bolt);
			system->get_tasks().push_back(task);
			// From here the battle runs the system in its own passes. The chain is built from the
			// inside out (step into task, task into system) before it is handed over, so the
			// battle gets it complete.
			battle.get_systems().push_back(system);
			turns_started++;
			return true;
		}
		// Asks the count of live steps and not the bolt pointer, which is not reset when the step
		// ends and must not be followed after that.
		if (bolt_gone()) {
			turn_running = false;
			draw_next_turn();
			return false;
		}
		return true;
	}
	// Counts the call for the test, then leaves the real work to the base class. The base call has
	// to stay: the test expects is_turn_running() to be false afterwards.
	void abandon_turn(trestle::Battle_Game::Turn *turn) override
	{
		abandoned++;
		Battle_Enemy::abandon_turn(turn);
	}
	// Zero live steps stands for "the bolt has struck" because the bolt is the one step this class
	// creates for itself.
	bool bolt_gone() const { return live_steps() == 0; }
	Bolt *bolt = nullptr;
	int turns_started = 0;
	int abandoned = 0;
};

class Fight_Parts : public Battle_Suite {};

} // namespace

// The clock is injected and stands still between passes, so the sneak attack's delay can be
// compared for equality: exactly 3000 ms after now, the lower end of the ordinary range of 3000 to
// 6000.
TEST_F(Fight_Parts, ASneakAttacksFirstTurnsComeAtTheShortestDelayAndOthersWithinTheirRange)
{
	Two_Puddles *fight = begin(true);
	ASSERT_TRUE(fight->is_sneak_attack());
	const uint32_t now = trestle::Globals::get_ticks();
	// This puddle is never added to the battle, so the test owns it and deletes it at the end.
	auto *sneaky = new bramblet::Enemy_Puddle(*fight);
	sneaky->start();
	EXPECT_EQ(sneaky->get_next_turn(), now + 3000);
	EXPECT_TRUE(sneaky->get_inverse_x()) << "drawn on the other side";
	// The flag has to change before the next puddles are built. They are never started, yet their
	// next turn and their facing are checked, so both must be settled during construction.
	fight->set_sneak(false);
	// The delay is drawn at random, so one puddle could land in the range by luck; twenty make a
	// wrong range likely to show.
	for (int i = 0; i < 20; i++) {
		bramblet::Enemy_Puddle plain(*fight);
		EXPECT_GE(plain.get_next_turn(), now + 3000);
		EXPECT_LE(plain.get_next_turn(), now + 6000);
		EXPECT_FALSE(plain.get_inverse_x());
	}
	delete sneaky;
}

TEST_F(Fight_Parts, APuddlesStatsFollowTheDifficulty)
{
	begin();
	struct Case {
		int difficulty, attack, defence;
	};
	// The rows fit a rise of a tenth per level, rounded to the nearest: 25 gives 27.5, so 28, then
	// 30; 9 gives 9.9, so 10, then 10.8, so 11. Hit points, the extra stat and gold stay the same
	// at each level.
	for (const Case c : {Case{0, 25, 9}, Case{1, 28, 10}, Case{2, 30, 11}}) {
		// Set before the puddle is built and started, so that its stats are made for this level.
		game()->difficulty = c.difficulty;
		bramblet::Enemy_Puddle puddle(*battle());
		puddle.start();
		EXPECT_EQ(puddle.get_stats()->fixed.attack, c.attack) << c.difficulty;
		EXPECT_EQ(puddle.get_stats()->fixed.defence, c.defence) << c.difficulty;
		EXPECT_EQ(puddle.get_stats()->hp, 50);
		EXPECT_EQ(puddle.get_stats()->fixed.get_extra(0), 20);
		EXPECT_EQ(puddle.get_gold(), 20);
		EXPECT_EQ(puddle.get_sprite()->get_animation(), "idle") << "the first animation listed";
	}
}

TEST_F(Fight_Parts, AHitDuringAnAttackEndsTheAttackWhoseBlowLandsOnTheNextTick)
{
	begin(false, 1);
	past_intro();
	auto *puddle = dynamic_cast<bramblet::Battle_Enemy *>(enemies().front());
	ASSERT_NE(puddle, nullptr);
	// Its turn comes; the attack animation plays.
	ASSERT_TRUE(run_until([&] { return puddle->is_turn_running(); }, 7000));
	ASSERT_EQ(puddle->get_sprite()->get_animation(), "attack");
	EXPECT_FALSE(puddle->is_attack_done());
	const int party_hp = party()[0]->get_stats()->hp + party()[1]->get_stats()->hp;
	// The hit replaces the attack animation, whose end is what lets the turn go on. If that
	// pending end were lost with the animation, the puddle would stay in its turn for good.
	puddle->take_hit(party()[0], 5);
	EXPECT_TRUE(puddle->is_attack_done()) << "the pending end of the attack ran first";
	EXPECT_EQ(puddle->get_sprite()->get_animation(), "hit");
	pass();
	EXPECT_FALSE(puddle->is_turn_running()) << "the blow landed";
	// "Less than the old sum plus one" means no more than before: the blow may have been dodged,
	// so a loss can't be demanded.
	EXPECT_LT(party()[0]->get_stats()->hp + party()[1]->get_stats()->hp, party_hp + 1);
	// "hit" ends and the sprite goes back to what it showed.
	ASSERT_TRUE(run_until([&] { return puddle->get_sprite()->get_animation() != "hit"; }, 2000));
	EXPECT_EQ(puddle->get_sprite()->get_animation(), "idle");
}

TEST_F(Fight_Parts, ADialogueTurnShowsItsTextHidesTheWindowAndLeavesTheClockAlone)
{
	Two_Puddles *fight = begin(false, 1);
	past_intro();
	auto *puddle = dynamic_cast<bramblet::Battle_Enemy *>(enemies().front());
	// Kept to compare with the end of the test. More than 1500 ms go by in between, so a dialogue
	// turn that drew a new time would show up as a different value.
	const uint32_t next = puddle->get_next_turn();
	fight->do_dialogue(puddle, "", "Blub.", trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_AUTO, nullptr);
	ASSERT_TRUE(run_until([&] { return only_dialogue(fight) != nullptr; }, 500));
	EXPECT_FALSE(fight->is_window_shown());
	EXPECT_TRUE(puddle->is_turn_running());
	run_for(1500);
	confirm();
	ASSERT_TRUE(run_until([&] { return !puddle->is_turn_running(); }, 3000));
	EXPECT_TRUE(fight->is_window_shown());
	EXPECT_EQ(puddle->get_next_turn(), next);
}

TEST_F(Fight_Parts, OnlyADefeatedEnemyCountsAndTheBattleLetsItGoOnceItHasFaded)
{
	begin();
	past_intro();
	const int before = game()->enemies_killed;
	{
		// The inner block destroys this puddle while it still has its hit points. The count read
		// right after it shows that destruction alone is not taken for a kill.
		bramblet::Enemy_Puddle alive(*battle());
		alive.start();
	}
	EXPECT_EQ(game()->enemies_killed, before) << "one that lived through the battle";
	trestle::Battle_Enemy *puddle = enemies().front();
	// A blow may come without an attacker. 999 is far above the puddle's 50 hit points, so it
	// falls whatever its defence.
	puddle->take_hit(nullptr, 999);
	EXPECT_TRUE(battle()->holds(puddle)) << "its fade shows";
	// The enemy may be deleted during this wait, so from here on the pointer serves only as an
	// address for holds() and must not be followed.
	ASSERT_TRUE(run_until([&] { return !battle()->holds(puddle); }, 2000));
	EXPECT_EQ(game()->enemies_killed, before + 1);
}

TEST_F(Fight_Parts, AnEnemyKilledInItsOwnLongTurnStaysUntilItsStepIsDoneAndItsTurnEndsWithoutItsBlow)
{
	Slow_Caster *caster = nullptr;
	// No puddles at all: the caster is the only enemy, so nothing else can hurt the party or keep
	// the battle going once it has gone.
	auto *fight = new Two_Puddles(false, 0);
	// The callback fills the battle when it is entered, so it must be set before enter(). It
	// captures the local caster by reference, which the assertion after enter() relies on.
	fight->more = [&](Two_Puddles &battle) {
		caster = new Slow_Caster(battle);
		caster->start();
		caster->set_position({40, 40});
		battle.add(caster);
	};
	enter(fight);
	ASSERT_NE(caster, nullptr);
	const int before = game()->enemies_killed;
	ASSERT_TRUE(run_until([&] { return caster->turns_started == 1; }, 3000));
	// Clears what an earlier bolt may have left in the shared flag, or the wait further down would
	// end at once.
	Bolt::fired = false;
	// The times have to add up to less than the bolt's 3000 ms: 500 here, one pass after the hit
	// and 1800 for the fade make roughly 2300, so the bolt is still flying when the caster is
	// looked at again.
	run_for(500);
	// Killed while its bolt flies: its turn ends at the next tick.
	caster->take_hit(party()[0], 999);
	pass();
	EXPECT_EQ(caster->abandoned, 1);
	EXPECT_FALSE(caster->is_turn_running());
	// Its fade is over long before the bolt lands, but the battle keeps it for the bolt.
	run_for(1800);
	EXPECT_TRUE(fight->holds(caster));
	EXPECT_EQ(caster->live_steps(), 1);
	EXPECT_EQ(caster->turns_started, 1) << "a dead enemy starts no new turn";
	// Read just before the bolt lands, so that the difference of 7 is the bolt's alone.
	const int hp_before = party()[0]->get_stats()->hp + party()[1]->get_stats()->hp;
	ASSERT_TRUE(run_until([&] { return Bolt::fired; }, 2000));
	EXPECT_EQ(party()[0]->get_stats()->hp + party()[1]->get_stats()->hp, hp_before - 7)
		<< "a bolt already under way lands";
	// Then the caster goes (and with the last enemy gone the battle is won and ends).
	ASSERT_TRUE(run_until([&] { return battle() == nullptr || !fight->holds(caster); }, 500));
	EXPECT_EQ(game()->enemies_killed, before + 1);
}

TEST_F(Fight_Parts, ABlowFromAFighterThatHasLeftTheBattleStrikesNothing)
{
	begin();
	past_intro();
	trestle::Battle_Enemy *gone = enemies().front();
	gone->take_hit(nullptr, 999);
	ASSERT_TRUE(run_until([&] { return !battle()->holds(gone); }, 2000));
	trestle::Battle_Entity *pleasant = party()[0];
	const int hp = pleasant->get_stats()->hp;
	// `gone` has been deleted: only its address is compared.
	EXPECT_FALSE(bramblet::add_special_number(*battle(), gone, pleasant, 30, true, true));
	EXPECT_EQ(pleasant->get_stats()->hp, hp);
	// The same with the roles turned: a target that has gone must also be recognised by its
	// address, before its stats are touched.
	EXPECT_FALSE(bramblet::add_special_number(*battle(), pleasant, gone, 30, true, true));
}

TEST_F(Fight_Parts, NotificationsKeepOnePerSideAndSwapSidesInASneakAttack)
{
	Two_Puddles *fight = begin(false);
	using B = bramblet::Battle_Game;
	const uint32_t now = trestle::Globals::get_ticks();
	fight->add_notification(B::NOTIFY_PARTY, "Punch", 1000);
	fight->add_notification(B::NOTIFY_ENEMIES, "Splash!", 1000);
	fight->add_notification(B::NOTIFY_PARTY, "Kick", B::forever_ms);
	// The time is passed in, so running out can be tested without moving the clock. The list is in
	// order of arrival: Punch, Splash!, then Kick, which takes Punch away and goes to the end,
	// leaving Splash!, Kick.
	auto shown = fight->get_notifications(now);
	ASSERT_EQ(shown.size(), 2u);
	EXPECT_EQ(shown[0].text, "Splash!");
	EXPECT_EQ(shown[1].text, "Kick") << "the second on a side replaces the first";
	EXPECT_EQ(shown[1].position, B::NOTIFY_PARTY);
	EXPECT_EQ(fight->get_notifications(now + 1001).size(), 1u) << "a short one has run out";

	// The swap is applied when a notification is added or removed, not to those already up. Kick
	// keeps its place, while Uppercut, given for the party, lands on NOTIFY_ENEMIES and pushes out
	// Splash!. That leaves Kick, Uppercut, and removing the party's one takes Uppercut.
	fight->set_sneak(true);
	fight->add_notification(B::NOTIFY_PARTY, "Uppercut", 1000);
	shown = fight->get_notifications(now);
	ASSERT_EQ(shown.size(), 2u);
	EXPECT_EQ(shown[1].position, B::NOTIFY_ENEMIES) << "the party stands on the left now";
	EXPECT_EQ(shown[0].text, "Kick") << "and the enemies' side is the right";
	fight->remove_notification(B::NOTIFY_PARTY);
	shown = fight->get_notifications(now);
	ASSERT_EQ(shown.size(), 1u);
	EXPECT_EQ(shown[0].text, "Kick");
}

TEST_F(Fight_Parts, EachStartedTurnGetsAFreshArrowUnlessTheSimpleDisplayIsChosen)
{
	Two_Puddles *fight = begin();
	trestle::Battle_Entity *pleasant = party()[0];
	fight->start_turn(pleasant);
	ASSERT_EQ(fight->get_turn_arrows().size(), 1u);
	run_for(340);
	// Arrows are kept one per fighter: a second turn of the same member leaves the count at one,
	// while the other member's turn below makes it two.
	fight->start_turn(pleasant);
	ASSERT_EQ(fight->get_turn_arrows().size(), 1u) << "the old arrow made way for a fresh one";
	fight->start_turn(party()[1]);
	EXPECT_EQ(fight->get_turn_arrows().size(), 2u);
	ASSERT_TRUE(run_until([&] { return fight->get_turn_arrows().empty(); }, 2000)) << "gone when it has played";
	// Read when a turn starts, so it must be set before start_turn(). With it on, no arrow is made
	// in the first place.
	bramblet::simple_turn_display = true;
	fight->start_turn(pleasant);
	EXPECT_TRUE(fight->get_turn_arrows().empty());
}

TEST_F(Fight_Parts, ADefendingMemberTakesOneAndStopsDefendingAndTheMultiplierIsLost)
{
	begin();
	auto *pleasant = dynamic_cast<bramblet::Battle_Player *>(party()[0]);
	// Six steps lift the multiplier to tier 1. Starting from zero, its loss through the blow could
	// not be told from no change.
	for (int i = 0; i < 6; i++) {
		pleasant->inc_mult_level();
	}
	ASSERT_EQ(pleasant->get_mult_tier(), 1);
	// Putting the sprite in this animation is all it takes to count as defending: the blow of 40
	// then costs 1 hit point, and "hit" takes the animation's place, which ends the defence.
	pleasant->get_sprite()->set_animation("attack_defend");
	const int hp = pleasant->get_stats()->hp;
	bramblet::add_special_number(*battle(), enemies().front(), pleasant, 40, true, false);
	EXPECT_EQ(pleasant->get_stats()->hp, hp - 1);
	EXPECT_EQ(pleasant->get_sprite()->get_animation(), "hit");
	EXPECT_EQ(pleasant->get_mult_level(), 0);
	EXPECT_EQ(pleasant->get_mult_factor(), 1.0f);
}

TEST_F(Fight_Parts, FloatingNumbersStandBesideTheirTargetAndGoWhenCancelled)
{
	Two_Puddles *fight = begin();
	trestle::Battle_Enemy *puddle = enemies().front();
	bramblet::add_special_number(*fight, nullptr, puddle, 3, false, false);
	auto numbers = bramblet::steps_of_kind<trestle::Special_Number_Step>(fight);
	ASSERT_EQ(numbers.size(), 1u);
	EXPECT_EQ(puddle->get_stats()->hp, 47);
	bramblet::cancel_all_special_numbers(fight);
	// Cancelled steps are taken out during the battle's passes and not by the cancelling call, so
	// the list is looked at only after these.
	pass();
	pass();
	EXPECT_TRUE(bramblet::steps_of_kind<trestle::Special_Number_Step>(fight).empty());
}

TEST_F(Fight_Parts, AMovePaidForAndDroppedBeforeItRunsIsPaidBack)
{
	Two_Puddles *fight = begin();
	past_intro();
	trestle::Battle_Entity *pleasant = party()[0];
	// The points follow the ledger of paid turns through the test: 5 plus the 10 of the dropped
	// move is 15, the 4 of a move that ran are not returned, and the last 10 make 25.
	pleasant->get_stats()->mp = 5;
	auto *turn = new trestle::Battle_Game::Turn();
	turn->actor = pleasant;
	turn->name = "attack_fierce_punch";
	// Only notes that this turn cost 10; it takes no points itself, or the sums below would not
	// come out.
	turn->targets.push_back(enemies().front());
	fight->add_paid_turn(turn, 10);
	fight->queued().push_back(turn);
	// Held back behind a running turn of Pleasant's, then dropped (a script does that).
	fight->drop_inactive_turns();
	fight->refund_dropped_moves();
	EXPECT_EQ(pleasant->get_stats()->mp, 15);
	// A move that runs stays paid for.
	auto *runs = new trestle::Battle_Game::Turn();
	runs->actor = pleasant;
	runs->name = "attack_punch";
	runs->targets.push_back(enemies().front());
	fight->add_paid_turn(runs, 4);
	// Telling the battle that the turn has started settles its entry, so the later refund leaves
	// its 4 points spent even though the turn has been deleted by then.
	fight->paid_turn_started(runs);
	delete runs;
	fight->refund_dropped_moves();
	EXPECT_EQ(pleasant->get_stats()->mp, 15);
	// One whose targets have all gone by the time it runs is not performed, and paid back.
	auto *empty = new trestle::Battle_Game::Turn();
	empty->actor = pleasant;
	empty->name = "attack_fierce_punch";
	fight->add_paid_turn(empty, 10);
	fight->set_ready(empty);
	// The turn was given no targets, so the member refuses it at the first call. It counts as
	// dropped, not as performed.
	EXPECT_FALSE(pleasant->take_turn(empty));
	// Cleared before the delete so that the battle is not left pointing at a freed turn.
	fight->set_ready(nullptr);
	delete empty;
	fight->refund_dropped_moves();
	EXPECT_EQ(pleasant->get_stats()->mp, 25);
}

TEST_F(Fight_Parts, TheWaterLineMovesEveryHalfSecondOfGameClock)
{
	Two_Puddles *fight = begin();
	fight->set_in_water(true);
	const uint32_t now = trestle::Globals::get_ticks();
	// The same rule worked out by hand: at 12300 ms the remainder is 300 and the line stands at 4,
	// at 12700 it is 700 and the line stands at 3.
	const float expected = now % 1000 < 500 ? 4.0f : 3.0f;
	EXPECT_EQ(fight->get_water_height(), expected);
}

TEST_F(Fight_Parts, TheFirstSneakAttackWithButtonEntryPausesOnceWithTheExplanation)
{
	// The explanation comes once per game, so the flag must be down before the battle begins; the
	// battle raises it when it pauses.
	game()->saw_sneak = false;
	begin(true);
	past_intro();
	EXPECT_TRUE(game()->saw_sneak);
	EXPECT_TRUE(trestle::Globals::is_mini_paused());
}

TEST_F(Fight_Parts, TheSwitchKeyHandsTheTurnMenuToTheNextMember)
{
	Two_Puddles *fight = begin();
	past_intro();
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 1000));
	EXPECT_EQ(fight->get_active_player(), 0);
	// Press and release go into the queue together and one pass handles both. The active player
	// then goes from 0, Pleasant, to 1, Tom.
	push(EVENT_KEY_DOWN, globals->key_switch);
	push(EVENT_KEY_UP, globals->key_switch);
	pass();
	EXPECT_EQ(fight->get_active_player(), 1);
	ASSERT_TRUE(open_moves()) << "Tom's entry opens";
	ASSERT_TRUE(run_until([] { return zin::plinth::guis.empty(); }, 200)) << "the menu has gone";
	EXPECT_TRUE(globals->can_walk()) << "the direction presses belong to the move while it is entered";
	// Tom kicks.
	press(SDLK_s);
	ASSERT_TRUE(confirm_target());
	ASSERT_TRUE(run_until([&] { return fight->get_num_turns(party()[1]) > 0; }, 500));
	fight->close_guis();
	EXPECT_FALSE(globals->can_walk()) << "no walking in a battle otherwise";
}

namespace {

// Runs a member's turn as the framework does, a tick at a time, until it ends.
bool perform(Battle_Suite &suite, trestle::Battle_Player *member, trestle::Battle_Game::Turn &turn, uint32_t ms = 2000)
{
	// A pass is counted as 17 ms, so the default limit of 2000 allows 118 calls of take_turn().
	// The limit keeps a turn that never ends from hanging the tests.
	for (uint32_t t = 0; t < ms; t += 17) {
		// take_turn() returns false when the turn is over, the reverse of what perform() reports:
		// true for ended, false for out of time.
		if (!member->take_turn(&turn)) {
			return true;
		}
		suite.pass();
	}
	return false;
}

// Returned by value with bare pointers to its fighters, so it owns nothing, and the caller's copy
// has to live until perform() is done with it.
trestle::Battle_Game::Turn move_turn(trestle::Battle_Entity *actor, const std::string &name,
	std::vector<trestle::Battle_Entity *> targets)
{
	trestle::Battle_Game::Turn turn;
	turn.actor = actor;
	turn.type = trestle::Battle_Game::TURN_ACTION;
	turn.name = name;
	turn.targets = std::move(targets);
	return turn;
}

} // namespace

// These run while one puddle waits for its first turn (3 s at the least): nothing but the turn under
// test touches the party.

TEST_F(Fight_Parts, AnAppleGivenToAMemberHealsItAndIsUsedUp)
{
	begin(false, 1);
	auto members = party();
	// Two apples, so that using one leaves a slot with quantity 1 to look at instead of an emptied
	// one.
	trestle::Object apple = globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, 2);
	game()->inventory.add(apple);
	const int slot = game()->inventory.find(apple);
	ASSERT_GE(slot, 0);
	game()->inventory.get_all()[size_t(slot)].used = 1; // reserved when the turn was built
	members[1]->get_stats()->hp = 50;
	trestle::Battle_Game::Turn turn;
	turn.actor = members[0];
	turn.type = trestle::Battle_Game::TURN_ITEM;
	// For an item turn the name carries the inventory slot as decimal text, not the name of the
	// item.
	turn.name = std::to_string(slot);
	turn.targets = {members[1]};
	ASSERT_TRUE(perform(*this, members[0], turn));
	EXPECT_GT(members[1]->get_stats()->hp, 50);
	EXPECT_EQ(game()->inventory.get_all()[size_t(slot)].quantity, 1);
	EXPECT_EQ(game()->inventory.get_all()[size_t(slot)].used, 0);
	EXPECT_EQ(members[0]->get_sprite()->get_animation(), "stand_w");
}

TEST_F(Fight_Parts, AHealGivesEachLivingTarget110OfTwoAndRaisesTheMultiplierByItsPresses)
{
	begin(false, 1);
	auto members = party();
	auto *pleasant = dynamic_cast<bramblet::Battle_Player *>(members[0]);
	pleasant->get_stats()->hp = 10;
	members[1]->get_stats()->hp = 0;
	auto turn = move_turn(pleasant, "attack_heal", {members[0], members[1]});
	ASSERT_TRUE(perform(*this, pleasant, turn));
	EXPECT_EQ(pleasant->get_stats()->hp, 100) << "10 + 110, up to the maximum";
	EXPECT_EQ(members[1]->get_stats()->hp, 0) << "a fallen member is passed over";
	EXPECT_EQ(pleasant->get_mult_level(), 3) << "Heal is three presses";
}

TEST_F(Fight_Parts, FastHastensItsTargetForThirtySeconds)
{
	begin(false, 1);
	auto members = party();
	auto turn = move_turn(members[0], "attack_fast", {members[1]});
	const uint32_t now = trestle::Globals::get_ticks();
	ASSERT_TRUE(perform(*this, members[0], turn));
	EXPECT_EQ(members[1]->get_buff(), trestle::Battle_Entity::BUFF_FAST);
	EXPECT_TRUE(members[1]->is_fast());
	EXPECT_GE(members[1]->get_fast_end(), now + 30000);
	// The spell takes hold at some moment of the turn, so the end may lie later than now + 30000
	// by as much as perform() allows the turn, 2000 ms.
	EXPECT_LE(members[1]->get_fast_end(), now + 30000 + 2000);
}

TEST_F(Fight_Parts, ANinjaStarHitsEveryEnemyForAQuarterOfItsHitPointsAndIsUsedUp)
{
	begin(false, 2);
	auto members = party();
	trestle::Object stars = globals->object_interface->make_object(trestle::OBJECT_ITEM, 5, 3);
	game()->inventory.add(stars);
	const int slot = game()->inventory.find(stars);
	game()->inventory.get_all()[size_t(slot)].used = 1;
	trestle::Battle_Game::Turn turn;
	turn.actor = members[0];
	turn.type = trestle::Battle_Game::TURN_ITEM;
	turn.name = std::to_string(slot);
	// The star strikes the targets listed in its turn, so all enemies have to be put in by hand.
	for (trestle::Battle_Enemy *enemy : enemies()) {
		turn.targets.push_back(enemy);
	}
	ASSERT_TRUE(perform(*this, members[0], turn));
	// Either puddle may dodge and lose nothing, so the upper limit is checked for each but the
	// lower one only for the sum. A quarter of 50 is 12, and the spread can bring a single hit
	// down to 11.
	int taken = 0;
	for (trestle::Battle_Enemy *enemy : enemies()) {
		taken += 50 - enemy->get_stats()->hp;
		EXPECT_LE(50 - enemy->get_stats()->hp, 15) << "12 varied, or a critical 12 x 1.25";
	}
	EXPECT_GE(taken, 11) << "at least one of the two was hit";
	EXPECT_EQ(game()->inventory.get_all()[size_t(slot)].quantity, 2);
	EXPECT_EQ(game()->inventory.get_all()[size_t(slot)].used, 0);
}

TEST_F(Fight_Parts, AStrikeOnTwoTargetsSplitsItsDamageAndCountsWhatLanded)
{
	begin(false, 2);
	auto members = party();
	auto *pleasant = dynamic_cast<bramblet::Battle_Player *>(members[0]);
	pleasant->get_stats()->fixed.attack = 59; // a lead of 50 over the puddles' defence of 9
	const auto puddles = enemies();
	std::vector<trestle::Battle_Entity *> targets(puddles.begin(), puddles.end());
	auto turn = move_turn(pleasant, "attack_punch", targets);
	ASSERT_TRUE(perform(*this, pleasant, turn));
	// 50 / 2 x 1.1 = 27 each, then the spread (25 to 28) or a critical (up to 35), or a dodge.
	int landed = 0;
	for (trestle::Battle_Enemy *enemy : enemies()) {
		const int taken = 50 - enemy->get_stats()->hp;
		EXPECT_TRUE(taken == 0 || (taken >= 25 && taken <= 35)) << taken;
		landed += taken > 0 ? 1 : 0;
	}
	// The multiplier rises by the presses of the move and not by the number of targets hit: two
	// hits still give 1, and two dodges give 0.
	EXPECT_EQ(pleasant->get_mult_level(), landed > 0 ? 1 : 0) << "Punch is one press";
}

TEST_F(Fight_Parts, TheBattleIsDrawnWithTheEnemiesLeftAndThePartyRightSidesSwappedInASneakAttack)
{
	const SDL_Color puddle_glint = zin::plinth::palette[28]; // the cyan crown of a puddle
	const SDL_Color gi = zin::plinth::palette[26];           // Tom's azure gi
	for (bool sneak : {false, true}) {
		if (sneak) {
			// The first round has left a battle running, so the second needs a fresh start before
			// it can begin a sneak attack.
			restart();
		}
		begin(sneak);
		pass();
		zin::gfx::clear_buffers();
		battle()->draw();
		// The screen is 240 pixels wide, so x = 120 parts the two sides. Each colour must show up
		// in one half and be wholly absent from the other, which catches a side that was not
		// swapped.
		const int glint_left = count(puddle_glint, 0, 36, 120, 72);
		const int glint_right = count(puddle_glint, 120, 36, 240, 72);
		const int gi_left = count(gi, 0, 20, 120, 80);
		const int gi_right = count(gi, 120, 20, 240, 80);
		gl_test::shoot_window(sneak ? "battle_sneak" : "battle");
		if (!sneak) {
			EXPECT_GT(glint_left, 40) << "two puddles on the left";
			EXPECT_EQ(glint_right, 0);
			EXPECT_GT(gi_right, 20) << "Tom on the right";
			EXPECT_EQ(gi_left, 0);
		}
		else {
			EXPECT_GT(glint_right, 40) << "the puddles come from the right";
			EXPECT_EQ(glint_left, 0);
			EXPECT_GT(gi_left, 20) << "the party is caught on the left";
			EXPECT_EQ(gi_right, 0);
		}
		// The backdrop's sand floor fills the bottom.
		EXPECT_GT(count(zin::plinth::palette[42], 0, 100, 240, 135), 240 * 35 / 3);
	}
}

namespace {

// An enemy that dodges one blow in four, as the red wasp does.
class Darting_Puddle : public bramblet::Enemy_Puddle {
public:
	using Enemy_Puddle::Enemy_Puddle;
	bool dodges_often() const override { return true; }
};

// Answers the numbers it was given, in order.
class Scripted_Random : public bramblet::Random_Source {
public:
	explicit Scripted_Random(std::vector<int> values) : values(std::move(values)) {}
	// Ignores the range it is asked for, so the scripted values have to suit the rolls, in the
	// order in which they are made. Once the list is used up it answers the lowest value allowed.
	int rand(int low, int) override { return next < values.size() ? values[next++] : low; }
	std::vector<int> values;
	size_t next = 0;
};

} // namespace

TEST_F(Fight_Parts, ADartingEnemysDodgeIsAnnouncedAndShownEvenWithoutSoundAndNoHitLands)
{
	Darting_Puddle *darter = nullptr;
	auto *fight = new Two_Puddles(false, 0);
	fight->more = [&](Two_Puddles &battle) {
		darter = new Darting_Puddle(battle);
		darter->start();
		darter->set_position({30, 40});
		battle.add(darter);
	};
	enter(fight);
	// Clears what entering the battle may have announced, so that the notification read below can
	// only come from the dodge.
	zin::gfx::cancel_all_notifications();
	// Critical roll missed, dodge roll (ignored), the darting roll 0 of 4, spread.
	Scripted_Random random({99, 99, 0, 5});
	// True reports a dodge. False covers both a blow that landed, as in the second half of this
	// test, and one that strikes nothing because a fighter has left.
	EXPECT_TRUE(bramblet::add_special_number(*fight, party()[0], darter, 20, true, false, random));
	EXPECT_EQ(darter->get_stats()->hp, 50);
	EXPECT_EQ(zin::gfx::get_current_notification(), globals->translate(bramblet::text_wasp_dodged));
	auto numbers = bramblet::steps_of_kind<trestle::Special_Number_Step>(fight);
	ASSERT_EQ(numbers.size(), 1u);
	EXPECT_TRUE(bramblet::steps_of_kind<bramblet::Hit_Step>(fight).empty()) << "no hit effect for a miss";
	EXPECT_NE(darter->get_sprite()->get_animation(), "hit");

	// One in four is hit after all.
	Scripted_Random hit({99, 99, 1, 5});
	EXPECT_FALSE(bramblet::add_special_number(*fight, party()[0], darter, 20, true, false, hit));
	// 50 less the full 20: with 5 as its roll the spread leaves the damage as it was given.
	EXPECT_EQ(darter->get_stats()->hp, 30);
	EXPECT_EQ(bramblet::steps_of_kind<bramblet::Hit_Step>(fight).size(), 1u);
}

TEST_F(Fight_Parts, InAWaterBattleAMemberLeavesOneRippleAtATimeAsItMoves)
{
	auto *fight = new Two_Puddles(false, 1);
	// Set before the battle is entered, so that the members are in water from its first pass.
	fight->set_in_water(true);
	enter(fight);
	past_intro(); // the members run from then on; the puddle's first turn is a while off
	auto *tom = dynamic_cast<bramblet::Battle_Player *>(party()[1]);
	auto mine = [&] {
		int n = 0;
		// The ripples of all members share one static map keyed by sprite, so Tom's have to be
		// picked out by their owner.
		for (auto &[sprite, info] : bramblet::Battle_Player::water_ripples) {
			n += info.owner == tom;
		}
		return n;
	};
	run_for(200);
	EXPECT_EQ(mine(), 0) << "standing still in the water";
	tom->set_run_offset({3.0f, 0.0f});
	pass();
	EXPECT_EQ(mine(), 1) << "three pixels sideways";
	tom->set_run_offset({6.0f, 0.0f});
	pass();
	EXPECT_EQ(mine(), 1) << "the new one replaces the old";
	ASSERT_TRUE(run_until([&] { return mine() == 0; }, 1500)) << "a ripple fades by itself";
}

TEST_F(Fight_Parts, AMemberWithoutMovesIsToldSoAndIsBackAtTheTurnMenu)
{
	// Emptied before the battle begins, and only for member 1, so that Pleasant's entry can still
	// open at the end.
	game()->combos[1].clear();
	Two_Puddles *fight = begin();
	past_intro();
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 1000));
	push(EVENT_KEY_DOWN, globals->key_switch);
	push(EVENT_KEY_UP, globals->key_switch);
	pass();
	EXPECT_EQ(fight->get_active_player(), 1);
	zin::gfx::cancel_all_notifications();
	ASSERT_TRUE(choose_from_menu(0));
	ASSERT_TRUE(run_until([&] { return !zin::gfx::get_current_notification().empty(); }, 300));
	EXPECT_EQ(zin::gfx::get_current_notification(), globals->translate(bramblet::text_no_moves));
	EXPECT_FALSE(fight->is_detecting_combo());
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 300)) << "the turn menu again";
	push(EVENT_KEY_DOWN, globals->key_switch);
	push(EVENT_KEY_UP, globals->key_switch);
	pass();
	EXPECT_EQ(fight->get_active_player(), 0);
	EXPECT_TRUE(open_moves()) << "Pleasant's entry opens";
}

TEST_F(Fight_Parts, TheMoveListsKnowThePartysMagicAndWhoIsChoosingDuringABattle)
{
	const auto &party_magic = widgets::config().party_magic;
	ASSERT_TRUE(party_magic);
	EXPECT_EQ(party_magic().active, -1) << "no battle";
	begin();
	// Differs from Pleasant's 25, so that the expected list also proves the order of the members.
	party()[1]->get_stats()->mp = 7;
	const widgets::Party_Magic magic = party_magic();
	EXPECT_EQ(magic.magic_points, (std::vector<int>{25, 7}));
	EXPECT_EQ(magic.active, 0);
}

TEST_F(Fight_Parts, WrongPressesSoundTheErrorAtMostTwiceASecondAndSetTheMultiplierBack)
{
	Two_Puddles *fight = begin();
	past_intro();
	ASSERT_TRUE(open_moves());
	auto *pleasant = dynamic_cast<bramblet::Battle_Player *>(party()[0]);
	// Raised first so that the wrong press has something to set back.
	pleasant->inc_mult_level();
	bramblet::Globals *g = bramblet::game_globals();
	// Zero means no error sound so far. The time is then compared before and after each press,
	// which tests the limit without listening for a sound.
	g->last_error_sfx_time = 0;
	push(EVENT_KEY_DOWN, SDLK_z); // no move button
	pass();
	const uint32_t first = g->last_error_sfx_time;
	EXPECT_NE(first, 0u);
	EXPECT_EQ(pleasant->get_mult_level(), 0);
	push(EVENT_KEY_UP, SDLK_z);
	pass();
	push(EVENT_KEY_DOWN, SDLK_z);
	pass();
	EXPECT_EQ(g->last_error_sfx_time, first) << "within 500 ms: no second sound";
	push(EVENT_KEY_UP, SDLK_z);
	// Lets the whole 500 ms go by with the key up, so the next press is a new one and late enough
	// to sound again.
	run_for(500);
	push(EVENT_KEY_DOWN, SDLK_z);
	pass();
	EXPECT_GT(g->last_error_sfx_time, first + 499);
	EXPECT_TRUE(fight->is_detecting_combo()) << "the entry goes on after a wrong press";
	// The cancel key ends the entry; it opens again for the next try.
	push(EVENT_KEY_UP, SDLK_z);
	push(EVENT_KEY_DOWN, globals->key_cancel);
	push(EVENT_KEY_UP, globals->key_cancel);
	pass();
	EXPECT_FALSE(fight->is_detecting_combo());
	// Back on once the entry has ended, so that the directions move the focus in the menus again.
	EXPECT_TRUE(zin::plinth::convert_directions_to_focus_events);
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 200)) << "the turn menu again";
	EXPECT_EQ(selected_row(turn_menu()), 0) << "on its moves row";
}
