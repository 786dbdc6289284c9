// A battle fought in the real program as a player fights it, once with the keyboard and once with
// a virtual game controller: a game whose first save carries a few random axes (the save of a new
// game, with the axes added and the opening marked as seen), loaded from the title; on the
// map the test battle's key (the program runs with "+b-for-battle") starts a fight against two
// red wasps, which zooms in white; the turn menu's moves open move entry, a punch is entered and
// aimed with the arrow keys (or the pad's d-pad), an axe is thrown from the items, and the fight
// is fought to its end; the after-battle messages are read, and the black way out brings back the
// map as it was, the lead on the same tile. Screenshots of every step are checked against the
// backdrop and the map and kept under screenshots/.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/bramblet_program.h"

#include "rpg_framework/save_container.h"

#include "core/json.h"

#include <SDL2/SDL.h>

#include <X11/keysym.h>

#include <fstream>
#include <sstream>

using namespace test_support;
using namespace bramblet_test;

namespace {

constexpr int logical_w = 240, logical_h = 135;

// The pad's buttons (SDL game-controller numbering).
constexpr int pad_a = 0, pad_x = 2, pad_down = 12, pad_left = 13;

// A rectangle of the logical screen.
struct Zone {
	int x0, y0, x1, y1;
};
// Where the fighters stand (each side's half, above the battle window), the open ground between
// them, a band of bare ground below them (covered only by the ways in and out), the third row of
// the turn menu in the battle window's left half (the enemies' names there have one row) and the
// part of the move entry panel above the battle window.
constexpr Zone ground_band{0, 62, 240, 70};
constexpr Zone left_side{0, 0, 110, 95};
constexpr Zone right_side{140, 0, 240, 95};
constexpr Zone middle{112, 20, 138, 80};
constexpr Zone menu_third_row{16, 117, 40, 124};
constexpr Zone panel_band{150, 84, 220, 97};
// The battle window, and the row of the party's points in its right half.
constexpr Zone battle_window{14, 100, 226, 127};
constexpr Zone party_stats{120, 100, 226, 110};
// The two wasps of the test battle: the one nearer the party (the first aimed at) and the one
// further off; below the notifications at the top.
constexpr Zone near_wasp{68, 20, 108, 50};
constexpr Zone far_wasp{10, 20, 52, 42};

// The battle's backdrop, read from the program's data: 240 x 135 true-colour TGA.
struct Backdrop {
	int w = 0, h = 0;
	std::vector<uint32_t> rgb; // top row first

	explicit Backdrop(const std::string &path)
	{
		std::ifstream in(path, std::ios::binary);
		std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		if (bytes.size() < 18 || bytes[2] != 2 || (bytes[16] != 32 && bytes[16] != 24)) {
			return;
		}
		w = bytes[12] | bytes[13] << 8;
		h = bytes[14] | bytes[15] << 8;
		const int bpp = bytes[16] / 8;
		const bool top_first = (bytes[17] & 0x20) != 0;
		const size_t start = 18 + bytes[0];
		if (bytes.size() < start + size_t(w) * size_t(h) * size_t(bpp)) {
			w = h = 0;
			return;
		}
		rgb.resize(size_t(w) * size_t(h));
		for (int y = 0; y < h; y++) {
			const int row = top_first ? y : h - 1 - y;
			for (int x = 0; x < w; x++) {
				const unsigned char *p = &bytes[start + (size_t(row) * size_t(w) + size_t(x)) * size_t(bpp)];
				rgb[size_t(y) * size_t(w) + size_t(x)] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
			}
		}
	}
	bool empty() const { return rgb.empty(); }
};

bool close_colour(uint32_t a, uint32_t b, int tolerance)
{
	for (int shift : {16, 8, 0}) {
		if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) {
			return false;
		}
	}
	return true;
}

// Logical pixels of `zone` whose picture (sampled at the middle of each 4 x 4 block) is not the
// backdrop's colour; a picture of another size counts as all different.
int off_backdrop(const Screenshot &s, const Backdrop &b, Zone zone)
{
	if (b.empty() || s.w < logical_w * scale || s.h < logical_h * scale || b.w < zone.x1 || b.h < zone.y1) {
		return 1 << 30;
	}
	int n = 0;
	for (int y = zone.y0; y < zone.y1; y++) {
		for (int x = zone.x0; x < zone.x1; x++) {
			n += !close_colour(s.at(x * scale + 2, y * scale + 2), b.rgb[size_t(y) * size_t(b.w) + size_t(x)], 24);
		}
	}
	return n;
}

