// The real Bramblet program in battle, as the end-to-end battle tests play it: a first save made
// from a new game and then strengthened (a party that wins whatever it meets), loaded from the
// title with the test battle key ("+b-for-battle", and "+battle <encounter>" for another fight than
// the key's own); the battle window's parts found by their pixels (the window itself, the turn
// menu and the other corner lists, the move entry panel, a dialogue over the window, each member's
// hit points), the backdrop read from the game's data, and the player's presses on the keyboard or
// a virtual controller (the scripted fighter's, scripted_fighter.h): a punch entered from the turn
// menu, and the confirmations that read the after-battle messages. Include gtest first (the X
// headers' macros would break it).
#pragma once

#include "games/rpg/bramblet_program.h"
#include "games/rpg/e2e/scripted_fighter.h"

#include "rpg/shell/milestones.h"
#include "rpg_framework/save_container.h"

#include "core/json.h"
#include "gfx/tga.h"

#include <SDL2/SDL.h>

#include <X11/keysym.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace bramblet_test {

using test_support::Screenshot;

constexpr int logical_w = 240, logical_h = 135;

// An image of the program's data (a file under data/gfx/, as "images/battle_bgs/cave2-1.tga"),
// read by the engine's TGA reader: a battle's backdrop, a sprite's frames.
struct Data_Image {
	int w = 0, h = 0;
	std::vector<uint32_t> argb; // 0xAARRGGBB, top row first

	Data_Image() = default;
	// Empty when the file cannot be opened.
	explicit Data_Image(const std::string &file)
	{
		zin::util::Size<int> size{0, 0};
		zin::gfx::TGA_Read_Options options;
		options.premultiply_alpha = false;
		const auto pixels = zin::gfx::read_tga(std::string(BRAMBLET_DIR) + "/data/gfx/" + file, size, nullptr, nullptr, nullptr,
			nullptr, true, options);
		if (!pixels) {
			return;
		}
		w = size.w;
		h = size.h;
		argb.resize(size_t(w) * size_t(h));
		for (int y = 0; y < h; y++) {
			// The engine's buffers hold the bottom row first.
			const unsigned char *row = &pixels[size_t(h - 1 - y) * size_t(w) * 4];
			for (int x = 0; x < w; x++) {
				const unsigned char *p = &row[size_t(x) * 4];
				argb[size_t(y) * size_t(w) + size_t(x)] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
			}
		}
	}
	bool empty() const { return argb.empty(); }
	uint32_t at(int x, int y) const { return argb[size_t(y) * size_t(w) + size_t(x)]; }
};

inline bool close_colour(uint32_t a, uint32_t b, int tolerance)
{
	for (int shift : {16, 8, 0}) {
		if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance) {
			return false;
		}
	}
	return true;
}

// Logical pixels of the logical screen's `zone` whose picture (sampled at the middle of each
// 4 x 4 block) is not the backdrop's colour; a picture of another size counts as all different.
inline int off_backdrop(const Screenshot &s, const Data_Image &b, Box zone)
{
	if (b.empty() || s.w < logical_w * scale || s.h < logical_h * scale || b.w < zone.x + zone.w || b.h < zone.y + zone.h) {
		return 1 << 30;
	}
	int n = 0;
	for (int y = zone.y; y < zone.y + zone.h; y++) {
		for (int x = zone.x; x < zone.x + zone.w; x++) {
			n += !close_colour(s.at(x * scale + 2, y * scale + 2), b.at(x, y), 24);
		}
	}
	return n;
}

