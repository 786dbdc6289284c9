// The front end's graphics stages in a real window: a new run of video shows nothing of the last
// one (its queued notifications, its frame rate).
#include "content/notification.h"
#include "gfx/present.h"
#include "plinth/graphics.h"

#include "support/clock.h"
#include "support/gl.h"
#include "support/plinth_state.h"

#include <gtest/gtest.h>

using namespace zin;

namespace {

class Graphics_Stages : public test_support::Plinth_Test {
protected:
	void TearDown() override
	{
		if (gfx::get_window()) {
			gl_test::stop_video();
		}
	}
};

TEST_F(Graphics_Stages, ANewRunShowsNoNotificationOrFrameRateOfTheLast)
{
	test_support::Test_Clock clock(1000);
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	for (int i = 0; i < 102; i++) {
		test_support::Test_Clock::now += 20;
		gfx::flip();
	}
	ASSERT_EQ(gfx::get_fps(), 50);
	gfx::add_notification("Saved.");

	// An end and a start without a static start between them, as a game restarting the engine.
	plinth::internal::end_graphics();
	ASSERT_TRUE(plinth::internal::start_graphics(240, 135, false, 960, 540));
	EXPECT_EQ(gfx::get_fps(), 0);
	EXPECT_EQ(gfx::get_current_notification(), "");
}

} // namespace
