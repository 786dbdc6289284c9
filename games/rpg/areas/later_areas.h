// STAND-IN for the scripts of the 20 areas that later pieces of work bring, each built by its own
// constructor from the factory (area_hooks_factory.h): until then each is the game's hooks base
// under its class name, with no exits, scenes or battles, so its map can be shown and walked.
#pragma once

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
class Area_Hooks_Cave2_1 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave2_2".
class Area_Hooks_Cave2_2 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave2_3".
class Area_Hooks_Cave2_3 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave2_4": the rolling rocks' hall.
class Area_Hooks_Cave2_4 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;

	// The rolling rocks' loop, played while the party is in the area; none yet.
	zin::audio::MML *rolling_rock_sound = nullptr;
};

// "cave2_5".
class Area_Hooks_Cave2_5 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave2_6".
class Area_Hooks_Cave2_6 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave2_7".
class Area_Hooks_Cave2_7 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave2_8".
class Area_Hooks_Cave2_8 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave2_boss": the second boss's lair.
class Area_Hooks_Cave2_Boss : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_1".
class Area_Hooks_Cave3_1 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_2".
class Area_Hooks_Cave3_2 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_3".
class Area_Hooks_Cave3_3 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_4": beside the falls.
class Area_Hooks_Cave3_4 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_falls": the falls.
class Area_Hooks_Cave3_Falls : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_5": beside the falls.
class Area_Hooks_Cave3_5 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_6".
class Area_Hooks_Cave3_6 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_7".
class Area_Hooks_Cave3_7 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_8".
class Area_Hooks_Cave3_8 : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

// "cave3_boss": the third boss's lair.
class Area_Hooks_Cave3_Boss : public Area_Hooks {
public:
	using Area_Hooks::Area_Hooks;
};

} // namespace bramblet
