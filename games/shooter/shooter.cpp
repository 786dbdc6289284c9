// The shooter's shared services: texts, sounds, fonts and the files, and starting and ending a game.
#include "shooter/shooter.h"

#include "shooter/startup.h"

#include "arena/view.h"

#include "audio/audio.h"
#include "core/data.h"
#include "plinth/plinth.h"
#include "gfx/gfx.h"

namespace glimmerfall {

// Connects the screens and the main loop to the engine. Settings are collected from their live
// places when they are written, fonts and text tables are replaced as a whole, and a new game's
// arena borrows sounds that stay owned here.
Shooter::Shooter() = default;
Shooter::~Shooter() = default;

std::string Shooter::text(int id) const
{
	// Until `load_translation` has run there is no table, and every number gives "X".
	return game_t ? game_t->translate(id) : "X";
}

void Shooter::play_button() const
{
	if (button_mml) {
		button_mml->play(false);
	}
}

void Shooter::write_settings() const
{
	Settings settings;
	settings.music_volume = zin::plinth::music_volume;
	settings.sfx_volume = zin::plinth::sfx_volume;
	settings.rumble = arena.rumble_enabled;
	save_settings(user_folder, settings, zin::gfx::is_fullscreen());
}

void Shooter::write_scores() const
{
	save_scores(user_folder, scores);
}

void Shooter::load_fonts()
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const int sheet = glyph_sheet_size(screen);
	// The assignment destroys the previous font, so a raw pointer to it must not be kept across
	// this call.
	title_font = std::make_unique<zin::gfx::TTF>("font.ttf", title_font_size(screen.h), sheet);
	small_font = std::make_unique<zin::gfx::TTF>("font.ttf", small_font_size(screen.h), sheet);
}

void Shooter::load_translation()
{
	game_t = std::make_unique<zin::util::Translation>(zin::util::load_text("text/" + language + ".utf8"));
	english_game_t = std::make_unique<zin::util::Translation>(zin::util::load_text("text/English.utf8"));
}

void Shooter::new_game()
{
	create_game(arena, clock);
	// The arena gets plain pointers while the `unique_ptr`s keep ownership, so these sounds must
	// not be replaced during a game.
	arena.shot_normal = shot_normal.get();
	arena.shot_big = shot_big.get();
	arena.explosion_small = explosion_small.get();
	arena.powerup = powerup.get();
}

void Shooter::end_game()
{
	free_game(arena);
}

void Shooter::play_music(const std::string &name) const
{
	zin::audio::play_music(name);
}

} // namespace glimmerfall
