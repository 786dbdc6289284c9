// What a game hands its widget set: the clock the widgets animate and time presses by, the action
// bindings, the two sounds, the selection cursor, the images and fonts of the game's look, and
// the few game services some widgets call (a message box, a save slot's summary, the shown name
// of an action, the magic points of the fighters). The widget set reads none of either game's
// globals: each game fills one record at start-up and sets it again whenever one of these
// changes (the player rebinds the action key, say). Widgets read the record when they act, so a
// change reaches every live widget at once.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Lattice_Event;

namespace zin::audio {
class Sound;
}
namespace zin::gfx {
class Font;
class Image;
class Shader;
class Sprite;
} // namespace zin::gfx

namespace widgets {

// What a save slot shows of its file.
struct Save_Summary {
	bool exists = false;           // a save file was found
	bool corrupt = false;          // the file failed to read
	std::string time_text;         // play time, or the text for a missing or damaged file
	std::string place_text;        // the area the save was made in
	std::optional<int> difficulty; // none when the file could not tell
};

// The fighters' current magic points in party order and the one choosing a move now (an index
// that need not be valid: the widgets check it).
struct Party_Magic {
	std::vector<int> magic_points;
	int active = -1;
};

struct Config {
	// The game clock in milliseconds; empty: the engine clock (`zin::util::get_ticks`).
	std::function<uint32_t()> ticks;
	// The pointer's last position in logical pixels, for the wheel over a list; empty: the last
	// pointer position the list itself was told of.
	std::function<zin::util::Point<float>()> mouse_position;

	// The action bindings: an SDL key code and a game controller button.
	int key_action = SDLK_RETURN;
	int joy_action = SDL_CONTROLLER_BUTTON_A;

	// Played once when a press completes; null plays nothing.
	zin::audio::Sound *button_sound = nullptr;
	// Played once when a selection or value moves; null: the engine's widget sound.
	zin::audio::Sound *widget_sound = nullptr;

	// The selection cursor beside the focused button or list row; null draws none.
	zin::gfx::Sprite *cursor = nullptr;
	// The 9-patch of window panels that have no image of their own, and of notices.
	zin::gfx::Image *window_image = nullptr;
	// A list's scroll arrows and the 9-patch and pointer of its row tips; null draws none.
	zin::gfx::Image *up_arrow = nullptr;
	zin::gfx::Image *down_arrow = nullptr;
	zin::gfx::Image *tip_window = nullptr;
	zin::gfx::Image *tip_triangle = nullptr;
	// Draws a texture's shape in the one colour of its "solid_colour" uniform, discarding clear
	// texels (shadows and outlines); null draws those copies tinted with the shadow colour.
	zin::gfx::Shader *solid_colour_shader = nullptr;
	// The widgets' text font; null: the engine's main font. Notices use `bold_font` (null: the
	// text font).
	zin::gfx::Font *font = nullptr;
	zin::gfx::Font *bold_font = nullptr;

	// Shows a row's description in a message box over the current screen.
	std::function<void(const std::string &text)> show_message;
	// The summary of a save slot's file; empty: every slot shows as empty.
	std::function<Save_Summary(int slot)> save_summary;
	// The shown name of an action stored by its English name; empty: the name as stored.
	std::function<std::string(const std::string &english)> action_name;
	// The running battle's fighters; empty (or no battle): combo lists keep their disabled rows.
	std::function<Party_Magic()> party_magic;
};

// The record in use; a default record until the game sets one.
const Config &config();
void set_config(Config config);

// Readings and actions through the record.
uint32_t ticks();
zin::gfx::Font *font();
// One line's width in the widgets' font with inline codes taken as codes (never below 0), and
// the font's height; both 0 without a font.
int text_width(const std::string &text);
int font_height();
void play_button_sound();
void play_widget_sound();
// Whether the event is a press (not a repeat) or a release of the action key or controller button.
bool is_action_down(const Lattice_Event *event);
bool is_action_up(const Lattice_Event *event);

} // namespace widgets
