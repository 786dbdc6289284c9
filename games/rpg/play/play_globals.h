// `Play_Globals`: Bramblet's whole global object, the one the entry function makes — the screens'
// answers (screen_globals.h) and the hand-over from the save-slot screen to the exploration mode.
#pragma once

#include "rpg/screens/screen_globals.h"

namespace bramblet {

class Play_Globals : public Screen_Globals {
public:
	// `bramblet::start_exploration` (start_exploration.h).
	void start_exploration(zin::util::JSON::Node *saved_area) override;
	// The shell's tick, then a look for the play trace (trace_watch.h).
	void run() override;
};

} // namespace bramblet
