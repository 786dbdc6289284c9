// The engine configuration: defaults for every key, values from "plinth4.json", and a broken
// file taken as an empty one.
#include "core/config.h"
#include "core/cpa.h"
#include "core/json.h"
#include "core/plinth_state.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zin;

namespace {

// Reads the configuration from a data folder holding `file` (none when nullopt).
class Config_Test : public testing::Test {
protected:
	// Builds the archive object over the temporary folder and reads the configuration through it.
	// The results are left in the plinth globals for the test to look at.
	void read(const std::optional<std::string> &file)
	{
		if (file) {
			test_support::write_file(dir.path() / "data/plinth4.json", *file);
		}
		// The folder has to exist even when there is no file, because the CPA constructor throws
		// when it finds neither an archive nor a data folder.
		std::filesystem::create_directories(dir.path() / "data");
		// Set before the CPA is built, so that the lookup happens in the temporary working
		// directory. Reading the configuration puts this key back to its default, which is why the
		// default tree shows it as false.
		plinth::use_cwd = true;
		cpa = std::make_unique<util::CPA>();
		plinth::cpa = cpa.get();
		plinth::internal::read_configuration();
		// The global only borrows the object that the fixture owns, so it is cleared before it
		// could outlast it.
		plinth::cpa = nullptr;
	}
	// What a game sets before the static start, as the default tree expects it.
	void set_game_values()
	{
		// These keys have no fixed default: whatever the variable holds before the read becomes
		// the default, so "Title" set here comes out as "Title" in the tree.
		plinth::window_title = "Title";
		plinth::organisation_name = "Org";
		plinth::game_name = "Game";
		plinth::logging = false;
		plinth::error_level = 1;
	}
	// The tree made by the read is held by a bare global pointer, so it is freed here and the
	// pointer cleared; otherwise the next test would start with a dangling one.
	void TearDown() override
	{
		delete plinth::plinth_json;
		plinth::plinth_json = nullptr;
	}

