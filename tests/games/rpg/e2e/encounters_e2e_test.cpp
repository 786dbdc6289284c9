// Every encounter of the game fought to its end in the real program, one test each: a new game's
// first save is made strong (each blow fells or pins any enemy), the program is started with the
// test battle key ("+b-for-battle") set to the encounter ("+battle <class>"; the red wasps are the
// key's own), the save is loaded from the title and b starts the fight on the yard. A scripted
// player then fights it with keys as a person would: on the turn menu the moves, a punch entered,
// the target confirmed (the nearest enemy; Chilly, who spits goblins while he stands, is aimed at
// first with the arrow key); dialogues and the after-battle messages are read. A fight ends as its
// rules say: the last enemy falls; the octopus's when its last tentacle dies; Chilly's and Bumper's
// once the boss, pinned at a million hit points, stands alone; the master's tutorial when his
// script is through (Tom strikes too, the master's fire leaves both at one hit point and each eats
// an apple before his closing words); then the map comes back, after the boss's aftermath scene.
// The big tuna's ends the game: the ending's words, the credits (no press meanwhile) and the title.
//
// The picture of each fight is kept under screenshots/; those of the boss fights, of one ordinary
// battle and of a water battle are checked: the fight's own backdrop, and its boss whole and large
// on the left (the boss's most telling colour, one its backdrop lacks, covers about as many pixels,
// across about as wide a span, as in its sprite at the window's scale); the ordinary battle's two
// wasps (on either side: it may be a sneak attack); the water battle's thirsty enemy in its pool.
// The bosses that are not killed the ordinary way (all but the big tuna) are still on the field
// once their fight is won, the window gone. The octopus is fought in the dark: its colours are
// looked for as its darkness's white veil leaves them, and its backdrop's own colour is found
// bare in no more than a few places.
// Every wait has a time-out, and a failure names the encounter and the step.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/battle_program.h"
#include "games/rpg/e2e/menu_program.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace test_support;
using namespace bramblet_test;

