// Shared fixtures of the GUI tests: a hand-driven clock, a seam that records what would be drawn
// and a fixed-width font, and short names for the screen stack's tick and frame.
#pragma once

#include "core/plinth_state.h"
#include "gui/gfx_seam.h"
#include "gui/gui.h"
#include "gui/screen_stack.h"

#include "support/clock.h"

#include <string>
#include <vector>

namespace gui_test {

inline uint32_t &now = test_support::Test_Clock::now;

// Installs the hand clock (at 0) and the recording seam for the length of a scope.
class Recording_Seam : public zin::gui::Gfx_Seam {
public:
	Recording_Seam() { zin::gui::set_gfx_seam(this); }
	~Recording_Seam() override { zin::gui::set_gfx_seam(nullptr); }

	void set_target_work_image() override { calls.push_back("target work"); }
	void set_target_backbuffer() override { calls.push_back("target back"); }
	void clear(SDL_Color c) override { calls.push_back("clear " + std::to_string(c.a)); }
	void clear_buffers() override { calls.push_back("clear buffers"); }
	void set_cull_mode(Cull_Mode m) override { calls.push_back(m == CULL_NONE ? "cull none" : "cull back"); }
	void draw_work_image(SDL_Color t) override
	{
		calls.push_back("work " + std::to_string(t.r) + "," + std::to_string(t.g) + "," + std::to_string(t.b) + "," + std::to_string(t.a));
	}
	void stretch_work_image(SDL_Color t, zin::util::Point<float>, zin::util::Size<int> ss, zin::util::Point<float> d, zin::util::Size<float> ds) override
	{
		calls.push_back("stretch " + std::to_string(t.a) + " " + std::to_string(ss.w) + "x" + std::to_string(ss.h) + " to " + std::to_string((int)d.x) + "," + std::to_string((int)d.y) + " " + std::to_string((int)ds.w) + "x" + std::to_string((int)ds.h));
	}
	void draw_work_image_dissolved(float p) override { calls.push_back("dissolve " + std::to_string(p)); }
	void fill_rectangle(SDL_Color c, zin::util::Point<float> p, zin::util::Size<float> s) override
	{
		calls.push_back("fill " + std::to_string(c.r) + " " + std::to_string((int)p.x) + "," + std::to_string((int)p.y) + " " + std::to_string((int)s.w) + "x" + std::to_string((int)s.h));
	}
	void draw_line(SDL_Color, zin::util::Point<float> a, zin::util::Point<float> b, float) override
	{
		calls.push_back("line " + std::to_string((int)a.x) + "," + std::to_string((int)a.y) + " " + std::to_string((int)b.x) + "," + std::to_string((int)b.y));
	}
	void set_scissor(int x, int y, int w, int h) override
	{
		calls.push_back("scissor " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h));
	}
	void unset_scissor() override { calls.push_back("unscissor"); }
	// A fixed-width font: every byte is `char_width` pixels, inline codes included.
	int text_width(const std::string &text) override { return static_cast<int>(text.size()) * char_width; }
	int font_height() override { return 8; }
	void draw_text(SDL_Color, const std::string &text, zin::util::Point<float> p) override
	{
		calls.push_back("text " + text + " @" + std::to_string((int)p.x) + "," + std::to_string((int)p.y));
	}
	void add_notification(const std::string &text) override { notifications.push_back(text); }
	void restart_video_windowed(int w, int h) override { calls.push_back("restart " + std::to_string(w) + "x" + std::to_string(h)); }

	// The calls made since the last look, emptied.
	std::vector<std::string> take()
	{
		std::vector<std::string> out;
		out.swap(calls);
		return out;
	}

	int char_width = 1;
	std::vector<std::string> calls;
	std::vector<std::string> notifications;

private:
	test_support::Test_Clock clock;
};

inline void update_stack()
{
	zin::gui::update_screens();
}

inline void draw_stack()
{
	zin::gui::draw_screens();
}

inline void clear_stack()
{
	zin::gui::delete_screens();
}

} // namespace gui_test
