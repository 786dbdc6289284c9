// What the second cave's map scripts rely on in the data, kept in one place so that the scripts and
// the data check read the same tables (in the first world's terms, first_world_facts.h): every exit
// from "cave2_1" to "cave2_boss"; the tiles the scripts place entities on, walk them to and wait
// for; the tiles that start scenes; the sprites with the animations the scenes play; the texts; the
// music and sounds loaded by name; the layers each map needs. Plain data.
#pragma once

#include "rpg/areas/first_world_facts.h"

#include <string>
#include <vector>

namespace bramblet::second_cave {

using first_world::Exit;
using first_world::Map_Need;
using first_world::Place;
using first_world::Sprite_Need;

// Every exit of the second cave, by area in the order each map's hooks append them.
const std::vector<Exit> &exits();
// Appends to `hooks` the exits of `area`.
void add_exits(Area_Hooks &hooks, const std::string &area);

const std::vector<Place> &places();
const std::vector<Place> &triggers();
const std::vector<Sprite_Need> &sprites();
// Every text id the scenes, questions and notices show (English and French).
const std::vector<int> &text_ids();
// Music, sounds and samples loaded by name (under "audio/").
const std::vector<std::string> &sound_files();
const std::vector<Map_Need> &map_needs();

} // namespace bramblet::second_cave
