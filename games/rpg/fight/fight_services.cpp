// What the fight reads of the game around it (see fight_services.h).
#include "rpg/fight/fight_services.h"

#include "audio/mml.h"
#include "audio/sound.h"
#include "content/sprite.h"
#include "gui/gui.h"
#include "rpg_framework/battle_entity.h"
#include "core/translation.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/onscreen_controller.h"

namespace bramblet {

// Small look-ups and actions shared by the fight's classes, most of which check for a missing
// global object, game or entity and then answer with null, an empty value or the name itself, or
// do nothing. Callers can therefore chain them, as in passing this result straight to `play_once`.
zin::audio::Sound *game_sound(const std::string &name)
{
	Globals *g = game_globals();
	return g != nullptr ? g->sound(name) : nullptr;
}

void play_once(zin::audio::Sound *sound)
{
	if (sound != nullptr) {
		sound->play(false);
	}
}

std::string game_text(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

void play_error()
{
	Globals *g = game_globals();
	if (g != nullptr) {
		play_once(g->error_sfx);
	}
}

std::vector<std::string> moves_of(int index)
{
	Globals::Instance *game = running_game();
	// The index is checked before the cast to `size_t`, where a negative one would become huge.
	if (game == nullptr || index < 0 || index >= int(game->combos.size())) {
		return {};
	}
	return game->combos[size_t(index)];
}

std::string move_label(const std::string &name)
{
	trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->english_translation == nullptr || g->translation == nullptr) {
		return name;
	}
	// Goes from English name to id to current language. A negative id means the English table
	// lacks the name, which is then shown as it is.
	const int id = g->english_translation->get_id(name);
	return id < 0 ? name : g->translation->translate(id);
}

bool is_alive(trestle::Battle_Entity *entity)
{
	// An entity without stats, such as one not set up yet, counts as not alive.
	return entity != nullptr && entity->get_stats() != nullptr && entity->get_stats()->hp > 0;
}

bool is_defending(trestle::Battle_Entity *entity)
{
	zin::gfx::Sprite *sprite = entity != nullptr ? entity->get_sprite() : nullptr;
	return sprite != nullptr && sprite->get_animation() == "attack_defend";
}

void onscreen_confirm_off()
{
	if (trestle::is_onscreen_controller_enabled()) {
		trestle::set_onscreen_controller_b3_enabled(false, 0);
	}
}

void close_screen(zin::gui::GUI *&screen)
{
	if (screen != nullptr) {
		screen->exit();
		// The pointer is taken by reference, so the caller's own copy becomes null and a second
		// call does nothing.
		screen = nullptr;
	}
}

} // namespace bramblet
