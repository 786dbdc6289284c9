// The first cave's own kinds and the last boss in running battles: the fire stream's strike, its
// pool and splash limits and its drawing and fade (read back); the coin enemy's targets, landing,
// coins and the coins' sample ringing with its hits; the wrath's single drain, its darkening (read
// back) and its release; the big tuna's fifth-turn staff bang, its death during the wind-up or
// while its fireballs fly (run under AddressSanitizer too), and the one point each thrown item
// takes from it, against the whole blow an ordinary enemy takes; the unicorn's stars leaving the
// game's random sequence alone and its rainbow drawn; and the tutorial master driven by damage and
// the clock through every stage to his closing words, with the moves dropped for his words paid
// back.
#include "games/rpg/support/fight/battle_fixture.h"

#include "rpg/enemies/bigtuna.h"
#include "rpg/enemies/coinman.h"
#include "rpg/enemies/encounters.h"
#include "rpg/enemies/sensei1.h"
#include "rpg/enemies/unicorn.h"
#include "rpg/enemies/wrath.h"
#include "rpg/fight/fire_step.h"
#include "rpg/fight/party_drawing.h"
#include "rpg/fight/special_number.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/text_ids.h"

#include "audio/sound.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gui/input.h"
#include "rpg_framework/instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using namespace battle_test;
using bramblet::Encounter_Battle;

namespace {

constexpr SDL_Color orange{224, 119, 47, 255};

class Cave1_Kinds : public Battle_Suite {
protected:
	Encounter_Battle *begin_encounter(Encounter_Battle *encounter)
	{
		// A sneak attack (one in twelve) still plays out here, but without its first-time pause,
		// which would stop the clock.
		game()->saw_sneak = true;
		return begin_battle(encounter);
	}
	template <class Kind> Kind *first_of() const
	{
		for (trestle::Battle_Enemy *enemy : enemies()) {
			if (auto *kind = dynamic_cast<Kind *>(enemy)) {
				return kind;
			}
		}
		return nullptr;
	}
	// Every member back to full health (long fights in tests outlast the party).
	void heal_party()
	{
		for (trestle::Battle_Player *player : party()) {
			player->get_stats()->hp = player->get_stats()->fixed.max_hp;
		}
	}
	int party_hp() const
	{
		int hp = 0;
		for (trestle::Battle_Player *player : party()) {
			hp += player->get_stats()->hp;
		}
		return hp;
	}
	size_t systems() const { return battle()->get_systems().size(); }
	void close_dialogues()
	{
		for (int i = 0; i < 60 && !dialogues(battle()).empty(); i++) {
			confirm();
			run_for(120);
		}
	}
	// A fire from `from` to `to` at `target`, struck by `attacker`, its path set as its users set it.
	static std::unique_ptr<bramblet::Fire_Step> fire(zin::util::Point<float> from, zin::util::Point<float> to,
		trestle::Battle_Entity *target, trestle::Battle_Entity *attacker, bool fireball)
	{
		auto step = std::make_unique<bramblet::Fire_Step>(zin::util::Point<int>{0, 0}, target, orange, orange, orange,
			nullptr, fireball, attacker);
		step->aim(from, to);
		return step;
	}
};

} // namespace

// ---- The fire stream ----

TEST_F(Cave1_Kinds, AFireStrikesOnArrivalLeavingOneHitPointOrNoneForAFireball)
{
	struct Case {
		const char *what;
		float distance;
		bool fireball;
		int hp_after;
		int ticks_to_arrive;
	};
	for (const Case &c : {Case{"within 2 px: the first tick", 1.5f, false, 1, 1},
			 Case{"a fireball takes everything", 2.0f, true, 0, 1}, Case{"10 px away: five ticks", 10.0f, false, 1, 5}}) {
		SCOPED_TRACE(c.what);
		begin();
		past_intro();
		trestle::Battle_Player *target = party()[0];
		target->get_stats()->hp = 100;
		auto step = fire({100, 50}, {100 + c.distance, 50}, target, enemies()[0], c.fireball);
		int ticks = 0;
		while (!step->has_arrived() && ticks < 100) {
			step->run();
			ticks++;
		}
		EXPECT_EQ(ticks, c.ticks_to_arrive);
		EXPECT_EQ(target->get_stats()->hp, c.hp_after);
		restart();
	}
}

TEST_F(Cave1_Kinds, AFireWhoseAttackerHasFallenOrLeftStrikesNothing)
{
	begin();
	past_intro();
	trestle::Battle_Player *target = party()[0];
	target->get_stats()->hp = 100;
	trestle::Battle_Enemy *attacker = enemies()[0];
	auto step = fire({100, 50}, {140, 50}, target, attacker, true);
	attacker->take_hit(nullptr, 999);
	while (!step->has_arrived()) {
		step->run();
	}
	EXPECT_TRUE(step->has_struck());
	EXPECT_EQ(target->get_stats()->hp, 100) << "a fallen attacker's fire burns out harmlessly";

	// And once it has left the battle: only its address is kept.
	auto later = fire({100, 50}, {140, 50}, target, attacker, true);
	ASSERT_TRUE(run_until([&] { return !battle()->holds(attacker); }, 3000));
	while (!later->has_arrived()) {
		later->run();
	}
	EXPECT_EQ(target->get_stats()->hp, 100);
}