inline std::string read_bytes(const std::filesystem::path &path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The battle window across the bottom (window pixels): its gold top edge and its night fill below
// the rows; the corner lists' focus arrow beside their first row; the move entry panel's blue top
// edge; the cream of a dialogue box over the window.
inline constexpr uint32_t window_gold = 0xf4d35e;
inline constexpr uint32_t panel_blue = 0x5098d8; // give or take 20: the edge lets a little through
inline constexpr uint32_t list_arrow = 0xf8f0c8;
inline constexpr uint32_t dialogue_cream = 0xf0e8c8;

inline bool battle_window_up(const Screenshot &s)
{
	return s.near(window_gold, 60, 400, 900, 404, 8) > 3000 && s.near(night, 60, 504, 900, 508, 2) > 2800;
}
// A list in the window's corner (the turn menu, the items) with its arrow at the first row.
inline bool menu_up(const Screenshot &s)
{
	return battle_window_up(s) && s.near(list_arrow, 60, 404, 100, 440, 8) > 40;
}
inline bool panel_up(const Screenshot &s)
{
	return s.near(panel_blue, 60, 332, 900, 336, 20) > 3000;
}
inline bool dialogue_up(const Screenshot &s)
{
	return s.near(dialogue_cream, 40, 440, 920, 490, 8) > 20000;
}
// The battle window is up with no list, panel or dialogue: the fight goes on (or a target is
// being chosen).
inline bool window_only(const Screenshot &s)
{
	return battle_window_up(s) && !menu_up(s) && !panel_up(s);
}
// Member `row` of the party panel has fewer than ten hit points: its number has one digit (the
// letters' pixels, brighter than the window's night and the texts' shadow, end before the second
// digit's place).
inline bool few_hit_points(const Screenshot &s, int row)
{
	if (!battle_window_up(s)) {
		return false;
	}
	const int y0 = 416 + 32 * row, y1 = y0 + 20;
	int bright = 0;
	for (int y = y0; y < y1; y++) {
		for (int x = 612; x < 660; x++) {
			const uint32_t c = s.at(x, y);
			bright += ((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff) > 500;
		}
	}
	const bool has_number = s.near(window_gold, 540, y0, 600, y1, 8) + s.near(0xe8e4d0, 540, y0, 600, y1, 30) > 20;
	return has_number && bright < 8;
}

// The map is up: neither the title, nor a framed screen, nor a question over the dimmed screen,
// nor the white of a way into a battle, nor the battle window.
inline bool map_shown(const Screenshot &s)
{
	return !title_shown(s) && s.near(night, 0, 0, 960, 540, 8) < 5000 && s.near(dimmed_night, 0, 0, 960, 540, 2) < 5000 &&
		s.near(0xffffff, 0, 0, 960, 540, 8) < 5000;
}

// The party a prepared save holds: Pleasant, with Tom beside him for `members` 2; every member
// with 9999 hit points, attack 9999 and defence 999 (each blow of his fells or pins any enemy, and
// no enemy hurts him much), the punch among his moves; and the items of the inventory's first
// slot.
struct Party {
	int members = 1;
	int item = 13; // random axes
	int quantity = 5;
};

class Battle_Program_Test : public Bramblet_Program_Test {
protected:
	// The fights run in lock step: the same seed fights the same fight, blow for blow.
	Battle_Program_Test()
	{
		wait_seconds = 30;
		lockstep = true;
	}

	std::filesystem::path first_save() const { return home.path() / "saved-games" / "Bramblet" / "save1.dat"; }

	// A new game from the title (the first slot, easy, strict button timing), ended on its map
	// before the opening scene plays; its first save then gets the party `party` with its items in
	// the first inventory slot, the opening marked as seen, the first target's tip and the sneak
	// attack's explanation too.
	void prepare_save(const Party &party = {})
	{
		launch(0);
		wait_for_settled_picture(name("new_game_title"), title_shown);
		window.key(XK_Return); // start: the slots
		test_support::pause_ms(1500);
		window.key(XK_Return); // the empty first slot: the difficulty question
		test_support::pause_ms(1500);
		window.key(XK_Return); // easy: the button timing question
		test_support::pause_ms(1500);
		window.key(XK_Down);
		window.key(XK_Return); // strict timing: the game begins
		ASSERT_TRUE(test_support::wait_for([&] { return std::filesystem::exists(first_save()); }, wait_seconds))
			<< errors();
		test_support::pause_ms(1000);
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
		slot->find("id")->value = std::to_string(party.item);
		slot->find("quantity")->value = std::to_string(party.quantity);
		zin::util::JSON::Node *milestones = root->find("milestones");
		ASSERT_TRUE(milestones != nullptr && milestones->children.size() > size_t(bramblet::milestone_first_target_tip)) << save;
		ASSERT_EQ(milestones->children.front()->value, "false") << "the opening not yet seen";
		milestones->children.front()->value = "true";
		milestones->children[bramblet::milestone_first_target_tip]->value = "true";
		ASSERT_NE(root->find("saw_sneak"), nullptr) << save;
		root->find("saw_sneak")->value = "true";

		zin::util::JSON::Node *players = root->find("players");
		ASSERT_TRUE(players != nullptr && !players->children.empty()) << save;
		zin::util::JSON::Node *pleasant = players->children.front();
		for (const auto &[key, value] : {std::pair{"stats>hp", "9999"}, {"stats>fixed>max_hp", "9999"},
				 {"stats>fixed>attack", "9999"}, {"stats>fixed>defence", "999"}}) {
			ASSERT_NE(pleasant->find(key), nullptr) << key << save;
			pleasant->find(key)->value = value;
		}
		// Tom is Pleasant's copy under his own name and picture.
		std::vector<std::unique_ptr<zin::util::JSON>> copies;
		for (int i = 1; i < party.members; i++) {
			std::string member = pleasant->to_json(0);
			for (const auto &[from, to] : {std::pair{"\"Pleasant\"", "\"Tom\""}, {"sprites/pleasant", "sprites/tom"}}) {
				ASSERT_NE(member.find(from), std::string::npos) << from << " in " << member;
				for (size_t at = member.find(from); at != std::string::npos; at = member.find(from, at + 1)) {
					member.replace(at, std::string(from).size(), to);
				}
			}
			const std::string text = "{\"member\": " + member.substr(member.find('{')) + "}";
			SDL_RWops *member_stream = SDL_RWFromConstMem(text.data(), int(text.size()));
			copies.push_back(std::make_unique<zin::util::JSON>(member_stream));
			SDL_RWclose(member_stream);
			zin::util::JSON::Node *copy = copies.back()->get_root()->find("member");
			ASSERT_NE(copy, nullptr) << text;
			ASSERT_TRUE(copies.back()->remove("member", false));
			copy->key = pleasant->key;
			players->add_child(copy);
		}
		// Every member punches with the same key.
		zin::util::JSON::Node *combos = root->find("combos");
		ASSERT_TRUE(combos != nullptr && combos->children.size() >= 2 && !combos->children[0]->children.empty()) << save;
		const zin::util::JSON::Node *first_move = combos->children[0]->children.front();
		ASSERT_EQ(first_move->value, "\"Punch\"") << save;
		for (size_t i = 1; i < combos->children.size(); i++) {
			combos->children[i]->add_child(new zin::util::JSON::Node(first_move->key, first_move->value));
		}
		std::string bytes;
		ASSERT_TRUE(trestle::pack_savegame(root->to_json(0), bytes));
		std::ofstream(first_save(), std::ios::binary | std::ios::trunc) << bytes;
	}

	// The prepared game loaded from the title, with the test battle's key and `more_args`; answers
	// the map.
	Screenshot load_prepared(bool pad, const std::vector<std::string> &more_args = {})
	{
		std::vector<std::string> args{"+b-for-battle"};
		args.insert(args.end(), more_args.begin(), more_args.end());
		launch(1, pad, args);
		wait_for_settled_picture(name("title"), title_shown);
		window.key(XK_Return); // the slots
		test_support::pause_ms(1500);
		window.key(XK_Return); // the first slot's question
		test_support::pause_ms(1500);
		window.key(XK_Return); // load
		return wait_for_settled_picture(name("map"), map_shown);
	}

	std::string name(const std::string &what) const { return prefix + "_" + what; }

	// Waits (up to `seconds`) until `ready` holds; answers the last picture, saved as `what` when
	// it holds.
	Screenshot await(const std::string &what, const std::function<bool(const Screenshot &)> &ready, int seconds)
	{
		Screenshot shot;
		const bool seen = test_support::wait_for(
			[&] {
				shot = shoot();
				return !shot.empty() && ready(shot);
			},
			seconds);
		if (seen) {
			save_picture(name(what), shot);
		}
		return shot;
	}

	// From the turn menu: the moves' row opens move entry, where a punch is entered; answers
	// whether the target is being chosen then (the panel gone, no list up). A press that the menu
	// let pass (it was still coming up) is made again while the menu stays.
	bool enter_punch(const std::string &what)
	{
		Screenshot shot;
		test_support::wait_for(
			[&] {
				hands.confirm();
				shot = await(what + "_menu_left", [](const Screenshot &s) { return !menu_up(s); }, 3);
				return !menu_up(shot);
			},
			wait_seconds);
		shot = await(what + "_move_entry", panel_up, 5);
		if (!panel_up(shot)) {
			save_picture(name(what + "_no_move_entry"), shot);
			return false;
		}
		hands.enter(punch_move);
		return window_only(await(what + "_aiming", window_only, 5));
	}

	// The after-battle messages read (a confirmation every 300 ms) until the picture answers `back`,
	// for up to `seconds`; answers the last picture, saved as `what`.
	Screenshot read_until(const std::string &what, const std::function<bool(const Screenshot &)> &back, int seconds)
	{
		Screenshot shot;
		test_support::wait_for(
			[&] {
				shot = shoot();
				if (!shot.empty() && back(shot)) {
					return true;
				}
				hands.read_on();
				return false;
			},
			seconds);
		save_picture(name(what), shot);
		return shot;
	}


	std::string prefix = "battle";
	// The player's presses, by keyboard or (with its `with_pad`) by the pad.
	Fighter_Hands hands{window, [this](int button) { pad_press(button); }};
};

} // namespace bramblet_test
