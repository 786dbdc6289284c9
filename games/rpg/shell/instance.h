// Bramblet's running game, `Globals::Instance`: the framework's part (party, inventory, gold, play
// time, milestones) plus the difficulty, whether the sneak-attack explanation was shown, the
// enemies defeated, the moves each party member has learned and the magic-point regeneration
// counter. It sets up a new game's party, reads a loaded save (bringing saves older than version
// 2 up to date) and writes its members into the save text. Its 34 milestones are bound to the
// engine configuration keys "trestle>instance>milestones>0" to "...>33" while it exists, so the
// developer settings editor can change them.
#pragma once

#include "rpg/shell/globals.h"

#include "rpg_framework/instance.h"

#include <string>
#include <vector>

namespace bramblet {

class Globals::Instance : public trestle::Globals::Instance {
public:
	static constexpr int NUM_MILESTONES = 34;

	// Null starts a new game: one member, "Pleasant" (level 1, 100 hp, 25 mp, attack and defence
	// 25, extra stats [25], battle sprite "pleasant"), the party following the leader, and the move
	// lists ["Punch"] and ["Kick"] (the second member, who joins later, brings none). Otherwise
	// `root` is a loaded save document.
	explicit Instance(zin::util::JSON::Node *root);
	// Removes the milestone keys from the engine configuration and frees the milestones.
	~Instance() override;

	// The framework's members, then "difficulty", "saw_sneak", "enemies_killed" and "combos".
	std::string save() override;
	int num_milestones() override { return NUM_MILESTONES; }

	int difficulty = 0; // 0 easy, 1 normal, 2 hard
	bool saw_sneak = false;
	// The moves each member has learned, by party index, in learning order.
	std::vector<std::vector<std::string>> combos;
	int mp_regen_points = 0; // not saved
	// Areas the exploration mode has made for this game since it started or was loaded, the first
	// one included; not saved.
	int areas_created = 0;
	int enemies_killed = 0;
};

// A member as they join at level 1: no experience, 100 hit points and 25 magic points (both full),
// attack and defence 25, extra stat 0 at 25, the name, and a new battle sprite of that name (owned
// by the running game's records).
void make_level_one_member(trestle::Player_Stats &member, const std::string &name, const std::string &sprite);
// The member's maximum hit and magic points, attack, defence and extra stat 0, with hit and magic
// points full.
void set_member_stats(trestle::Player_Stats &member, int max_hp, int max_mp, int attack, int defence, int extra);

// The running game when it is Bramblet's; null without one.
Globals::Instance *running_game();

// A save older than version 2 brought up to date, for every party member: version 0 saves had no
// extra stat 0 (it becomes 25); version 1 saves kept in it what is now extra stat 1.
void migrate_party(std::vector<trestle::Player_Stats> &players, int version);

// The global object's per-tick regeneration on this game: while the counter is above a
// million, a million is taken off and each living member gains one magic point up to its
// maximum; with the pause menu open the points are used up without effect.
void regenerate_magic(Globals::Instance &game, bool menu_open);

// The configuration key of milestone `i`.
std::string milestone_key(int i);

} // namespace bramblet
