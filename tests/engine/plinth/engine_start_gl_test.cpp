// The engine's own start stages bring the graphics module up in a real window, and a driver the
// engine cannot run on ends the start with the front end's error instead of a crash later.
#include "core/error.h"
#include "gfx/gfx_context.h"
#include "gfx/shader.h"
#include "plinth/plinth.h"

#include "support/gl.h"
#include "support/test_env.h"

using namespace zin;
using gfx::internal::gfx_context;

namespace {

class Engine_Start : public testing::Test {
protected:
	void SetUp() override { gl_test::use_single_threaded_driver(); }
	void TearDown() override
	{
		// SDL stops with the engine's static end: keep the driver's code mapped for the leak check.
		gl_test::pin_loaded_libraries();
		plinth::static_end_all();
	}

	test_support::Temp_Dir dir;
	test_support::Scoped_Env data_env{"XDG_DATA_HOME", dir.str()};
	test_support::Scoped_Env audio_env{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(Engine_Start, StartAllOpensTheFittedWindowAndEndAllClosesIt)
{
	ASSERT_TRUE(plinth::static_start_all(0));
	ASSERT_TRUE(plinth::start_all(240, 135, false, 960, 540));
	ASSERT_NE(gfx_context.window, nullptr);
	EXPECT_TRUE(gfx_context.started);
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(960, 540));
	EXPECT_EQ(plinth::screen_size, util::Size<int>(240, 135));
	EXPECT_EQ(gfx::Shader::get_loaded_shaders().size(), 4u);

	plinth::end_all();
	EXPECT_EQ(gfx_context.window, nullptr);
	EXPECT_FALSE(gfx_context.started);
	EXPECT_TRUE(gfx::Shader::get_loaded_shaders().empty());
}

gfx::internal::GL_Capabilities no_framebuffer_objects()
{
	return {"2.1 Mesa", false};
}

TEST_F(Engine_Start, ADriverWithoutFramebufferObjectsFailsTheGraphicsStart)
{
	ASSERT_TRUE(plinth::static_start_all(0));
	std::string error = "(no error)";
	{
		test_support::Scoped_Value driver(gfx::internal::read_gl_capabilities, no_framebuffer_objects);
		try {
			plinth::start_all(240, 135, false, 960, 540);
		}
		catch (util::Error &e) {
			error = e.error_message;
		}
	}
	EXPECT_EQ(error, "gfx::start failed.");
	EXPECT_EQ(gfx_context.window, nullptr);
	EXPECT_EQ(gfx_context.gl_context, nullptr);
}

} // namespace
