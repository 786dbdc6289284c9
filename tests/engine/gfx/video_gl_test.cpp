// Video start, restart and end in a real window: the context the engine asks for, the state it
// starts from, the built-in programs, and the failure paths of the start.
#include "gfx/gl_entry_points.h"
#include "gfx/primitives.h"
#include "gfx/shader.h"
#include "gfx/video_internal.h"

#include "support/gl.h"
#include "support/plinth_state.h"
#include "support/test_env.h"
#include "support/x_window.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace zin;
using gfx::internal::gfx_context;

namespace {

// Opens real windows through gl_test::start_video and gfx::restart, then compares three views of
// the result: the engine's globals in plinth and gfx_context, what SDL reports, and what OpenGL
// answers through the loaded entry points. Several tests finish by drawing one red rectangle with
// draw_and_read, so that scale, offset, shader and blend state all have to agree for a single
// pixel to come out right. Switches must be set with set_args before the start that is to see
// them. The failure tests replace the function that reads the driver's capabilities and check that
// a refused start cleans up. TearDown stops video if a window is still open, so a test may end
// with video running or stopped.
class Video_Start : public test_support::Plinth_Test {
protected:
	void TearDown() override
	{
		// A test may have stopped video itself or failed before a window existed; the window
		// pointer tells whether there is anything left to stop.
		if (gfx_context.window) {
			gl_test::stop_video();
		}
	}
	void set_args(std::vector<std::string> list)
	{
		// The switches stay in place until the fixture object is destroyed, which is after
		// TearDown has stopped video.
		args = std::make_unique<test_support::Scoped_Plinth_Args>(std::move(list));
	}
	GLint get_int(GLenum what)
	{
		// OpenGL writes nothing when it rejects a query, so a bad name reads as 0 rather than as
		// stack garbage.
		GLint value = 0;
		glGetIntegerv_ptr(what, &value);
		return value;
	}
	// Draws a red logical rectangle into a window-sized framebuffer and reads its middle back.
	gl_test::Pixel draw_and_read(util::Point<float> at)
	{
		// The target must have the size of the real screen, because the offset and scale used
		// below map logical positions to pixels of a surface that large.
		gl_test::Target target(plinth::real_screen_size.w, plinth::real_screen_size.h);
		target.bind_as_window();
		// Opaque black first, so red in the result can come from nothing but the rectangle.
		gfx::clear({0, 0, 0, 255});
		gfx::draw_filled_rectangle(SDL_Color{255, 0, 0, 255}, at, {10, 10});
		// The middle is 5 logical units in from the corner. At {100, 50} with a scale of 5.3375
		// that is 105 * 5.3375 = 560 and 55 * 5.3375 = 293 after truncation, plus the offset.
		int x = plinth::screen_offset.x + static_cast<int>((at.x + 5) * plinth::scale);
		int y = plinth::screen_offset.y + static_cast<int>((at.y + 5) * plinth::scale);
		gl_test::Pixel p = target.pixel(x, y);
		target.unbind();
		return p;
	}

	std::unique_ptr<test_support::Scoped_Plinth_Args> args;
};

TEST_F(Video_Start, OpensAWindowWithAnOpenGLContextAndTheInitialState)
{
	// The arguments are the logical size, whether to scale by whole numbers, and the window size.
	// The three values that follow are fatal checks because the rest of the test dereferences or
	// queries them.
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	EXPECT_TRUE(gfx_context.started);
	ASSERT_NE(gfx_context.window, nullptr);
	ASSERT_NE(gfx_context.gl_context, nullptr);
	// Looking the window up by the stored id shows that the id and the pointer belong together;
	// window events carry just the id.
	EXPECT_EQ(SDL_GetWindowFromID(gfx_context.window_id), gfx_context.window);
	int w = 0, h = 0;
	SDL_GetWindowSize(gfx_context.window, &w, &h);
	EXPECT_EQ(util::Size<int>(w, h), util::Size<int>(960, 540));
	EXPECT_TRUE(SDL_GetWindowFlags(gfx_context.window) & SDL_WINDOW_RESIZABLE);
	EXPECT_FALSE(gfx::is_fullscreen());

	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(960, 540));
	EXPECT_EQ(plinth::screen_size, util::Size<int>(240, 135));
	// The scale counts one pixel more than the window has: 961 / 240 is about 4.0042, while the
	// height would allow 541 / 135, about 4.0074. The smaller of the two wins.
	EXPECT_FLOAT_EQ(plinth::scale, 961.0f / 240);
	EXPECT_TRUE(plinth::opengl);