int area(Zone z)
{
	return (z.x1 - z.x0) * (z.y1 - z.y0);
}

std::string read_bytes(const std::filesystem::path &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

class Battle_Program : public Bramblet_Program_Test {
protected:
	Battle_Program() { wait_seconds = 20; }

	std::filesystem::path first_save() const { return home.path() / "saved-games" / "Bramblet" / "save1.dat"; }

	// A new game from the title (the first slot, easy, strict button timing), ended on its map
	// before the opening scene plays; its first save then gets five random axes (item 13) in its
	// first inventory slot, the opening marked as seen and the sneak attack's explanation too.
	void prepare_save()
	{
		launch(0);
		wait_for_settled_picture("battle_title", title_shown);
		window.key(XK_Return); // start: the slots
		pause_ms(1500);
		window.key(XK_Return); // the empty first slot: the difficulty question
		pause_ms(1500);
		window.key(XK_Return); // easy: the button timing question
		pause_ms(1500);
		window.key(XK_Down);
		window.key(XK_Return); // strict timing: the game begins
		ASSERT_TRUE(wait_for([&] { return std::filesystem::exists(first_save()); }, wait_seconds)) << errors();
		pause_ms(1000);
		window.close();
		ASSERT_EQ(exit_status(), 0) << errors();

		const std::string save = trestle::unpack_savegame(read_bytes(first_save()));
		SDL_RWops *stream = SDL_RWFromConstMem(save.data(), int(save.size()));
		zin::util::JSON doc(stream);
		SDL_RWclose(stream);
		zin::util::JSON::Node *root = doc.get_root();
		zin::util::JSON::Node *inventory = root->find("inventory");
		ASSERT_TRUE(inventory != nullptr && !inventory->children.empty()) << save;
		zin::util::JSON::Node *slot = inventory->children.front();
		ASSERT_TRUE(slot->find("type") && slot->find("id") && slot->find("quantity")) << save;
		slot->find("type")->value = "1";
		slot->find("id")->value = "13";
		slot->find("quantity")->value = "5";
		zin::util::JSON::Node *milestones = root->find("milestones");
		ASSERT_TRUE(milestones != nullptr && !milestones->children.empty()) << save;
		ASSERT_EQ(milestones->children.front()->value, "false") << "the opening not yet seen";
		milestones->children.front()->value = "true";
		// Pleasant is made strong enough to win alone whatever the wasps roll.
		zin::util::JSON::Node *players = root->find("players");
		ASSERT_TRUE(players != nullptr && !players->children.empty()) << save;
		zin::util::JSON::Node *pleasant = players->children.front();
		for (const char *key : {"stats>hp", "stats>fixed>max_hp"}) {
			ASSERT_NE(pleasant->find(key), nullptr) << key << save;
			pleasant->find(key)->value = "999";
		}
		for (const char *key : {"stats>fixed>attack", "stats>fixed>defence"}) {
			ASSERT_NE(pleasant->find(key), nullptr) << key << save;
			pleasant->find(key)->value = "200";
		}
		ASSERT_NE(root->find("saw_sneak"), nullptr) << save;
		root->find("saw_sneak")->value = "true";
		std::string bytes;
		ASSERT_TRUE(trestle::pack_savegame(root->to_json(0), bytes));
		std::ofstream(first_save(), std::ios::binary | std::ios::trunc) << bytes;
	}

	// The prepared game loaded from the title, with the test battle's key; answers the map.
	Screenshot load_prepared(bool with_pad)
	{
		launch(1, with_pad, {"+b-for-battle"});
		wait_for_settled_picture(name("title"), title_shown);
		window.key(XK_Return); // the slots
		pause_ms(1500);
		window.key(XK_Return); // the first slot's question
		pause_ms(1500);
		window.key(XK_Return); // load
		return wait_for_settled_picture(name("map"), map_shown);
	}

	// The map: neither the title, nor a framed screen, nor a question over the dimmed screen, nor
	// the white of a way into a battle.
	static bool map_shown(const Screenshot &s)
	{
		return !title_shown(s) && s.near(night, 0, 0, 960, 540, 8) < 5000 && s.near(dimmed_night, 0, 0, 960, 540, 2) < 5000 &&
			s.near(0xffffff, 0, 0, 960, 540, 8) < 5000;
	}

	std::string name(const std::string &what) const { return prefix + "_" + what; }

	// The player's inputs, by keyboard or pad.
	void confirm() { with_pad ? pad_press(pad_a) : window.key(XK_Return); }
	void down() { with_pad ? pad_press(pad_down) : window.key(XK_Down); }
	void left() { with_pad ? pad_press(pad_left) : window.key(XK_Left); }
	void punch() { with_pad ? pad_press(pad_x) : window.key(XK_a); }

	// The battle shows (not a fade): its backdrop's top band is as the file has it.
	bool battle_shown(const Screenshot &s) const { return off_backdrop(s, backdrop, ground_band) < area(ground_band) / 20; }
	bool fighters_on_both_sides(const Screenshot &s) const
	{
		return battle_shown(s) && off_backdrop(s, backdrop, left_side) > 150 && off_backdrop(s, backdrop, right_side) > 150;
	}
	// One side stands empty: the enemies have gone (or the party, which does not happen here).
	bool one_side_empty(const Screenshot &s) const
	{
		return battle_shown(s) && (off_backdrop(s, backdrop, left_side) < 30 || off_backdrop(s, backdrop, right_side) < 30);
	}
	// The turn menu's third row ("Stats") in white letters.
	bool menu_up(const Screenshot &s) const
	{
		return battle_shown(s) && s.near(0xffffff, menu_third_row.x0 * scale, menu_third_row.y0 * scale, menu_third_row.x1 * scale,
									  menu_third_row.y1 * scale, 60) > 60;
	}
	bool panel_up(const Screenshot &s) const
	{
		return battle_shown(s) && off_backdrop(s, backdrop, panel_band) > area(panel_band) / 2;
	}

	// The whole fight, from the map to the map.
	// The zone as drawn: mirrored in a sneak attack, where the sides change places.
	Zone drawn(Zone z) const { return sneak ? Zone{logical_w - z.x1, z.y0, logical_w - z.x0, z.y1} : z; }
	bool standing(const Screenshot &s, Zone wasp) const { return off_backdrop(s, backdrop, drawn(wasp)) > 120; }
	bool gone(const Screenshot &s, Zone wasp) const { return battle_shown(s) && off_backdrop(s, backdrop, drawn(wasp)) < 15; }
	// The turn menu is up and nobody crosses the open ground.
	bool ready_for_orders(const Screenshot &s) const { return menu_up(s) && off_backdrop(s, backdrop, middle) < 10; }
	// Waits (up to `seconds`) until `ready` holds; answers the last picture, saved as `what` when
	// it holds.
	Screenshot await(const std::string &what, const std::function<bool(const Screenshot &)> &ready, int seconds)
	{
		Screenshot shot;
		const bool seen = wait_for(
			[&] {
				shot = shoot();
				return ready(shot);
			},
			seconds);
		if (seen) {
			save_picture(name(what), shot);
		}
		return shot;
	}

	// The whole fight, from the map to the map.
	void fight()
	{
		backdrop = Backdrop(std::string(BRAMBLET_DIR) + "/data/gfx/images/battle_bgs/cave2-1.tga");
		ASSERT_FALSE(backdrop.empty()) << "the backdrop is readable";
		const Screenshot map = load_prepared(with_pad);

		// The test battle's key: the way in zooms in white, then the battle shows both sides.
		window.key(XK_b);
		const Screenshot white = wait_for_picture(name("way_in_white"),
			[](const Screenshot &s) { return s.near(0xffffff, 0, 0, 960, 540, 8) > 960 * 540 / 4; });
		EXPECT_GT(white.near(0xffffff, 0, 0, 960, 540, 8), 960 * 540 / 4);
		const Screenshot start = wait_for_picture(name("battle"), [&](const Screenshot &s) { return fighters_on_both_sides(s); });
		// The wasps hover on the left, or on the right when they have come from behind.
		sneak = !standing(start, near_wasp) && off_backdrop(start, backdrop, Zone{logical_w - near_wasp.x1, near_wasp.y0, logical_w - near_wasp.x0, near_wasp.y1}) > 120;
		EXPECT_TRUE(standing(start, near_wasp) && standing(start, far_wasp)) << "two wasps, sneak attack " << sneak;

		// The turn menu comes up in the bottom left corner; its first row, the moves, opens move
		// entry, whose panel stands across the bottom. A punch; the arrow key moves the aim from the
		// first wasp to the other (further left, or further right from behind: the key that goes to
		// the second of two either way), which falls to it, the first still hovering. A wasp
		// dodges one blow in four: then again.
		bool aimed_fell = false;
		for (int round = 0; round < 10 && !aimed_fell; round++) {
			const Screenshot menu = await("turn_menu", [&](const Screenshot &s) { return ready_for_orders(s); }, wait_seconds);
			if (round == 0) {
				// The battle window across the bottom: the menu in its left half, the member's
				// portrait, hit and magic points in the right.
				EXPECT_GT(off_backdrop(menu, backdrop, battle_window), area(battle_window) * 9 / 10) << "the battle window";
				EXPECT_GT(menu.near(0xffffff, party_stats.x0 * scale, party_stats.y0 * scale, party_stats.x1 * scale,
							  party_stats.y1 * scale, 60),
					200)
					<< "the party's points";
			}
			confirm();
			await("move_entry", [&](const Screenshot &s) { return panel_up(s); }, wait_seconds);
			punch();
			await("aiming", [&](const Screenshot &s) { return battle_shown(s) && !panel_up(s) && !menu_up(s); }, 5);
			left();
			confirm();
			const Screenshot after = await("punched", [&](const Screenshot &s) { return gone(s, far_wasp); }, 5);
			aimed_fell = gone(after, far_wasp);
			if (aimed_fell) {
				EXPECT_TRUE(standing(after, near_wasp)) << "the first wasp was not the one aimed at";
			}
		}
		ASSERT_TRUE(aimed_fell) << "the wasp aimed at with the arrow key fell: " << errors();

		// Items: the second row; the axe's row; it flies at the wasp left standing.
		bool won = false;
		for (int round = 0; round < 10 && !won; round++) {
			Screenshot now = await("orders", [&](const Screenshot &s) { return ready_for_orders(s) || gone(s, near_wasp); }, wait_seconds);
			if (gone(now, near_wasp)) {
				won = true;
				break;
			}
			if (round == 0) {
				down();
				confirm();
				await("item_list", [&](const Screenshot &s) { return menu_up(s); }, 5);
				confirm();
				now = await("axe_thrown", [&](const Screenshot &s) {
					return battle_shown(s) && (off_backdrop(s, backdrop, middle) > 0 || gone(s, near_wasp));
				}, 5);
				EXPECT_TRUE(off_backdrop(now, backdrop, middle) > 0 || gone(now, near_wasp)) << "the axe flew";
				continue;
			}
			// The axe missed: punches do the rest.
			confirm();
			await("move_entry_again", [&](const Screenshot &s) { return panel_up(s); }, wait_seconds);
			punch();
			await("aiming_again", [&](const Screenshot &s) { return battle_shown(s) && !panel_up(s) && !menu_up(s); }, 5);
			confirm();
			await("punched_again", [&](const Screenshot &s) { return gone(s, near_wasp); }, 5);
		}
		ASSERT_TRUE(won) << "the wasps fell: " << errors();

		// The messages read, the black way out brings back the map as it was.
		Screenshot back;
		const bool returned = wait_for(
			[&] {
				back = shoot();
				if (map_shown(back) && back.differing(map, 0, 0, 960, 540) < 960 * 540 / 100) {
					return true;
				}
				confirm();
				pause_ms(300);
				return false;
			},
			wait_seconds);
		save_picture(name("map_again"), back);
		ASSERT_TRUE(returned) << errors();
		EXPECT_LT(back.differing(map, 0, 0, 960, 540), 960 * 540 / 100) << "the same map, the lead on the same tile";

		release_pad();
		window.close();
		EXPECT_EQ(exit_status(), 0) << errors();
		EXPECT_EQ(errors().find("(ERROR)"), std::string::npos) << errors();
	}

	bool sneak = false;
	std::string prefix = "battle_keys";
	bool with_pad = false;
	Backdrop backdrop{""};
};

} // namespace

TEST_F(Battle_Program, ABattleFromTheMapIsFoughtWithTheKeyboardAndEndsOnTheSameTile)
{
	prepare_save();
	fight();
}

TEST_F(Battle_Program, TheSameBattleIsFoughtWithAGameController)
{
	prepare_save();
	prefix = "battle_pad";
	with_pad = true;
	fight();
}
