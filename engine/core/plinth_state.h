// Module state of the engine front end `zin::plinth`: the engine's settings, the shared objects
// every module reaches (archive, configuration, screen stack, event objects, widget sound,
// music) and the values the graphics, input and audio modules publish for each other. One
// instance of each at namespace scope; the games and the framework read and write them directly.
// The state sits at the bottom of the engine so that every module may read it; the front end's
// start stages, router and frame steps that act on it live in engine/plinth ("plinth/plinth.h").
#pragma once

#include "core/geometry.h"
#include "core/way_point.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

class Lattice_Event;

namespace zin::util {
class CPA;
class JSON;
} // namespace zin::util

namespace zin::input {
class Focus_Event;
}
namespace zin::gui {
class GUI;
}
namespace zin::audio {
class MML;
}
namespace zin::gfx {
class Font;
class Shader;
} // namespace zin::gfx

namespace zin::plinth {

// Set by the game before the static start.
extern int argc;
extern char **argv;
extern std::string window_title;
extern std::string organisation_name;
extern std::string game_name;
extern bool logging;

extern bool log_tags;
extern int error_level;
extern bool debug;
extern bool force_tablet;
extern bool use_cwd;
extern int logic_rate;

extern util::CPA *cpa;
extern int cpa_data_size;
extern void *cpa_pointer_to_data;
extern int cpa_extra_bytes_after_exe_data;
extern util::JSON *plinth_json;

// The screen stack, bottom first; the last element is the top screen.
extern std::vector<gui::GUI *> guis;
// Events queued by game code for later routing, oldest first.
extern std::vector<Lattice_Event> pushed_events;
extern Lattice_Event *lattice_event;
extern input::Focus_Event *focus_event;
extern int timer_event_id;

extern audio::MML *widget_sfx;
extern audio::MML *music;

extern gfx::Font *font;
extern std::string font_name;
extern int font_size;

// The way-point provider of the path finder (installed by the framework): the way points that
// serve paths starting at a cell.
extern std::vector<util::Way_Point> (*get_way_points)(util::Point<int> start);
extern void (*joystick_disconnect_callback)();

extern uint32_t last_mouse_event;
extern bool joystick_was_connected;
extern bool joy_lb, joy_rb;
extern bool quitting;
extern bool waiting_for_resize;
extern bool waiting_for_fullscreen_change;

extern int key_l, key_r, key_u, key_d;
extern int fullscreen_key, devsettings_key;
extern bool convert_directions_to_focus_events;
extern bool mouse_button_repeats;
extern bool allow_dpad_below;
extern int mouse_button_repeat_max_movement;
extern bool dpad_below, dpad_enabled;
extern float joystick_activate_threshold, joystick_deactivate_threshold;

extern int samplerate;
extern double music_volume;
extern double sfx_volume;

// Always true in this build: OpenGL 2.1 is the only drawing back end.
extern bool opengl;
extern int adapter;
extern int refresh_rate;
extern bool hide_window;
extern bool scale_mouse_cursor;
extern util::Point<int> cursor_hotspot;
extern float z_add;
extern float black_bar_percent;
extern util::Point<int> screen_offset;
extern float scale;
extern util::Size<int> real_screen_size;
extern util::Size<int> screen_size;
extern int tile_size;
extern util::Size<int> depth_buffer_size;
extern bool create_depth_buffer;
extern bool create_stencil_buffer;

extern gfx::Shader *default_shader;
extern gfx::Shader *model_shader;
extern gfx::Shader *appear_shader;
extern gfx::Shader *current_shader;

extern SDL_Color palette[256];
extern int palette_size;

extern SDL_Color black, white, magenta, transparent;
extern SDL_Color interface_bg, interface_highlight, interface_text, interface_text_shadow;
extern SDL_Color interface_edit_fg, interface_edit_bg;

extern int notification_duration;
extern int notification_fade_duration;
extern int devsettings_num_rows;
extern int devsettings_max_width;

extern bool using_screen_shake;
extern util::Point<float> screen_shake_save;

// Queues a copy of `event` in `pushed_events`, for the front end's router to deliver after the
// window-system events (`pop_pushed_event`, "plinth/events.h").
void push_event(Lattice_Event event);

} // namespace zin::plinth
