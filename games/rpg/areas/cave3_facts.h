// What the third cave's scripts beyond the falls rely on in the data, kept in one place so that
// the scripts and the data check read the same tables: their milestones, exits, staircases, water,
// chests, the landing's shaft hole, the sprites with the animations the scenes play, the texts and
// the sounds. Plain data and pure functions.
#pragma once

#include "rpg/areas/first_world_facts.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "rpg_framework/area_hooks.h"
#include "rpg_framework/object.h"

#include <string>
#include <vector>

namespace bramblet::third_cave {

using Tile = zin::util::Point<int>;
using Zone = zin::util::Rectangle<int>;

// The landing's elevator: the platform's centre, where the lead rides; the shaft hole that becomes
// solid once the platform has gone; the rim whose layers are swapped then.
const Tile elevator_centre{4, 6};
const Zone shaft_hole{3, 5, 3, 3};
const Zone shaft_rim{3, 7, 3, 3};
constexpr int shaft_rim_layer_below = 1;
// A zone's top-left tile and its size.
inline Tile corner(Zone zone)
{
	return {zone.x, zone.y};
}
inline zin::util::Size<int> extent(Zone zone)
{
	return {zone.w, zone.h};
}
constexpr int shaft_rim_layer_above = 5;

// Every exit of these maps, by area in the order each map's hooks append them.
const std::vector<first_world::Exit> &exits();
// The lair's fade to the final area: the lead arrives on (8, 30), the others on (8, 31).
trestle::Area_Hooks::Fade_Zone lair_exit();

// The staircases of `area`, in order (none for a map without).
std::vector<trestle::Area_Hooks::Slope> slopes(const std::string &area);

// A chest a map places: in "cave3_3" and "cave3_falls" whenever the area has none of its name,
// elsewhere on the first visit only.
struct Chest_Place {
	std::string area;
	std::string name;
	Tile tile;
	trestle::Object_Type type;
	int id;
	int quantity;
};
const std::vector<Chest_Place> &chests();

// The encounters of a map's random battles by kind: in water, and on dry ground (the same where
// the map doesn't tell them apart), each with its battle background where the encounter takes one
// (empty: its own). None for a map without battles.
struct Encounter_Kind {
	std::string in_water;
	std::string on_land;
	std::string water_background = "";
	std::string land_background = "";
};
std::vector<Encounter_Kind> encounters(const std::string &area);

// The sprites these scripts place or animate, with the animations they play.
const std::vector<first_world::Sprite_Need> &sprites();
// The text ids their scenes and questions show.
const std::vector<int> &text_ids();
// Music and sound files they play by name (under "audio/").
const std::vector<std::string> &sound_files();
// The least layers each map's scripts write to or draw on.
const std::vector<first_world::Map_Need> &map_needs();

} // namespace bramblet::third_cave
