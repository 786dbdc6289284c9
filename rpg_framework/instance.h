// The running game, `trestle::Globals::Instance`: the state of one playthrough (the party's stats,
// the inventory, gold, steps, play time, milestones, chests opened, whether the party follows the
// player, and the saved state of every area left behind). The game derives its own record
// (adding its difficulty, counters and the milestone table), makes it when a game starts or a
// save is loaded and stores it in the global object's `instance`; the main loop deletes it once
// nothing runs any more. A running game is also what makes the mini pause possible, and making
// one restarts the game clock's paused-time bookkeeping.
//
// Gold is bound to the engine configuration key "trestle>instance>gold" (so the developer
// settings editor can change it) while the record lives; a value already under that key wins
// over a new game's 0 and over a loaded save's gold. The record's save fragment is the start of
// the save document (save_game.h).
#pragma once

#include "core/json.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/stats.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace trestle {

// The save format this framework writes.
constexpr int SAVE_VERSION = 3;

namespace internal {

// What a running game's inventory asks of it: the globals' catalogue, item sounds, language and
// blank description, and the record's party.
class Running_Game_Inventory : public Inventory_Context {
public:
	explicit Running_Game_Inventory(Globals::Instance &instance) : instance(instance) {}
	Object_Interface &catalogue() override;
	std::vector<Player_Stats> *party() override;
	zin::audio::Sound *item_sound(int id) override;
	std::string language() override;
	std::string blank_description() override;

private:
	Globals::Instance &instance;
};

} // namespace internal

class Globals::Instance {
public:
	// A new game with null, else the game loaded from the root of a save document: "game" (each
	// member only when present), the "players" and the "inventory" (sorted after reading).
	// Milestones and areas are the game's to read. Needs the global object (its catalogue and
	// spells) and the engine configuration.
	explicit Instance(zin::util::JSON::Node *saved = nullptr);
	// Deletes the party's sprites and removes the gold key from the configuration.
	virtual ~Instance();
	Instance(const Instance &) = delete;
	Instance &operator=(const Instance &) = delete;

	// The record's members of the save document, without the braces around them: "game" (whose
	// "version" is always the current one), "players", "inventory" and "milestones". The game's
	// record appends its own members after calling this.
	virtual std::string save();
	// How many milestones the game has.
	virtual int num_milestones() = 0;

	int get_gold() const { return gold; }
	// Adds `amount` (may be negative), keeping gold between 0 and the globals' `max_gold`.
	void add_gold(int amount);
	// Milestone `i`; an index outside 0 .. num_milestones() - 1 (or no table) is logged and answers
	// false.
	bool is_milestone_complete(int i);
	// Ignored (and logged) for an index outside the table.
	void set_milestone_complete(int i, bool complete);
	// The save format of this record: the current one for a new game, the saved one (0 when
	// missing) for a loaded game.
	int get_version() const { return version; }

	// ---- Read and written directly by the framework and the game ----
	std::vector<Player_Stats> players; // in party order; their sprites are owned here
	// Declared before the inventory, which holds it.
	internal::Running_Game_Inventory inventory_context{*this};
	Inventory inventory{&inventory_context};
	int step_count = 0;
	// Area name to its saved text: each text is one complete JSON member, the name in quotes and
	// the area's object.
	std::map<std::string, std::string> saved_areas;
	int play_time = 0;              // seconds, from earlier runs and saves
	uint32_t play_time_start = 0;   // game clock when play time was last counted
	bool party_following_player = false;
	int chests_opened = 0;
	int gold = 0;
	// `num_milestones()` entries; the game's record allocates, fills and frees it.
	bool *milestones = nullptr;
	int version = SAVE_VERSION;

private:
	// Binds `gold` to its configuration key, `saved_gold` being the default when the key is new.
	void bind_gold(int saved_gold);
	// Removes the gold key while it is bound to this record.
	void unbind_gold();
	bool milestone_in_range(int i);
};

// The save format of the running game; the current one while no game runs.
int running_game_version();
// The game's object catalogue (the global object's), or the framework's bare one when it has none.
Object_Interface &game_catalogue();

} // namespace trestle
