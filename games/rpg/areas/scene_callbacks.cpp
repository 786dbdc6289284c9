// The aftermath scenes' callbacks (see scene_callbacks.h).
#include "rpg/areas/scene_callbacks.h"

#include "core/log.h"

namespace bramblet {

void run_retry(void *)
{
	zin::util::infomsg("The retry question is not asked yet.\n");
}

void sensei_leave1(void *)
{
	zin::util::infomsg("The master's leaving scene is not played yet.\n");
}

void octo_leave(void *)
{
	zin::util::infomsg("The octopus's leaving scene is not played yet.\n");
}

void credits(void *)
{
	zin::util::infomsg("The credits are not shown yet.\n");
}

} // namespace bramblet
