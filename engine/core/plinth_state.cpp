// Definitions of the engine front end's module state (see plinth_state.h). Values here are the
// ones a program starts with; the static start resets its own share of them.
#include "core/plinth_state.h"

#include "lattice/lattice_event.h"

namespace zin::plinth {

// Gives storage and start values to the settings and shared objects that the engine's modules read
// and write directly. There are no accessors, locks or change notices, so a new value takes effect
// when a reader next looks at it. Logging takes its tag, threshold and debug switch from here, and
// the per-user folder path is built from the organisation and game names. The one function appends
// to the event queue defined among these variables.
int argc = 0;
char **argv = nullptr;
std::string window_title;
// While this is empty, appdata_dir leaves the organisation level out of the path.
std::string organisation_name;
std::string game_name;
bool logging = false;

bool log_tags = false;
int error_level = 1;
bool debug = false;
bool force_tablet = false;
bool use_cwd = false;
int logic_rate = 0;

util::CPA *cpa = nullptr;
int cpa_data_size = 0;
void *cpa_pointer_to_data = nullptr;
int cpa_extra_bytes_after_exe_data = 0;
util::JSON *plinth_json = nullptr;

// The elements are plain pointers, so removing one from the vector does not delete the screen.
std::vector<gui::GUI *> guis;
// Holding events by value needs the complete class, which the header only declares; hence the
// include of lattice_event.h above.
std::vector<Lattice_Event> pushed_events;
Lattice_Event *lattice_event = nullptr;
input::Focus_Event *focus_event = nullptr;
int timer_event_id = -1;

audio::MML *widget_sfx = nullptr;
audio::MML *music = nullptr;

gfx::Font *font = nullptr;
std::string font_name = "font.ttf";
int font_size = 8;

std::vector<util::Way_Point> (*get_way_points)(util::Point<int> start) = nullptr;
void (*joystick_disconnect_callback)() = nullptr;

uint32_t last_mouse_event = 0;
bool joystick_was_connected = false;
bool joy_lb = false, joy_rb = false;
bool quitting = false;
bool waiting_for_resize = false;
bool waiting_for_fullscreen_change = false;

// These are SDL keycodes, not scancodes. The arrow keys' codes have bit 30 set, so they do not fit
// a 16-bit type.
int key_l = SDLK_LEFT, key_r = SDLK_RIGHT, key_u = SDLK_UP, key_d = SDLK_DOWN;
// Zero equals SDLK_UNKNOWN, so neither variable names a key until one is assigned.
int fullscreen_key = 0, devsettings_key = 0;
bool convert_directions_to_focus_events = false;
bool mouse_button_repeats = false;
bool allow_dpad_below = false;
int mouse_button_repeat_max_movement = 0;
bool dpad_below = false, dpad_enabled = false;
float joystick_activate_threshold = 0.0f, joystick_deactivate_threshold = 0.0f;

int samplerate = 0;
double music_volume = 0.0;
double sfx_volume = 0.0;

bool opengl = true;
int adapter = 0;
int refresh_rate = 0;
bool hide_window = false;
bool scale_mouse_cursor = false;
util::Point<int> cursor_hotspot;
float z_add = 0.0f;
float black_bar_percent = 0.0f;
util::Point<int> screen_offset;
// Zero until assigned, so any division by it must wait until then.
float scale = 0.0f;
util::Size<int> real_screen_size;
util::Size<int> screen_size;
int tile_size = 0;
util::Size<int> depth_buffer_size;
bool create_depth_buffer = false;
bool create_stencil_buffer = false;

gfx::Shader *default_shader = nullptr;
gfx::Shader *model_shader = nullptr;
gfx::Shader *appear_shader = nullptr;
gfx::Shader *current_shader = nullptr;

// The empty braces zero the alpha too, so each entry is fully transparent black until it is
// filled.
SDL_Color palette[256] = {};
int palette_size = 0;

// The configuration's defaults, so that drawing before (or without) the configuration is right.
SDL_Color black{0, 0, 0, 255}, white{255, 255, 255, 255}, magenta{255, 0, 255, 255}, transparent{0, 0, 0, 0};
SDL_Color interface_bg{50, 150, 200, 255}, interface_highlight{50, 200, 250, 255}, interface_text{255, 255, 255, 255};
SDL_Color interface_text_shadow{0, 0, 0, 255};
SDL_Color interface_edit_fg{0, 0, 0, 255}, interface_edit_bg{255, 255, 255, 255};

int notification_duration = 0;
int notification_fade_duration = 0;
int devsettings_num_rows = 0;
int devsettings_max_width = 0;

bool using_screen_shake = false;
util::Point<float> screen_shake_save;

// Appending may reallocate the vector, so pointers, references and iterators into pushed_events
// must not be kept across this call.
void push_event(Lattice_Event event)
{
	pushed_events.push_back(event);
}

} // namespace zin::plinth
