// GL helpers of the tests that need a context: starting the engine's video in a real window,
// render targets made by the test to read pixels back from, and counters wrapped around entry
// points of the table.
#pragma once

#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/gfx.h"
#include "gfx/gl_entry_points.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "plinth/graphics.h"

#include "support/gl_driver.h"
#include "support/png.h"
#include "support/screenshot.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>
#include <type_traits>

namespace gl_test {

using test_support::pin_loaded_libraries;
using test_support::use_single_threaded_driver;

// Starts SDL's video and the engine's graphics for a logical screen in a window, as the front
// end's start does: with the fonts, drawers and listeners of the content in the context.
inline bool start_video(int scr_w, int scr_h, bool whole, int window_w, int window_h)
{
	use_single_threaded_driver();
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
		ADD_FAILURE() << "SDL video: " << SDL_GetError();
		return false;
	}
	zin::plinth::internal::static_start_graphics();
	return zin::plinth::internal::start_graphics(scr_w, scr_h, whole, window_w, window_h);
}

// Stopping SDL's video also stops the driver's worker threads, which must not be running when
// the process exits.
inline void stop_sdl_video()
{
	pin_loaded_libraries();
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

inline void stop_video()
{
	zin::plinth::internal::end_graphics();
	zin::gfx::static_end();
	stop_sdl_video();
}

// A test suite whose tests share one window: 240 x 135 logical in 960 x 540.
class Video_Suite : public testing::Test {
protected:
	static void SetUpTestSuite() { ASSERT_TRUE(start_video(240, 135, false, 960, 540)); }
	static void TearDownTestSuite() { stop_video(); }
};

struct Pixel {
	int r, g, b, a;
	bool operator==(const Pixel &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Pixel &p)
{
	return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Reads one pixel of the bound framebuffer, `y` counted from the top of a target `height` high.
inline Pixel read_pixel(int x, int y, int height)
{
	unsigned char p[4] = {};
	glReadPixels_ptr(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
	return {p[0], p[1], p[2], p[3]};
}

// The window's whole framebuffer (the engine's real screen size) as it stands, top row first.
inline test_support::Screenshot read_window()
{
	const zin::util::Size<int> real = zin::plinth::real_screen_size;
	std::vector<uint8_t> rgba(size_t(real.w) * size_t(real.h) * 4);
	test_support::Screenshot shot;
	shot.w = real.w;
	shot.h = real.h;
	shot.rgba.resize(rgba.size());
	glReadPixels_ptr(0, 0, real.w, real.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	for (int row = 0; row < real.h; row++) {
		std::copy_n(rgba.begin() + ptrdiff_t(row) * real.w * 4, real.w * 4,
			shot.rgba.begin() + ptrdiff_t(real.h - 1 - row) * real.w * 4);
	}
	return shot;
}

// When ZIN_TEST_SHOTS names a folder, writes the window's whole framebuffer there as "<name>.png",
// to be looked at after the run; nothing otherwise.
inline void shoot_window(const std::string &name)
{
	const char *dir = std::getenv("ZIN_TEST_SHOTS");
	if (dir == nullptr) {
		return;
	}
	const test_support::Screenshot shot = read_window();
	test_support::write_png(std::filesystem::path(dir) / (name + ".png"), shot.w, shot.h, shot.rgba);
}

// The colour of logical pixel (x, y) of a window's picture (at the pixel's middle), 0xRRGGBB.
inline uint32_t logical_at(const test_support::Screenshot &shot, int x, int y)
{
	const float s = zin::plinth::scale;
	return shot.at(int((float(x) + 0.5f) * s) + zin::plinth::screen_offset.x,
		int((float(y) + 0.5f) * s) + zin::plinth::screen_offset.y);
}

// How `frame` (a picture of the window) shows what `draw` draws alone: `draw` is drawn on black
// and on white and read back, and over the logical rectangle of `size` at `at` the pixels it covers
// wholly (alike on both grounds) are counted, and of those the ones `frame` shows otherwise (a
// channel off by more than `tolerance`). Pixels outside the screen count none. The window's
// picture is left cleared.
struct Drawn_Alone {
	int covered = 0;
	int unlike = 0;
};
template <typename Draw>
Drawn_Alone compare_drawn_alone(const test_support::Screenshot &frame, zin::util::Point<int> at,
	zin::util::Size<int> size, Draw draw, int tolerance = 6)
{
	test_support::Screenshot alone[2];
	for (int ground = 0; ground < 2; ground++) {
		zin::gfx::clear(ground == 0 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255});
		draw();
		alone[ground] = read_window();
	}
	Drawn_Alone result;
	for (int y = std::max(at.y, 0); y < std::min(at.y + size.h, zin::plinth::screen_size.h); y++) {
		for (int x = std::max(at.x, 0); x < std::min(at.x + size.w, zin::plinth::screen_size.w); x++) {
			const uint32_t c = logical_at(alone[0], x, y);
			if (c != logical_at(alone[1], x, y)) {
				continue;
			}
			result.covered++;
			const uint32_t shown = logical_at(frame, x, y);
			for (int shift : {16, 8, 0}) {
				if (std::abs(int((shown >> shift) & 255) - int((c >> shift) & 255)) > tolerance) {
					result.unlike++;
					break;
				}
			}
		}
	}
	return result;
}

// A texture with a framebuffer, wrapped in an image, that the test can draw into and read.
class Target {
public:
	explicit Target(int w, int h)
	{
		glGenTextures_ptr(1, &record.opengl_texture);
		glBindTexture_ptr(GL_TEXTURE_2D, record.opengl_texture);
		glTexImage2D_ptr(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
		glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		glGenFramebuffers_ptr(1, &record.opengl_framebuffer);
		glBindFramebuffer_ptr(GL_FRAMEBUFFER, record.opengl_framebuffer);
		glFramebufferTexture2D_ptr(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, record.opengl_texture, 0);
		EXPECT_EQ(glCheckFramebufferStatus_ptr(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
		glBindFramebuffer_ptr(GL_FRAMEBUFFER, 0);
		record.size = {w, h};
		record.is_target = true;
		image.size = {w, h};
		image.internal = &record;
	}
	~Target()
	{
		if (zin::gfx::get_target_image() == &image) {
			zin::gfx::set_target_backbuffer();
		}
		image.internal = nullptr;
		glDeleteFramebuffers_ptr(1, &record.opengl_framebuffer);
		glDeleteTextures_ptr(1, &record.opengl_texture);
	}
	Target(const Target &) = delete;
	Target &operator=(const Target &) = delete;

	// Binds the framebuffer behind the engine's back: drawing "to the window" lands here, which
	// reads back reliably whatever the window system does with the real window.
	void bind_as_window() { glBindFramebuffer_ptr(GL_FRAMEBUFFER, record.opengl_framebuffer); }
	void unbind() { glBindFramebuffer_ptr(GL_FRAMEBUFFER, 0); }
	Pixel pixel(int x, int y)
	{
		GLint bound = 0;
		glGetIntegerv_ptr(GL_FRAMEBUFFER_BINDING, &bound);
		glBindFramebuffer_ptr(GL_FRAMEBUFFER, record.opengl_framebuffer);
		Pixel p = read_pixel(x, y, image.size.h);
		glBindFramebuffer_ptr(GL_FRAMEBUFFER, bound);
		return p;
	}

	zin::gfx::Image image;
	zin::gfx::Image::Internal record;
};

// Counts calls of one entry point while alive, passing each call on.
template <auto &Pointer>
class Call_Counter {
	using Function = std::remove_reference_t<decltype(Pointer)>;

	template <typename F>
	struct Forward;
	template <typename R, typename... A>
	struct Forward<R (*)(A...)> {
		static R call(A... args)
		{
			calls++;
			return original(args...);
		}
	};

public:
	Call_Counter()
	{
		original = Pointer;
		calls = 0;
		Pointer = &Forward<Function>::call;
	}
	~Call_Counter() { Pointer = original; }
	Call_Counter(const Call_Counter &) = delete;
	Call_Counter &operator=(const Call_Counter &) = delete;

	static inline int calls = 0;

private:
	static inline Function original = nullptr;
};

} // namespace gl_test
