// The three maps by the falls ("cave3_4", "cave3_5" and "cave3_falls", see later_areas.h): their
// exits and staircases from the third cave's table (cave3_facts.h), water and sound points on the
// waterfall family (water_family.h), and the chest behind the falls.
#include "rpg/areas/later_areas.h"

#include "rpg/areas/cave3_areas.h"

#include "rpg_framework/area.h"

namespace bramblet {

namespace {

void water(trestle::Area *area, std::vector<zin::util::Rectangle<int>> rectangles,
	std::vector<zin::util::Point<int>> no_ripples)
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
	third_cave::add_exits_and_slopes(*this, "cave3_4");
	water(area, {{8, 8, 27, 2}, {13, 6, 2, 2}, {22, 6, 2, 2}}, {{8, 8}});
}

Area_Hooks_Cave3_5::Area_Hooks_Cave3_5(trestle::Area *area) : Waterfall_Area_Hooks(area, {{10, 21}}, {"cave3_4"})
{
	third_cave::add_exits_and_slopes(*this, "cave3_5");
	water(area, {{0, 17, 15, 2}, {15, 7, 3, 12}, {18, 7, 5, 3}, {9, 19, 2, 1}}, {{22, 7}});
}

Area_Hooks_Cave3_Falls::Area_Hooks_Cave3_Falls(trestle::Area *area) : Waterfall_Area_Hooks(area, {}, {"cave3_4"})
{
	third_cave::add_exits_and_slopes(*this, "cave3_falls");
}

bool Area_Hooks_Cave3_Falls::start(bool new_game, bool was_loaded, std::string saved_text)
{
	Waterfall_Area_Hooks::start(new_game, was_loaded, saved_text);
	// By name, not by the loaded flag: a chest the saved area holds is not added twice.
	third_cave::place_chests(area, "cave3_falls");
	return true;
}

} // namespace bramblet