	EXPECT_TRUE(gfx::internal::gl_version_at_least(reinterpret_cast<const char *>(glGetString_ptr(GL_VERSION)), 2, 1));
	EXPECT_TRUE(glIsEnabled_ptr(GL_BLEND));
	// This blend pair expects colours already multiplied by their alpha; with plain colours
	// translucent edges would come out too bright.
	EXPECT_EQ(get_int(GL_BLEND_SRC_RGB), GL_ONE);
	EXPECT_EQ(get_int(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
	EXPECT_TRUE(glIsEnabled_ptr(GL_CULL_FACE));
	// With clockwise fronts and back faces culled, a quad wound the other way disappears, so the
	// pixel check at the end depends on this pair as well.
	EXPECT_EQ(get_int(GL_FRONT_FACE), GL_CW);
	EXPECT_EQ(get_int(GL_CULL_FACE_MODE), GL_BACK);
	EXPECT_FALSE(glIsEnabled_ptr(GL_DEPTH_TEST));
	// The engine keeps its own record of these states; it has to match what OpenGL was just asked.
	EXPECT_TRUE(gfx::is_blending_enabled());
	EXPECT_FALSE(gfx::depth_write_enabled);

	// The four built-in programs, linked, with the default one current.
	ASSERT_EQ(gfx::Shader::get_loaded_shaders().size(), 4u);
	EXPECT_EQ(plinth::current_shader, plinth::default_shader);
	EXPECT_EQ(gfx_context.default_shader, plinth::default_shader);
	for (gfx::Shader *shader : gfx::Shader::get_loaded_shaders()) {
		EXPECT_NE(shader->get_opengl_shader(), 0u);
	}
	// The engine's current_shader is a pointer of its own, so OpenGL is asked separately which
	// program is bound.
	EXPECT_EQ(get_int(GL_CURRENT_PROGRAM), GLint(plinth::default_shader->get_opengl_shader()));
	// A location of -1 means the linked program has no such active uniform. A linker drops
	// uniforms that do not affect the output, so being declared in the source is not enough.
	EXPECT_NE(gfx_context.textured_shader->get_uniform_location("tex"), -1);
	EXPECT_NE(plinth::model_shader->get_uniform_location("tint"), -1);
	EXPECT_NE(plinth::appear_shader->get_uniform_location("plasma"), -1);
	EXPECT_NE(plinth::appear_shader->get_uniform_location("p"), -1);

	EXPECT_EQ(draw_and_read({0, 0}), (gl_test::Pixel{255, 0, 0, 255}));
}

TEST_F(Video_Start, EndClosesEverythingAndStartReopens)
{
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	// Stopped by hand, so the window is null afterwards and TearDown has nothing to do if the
	// second start fails.
	gl_test::stop_video();
	EXPECT_FALSE(gfx_context.started);
	EXPECT_EQ(gfx_context.window, nullptr);
	EXPECT_EQ(gfx_context.gl_context, nullptr);
	// Shader pointers held in two places, plinth and gfx_context, must all be cleared, or a later
	// start could find a dangling one.
	EXPECT_EQ(plinth::default_shader, nullptr);
	EXPECT_EQ(plinth::model_shader, nullptr);
	EXPECT_EQ(plinth::appear_shader, nullptr);
	EXPECT_EQ(gfx_context.textured_shader, nullptr);
	EXPECT_EQ(plinth::current_shader, nullptr);
	EXPECT_TRUE(gfx::Shader::get_loaded_shaders().empty());
	// After this no gl..._ptr call is possible until the next start loads the entry points again.
	EXPECT_EQ(glDrawArrays_ptr, nullptr) << "entry points must not outlive their context";

	// A different size from the first start, so values kept from the earlier window would show.
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 1280, 720));
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(1280, 720));
	EXPECT_EQ(gfx::Shader::get_loaded_shaders().size(), 4u);
	EXPECT_EQ(draw_and_read({100, 50}), (gl_test::Pixel{255, 0, 0, 255}));
}