TEST_F(Cave1_Kinds, AFireNeverReadsPastItsPoolAndItsSplashStaysFinite)
{
	begin();
	past_intro();
	trestle::Battle_Player *target = party()[0];
	for (int doublings : {0, 1, 2}) {
		SCOPED_TRACE(doublings);
		auto step = fire({20, 20}, {200, 90}, target, enemies()[0], false);
		EXPECT_LE(step->get_total(), bramblet::Fire_Step::pool_size + 50);
		for (int i = 0; i < doublings; i++) {
			step->double_particles();
		}
		int ticks = 0;
		bool finite = true;
		while (step->run() && ticks < 20000) {
			ticks++;
			for (const bramblet::Fire_Step::Fire_Particle &p : step->get_live()) {
				finite = finite && std::isfinite(p.splash_x) && std::isfinite(p.splash_y);
			}
		}
		EXPECT_LT(ticks, 20000) << "the stream ends";
		EXPECT_TRUE(finite) << "no splash divides by a zero range (the last particle is alone)";
		EXPECT_LE(step->get_pool_cursor(), size_t(bramblet::Fire_Step::pool_size));
		EXPECT_TRUE(step->get_live().empty());
	}
	// The drift after the impact turns 45 degrees from a path to the right, and not at all from a
	// straight-up one.
	EXPECT_FLOAT_EQ(fire({40, 60}, {200, 60}, target, nullptr, false)->drift_angle(), -0.785398163f);
	EXPECT_FLOAT_EQ(fire({40, 60}, {40, 10}, target, nullptr, false)->drift_angle(), std::atan2(-50.0f, 0.0f));
}

TEST_F(Cave1_Kinds, TheFlameIsDrawnAlongItsPathAndIsGoneOnceFaded)
{
	begin();
	past_intro();
	trestle::Battle_Player *target = party()[0];
	auto step = fire({40, 60}, {200, 60}, target, enemies()[0], false);
	for (int i = 0; i < 40; i++) {
		step->run();
	}
	ASSERT_FALSE(step->has_arrived());
	// Past its fade-in: the head is about 80 px along, the flame trails behind it.
	run_for(600);
	auto lit = [&] {
		int n = 0;
		for (int x = 20; x < 140; x += 2) {
			for (int y = 40; y < 80; y += 2) {
				const gl_test::Pixel p = pixel(x, y);
				n += (p.r > 40 || p.g > 40 || p.b > 40) ? 1 : 0;
			}
		}
		return n;
	};
	zin::gfx::clear(zin::plinth::black);
	step->draw_fore();
	EXPECT_GT(lit(), 20) << "the flame shows";
	while (!step->has_arrived()) {
		step->run();
	}
	run_for(400);
	ASSERT_FALSE(step->get_live().empty());
	EXPECT_EQ(step->alpha_at(trestle::Globals::get_ticks()), 0.0f);
	zin::gfx::clear(zin::plinth::black);
	step->draw_fore();
	EXPECT_EQ(lit(), 0) << "faded out 350 ms after the impact, though particles still live";
}

// ---- The coin enemy ----

TEST_F(Cave1_Kinds, TheCoinEnemyJumpsOnOneOrTwoDifferentMembersAndLandsOnThem)
{
	// At a fixed seed: a member dodges a blow one time in a hundred (at some seeds, 63 for one, the
	// one member jumped on does), and a dodged blow leaves the party's points as they were.
	zin::util::srand(7);
	begin_encounter(new bramblet::Battle_2Coinman());
	auto *coinman = first_of<bramblet::Enemy_Coinman>();
	ASSERT_NE(coinman, nullptr);
	EXPECT_EQ(coinman->get_stats()->hp, 70);
	EXPECT_EQ(coinman->get_gold(), 55);
	pass(7000);
	std::set<size_t> sizes;
	for (int i = 0; i < 60; i++) {
		std::unique_ptr<trestle::Battle_Game::Turn> turn(coinman->get_turn());
		ASSERT_NE(turn, nullptr);
		sizes.insert(turn->targets.size());
		if (turn->targets.size() == 2) {
			EXPECT_NE(turn->targets[0], turn->targets[1]) << "the same member is jumped on once";
		}
	}
	EXPECT_TRUE(sizes.count(1) == 1 && sizes.count(2) == 1 && sizes.size() == 2);

	// A real jump: it lands, and every target takes attack - defence (or 1).
	past_intro();
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return coinman->is_turn_running() && !coinman->has_landed();
		},
		10000));
	const int before = party_hp();
	ASSERT_TRUE(run_until([&] { return coinman->has_landed(); }, 3000));
	EXPECT_TRUE(coinman->is_turn_running()) << "the blows come after the bounce";
	EXPECT_TRUE(run_until([&] { return party_hp() < before; }, 700));
}

