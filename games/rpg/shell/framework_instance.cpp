// STAND-IN for the framework's running game record (see framework_instance.h).
#include "rpg/shell/framework_instance.h"

#include "content/sprite.h"
#include "plinth/plinth.h"
#include "core/text.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/save_text.h"

#include <algorithm>

namespace bramblet {

namespace {

// The constructor looks the gold up under this key and the destructor removes it, so both go
// through this one constant.
const char *const gold_key = "trestle>instance>gold";

// The running game's inventory sees the game's catalogue, party and item sounds.
class Running_Game_Context : public trestle::Inventory_Context {
public:
	// Falls back to the base class's catalogue while there is no global object or it has no object
	// interface, so a caller gets a usable reference either way.
	trestle::Object_Interface &catalogue() override
	{
		if (trestle::globals && trestle::globals->object_interface) {
			return *trestle::globals->object_interface;
		}
		return Inventory_Context::catalogue();
	}
	zin::audio::Sound *item_sound(int id) override
	{
		// An id outside the list is answered with null instead of an index past its end; a slot
		// inside it may hold null too.
		if (trestle::globals && id >= 0 && id < int(trestle::globals->item_sounds.size())) {
			return trestle::globals->item_sounds[id];
		}
		return nullptr;
	}
	std::string language() override { return trestle::globals ? trestle::globals->language : "English"; }
	std::string blank_description() override { return trestle::globals ? trestle::globals->translate(0) : ""; }
};

// It keeps no data and asks `trestle::globals` afresh at each call, so one object can serve both
// the member inventory and the temporary one made while loading.
Running_Game_Context running_game_context;

zin::util::JSON::Node *config_root()
{
	return zin::plinth::plinth_json ? zin::plinth::plinth_json->get_root() : nullptr;
}

void read_int(zin::util::JSON::Node *node, const char *key, int &value)
{
	// A null node or a missing key leaves `value` untouched, so the member's earlier value acts as
	// the default.
	if (zin::util::JSON::Node *child = node ? node->find(key) : nullptr) {
		value = child->as_int();
	}
}

} // namespace

Framework_Instance::Framework_Instance(zin::util::JSON::Node *root) : inventory(&running_game_context)
{
	zin::util::JSON::Node *game = root ? root->find("game") : nullptr;
	if (root) {
		// Set before reading, so that a save without a version number ends up as 0 and not as the
		// 3 a new game keeps.
		version = 0;
		read_int(game, "version", version);
		read_int(game, "gold", gold);
		read_int(game, "step_count", step_count);
		read_int(game, "play_time", play_time);
		read_int(game, "chests_opened", chests_opened);
		if (zin::util::JSON::Node *child = game ? game->find("party_following_player") : nullptr) {
			party_following_player = child->as_bool();
		}
	}
	if (zin::util::JSON::Node *config = config_root()) {
		// Comes after the save was read: the default handed in is the loaded amount, or 0 in a new
		// game. The call also gets the address of `gold`, which is valid only while this object
		// lives.
		gold = config->get_nested_int(gold_key, &gold, gold, true);
	}
	if (zin::util::JSON::Node *list = root ? root->find("players") : nullptr) {
		for (zin::util::JSON::Node *child : list->children) {
			players.emplace_back(child, running_game_context.catalogue(),
				trestle::globals ? trestle::globals->spell_interface : nullptr);
		}
	}
	if (zin::util::JSON::Node *list = root ? root->find("inventory") : nullptr) {
		trestle::Inventory loaded(list, &running_game_context);
		// Only the items are taken from the temporary inventory; the member stays the one built
		// with the running game's context.
		inventory.get_all() = loaded.get_all();
		inventory.sort();
	}
	play_time_start = trestle::Globals::get_ticks();
}

Framework_Instance::~Framework_Instance()
{
	// The vector itself is destroyed after this body, so the pointers are nulled once their
	// sprites are gone.
	for (trestle::Player_Stats &p : players) {
		delete p.sprite;
		p.sprite = nullptr;
	}
	if (zin::plinth::plinth_json) {
		zin::plinth::plinth_json->remove(gold_key, true);
	}
}

std::string Framework_Instance::save()
{
	using trestle::bool_to_string;
	using zin::util::itos;
	std::string text = "\"game\": {\"version\": 3,\"gold\": " + itos(gold) + ",\"step_count\": " + itos(step_count) +
		",\"party_following_player\": " + bool_to_string(party_following_player) +
		",\"chests_opened\": " + itos(chests_opened) + ",\"play_time\": " + itos(play_time) + "},\"players\": [";
	for (size_t i = 0; i < players.size(); i++) {
		text += (i ? "," : "") + players[i].save();
	}
	text += "],\"inventory\": [" + inventory.save() + "],\"milestones\": [";
	// Milestones are stored by position without a number or name, so their order is part of the
	// save format.
	for (int i = 0; i < num_milestones(); i++) {
		text += std::string(i ? "," : "") + bool_to_string(is_milestone_complete(i));
	}
	return text + "]";
}

void Framework_Instance::add_gold(int amount)
{
	const int most = trestle::globals ? trestle::globals->max_gold : 9999;
	// Spending more than there is ends at 0, not in debt: 50 with an amount of -80 gives 0.
	// Without the global object, 9990 plus 20 gives 9999.
	gold = std::clamp(gold + amount, 0, most);
}

bool Framework_Instance::is_milestone_complete(int i) const
{
	// The tests run left to right, so the array is read only when it exists and the index is in
	// range. The cast is there because `num_milestones` is not const.
	return milestones && i >= 0 && i < const_cast<Framework_Instance *>(this)->num_milestones() && milestones[i];
}

void Framework_Instance::set_milestone_complete(int i, bool complete)
{
	if (milestones && i >= 0 && i < num_milestones()) {
		milestones[i] = complete;
	}
}

std::string game_document(Framework_Instance &instance)
{
	std::string text = "{" + instance.save() + ",\"areas\": {";
	bool first = true;
	// The stored texts already carry their own names, so joining them with commas is enough. The
	// map hands them out sorted by name.
	for (const auto &entry : instance.saved_areas) {
		text += (first ? "" : ",") + entry.second;
		first = false;
	}
	return text + "}}";
}

} // namespace bramblet