TEST_F(Video_Start, RestartToAnotherSizeRebuildsTheWindowAndItsPrograms)
{
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	SDL_Window *first = gfx_context.window;
	// A copy of the list, not a reference, so that it still holds the old pointers when the
	// restart has touched the list.
	std::vector<gfx::Shader *> programs = gfx::Shader::get_loaded_shaders();

	EXPECT_TRUE(gfx::restart(240, 135, false, 1280, 720));
	EXPECT_TRUE(gfx_context.started);
	// The flag marks a restart in progress and has to be down again once it has succeeded.
	EXPECT_FALSE(gfx_context.restarting);
	EXPECT_NE(gfx_context.window, nullptr);
	(void)first;
	int w = 0, h = 0;
	SDL_GetWindowSize(gfx_context.window, &w, &h);
	EXPECT_EQ(util::Size<int>(w, h), util::Size<int>(1280, 720));
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(1280, 720));
	// The same rule as at the start: 1281 / 240 = 5.3375, just below the 721 / 135 the height
	// would allow.
	EXPECT_FLOAT_EQ(plinth::scale, 5.3375f);

	// The same program objects, linked again in the new context; the default one is current.
	EXPECT_EQ(gfx::Shader::get_loaded_shaders(), programs);
	// The objects survive but their OpenGL names do not, since those belonged to the old context;
	// a non-zero name shows that each was linked again.
	for (gfx::Shader *shader : programs) {
		EXPECT_NE(shader->get_opengl_shader(), 0u);
	}
	EXPECT_EQ(plinth::current_shader, plinth::default_shader);
	EXPECT_EQ(get_int(GL_CURRENT_PROGRAM), GLint(plinth::default_shader->get_opengl_shader()));
	// The sampled pixel is near x = 1094, y = 560, outside the old 960 x 540 window, so a viewport
	// left at the old size would miss it.
	EXPECT_EQ(draw_and_read({200, 100}), (gl_test::Pixel{255, 0, 0, 255}));

	// Back again, with whole-number scaling this time.
	EXPECT_TRUE(gfx::restart(240, 135, true, 960, 540));
	// Exact comparison is right here: 961 / 240 is cut down to the whole number 4.
	EXPECT_EQ(plinth::scale, 4.0f);
	EXPECT_EQ(draw_and_read({0, 0}), (gl_test::Pixel{255, 0, 0, 255}));
}

TEST_F(Video_Start, AWindowedRestartThatTurnsTheScreenKeepsTheVideoObjects)
{
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	// A program of the test's own joins the list after the built-in ones; rebuilding all of
	// video would make the built-in ones anew, after it.
	auto mine = std::make_unique<gfx::Shader>(
		gfx::Shader::load_opengl_vertex_shader("void main() { gl_Position = vec4(0.0); }\n", gfx::Shader::PRECISION_HIGH),
		gfx::Shader::load_opengl_fragment_shader("void main() { gl_FragColor = vec4(1.0); }\n", gfx::Shader::PRECISION_LOW),
		true, true);
	// Taken by value for comparison after the restart, with the test's own program in it.
	const std::vector<gfx::Shader *> before = gfx::Shader::get_loaded_shaders();
	// The order of the list is what the test relies on: built-in programs made anew would come
	// after this one and break the comparison below.
	ASSERT_EQ(before.back(), mine.get());

	EXPECT_TRUE(gfx::restart(240, 135, false, 540, 960));
	EXPECT_FALSE(gfx::is_real_fullscreen());
	int w = 0, h = 0;
	SDL_GetWindowSize(gfx_context.window, &w, &h);
	EXPECT_EQ(util::Size<int>(w, h), util::Size<int>(540, 960));
	// Width and height have traded places, which makes the width the tighter side: 541 / 240 is
	// about 2.25 against 961 / 135, about 7.1.
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(540, 960));
	EXPECT_EQ(gfx::Shader::get_loaded_shaders(), before);
	EXPECT_EQ(draw_and_read({0, 0}), (gl_test::Pixel{255, 0, 0, 255}));
	// The program is released while its context is still open, before TearDown stops video.
	mine.reset();
}

