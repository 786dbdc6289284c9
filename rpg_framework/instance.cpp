// The running game (see instance.h).
#include "rpg_framework/instance.h"

#include "content/sprite.h"
#include "core/error.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "core/text.h"
#include "rpg_framework/object.h"
#include "rpg_framework/save_text.h"

#include <algorithm>
#include <cstdint>

namespace trestle {

namespace {

// The path under which gold sits in the plinth JSON tree. `bind_gold` and `unbind_gold` must use
// the same one, or the node of a finished game would not be found again.
const char *const gold_key = "trestle>instance>gold";

using Node = zin::util::JSON::Node;

// The fallback of `game_catalogue`, built on the first call and kept until the program ends, so
// references to it stay valid.
Object_Interface &framework_catalogue()
{
	static Object_Interface catalogue;
	return catalogue;
}

Spell_Interface *game_spells()
{
	return globals ? globals->spell_interface : nullptr;
}

} // namespace

// Falls back both when no globals exist and when they carry no object interface, so callers get a
// usable reference without a null check.
Object_Interface &game_catalogue()
{
	return globals && globals->object_interface ? *globals->object_interface : framework_catalogue();
}

namespace internal {

Object_Interface &Running_Game_Inventory::catalogue()
{
	return game_catalogue();
}

std::vector<Player_Stats> *Running_Game_Inventory::party()
{
	return &instance.players;
}

zin::audio::Sound *Running_Game_Inventory::item_sound(int id)
{
	// The sign is tested before the cast to `size_t`, which would turn -1 into a huge index.
	if (globals == nullptr || id < 0 || size_t(id) >= globals->item_sounds.size()) {
		return nullptr;
	}
	return globals->item_sounds[size_t(id)];
}

std::string Running_Game_Inventory::language()
{
	return globals ? globals->language : Inventory_Context::language();
}

std::string Running_Game_Inventory::blank_description()
{
	return globals ? globals->translate(0) : Inventory_Context::blank_description();
}

} // namespace internal

Globals::Instance::Instance(Node *saved)
{
	mini_paused = false;
	mini_pause_total = 0;
	next_mini_pause_can_start = 0;

	if (saved == nullptr) {
		bind_gold(0);
	}
	else {
		Node *game = saved->find("game");
		Node *member = game ? game->find("version") : nullptr;
		// A save without a version counts as version 0 and is accepted. The check comes before
		// `bind_gold`, so this throw leaves no gold binding behind.
		version = member ? member->as_int() : 0;
		if (version < 0 || version > SAVE_VERSION) {
			throw zin::util::LoadError(zin::util::string_printf("Save version %d is not one this game reads", version));
		}
		member = game ? game->find("gold") : nullptr;
		const int saved_gold = member ? member->as_int() : 0;
		const int max_gold = globals ? globals->max_gold : INT32_MAX;
		if (saved_gold < 0 || saved_gold > max_gold) {
			zin::util::infomsg("The save's gold is %d, outside 0 to %d\n", saved_gold, max_gold);
		}
		// Gold out of range is logged but does not stop the load: with a maximum of 9999, a saved
		// 12000 becomes 9999 and a saved -5 becomes 0.
		bind_gold(std::clamp(saved_gold, 0, max_gold));
		if (game) {
			// Each of these fields is optional; one absent from the save keeps the value it had
			// before.
			if ((member = game->find("step_count"))) {
				step_count = member->as_int();
			}
			if ((member = game->find("play_time"))) {
				play_time = member->as_int();
			}
			if ((member = game->find("chests_opened"))) {
				chests_opened = member->as_int();
			}
			if ((member = game->find("party_following_player"))) {
				party_following_player = member->as_bool();
			}
		}
		try {
			if (Node *party = saved->find("players")) {
				for (Node *player : party->children) {
					players.emplace_back(player, game_catalogue(), game_spells());
				}
			}
		}
		catch (...) {
			// The destructor does not run for a constructor that throws.
			for (Player_Stats &player : players) {
				delete player.sprite;
			}
			unbind_gold();
			throw;
		}
		if (Node *saved_inventory = saved->find("inventory")) {
			Inventory loaded(saved_inventory, &inventory_context);
			inventory.get_all() = loaded.get_all();
			inventory.sort();
		}
	}
	play_time_start = Globals::get_ticks();
}

Globals::Instance::~Instance()
{
	for (Player_Stats &player : players) {
		delete player.sprite;
		// The `Player_Stats` objects outlive this body, as the vector is destroyed after it, so
		// they must not keep a dangling pointer.
		player.sprite = nullptr;
	}
	unbind_gold();
}

// Hands the address of `gold` over along with the key; `unbind_gold` recognises its own node by
// that address. Without a JSON root, `gold` is simply set to the given value.
void Globals::Instance::bind_gold(int saved_gold)
{
	Node *root = zin::plinth::plinth_json ? zin::plinth::plinth_json->get_root() : nullptr;
	gold = root ? root->get_nested_int(gold_key, &gold, saved_gold, true, false) : saved_gold;
}

void Globals::Instance::unbind_gold()
{
	Node *root = zin::plinth::plinth_json ? zin::plinth::plinth_json->get_root() : nullptr;
	Node *node = root ? root->find(gold_key) : nullptr;
	// The next game must not inherit this one's gold. A record made while this one still lived has
	// taken the key over; it stays for that one.
	if (node && node->userdata == &gold) {
		zin::plinth::plinth_json->remove(gold_key, true);
	}
}

// Negative amounts spend, stopping at 0: 50 gold and -80 leave 0. The sum is taken in 64 bits
// because 2147483000 + 1000 would overflow an int before the cap could apply.
void Globals::Instance::add_gold(int amount)
{
	const int64_t max_gold = globals ? globals->max_gold : INT32_MAX;
	const int64_t sum = std::max<int64_t>(0, int64_t(gold) + amount);
	gold = int(std::min(sum, max_gold));
}

// Guards both milestone accessors: a bad index, or a missing array, is logged, then reads as not
// complete and is ignored on writing.
bool Globals::Instance::milestone_in_range(int i)
{
	if (milestones == nullptr || i < 0 || i >= num_milestones()) {
		zin::util::errormsg("Milestone %d is not one of this game's\n", i);
		return false;
	}
	return true;
}

bool Globals::Instance::is_milestone_complete(int i)
{
	return milestone_in_range(i) && milestones[i];
}

void Globals::Instance::set_milestone_complete(int i, bool complete)
{
	if (milestone_in_range(i)) {
		milestones[i] = complete;
	}
}

// Returns the members of a JSON object without the enclosing braces, which the caller has to
// supply. The version written is `SAVE_VERSION`, not the loaded one, so saving a game from an
// older save marks it as current.
std::string Globals::Instance::save()
{
	std::string out = zin::util::string_format(
		"\"game\": {\"version\": %d,\"gold\": %d,\"step_count\": %d,\"party_following_player\": %s,\"chests_opened\": %d,"
		"\"play_time\": %d},",
		SAVE_VERSION, gold, step_count, bool_to_string(party_following_player).c_str(), chests_opened, play_time);
	out += "\"players\": [";
	for (size_t i = 0; i < players.size(); i++) {
		if (i > 0) {
			out += ',';
		}
		out += players[i].save();
	}
	out += "],\"inventory\": [" + inventory.save() + "],\"milestones\": [";
	const int count = num_milestones();
	for (int i = 0; i < count; i++) {
		if (i > 0) {
			out += ',';
		}
		// With no milestone array each entry is written as false, so the list still has
		// `num_milestones()` entries.
		out += bool_to_string(milestones != nullptr && milestones[i]);
	}
	out += ']';
	return out;
}

int running_game_version()
{
	return globals && globals->instance ? globals->instance->get_version() : SAVE_VERSION;
}

} // namespace trestle