TEST_F(Cave1_Kinds, OnlyAHurtingHitKnocksCoinsOutOfTheCoinEnemy)
{
	begin_encounter(new bramblet::Battle_1Coinman1Puddle());
	past_intro();
	auto *coinman = first_of<bramblet::Enemy_Coinman>();
	ASSERT_NE(coinman, nullptr);
	const size_t before = systems();
	coinman->take_hit(party()[0], 0);
	EXPECT_EQ(systems(), before);
	coinman->take_hit(party()[0], 5);
	ASSERT_EQ(systems(), before + 1);
	EXPECT_EQ(battle()->get_systems().back()->get_tasks().size(), 15u);
	run_for(500);
	EXPECT_EQ(systems(), before) << "the coins are gone within a third of a second";
}

namespace {

// A sound that counts its plays.
class Counting_Sound final : public zin::audio::Sound {
public:
	void play(float, bool) override { plays++; }
	void play(bool) override { plays++; }
	bool is_done() override { return true; }
	void stop() override {}
	int plays = 0;
};

} // namespace

TEST_F(Cave1_Kinds, AHitOnTheCoinEnemyPlaysTheCoinsSoundAsWell)
{
	begin_encounter(new bramblet::Battle_1Coinman1Puddle());
	past_intro();
	auto *coinman = first_of<bramblet::Enemy_Coinman>();
	auto *puddle = first_of<bramblet::Enemy_Puddle>();
	ASSERT_NE(coinman, nullptr);
	ASSERT_NE(puddle, nullptr);
	zin::audio::Sound *&slot = globals->named_sounds["coin_hit.flac"];
	ASSERT_NE(slot, nullptr) << "the global object loads the sample";
	Counting_Sound coins;
	zin::audio::Sound *const sample = slot;
	slot = &coins;
	struct Case {
		trestle::Battle_Entity *target;
		int amount;
		bool attack, sound;
		int plays;
	};
	const Case cases[] = {
		{coinman, 5, false, true, 1},  // a hit with its sounds
		{coinman, 5, true, true, 1},   // a blow, critical or not (dodged: the shock instead)
		{coinman, 5, false, false, 0}, // silent
		{coinman, 0, false, true, 0},  // nothing hurts
		{puddle, 5, false, true, 0},   // another kind
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::string(c.target == coinman ? "coin enemy" : "puddle") + " " + std::to_string(c.amount) +
			(c.attack ? " attack" : "") + (c.sound ? " with sound" : ""));
		coins.plays = 0;
		zin::util::srand(7);
		bramblet::add_special_number(party()[0], c.target, c.amount, c.attack, c.sound);
		EXPECT_EQ(coins.plays, c.plays);
		coinman->get_stats()->hp = 70;
	}
	slot = sample;
}

// ---- The wrath ----

TEST_F(Cave1_Kinds, ADrainTakesASixthOfTheMaximumTimesTheAttackFactor)
{
	struct Case {
		int max_hp;
		float factor;
		int damage;
	};
	for (const Case &c : {Case{100, 1.0f, 16}, Case{100, 0.9f, 14}, Case{5, 1.1f, 0}, Case{999, 1.1f, 182}}) {
		EXPECT_EQ(bramblet::drain_damage(c.max_hp, c.factor), c.damage) << c.max_hp << " x " << c.factor;
	}
}

TEST_F(Cave1_Kinds, OnlyOneWrathDrainsAtATimeAndItsDeathFreesTheDrain)
{
	bramblet::Enemy_Wrath::static_start();
	begin_encounter(new bramblet::Battle_2Wrath());
	past_intro();
	std::vector<bramblet::Enemy_Wrath *> wraths;
	for (trestle::Battle_Enemy *enemy : enemies()) {
		wraths.push_back(dynamic_cast<bramblet::Enemy_Wrath *>(enemy));
	}
	ASSERT_EQ(wraths.size(), 2u);
	ASSERT_TRUE(wraths[0] && wraths[1]);
	bramblet::Enemy_Wrath *drainer = nullptr;
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			for (bramblet::Enemy_Wrath *w : wraths) {
				if (w->is_draining()) {
					drainer = w;
				}
			}
			return drainer != nullptr;
		},
		120000));
	EXPECT_EQ(bramblet::Enemy_Wrath::doing_drain, drainer);
	// The screen darkens over the cast and holds at half as the drain proper begins.
	ASSERT_TRUE(run_until([&] { return drainer->has_drain_started(); }, 3000));
	EXPECT_FLOAT_EQ(drainer->darkness_at(trestle::Globals::get_ticks()), 0.5f);
	zin::gfx::clear(zin::plinth::white);
	drainer->draw_fore();
	// Half of the engine's black over white.
	const gl_test::Pixel corner = pixel(236, 3);
	const SDL_Color black = zin::plinth::black, white = zin::plinth::white;
	EXPECT_NEAR(corner.r, white.r / 2 + black.r / 2, 2) << corner;
	EXPECT_NEAR(corner.g, white.g / 2 + black.g / 2, 2) << corner;
	EXPECT_NEAR(corner.b, white.b / 2 + black.b / 2, 2) << corner;
	bramblet::Enemy_Wrath *other = wraths[0] == drainer ? wraths[1] : wraths[0];
	trestle_test::Fake_Clock::now += 7000; // its turn is due, and nothing ticks meanwhile
	for (int i = 0; i < 40; i++) {
		std::unique_ptr<trestle::Battle_Game::Turn> turn(other->get_turn());
		ASSERT_NE(turn, nullptr);
		EXPECT_EQ(turn->name, "attack") << "the drain is taken";
	}
	// Killed mid-drain: the drain is free again, now and for later battles.
	drainer->take_hit(party()[0], 999);
	pass();
	EXPECT_FALSE(drainer->is_draining());
	EXPECT_EQ(bramblet::Enemy_Wrath::doing_drain, nullptr);
	run_for(2000);
}