TEST_F(Video_Start, AFullScreenRestartThatTurnsTheScreenRebuildsAllOfVideo)
{
	// Zero logical sizes and -1 for the window ask for real full screen at the desktop's size. The
	// test needs that starting point, so it is asserted next.
	ASSERT_TRUE(gl_test::start_video(0, 0, false, -1, -1));
	ASSERT_TRUE(gfx::is_real_fullscreen());
	EXPECT_TRUE(gfx::restart(240, 135, false, 540, 960));
	EXPECT_FALSE(gfx::is_real_fullscreen());
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(540, 960));
	// Four programs made afresh, the default one current.
	const std::vector<gfx::Shader *> &after = gfx::Shader::get_loaded_shaders();
	ASSERT_EQ(after.size(), 4u);
	// The default program is the first to be made, so it heads a list that was built from nothing.
	EXPECT_EQ(after[0], plinth::default_shader);
	EXPECT_EQ(plinth::current_shader, plinth::default_shader);
	EXPECT_EQ(get_int(GL_CURRENT_PROGRAM), GLint(plinth::default_shader->get_opengl_shader()));
	EXPECT_EQ(draw_and_read({0, 0}), (gl_test::Pixel{255, 0, 0, 255}));
}

TEST_F(Video_Start, TheDesktopFollowUpRestartsInRealFullScreenAtItsSizeWhateverTheSwitchesSay)
{
	// The desktop size is needed before the engine has started, so the test opens SDL's video
	// subsystem itself and closes it again straight after.
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
	SDL_DisplayMode desktop;
	ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	// These switches contradict both calls below: a fixed 640 x 360 and no full screen.
	set_args({"+width", "640", "+height", "360", "-fullscreen"});
	// The count and the array pointer are remembered, not the text, so the test can tell whether
	// the very same argument array is back after the restart.
	const int argc = plinth::argc;
	char **const argv = plinth::argv;
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	// The switches beat the 960 x 540 passed to the start, which proves they are in force before
	// the follow-up ignores them.
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(640, 360));

	const util::Size<int> size(desktop.w, desktop.h);
	// The last argument is the desktop size that the follow-up insists on; with it the restart
	// goes to real full screen in spite of -fullscreen and +width.
	EXPECT_TRUE(gfx::internal::restart_video(240, 135, false, size.w, size.h, size));
	EXPECT_TRUE(gfx::is_real_fullscreen());
	EXPECT_TRUE(SDL_GetWindowFlags(gfx_context.window) & SDL_WINDOW_FULLSCREEN);
	EXPECT_EQ(plinth::real_screen_size, size);
	// A restart that puts the switches aside must put the original array back, not a copy of it.
	EXPECT_EQ(plinth::argc, argc);
	EXPECT_EQ(plinth::argv, argv);

	// The switches stand as they were for the next restart.
	EXPECT_TRUE(gfx::restart(240, 135, false, 960, 540));
	EXPECT_FALSE(gfx::is_real_fullscreen());
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(640, 360));
}

// Takes the place of the capability reader in the failure test; 1.4 is below the required 2.1, so
// every context is refused while it is installed.
gfx::internal::GL_Capabilities old_driver()
{
	return {"1.4 Mesa", true};
}

TEST_F(Video_Start, AContextTooOldFailsTheStartAfterOneRetry)
{
	// Set ahead of the start, because the assertions read the start's messages from stdout.
	plinth::error_level = 2;
	testing::internal::CaptureStdout();
	bool started;
	{
		// The replacement ends with this block, so the start at the end of the test asks the real
		// driver again.
		test_support::Scoped_Value driver(gfx::internal::read_gl_capabilities, old_driver);
		started = gl_test::start_video(240, 135, false, 960, 540);
	}
	// The capture is closed before the first assertion, so a failing check cannot leave stdout
	// redirected.
	std::string out = testing::internal::GetCapturedStdout();

	EXPECT_FALSE(started);
	EXPECT_FALSE(gfx_context.started);
	EXPECT_EQ(gfx_context.window, nullptr) << "the half-made window must go";
	EXPECT_EQ(gfx_context.gl_context, nullptr);
	EXPECT_TRUE(gfx::Shader::get_loaded_shaders().empty());
	const std::string reason = "OpenGL 2.1 or later is required (the driver offers \"1.4 Mesa\")";
	// The first failure must be followed directly by the retry line, so both are searched as one
	// string.
	EXPECT_NE(out.find("start_video failed: " + reason + "\nRetrying with default w/h...\n"), std::string::npos) << out;
	// The search for the second failure begins at the retry line; otherwise the first message
	// would satisfy it. If there is no retry line, the position is npos and this search fails too.
	EXPECT_NE(out.find("start_video failed: " + reason + "\n", out.find("Retrying")), std::string::npos) << out;
	// The failed start left no window for TearDown or stop_video to act on, so the test ends the
	// static part and SDL's video by hand before it starts again.
	gfx::static_end();
	gl_test::stop_sdl_video();

	// Nothing is left behind that would stop a later start.
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	EXPECT_EQ(draw_and_read({0, 0}), (gl_test::Pixel{255, 0, 0, 255}));
}

