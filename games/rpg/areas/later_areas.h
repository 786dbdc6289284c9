// The maps beside the falls ("cave3_4", "cave3_falls", "cave3_5"), each built by its own constructor
// from the factory (area_hooks_factory.h): the waterfall family with those maps' exits, staircases,
// water and sound points (falls_maps.cpp), their random battles from the cave's table
// (cave3_facts.h), and no scenes of their own. The other areas' scripts
// are whole: the first world's (first_areas.h), the second cave's (cave2_areas.h), the third
// cave's (cave3_areas.h) and the last hall's (end_area.h).
#pragma once

#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/water_family.h"
#include "rpg/shell/area_hooks.h"

namespace bramblet {

// "cave3_4": beside the falls.
class Area_Hooks_Cave3_4 : public Waterfall_Area_Hooks {
public:
	// Exits, staircases, water and sound points: falls_maps.cpp.
	explicit Area_Hooks_Cave3_4(trestle::Area *area);
};

// "cave3_falls": the falls.
class Area_Hooks_Cave3_Falls : public Waterfall_Area_Hooks {
public:
	// Exits, staircases, water and sound points: falls_maps.cpp.
	explicit Area_Hooks_Cave3_Falls(trestle::Area *area);
	// The cave's music, and "chest1" (three of armour 7) at (4, 5) when the area has none.
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
};

// "cave3_5": beside the falls.
class Area_Hooks_Cave3_5 : public Waterfall_Area_Hooks {
public:
	// Exits, staircases, water and sound points: falls_maps.cpp.
	explicit Area_Hooks_Cave3_5(trestle::Area *area);
};

} // namespace bramblet