namespace {

// How the scripted player fights: punches at the nearest enemy, at the farthest (the arrow key
// from the first target wraps to the last), or the master's tutorial.
enum class Plan { NEAREST, FARTHEST, TUTORIAL };
// Where the fight leaves the player: on the map, or (the last battle) at the title.
enum class Ending { MAP, TITLE };
// What the fight's picture is checked for: nothing but the battle; its boss large on its
// backdrop; enemies anywhere on the field in front of the backdrop.
enum class Look { BATTLE, BOSS, FIELD };

struct Fight {
	std::string encounter;
	Plan plan = Plan::NEAREST;
	Ending ending = Ending::MAP;
	Look look = Look::BATTLE;
	// For a checked picture: the backdrop, the sprite of the boss (or enemies) and how many.
	std::string backdrop;
	std::string sprite;
	int count = 1;
	// The boss is still on the field when the fight is won (it is not killed the ordinary way).
	bool boss_stays = false;
	// The fight lies in the darkness: its colours are seen through the darkness's white veil.
	bool dark = false;
};

Fight plain(const char *encounter)
{
	Fight f;
	f.encounter = encounter;
	return f;
}

// A failure names the fight by its encounter.
void PrintTo(const Fight &fight, std::ostream *out)
{
	*out << fight.encounter;
}

Fight looked_at(const char *encounter, Look look, const char *backdrop, const char *sprite, int count = 1)
{
	Fight f = plain(encounter);
	f.look = look;
	f.backdrop = backdrop;
	f.sprite = sprite;
	f.count = count;
	return f;
}

// The thirty encounters, in the order of the encounters' table.
std::vector<Fight> all_fights()
{
	std::vector<Fight> fights = {plain("Battle_2Puddle"), plain("Battle_1Wrath1Puddle"), plain("Battle_2Wrath"),
		plain("Battle_1Coinman1Puddle"), plain("Battle_2Coinman"), plain("Battle_3Unicorn"),
		looked_at("Battle_Sensei1", Look::BOSS, "cave1-1", "sensei"), looked_at("Battle_Octo", Look::BOSS, "boss1-1", "octo"),
		plain("Battle_3FlameFrog"), plain("Battle_2Bot"), plain("Battle_1FlameFrog1Bot"), plain("Battle_3Goblin"),
		plain("Battle_4Goblin"), looked_at("Battle_2RedWasp", Look::FIELD, "cave2-1", "red_wasp", 2),
		plain("Battle_1RedWasp2Goblin"), looked_at("Battle_Chilly", Look::BOSS, "lavaboss-1", "chilly"),
		plain("Battle_6Snapper"), plain("Battle_4Snapper"), plain("Battle_1Aura2Snapper"),
		looked_at("Battle_1Thirsty", Look::FIELD, "cave3water-1", "thirsty"), plain("Battle_2Aura"), plain("Battle_3Bone"),
		plain("Battle_2Bone"), plain("Battle_1Clone2Bone"), plain("Battle_1Aura1Bone"), plain("Battle_1CutiePie1Bone"),
		plain("Battle_2CutiePie"), plain("Battle_1CutiePie1Clone"), looked_at("Battle_Bumper", Look::BOSS, "cave3-1", "bumper"),
		looked_at("Battle_BigTuna", Look::BOSS, "endboss-1", "bigtuna")};
	for (Fight &f : fights) {
		if (f.encounter == "Battle_Sensei1") {
			f.plan = Plan::TUTORIAL;
		}
		if (f.encounter == "Battle_Chilly") {
			f.plan = Plan::FARTHEST;
		}
		if (f.encounter == "Battle_Octo") {
			f.dark = true;
		}
		if (f.encounter == "Battle_BigTuna") {
			f.ending = Ending::TITLE;
		}
		else if (f.look == Look::BOSS) {
			f.boss_stays = true;
		}
	}
	return fights;
}

using Counts = std::map<uint32_t, int>;

// The opaque pixels of a TGA of the game's data, in its first `columns` columns (all when 0): how
// many of each colour (0xRRGGBB) and the columns each colour spans.
struct Colours {
	Counts counts;
	std::map<uint32_t, std::pair<int, int>> spans;
};

Colours colours_of(const std::string &file, int columns = 0)
{
	const Data_Image image(file);
	EXPECT_FALSE(image.empty()) << file;
	Colours colours;
	const int w = columns > 0 ? std::min(columns, image.w) : image.w;
	for (int y = 0; y < image.h; y++) {
		for (int x = 0; x < w; x++) {
			if (image.at(x, y) >> 24 != 255) {
				continue;
			}
			const uint32_t c = image.at(x, y) & 0xffffff;
			colours.counts[c]++;
			auto [it, fresh] = colours.spans.try_emplace(c, x, x);
			it->second.first = std::min(it->second.first, x);
			it->second.second = std::max(it->second.second, x);
		}
	}
	return colours;
}

// The width of the frames of a sprite's animation, read from its frame list.
int frame_width(const std::string &sprite, const std::string &animation)
{
	const std::string s = read_bytes(std::string(BRAMBLET_DIR) + "/data/gfx/sprites/" + sprite + "/" + animation + ".json");
	const size_t key = s.find("\"w\":");
	if (key == std::string::npos) {
		return 0;
	}
	const size_t digits = s.find_first_of("0123456789", key);
	return digits == std::string::npos ? 0 : std::atoi(s.c_str() + digits);
}

// What the picture of a fight must hold: the boss's telling colour, how many window pixels of it
// its first idle frame makes at the window's scale and how wide a span they take; and the
// backdrop's commonest colour with its count at that scale.
struct Expected {
	uint32_t boss_colour = 0;
	int boss_pixels = 0;
	int boss_span = 0;
	uint32_t backdrop_colour = 0;
	int backdrop_pixels = 0;
	// The colours are looked for through the darkness's veil.
	bool dark = false;
};

Expected expected_of(const Fight &fight)
{
	Expected e;
	e.dark = fight.dark;
	const Counts backdrop = colours_of("images/battle_bgs/" + fight.backdrop + ".tga").counts;
	for (const auto &[colour, n] : backdrop) {
		if (n > e.backdrop_pixels) {
			e.backdrop_colour = colour;
			e.backdrop_pixels = n;
		}
	}
	e.backdrop_pixels *= scale * scale;
	// The boss's commonest colour that the backdrop lacks, in the first frame of "idle".
	const int cell = frame_width(fight.sprite, "idle");
	EXPECT_GT(cell, 0) << "no idle frames for " << fight.sprite;
	Colours first_frame = colours_of("sprites/" + fight.sprite + "/idle.tga", std::max(cell, 1));
	for (const auto &[colour, n] : first_frame.counts) {
		if (!backdrop.contains(colour) && n > e.boss_pixels) {
			e.boss_colour = colour;
			e.boss_pixels = n;
		}
	}
	EXPECT_GT(e.boss_pixels, 0) << fight.sprite << " has no colour its backdrop lacks";
	const auto [first, last] = first_frame.spans[e.boss_colour];
	e.boss_span = (last - first + 1) * scale;
	e.boss_pixels *= scale * scale * fight.count;
	return e;
}

// The enemies' side of the battle field: the left 130 of the 240 columns, above the battle window;
// and the whole field.
constexpr Box enemy_side{0, 0, 130 * scale, 100 * scale};
constexpr Box field{0, 0, 240 * scale, 100 * scale};

// Whether `seen` is `colour` under the darkness's veil of white noise: every channel moved the
// same share of the way toward white (the veil's opacity there, up to the two layers' 75 %),
// within the rounding of 8 bits; channels too near white to tell the share only must not darken.
bool veiled_as(uint32_t seen, uint32_t colour)
{
	float share = -1.0f;
	for (int shift : {16, 8, 0}) {
		const int c = int(colour >> shift & 255), v = int(seen >> shift & 255);
		if (v < c - 1) {
			return false;
		}
		if (255 - c < 48) {
			continue;
		}
		const float a = float(v - c) / float(255 - c);
		if (a > 0.8f || (share >= 0.0f && std::abs(a - share) > 0.04f)) {
			return false;
		}
		share = share < 0.0f ? a : share;
	}
	return true;
}

// Window pixels of `colour` in `b` (through the darkness's veil when `dark`), and the span of
// columns they take.
int exact_in(const Screenshot &s, uint32_t colour, Box b, int &span, bool dark = false)
{
	int n = 0, x0 = b.x + b.w, x1 = b.x - 1;
	for (int y = b.y; y < b.y + b.h; y++) {
		for (int x = b.x; x < b.x + b.w; x++) {
			if (dark ? veiled_as(s.at(x, y), colour) : s.at(x, y) == colour) {
				n++;
				x0 = std::min(x0, x);
				x1 = std::max(x1, x);
			}
		}
	}
	span = std::max(0, x1 - x0 + 1);
	return n;
}

int exact_in(const Screenshot &s, uint32_t colour, Box b, bool dark = false)
{
	int ignored = 0;
	return exact_in(s, colour, b, ignored, dark);
}

// A dialogue box anywhere (the aftermath's speeches stand at the top or the bottom).
bool any_dialogue(const Screenshot &s)
{
	return s.near(dialogue_cream, 0, 0, 960, 540, 8) > 20000;
}

// The yard again, nobody speaking.
bool yard_again(const Screenshot &s)
{
	return map_shown(s) && yard_shown(s) && !any_dialogue(s);
}

class Encounter_Fight : public Battle_Program_Test, public testing::WithParamInterface<Fight> {
protected:
	Encounter_Fight() { prefix = "fight_" + GetParam().encounter; }

