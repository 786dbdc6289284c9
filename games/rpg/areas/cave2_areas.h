// The scripts of the second cave, the lava cave from "cave2_1" to "cave2_boss", every one a member
// of the heat-haze family: Tik joining and tok's shop (cave2_1.cpp); the remark and the hidden find,
// the lava bridge and the plain corridors (cave2_passages.cpp); the rolling rocks' hall with its
// crossings (cave2_rock.cpp); the master's visit (cave2_sensei.cpp); Chilly and the elevator's
// departure (cave2_boss.cpp, the elevator's pieces in elevator.h). Exits, places and the other data
// the scripts rely on: cave2_facts.h. Main thread only.
#pragma once

#include "rpg/areas/heat_haze_family.h"

#include "core/geometry.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zin::audio {
class MML;
class Sample;
} // namespace zin::audio

namespace trestle {
class Battle_Game;
class Task;
} // namespace trestle

namespace bramblet {

// A battle's backdrop: the background's name prefix and its time a frame (0: still).
struct Backdrop {
	std::string name;
	int frame_time;
	bool operator==(const Backdrop &) const = default;
};
// "cave2_3": the lava bridge's backdrop while the lead's column is 8 to 25, else the cave's.
Backdrop lava_bridge_backdrop(int lead_x);
// "cave2_5": the boss's lava backdrop while the lead's row is 3 to 14, else the cave's.
Backdrop lava_gallery_backdrop(int lead_y);

// The next random battle of a lava map: the hooks' table refilled with the kinds 0 to 3 when it is
// empty, its last kind taken off, and the encounter `encounters[kind]` made on `backdrop`.
trestle::Battle_Game *next_lava_battle(trestle::Area_Hooks &hooks, const std::array<const char *, 4> &encounters,
	const Backdrop &backdrop);

// tok's shop, asked from a new scene of the exploration mode: his question, the three answers
// (buy, sell, nothing; backing out is the third), the shop or his parting line.
void open_tok_shop();

// "cave2_1": dark, with Tik, a bag and tok by the lava. Tik's joining scene once (`milestone_tik_joined`),
// when the lead reaches (11, 11); tok's shop whenever he is activated.
class Area_Hooks_Cave2_1 : public Heat_Haze_Area_Hooks {
public:
	// The exits; loads the bounce ("sfx/bounce.mml"; none when it can't be loaded).
	explicit Area_Hooks_Cave2_1(trestle::Area *area);
	~Area_Hooks_Cave2_1() override;
	// The cave's music and the darkness; on a fresh visit Tik, the bag and tok.
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	// tok opens his shop; false always.
	bool activate(trestle::Map_Entity *activator, trestle::Map_Entity *target) override;

	zin::audio::MML *bounce_sound = nullptr;
};

// "cave2_2": Tik's remark at (7, 8) (`milestone_tik_remark`) and the find at (7, 6), facing north
// (`milestone_hidden_find`: two sweets and 50 more maximum HP for the first two members).
class Area_Hooks_Cave2_2 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_2(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool activate_with(trestle::Map_Entity *activator) override;
};

// "cave2_3": the lava bridge. Slopes at both ends; walks aimed below the bridge end on it.
class Area_Hooks_Cave2_3 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_3(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool has_battles() override { return true; }
	// On the lava bridge's backdrop while the lead is over it.
	trestle::Battle_Game *get_random_battle() override;
	// The framework's, then one whose redirects send the row below the bridge (x 9 to 24) onto it
	// and the tiles above the slopes' feet onto the feet.
	std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start) override;
};

