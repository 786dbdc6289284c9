// The whole global object (see play_globals.h).
#include "rpg/play/play_globals.h"

#include "rpg/play/start_exploration.h"
#include "rpg/play/trace_watch.h"

namespace bramblet {

void Play_Globals::start_exploration(zin::util::JSON::Node *saved_area)
{
	bramblet::start_exploration(saved_area);
}

void Play_Globals::run()
{
	Screen_Globals::run();
	trace::watch();
}

} // namespace bramblet
