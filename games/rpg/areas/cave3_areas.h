// The third cave's map scripts beyond the falls: the landing where the elevator arrives and Tik
// stays behind with tok's shop ("cave3_1"), the teacher bringing Wit into the party ("cave3_2"),
// the flooded hall with its dog tag ("cave3_3"), the three plain passages ("cave3_6" to
// "cave3_8") and Bumper's lair with its kiddies and falling stalactites ("cave3_boss"). Every one
// stands on the water family (water_family.h); the tiles, texts and pictures they rely on are in
// cave3_facts.h. A scene whose companions are missing (an odd save) leaves out their beats, and a
// scene's milestone is set as it is built, so a reload never plays it again. Main thread only.
#pragma once

#include "rpg/areas/water_family.h"

#include "core/geometry.h"

#include <string>
#include <vector>

namespace bramblet {

// "cave3_1": the landing. The arrival scene on the first entry, tok's shop and Tik's line on
// every later one, and Jellybean running off east once.
class Area_Hooks_Cave3_1 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_1(trestle::Area *area);

	// The cave's music; before the arrival (a fresh area, or one saved with the party on the
	// arrival tile) the platform, its walls, tok and Jellybean; after it the shaft hole closed
	// again (its tile changes are not saved). True.
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	// The arrival scene once (before the entry's autosave and walk-in, which its paused presses
	// hold off), then the game's entry.
	void started() override;
	// The elevator's hum stops when it still plays.
	void end() override;
	// The exit; then Jellybean's run the first time anything reaches column 16.
	bool on_tile(trestle::Map_Entity *entity) override;
	// tok asks the shop question; Tik says his line. Always false.
	bool activate(trestle::Map_Entity *activator, trestle::Map_Entity *target) override;
	bool has_battles() override { return false; }

	// One quarter turn of the platform with its riders around (4, 6).
	void inc_angle();
	// The shaft hole made solid and its rim swapped from the upper layer down.
	void close_hole();

	int elevator_angle = 2;
};

// "cave3_2": the teacher drops in and Wit joins, the first time anything reaches row 10.
class Area_Hooks_Cave3_2 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_2(trestle::Area *area);

	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool has_battles() override { return false; }
	// The staircase's way points, then goals on row 7 east of the stairs moved onto the steps.
	std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start) override;
};

// "cave3_3": the flooded hall. Battles by whether the lead stands in water, a chest, and the dog tag
// picked up the first time anything reaches column 14.
class Area_Hooks_Cave3_3 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_3(trestle::Area *area);

	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool has_battles() override { return true; }
	trestle::Battle_Game *get_random_battle() override;
	// The staircases' way points, then goals on row 19 west of x 8 moved a row north.
	std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start) override;
};

// "cave3_6", "cave3_7" and "cave3_8": the passages towards the lair, with their exits, chests (on
// the first visit) and battles (none in "cave3_8").
class Cave3_Passage_Hooks : public Water_Area_Hooks {
public:
	Cave3_Passage_Hooks(trestle::Area *area, std::string name);

	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool has_battles() override;
	trestle::Battle_Game *get_random_battle() override;

	const std::string name;
};

class Area_Hooks_Cave3_6 : public Cave3_Passage_Hooks {
public:
	explicit Area_Hooks_Cave3_6(trestle::Area *area) : Cave3_Passage_Hooks(area, "cave3_6") {}
};

class Area_Hooks_Cave3_7 : public Cave3_Passage_Hooks {
public:
	explicit Area_Hooks_Cave3_7(trestle::Area *area) : Cave3_Passage_Hooks(area, "cave3_7") {}
	// The staircase's way points; goals on (8, 7) and row 7 east of it moved onto the steps; from
	// the north-west corner, paths to rows 6 to 8 east of the stairs go by (7, 8).
	std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start) override;
};

class Area_Hooks_Cave3_8 : public Cave3_Passage_Hooks {
public:
	explicit Area_Hooks_Cave3_8(trestle::Area *area) : Cave3_Passage_Hooks(area, "cave3_8") {}
};

// "cave3_boss": Bumper's lair. The first time the lead reaches column 9 the party lines up, the
// kiddies drop in, three stalactites crash down behind the party in order and the battle starts;
// Bumper sits from then on. Its other exit fades to the final area.
class Area_Hooks_Cave3_Boss : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_Boss(trestle::Area *area);

	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	bool on_tile(trestle::Map_Entity *entity) override;
	bool has_battles() override { return false; }
};

// Scene callbacks of the arrival (the datum: the landing's hooks, or nothing where noted).
void cave3_1_inc_angle(void *hooks);
void cave3_1_inc_angle_and_move(void *hooks);
void cave3_1_dec_angle(void *hooks);
void cave3_1_dec_angle_and_move(void *hooks);
void end_elevator_sample(void *);
void pop_tik(void *);
void remove_elevator(void *);
void cave3_set_hole_solid(void *hooks);
// The lair's: the stalactite numbered by the datum (1 to 3, as an integer) falls.
void add_stalactite(void *number);
void add_kiddies(void *);

} // namespace bramblet

namespace bramblet::third_cave {

// What every one of these maps does alike (cave3_common.cpp).
// The map's exits and staircases from the facts, appended to `hooks`.
void add_exits_and_slopes(Area_Hooks &hooks, const std::string &area);
// The cave's music.
void play_cave_music();
// The chests of `area` on it: each only where the area holds no entity of its name.
void place_chests(trestle::Area *area, const std::string &name);
// The next random battle of `area`'s encounter table (kinds drawn from the hooks' battle table,
// refilled when empty), in water or on land; null for a map without encounters.
trestle::Battle_Game *next_encounter(trestle::Area_Hooks &hooks, const std::string &area, bool in_water);
// A new entity for a scene on `area`: plain, at `tile` with `offset` (tiles), a new sprite of
// `sprite`, solid or not, on `layer` (negative: the default), added to the area.
trestle::Map_Entity *add_scene_entity(trestle::Area *area, const std::string &name, zin::util::Point<int> tile,
	const std::string &sprite, zin::util::Point<float> offset, bool solid, int layer = -1);
// Where a scene starts: an entity (any, or only the lead) ending a step on column `column` or row
// `row` (-1: any).
struct Scene_Trigger {
	int column = -1;
	int row = -1;
	bool lead_only = false;
};
// A map's tile hook with one scene: the framework's exits first (true when the step changes the
// area); then, while milestone `scene` is clear and `entity` stands on the trigger, `play` builds
// the scene on the hooks' area (setting the milestone) and the answer is true; else false.
bool exit_or_scene(trestle::Area_Hooks &hooks, trestle::Map_Entity *entity, int scene, Scene_Trigger trigger,
	void (*play)(trestle::Area *area));
// The framework's way points for a path from `start`, with one more appended that ends a path
// asked for each pair's second tile on its first instead.
std::vector<zin::util::Way_Point> way_points_with_redirects(trestle::Area_Hooks &hooks, zin::util::Point<int> start,
	std::vector<std::pair<zin::util::Point<int>, zin::util::Point<int>>> redirects);
// The entity's shadow of `size` pixels, placed and lifted with it as a falling thing's is.
void falling_shadow(trestle::Map_Entity *entity, zin::util::Size<int> size);

} // namespace bramblet::third_cave
