// The move tables: every move as listed (sequence, cost, multiplier, targets, sound, shake), the
// two spellings of a name, the difficulty scaling of the holds, the belt lines and taking a belt
// off, the move sounds among the loaded effects and the difficulty factors.
#include "rpg/battle/difficulty.h"
#include "rpg/battle/move_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace bramblet;

namespace {

// One expected row per move. The two spellings matter because the lookups split over them:
// sequence, cost and multi are asked by `name`, multiplier, sound and shake by `key`. A row
// therefore only passes if both spellings lead to the same move.
struct Listed_Move {
	const char *name;
	const char *key; // action key
	// Compared whole, so order, repeats and length all count: {4, 4, 8} and {4, 8} are different
	// sequences.
	std::vector<int32_t> buttons;
	int cost;
	float multiplier;
	bool multi;
	bool friendly;
	const char *sfx;
	// An empty value, written {} in the rows, means no shake at all. That is not the same as a
	// shake with delay 0, which Defend has.
	std::optional<Combo_Shake> shake;
};

// Row order is part of the expectation, since the names are compared with get_combo_names() as one
// list. A move added to the table needs its row at the same position here. Several moves may share
// a sound: Punch, Kick, Headbutt and Karate Chop all expect "melee".
const Listed_Move listed_moves[] = {
	{"Punch", "punch", {8}, 0, 1.0f, false, false, "melee", {}},
	{"Kick", "kick", {7}, 0, 1.0f, false, false, "melee", {}},
	{"Roundhouse", "roundhouse", {2, 4, 7}, 5, 2.0f, false, false, "melee2", {}},
	{"Uppercut", "uppercut", {3, 1, 8}, 5, 2.0f, false, false, "melee2", {}},
	{"Fierce Punch", "fierce_punch", {3, 5}, 10, 4.0f, false, false, "melee2", {}},
	{"Fierce Kick", "fierce_kick", {2, 6}, 10, 4.0f, false, false, "melee2", {}},
	{"Combo Punch", "combo_punch", {3, 8, 3, 8, 3, 8}, 15, 6.0f, false, false, "melee_combo", {}},
	{"Windmill", "windmill", {2, 2, 2, 8}, 25, 8.25f, false, false, "windmill", Combo_Shake{1250, 1.0f, 500}},
	{"Combo Kick", "combo_kick", {2, 7, 2, 7, 2, 7}, 15, 6.0f, false, false, "melee_combo", {}},
	{"Fast", "fast", {4, 4, 4}, 15, 1.0f, false, true, "fast", {}},
	{"Stomp", "stomp", {1, 3, 7}, 10, 4.25f, false, false, "stomp", {}},
	{"Cannonball", "cannonball", {1, 2, 3, 4, 1}, 15, 6.25f, false, false, "cannonball", {}},
	{"Headbutt", "headbutt", {1, 4}, 0, 1.25f, false, false, "melee", {}},
	{"Axe Hammer", "axe_hammer", {1, 8, 3, 8}, 20, 7.5f, false, false, "melee_wrestling", Combo_Shake{900, 0.75f, 350}},
	{"Dropkick", "dropkick", {2, 7, 4, 7}, 20, 7.5f, false, false, "melee_wrestling", Combo_Shake{800, 0.75f, 350}},
	{"Elbow Drop", "elbow_drop", {1, 1, 3, 3, 8}, 20, 7.5f, false, false, "melee_wrestling",
		Combo_Shake{850, 0.75f, 350}},
	{"Cyclone", "cyclone", {1, 4, 8}, 25, 8.0f, false, false, "melee_spin", {}},
	{"Spin Kick", "spin_kick", {3, 4, 7}, 25, 8.0f, false, false, "melee_spin", {}},
	{"Bellyflop", "bellyflop", {3, 1, 3}, 25, 8.25f, false, false, "bellyflop", Combo_Shake{1000, 1.0f, 400}},
	{"Dive Bomb", "dive_bomb", {1, 1, 1, 3, 3, 3}, 30, 9.0f, true, false, "dive_bomb", Combo_Shake{1100, 1.0f, 500}},
	{"Seering Slap", "seering_slap", {2, 4, 5}, 40, 9.0f, true, false, "seering_slap", {}},
	{"Burning Boot", "burning_boot", {3, 1, 6}, 40, 9.0f, true, false, "seering_slap", {}},
	{"Karate Chop", "karate_chop", {1, 1, 8}, 0, 2.0f, false, false, "melee", {}},
	{"Thunderclap", "thunderclap", {4, 4, 8}, 10, 4.25f, false, false, "thunderclap", {}},
	{"Cartwheel", "cartwheel", {1, 4, 3, 2, 1, 8}, 15, 6.25f, false, false, "cartwheel", {}},
	{"Beatdown", "beatdown", {1, 8, 4, 8, 3, 8}, 20, 7.5f, false, false, "beatdown", Combo_Shake{575, 0.75f, 1000}},
	{"The Claw", "the_claw", {2, 4, 2, 4, 8}, 30, 9.25f, false, false, "the_claw", Combo_Shake{200, 1.0f, 550}},
	{"Heal", "heal", {1, 1, 1}, 40, 1.0f, true, true, "heal", {}},
	{"Trout Slap", "trout_slap", {1, 4, 5}, 50, 10.0f, true, false, "trout_slap", Combo_Shake{1675, 1.0f, 600}},
	{"Twister", "twister", {4, 2, 4, 2, 4}, 50, 10.0f, true, false, "twister", Combo_Shake{450, 1.0f, 1200}},
	{"Kick Flip", "kick_flip", {3, 4, 1, 6}, 50, 10.0f, true, false, "kick_flip", Combo_Shake{575, 1.0f, 500}},
	{"Big Stomp", "big_stomp", {1, 1, 1, 3, 6}, 60, 11.0f, true, false, "big_stomp", Combo_Shake{975, 1.0f, 750}},
	{"Nose Breaker", "nose_breaker", {2, 2, 2, 4, 5}, 60, 11.0f, true, false, "nose_breaker",
		Combo_Shake{542, 1.0f, 600}},
	{"Timberrr", "timberrr", {1, 4, 3, 2, 1, 4, 3, 2, 1}, 60, 11.0f, true, false, "timber",
		Combo_Shake{500, 1.0f, 1000}},
	{"Limbs a Flailin'", "limbs_a_flailin", {4, 5, 2, 5, 4, 5, 2, 6, 4, 6, 2, 6}, 75, 12.0f, true, false,
		"limbs_a_flailin", Combo_Shake{264, 1.0f, 1500}},
	{"Defend", "defend", {3, 3, 3}, 100, 1.0f, false, false, "defend", Combo_Shake{0, 2.0f, 250}},
};

// Strips the hold times from a sequence so it can be compared with a plain list of buttons; the
// holds are checked separately because they depend on the difficulty.
std::vector<int32_t> buttons_of(const std::vector<Combo_Event> &sequence)
{
	std::vector<int32_t> buttons;
	for (const Combo_Event &e : sequence) {
		buttons.push_back(e.button);
	}
	return buttons;
}

void expect_same_shake(const std::optional<Combo_Shake> &got, const std::optional<Combo_Shake> &want, const std::string &who)
{
	// ASSERT_EQ returns from this helper when only one side has a shake, so `got` is never
	// dereferenced while empty. It ends the helper alone; the calling test goes on to its next
	// move.
	ASSERT_EQ(got.has_value(), want.has_value()) << who;
	if (want) {
		EXPECT_EQ(got->delay, want->delay) << who;
		EXPECT_EQ(got->strength, want->strength) << who;
		EXPECT_EQ(got->duration, want->duration) << who;
	}
}

TEST(Move_Table, EveryMoveAsListed)
{
	std::vector<std::string> names;
	for (const Listed_Move &m : listed_moves) {
		names.push_back(m.name);
	}
	EXPECT_EQ(get_combo_names(), names);

	for (const Listed_Move &m : listed_moves) {
		SCOPED_TRACE(m.name);
		EXPECT_EQ(get_combo_action_key(m.name), m.key);
		// Difficulty 1 has a timing factor of 1, so the sequence carries the unscaled longest hold
		// of 500 checked below. The other difficulties have their own test.
		const std::vector<Combo_Event> sequence = get_combo(m.name, 1);
		EXPECT_EQ(buttons_of(sequence), m.buttons);
		for (const Combo_Event &e : sequence) {
			EXPECT_EQ(e.shortest_hold, 0u);
			EXPECT_EQ(e.longest_hold, 500u);
		}
		EXPECT_EQ(get_combo_cost(m.name), m.cost);
		EXPECT_EQ(get_combo_multi(m.name), m.multi);
		EXPECT_EQ(get_combo_friendly(m.name), m.friendly);
		// From here on the lookups take the action key; the ones above take the display name.
		EXPECT_EQ(get_combo_multiplier(m.key), m.multiplier);
		EXPECT_EQ(get_combo_sfx_name(m.key), m.sfx);
		expect_same_shake(get_combo_shake(m.key), m.shake, m.name);
	}
}

// Each lookup accepts its own spelling only: lower case, first apostrophe dropped, compared exactly.
TEST(Move_Table, EachLookupTakesItsOwnSpelling)
{
	struct Sequence_Case {
		const char *name;
		size_t presses;
	};
	// The count of presses tells a match from a miss, which gives an empty sequence. "Limbs a
	// Flailin''" loses one apostrophe and keeps the other, so it misses. "Limbs' a Flailin'" loses
	// the inner one and still ends in the second. A trailing space is not trimmed, and underscores
	// do not stand for spaces.
	const Sequence_Case sequences[] = {
		{"Limbs a Flailin'", 12}, {"LIMBS A FLAILIN'", 12}, {"limbs a flailin", 12}, {"Limbs a Flailin''", 0},
		{"Limbs' a Flailin'", 0}, {"limbs_a_flailin", 0}, {"fierce_punch", 0}, {"Fierce Punch", 2}, {"fierce punch ", 0},
		{"stomp", 3}, {"", 0}, {"Flying Kick", 0},
	};
	for (const Sequence_Case &c : sequences) {
		EXPECT_EQ(get_combo(c.name, 1).size(), c.presses) << c.name;
	}

	struct Multiplier_Case {
		const char *key;
		float multiplier;
	};
	// A miss gives 1.0, so the moves tried here have multipliers other than 1, which keeps a miss
	// apart from a hit. Case and one apostrophe are forgiven, as in "limbs_a_flailin'", but a
	// space in place of an underscore is not.
	const Multiplier_Case multipliers[] = {
		{"fierce_punch", 4.0f}, {"Fierce Punch", 1.0f}, {"FIERCE_PUNCH", 4.0f}, {"limbs_a_flailin'", 12.0f},
		{"Limbs_A_Flailin", 12.0f}, {"limbs a flailin", 1.0f}, {"Stomp", 4.25f}, {"the claw", 1.0f}, {"nothing", 1.0f},
	};
	for (const Multiplier_Case &c : multipliers) {
		EXPECT_EQ(get_combo_multiplier(c.key), c.multiplier) << c.key;
	}

	EXPECT_EQ(get_combo_cost("The Claw"), 30);
	EXPECT_EQ(get_combo_cost("the_claw"), 0);
	EXPECT_TRUE(get_combo_multi("Dive Bomb"));
	EXPECT_FALSE(get_combo_multi("dive_bomb"));
	EXPECT_EQ(get_combo_sfx_name("the_claw"), "the_claw");
	EXPECT_EQ(get_combo_sfx_name("The Claw"), "");
	EXPECT_TRUE(get_combo_shake("axe_hammer"));
	EXPECT_FALSE(get_combo_shake("Axe Hammer"));

	// Building a key lowers the case, drops the first apostrophe and turns each space into an
	// underscore. Two apostrophes leave one behind, and two spaces give two underscores rather
	// than being merged.
	EXPECT_EQ(get_combo_action_key("LIMBS A FLAILIN''"), "limbs_a_flailin'");
	EXPECT_EQ(get_combo_action_key("Flying  Kick"), "flying__kick");

	// One-word moves have the same name and key apart from case, so either spelling is found.
	// "Healing" below shows that a matching beginning is not enough.
	for (const char *name : {"Heal", "heal", "HEAL", "Fast", "fast"}) {
		EXPECT_TRUE(get_combo_friendly(name)) << name;
	}
	for (const char *name : {"Defend", "fierce_punch", "Fierce Punch", "Healing"}) {
		EXPECT_FALSE(get_combo_friendly(name)) << name;
	}
}

TEST(Move_Table, LongestHoldScalesWithDifficulty)
{
	// The base hold of 500 times the timing factor: 500 * 3 = 1500 at difficulty 0 and 500 * 0.8 =
	// 400 at 2. Values outside 0 to 2 keep the factor 1 and so the 500. The shortest hold stays 0
	// throughout.
	const std::map<int, uint32_t> longest = {{0, 1500}, {1, 500}, {2, 400}, {3, 500}, {-1, 500}};
	for (const auto &[difficulty, hold] : longest) {
		for (const Listed_Move &m : listed_moves) {
			for (const Combo_Event &e : get_combo(m.name, difficulty)) {
				EXPECT_EQ(e.shortest_hold, 0u) << m.name;
				EXPECT_EQ(e.longest_hold, hold) << m.name << " at difficulty " << difficulty;
			}
		}
		EXPECT_TRUE(get_combo("Flying Kick", difficulty).empty());
	}
}

TEST(Move_Table, UnlistedMovesGiveTheDefaults)
{
	EXPECT_EQ(get_combo_cost("Flying Kick"), 0);
	EXPECT_FALSE(get_combo_multi("Flying Kick"));
	EXPECT_FALSE(get_combo_friendly("flying_kick"));
	EXPECT_EQ(get_combo_multiplier("flying_kick"), 1.0f);
	EXPECT_EQ(get_combo_sfx_name("flying_kick"), "");
	EXPECT_FALSE(get_combo_shake("flying_kick"));
}

TEST(Move_Table, ScreenShakeIsHandedOnOnlyForMovesWithOne)
{
	std::vector<Combo_Shake> scheduled;
	// Records each shake handed over instead of showing it, so the size of `scheduled` counts the
	// calls.
	auto schedule = [&](const Combo_Shake &s) { scheduled.push_back(s); };

	// Defend has delay 0, which must still be handed on: what decides is whether the move has a
	// shake, not whether its delay is nonzero.
	do_combo_screen_shake("defend", schedule);
	ASSERT_EQ(scheduled.size(), 1u);
	EXPECT_EQ(scheduled[0].delay, 0u);
	EXPECT_EQ(scheduled[0].strength, 2.0f);
	EXPECT_EQ(scheduled[0].duration, 250u);

	// None of these may reach the callback: a move without a shake, a display name where a key is
	// wanted, an unlisted move and an empty key. The count stays at 1.
	for (const char *key : {"punch", "Axe Hammer", "flying_kick", ""}) {
		do_combo_screen_shake(key, schedule);
	}
	EXPECT_EQ(scheduled.size(), 1u);

	do_combo_screen_shake("Axe_Hammer", schedule);
	ASSERT_EQ(scheduled.size(), 2u);
	EXPECT_EQ(scheduled[1].delay, 900u);
}

// The entry at index n - 1 is the move that belt n adds, so the order is what the test checks.
// Tik's line has six entries, the others ten.
const std::map<std::string, std::vector<std::string>> belt_lines = {
	{"Pleasant", {"Uppercut", "Fierce Punch", "Combo Punch", "Axe Hammer", "Cyclone", "Seering Slap", "Trout Slap",
		"Nose Breaker", "Limbs a Flailin'", "Defend"}},
	{"Tom", {"Roundhouse", "Fierce Kick", "Combo Kick", "Dropkick", "Spin Kick", "Burning Boot", "Kick Flip", "Big Stomp",
		"Limbs a Flailin'", "Defend"}},
	{"Tik", {"Stomp", "Cannonball", "Fast", "Elbow Drop", "Bellyflop", "Dive Bomb"}},
	{"Wit", {"Thunderclap", "Cartwheel", "Beatdown", "Windmill", "The Claw", "Heal", "Twister", "Timberrr",
		"Limbs a Flailin'", "Defend"}},
};

TEST(Move_Table, BeltNTeachesTheFirstNMovesOfTheLine)
{
	for (const auto &[character, line] : belt_lines) {
		// Runs from one below the first belt to one past the longest line, so both ends are
		// covered for every character.
		for (int belt = 0; belt <= 11; belt++) {
			std::vector<std::string> want;
			// Outside 1 to the length of the line the expected list stays empty. For Tik, belt 6
			// gives all six moves and belts 7 to 11 give none.
			if (belt >= 1 && belt <= static_cast<int>(line.size())) {
				want.assign(line.begin(), line.begin() + belt);
			}
			EXPECT_EQ(get_belt_moves(character, belt), want) << character << " belt " << belt;
		}
	}
	// A short line gives nothing past its end, not the whole line.
	EXPECT_TRUE(get_belt_moves("Tik", 7).empty());
	EXPECT_EQ(get_belt_moves("Wit", 6).back(), "Heal");
	// Character names are matched with their case, unlike move names.
	EXPECT_TRUE(get_belt_moves("wit", 6).empty());
	EXPECT_TRUE(get_belt_moves("Jellybean", 1).empty());
	// The belt lines name only listed moves.
	for (const auto &[character, line] : belt_lines) {
		// get_combo gives an empty sequence for an unlisted name, so a misspelt belt entry shows
		// up here.
		for (const std::string &move : line) {
			EXPECT_FALSE(get_combo(move, 1).empty()) << move;
		}
	}
}

TEST(Move_Table, RemovingABeltErasesEveryCopyAndKeepsTheOrder)
{
	std::vector<std::string> learned = {"Punch", "Uppercut", "Headbutt", "Fierce Punch", "Uppercut", "Kick", "uppercut"};
	// Belt 2 of this line is Uppercut and Fierce Punch. Both copies of Uppercut go, while
	// "uppercut" stays because the names are compared exactly.
	remove_belt(learned, get_belt_moves("Pleasant", 2));
	EXPECT_EQ(learned, (std::vector<std::string>{"Punch", "Headbutt", "Kick", "uppercut"}));

	remove_belt(learned, {});
	EXPECT_EQ(learned.size(), 4u);
}

class Named_Sound final : public zin::audio::Sound {
public:
	void play(float, bool) override {}
	void play(bool) override {}
	bool is_done() override { return true; }
	void stop() override {}
};

TEST(Move_Table, SoundsAreFoundAmongTheLoadedEffectsByActionKey)
{
	// Owns the sounds, while `loaded` holds plain pointers to them, so it has to live as long as
	// the lookups run.
	std::map<std::string, std::unique_ptr<Named_Sound>> owned;
	std::map<std::string, zin::audio::Sound *> loaded;
	for (const Listed_Move &m : listed_moves) {
		// One object per sound name, so moves that share a name must come back with the same
		// pointer.
		if (!owned.count(m.sfx)) {
			owned[m.sfx] = std::make_unique<Named_Sound>();
			loaded[m.sfx] = owned[m.sfx].get();
		}
	}
	for (const Listed_Move &m : listed_moves) {
		EXPECT_EQ(get_combo_sfx(m.key, loaded), loaded[m.sfx]) << m.key;
	}
	EXPECT_EQ(get_combo_sfx("combo_kick", loaded), get_combo_sfx("combo_punch", loaded));
	EXPECT_EQ(get_combo_sfx("Combo Kick", loaded), nullptr);
	EXPECT_EQ(get_combo_sfx("flying_kick", loaded), nullptr);
	// Takes away the map entry only; the object itself stays alive in `owned`. The move is still
	// listed, but without its effect the lookup gives a null pointer.
	loaded.erase("melee");
	EXPECT_EQ(get_combo_sfx("punch", loaded), nullptr) << "a sound that was not loaded";
}

TEST(Difficulty, FactorsByDifficulty)
{
	struct Factor_Case {
		int difficulty;
		float speed, attack, defence, timing;
	};
	// Difficulties 3 and -1 stand for unknown values and give 1.0 for every factor. That is not
	// the same as difficulty 1, whose speed factor is 1.1. The values are compared exactly, so
	// they are written as float literals.
	const Factor_Case cases[] = {
		{0, 1.2f, 0.9f, 0.9f, 3.0f},
		{1, 1.1f, 1.0f, 1.0f, 1.0f},
		{2, 1.0f, 1.1f, 1.1f, 0.8f},
		{3, 1.0f, 1.0f, 1.0f, 1.0f},
		{-1, 1.0f, 1.0f, 1.0f, 1.0f},
	};
	for (const Factor_Case &c : cases) {
		EXPECT_EQ(enemy_speed_mul(c.difficulty), c.speed) << c.difficulty;
		EXPECT_EQ(enemy_attack_mul(c.difficulty), c.attack) << c.difficulty;
		EXPECT_EQ(enemy_defence_mul(c.difficulty), c.defence) << c.difficulty;
		EXPECT_EQ(combo_timing_mul(c.difficulty), c.timing) << c.difficulty;
	}
}

} // namespace
