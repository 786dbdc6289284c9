// Small services without a running game: the mouse position before any motion, and the simulated
// key presses the framework queues for later passes.
#include "rpg_framework/services.h"

#include "plinth/plinth.h"
#include "lattice/lattice_event.h"

#include <gtest/gtest.h>

namespace {

TEST(Services, TheMousePositionIsUnknownUntilTheFirstMotion)
{
	EXPECT_EQ(trestle::get_mouse_position(), zin::util::Point<int>(-1, -1));
}

TEST(Services, ASimulatedPressIsADownAndAnUpNeitherARepeat)
{
	zin::plinth::pushed_events.clear();
	trestle::push_simulated_press(42);
	trestle::push_simulated_key(7, true, true);
	ASSERT_EQ(zin::plinth::pushed_events.size(), 3u);
	const Lattice_Event &down = zin::plinth::pushed_events[0];
	const Lattice_Event &up = zin::plinth::pushed_events[1];
	const Lattice_Event &repeat = zin::plinth::pushed_events[2];
	EXPECT_EQ(down.type, EVENT_KEY_DOWN);
	EXPECT_EQ(up.type, EVENT_KEY_UP);
	for (const Lattice_Event *e : {&down, &up}) {
		EXPECT_EQ(e->keyboard.code, 42);
		EXPECT_TRUE(e->keyboard.simulated);
		EXPECT_FALSE(e->keyboard.is_repeat);
	}
	EXPECT_TRUE(repeat.keyboard.is_repeat);
	zin::plinth::pushed_events.clear();
}

TEST(Services, WithoutAGlobalObjectQuittingAndRumblingDoNothing)
{
	trestle::quit_all();
	trestle::rumble(100);
}

} // namespace
