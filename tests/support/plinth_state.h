// The engine front end's state kept apart from each test: `Saved_Plinth_State` copies every
// variable of "core/plinth_state.h" when it is made and puts them all back when it goes, and
// `Plinth_Test` is the test fixture that holds one for the length of each test. Objects the
// variables point to are not copied: a test deletes what it made, and the pointers come back as
// they were (so a test whose engine stages make objects the engine keeps, such as the
// configuration document, leaves the state alone). `Scoped_Plinth_Args` sets the engine's
// argument list for a scope.
#pragma once

#include "core/plinth_state.h"
#include "lattice/lattice_event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace test_support {

// Every variable of the front end's state but the palette, which is an array.
inline auto plinth_variables()
{
	using namespace zin::plinth;
	return std::tie(argc, argv, window_title, organisation_name, game_name, logging, log_tags, error_level, debug,
		force_tablet, use_cwd, logic_rate, cpa, cpa_data_size, cpa_pointer_to_data, cpa_extra_bytes_after_exe_data,
		plinth_json, guis, pushed_events, lattice_event, focus_event, timer_event_id, widget_sfx, music, font,
		font_name, font_size, get_way_points, joystick_disconnect_callback, last_mouse_event, joystick_was_connected,
		joy_lb, joy_rb, quitting, waiting_for_resize, waiting_for_fullscreen_change, key_l, key_r, key_u, key_d,
		fullscreen_key, devsettings_key, convert_directions_to_focus_events, mouse_button_repeats, allow_dpad_below,
		mouse_button_repeat_max_movement, dpad_below, dpad_enabled, joystick_activate_threshold,
		joystick_deactivate_threshold, samplerate, music_volume, sfx_volume, opengl, adapter, refresh_rate,
		hide_window, scale_mouse_cursor, cursor_hotspot, z_add, black_bar_percent, screen_offset, scale,
		real_screen_size, screen_size, tile_size, depth_buffer_size, create_depth_buffer, create_stencil_buffer,
		default_shader, model_shader, appear_shader, current_shader, palette_size, black, white, magenta,
		transparent, interface_bg, interface_highlight, interface_text, interface_text_shadow, interface_edit_fg,
		interface_edit_bg, notification_duration, notification_fade_duration, devsettings_num_rows,
		devsettings_max_width, using_screen_shake, screen_shake_save);
}

class Saved_Plinth_State {
public:
	Saved_Plinth_State() : values(plinth_variables())
	{
		std::copy(std::begin(zin::plinth::palette), std::end(zin::plinth::palette), palette.begin());
	}
	~Saved_Plinth_State()
	{
		plinth_variables() = values;
		std::copy(palette.begin(), palette.end(), std::begin(zin::plinth::palette));
	}
	Saved_Plinth_State(const Saved_Plinth_State &) = delete;
	Saved_Plinth_State &operator=(const Saved_Plinth_State &) = delete;

private:
	using Values = decltype(std::apply([](auto &...v) { return std::tuple(v...); }, plinth_variables()));
	Values values;
	std::array<SDL_Color, std::size(zin::plinth::palette)> palette;
};

// A test whose changes to the front end's state end with it.
class Plinth_Test : public testing::Test {
private:
	Saved_Plinth_State saved;
};

// Sets `zin::plinth::argc` and `argv` to a program name followed by `args` for the length of a
// scope.
class Scoped_Plinth_Args {
public:
	explicit Scoped_Plinth_Args(std::vector<std::string> args, std::string program = "game")
		: strings(std::move(args)), old_argc(zin::plinth::argc), old_argv(zin::plinth::argv)
	{
		strings.insert(strings.begin(), std::move(program));
		for (std::string &s : strings) {
			pointers.push_back(s.data());
		}
		pointers.push_back(nullptr);
		zin::plinth::argc = int(strings.size());
		zin::plinth::argv = pointers.data();
	}
	~Scoped_Plinth_Args()
	{
		zin::plinth::argc = old_argc;
		zin::plinth::argv = old_argv;
	}
	Scoped_Plinth_Args(const Scoped_Plinth_Args &) = delete;
	Scoped_Plinth_Args &operator=(const Scoped_Plinth_Args &) = delete;

private:
	std::vector<std::string> strings;
	std::vector<char *> pointers;
	int old_argc;
	char **old_argv;
};

} // namespace test_support