// "cave2_4": the rolling rocks' hall. A rock rolls down columns 10 to 12 from row 2 to row 48, and
// the next starts when it is gone; its rumble grows as it nears the lead; on the lead's row in the
// channel it crushes the lead and the game is over. Crossing the channel (rows 28 and 29) is half
// scripted: the companions cross when a rock has just passed, then the lead alone.
class Area_Hooks_Cave2_4 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_4(trestle::Area *area);
	~Area_Hooks_Cave2_4() override;
	// Rocks are never saved; the cave's music; the chest on a fresh visit (a saved one on row 15
	// goes back to (14, 23)).
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	// The entry autosave and walk-in, the rumble (silent at first) and the first rock.
	void started() override;
	// The rumble stops and is deleted; the rock's task (when it still exists) is removed and
	// deleted, so no further rock is made.
	void end() override;
	bool on_tile(trestle::Map_Entity *entity) override;
	// During a crossing the lead can't step back onto column 7 (eastward) or 15 (westward).
	bool try_tile(trestle::Map_Entity *entity, zin::util::Point<int> tile) override;
	// The rumble's volume, the crushing and the watch for a passing rock.
	void run() override;
	void pause(bool paused) override;
	bool has_battles() override { return true; }
	// Stops the rumble (the battle's music takes over).
	trestle::Battle_Game *get_random_battle() override;
	// One rock at (10, 2) and the task that rolls it down, deletes it and makes the next.
	void add_rock();

	int rock_passed = 0;
	bool rejoin_started = false;
	// The looping rumble, owned; null until the map has started (or when it can't be loaded).
	zin::audio::MML *rolling_sound = nullptr;
	bool dialogue_was_active = false;
	float rolling_volume = 1.0f;
	// The task rolling the current rock (not owned), and whether it still exists: its owner may
	// have deleted it (a mode torn down at the game's end).
	trestle::Task *rock_task = nullptr;
	std::weak_ptr<char> rock_task_alive;
};

// The rumble's volume: `factor` x (L - d) / L for the distance d (pixels) between the rock and the
// lead, L being 20 tiles of `tile_size` pixels; 0 beyond L.
float rumble_volume(zin::util::Point<float> rock, zin::util::Point<float> lead, int tile_size, float factor);
// Whether a rock on row `rock_row` crushes a lead on `lead`: in the channel (columns 10 to 12) on
// the rock's row.
bool rock_crushes(int rock_row, zin::util::Point<int> lead);

// "cave2_5": two chests, battles (the boss's lava backdrop in the middle rows).
class Area_Hooks_Cave2_5 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_5(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
};

// "cave2_6": the master drops in when the lead reaches row 8 (`milestone_master_visited`), talks and gives three
// belts, and leaps away. Battles.
class Area_Hooks_Cave2_6 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_6(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
};

// "cave2_7": two chests, put back on their tiles on every visit. Battles.
class Area_Hooks_Cave2_7 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_7(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
};

// "cave2_8": the last passage before Chilly. No battles.
class Area_Hooks_Cave2_8 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_8(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool has_battles() override { return false; }
};

// "cave2_boss": Chilly's den. Chilly's scene and battle when the lead reaches column 14
// (`milestone_met_chilly`); the elevator's boarding at column 26 (`milestone_elevator_boarded`)
// and its ride up to "cave3_1".
class Area_Hooks_Cave2_Boss : public Heat_Haze_Area_Hooks {
public:
	// The exit; loads Chilly's three samples (each null when it can't be loaded).
	explicit Area_Hooks_Cave2_Boss(trestle::Area *area);
	~Area_Hooks_Cave2_Boss() override;
	// The cave's music; on a fresh visit Chilly, the platform and the shaft's walls.
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	// The elevator's hum stops unless the party is leaving by the elevator.
	void end() override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool has_battles() override { return false; }
	// One quarter turn of the elevator around (32, 10).
	void inc_angle();

	zin::audio::Sample *huh_sample = nullptr;
	zin::audio::Sample *groan_sample = nullptr;
	zin::audio::Sample *thud_sample = nullptr;
	int elevator_angle = 0;
};

// The elevator's centre on "cave2_boss", where the lead rides.
inline const zin::util::Point<int> cave2_elevator_centre{32, 10};

// Scene callbacks of the elevator's departure; `data` is the "cave2_boss" hooks object, for
// `change_to_cave3` the area.
void add_tok(void *data);
void cave2_boss_inc_angle(void *data);
void cave2_boss_inc_angle_and_move(void *data);
void change_to_cave3(void *data);

} // namespace bramblet
