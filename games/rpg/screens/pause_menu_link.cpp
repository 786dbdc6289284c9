// The hand-back to the pause menu (see pause_menu_link.h).
#include "rpg/screens/pause_menu_link.h"

#include "core/log.h"

namespace bramblet {

void show_main_menu(int focused)
{
	zin::util::infomsg("Pause menu not shown yet (button %d).\n", focused);
}

void close_pause_menu()
{
	zin::util::infomsg("Pause menu not closed yet.\n");
}

} // namespace bramblet
