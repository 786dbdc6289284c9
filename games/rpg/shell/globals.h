// Bramblet's one global object, `Globals`, derived from the framework's: it loads and owns the
// resources every screen, step and battle shares (the global resource set: shaders, two fonts
// with inline glyphs, window and interface images, portraits, sprites, sound effects, samples,
// the blurred fire frames, a fixed table of random numbers, the credits music and the maker's
// logo), holds the save slot in use, and answers the framework's game-specific questions (the
// title screen, dialogs, the on-screen controller layout, walking, stick directions, the back
// arrow, magic-point regeneration each tick, and recovery after a lost graphics device). The
// title, the dialogs and the practice page are the screens', above the shell, and the exploration
// mode is the top library's: the questions about them are answered by the classes that derive from
// this one there (`Screen_Globals` in rpg/screens/screen_globals.h, `Play_Globals` in
// rpg/play/play_globals.h), which the entry function makes.
// Made once by the entry function after the framework started; `trestle::end` deletes it.
#pragma once

#include "core/json.h"
#include "rpg_framework/globals.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zin::audio {
class Sample;
}
namespace zin::gfx {
class Font;
class TTF;
}

namespace bramblet {

class Object_Interface;

class Globals : public trestle::Globals {
public:
	// Bramblet's running game (instance.h).
	class Instance;

	// Loads the whole resource set in its fixed order and registers
	// "trestle>globals>max_battle_steps" (30) and "trestle>globals>min_battle_steps" (15). Any
	// resource that can't be loaded throws `zin::util::Error` and nothing is kept. Needs the
	// framework started.
	Globals();
	// Releases everything and removes the two configuration keys.
	~Globals() override;

	// Makes the exploration mode the framework's (replacing one left over) and starts play, in
	// `saved_area` (the area a save was made in, read while this runs) or with null in a new game's
	// first area; the running game and the slot in use are already set. What building the area
	// throws passes to the caller with no exploration mode left behind.
	virtual void start_exploration(zin::util::JSON::Node *saved_area) = 0;

	void do_dialogue(std::string tag, std::string text, trestle::Dialogue_Type type,
		trestle::Dialogue_Position position, trestle::Step *monitor) override;
	bool dialogue_active(trestle::Game *mode, bool started_only, bool include_done) override;
	// The d-pad in the bottom-left corner and the four buttons as a diamond in the bottom-right,
	// half a tile from the edges; (0, 0) for anything else or without the pad's sprite.
	zin::util::Point<int> get_onscreen_button_position(trestle::Onscreen_Button button) override;
	// No screen is open and the game's state lets the lead walk; in a battle, only while a move is
	// entered (the direction presses are the move's).
	bool can_walk() override;
	// Magic-point regeneration: every full million points past the first million gives each
	// living member one point (up to its maximum), or nothing while the pause menu is open.
	void run() override;
	void lost_device() override;
	void found_device() override;
	void get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y) override;
	// With no screen open: not while a dialogue runs in the battle or, without one, the exploration
	// mode. With a screen open: true here; the screens' class answers for their dialogs.
	bool should_show_back_arrow() override;

	// Blurred copies of every frame of the three fire sprites, at the window's scale.
	void blur_fire();
	// A sound effect ("melee" for "sfx/melee.mml") or sample ("laugh.flac"); null for none.
	zin::audio::Sound *sound(const std::string &name) const;

	zin::gfx::Shader *alpha_shader = nullptr, *blur_shader = nullptr, *blur_banded_shader = nullptr,
					 *solid_colour_shader = nullptr, *heat_wave_shader = nullptr, *alpha_test_shader = nullptr;
	zin::gfx::TTF *bold_font = nullptr, *multi_font = nullptr;

	zin::gfx::Image *up_arrow = nullptr, *down_arrow = nullptr, *nomore = nullptr;
	zin::gfx::Image *speech_window = nullptr, *message_window = nullptr, *gui_window = nullptr,
					*battle_window = nullptr, *menu_window = nullptr, *shop_window = nullptr, *tip_window = nullptr,
					*tip_triangle = nullptr;
	std::array<zin::gfx::Image *, 4> profile_pics{};     // Pleasant, Tom, Tik, Wit
	std::array<zin::gfx::Image *, 4> direction_arrows{}; // left, right, up, down; glyphs 0 to 3
	zin::gfx::Image *coin = nullptr;
	std::array<zin::gfx::Image *, 8> button_images{};    // glyphs 240 to 247
	std::map<std::string, zin::gfx::Image *> mini_pics;  // "pleasant", "tom", "tik", "wit"
	zin::gfx::Image *mini_frame = nullptr, *active_frame = nullptr, *yellow_frame = nullptr;
	zin::gfx::Image *hourglass = nullptr, *ninja_star = nullptr, *random_axe = nullptr;
	// Big, medium and small; empty while the graphics device is lost.
	std::array<std::vector<zin::gfx::Image *>, 3> blurred_fire;
	zin::gfx::Image *defend_image = nullptr;

	zin::gfx::Sprite *hit_sprite = nullptr;
	std::array<zin::gfx::Sprite *, 3> fire_sprites{}; // big, medium, small
	zin::gfx::Sprite *coin_sprite = nullptr, *fast_sprite = nullptr, *dagger_sprite = nullptr;
	std::array<zin::gfx::Sprite *, 3> mult_sprites{};
	zin::gfx::Sprite *multi_check_checked = nullptr, *multi_check_unchecked = nullptr,
					 *multi_check_unchecked_selected = nullptr, *multi_check_checked_selected = nullptr;
	zin::gfx::Sprite *heal_sprite = nullptr, *turn_arrow = nullptr, *water_ripple = nullptr,
					 *water_ripple2 = nullptr;

	// The 53 effects and 10 samples in loading order, by the names `sound` takes.
	std::vector<std::string> sound_names;
	zin::audio::MML *error_sfx = nullptr;
	uint32_t last_error_sfx_time = 0; // game clock when the error sound last played

	int save_slot = -1;           // the slot in use, 0 to 2; -1 none
	bool autosave_loaded = false; // the game came from an autosave and was not saved since

	std::vector<int> random_table; // 2000 numbers, the same on every run
	int random_table_max = 999999999;

	zin::audio::MML *credits_music = nullptr;
	zin::gfx::Sprite *jellybean = nullptr;
	zin::gfx::Image *logo = nullptr;

private:
	zin::gfx::Image *image(const std::string &name);
	zin::gfx::Sprite *sprite(const std::string &name);
	void load_shaders();
	void load_fonts();
	void load_images();
	void load_sprites();
	void load_sounds();
	void unregister_keys();
	void clear_blurred_fire();

	std::vector<std::unique_ptr<zin::gfx::Image>> images;
	std::vector<std::unique_ptr<zin::gfx::Sprite>> sprites;
	std::vector<std::unique_ptr<zin::gfx::Shader>> shaders;
	std::vector<std::unique_ptr<zin::gfx::TTF>> fonts;
};

// The global object when it is Bramblet's; null otherwise.
Globals *game_globals();
// Plays the framework's button sound once; nothing without one.
void play_button_sound();
// The game's bold font; the engine's main font while the game's global object is not there.
zin::gfx::Font *bold_font();
// The engine's main font's line height; 0 before it is loaded.
int main_font_height();

// The fixed table: a generator of its own seeded with 0 (the engine's sequence for that seed),
// `count` draws from 0 to `max` (both included); the engine's streams don't move.
std::vector<int> make_random_table(int count, int max);

} // namespace bramblet
