// What Bramblet checks of a save it reads before it plays it: that the document has what every
// save holds, and that the party it brings is one the game can play with. Values a range mends
// are read into it with a log line; what no range mends refuses the save as damaged (`LoadError`).
// Plain functions over the framework's records, with no window or global object.
#pragma once

#include "core/json.h"
#include "rpg_framework/object.h"
#include "rpg_framework/stats.h"

#include <string>
#include <vector>

namespace bramblet {

// Pleasant, Tom, Tik and Wit.
constexpr size_t max_party_members = 4;

// Whether the game has an object of that kind and id (items 1 to 15, belts 1 to 10, keepsakes 1
// and 2; no weapons).
bool is_known_object(trestle::Object_Type type, int id);

// What a save document lacks of what every save the game writes holds (an object at the root,
// "game" > "play_time", an area in "areas", "difficulty"), named for the log; empty when it has
// them all. A document lacking any is damaged: the slot list shows it so, and it is never loaded.
std::string missing_from_save(zin::util::JSON::Node *root);

// `value` moved into [low, high], with a log line naming `what` when it had to move.
void clamp_loaded(int &value, int low, int high, const std::string &what);

// Refuses (`LoadError`) a party no range mends: no member or more than the game has, a member with
// a maximum of hit points of 0 or less, or every member at 0 hit points or less (the game never
// saves so: a game over comes first). Reads the rest into range: hit points between 0 and their
// maximum, a negative maximum of magic points as 0, and magic points between 0 and their maximum.
void check_loaded_party(std::vector<trestle::Player_Stats> &players);

} // namespace bramblet