	// The order of these members matters: cwd is built from dir's path, and since destruction runs
	// backwards, the archive goes first, then cwd, then the folder itself.
	test_support::Temp_Dir dir;
	test_support::Scoped_Cwd cwd{dir.path()};
	std::unique_ptr<util::CPA> cpa;
};

// Every engine key with its default, as the tree holds them after reading no file.
const char *const default_tree =
	R"({)" "\n"
	R"(	"plinth": {)" "\n"
	R"(		"gfx": {)" "\n"
	R"(			"opengl": true,)" "\n"
	R"(			"colours": {)" "\n"
	R"(				"black.r": 0,)" "\n"
	R"(				"black.g": 0,)" "\n"
	R"(				"black.b": 0,)" "\n"
	R"(				"black.a": 255,)" "\n"
	R"(				"white.r": 255,)" "\n"
	R"(				"white.g": 255,)" "\n"
	R"(				"white.b": 255,)" "\n"
	R"(				"white.a": 255,)" "\n"
	R"(				"magenta.r": 255,)" "\n"
	R"(				"magenta.g": 0,)" "\n"
	R"(				"magenta.b": 255,)" "\n"
	R"(				"magenta.a": 255,)" "\n"
	R"(				"transparent.r": 0,)" "\n"
	R"(				"transparent.g": 0,)" "\n"
	R"(				"transparent.b": 0,)" "\n"
	R"(				"transparent.a": 0,)" "\n"
	R"(				"interface_bg.r": 50,)" "\n"
	R"(				"interface_bg.g": 150,)" "\n"
	R"(				"interface_bg.b": 200,)" "\n"
	R"(				"interface_bg.a": 255,)" "\n"
	R"(				"interface_highlight.r": 50,)" "\n"
	R"(				"interface_highlight.g": 200,)" "\n"
	R"(				"interface_highlight.b": 250,)" "\n"
	R"(				"interface_highlight.a": 255,)" "\n"
	R"(				"interface_text.r": 255,)" "\n"
	R"(				"interface_text.g": 255,)" "\n"
	R"(				"interface_text.b": 255,)" "\n"
	R"(				"interface_text.a": 255,)" "\n"
	R"(				"interface_text_shadow.r": 0,)" "\n"
	R"(				"interface_text_shadow.g": 0,)" "\n"
	R"(				"interface_text_shadow.b": 0,)" "\n"
	R"(				"interface_text_shadow.a": 255,)" "\n"
	R"(				"interface_edit_fg.r": 0,)" "\n"
	R"(				"interface_edit_fg.g": 0,)" "\n"
	R"(				"interface_edit_fg.b": 0,)" "\n"
	R"(				"interface_edit_fg.a": 255,)" "\n"
	R"(				"interface_edit_bg.r": 255,)" "\n"
	R"(				"interface_edit_bg.g": 255,)" "\n"
	R"(				"interface_edit_bg.b": 255,)" "\n"
	R"(				"interface_edit_bg.a": 255)" "\n"
	R"(			},)" "\n"
	R"(			"create_depth_buffer": false,)" "\n"
	R"(			"create_stencil_buffer": false,)" "\n"
	R"(			"depth_buffer_size.w": -1,)" "\n"
	R"(			"depth_buffer_size.h": -1,)" "\n"
	R"(			"scale_mouse_cursor": false,)" "\n"
	R"(			"hide_window": false,)" "\n"
	R"(			"notification_duration": 3000,)" "\n"
	R"(			"notification_fade_duration": 500,)" "\n"
	R"(			"tile_size": 16,)" "\n"
	R"(			"cursor_hotspot.x": 0,)" "\n"
	R"(			"cursor_hotspot.y": 0)" "\n"
	R"(		},)" "\n"
	R"(		"misc": {)" "\n"
	R"(			"window_title": "Title",)" "\n"
	R"(			"organisation_name": "Org",)" "\n"
	R"(			"game_name": "Game",)" "\n"
	R"(			"logging": false,)" "\n"
	R"(			"logic_rate": 60,)" "\n"
	R"(			"use_cwd": false,)" "\n"
	R"(			"log_tags": true,)" "\n"
	R"(			"error_level": 1,)" "\n"
	R"(			"devsettings_num_rows": 6,)" "\n"
	R"(			"devsettings_max_width": 100,)" "\n"
	R"(			"debug": false)" "\n"
	R"(		},)" "\n"
	R"(		"audio": {)" "\n"
	R"(			"music_volume": 1.000000,)" "\n"
	R"(			"sfx_volume": 1.000000,)" "\n"
	R"(			"samplerate": 0)" "\n"
	R"(		},)" "\n"
	R"(		"input": {)" "\n"
	R"(			"fullscreen_key": 1073741892,)" "\n"
	R"(			"devsettings_key": 1073741890,)" "\n"
	R"(			"convert_directions_to_focus_events": true,)" "\n"
	R"(			"mouse_button_repeats": true,)" "\n"
	R"(			"mouse_button_repeat_max_movement": -1,)" "\n"
	R"(			"allow_dpad_below": true,)" "\n"
	R"(			"force_tablet": false)" "\n"
	R"(		})" "\n"
	R"(	})" "\n"
	"}";

} // namespace