TEST_F(Cave1_Kinds, ADrainTurnDroppedBeforeItRanFreesTheDrain)
{
	bramblet::Enemy_Wrath::static_start();
	begin_encounter(new bramblet::Battle_2Wrath());
	std::vector<bramblet::Enemy_Wrath *> wraths;
	for (trestle::Battle_Enemy *enemy : enemies()) {
		wraths.push_back(dynamic_cast<bramblet::Enemy_Wrath *>(enemy));
	}
	ASSERT_EQ(wraths.size(), 2u);
	// The first wrath chose a drain, and its turn was dropped from the queue before it ran.
	bramblet::Enemy_Wrath::doing_drain = wraths[0];
	battle()->drop_inactive_turns();
	ASSERT_EQ(battle()->get_num_turns(wraths[0]), 0);
	trestle_test::Fake_Clock::now += 7000;
	bool drained = false;
	for (int i = 0; i < 60 && !drained; i++) {
		std::unique_ptr<trestle::Battle_Game::Turn> turn(wraths[1]->get_turn());
		ASSERT_NE(turn, nullptr);
		drained = turn->name == "drain";
		if (!drained) {
			EXPECT_EQ(bramblet::Enemy_Wrath::doing_drain, nullptr) << "the stale drain is let go";
		}
	}
	EXPECT_TRUE(drained) << "the other wrath may drain again";
	EXPECT_EQ(bramblet::Enemy_Wrath::doing_drain, wraths[1]);
	bramblet::Enemy_Wrath::doing_drain = nullptr;
}

// ---- The big tuna ----

TEST_F(Cave1_Kinds, EveryFifthTurnOfTheBigTunaIsTheStaffBang)
{
	begin_encounter(new bramblet::Battle_BigTuna());
	bramblet::Enemy_BigTuna tuna;
	ASSERT_TRUE(tuna.start());
	EXPECT_EQ(tuna.get_stats()->hp, 4000);
	EXPECT_EQ(tuna.get_gold(), 1000);
	pass(6000);
	for (int n = 1; n <= 20; n++) {
		std::unique_ptr<trestle::Battle_Game::Turn> turn(tuna.get_turn());
		ASSERT_NE(turn, nullptr);
		if (n % 5 == 0) {
			EXPECT_EQ(turn->name, "attack3") << n;
			EXPECT_EQ(turn->targets.size(), party().size()) << "every standing member";
		}
		else {
			EXPECT_TRUE(turn->name == "attack" || turn->name == "attack2") << n << ": " << turn->name;
		}
	}
}

namespace {

// The tuna's staff bang begun in a running battle: its first turn runs, three more are drawn and
// thrown away, and the battle's next request is the fifth.
class Tuna_Bang : public Cave1_Kinds {
protected:
	bramblet::Enemy_BigTuna *begin_bang()
	{
		begin_encounter(new bramblet::Battle_BigTuna());
		auto *tuna = first_of<bramblet::Enemy_BigTuna>();
		if (tuna == nullptr) {
			return nullptr;
		}
		past_intro();
		run_until(
			[&] {
				heal_party();
				return tuna->get_turn_count() == 1;
			},
			10000);
		for (int i = 0; i < 3; i++) {
			delete tuna->get_turn();
		}
		run_until(
			[&] {
				heal_party();
				return tuna->get_turn_count() == 5 && tuna->is_turn_running();
			},
			15000);
		return tuna;
	}
};

} // namespace

TEST_F(Tuna_Bang, NoFireballLeavesBeforeFifteenSecondsAndTheFirstMemberIsBurntFirst)
{
	bramblet::Enemy_BigTuna *tuna = begin_bang();
	ASSERT_NE(tuna, nullptr);
	ASSERT_EQ(tuna->get_turn_count(), 5);
	const uint32_t bang = trestle::Globals::get_ticks();
	run_for(1100);
	EXPECT_TRUE(tuna->was_thud_played());
	ASSERT_TRUE(run_until([&] { return tuna->are_fireballs_launched(); }, 15000));
	EXPECT_GE(trestle::Globals::get_ticks() - bang, 15000u - 2 * 17);
	// Defending is the counter; standing, the first member in the list is burnt to nothing first.
	trestle::Battle_Player *first = party()[0];
	trestle::Battle_Player *second = party()[1];
	ASSERT_TRUE(run_until([&] { return first->get_stats()->hp == 0; }, 10000));
	EXPECT_GT(second->get_stats()->hp, 0);
	first->get_stats()->hp = 1;
	tuna->take_hit(nullptr, 99999);
	run_for(3000);
}

