// The framework's one global object and the game clock. `trestle::Globals` owns the game modes and
// the running game, holds the key and controller bindings, the standard sprites, sounds, shaders,
// colours and translations the framework shares, registers the framework's tunable values under
// "trestle>globals>" in the engine configuration, and runs the mini pause: the in-game quit
// question or a notice, during which the game clock `get_ticks` stands still and the game modes
// get no input. The class is abstract: the game derives its global object, supplies the screens
// and dialogs the framework asks for, creates the one instance after `trestle::start` and stores
// it in `trestle::globals`; `trestle::end` deletes it. Main thread only.
#pragma once

#include "core/geometry.h"
#include "core/translation.h"
#include "gfx/shader.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/tiles.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class Lattice_Event;

namespace zin::audio {
class MML;
class Sound;
} // namespace zin::audio

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace trestle {

class Area_Game;
class Game;
class Map_Entity;
class Object_Interface;
class Omnipresent_Game;
class Spell_Interface;
class Step;

// The key code of the framework's own quit key, which no keyboard sends: the overlay's "x" corner
// queues it, and the main loop and the leader's input step open the quit question on it.
constexpr int KEY_FAKE_QUIT = 1000000;

enum Dialogue_Type {
	DIALOGUE_SPEECH = 0,  // speech window, text typed out
	DIALOGUE_MESSAGE = 1, // message window, each page shown whole
};

enum Dialogue_Position {
	DIALOGUE_AUTO = 0,
	DIALOGUE_TOP = 1,
	DIALOGUE_BOTTOM = 2,
};

class Globals {
public:
	// The running game (its own header, "rpg_framework/instance.h").
	class Instance;

	// Loads the standard sprites ("poison" and "dpad" may be missing), shaders and sounds, makes
	// the work and noise images, registers the configuration keys (keeping values already there)
	// and sets the default bindings. Throws `zin::util::Error` when another resource can't load.
	// Needs the engine started.
	Globals();
	// Deletes what it owns (sprites, shaders, sounds, item and named sounds, the catalogues, the
	// running game, images, translations) and removes exactly the configuration keys the
	// constructor registers; keys the game registered are the game's to remove.
	virtual ~Globals();
	Globals(const Globals &) = delete;
	Globals &operator=(const Globals &) = delete;

	// ---- What the game supplies ----
	// Pushes the title screen; false when none was pushed (the main loop then ends).
	virtual bool add_title_gui() = 0;
	// Shows a dialogue; `monitor` and every step of `next_dialogue_monitors` are told when it
	// ends, and the list is emptied.
	virtual void do_dialogue(std::string tag, std::string text, Dialogue_Type type, Dialogue_Position position,
		Step *monitor) = 0;
	// Whether a dialogue runs in `mode`.
	virtual bool dialogue_active(Game *mode, bool started_only, bool include_done) = 0;
	// A modal yes/no question. `callback` gets a record whose first byte is true for the first
	// button and whose second byte is true when the question was cancelled.
	virtual void add_yes_no_gui(std::string text, bool escape_cancels, bool first_selected,
		void (*callback)(void *), void *data) = 0;
	// A modal notice; `callback` gets a record whose first two bytes are zero.
	virtual void add_notification_gui(std::string text, void (*callback)(void *), void *data) = 0;
	// The top-left corner of an on-screen button; (0, 0) here.
	virtual zin::util::Point<int> get_onscreen_button_position(Onscreen_Button button);
	// Draws a party member's status mark other than poison; nothing here.
	virtual void draw_custom_status(Map_Entity *entity, int status, zin::util::Point<float> position);
	virtual bool can_walk() = 0;
	virtual bool title_gui_is_top() = 0;
	// Once per logic tick, before the engine's update; nothing here.
	virtual void run();
	// Releases the work and noise images.
	virtual void lost_device();
	// Makes the work image again, then the noise image.
	virtual void found_device();
	// A stick event as a four-way direction, -1, 0 or 1 in each of x and y.
	virtual void get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y) = 0;
	// Whether the back arrow is offered: the system back key, the right mouse button and the
	// top-left touch corner act only then.
	virtual bool should_show_back_arrow() = 0;

	// ---- Mini pause and game clock ----
	// Opens the mini pause: the quit question, or with `controller_lost` the controller-lost
	// notice, or with `notice` the notice of text 392. Nothing while no game runs, while it is
	// already open, or within 100 ms of the end of the last one. Plays the button sound, freezes
	// the game clock, pauses sound effects and turns directions into focus events for the dialog.
	void mini_pause(bool controller_lost, bool notice);
	// Whether the mini pause is open; false whenever no game runs.
	static bool is_mini_paused();
	// Ends the mini pause, quitting to the title screen first with `quit_game` (direction input
	// then stays converted to focus events, for the title's menus).
	void quit(bool quit_game);
	// The game clock in ms: the engine's clock while no game runs; otherwise the engine's clock
	// minus all time spent in mini pauses, standing still during one. Unsigned 32-bit arithmetic.
	static uint32_t get_ticks();

	// (Re)loads "text/" + `language` + ".utf8" and "text/English.utf8". Throws `zin::util::Error`
	// when either is missing, keeping the tables it had.
	void load_translation();
	// The text of `id` in the current language.
	std::string translate(int id) const;
	// A translated text used as a format, filled in with typed arguments; a translation whose
	// conversions don't fit the arguments falls back to the English text (texts are data, never
	// printf formats).
	std::string format_translation(int id, std::initializer_list<zin::util::Format_Arg> args) const;
	// The separator between a speaker's name and the text: " : " in French, else ": ".
	std::string tag_end() const;
	void add_next_dialogue_monitor(Step *step);
	// A new work image of the window's size, with a depth buffer; the old one is the caller's.
	void create_work_image();
	// The noise bytes are drawn once, from a generator of their own seeded with 0, so the noise is
	// the same on every run and the engine's streams don't move. Makes `noise_image` over them (the
	// image does not own them).
	void create_noise();

	// ---- Fields (the game reads and writes them directly) ----
	// Steps between random battles; the game registers these two under "trestle>globals>" (these
	// are its defaults).
	int min_battle_steps = 15;
	int max_battle_steps = 30;
	int max_gold = 9999;
	int gameover_timeout = 10000;   // ms
	int gameover_fade_time = 2500;  // ms
	// New game: tile, facing and sprite name of each party member, by party index.
	std::vector<zin::util::Point<int>> start_positions;
	std::vector<Direction> start_directions;
	std::vector<std::string> extra_names;
	std::vector<zin::audio::Sound *> item_sounds;               // by item id; owned
	std::map<std::string, zin::audio::Sound *> named_sounds;   // owned
	// The game's catalogues, owned: the spell ranks (null when the game has no spells) and the
	// objects.
	Spell_Interface *spell_interface = nullptr;
	Object_Interface *object_interface = nullptr;
	SDL_Color red_triangle_colour{};
	SDL_Color gameover_fade_colour{};
	Instance *instance = nullptr; // the running game, owned; null while none runs

	zin::gfx::Sprite *poison_sprite = nullptr; // null when missing
	zin::gfx::Sprite *dpad_sprite = nullptr;   // null when missing
	zin::gfx::Sprite *cursor_sprite = nullptr;
	zin::gfx::Sprite *red_triangle_sprite = nullptr;
	zin::gfx::Sprite *red_x_sprite = nullptr;
	zin::gfx::Sprite *water_ripple_sprite = nullptr;

	// The default vertex stage; `enemy_die_shader` owns it and `pixelate_shader` shares it. There
	// is no Direct3D stage on this platform.
	zin::gfx::Shader::D3D_Vertex_Shader *d3d_default_vertex_shader = nullptr;
	zin::gfx::Shader::OpenGL_Shader *opengl_default_vertex_shader = nullptr;
	zin::gfx::Shader *enemy_die_shader = nullptr;
	zin::gfx::Shader *pixelate_shader = nullptr;

	zin::gfx::Image *work_image = nullptr;  // window-sized scratch render target, owned
	zin::gfx::Image *noise_image = nullptr; // 256 x 256 random bytes, owned
	unsigned char *noise_data = nullptr;    // 256 x 256 x 4 bytes behind it, owned
	// Drawn under map entities and fighters; the game loads and deletes it.
	zin::gfx::Image *shadow_image = nullptr;

	SDL_Color enemy_death_tint{};
	SDL_Color poison_attack_colour{};
	SDL_Color poison_attack_shadow{};
	SDL_Color helpful_attack_colour{};
	SDL_Color helpful_attack_shadow{};
	SDL_Color regular_attack_colour{};
	SDL_Color regular_attack_shadow{};
	SDL_Color strong_attack_colour{};
	SDL_Color strong_attack_shadow{};

	zin::audio::MML *chest_sfx = nullptr;
	zin::audio::MML *battle_start_sfx = nullptr;
	zin::audio::MML *hit_sfx = nullptr;
	zin::audio::MML *enemy_die_sfx = nullptr;
	zin::audio::MML *boss_die_sfx = nullptr;
	zin::audio::MML *enemy_attack_sfx = nullptr;
	zin::audio::MML *poison_sfx = nullptr;
	zin::audio::MML *levelup_sfx = nullptr;
	zin::audio::MML *button_sfx = nullptr; // keeps playing while sound effects are paused
	zin::audio::MML *gameover_music = nullptr;

	// The game modes, owned, each null when absent. The active one is the first present of
	// battle, menu, shop, exploration; the overlay runs beside it while the main loop runs.
	Area_Game *area_game = nullptr;
	Game *battle_game = nullptr;
	Omnipresent_Game *omnipresent_game = nullptr;
	Game *menu_game = nullptr;
	Game *shop_game = nullptr;

	// Bindings: SDL key codes and SDL game-controller buttons.
	int key_action, key_b1, key_b2, key_b3, key_b4, key_back, key_pause, key_menu, key_switch, key_cancel,
		key_confirm, key_l, key_r, key_u, key_d;
	int joy_action, joy_b1, joy_b2, joy_b3, joy_b4, joy_back, joy_pause, joy_menu, joy_switch, joy_cancel,
		joy_confirm;

	double onscreen_controls_alpha = 0.333;
	bool rumble_enabled = true;
	bool use_onscreen_controller = false;
	bool no_red_triangle = false;

	zin::util::Translation *translation = nullptr;         // owned
	zin::util::Translation *english_translation = nullptr; // owned
	std::string language = "English";

	// Set when the player asked to quit: the main loop ends once nothing runs.
	bool quit_requested = false;
	// The pause key, the controller's pause button and the "x" corner may open the quit question.
	bool pause_key_enabled = true;
	// The back corner, the system back key and the right button send `key_cancel`.
	bool back_is_cancel = false;
	// A screen waits for a key or button binding: a touch in a corner then presses nothing.
	bool binding_keys = false;

	// Steps told when the next dialogue ends; not owned.
	std::vector<Step *> next_dialogue_monitors;

private:
	void release_resources();
	void register_configuration();
	void unregister_configuration();
	void load_shaders();
};

// The one global object; set by the game, deleted by `trestle::end`.
extern Globals *globals;

// Mini-pause state. A new running game resets `mini_paused`, `mini_pause_total` and
// `next_mini_pause_can_start`.
extern bool mini_paused;
extern uint32_t mini_pause_start;          // engine clock when the open mini pause began
extern uint32_t mini_pause_total;          // ms spent in all finished mini pauses
extern uint32_t next_mini_pause_can_start; // engine clock; no mini pause opens before it
extern bool old_convert_directions_to_focus_events;

// The callback the mini pause gives its dialogs: the first button of a question that was not
// cancelled quits to the title screen; anything else resumes.
void quit_callback(void *data);

} // namespace trestle
