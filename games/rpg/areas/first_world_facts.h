// What the first world's map scripts (and the last hall's, "end") rely on in the data, kept in one
// place so that the scripts and the data check read the same tables: every exit of the yard, the
// village, its houses, the first cave and the last hall; the tile writes of the scenes (the well's mouth in the descent, the bridge's crack,
// break and broken state, the debris where the party lands, the boss room's rising bridge); the
// tiles the scripts place entities on, walk them to and wait for; the tile animations; the
// sprites with the animations the scenes play; the texts they show; and the layers the maps need.
// Plain data and pure functions; the scripts apply the writes to the area's tile map.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/tiles.h"

#include <string>
#include <vector>

namespace zin::gfx {
class Tilemap;
}

namespace bramblet {

class Area_Hooks;

namespace first_world {

using Tile = zin::util::Point<int>;
using Zone = zin::util::Rectangle<int>;

// When an exit stands on its map.
enum class Exit_When {
	ALWAYS,
	BEFORE_TOM_JOINS, // `milestone_tom_joined` clear when the hooks are built
	AFTER_TOM_JOINS,  // `milestone_tom_joined` complete when the hooks are built
};

struct Exit {
	std::string area;
	Zone zone;
	std::string destination;
	Tile arrival; // a scroll: the tile for the zone's top-left tile; a fade: every member's tile
	trestle::Direction direction;
	bool scroll;
	Exit_When when = Exit_When::ALWAYS;
};

// Every exit of the first world, by area in the order each map's hooks append them.
const std::vector<Exit> &exits();
// Appends to `hooks` the exits of `area` that stand now (`tom_joined`: `milestone_tom_joined`).
void add_exits(Area_Hooks &hooks, const std::string &area, bool tom_joined);
// The same from another world's table of exits.
void add_exits(Area_Hooks &hooks, const std::vector<Exit> &table, const std::string &area, bool tom_joined);
// The fade zone the village's west exit becomes when Tom joins.
const Exit &village_west_fade();

// One write to a tile map: the cell of `layer` at `map` gets the sheet cell `sheet` ((-1, -1):
// empty) and the map tile's solid flag becomes `solid`.
struct Tile_Write {
	int layer;
	Tile map;
	Tile sheet;
	bool solid;
	bool operator==(const Tile_Write &) const = default;
};
// Applies the writes in order; a write outside the map or its layers changes nothing.
void apply(zin::gfx::Tilemap &tilemap, const std::vector<Tile_Write> &writes);

// The yard's descent: the bucket leaves the well's front, the rope hangs in its mouth.
const std::vector<Tile_Write> &descent_writes();
// The bridge of "cave1_5": its middle cracks, then breaks (the hole drawn above the walkers
// while the boards fall), and stays broken on every later visit.
const std::vector<Tile_Write> &bridge_crack_writes();
const std::vector<Tile_Write> &bridge_break_writes();
const std::vector<Tile_Write> &bridge_broken_writes();
// The fallen bridge's debris where the party lands in "cave1_drop".
const std::vector<Tile_Write> &drop_debris_writes();
// The writes of raising step `step` of the boss room's bridge (none below 1; from 13 on the
// settled bridge: row 12 walkable from x 17 to 26, rows 11 and 13 solid).
std::vector<Tile_Write> raise_bridge_writes(int step);
constexpr int bridge_raise_steps = 13;

// What the built map must hold at a place.
enum class Ground {
	FREE,  // walkable, and reachable from the area's first free place
	SOLID, // blocked (a prop drawn on the map, a chasm the scripts bridge)
	ANY,   // only inside the map (an invisible or floating entity)
};
// A tile a script uses on a map: where it places an entity, walks one to, or waits for the lead.
struct Place {
	std::string area;
	Tile tile;
	std::string what;
	Ground ground = Ground::FREE;
};
const std::vector<Place> &places();
// The tiles that start a scene when the lead (or, in the boss room, anyone) ends a step there.
const std::vector<Place> &triggers();

// A map's tile animation: the sheet rectangle alternates with the one at `alternative`.
struct Tile_Animation {
	Zone sheet;
	Tile alternative;
};
// By area, in the order the script registers them (500 ms a frame).
std::vector<Tile_Animation> tile_animations(const std::string &area);
// Registers `area`'s animations with its tile map.
void add_tile_animations(zin::gfx::Tilemap &tilemap, const std::string &area);

// A sprite with the animations the scenes play on it, each with its least number of frames.
struct Animation_Need {
	std::string name;
	int frames = 1;
};
struct Sprite_Need {
	std::string sprite;
	std::vector<Animation_Need> animations;
	// The animation current after loading (empty: any).
	std::string first = "";
};
const std::vector<Sprite_Need> &sprites();

// The text ids the first world's scenes, questions and windows show.
const std::vector<int> &text_ids();
// The NPCs' dialogue files.
const std::vector<std::string> &dialogue_files();
// Music and sound files the scripts load by name (under "audio/").
const std::vector<std::string> &sound_files();

// The least layers each map's scripts write to or draw after.
struct Map_Need {
	std::string area;
	int layers;
};
const std::vector<Map_Need> &map_needs();

} // namespace first_world

} // namespace bramblet