	// The fight's first picture once its way in is over, checked as its look says.
	void check_picture(const Fight &fight)
	{
		if (fight.look == Look::BATTLE) {
			wait_for_settled_picture(name("battle"), [](const Screenshot &s) { return battle_window_up(s) || dialogue_up(s); });
			return;
		}
		const Expected e = expected = expected_of(fight);
		const Box enemies = fight.look == Look::BOSS ? enemy_side : field;
		const Screenshot shot = wait_for_settled_picture(name("battle"), [&](const Screenshot &s) {
			return exact_in(s, e.backdrop_colour, whole, e.dark) > e.backdrop_pixels / 3 &&
				exact_in(s, e.boss_colour, enemies, e.dark) > e.boss_pixels / 2;
		});
		int span = 0;
		EXPECT_GT(exact_in(shot, e.boss_colour, enemies, span, e.dark), e.boss_pixels * 3 / 5) << "the enemies stand whole";
		if (fight.look == Look::BOSS) {
			EXPECT_GE(span, e.boss_span * 9 / 10) << "the boss as wide as its picture at the window's scale";
		}
		EXPECT_GT(exact_in(shot, e.backdrop_colour, whole, e.dark), e.backdrop_pixels / 3) << "its own backdrop";
		if (e.dark) {
			// The veil itself: the colours of pixel art under it become a great many shades.
			EXPECT_LT(exact_in(shot, e.backdrop_colour, whole), e.backdrop_pixels / 3) << "the fight lies in the dark";
		}
	}

	// One turn ordered on the turn menu: a punch, after switching to the other member in the
	// tutorial; or there an apple for a member the master's fire has left at one hit point.
	void order(const Fight &fight, const Screenshot &menu, int turn)
	{
		if (fight.plan == Plan::TUTORIAL) {
			for (int row = 0; row < 2; row++) {
				if (few_hit_points(menu, row)) {
					step = "feeding member " + std::to_string(row);
					hands.down();
					hands.confirm();
					// The item list stands where the turn menu stood.
					const auto item_list = [&](const Screenshot &s) {
						return menu_up(s) && s.differing(menu, 60, 404, 470, 500) > 500;
					};
					if (!item_list(await("item_list", item_list, 5))) {
						return;
					}
					hands.confirm();
					if (!window_only(await("feeding", window_only, 5))) {
						return;
					}
					if (row == 1) {
						hands.right();
					}
					hands.confirm();
					await("fed", [&](const Screenshot &s) { return !few_hit_points(s, row); }, 10);
					return;
				}
			}
			if (turn > 1) {
				hands.switch_member();
				pause_ms(300);
			}
		}
		step = "punching (turn " + std::to_string(turn) + ")";
		if (!enter_punch("turn")) {
			return;
		}
		if (fight.plan == Plan::FARTHEST) {
			hands.right();
		}
		hands.confirm();
	}

