// The game's real saves (tests/data/bramblet/saves/) damaged the ways a failing disk, another
// version of the game or a curious player damage them, each put in slot 0 and loaded from the
// save-slot screen as a player would. Every case leaves the file as it was and ends either in the
// damaged notice, the screen still there and no game running, or in a game the player can play:
// the lead stands on a tile of the map it can stand on, walks, and opens the pause menu. Each
// committed save, undamaged, loads into exactly the game it holds.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/play/area_game.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/save_slot_screen.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/settings.h"

#include "content/tilemap.h"
#include "rpg_framework/area.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_game.h"
#include "support/json_text.h"
#include "support/test_env.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace screens_test;
using Node = zin::util::JSON::Node;
using Tile = zin::util::Point<int>;

namespace {

const std::filesystem::path saves_dir = BRAMBLET_SAVES_DIR;

std::string fixture_text(const std::string &name)
{
	return trestle::unpack_savegame(test_support::read_file(saves_dir / name));
}

// The fixture's document changed by `change`, packed as the game packs its saves.
std::string changed(const std::string &name, const std::function<void(Node *)> &change)
{
	auto json = test_support::json_from_text(fixture_text(name));
	change(json->get_root());
	std::string bytes;
	EXPECT_TRUE(trestle::pack_savegame(json->get_root()->to_json(0), bytes));
	return bytes;
}

void set(Node *root, const std::string &path, const std::string &value)
{
	Node *node = root->find(path);
	ASSERT_NE(node, nullptr) << path;
	while (!node->children.empty()) {
		node->remove_child(node->children.back(), true);
	}
	node->value = value;
}

void remove(Node *root, const std::string &path)
{
	Node *node = root->find(path);
	ASSERT_NE(node, nullptr) << path;
	node->parent->remove_child(node, true);
}

using Check = std::function<void(bramblet::Globals::Instance &)>;

struct Case {
	const char *what;
	std::function<std::string()> bytes;
	bool damaged;
	Check check = nullptr; // on the game as it has just loaded
};

const char *second = "second_cave_end.dat"; // Pleasant and Tom in cave3_1

// The objects of an inventory as saved, empty slots left out, in one order: loading sorts the
// slots and clears what an empty one still names.
std::vector<std::string> objects_in(Node *inventory)
{
	std::vector<std::string> objects;
	for (Node *slot : inventory->children) {
		if (slot->find("type")->as_int() != trestle::OBJECT_NONE) {
			objects.push_back(slot->to_json(0));
		}
	}
	std::sort(objects.begin(), objects.end());
	return objects;
}

// The game as it has just loaded, saved again, holds what the fixture `name` held: the party with
// its stats, belts and figures, the objects, the milestones, the moves, the difficulty, the gold,
// and the tile each member stands on. On the landing before the elevator has come up the arrival
// starts as the map does: it marks itself played and puts the riders on the platform.
Check as_saved(const char *name, bool arrival_starts = false)
{
	return [name, arrival_starts](bramblet::Globals::Instance &) {
		auto then = test_support::json_from_text(fixture_text(name));
		auto now = test_support::json_from_text(trestle::save());
		Node *held_root = then->get_root();
		Node *loaded_root = now->get_root();
		if (arrival_starts) {
			Node *arrived = held_root->find("milestones")->children.at(size_t(bramblet::milestone_elevator_arrived));
			ASSERT_EQ(arrived->value, "false") << name;
			arrived->value = "true";
		}
		for (const char *part : {"players", "milestones", "combos", "difficulty", "game>gold"}) {
			Node *held = held_root->find(part);
			Node *loaded = loaded_root->find(part);
			ASSERT_NE(held, nullptr) << part;
			ASSERT_NE(loaded, nullptr) << part;
			EXPECT_EQ(loaded->to_json(0), held->to_json(0)) << name << ": " << part;
		}
		EXPECT_EQ(objects_in(loaded_root->find("inventory")), objects_in(held_root->find("inventory"))) << name;
		if (arrival_starts) {
			return;
		}
		const std::string area = trestle::globals->area_game->get_current_area()->get_name();
		for (Node *member : held_root->find("players")->children) {
			const std::string at = "areas>" + area + ">entities>" + member->find("stats>name")->as_string() + ">position";
			Node *held = held_root->find(at);
			Node *loaded = loaded_root->find(at);
			ASSERT_NE(held, nullptr) << at;
			ASSERT_NE(loaded, nullptr) << at;
			EXPECT_EQ(loaded->to_json(0), held->to_json(0)) << name << ": " << at;
		}
	};
}

// Where the member `slot` stands on the running map.
Tile tile_of(int slot)
{
	return trestle::globals->area_game->get_player(slot)->get_position();
}

class Damaged_Saves : public Screens_Suite {
public:
	void SetUp() override
	{
		Screens_Suite::SetUp();
		std::filesystem::remove_all(bramblet::save_dir());
		std::filesystem::create_directories(bramblet::save_dir());
		bramblet::autosave_help_shown = true;
	}
	static std::string save_path() { return bramblet::save_filename(0, "save"); }

