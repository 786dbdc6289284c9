// What the second cave's scenes share: the speakers' name texts of its people, the gift beat, a
// sound beat on a sound the map owns, and the random battles of the cave's maps. Main thread only.
#pragma once

#include "rpg/scenes/scene_script.h"
#include "rpg/shell/text_ids.h"

#include "rpg_framework/object.h"

#include <string>

namespace zin::audio {
class Sound;
}

namespace bramblet {

class Heat_Haze_Area_Hooks;

// The party is handed what the game's catalogue makes of (`type`, `id`, `quantity`), its message
// placed automatically; the task goes on once the message has closed.
trestle::Step *give(Scene_Task &task, trestle::Object_Type type, int id, int quantity);
// `sound` (owned by the map; left out when null) played once, not waited for.
trestle::Step *play_once(Scene_Task &task, zin::audio::Sound *sound);

// At once: the party no longer follows the lead and the companions (members 1 and 2, those
// present) are no longer solid, so a scene can walk everyone about.
void break_ranks();
// Beats: the companions solid again, the party following the lead again.
void reform_ranks(Scene_Task &task);

// A lava map's start: the cave's music, then the family's start (a dark map's darkness).
void start_lava_map(Heat_Haze_Area_Hooks &hooks, bool new_game, bool was_loaded, const std::string &saved_text);

} // namespace bramblet
