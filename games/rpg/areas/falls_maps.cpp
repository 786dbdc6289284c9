// The three maps by the falls ("cave3_4", "cave3_5" and "cave3_falls", see later_areas.h): their
// exits, staircases, water and sound points on the waterfall family (water_family.h).
#include "rpg/areas/later_areas.h"

#include "rpg_framework/area.h"

namespace bramblet {

namespace {

using trestle::DIR_E;
using trestle::DIR_N;
using trestle::DIR_S;
using trestle::DIR_W;
using Tile = zin::util::Point<int>;
using Zone = zin::util::Rectangle<int>;

constexpr int party_size = 3;

void scroll(Area_Hooks &hooks, Zone zone, const char *area, Tile topleft_dest, trestle::Direction direction)
{
	hooks.scroll_zones.push_back({zone, area, topleft_dest, direction});
}

// The whole party arrives on one tile, facing one way.
void fade(Area_Hooks &hooks, Zone zone, const char *area, Tile arrival, trestle::Direction direction)
{
	hooks.fade_zones.push_back({zone, area, std::vector<Tile>(party_size, arrival),
		std::vector<trestle::Direction>(party_size, direction)});
}

void water(trestle::Area *area, std::vector<Zone> rectangles, std::vector<Tile> no_ripples)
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
	slopes.push_back({{7, 8}, DIR_W, true});
	slopes.push_back({{8, 7}, DIR_E, false});
	water(area, {{8, 8, 27, 2}, {13, 6, 2, 2}, {22, 6, 2, 2}}, {{8, 8}});
	scroll(*this, {0, 7, 1, 4}, "cave3_3", {47, 6}, DIR_W);
	scroll(*this, {34, 8, 1, 2}, "cave3_5", {0, 17}, DIR_E);
	fade(*this, {22, 6, 2, 1}, "cave3_falls", {4, 10}, DIR_N);
}

Area_Hooks_Cave3_5::Area_Hooks_Cave3_5(trestle::Area *area) : Waterfall_Area_Hooks(area, {{10, 21}}, {"cave3_4"})
{
	slopes.push_back({{22, 6}, DIR_W, false});
	slopes.push_back({{23, 7}, DIR_E, true});
	water(area, {{0, 17, 15, 2}, {15, 7, 3, 12}, {18, 7, 5, 3}, {9, 19, 2, 1}}, {{22, 7}});
	scroll(*this, {0, 17, 1, 2}, "cave3_4", {34, 8}, DIR_W);
	scroll(*this, {31, 6, 1, 5}, "cave3_6", {0, 15}, DIR_E);
}

Area_Hooks_Cave3_Falls::Area_Hooks_Cave3_Falls(trestle::Area *area) : Waterfall_Area_Hooks(area, {}, {"cave3_4"})
{
	fade(*this, {4, 10, 1, 1}, "cave3_4", {22, 7}, DIR_S);
}

} // namespace bramblet
