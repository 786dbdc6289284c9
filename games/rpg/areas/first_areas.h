// The scripts of the ten areas that the factory builds itself (area_hooks_factory.h): the yard
// where a new game begins, the three houses of the village, and the first cave's passages from the
// chamber under the well to the bridge, and the landing below it. The factory gives them their
// exits; what else they do (their scenes, chests, battles and drawing) they add to these classes.
#pragma once

#include "rpg/shell/area_hooks.h"

#include <cstdint>
#include <vector>

namespace bramblet {

// "start": Pleasant's yard. Exit east to the village.
class Area_Hooks_Start : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "toms": Tom's house. Its door fades out to the village.
class Area_Hooks_Toms : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "pleasants_u": the upstairs of Pleasant's house. Its stairs fade down to "pleasants".
class Area_Hooks_Pleasants_U : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "vances": Vance's house. Its door fades out to the village.
class Area_Hooks_Vances : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave1_start": the chamber under the well, with the wake-up and Jellybean scenes. Exit east to
// the tutorial chamber.
class Area_Hooks_Cave1_Start : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;

	// One drop of the spray: screen pixels, pixels a frame, and its ms after the spray began.
	struct Spray_Particle {
		float x, y;
		float vx, vy;
		int delay;
		int lifetime;
	};

	// The scenes set these before reading them.
	float camera_x = 0.0f, camera_y = 0.0f;
	uint32_t spit_start = 0;
	uint32_t spray_start = 0;
	// Start empty.
	std::vector<int> spit_drops;
	std::vector<Spray_Particle> spray_particles;
};

// "cave1_battletut": the master's chamber. Exits west to "cave1_start", south to "cave1_3".
class Area_Hooks_Cave1_BattleTut : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave1_3": exits north to the master's chamber, east to "cave1_4".
class Area_Hooks_Cave1_3 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave1_4": exits west to "cave1_3", east to the bridge.
class Area_Hooks_Cave1_4 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave1_5": the bridge over the chasm. Exits west to "cave1_4", east to "cave1_6".
class Area_Hooks_Cave1_5 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;

	// Set while the bridge's collapse plays; clear when the area is built.
	bool collapsing = false;
};

// "cave1_drop": where the party lands after the bridge breaks. Exit east to "cave1_7".
class Area_Hooks_Cave1_Drop : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

} // namespace bramblet
