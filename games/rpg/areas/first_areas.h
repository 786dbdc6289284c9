// The scripts of the first world: the yard where a new game begins (start_area.cpp), the village
// and its houses (village.cpp), and the first cave from the chamber under the well to the first
// boss's lair (cave1_start.cpp, cave1_battletut.cpp, cave1_passages.cpp, cave1_bridge.cpp,
// cave1_boss.cpp). Their exits come from the first world's table (first_world_facts.h): the
// factory appends them for the classes it builds with the base constructor, the others append
// their own. Main thread only.
#pragma once

#include "rpg/shell/area_hooks.h"

#include <cstdint>
#include <vector>

namespace zin::audio {
class Sample;
}

namespace bramblet {

// "start": Pleasant's yard. Props and the first save on a new game, the opening scene once, the
// descent into the well every time once Tom has joined. Exit east to the village.
class Area_Hooks_Start : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	void started() override;
	void end() override;
	bool activate(trestle::Map_Entity *activator, trestle::Map_Entity *target) override;
	void run() override;
};

// "village": apples and carrots, the scarecrow, the cat, the dog house, Frances guarding the
// southern path, Tom fishing until he joins, and the fish that jumps once he has.
class Area_Hooks_Village : public Area_Hooks {
public:
	// The exits, the west one scrolling or (once Tom has joined) fading.
	explicit Area_Hooks_Village(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool try_tile(trestle::Map_Entity *entity, zin::util::Point<int> tile) override;
	bool activate(trestle::Map_Entity *activator, trestle::Map_Entity *target) override;
	void set_animated_tiles() override;
	// The west exit fades into the descent from now on (Tom has joined). The zones the lead
	// arrived in are kept pointing at the right records.
	void make_west_exit_fade();

	// The area's entities (not owned); null when a restored village lacks one.
	trestle::Map_Entity *cat = nullptr;
	trestle::Map_Entity *tom = nullptr;
	trestle::Map_Entity *dog_house = nullptr;
};

// "toms": Tom's house, his mother and a chest.
class Area_Hooks_Toms : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
};

// "vances": Vance's house, Vance and a chest.
class Area_Hooks_Vances : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
};

// "pleasants": Pleasant's house with an apple on the table. Doors to the village and upstairs.
class Area_Hooks_Pleasants : public Area_Hooks {
public:
	explicit Area_Hooks_Pleasants(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
};

// "pleasants_u": the upstairs of Pleasant's house. Its stairs fade down to "pleasants".
class Area_Hooks_Pleasants_U : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
};

// "cave1_start": the chamber under the well, with the wake-up and Jellybean scenes. Exit east to
// the tutorial chamber.
class Area_Hooks_Cave1_Start : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;

	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	void started() override;
	bool on_tile(trestle::Map_Entity *entity) override;
	void post_draw(int layer, zin::util::Point<float> offset) override;
	std::vector<int> get_post_draw_layers() override;
	void set_animated_tiles() override;

	// One drop of the spray: screen pixels, pixels a frame, and its ms after the spray began.
	struct Spray_Particle {
		float x, y;
		float vx, vy;
		int delay;
		int lifetime;
	};

	// The scenes set these before reading them.
	float camera_x = 0.0f, camera_y = 0.0f;
	uint32_t spit_start = 0;
	uint32_t spray_start = 0;
	// Start empty.
	std::vector<int> spit_drops;
	std::vector<Spray_Particle> spray_particles;
};

// "cave1_battletut": the master's chamber. Exits west to "cave1_start", south to "cave1_3".
class Area_Hooks_Cave1_BattleTut : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	// The exits; the lead's first step onto the tunnel's end starts the meeting and is handled
	// (true), which ends the walk that brought it there.
	bool on_tile(trestle::Map_Entity *entity) override;
};

// The passages' random battles: the next kind off the hooks' shuffled table (refilled with each
// of four kinds once or twice when empty), made as the area's encounter of that kind.
enum class Battle_Table {
	A, // before the bridge: puddles, unicorns, coinmen, a coinman and a puddle
	B, // below it: puddles, unicorns, wraths, a wrath and a puddle
};
trestle::Battle_Game *next_random_battle(trestle::Area_Hooks &hooks, Battle_Table table);
// The encounter of kind `kind` of `table` (any kind but 1 to 3 is kind 0).
trestle::Battle_Game *make_encounter(Battle_Table table, int kind);

// "cave1_3": Jellybean runs ahead. Exits north to the master's chamber, east to "cave1_4".
class Area_Hooks_Cave1_3 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
};

// "cave1_4": exits west to "cave1_3", east to the bridge.
class Area_Hooks_Cave1_4 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
	void set_animated_tiles() override;
};

// "cave1_5": the bridge over the chasm, which breaks under the party the first time the lead
// reaches its middle. Exits west to "cave1_4", east to "cave1_6".
class Area_Hooks_Cave1_5 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	void end() override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool has_battles() override { return true; }
	// None while the lead stands on a bridge column (x 8 to 19): the step is taken back off the
	// step count instead.
	trestle::Battle_Game *get_random_battle() override;
	// The base's, then for each deck column a route ending on the deck above a target below it.
	std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start) override;
};

// "cave1_6": the yellow belts. Exits west to the bridge, a door south to "cave1_7".
class Area_Hooks_Cave1_6 : public Area_Hooks {
public:
	explicit Area_Hooks_Cave1_6(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
};

// "cave1_7": below the bridge. Exits west to the landing, doors east to "cave1_8" and north.
class Area_Hooks_Cave1_7 : public Area_Hooks {
public:
	explicit Area_Hooks_Cave1_7(trestle::Area *area);
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
};

// "cave1_8": a dark passage where Pleasant remarks on the dark. Doors west and east.
class Area_Hooks_Cave1_8 : public Area_Hooks {
public:
	explicit Area_Hooks_Cave1_8(trestle::Area *area);
	~Area_Hooks_Cave1_8() override;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool started_and_moved() override;
	void post_draw(int layer, zin::util::Point<float> offset) override;
	std::vector<int> get_post_draw_layers() override;
	void lost_device() override;
	void found_device() override;
	void set_animated_tiles() override;
	void run() override;
};

// "cave1_drop": where the party lands after the bridge breaks. Exit east to "cave1_7".
class Area_Hooks_Cave1_Drop : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	void started() override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
};

// "cave1_boss": the octopus's dark lair, split by a chasm the bridge rises over after the fight.
// Doors west to "cave1_8" and east to the second cave.
class Area_Hooks_Cave1_Boss : public Area_Hooks {
public:
	explicit Area_Hooks_Cave1_Boss(trestle::Area *area);
	~Area_Hooks_Cave1_Boss() override;
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	void post_draw(int layer, zin::util::Point<float> offset) override;
	std::vector<int> get_post_draw_layers() override;
	void lost_device() override;
	void found_device() override;
	void set_animated_tiles() override;
	void run() override;
	// Writes the bridge's tiles for raising step `step` into the area's tile map.
	void raise_bridge(int step);

	// Raising steps made in this visit.
	int bridge_step = 0;
	// "thump.flac", owned; null when it can't be loaded.
	zin::audio::Sample *thump = nullptr;
};

} // namespace bramblet
