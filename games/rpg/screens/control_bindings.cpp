// The control bindings the bindings screen edits (see control_bindings.h).
#include "rpg/screens/control_bindings.h"

#include "rpg/shell/settings.h"

#include "plinth/plinth.h"
#include "rpg_framework/globals.h"

#include <algorithm>

namespace bramblet {

namespace {

// Ties together three views of the control bindings: the rows of the list, the slot numbers, and
// the live fields of the framework and the engine. The label and field tables are indexed by slot
// and the group table places the headers, so a change to the slot order has to be made in all of
// them at once. The keyboard flag picks the field table and cuts the slots and groups short for
// the joystick. The bindings page reads a set, edits its own copy, checks it for duplicates and
// writes it back.
constexpr int keyboard_slots = BINDING_SLOTS;
constexpr int joystick_slots = SLOT_FULLSCREEN;

const char *const labels[BINDING_SLOTS] = {"Action", "Back", "Confirm", "Pause", "Menu", "Switch", "Cancel", "Kick",
	"Fierce Kick", "Punch", "Fierce Punch", "Fullscreen", "Left", "Right", "Up", "Down"};

// The framework's field behind each slot; the joystick's stop before the full-screen slot, and the
// keyboard's full-screen key is the engine's.
using Field = int trestle::Globals::*;
// Pointers to members let reading and writing share one table. The null entry at the full-screen
// slot must not be dereferenced, so both copying loops test for that slot first.
const Field key_fields[BINDING_SLOTS] = {&trestle::Globals::key_action, &trestle::Globals::key_back,
	&trestle::Globals::key_confirm, &trestle::Globals::key_pause, &trestle::Globals::key_menu,
	&trestle::Globals::key_switch, &trestle::Globals::key_cancel, &trestle::Globals::key_b1,
	&trestle::Globals::key_b2, &trestle::Globals::key_b3, &trestle::Globals::key_b4, nullptr,
	&trestle::Globals::key_l, &trestle::Globals::key_r, &trestle::Globals::key_u, &trestle::Globals::key_d};
const Field joy_fields[joystick_slots] = {&trestle::Globals::joy_action, &trestle::Globals::joy_back,
	&trestle::Globals::joy_confirm, &trestle::Globals::joy_pause, &trestle::Globals::joy_menu,
	&trestle::Globals::joy_switch, &trestle::Globals::joy_cancel, &trestle::Globals::joy_b1,
	&trestle::Globals::joy_b2, &trestle::Globals::joy_b3, &trestle::Globals::joy_b4};

// A group of slots and the header row before it.
struct Group {
	const char *header;
	int first, end; // slots [first, end)
};
// The groups have to follow each other without gaps, since `index_of` finds a slot by subtracting
// headers alone. The last one starts exactly where the joystick's slots end, which lets the loops
// drop it whole.
const Group groups[] = {{"-----Main:-----", SLOT_ACTION, SLOT_CANCEL}, {"-----Combos:-----", SLOT_CANCEL, SLOT_FULLSCREEN},
	{"-----Misc:-----", SLOT_FULLSCREEN, BINDING_SLOTS}};

// Works on a copy, so sorting leaves the caller's order alone; once sorted, equal values are
// neighbours and one pass finds them.
bool repeats_a_value(std::vector<int> values)
{
	std::sort(values.begin(), values.end());
	return std::adjacent_find(values.begin(), values.end()) != values.end();
}

} // namespace

int slot_count(bool keyboard)
{
	return keyboard ? keyboard_slots : joystick_slots;
}

std::string slot_label(int slot)
{
	return slot >= 0 && slot < BINDING_SLOTS ? labels[slot] : "";
}

std::vector<std::string> binding_rows(bool keyboard)
{
	std::vector<std::string> rows;
	for (const Group &group : groups) {
		if (group.first >= slot_count(keyboard)) {
			break;
		}
		rows.push_back(group.header);
		for (int slot = group.first; slot < group.end; slot++) {
			rows.push_back(labels[slot]);
		}
	}
	return rows;
}

int index_of(bool keyboard, int row)
{
	// Each group's rows follow its header: the slot is the row less the headers up to it.
	if (row < 0) {
		return -1;
	}
	int headers = 0;
	int first_row = 0;
	for (const Group &group : groups) {
		if (group.first >= slot_count(keyboard)) {
			break;
		}
		headers++;
		const int rows = group.end - group.first;
		if (row == first_row) {
			return -1;
		}
		// Row 8 on either screen: the main group takes rows 0 to 6, the combos header is row 7, so
		// two headers are counted and 8 - 2 gives slot 6, cancel.
		if (row <= first_row + rows) {
			return row - headers;
		}
		first_row += rows + 1;
	}
	return -1;
}

bool has_duplicates(const Binding_Set &set, bool keyboard)
{
	// Pause may share back's key or button, or else menu may: the exempted slot stays out of the
	// check.
	int exempt = -1;
	// When pause, menu and back all share one value, only pause is exempted; menu and back then
	// still clash and the set is refused.
	if (set[SLOT_PAUSE] == set[SLOT_BACK]) {
		exempt = SLOT_PAUSE;
	}
	else if (set[SLOT_MENU] == set[SLOT_BACK]) {
		exempt = SLOT_MENU;
	}
	std::vector<int> main, combos;
	for (int slot = 0; slot < slot_count(keyboard); slot++) {
		if (slot == exempt) {
			continue;
		}
		const bool in_combos = slot >= SLOT_CANCEL && slot <= SLOT_FIERCE_PUNCH;
		(in_combos ? combos : main).push_back(set[slot]);
	}
	return repeats_a_value(main) || repeats_a_value(combos);
}

bool bindings_differ(const Binding_Set &a, const Binding_Set &b, bool keyboard)
{
	// Stops at the screen's own slots, so the unused tail of a joystick set has no say.
	return !std::equal(a.begin(), a.begin() + slot_count(keyboard), b.begin());
}

Binding_Set read_bindings(const trestle::Globals &g, bool keyboard)
{
	Binding_Set set{};
	for (int slot = 0; slot < slot_count(keyboard); slot++) {
		if (!keyboard) {
			set[slot] = g.*joy_fields[slot];
		}
		else if (slot == SLOT_FULLSCREEN) {
			set[slot] = zin::plinth::fullscreen_key;
		}
		else {
			set[slot] = g.*key_fields[slot];
		}
	}
	return set;
}

void write_bindings(trestle::Globals &g, const Binding_Set &set, bool keyboard)
{
	for (int slot = 0; slot < slot_count(keyboard); slot++) {
		if (!keyboard) {
			g.*joy_fields[slot] = set[slot];
		}
		else if (slot == SLOT_FULLSCREEN) {
			zin::plinth::fullscreen_key = set[slot];
		}
		else {
			g.*key_fields[slot] = set[slot];
		}
	}
	// Comes after the loop, when `g` already holds the new direction keys.
	if (keyboard) {
		apply_direction_keys(player_settings_of(g));
	}
}

} // namespace bramblet
