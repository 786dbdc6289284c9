// The window settings come from the configuration tree, and the switches override them.
#include "core/json.h"
#include "core/plinth_state.h"
#include "gfx/video_internal.h"

#include "support/args.h"
#include "support/json_text.h"

#include <gtest/gtest.h>

using namespace zin;

namespace {

// Feeds bind_window_settings a JSON text and a list of switches and checks the three flags that
// come out. Scoped_Config installs the parsed document and the arguments in plinth's globals for
// one case and removes them at the end of it. The document is owned through a raw global pointer,
// so the destructor deletes it and clears the pointer. Each case must bind afresh, as its tree is
// gone when the next begins.
struct Scoped_Config {
	explicit Scoped_Config(const char *text, test_support::Args &args)
	{
		plinth::plinth_json = test_support::json_from_text(text).release();
		plinth::argc = args.argc();
		plinth::argv = args.argv();
	}
	~Scoped_Config()
	{
		delete plinth::plinth_json;
		plinth::plinth_json = nullptr;
		plinth::argc = 0;
		plinth::argv = nullptr;
	}
};

} // namespace

TEST(Window_Settings, FileValuesThenSwitches)
{
	// The flags are what is expected once the file, the defaults and the switches have been
	// combined. The empty file shows the defaults: vsync on, the other two off.
	struct Case {
		const char *file;
		std::vector<std::string> args;
		bool fullscreen, vsync, show_fps;
	} cases[] = {
		{"{}", {"game"}, false, true, false},
		{R"({"plinth":{"gfx":{"vsync":false,"show_fps":true}}})", {"game"}, false, false, true},
		{R"({"plinth":{"gfx":{"fullscreen":true}}})", {"game", "-fullscreen", "+fps"}, false, true, true},
		// Quoted, a flag is never the bare word true: off.
		{R"({"plinth":{"gfx":{"vsync":"false"}}})", {"game"}, false, false, false},
		{R"({"plinth":{"gfx":{"vsync":"true"}}})", {"game"}, false, false, false},
	};
	for (auto &c : cases) {
		// Declared before the config, so the argument array outlives the globals that point into
		// it.
		test_support::Args args(c.args);
		Scoped_Config config(c.file, args);
		// Has to follow the config, because it reads both the tree and the switches from the
		// globals.
		gfx::internal::bind_window_settings();
		EXPECT_EQ(gfx::internal::gfx_context.fullscreen, c.fullscreen) << c.file;
		EXPECT_EQ(gfx::vsync, c.vsync) << c.file;
		EXPECT_EQ(gfx::show_fps, c.show_fps) << c.file;
		// Missing keys join the tree with their defaults.
		auto root = plinth::plinth_json->get_root();
		EXPECT_NE(root->find("plinth>gfx>fullscreen"), nullptr);
		EXPECT_NE(root->find("plinth>gfx>vsync"), nullptr);
		EXPECT_NE(root->find("plinth>gfx>show_fps"), nullptr);
	}
}