	// From the title's slot screen: slot 0, its question, "load". A game that loads is seen by
	// `loaded` in the pass it starts in, before it has played on.
	void load_slot_0(const Check &loaded)
	{
		zin::plinth::guis.push_back(new bramblet::Save_Slot_GUI(true, 0));
		settle();
		key(globals->key_action);
		push(EVENT_KEY_DOWN, globals->key_action);
		push(EVENT_KEY_UP, globals->key_action);
		for (uint32_t t = 0; t < 520 && globals->area_game == nullptr; t += 17) {
			pass();
		}
		auto *game = dynamic_cast<bramblet::Globals::Instance *>(globals->instance);
		if (game != nullptr && globals->area_game != nullptr && loaded) {
			loaded(*game);
		}
		settle();
	}
	// The lead walks one way or another (a tile may stand in the way of some), and the pause
	// menu opens over the map.
	void expect_playable(const char *what)
	{
		trestle::Area_Game *mode = globals->area_game;
		ASSERT_NE(mode, nullptr) << what;
		trestle::Area *area = mode->get_current_area();
		trestle::Map_Entity *lead = mode->get_player(0);
		ASSERT_NE(area, nullptr) << what;
		ASSERT_NE(lead, nullptr) << what;
		// A party that arrived at the map's edge walks in first, and a map may greet it with a
		// scene, its lines taken in with the action key; the pause menu opens once it is over.
		for (int tries = 0; tries < 40 && top<bramblet::Main_Menu_GUI>() == nullptr; tries++) {
			if (tries > 0) {
				key(globals->key_action);
			}
			key(globals->key_menu);
		}
		EXPECT_NE(top<bramblet::Main_Menu_GUI>(), nullptr) << what << ": no pause menu";
		key(globals->key_menu);
		EXPECT_EQ(top<bramblet::Main_Menu_GUI>(), nullptr) << what;
		const Tile at = lead->get_position();
		EXPECT_FALSE(area->get_tilemap()->is_solid(-1, at)) << what << ": the lead stands on (" << at.x << ", " << at.y << ")";
		bool walked = false;
		for (int direction : {globals->key_l, globals->key_r, globals->key_u, globals->key_d}) {
			push(EVENT_KEY_DOWN, direction);
			run_for(400);
			push(EVENT_KEY_UP, direction);
			settle();
			if (mode->get_player(0)->get_position() != at) {
				walked = true;
				break;
			}
		}
		EXPECT_TRUE(walked) << what << ": the lead can't walk";
	}
};

} // namespace