TEST_F(Tuna_Bang, KillingTheTunaDuringTheWindUpEndsItsTurnSafely)
{
	bramblet::Enemy_BigTuna *tuna = begin_bang();
	ASSERT_NE(tuna, nullptr);
	run_for(3000);
	ASSERT_FALSE(tuna->are_fireballs_launched());
	heal_party();
	const int hp = party_hp();
	tuna->take_hit(party()[0], 99999);
	pass();
	EXPECT_FALSE(tuna->is_turn_running());
	// Past the wind-up's end: no fireball, and the battle is won and ends.
	ASSERT_TRUE(run_until([&] { return battle() == nullptr || battle()->is_done(); }, 20000));
	EXPECT_EQ(party_hp(), hp);
	run_for(3000);
}

TEST_F(Tuna_Bang, KillingTheTunaAfterAFireballLeftStopsEveryFireball)
{
	bramblet::Enemy_BigTuna *tuna = begin_bang();
	ASSERT_NE(tuna, nullptr);
	ASSERT_TRUE(run_until([&] { return tuna->are_fireballs_launched(); }, 16000));
	run_for(1200); // the "fireball" animation, and the first fire under way
	heal_party();
	const int hp = party_hp();
	tuna->take_hit(party()[0], 99999);
	ASSERT_TRUE(run_until([&] { return battle() == nullptr || !battle()->holds(tuna); }, 20000));
	EXPECT_EQ(party_hp(), hp) << "a dead tuna's fireballs strike nobody";
	run_for(3000);
}

namespace {

// An encounter whose queue of turns the test fills itself.
template <class Encounter> class Open_Queue : public Encounter {
public:
	using Encounter::Encounter;
	std::vector<trestle::Battle_Game::Turn *> &queued() { return this->turns; }
	std::vector<trestle::Battle_Game::Turn *> &running() { return this->active_turns; }
};

// What one throw did: the hit points its target lost, whether it was thrown (the item left the
// inventory) and the blow a thrown item of that kind deals a target of ordinary points.
struct Throw {
	int lost = -1;
	bool thrown = false;
	int full_blow = 0;
};

class Thrown_At : public Cave1_Kinds {
protected:
	// Pleasant, as quick as his target (a dodge or a critical blow one time in a hundred each, on a
	// seeded sequence), throws item `id` at the first enemy of `encounter` past its intro, given the
	// most points a target of thrown stars and axes may have when it has fewer; the fight runs until
	// the throw is over.
	template <class Encounter> Throw throw_in(Open_Queue<Encounter> *encounter, int id)
	{
		Throw result;
		if (begin_encounter(encounter) == nullptr) {
			return result;
		}
		past_intro();
		zin::util::srand(2024);
		trestle::Battle_Player *pleasant = party()[0];
		trestle::Battle_Enemy *target = enemies().front();
		trestle::Base_Stats &them = *target->get_stats();
		if (them.fixed.max_hp < 1999) {
			them.fixed.max_hp = them.hp = 1999;
		}
		pleasant->get_stats()->fixed.set_extra(0, them.fixed.get_extra(0));
		const int attack = pleasant->get_stats()->fixed.attack;
		const int over = attack > them.fixed.defence ? attack - them.fixed.defence : 1;
		result.full_blow = id == bramblet::item_ninja_star ? int(float(them.fixed.max_hp) * 0.25f)
														 : over * (id == bramblet::item_axe ? 100 : 50);
		const int before = them.hp;
		auto *fight = dynamic_cast<Open_Queue<Encounter> *>(battle());
		throw_at(fight, id, {target});
		run_until(
			[&] {
				heal_party();
				return turn_over(fight);
			},
			8000);
		result.lost = before - target->get_stats()->hp;
		result.thrown = units() == 2;
		return result;
	}
};

} // namespace

TEST_F(Thrown_At, TheBigTunaTakesOnePointFromEachThrownItemAndAnOrdinaryEnemyTheWholeBlow)
{
	for (int id : {bramblet::item_ninja_star, bramblet::item_dagger, bramblet::item_axe}) {
		SCOPED_TRACE("item " + std::to_string(id));
		const Throw at_tuna = throw_in(new Open_Queue<bramblet::Battle_BigTuna>(), id);
		EXPECT_TRUE(at_tuna.thrown) << "the last boss's 4000 points don't turn the throw away";
		EXPECT_EQ(at_tuna.lost, 1);
		restart();

		const Throw at_puddle = throw_in(new Open_Queue<bramblet::Battle_2Puddle>(), id);
		EXPECT_TRUE(at_puddle.thrown);
		// The damage rules vary a blow by 5 % either way, and a critical one strikes a quarter harder.
		EXPECT_GE(at_puddle.lost, int(float(at_puddle.full_blow) * 0.95f));
		EXPECT_LE(at_puddle.lost, int(float(int(float(at_puddle.full_blow) * 1.05f)) * 1.25f));
		EXPECT_GT(at_puddle.full_blow, 1);
		restart();
	}
}

// ---- The unicorn ----

