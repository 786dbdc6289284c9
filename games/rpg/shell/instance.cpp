// Bramblet's running game (see instance.h).
#include "rpg/shell/instance.h"

#include "rpg/shell/save_checks.h"

#include "content/sprite.h"
#include "plinth/plinth.h"
#include "core/text.h"
#include "rpg_framework/save_text.h"

namespace bramblet {

namespace {

zin::util::JSON::Node *config_root()
{
	// Null while the engine has no configuration; the constructor then skips binding the
	// milestones and leaves them all false.
	return zin::plinth::plinth_json ? zin::plinth::plinth_json->get_root() : nullptr;
}

void new_party(Globals::Instance &game)
{
	make_level_one_member(game.players.emplace_back(), "Pleasant", "pleasant");
	game.party_following_player = true;
	game.combos = {{"Punch"}, {"Kick"}};
}

} // namespace

void make_level_one_member(trestle::Player_Stats &member, const std::string &name, const std::string &sprite)
{
	// Any pointer already in `sprite` is replaced without being freed, so pass a freshly made
	// record.
	member.sprite = new zin::gfx::Sprite(sprite);
	member.base.set_name(name);
	member.level = 1;
	member.experience = 0;
	set_member_stats(member, 100, 25, 25, 25, 25);
}

void set_member_stats(trestle::Player_Stats &member, int max_hp, int max_mp, int attack, int defence, int extra)
{
	member.base.fixed.max_hp = max_hp;
	member.base.fixed.max_mp = max_mp;
	member.base.fixed.attack = attack;
	member.base.fixed.defence = defence;
	member.base.fixed.set_extra(0, extra);
	// Copied from the maximums just set, so calling this on a wounded member also heals them
	// fully.
	member.base.hp = member.base.fixed.max_hp;
	member.base.mp = member.base.fixed.max_mp;
}

Globals::Instance *running_game()
{
	return trestle::globals ? dynamic_cast<Globals::Instance *>(trestle::globals->instance) : nullptr;
}

std::string milestone_key(int i)
{
	return "trestle>instance>milestones>" + zin::util::itos(i);
}

void migrate_party(std::vector<trestle::Player_Stats> &players, int version)
{
	if (version >= 2) {
		return;
	}
	// For version 1 the old value has to move to extra stat 1 before extra stat 0 is overwritten:
	// a member with extra stat 0 at 40 ends with 25 in stat 0 and 40 in stat 1. A version 0 member
	// only gets the 25.
	for (trestle::Player_Stats &p : players) {
		trestle::Fixed_Stats &fixed = p.base.fixed;
		if (version == 1) {
			fixed.set_extra(1, fixed.get_extra(0));
		}
		fixed.set_extra(0, 25);
	}
}

// The base constructor gets `root` first; `players` and `version`, which the migration at the end
// works on, are not read here and must already be filled by it.
Globals::Instance::Instance(zin::util::JSON::Node *root) : trestle::Globals::Instance(root)
{
	// The parentheses zero the array, so every flag is false before its address is handed to the
	// configuration.
	milestones = new bool[NUM_MILESTONES]();
	if (zin::util::JSON::Node *config = config_root()) {
		for (int i = 0; i < NUM_MILESTONES; i++) {
			milestones[i] = config->get_nested_bool(milestone_key(i), &milestones[i], false, true);
		}
	}
	if (root == nullptr) {
		new_party(*this);
		return;
	}
	if (zin::util::JSON::Node *list = root->find("milestones")) {
		// A shorter list leaves the remaining flags as they were bound above, and entries past the
		// 34th are ignored, so a save can't write outside the array.
		for (size_t i = 0; i < list->children.size() && i < size_t(NUM_MILESTONES); i++) {
			milestones[i] = list->children[i]->as_bool();
		}
	}
	if (zin::util::JSON::Node *node = root->find("difficulty")) {
		difficulty = node->as_int();
		clamp_loaded(difficulty, 0, 2, "difficulty");
	}
	if (zin::util::JSON::Node *node = root->find("saw_sneak")) {
		saw_sneak = node->as_bool();
	}
	if (zin::util::JSON::Node *node = root->find("enemies_killed")) {
		enemies_killed = node->as_int();
	}
	if (zin::util::JSON::Node *list = root->find("combos")) {
		for (zin::util::JSON::Node *member : list->children) {
			// A list is added even for a member without moves, because the position in `combos` is
			// the party index and skipping one would shift the members after it.
			std::vector<std::string> &moves = combos.emplace_back();
			for (zin::util::JSON::Node *move : member->children) {
				moves.push_back(move->as_string());
			}
		}
	}
	migrate_party(players, version);
}

Globals::Instance::~Instance()
{
	if (zin::plinth::plinth_json) {
		// The nodes point at the flags freed below.
		for (int i = 0; i < NUM_MILESTONES; i++) {
			zin::plinth::plinth_json->remove(milestone_key(i), true);
		}
	}
	delete[] milestones;
	milestones = nullptr;
}

std::string Globals::Instance::save()
{
	// The comma joins the base class's text to the members added here. Inside the lists a comma
	// follows each element but the last: {"Punch", "Kick"} gets one after "Punch" only.
	std::string text = trestle::Globals::Instance::save() + ",";
	text += "\"difficulty\": " + zin::util::itos(difficulty) + ",\n";
	text += "\"saw_sneak\": " + trestle::bool_to_string(saw_sneak) + ",\n";
	text += "\"enemies_killed\": " + zin::util::itos(enemies_killed) + ",\n";
	text += "\"combos\": [\n";
	for (size_t m = 0; m < combos.size(); m++) {
		text += "[\n";
		for (size_t i = 0; i < combos[m].size(); i++) {
			// Names come back from saves, which a player may edit: quoted so they read back as
			// written.
			text += trestle::json_quote(combos[m][i]) + (i + 1 < combos[m].size() ? "," : "") + "\n";
		}
		text += std::string("]") + (m + 1 < combos.size() ? "," : "") + "\n";
	}
	return text + "]\n";
}

} // namespace bramblet