TEST_F(Damaged_Saves, EachLoadsIntoAPlayableGameOrSaysDamagedAndTheFileStays)
{
	auto with = [](const char *name, std::function<void(Node *)> change) {
		return [name, change] { return changed(name, change); };
	};
	auto raw = [](std::function<std::string(const std::string &)> change) {
		return [change] { return change(test_support::read_file(saves_dir / second)); };
	};
	auto lead_hp = [](int hp) {
		return [hp](bramblet::Globals::Instance &g) { EXPECT_EQ(g.players[0].base.hp, hp); };
	};
	const std::string entities = "areas>cave3_1>entities>";
	const Case cases[] = {
		// The committed saves load as they are.
		{"before_the_last_hall", with("before_the_last_hall.dat", [](Node *) {}), false, as_saved("before_the_last_hall.dat")},
		{"first_world_end", with("first_world_end.dat", [](Node *) {}), false, as_saved("first_world_end.dat")},
		{"second_cave_end", with(second, [](Node *) {}), false,
			[](bramblet::Globals::Instance &g) {
				as_saved(second)(g);
				EXPECT_EQ(g.get_gold(), 1336);
				EXPECT_EQ(g.players[0].base.hp, 107);
			}},
		{"third_cave_end", with("third_cave_end.dat", [](Node *) {}), false, as_saved("third_cave_end.dat")},
		{"third_cave_start", with("third_cave_start.dat", [](Node *) {}), false, as_saved("third_cave_start.dat", true)},
		// The container.
		{"cut in half", raw([](const std::string &b) { return b.substr(0, b.size() / 2); }), true},
		{"a flipped byte", raw([](std::string b) { b[b.size() / 2] = char(b[b.size() / 2] ^ 0x5a); return b; }), true},
		// A stated length past the text, or bytes after its stream: the text as far as the stream
		// goes is the game.
		{"a longer stated length", raw([](std::string b) { b[1] = char(b[1] + 1); return b; }), false, as_saved(second)},
		{"bytes after the stream", raw([](const std::string &b) { return b + "junk"; }), false, as_saved(second)},
		{"empty", raw([](const std::string &) { return std::string(); }), true},
		// What every save holds.
		{"no difficulty", with(second, [](Node *r) { remove(r, "difficulty"); }), true},
		{"no play time", with(second, [](Node *r) { remove(r, "game>play_time"); }), true},
		{"no areas", with(second, [](Node *r) { remove(r, "areas"); }), true},
		{"an array at the root", raw([](const std::string &) {
			std::string b;
			trestle::pack_savegame("[\n\t1\n]", b);
			return b;
		}), true},
		// The party.
		{"hp past the int range", with(second, [](Node *r) { set(r, "players>[0]>stats>hp", "2147483648"); }), false,
			lead_hp(150)},
		{"hp below 0", with(second, [](Node *r) { set(r, "players>[0]>stats>hp", "-5"); }), false, lead_hp(0)},
		{"hp a word", with(second, [](Node *r) { set(r, "players>[0]>stats>hp", "lots"); }), false, lead_hp(0)},
		{"mp past max mp", with(second, [](Node *r) { set(r, "players>[1]>stats>mp", "500"); }), false,
			[](bramblet::Globals::Instance &g) { EXPECT_EQ(g.players[1].base.mp, 100); }},
		{"mp below 0", with(second, [](Node *r) { set(r, "players>[1]>stats>mp", "-4"); }), false,
			[](bramblet::Globals::Instance &g) { EXPECT_EQ(g.players[1].base.mp, 0); }},
		{"everyone down", with(second, [](Node *r) {
			set(r, "players>[0]>stats>hp", "0");
			set(r, "players>[1]>stats>hp", "-3");
		}), true},
		{"max hp 0", with(second, [](Node *r) { set(r, "players>[1]>stats>fixed>max_hp", "0"); }), true},
		{"no party", with(second, [](Node *r) { set(r, "players", "[array]"); }), true},
		{"five members", with(second, [](Node *r) {
			Node *players = r->find("players");
			const std::string first = players->children.front()->to_json(1);
			for (int i = 0; i < 3; i++) {
				auto copy = test_support::json_from_text("{ \"member\": " + first + " }");
				Node *member = copy->get_root()->child("member");
				copy->get_root()->remove_child(member, false);
				member->key = players->children.front()->key;
				players->add_child(member);
			}
			ASSERT_EQ(players->children.size(), 5u);
		}), true},
		{"the lead's figure lost", with(second, [&](Node *r) { remove(r, entities + "Pleasant"); }), true},
		{"a follower's figure lost", with(second, [&](Node *r) { remove(r, entities + "Tom"); }), false,
			[](bramblet::Globals::Instance &g) { EXPECT_EQ(g.players.size(), 2u); }},
		{"an unknown belt worn", with(second, [](Node *r) { set(r, "players>[0]>armour>id", "99"); }), false,
			[](bramblet::Globals::Instance &g) {
				EXPECT_EQ(g.players[0].armour.id, 99) << "still worn";
				EXPECT_EQ(g.players[0].armour.stats.defence, 0);
			}},
		// Where the party stands.
		{"the lead inside tok", with(second, [&](Node *r) {
			set(r, entities + "Pleasant>position>x", "12");
			set(r, entities + "Pleasant>position>y", "4");
		}), false, [](bramblet::Globals::Instance &) { EXPECT_EQ(tile_of(0), Tile(13, 4)); }},
		{"a follower off the map", with(second, [&](Node *r) {
			set(r, entities + "Tom>position>x", "5000");
			set(r, entities + "Tom>position>y", "-3");
		}), false, [](bramblet::Globals::Instance &) { EXPECT_EQ(tile_of(1), Tile(23, 2)); }},
		{"the lead off the map", with(second, [&](Node *r) {
			set(r, entities + "Pleasant>position>x", "5000");
			set(r, entities + "Pleasant>position>y", "-3");
		}), false},
		{"the lead inside a wall", with(second, [&](Node *r) {
			set(r, entities + "Pleasant>position>x", "0");
			set(r, entities + "Pleasant>position>y", "0");
		}), false},
		{"a position written as an array", with(second, [&](Node *r) { set(r, entities + "Pleasant>position", "[array]"); }),
			false},
		// The game's record.
		{"gold a word", with(second, [](Node *r) { set(r, "game>gold", "lots"); }), false,
			[](bramblet::Globals::Instance &g) { EXPECT_EQ(g.get_gold(), 0); }},
		{"gold past the most", with(second, [](Node *r) { set(r, "game>gold", "99999999"); }), false,
			[](bramblet::Globals::Instance &g) { EXPECT_EQ(g.get_gold(), trestle::globals->max_gold); }},
		{"gold below 0", with(second, [](Node *r) { set(r, "game>gold", "-5"); }), false,
			[](bramblet::Globals::Instance &g) { EXPECT_EQ(g.get_gold(), 0); }},
		{"difficulty 7", with(second, [](Node *r) { set(r, "difficulty", "7"); }), false,
			[](bramblet::Globals::Instance &g) { EXPECT_EQ(g.difficulty, 2); }},
		{"difficulty -1", with(second, [](Node *r) { set(r, "difficulty", "-1"); }), false,
			[](bramblet::Globals::Instance &g) { EXPECT_EQ(g.difficulty, 0); }},
		{"a newer version", with(second, [](Node *r) { set(r, "game>version", "4"); }), true},
		{"a version below 0", with(second, [](Node *r) { set(r, "game>version", "-1"); }), true},
		{"an unknown item", with(second, [](Node *r) { set(r, "inventory>[12]>id", "99"); }), false,
			[](bramblet::Globals::Instance &g) {
				const auto &slots = g.inventory.get_all();
				const auto unknown = std::find_if(slots.begin(), slots.end(), [](const trestle::Object &o) { return o.id == 99; });
				ASSERT_NE(unknown, slots.end()) << "kept";
				EXPECT_EQ(unknown->type, trestle::OBJECT_ITEM);
				EXPECT_EQ(unknown->quantity, 5);
				EXPECT_EQ(unknown->name, "");
				EXPECT_EQ(unknown->value, 0);
				EXPECT_EQ(unknown->description, "Unknown...");
				EXPECT_EQ(g.inventory.count(trestle::OBJECT_ITEM), 6) << "kept beside the others";
			}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const std::string bytes = c.bytes();
		test_support::write_file(save_path(), bytes);
		load_slot_0(c.check);
		EXPECT_EQ(test_support::read_file(save_path()), bytes) << c.what << ": the file changed";
		auto *game = dynamic_cast<bramblet::Globals::Instance *>(globals->instance);
		if (c.damaged) {
			EXPECT_EQ(game, nullptr) << c.what << " loaded";
			EXPECT_NE(top<bramblet::Notification_GUI>(), nullptr) << c.what << ": no damaged notice";
			EXPECT_EQ(count_of<bramblet::Save_Slot_GUI>(), 1);
		}
		else {
			ASSERT_NE(game, nullptr) << c.what << " did not load";
			EXPECT_EQ(count_of<bramblet::Save_Slot_GUI>(), 0);
			expect_playable(c.what);
		}
		restart();
	}
}