	// Whether the fight is over: the map back and quiet for two seconds (no press meanwhile), or
	// the title.
	bool over(const Fight &fight, const Screenshot &s)
	{
		if (fight.ending == Ending::TITLE) {
			return title_shown(s);
		}
		if (!yard_again(s)) {
			return false;
		}
		pause_ms(2000);
		const Screenshot later = shoot();
		return !later.empty() && yard_again(later);
	}

	// The fight played until it is over (for up to `seconds`): on the turn menu a turn is
	// ordered, in move entry a punch is entered, otherwise the player confirms every 300 ms (a
	// target, a dialogue, the after-battle messages). Answers whether it ended.
	bool play(const Fight &fight, int seconds)
	{
		using clock = std::chrono::steady_clock;
		const auto deadline = clock::now() + std::chrono::seconds(seconds);
		int turns = 0;
		step = "the first turn";
		while (clock::now() < deadline) {
			const Screenshot s = shoot();
			if (s.empty()) {
				pause_ms(100);
				continue;
			}
			if (over(fight, s)) {
				save_picture(name("end"), shoot());
				return true;
			}
			if (turns > 0 && victory.empty() && won_on_the_field(fight, s)) {
				victory = s;
				save_picture(name("victory"), s);
			}
			// The credits read no input: from them on the player only waits for the title (a press
			// there would start a game).
			if (fight.ending == Ending::TITLE && (credits_seen || s.near(credits_black, 0, 0, 960, 540, 8) > 960 * 540 / 2)) {
				if (!credits_seen) {
					save_picture(name("credits"), s);
				}
				credits_seen = true;
				step = "waiting for the title after the credits";
				pause_ms(300);
				continue;
			}
			if (panel_up(s)) {
				hands.enter(punch_move);
				await("entered", [](const Screenshot &now) { return !panel_up(now); }, 5);
				continue;
			}
			if (menu_up(s)) {
				turns++;
				order(fight, s, turns);
				continue;
			}
			if (turns > 0) {
				step = "reading after turn " + std::to_string(turns);
			}
			hands.read_on();
		}
		save_picture(name("unended"), shoot());
		return false;
	}

	// The field after the fight is won: the window has gone, its backdrop is there, nobody speaks.
	bool won_on_the_field(const Fight &fight, const Screenshot &s) const
	{
		return fight.look != Look::BATTLE && !battle_window_up(s) && !panel_up(s) && !any_dialogue(s) &&
			exact_in(s, expected.backdrop_colour, whole, expected.dark) > expected.backdrop_pixels / 3;
	}

	// The credits' background.
	static constexpr uint32_t credits_black = 0x141020;

	std::string step;
	Expected expected;
	Screenshot victory;
	bool credits_seen = false;
};

TEST_P(Encounter_Fight, IsFoughtToItsEndWithKeys)
{
	const Fight &fight = GetParam();
	prepare_save(fight.plan == Plan::TUTORIAL ? Party{2, 1, 9} : Party{});
	if (HasFatalFailure()) {
		return;
	}
	// The red wasps are the key's own battle.
	std::vector<std::string> args;
	if (fight.encounter != "Battle_2RedWasp") {
		args = {"+battle", fight.encounter};
	}
	load_prepared(false, args);
	window.key(XK_b);
	check_picture(fight);

	EXPECT_TRUE(play(fight, 600)) << fight.encounter << " never ended; the last step: " << step << "; the program said: " << errors();
	if (fight.boss_stays) {
		// Won with the boss still there, as large as a fifth of its first picture at least.
		ASSERT_FALSE(victory.empty()) << "the won field was never seen";
		EXPECT_GT(exact_in(victory, expected.boss_colour, enemy_side, expected.dark), expected.boss_pixels / 5)
			<< "the boss stays on the field";
	}

	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
	EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();
}

INSTANTIATE_TEST_SUITE_P(Every, Encounter_Fight, testing::ValuesIn(all_fights()),
	[](const testing::TestParamInfo<Fight> &info) { return info.param.encounter; });

} // namespace