TEST_F(Cave1_Kinds, TheUnicornsStarsAreAlwaysTheSameAndLeaveTheSharedRandomSequenceAlone)
{
	zin::util::srand(1234);
	std::vector<int> expected;
	for (int i = 0; i < 8; i++) {
		expected.push_back(zin::util::rand(0, 1000000));
	}
	zin::util::srand(1234);
	std::vector<bramblet::Enemy_Unicorn::Tri> first, second;
	bramblet::Enemy_Unicorn::init_tris(first);
	bramblet::Enemy_Unicorn::init_tris(second);
	std::vector<int> after;
	for (int i = 0; i < 8; i++) {
		after.push_back(zin::util::rand(0, 1000000));
	}
	EXPECT_EQ(after, expected);
	ASSERT_EQ(first.size(), 12u);
	for (size_t i = 0; i < first.size(); i++) {
		EXPECT_EQ(first[i].x, second[i].x);
		EXPECT_EQ(first[i].y, second[i].y);
		EXPECT_EQ(first[i].scale, second[i].scale);
		EXPECT_EQ(first[i].angle, second[i].angle);
		EXPECT_GE(first[i].x, -4);
		EXPECT_LE(first[i].x, 4);
		EXPECT_GE(first[i].y, -9);
		EXPECT_LE(first[i].y, 9);
	}
	// The seed is the one the shared generator would have had: its first star is its first draws.
	zin::util::srand(0);
	EXPECT_EQ(first[0].x, float(zin::util::rand(0, 8) - 4));
	EXPECT_EQ(first[0].y, float(zin::util::rand(0, 18) - 9));

	// Twinkling stays within 1 and 3 and turns at the ends; from 1 upward it takes 40 ticks to
	// reach 3 (within the rounding of single precision), and it turns at the next.
	std::vector<bramblet::Enemy_Unicorn::Tri> one(1);
	one[0].scale = 1;
	one[0].scale_dir = 1;
	for (int i = 0; i < 40; i++) {
		bramblet::Enemy_Unicorn::update_tris(one);
	}
	EXPECT_NEAR(one[0].scale, 3.0f, 1e-4f);
	bramblet::Enemy_Unicorn::update_tris(one);
	EXPECT_EQ(one[0].scale_dir, -1);
	EXPECT_LE(one[0].scale, 3.0f);
	for (int i = 0; i < 300; i++) {
		bramblet::Enemy_Unicorn::update_tris(first);
		for (const auto &t : first) {
			ASSERT_GE(t.scale, 1.0f);
			ASSERT_LE(t.scale, 3.0f);
		}
	}
}

TEST_F(Cave1_Kinds, TheRainbowGrowsAndFadesOnTheClockAndItsArcIsAlwaysFound)
{
	struct Case {
		uint32_t ms;
		float alpha, progress;
	};
	for (const Case &c : {Case{0, 0, 0}, Case{375, 0.5f, 0.25f}, Case{750, 1, 0.5f}, Case{1500, 1, 1}, Case{1875, 0.5f, 1},
			 Case{2500, 0, 1}}) {
		EXPECT_NEAR(bramblet::Enemy_Unicorn::alpha_at(c.ms), c.alpha, 0.01f) << c.ms;
		EXPECT_NEAR(bramblet::Enemy_Unicorn::progress_at(c.ms), c.progress, 0.001f) << c.ms;
	}
	for (auto [s, e] : {std::pair<zin::util::Point<float>, zin::util::Point<float>>{{34, 28}, {180, 60}},
			 {{34, 70}, {180, 40}}, {{50, 50}, {50, 50}}, {{60, 40}, {180, 40}}}) {
		const bramblet::Enemy_Unicorn::Arc arc = bramblet::Enemy_Unicorn::fit_arc(s, e);
		EXPECT_TRUE(std::isfinite(arc.r) && std::isfinite(arc.theta0) && std::isfinite(arc.theta1));
		EXPECT_GT(arc.r, 0.0f);
	}
	// A real attack: the rainbow lives while the attack runs.
	bramblet::Enemy_Unicorn::static_start();
	begin_encounter(new bramblet::Battle_3Unicorn());
	EXPECT_EQ(bramblet::Enemy_Unicorn::rainbow.objects(), 3);
	EXPECT_NE(bramblet::Enemy_Unicorn::rainbow.get(), nullptr);
	past_intro();
	bramblet::Enemy_Unicorn *attacker = nullptr;
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			for (trestle::Battle_Enemy *enemy : enemies()) {
				auto *unicorn = dynamic_cast<bramblet::Enemy_Unicorn *>(enemy);
				if (unicorn != nullptr && unicorn->is_rainbow_active()) {
					attacker = unicorn;
				}
			}
			return attacker != nullptr;
		},
		10000));
	// Half-way through its growth the arc is fully opaque: its colours show between the unicorn
	// and its target.
	run_for(750);
	ASSERT_TRUE(attacker->is_rainbow_active());
	zin::gfx::clear(zin::plinth::black);
	attacker->draw_fore();
	int coloured = 0;
	for (int x = 0; x < 240; x += 2) {
		for (int y = 0; y < 110; y += 2) {
			const gl_test::Pixel p = pixel(x, y);
			coloured += (p.r > 60 || p.g > 60 || p.b > 60) ? 1 : 0;
		}
	}
	EXPECT_GT(coloured, 15) << "the rainbow and its stars";
	restart();
	EXPECT_EQ(bramblet::Enemy_Unicorn::rainbow.objects(), 0);
	EXPECT_EQ(bramblet::Enemy_Unicorn::rainbow.get(), nullptr);
}