// The whole tree is compared as text, so the order of the keys, the tabs and the number formats
// count as much as the values. A new engine key has to be added to default_tree at the place where
// it is written out.
TEST_F(Config_Test, WithoutAFileEveryKeyTakesItsDefault)
{
	set_game_values();
	// Both start out wrong on purpose, so the checks below pass only if the read resets them.
	// Neither has a key of its own in the tree.
	plinth::key_l = 0;
	plinth::dpad_below = true;
	read(std::nullopt);

	EXPECT_EQ(plinth::plinth_json->get_root()->to_json(0), default_tree);
	EXPECT_EQ(plinth::logic_rate, 60);
	EXPECT_EQ(plinth::tile_size, 16);
	EXPECT_EQ(plinth::interface_bg.r, 50);
	EXPECT_EQ(plinth::interface_bg.g, 150);
	EXPECT_EQ(plinth::interface_bg.b, 200);
	EXPECT_EQ(plinth::interface_bg.a, 255);
	// SDL builds such key codes as the scancode plus 2 to the power of 30. F11 has scancode 68,
	// which gives the 1073741892 seen in the tree, and F9 has 66.
	EXPECT_EQ(plinth::fullscreen_key, SDLK_F11);
	EXPECT_EQ(plinth::devsettings_key, SDLK_F9);
	EXPECT_EQ(plinth::notification_duration, 3000);
	EXPECT_EQ(plinth::depth_buffer_size.w, -1);
	EXPECT_DOUBLE_EQ(plinth::music_volume, 1.0);
	EXPECT_TRUE(plinth::log_tags);
	EXPECT_TRUE(plinth::opengl);
	EXPECT_EQ(plinth::key_l, SDLK_LEFT);
	EXPECT_FALSE(plinth::dpad_below);
	EXPECT_EQ(plinth::game_name, "Game");

	// The tree follows the variables it is bound to.
	plinth::tile_size = 32;
	// The node keeps the text it was created with, while as_int goes to the bound variable. After
	// the assignment the two therefore differ, 16 against 32.
	EXPECT_EQ(plinth::plinth_json->get_root()->find("plinth>gfx>tile_size")->value, "16");
	EXPECT_EQ(plinth::plinth_json->get_root()->find("plinth>gfx>tile_size")->as_int(), 32);
	EXPECT_TRUE(plinth::plinth_json->get_root()->find("plinth>misc>game_name")->read_only);
	EXPECT_FALSE(plinth::plinth_json->get_root()->find("plinth>misc>logic_rate")->read_only);
}

// Mixes keys that are present, absent, unknown and of the wrong type in one file, to show that
// each is settled on its own.
TEST_F(Config_Test, FileValuesOverrideDefaults)
{
	plinth::game_name = "Game";
	plinth::error_level = 2;
	read(R"({"plinth": {"gfx": {"colours": {"black.a": 128}, "opengl": false}, "misc": {"game_name": "Other", "logic_rate": 30, "debug": "true"}, "extra": 1}})");
	// A colour is stored as four separate keys, so giving just the alpha leaves the other channels
	// at their defaults.
	EXPECT_EQ(plinth::black.r, 0);
	EXPECT_EQ(plinth::black.a, 128);
	EXPECT_EQ(plinth::white.a, 255);
	// The file wins over the name set beforehand, although the node for this key is marked
	// read-only.
	EXPECT_EQ(plinth::game_name, "Other");
	EXPECT_EQ(plinth::logic_rate, 30);
	EXPECT_FALSE(plinth::debug) << "only the bare word true is true";
	// The file says false here, yet the value stays true: this key is not taken from the file.
	EXPECT_TRUE(plinth::opengl);
	// With no entry in the file, the value set before the read survives.
	EXPECT_EQ(plinth::error_level, 2);
	EXPECT_NE(plinth::plinth_json->get_root()->find("plinth>extra"), nullptr);
	// Ten colours of four channels make 40. The "black.a" from the file is reused and not added a
	// second time.
	EXPECT_EQ(plinth::plinth_json->get_root()->find("plinth>gfx>colours")->children.size(), 40u);
}

TEST_F(Config_Test, ABrokenFileIsAnEmptyOne)
{
	set_game_values();
	// The text stops with three braces still open. The 30 stands before the break but is dropped
	// too, so nothing is taken from a file that parses only in part.
	read(R"({"plinth": {"misc": {"logic_rate": 30)");
	EXPECT_EQ(plinth::logic_rate, 60);
	EXPECT_EQ(plinth::plinth_json->get_root()->to_json(0), default_tree);
}
