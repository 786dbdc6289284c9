// The state of the running Glimmerfall program: the arena and its clock, the settings and the
// high-score table, the bindings, the sounds, images, fonts and text tables every screen shares,
// and the main loop's own flags. One `Shooter` lives for the length of `run`; the screens and the
// loop are handed it.
#pragma once

#include "shooter/files.h"

#include "arena/arena.h"
#include "arena/game_clock.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/ttf.h"
#include "core/geometry.h"
#include "core/translation.h"
#include "gfx/image.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glimmerfall {

struct Shooter;

// Where a test steps into a run of the program; every hook is optional.
struct Run_Hooks {
	// SDL has started, the window and the controllers not yet: virtual controllers attached
	// here are found at start-up.
	std::function<void()> sdl_started;
	// The start of every pass of the main loop, before its events are read.
	std::function<void(Shooter &)> pass_started;
	// A frame has been drawn and is about to be presented.
	std::function<void(Shooter &)> frame_drawn;
};

constexpr SDL_Color YELLOW{255, 216, 0, 255};

struct Shooter {
	Shooter();
	~Shooter();
	Shooter(const Shooter &) = delete;
	Shooter &operator=(const Shooter &) = delete;

	std::vector<std::string> orig_args; // the command line as received, program path first
	Run_Hooks hooks;

	// Settings: the volumes are the engine's (`zin::plinth`), rumble is the arena's.
	bool go_fullscreen = false; // the settings file asked for full screen
	Score_Table scores = default_scores();
	std::string user_folder;    // where config.txt and scores.txt live

	Engine_Arena_Services services;
	Arena arena{&services};
	Game_Clock clock;

	int key_back = SDLK_ESCAPE;
	int key_action = SDLK_RETURN;
	int joy_back = SDL_CONTROLLER_BUTTON_B;
	int joy_action = SDL_CONTROLLER_BUTTON_A;

	std::unique_ptr<zin::audio::MML> button_mml; // also sounds when the game pauses
	std::unique_ptr<zin::audio::MML> shot_normal;
	std::unique_ptr<zin::audio::MML> shot_big;
	std::unique_ptr<zin::audio::Sample> explosion_small;
	std::unique_ptr<zin::audio::Sample> powerup;
	std::unique_ptr<zin::gfx::Image> square; // the piece of the square enemies
	std::unique_ptr<zin::gfx::TTF> title_font;
	std::unique_ptr<zin::gfx::TTF> small_font;
	std::string language = "English";
	std::unique_ptr<zin::util::Translation> game_t;
	std::unique_ptr<zin::util::Translation> english_game_t;

	// The main loop's state.
	bool quit = false;              // leave the loop after this pass
	bool was_paused = false;        // the clock's state before the event being handled was routed
	bool save_the_settings = false; // a settings write is due at `save_settings_at` (game time)
	uint32_t save_settings_at = 0;
	zin::util::Size<int> last_screen_size; // the window size the fonts and images were made for

	// A screen text by its number.
	std::string text(int id) const;
	// Plays the button sound once.
	void play_button() const;
	// The settings and the table into their files.
	void write_settings() const;
	void write_scores() const;
	// Makes `title_font` and `small_font` for the current screen height.
	void load_fonts();
	// (Re)loads `game_t` and `english_game_t`.
	void load_translation();
	// Starts a game's arena with its sounds.
	void new_game();
	// Frees the arena and everything it owns; the score stays.
	void end_game();
	// Plays `name` (under "audio/mml/") as the looping music.
	void play_music(const std::string &name) const;
};

} // namespace glimmerfall