// ---- The tutorial master ----

TEST_F(Cave1_Kinds, TheMasterIsDrivenByDamageAndTheClockThroughEveryStage)
{
	begin_encounter(new bramblet::Battle_Sensei1());
	auto *sensei = first_of<bramblet::Enemy_Sensei1>();
	ASSERT_NE(sensei, nullptr);
	EXPECT_EQ(sensei->get_stats()->hp, 1000000000);
	EXPECT_EQ(sensei->get_max_turns(), 1);
	past_intro();
	ASSERT_FALSE(dialogues(battle()).empty()) << "his opening words";
	close_dialogues();

	// Stage 1: 150 damage is not enough; 100 more (250 in all) pins him and starts stage 2.
	sensei->take_hit(party()[0], 150);
	run_for(3500);
	EXPECT_FALSE(sensei->in_stage2());
	EXPECT_GT(sensei->get_stats()->hp, bramblet::Enemy_Sensei1::hp_floor);
	sensei->take_hit(party()[1], 100);
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return sensei->in_stage2();
		},
		4000));
	EXPECT_EQ(sensei->get_stats()->hp, bramblet::Enemy_Sensei1::hp_floor);

	// Stage 2: player 0 has dealt 150 and everyone else 100, both past 50 and nobody down, so the
	// fire is announced at his next turn.
	EXPECT_EQ(sensei->get_damage_by_first(), 150);
	EXPECT_EQ(sensei->get_damage_by_second(), 100);
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return sensei->has_fire_started();
		},
		4000));
	close_dialogues();
	// The fire: each standing member is left at 1 hit point.
	ASSERT_TRUE(run_until([&] { return sensei->is_fire_done(); }, 30000));
	for (trestle::Battle_Player *player : party()) {
		EXPECT_EQ(player->get_stats()->hp, 1);
	}
	// Stage 3 goes on while anyone is at 1; once all have eaten, the closing words end the fight.
	run_for(4000);
	EXPECT_FALSE(battle()->is_done());
	heal_party();
	ASSERT_TRUE(run_until([&] { return !dialogues(battle()).empty(); }, 5000)) << "his closing words";
	close_dialogues();
	ASSERT_TRUE(run_until([&] { return battle() == nullptr || battle()->is_done(); }, 3000));
}

TEST_F(Cave1_Kinds, TheBothMembersReminderRepeatsUntilEachHasDealtFifty)
{
	begin_encounter(new bramblet::Battle_Sensei1());
	auto *sensei = first_of<bramblet::Enemy_Sensei1>();
	ASSERT_NE(sensei, nullptr);
	past_intro();
	close_dialogues();
	// Only player 1 hits: 250 pins him.
	sensei->take_hit(party()[1], 250);
	ASSERT_TRUE(run_until([&] { return sensei->in_stage2(); }, 4000));
	// The reminder comes at his first turn of stage 2, and again 30 s after each closes.
	ASSERT_TRUE(run_until([&] { return !dialogues(battle()).empty(); }, 4000));
	close_dialogues();
	run_for(10000);
	EXPECT_TRUE(dialogues(battle()).empty());
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return !dialogues(battle()).empty();
		},
		25000));
	close_dialogues();
	EXPECT_FALSE(sensei->has_fire_started());
	sensei->take_hit(party()[0], 50);
	ASSERT_TRUE(run_until(
		[&] {
			heal_party();
			return sensei->has_fire_started();
		},
		40000));
}

TEST_F(Cave1_Kinds, TheMastersWordsFitTheBattleStyleInEachLanguage)
{
	// The punch and kick buttons as he names them: the keyboard's keys or the controller's buttons.
	const auto named = [&](const std::string &words, int key, int button) {
		const std::string name = zin::input::is_joystick_connected() ? zin::input::get_joystick_button_name(button)
																	 : bramblet::get_key_name(key);
		return words.find(name) != std::string::npos;
	};
	for (const char *language : {"English", "French"}) {
		for (const bool from_list : {true, false}) {
			SCOPED_TRACE(std::string(language) + (from_list ? ", moves from a list" : ", moves pressed in time"));
			globals->language = language;
			globals->load_translation();
			bramblet::easy_combos = from_list;
			begin_encounter(new bramblet::Battle_Sensei1());
			auto *sensei = first_of<bramblet::Enemy_Sensei1>();
			ASSERT_NE(sensei, nullptr);
			const std::string opening = sensei->opening_text();
			// Picking moves from a list presses no move buttons: he names none then, both otherwise.
			EXPECT_EQ(named(opening, globals->key_b3, globals->joy_b3), !from_list) << opening;
			EXPECT_EQ(named(opening, globals->key_b1, globals->joy_b1), !from_list) << opening;
			EXPECT_EQ(opening.find(globals->translate(bramblet::text_in_a_fight)) != std::string::npos,
				from_list) << opening;
			// The switch key (a comma by default) is bracketed, so a wrapped line never starts with it.
			const std::string switch_key = zin::input::is_joystick_connected()
				? zin::input::get_joystick_button_name(globals->joy_switch)
				: bramblet::get_key_name(globals->key_switch);
			const size_t key_at = opening.find(switch_key);
			ASSERT_NE(key_at, std::string::npos) << opening;
			ASSERT_GE(key_at, 1u);
			// (a controller's button name may follow its colour code, "|" and two digits)
			const bool bracketed = opening[key_at - 1] == '[' || (key_at >= 4 && opening.compare(key_at - 4, 2, "[|") == 0);
			EXPECT_TRUE(bracketed) << opening;

			// The closing words frame the menu key in brackets and go on with how it opens the
			// menu, nothing of the first-move tip's hitting between.
			const std::string closing = sensei->closing_text();
			const std::string key = zin::input::is_joystick_connected() ? zin::input::get_joystick_button_name(globals->joy_menu)
																		  : bramblet::get_key_name(globals->key_menu);
			const size_t at = closing.find(key);
			ASSERT_NE(at, std::string::npos) << closing;
			const std::string after = closing.substr(at + key.size());
			const std::string tail = globals->translate(from_list ? 521 : 519);
			EXPECT_NE(after.find("] " + tail), std::string::npos) << closing;
			EXPECT_EQ(closing.find("  "), std::string::npos) << "no double space: " << closing;
			restart();
		}
	}
	globals->language = "English";
	globals->load_translation();
}

