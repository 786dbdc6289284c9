// The battle moves: for each of the 36 moves its sequence of timed presses, its cost in magic
// points, damage multiplier, whether it hits every target of its side, whether it is aimed at the
// party, its sound and its screen shake; and the belt lines from which the characters learn them.
//
// A move has two spellings. The display name ("Fierce Punch", "Limbs a Flailin'") is what the belt
// lines and the learned-move lists hold; the action key ("fierce_punch") is what a battle turn
// carries after "attack_". Every lookup turns its argument to lower case (ASCII letters only) and
// drops its first apostrophe, then compares it exactly with the keys of its own spelling; a name
// that matches none is an unlisted move and gets the answer given at each lookup. Plain functions
// over constant tables: no state, safe from any thread.
#pragma once

#include "audio/sound.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bramblet {

// The buttons of the move system, in sequences and in the detector's record.
enum Combo_Button : int32_t {
	COMBO_NONE = 0, // a wrong press
	COMBO_UP = 1,
	COMBO_RIGHT = 2,
	COMBO_DOWN = 3,
	COMBO_LEFT = 4,
	COMBO_B_TOP = 5,
	COMBO_B_RIGHT = 6,
	COMBO_B_BOTTOM = 7,
	COMBO_B_LEFT = 8,
};

// One timed press of a move: the button must be held at least `shortest_hold` and at most
// `longest_hold` milliseconds.
struct Combo_Event {
	uint32_t shortest_hold;
	uint32_t longest_hold;
	int32_t button;
};

// A move's screen shake: `strength` pixels for `duration` ms, starting `delay` ms of game clock
// after the move is performed.
struct Combo_Shake {
	uint32_t delay;
	float strength;
	uint32_t duration;
};

// The display names of all moves, in table order.
std::vector<std::string> get_combo_names();
// The action key of a display name: lower case, first apostrophe dropped, spaces turned into
// underscores ("Limbs a Flailin'" gives "limbs_a_flailin"). A move turn is "attack_" + the key, and
// so is the animation a fighter plays for it.
std::string get_combo_action_key(std::string name);

// Display name. The move's presses, first press first; the longest hold of each is 500 ms scaled
// by `combo_timing_mul` of the difficulty. Empty for an unlisted move.
std::vector<Combo_Event> get_combo(std::string name, int difficulty);
// Display name. Cost in magic points; 0 for an unlisted move.
int get_combo_cost(std::string name);
// Display name. Whether the move hits every target of its side at once; false when unlisted.
bool get_combo_multi(std::string name);
// Either spelling (the moves aimed at the party are single words). False when unlisted.
bool get_combo_friendly(std::string name);

// Action key. Damage multiplier; 1.0 for an unlisted move.
float get_combo_multiplier(std::string key);
// Action key. The name of the move's sound effect, the MML piece "sfx/" + name + ".mml", under
// which the game's global object loads it ("melee"); empty when unlisted.
std::string get_combo_sfx_name(std::string key);
// Action key. The move's sound among loaded sounds by effect name (the global object's
// `named_sounds`, which own it: the caller plays it and never frees it); null when unlisted.
zin::audio::Sound *get_combo_sfx(std::string key, const std::map<std::string, zin::audio::Sound *> &sounds);
// Action key. The move's screen shake; none for a move without one or an unlisted move.
std::optional<Combo_Shake> get_combo_shake(std::string key);
// Action key. Hands the move's screen shake to `schedule`, which starts it after its delay in the
// running game mode; does nothing for a move without a shake.
void do_combo_screen_shake(std::string key, const std::function<void(const Combo_Shake &)> &schedule);

// The display names of the first `belt` moves of the character's line ("Pleasant", "Tom", "Tik",
// "Wit", compared exactly), in line order. Empty for another name, for a belt outside 1 to 10, and
// for a belt past the end of a shorter line (Tik's has six moves).
std::vector<std::string> get_belt_moves(std::string character, int belt);
// Takes a belt's moves off a party member's learned-move list: erases every entry equal, byte for
// byte, to one of `names`; the others keep their order.
void remove_belt(std::vector<std::string> &learned, const std::vector<std::string> &names);

} // namespace bramblet
