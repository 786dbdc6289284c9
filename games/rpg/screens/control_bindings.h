// The control bindings as the bindings screen edits them: sixteen slots (SDL key codes on the
// keyboard screen, SDL game-controller buttons on the joystick screen, which uses the first
// eleven), the list rows that name them, which row edits which slot, the rule that refuses a set
// in which one key or button serves two actions of one group, and the copy to and from the
// framework's and the engine's live bindings. Plain values; the screen is controls_settings.h.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace trestle {
class Globals;
}

namespace bramblet {

// The slots, in the order the screen lists them. The joystick has no slot from `SLOT_FULLSCREEN`.
enum Binding_Slot {
	SLOT_ACTION,
	SLOT_BACK,
	SLOT_CONFIRM,
	SLOT_PAUSE,
	SLOT_MENU,
	SLOT_SWITCH,
	SLOT_CANCEL,
	SLOT_KICK,         // button 1
	SLOT_FIERCE_KICK,  // button 2
	SLOT_PUNCH,        // button 3
	SLOT_FIERCE_PUNCH, // button 4
	SLOT_FULLSCREEN,
	SLOT_LEFT,
	SLOT_RIGHT,
	SLOT_UP,
	SLOT_DOWN,
	BINDING_SLOTS
};

using Binding_Set = std::array<int, BINDING_SLOTS>;

// How many slots a screen edits: 16 keys or 11 buttons.
int slot_count(bool keyboard);
// The English name of a slot's action ("Action" ... "Down"); the list shows it translated.
std::string slot_label(int slot);

// The list rows: a header row ("-----Main:-----", "-----Combos:-----", "-----Misc:-----") before
// each group of slots and the slots' names; 19 rows for the keyboard, the first 13 for the
// joystick.
std::vector<std::string> binding_rows(bool keyboard);
// The slot a list row edits; -1 for a header row or a row the screen doesn't have.
int index_of(bool keyboard, int row);

// Whether a key or button serves two actions of one group: the main group (action, back,
// confirm, pause, menu, switch, and on the keyboard full screen and the four directions) or the
// combos group (cancel and the four attack buttons). A value may serve once in each group. Pause
// may share back's key or button, or else menu may: at most one of them.
bool has_duplicates(const Binding_Set &set, bool keyboard);
// Whether the first `slot_count` slots differ.
bool bindings_differ(const Binding_Set &a, const Binding_Set &b, bool keyboard);

// The live bindings: the framework's keys or buttons, and on the keyboard the engine's full-screen
// key in slot `SLOT_FULLSCREEN`; slots the joystick lacks are 0.
Binding_Set read_bindings(const trestle::Globals &globals, bool keyboard);
// Makes `set` the live bindings: the framework's fields, and for the keyboard the engine's
// full-screen key and its focus keys (`apply_direction_keys`).
void write_bindings(trestle::Globals &globals, const Binding_Set &set, bool keyboard);

} // namespace bramblet
