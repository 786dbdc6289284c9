// Every boss fight, and one ordinary battle, started in the real program with its test battle key:
// a new game is begun and saved once after its opening scene; then for each fight the program is
// started with "+b-for-battle" and "+battle <encounter>", the save is loaded from the title, and b
// starts the fight. Its picture (kept under screenshots/) must show the fight's own backdrop and
// the boss whole and large on the left: the boss's most telling colour (one its backdrop lacks)
// covers about as many pixels, across about as wide a span, as in its sprite at the window's scale.
// The ordinary battle is the key's default, two red wasps in front of the second cave. The fights
// are only started here, not fought.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/menu_program.h"

#include "gfx/tga.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

using namespace test_support;
using namespace bramblet_test;

namespace {

// A fight to start: its encounter ("" for the key's default), backdrop, the sprite of its boss
// (or of its enemies), how many of them stand there, and whether they stand on the left (an
// ordinary battle may be a sneak attack, with the enemies on the right).
struct Fight {
	std::string encounter;
	std::string backdrop;
	std::string sprite;
	int count;
	bool boss;
};

const Fight fights[] = {
	{"Battle_Sensei1", "cave1-1", "sensei", 1, true},
	{"Battle_Octo", "boss1-1", "octo", 1, true},
	{"Battle_Chilly", "lavaboss-1", "chilly", 1, true},
	{"Battle_Bumper", "cave3-1", "bumper", 1, true},
	{"Battle_BigTuna", "endboss-1", "bigtuna", 1, true},
	{"", "cave2-1", "red_wasp", 2, false},
};

using Counts = std::map<uint32_t, int>;

// The opaque pixels of a TGA of the game's data, in its first `columns` columns (all when 0): how
// many of each colour (0xRRGGBB) and the columns each colour spans.
struct Colours {
	Counts counts;
	std::map<uint32_t, std::pair<int, int>> spans;
};

Colours colours_of(const std::string &file, int columns = 0)
{
	zin::util::Size<int> size{0, 0};
	zin::gfx::TGA_Read_Options options;
	options.premultiply_alpha = false;
	const std::string path = std::string(BRAMBLET_DIR) + "/data/gfx/" + file;
	auto pixels = zin::gfx::read_tga(path, size, nullptr, nullptr, nullptr, nullptr, true, options);
	EXPECT_NE(pixels, nullptr) << path;
	Colours colours;
	const int w = columns > 0 ? std::min(columns, size.w) : size.w;
	for (int y = 0; pixels && y < size.h; y++) {
		for (int x = 0; x < w; x++) {
			const unsigned char *p = &pixels[(size_t(y) * size_t(size.w) + size_t(x)) * 4];
			if (p[3] != 255) {
				continue;
			}
			const uint32_t c = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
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
	std::ifstream in(std::string(BRAMBLET_DIR) + "/data/gfx/sprites/" + sprite + "/" + animation + ".json");
	std::stringstream text;
	text << in.rdbuf();
	std::smatch m;
	const std::string s = text.str();
	return std::regex_search(s, m, std::regex("\"w\":\\s*(\\d+)")) ? std::stoi(m[1]) : 0;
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
};

Expected expected_of(const Fight &fight)
{
	Expected e;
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

// Window pixels of `colour` in `b`, and the span of columns they take.
int exact_in(const Screenshot &s, uint32_t colour, Box b, int &span)
{
	int n = 0, x0 = b.x1, x1 = b.x0 - 1;
	for (int y = b.y0; y < b.y1; y++) {
		for (int x = b.x0; x < b.x1; x++) {
			if (s.at(x, y) == colour) {
				n++;
				x0 = std::min(x0, x);
				x1 = std::max(x1, x);
			}
		}
	}
	span = std::max(0, x1 - x0 + 1);
	return n;
}

class Boss_Battles_Program : public Menu_Program_Test {
protected:
	// The title, then the second slot's save loaded: the yard is up.
	void load_the_save(const std::string &prefix)
	{
		wait_for_settled_picture(prefix + "_title", title_shown);
		press(XK_Return, prefix + "_slots", slots_shown);
		move_focus(XK_Down, prefix + "_second_slot", slot_arrow[1]);
		press(XK_Return, prefix + "_slot_question", slots_dimmed);
		press(XK_Return, prefix + "_loaded", yard_shown);
	}
};

} // namespace

TEST_F(Boss_Battles_Program, EachBossFightAndAnOrdinaryBattleStartByNameWithTheBossLargeOnItsBackdrop)
{
	// A new game ("Normal", easy timing, which never stops a first sneak attack with its tip), its
	// opening read, saved into the second slot.
	launch(3);
	wait_for_settled_picture("bosses_title", title_shown);
	press(XK_Return, "bosses_new_game_slots", slots_shown);
	const Screenshot difficulty = press(XK_Return, "bosses_difficulty", slots_dimmed);
	window.key(XK_Down);
	press(XK_Return, "bosses_battle_mode",
		[&](const Screenshot &s) { return slots_dimmed(s) && differing_pixels(s, difficulty) > 1000; });
	press(XK_Return, "bosses_yard", yard_shown);
	read_the_opening([&] { window.key(XK_Return); });
	wait_for_settled_picture("bosses_after_opening", yard_shown);
	press(XK_Tab, "bosses_pause_menu", menu_shown);
	move_focus(XK_Up, "bosses_menu_quit", menu_quit_arrow);
	move_focus(XK_Up, "bosses_menu_save", menu_save_arrow);
	press(XK_Return, "bosses_slots_for_saving", slots_shown);
	move_focus(XK_Down, "bosses_second_slot", slot_arrow[1]);
	press(XK_Return, "bosses_saved_notice", slots_dimmed);
	ASSERT_TRUE(std::filesystem::is_regular_file(save_folder() / "save2.dat"));
	window.close();
	ASSERT_EQ(exit_status(), 0) << errors();

	for (const Fight &fight : fights) {
		const std::string name = fight.encounter.empty() ? "default" : fight.encounter;
		SCOPED_TRACE(name);
		const Expected e = expected_of(fight);
		const Box enemies = fight.boss ? enemy_side : field;
		std::vector<std::string> args{"+b-for-battle"};
		if (!fight.encounter.empty()) {
			args.insert(args.end(), {"+battle", fight.encounter});
		}
		launch(3, false, args);
		load_the_save("bosses_" + name);

		// The fight is up once its backdrop and its boss are; a second later still, its way in
		// is over.
		window.key(XK_b);
		int span = 0;
		const Screenshot shot = wait_for_settled_picture("battle_" + name, [&](const Screenshot &s) {
			int ignored = 0;
			return exact_in(s, e.backdrop_colour, whole, ignored) > e.backdrop_pixels / 3 &&
				exact_in(s, e.boss_colour, enemies, ignored) > e.boss_pixels / 2;
		});
		const int boss = exact_in(shot, e.boss_colour, enemies, span);
		EXPECT_GT(boss, e.boss_pixels * 3 / 5) << "the boss stands whole on the enemies' side";
		if (fight.boss) {
			EXPECT_GE(span, e.boss_span * 9 / 10) << "as wide as its picture at the window's scale";
		}
		int ignored = 0;
		EXPECT_GT(exact_in(shot, e.backdrop_colour, whole, ignored), e.backdrop_pixels / 3) << "its own backdrop";

		window.close();
		EXPECT_EQ(exit_status(), 0) << errors();
		EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();
	}
}
