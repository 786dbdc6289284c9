// Engine configuration: "plinth4.json" read at the static start, every engine key bound to its
// variable in a fixed order. A missing or broken file is no error: every key then takes its
// default, and the defaults are added to the tree, so the tree always shows the whole set.
#include "core/config.h"

#include "core/data.h"
#include "core/error.h"
#include "core/json.h"
#include "core/plinth_state.h"

namespace zin::plinth::internal {

namespace {

using util::JSON;

// `colour` points at the front end's own variable, so a write through the row changes the live
// colour; `default_value` fills each channel the file leaves out.
struct Colour_Key {
	const char *name;
	SDL_Color *colour;
	SDL_Color default_value;
};

// The caller owns the result and must delete it.
JSON *read_document()
{
	try {
		return new JSON("plinth4.json", false);
	}
	catch (util::Error &) {
		// An empty object rather than null, so that `read_configuration` can bind its keys the
		// same way with or without a file. The length 2 leaves out the literal's terminating zero.
		SDL_RWops *empty = SDL_RWFromConstMem("{}", 2);
		JSON *json = new JSON(empty);
		SDL_RWclose(empty);
		return json;
	}
}

// The type of `variable` picks the overload, since a non-const reference takes no conversion; the
// default is converted to fit, as with the SDLK_ constants passed for int keys.
void bind(JSON::Node *root, const std::string &path, bool &variable, bool default_value, bool read_only)
{
	variable = root->get_nested_bool(path, &variable, default_value, true, read_only);
}

void bind(JSON::Node *root, const std::string &path, int &variable, int default_value, bool read_only)
{
	variable = root->get_nested_int(path, &variable, default_value, true, read_only);
}

void bind(JSON::Node *root, const std::string &path, double &variable, double default_value, bool read_only)
{
	variable = root->get_nested_double(path, &variable, default_value, true, read_only);
}

// Takes no default of its own: the value the string holds on entry serves as one, so it must be
// set before the configuration is read. It is copied first because the variable itself is handed
// over by address.
void bind(JSON::Node *root, const std::string &path, std::string &variable, bool read_only)
{
	std::string default_value = variable;
	variable = root->get_nested_string(path, &variable, default_value, true, read_only);
}

void bind_colours(JSON::Node *root)
{
	const Colour_Key colours[] = {
		{"black", &black, {0, 0, 0, 255}},
		{"white", &white, {255, 255, 255, 255}},
		{"magenta", &magenta, {255, 0, 255, 255}},
		{"transparent", &transparent, {0, 0, 0, 0}},
		{"interface_bg", &interface_bg, {50, 150, 200, 255}},
		{"interface_highlight", &interface_highlight, {50, 200, 250, 255}},
		{"interface_text", &interface_text, {255, 255, 255, 255}},
		{"interface_text_shadow", &interface_text_shadow, {0, 0, 0, 255}},
		{"interface_edit_fg", &interface_edit_fg, {0, 0, 0, 255}},
		{"interface_edit_bg", &interface_edit_bg, {255, 255, 255, 255}},
	};
	for (const Colour_Key &c : colours) {
		// Each channel is a key of its own, such as "plinth>gfx>colours>interface_bg.r". A file
		// that sets only that one to 80 gives 80, 150, 200, 255, the other three coming from the
		// table.
		const std::pair<const char *, Uint8 SDL_Color::*> channels[] = {
			{".r", &SDL_Color::r}, {".g", &SDL_Color::g}, {".b", &SDL_Color::b}, {".a", &SDL_Color::a}};
		for (const auto &[suffix, member] : channels) {
			std::string path = std::string("plinth>gfx>colours>") + c.name + suffix;
			Uint8 &channel = c.colour->*member;
			channel = root->get_nested_byte(path, &channel, c.default_value.*member, true, false);
		}
	}
}

} // namespace

void read_configuration()
{
	// A repeated call replaces the whole tree, so node pointers taken from the old one must not be
	// kept. On a first call the pointer may be null, which delete accepts.
	delete plinth_json;
	plinth_json = read_document();
	JSON::Node *root = plinth_json->get_root();

	// OpenGL is the only back end of this build: the key is bound and shown, but the variable
	// keeps its true whatever the file says.
	root->get_nested_bool("plinth>gfx>opengl", &opengl, false, true, true);
	bind_colours(root);
	bind(root, "plinth>misc>window_title", window_title, true);
	bind(root, "plinth>misc>organisation_name", organisation_name, true);
	bind(root, "plinth>misc>game_name", game_name, true);
	bind(root, "plinth>gfx>create_depth_buffer", create_depth_buffer, false, false);
	bind(root, "plinth>gfx>create_stencil_buffer", create_stencil_buffer, false, false);
	bind(root, "plinth>gfx>depth_buffer_size.w", depth_buffer_size.w, -1, false);
	bind(root, "plinth>gfx>depth_buffer_size.h", depth_buffer_size.h, -1, false);
	bind(root, "plinth>gfx>scale_mouse_cursor", scale_mouse_cursor, false, false);
	bind(root, "plinth>gfx>hide_window", hide_window, false, true);
	bind(root, "plinth>audio>music_volume", music_volume, 1.0, false);
	bind(root, "plinth>audio>sfx_volume", sfx_volume, 1.0, false);
	bind(root, "plinth>audio>samplerate", samplerate, 0, true);
	// The four direction keys have no entry in the tree: the file can't change them, and each read
	// puts them back to the arrow keys.
	key_l = SDLK_LEFT;
	key_r = SDLK_RIGHT;
	key_u = SDLK_UP;
	key_d = SDLK_DOWN;
	bind(root, "plinth>input>fullscreen_key", fullscreen_key, SDLK_F11, false);
	bind(root, "plinth>input>devsettings_key", devsettings_key, SDLK_F9, false);
	bind(root, "plinth>input>convert_directions_to_focus_events", convert_directions_to_focus_events, true, false);
	bind(root, "plinth>input>mouse_button_repeats", mouse_button_repeats, true, false);
	bind(root, "plinth>input>mouse_button_repeat_max_movement", mouse_button_repeat_max_movement, -1, false);
	// Reset on each read and not bound; only `allow_dpad_below` has a key.
	dpad_below = false;
	bind(root, "plinth>input>allow_dpad_below", allow_dpad_below, true, false);
	bind(root, "plinth>input>force_tablet", force_tablet, false, false);
	bind(root, "plinth>gfx>notification_duration", notification_duration, 3000, false);
	bind(root, "plinth>gfx>notification_fade_duration", notification_fade_duration, 500, false);
	// The default is the variable's present value, so a setting made before the read stands when
	// the file lacks the key. On a second read that is whatever the first one left there.
	// `error_level` below works the same way.
	bind(root, "plinth>misc>logging", logging, logging, true);
	bind(root, "plinth>misc>logic_rate", logic_rate, 60, false);
	bind(root, "plinth>misc>use_cwd", use_cwd, false, false);
	bind(root, "plinth>misc>log_tags", log_tags, true, false);
	bind(root, "plinth>misc>error_level", error_level, error_level, false);
	bind(root, "plinth>gfx>tile_size", tile_size, 16, false);
	bind(root, "plinth>misc>devsettings_num_rows", devsettings_num_rows, 6, false);
	bind(root, "plinth>misc>devsettings_max_width", devsettings_max_width, 100, false);
	bind(root, "plinth>gfx>cursor_hotspot.x", cursor_hotspot.x, 0, false);
	bind(root, "plinth>gfx>cursor_hotspot.y", cursor_hotspot.y, 0, false);
	bind(root, "plinth>misc>debug", debug, false, false);
}

} // namespace zin::plinth::internal