// Zero means that no context has been refused yet; SDL does not give the id 0 to a window.
uint32_t failed_window_id = 0;

// Refuses the first context it is asked about, remembering that context's window.
gfx::internal::GL_Capabilities old_driver_once()
{
	// Reading gfx_context.window_id works because the window already exists when its context is
	// checked.
	if (failed_window_id == 0) {
		failed_window_id = gfx_context.window_id;
		return {"1.4 Mesa", true};
	}
	// The lowest version the start accepts, so the second attempt goes through whatever the real
	// driver says.
	return {"2.1 Mesa", true};
}

TEST_F(Video_Start, AFailedFirstStartIsRetriedWithTheDefaultSizeInAFreshWindow)
{
	// Reset here because the global would keep the id of an earlier run of this test in the same
	// process.
	failed_window_id = 0;
	plinth::error_level = 2;
	testing::internal::CaptureStdout();
	bool started;
	{
		test_support::Scoped_Value driver(gfx::internal::read_gl_capabilities, old_driver_once);
		started = gl_test::start_video(240, 135, false, 960, 540);
	}
	std::string out = testing::internal::GetCapturedStdout();

	ASSERT_TRUE(started);
	EXPECT_NE(out.find("Retrying with default w/h...\n"), std::string::npos) << out;
	ASSERT_NE(failed_window_id, 0u);
	// SDL finds no window for the id of a destroyed one, so null shows that the first window was
	// closed and not merely forgotten.
	EXPECT_EQ(SDL_GetWindowFromID(failed_window_id), nullptr) << "the first window was left open";
	EXPECT_NE(gfx_context.window_id, failed_window_id);
	EXPECT_EQ(gfx::Shader::get_loaded_shaders().size(), 4u);
	EXPECT_TRUE(gfx_context.started);
}

TEST_F(Video_Start, TheDirect3DSwitchLogsOnceAndKeepsOpenGL)
{
	// -opengl turns OpenGL off, which asks for the other renderer; +adapter names a display by
	// index.
	set_args({"-opengl", "+adapter", "5"});
	// A value other than 0 beforehand, so that the 0 expected below must have been written by the
	// start. The test assumes a system without displays 3 and 5.
	plinth::adapter = 3;
	plinth::error_level = 2;
	testing::internal::CaptureStdout();
	bool started = gl_test::start_video(240, 135, false, 960, 540);
	std::string out = testing::internal::GetCapturedStdout();
	ASSERT_TRUE(started);
	EXPECT_TRUE(plinth::opengl);
	EXPECT_EQ(plinth::adapter, 0) << "a display the system lacks selects the first";
	const std::string line = "Direct3D 9 is not available; using OpenGL\n";
	size_t at = out.find(line);
	// Fatal, because at + 1 would wrap from npos to 0 and the next search would look through the
	// whole text.
	ASSERT_NE(at, std::string::npos) << out;
	// Searching from one character past the first match finds any second copy of the line.
	EXPECT_EQ(out.find(line, at + 1), std::string::npos) << "logged twice: " << out;
	EXPECT_NE(out.find("Window size: 960x540, scaled size: 240x135.\n"), std::string::npos) << out;
}

