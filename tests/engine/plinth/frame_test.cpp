// The frame steps that span modules, without a window: the screen stack drawn bottom up unless
// the top screen covers everything.
#include "plinth/frame.h"

#include "core/plinth_state.h"
#include "gui/gui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zin;

namespace {

std::vector<std::string> calls;

struct Screen : gui::GUI {
	Screen(std::string name, bool covers) : name(std::move(name)), covers(covers) {}
	void draw() override { calls.push_back(name); }
	bool is_fullscreen() override { return covers; }
	std::string name;
	bool covers;
};

class Frame_Steps : public testing::Test {
protected:
	void SetUp() override { calls.clear(); }
	void TearDown() override
	{
		for (gui::GUI *screen : plinth::guis) {
			delete screen;
		}
		plinth::guis.clear();
	}
};

TEST_F(Frame_Steps, TheScreensDrawBottomUpUnlessTheTopCoversAll)
{
	plinth::guis.push_back(new Screen("middle", false));
	plinth::guis.push_back(new Screen("top", false));
	gfx::draw_guis();
	EXPECT_EQ(calls, (std::vector<std::string>{"middle", "top"}));
	calls.clear();
	plinth::guis.push_back(new Screen("cover", true));
	gfx::draw_guis();
	EXPECT_EQ(calls, std::vector<std::string>{"cover"});
}

} // namespace
