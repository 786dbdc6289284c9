// STAND-IN for the scripts of the areas that later pieces of work bring, each built by its own
// constructor from the factory (area_hooks_factory.h): until then each is the game's hooks base
// under its class name, with no exits, scenes or battles, so its map can be shown and walked. The
// second cave's scripts (cave2_areas.h) and the last hall's (end_area.h) are whole.
#pragma once

// The third cave's stand-ins already stand on their families: the water and, by the falls, the
// waterfall (with those maps' exits).
#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/heat_haze_family.h"
#include "rpg/areas/water_family.h"
#include "rpg/shell/area_hooks.h"

namespace bramblet {

// "cave3_1".
class Area_Hooks_Cave3_1 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_1(trestle::Area *area) : Water_Area_Hooks(area, STILL_WATER) {}
};

// "cave3_2".
class Area_Hooks_Cave3_2 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_2(trestle::Area *area) : Water_Area_Hooks(area, SHORT_TABLE) {}
};

// "cave3_3".
class Area_Hooks_Cave3_3 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_3(trestle::Area *area) : Water_Area_Hooks(area, FULL_TABLE) {}
};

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
};

// "cave3_5": beside the falls.
class Area_Hooks_Cave3_5 : public Waterfall_Area_Hooks {
public:
	// Exits, staircases, water and sound points: falls_maps.cpp.
	explicit Area_Hooks_Cave3_5(trestle::Area *area);
};

// "cave3_6".
class Area_Hooks_Cave3_6 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_6(trestle::Area *area) : Water_Area_Hooks(area, FULL_TABLE) {}
};

// "cave3_7".
class Area_Hooks_Cave3_7 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_7(trestle::Area *area) : Water_Area_Hooks(area, FULL_TABLE) {}
};

// "cave3_8".
class Area_Hooks_Cave3_8 : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_8(trestle::Area *area) : Water_Area_Hooks(area, FULL_TABLE) {}
};

// "cave3_boss": the third boss's lair.
class Area_Hooks_Cave3_Boss : public Water_Area_Hooks {
public:
	explicit Area_Hooks_Cave3_Boss(trestle::Area *area) : Water_Area_Hooks(area, FULL_TABLE) {}
};

} // namespace bramblet