TEST_F(Video_Start, NoSizesAtAllOpenRealFullScreenAtTheDesktopSize)
{
	ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
	SDL_DisplayMode desktop;
	ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
	ASSERT_TRUE(gl_test::start_video(0, 0, false, -1, -1));
	// SDL counts the users of a subsystem, so this gives back the test's own hold while the
	// engine's window stays open.
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	EXPECT_TRUE(gfx::is_real_fullscreen());
	EXPECT_TRUE(gfx::is_fullscreen());
	EXPECT_TRUE(SDL_GetWindowFlags(gfx_context.window) & SDL_WINDOW_FULLSCREEN);
	EXPECT_EQ(plinth::real_screen_size, util::Size<int>(desktop.w, desktop.h));
	EXPECT_EQ(plinth::screen_size, plinth::real_screen_size);
	// Without a logical size the screen is used one to one. The scale is exactly 1, not 1921 /
	// 1920 as the one-pixel rule would give on a 1920 wide desktop.
	EXPECT_EQ(plinth::scale, 1.0f);
	EXPECT_EQ(gfx::get_desktop_resolution(), util::Size<int>(desktop.w, desktop.h));
	// Three quarters of the desktop: 1440 x 810 on a 1920 x 1080 screen holds 240 x 135 six times.
	EXPECT_EQ(gfx::get_max_comfortable_scale({240, 135}),
		std::min(int(0.75f * desktop.w) / 240, int(0.75f * desktop.h) / 135));
	std::vector<util::Size<int>> modes = gfx::get_supported_video_modes();
	EXPECT_NE(std::find(modes.begin(), modes.end(), util::Size<int>(desktop.w, desktop.h)), modes.end());
	// Compares each pair once. SDL lists a size again for each refresh rate and pixel format, so
	// the engine has to drop the repeats.
	for (size_t i = 0; i < modes.size(); i++) {
		for (size_t j = i + 1; j < modes.size(); j++) {
			EXPECT_NE(modes[i], modes[j]);
		}
	}
}

// The size the X server gives the window, asked without the engine.
util::Size<int> x_window_size()
{
	util::Size<int> size;
	EXPECT_TRUE(test_support::x_window_size(gfx_context.window, size.w, size.h));
	return size;
}

// Passes the window's events to the engine for a while, as the event router does.
void pump_window_events()
{
	// Twenty rounds with a 10 ms pause give the X server at least 200 ms to act on a request and
	// send its events back.
	for (int i = 0; i < 20; i++) {
		SDL_Event event;
		while (SDL_PollEvent(&event)) {
			// Other kinds of event are taken off the queue and dropped.
			if (event.type == SDL_WINDOWEVENT) {
				gfx::handle_window_event(event.window);
			}
		}
		SDL_GL_SwapWindow(gfx_context.window);
		SDL_Delay(10);
	}
}

// Under an X server without a window manager (as here) a desktop full-screen request leaves the
// window as it was while SDL reports the desktop's size; with one, the window grows. Either way
// the engine lays out and draws at the size the window has, and going back to the window brings
// the first size back.
TEST_F(Video_Start, DesktopFullScreenDrawsAtTheSizeTheWindowHasOnAndOffAgain)
{
	ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	// Events left from opening the window are handled first, so they cannot be mistaken for the
	// answer to the first toggle.
	pump_window_events();
	// Two full round trips, so that state left over from the first one shows in the second.
	for (bool on : {true, false, true, false}) {
		gfx::toggle_fullscreen_window();
		pump_window_events();
		EXPECT_EQ(gfx::is_fullscreen(), on);
		const util::Size<int> real = x_window_size();
		// The size is compared with the X server's answer and not with SDL's, which may report the
		// desktop size for a window that never grew.
		EXPECT_EQ(plinth::real_screen_size, real) << "full screen " << on;
		if (!on) {
			EXPECT_EQ(real, util::Size<int>(960, 540));
		}
		// The logical screen fits the window: its bottom-right corner is drawn inside it.
		gfx::set_target_backbuffer();
		gfx::clear({0, 0, 0, 255});
		// Covers logical 230 to 240 by 125 to 135, the last corner of the 240 x 135 screen. In the
		// 960 x 540 window its middle lies at 940, 520 before the offset.
		gfx::draw_filled_rectangle(SDL_Color{255, 0, 0, 255}, {230, 125}, {10, 10});
		const int x = plinth::screen_offset.x + static_cast<int>(235 * plinth::scale);
		const int y = plinth::screen_offset.y + static_cast<int>(130 * plinth::scale);
		// Checked before reading, since pixels outside the window have no defined content.
		ASSERT_LT(x, real.w);
		ASSERT_LT(y, real.h);
		// The window's height goes along because OpenGL counts rows from the bottom while y here
		// counts from the top.
		EXPECT_EQ(gl_test::read_pixel(x, y, real.h), (gl_test::Pixel{255, 0, 0, 255})) << "full screen " << on;
	}
}

} // namespace
