// The table of hooks into the layers above the shell (see play_hooks.h).
#include "rpg/shell/play_hooks.h"

namespace bramblet {

Play_Hooks &play_hooks()
{
	static Play_Hooks hooks;
	return hooks;
}

} // namespace bramblet
