// STAND-IN for the framework's part of the running game. The framework's running game record
// (`trestle::Globals::Instance` with the party, inventory, gold, play time, milestones, saved
// areas and its save fragment) is being built on the framework's side; until it is there, this
// class carries exactly those members under the framework's names, so that Bramblet's own record
// (instance.h) derives from it unchanged. When the framework's record has them: delete this file
// and framework_instance.cpp, and derive `Globals::Instance` from `trestle::Globals::Instance`.
#pragma once

#include "rpg_framework/instance.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/stats.h"

#include "core/json.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bramblet {

class Framework_Instance : public trestle::Globals::Instance {
public:
	// Null starts a new game (gold from "trestle>instance>gold", version 3); otherwise `root` is a
	// loaded save document: "game" (version, 0 when missing; gold, step count, play time, chests,
	// party following), "players" and "inventory" are read. The play-time mark is the game clock.
	explicit Framework_Instance(zin::util::JSON::Node *root);
	// Deletes the party's sprites and removes "trestle>instance>gold"; the milestone array is the
	// game's.
	~Framework_Instance() override;

	// "game", "players", "inventory" and "milestones" members, without the enclosing braces and
	// without a trailing comma; the version is always written as 3.
	virtual std::string save();
	virtual int num_milestones() = 0;

	int get_gold() const { return gold; }
	// Kept from 0 to the framework's `max_gold`.
	void add_gold(int amount);
	// False, and nothing set, for a number outside the milestones.
	bool is_milestone_complete(int i) const;
	void set_milestone_complete(int i, bool complete);
	int get_version() const { return version; }

	std::vector<trestle::Player_Stats> players;
	trestle::Inventory inventory;
	int step_count = 0;
	std::map<std::string, std::string> saved_areas; // "name": {...} member texts
	int play_time = 0;            // seconds
	uint32_t play_time_start = 0; // game clock (ms) when play time was last added
	bool party_following_player = false;
	int chests_opened = 0;
	int gold = 0;
	bool *milestones = nullptr; // `num_milestones()` flags, the game's
	int version = 3;
};

// The save document of the running game: its record, then "areas" with every stored area.
std::string game_document(Framework_Instance &instance);

} // namespace bramblet
