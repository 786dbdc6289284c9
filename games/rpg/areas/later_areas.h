// STAND-IN for the scripts of the 20 areas that later pieces of work bring, each built by its own
// constructor from the factory (area_hooks_factory.h): until then each is the game's hooks base
// under its class name, with no exits, scenes or battles, so its map can be shown and walked.
#pragma once

// The caves' stand-ins already stand on their families: the second cave's on the heat haze, the
// third cave's on the water and, by the falls, the waterfall (with those maps' exits).
#include "rpg/areas/heat_haze_family.h"
#include "rpg/areas/water_family.h"
#include "rpg/shell/area_hooks.h"

namespace zin::audio {
class MML;
}

namespace bramblet {

// "end": the last hall.
class Area_Hooks_End : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave2_1": a dark passage.
class Area_Hooks_Cave2_1 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_1(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, true) {}
};

// "cave2_2".
class Area_Hooks_Cave2_2 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_2(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false) {}
};

// "cave2_3".
class Area_Hooks_Cave2_3 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_3(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 5, false) {}
};

// "cave2_4": the rolling rocks' hall.
class Area_Hooks_Cave2_4 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_4(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false) {}

	// The rolling rocks' loop, played while the party is in the area; none yet.
	zin::audio::MML *rolling_rock_sound = nullptr;
};

// "cave2_5".
class Area_Hooks_Cave2_5 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_5(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false) {}
};

// "cave2_6".
class Area_Hooks_Cave2_6 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_6(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false) {}
};

// "cave2_7".
class Area_Hooks_Cave2_7 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_7(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false) {}
};

// "cave2_8".
class Area_Hooks_Cave2_8 : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_8(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 3, false) {}
};

// "cave2_boss": the second boss's lair.
class Area_Hooks_Cave2_Boss : public Heat_Haze_Area_Hooks {
public:
	explicit Area_Hooks_Cave2_Boss(trestle::Area *area) : Heat_Haze_Area_Hooks(area, 5, false) {}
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

} // namespace bramblet
