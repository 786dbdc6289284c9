// The three maps by the falls ("cave3_4", "cave3_5" and "cave3_falls", see later_areas.h): their
// exits, staircases, water and sound points on the waterfall family (water_family.h), and the
// grotto's chest.
#include "rpg/areas/later_areas.h"
#include "rpg/areas/scene_script.h"

#include "rpg_framework/area.h"

namespace bramblet {

namespace {

using Tile = zin::util::Point<int>;

// The whole party arrives on one tile, facing one way.
std::vector<Tile> party_on(Tile tile)
{
	return {tile, tile, tile};
}

std::vector<trestle::Direction> party_facing(trestle::Direction direction)
{
	return {direction, direction, direction};
}

void water(trestle::Area *area, std::vector<zin::util::Rectangle<int>> rectangles, std::vector<Tile> no_ripples)
{
	if (area) {
		area->set_water(std::move(rectangles));
		area->set_no_ripple_tiles(std::move(no_ripples));
	}
}

} // namespace

Area_Hooks_Cave3_4::Area_Hooks_Cave3_4(trestle::Area *area)
	: Waterfall_Area_Hooks(area, {{14, 7}, {23, 7}}, {"cave3_falls", "cave3_5"})
{
	slopes.push_back({{7, 8}, trestle::DIR_W, true});
	slopes.push_back({{8, 7}, trestle::DIR_E, false});
	water(area, {{8, 8, 27, 2}, {13, 6, 2, 2}, {22, 6, 2, 2}}, {{8, 8}});
	scroll_zones.push_back({{0, 7, 1, 4}, "cave3_3", {47, 6}, trestle::DIR_W});
	scroll_zones.push_back({{34, 8, 1, 2}, "cave3_5", {0, 17}, trestle::DIR_E});
	fade_zones.push_back({{22, 6, 2, 1}, "cave3_falls", party_on({4, 10}), party_facing(trestle::DIR_N)});
}

Area_Hooks_Cave3_5::Area_Hooks_Cave3_5(trestle::Area *area) : Waterfall_Area_Hooks(area, {{10, 21}}, {"cave3_4"})
{
	slopes.push_back({{22, 6}, trestle::DIR_W, false});
	slopes.push_back({{23, 7}, trestle::DIR_E, true});
	water(area, {{0, 17, 15, 2}, {15, 7, 3, 12}, {18, 7, 5, 3}, {9, 19, 2, 1}}, {{22, 7}});
	scroll_zones.push_back({{0, 17, 1, 2}, "cave3_4", {34, 8}, trestle::DIR_W});
	scroll_zones.push_back({{31, 6, 1, 5}, "cave3_6", {0, 15}, trestle::DIR_E});
}

Area_Hooks_Cave3_Falls::Area_Hooks_Cave3_Falls(trestle::Area *area) : Waterfall_Area_Hooks(area, {}, {"cave3_4"})
{
	fade_zones.push_back({{4, 10, 1, 1}, "cave3_4", party_on({22, 7}), party_facing(trestle::DIR_S)});
}

bool Area_Hooks_Cave3_Falls::start(bool new_game, bool was_loaded, std::string saved_text)
{
	Waterfall_Area_Hooks::start(new_game, was_loaded, std::move(saved_text));
	if (area && area->find_entity("chest1") == nullptr) {
		add_chest(area, "chest1", {4, 5}, trestle::OBJECT_ARMOUR, 7, 3, "chest");
	}
	return true;
}

} // namespace bramblet
