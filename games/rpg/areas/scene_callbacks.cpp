// The aftermath scenes' callbacks that belong to no first-world map (see scene_callbacks.h).
#include "rpg/areas/scene_callbacks.h"

#include "core/log.h"

namespace bramblet {

void credits(void *)
{
	zin::util::infomsg("The credits are not shown yet.\n");
}

} // namespace bramblet
