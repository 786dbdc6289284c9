// Game-state questions (see game_queries.h); the facts they read are gathered in play_facts.cpp.
#include "rpg/shell/game_queries.h"

#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/instance.h"

#include "plinth/plinth.h"
#include "core/text.h"
#include "gui/gui.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"

#include <SDL2/SDL.h>

namespace bramblet {

bool settings_active()
{
	for (zin::gui::GUI *gui : zin::plinth::guis) {
		// A cast across to an unrelated base class: a screen derives from both `GUI` and
		// `Settings_Screen`, and null means it is some other screen.
		if (dynamic_cast<Settings_Screen *>(gui) != nullptr) {
			return true;
		}
	}
	return false;
}

bool battle_exists()
{
	return trestle::globals != nullptr && trestle::globals->battle_game != nullptr;
}

trestle::Game *scene_mode(trestle::Globals *g)
{
	if (g == nullptr) {
		return nullptr;
	}
	// The battle mode wins even while an exploration mode exists beside it. The cast gives both
	// branches one pointer type.
	return g->battle_game != nullptr ? g->battle_game : static_cast<trestle::Game *>(g->area_game);
}

bool options_may_show(const Play_Facts &facts, const Settings_Question &question)
{
	if (question.check_presses && facts.press_waiting) {
		return false;
	}
	if (!facts.exploring || facts.settings_open) {
		return false;
	}
	// With a shop running, a dialogue in the exploration mode does not count, but the later tests
	// still apply.
	if (!facts.shop && facts.exploration_dialogue) {
		return false;
	}
	if (facts.battle) {
		// A battle's own presses are its business.
		if (facts.battle_dialogue) {
			return false;
		}
	}
	else if (facts.presses_paused && !(question.allow_paused_presses && facts.changing_areas)) {
		// Being allowed is not enough: with `allow_paused_presses` set but no change of area under
		// way, paused presses still say no. When both hold, the remaining tests go on to decide.
		return false;
	}
	if (facts.pause_fading) {
		return false;
	}
	if (question.skip_movement) {
		return true;
	}
	return !facts.leader_walking && !facts.followers_on_path;
}

bool can_show_settings(bool check_presses, bool skip_movement, bool started_dialogues_only, bool allow_paused_presses)
{
	// Filled by position, and all four are bools, so reordering the struct's fields or these
	// arguments would compile and silently swap their meaning.
	const Settings_Question question{check_presses, skip_movement, started_dialogues_only, allow_paused_presses};
	return options_may_show(read_play_facts(question), question);
}

bool press_waiting()
{
	SDL_Event events[100];
	// The peek does not pump new events in, so it sees those SDL has already gathered. An error
	// gives a negative count, the loop is skipped and the answer is no.
	const int count = SDL_PeepEvents(events, 100, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
	for (int i = 0; i < count; i++) {
		const Uint32 type = events[i].type;
		if (type == SDL_KEYDOWN || type == SDL_JOYBUTTONDOWN || type == SDL_MOUSEBUTTONDOWN) {
			return true;
		}
	}
	return false;
}

std::vector<Dialogue_Step *> active_dialogues(trestle::Game *mode)
{
	return steps_of_kind<Dialogue_Step>(mode);
}

std::string key_name(int key_code, const zin::util::Translation &english, const zin::util::Translation &current)
{
	// The translation goes from text to id to text: the upper-cased name is looked up in the
	// English table, and its id picks the entry in the current one. A negative id means no entry,
	// and SDL's name stays.
	const std::string name = zin::util::uppercase(SDL_GetKeyName(static_cast<SDL_Keycode>(key_code)));
	const int id = english.get_id(name);
	return id >= 0 ? current.translate(id) : name;
}

std::string get_key_name(int key_code)
{
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->english_translation == nullptr || g->translation == nullptr) {
		return zin::util::uppercase(SDL_GetKeyName(static_cast<SDL_Keycode>(key_code)));
	}
	return key_name(key_code, *g->english_translation, *g->translation);
}

int profile_pic_index(int slot, const std::vector<trestle::Player_Stats> &party)
{
	if (slot != 2) {
		return slot;
	}
	// The size is tested before the third member is read, so a party of two gives 3.
	return party.size() > 2 && party[2].base.get_name() == "Tik" ? 2 : 3;
}

int get_profile_pic_index(int slot)
{
	// An empty party with static lifetime lets the expression below yield a reference in both
	// cases, without copying the running game's party.
	static const std::vector<trestle::Player_Stats> nobody;
	const auto *game = running_game();
	return profile_pic_index(slot, game ? game->players : nobody);
}

} // namespace bramblet