namespace {

// The tutorial with its queue of turns open to the test.
class Open_Tutorial : public bramblet::Battle_Sensei1 {
public:
	std::vector<Turn *> &queued() { return turns; }
};

} // namespace

TEST_F(Cave1_Kinds, AMovePaidForAndDroppedForTheMastersWordsIsPaidBack)
{
	auto *tutorial = dynamic_cast<Open_Tutorial *>(begin_encounter(new Open_Tutorial()));
	ASSERT_NE(tutorial, nullptr);
	auto *sensei = first_of<bramblet::Enemy_Sensei1>();
	ASSERT_NE(sensei, nullptr);
	past_intro();
	close_dialogues();
	// Half a minute without a word, and Pleasant's paid punch waiting in the queue as his reminder
	// comes: the punch is dropped and its cost given back.
	trestle_test::Fake_Clock::now += bramblet::Enemy_Sensei1::reminder_ms + 5000;
	trestle::Battle_Player *pleasant = party()[0];
	pleasant->get_stats()->mp = pleasant->get_stats()->fixed.max_mp;
	const int full = pleasant->get_stats()->mp;
	auto *punch = new trestle::Battle_Game::Turn();
	punch->actor = pleasant;
	punch->type = trestle::Battle_Game::TURN_ACTION;
	punch->name = "attack_punch";
	punch->targets.push_back(sensei);
	tutorial->queued().push_back(punch);
	pleasant->get_stats()->mp -= 5;
	tutorial->add_paid_turn(punch, 5);
	EXPECT_EQ(sensei->get_turn(), nullptr) << "a reminder, not an attack";
	EXPECT_TRUE(tutorial->queued().size() == 1 && tutorial->queued().front()->actor == sensei)
		<< "only his words are queued";
	EXPECT_EQ(pleasant->get_stats()->mp, full);
}

TEST_F(Cave1_Kinds, TheMastersItemsTopUpApplesAndCaramels)
{
	struct Case {
		int apples_held;
		int hp0, hp1;
		int apples_after, caramels_after;
	};
	for (const Case &c : {Case{0, 1, 1, 2, 0}, Case{1, 1, 1, 2, 0}, Case{2, 1, 1, 2, 0}, Case{0, 0, 1, 2, 1},
			 Case{0, 5, 5, 0, 0}}) {
		SCOPED_TRACE(std::to_string(c.apples_held) + " held, hp " + std::to_string(c.hp0) + "/" + std::to_string(c.hp1));
		begin_encounter(new bramblet::Battle_Sensei1());
		auto *sensei = first_of<bramblet::Enemy_Sensei1>();
		ASSERT_NE(sensei, nullptr);
		auto units = [&](int id) {
			int n = 0;
			for (const trestle::Object &slot : game()->inventory.get_all()) {
				if (slot.type == trestle::OBJECT_ITEM && slot.id == id) {
					n += slot.quantity;
				}
			}
			return n;
		};
		// The encounter gave two apples: take them all back and hold the case's number.
		for (size_t i = 0; i < game()->inventory.get_all().size(); i++) {
			const trestle::Object &slot = game()->inventory.get_all()[i];
			if (slot.type == trestle::OBJECT_ITEM && (slot.id == 1 || slot.id == 3) && slot.quantity > 0) {
				game()->inventory.remove(int(i), slot.quantity);
			}
		}
		if (c.apples_held > 0) {
			game()->inventory.add(globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, c.apples_held));
		}
		party()[0]->get_stats()->hp = c.hp0;
		party()[1]->get_stats()->hp = c.hp1;
		sensei->add_apples();
		sensei->add_caramels();
		EXPECT_EQ(units(1), c.apples_after);
		EXPECT_EQ(units(3), c.caramels_after);
		restart();
	}
}
