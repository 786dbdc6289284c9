// Controller families and the names and colours of controller buttons for on-screen prompts.
#include "gui/input.h"

#include "core/text.h"

namespace zin::input {

namespace internal {

// Sorts controllers into families by name, then picks the label and colour code shown for a
// button. Names are uppercased and searched for fragments, so letter case does not matter and the
// first matching group decides. Both lookups ask first_family on each call, so every prompt
// follows that one family.
Joystick_Family family_from_name(const char *name)
{
	if (name == nullptr) {
		return JOYSTICK_GENERIC;
	}
	const std::string n = util::uppercase(name);
	auto has = [&n](const char *part) { return n.find(part) != std::string::npos; };
	if (has("PS2") || has("PS3") || has("PS4") || has("PLAYSTATION") || has("DUALSHOCK")) {
		return JOYSTICK_PLAYSTATION;
	}
	if (has("NINTENDO") || has("SWITCH")) {
		return JOYSTICK_NINTENDO;
	}
	if (has("XBOX ONE") || has("X-BOX ONE")) {
		return JOYSTICK_XBOX_ONE;
	}
	return JOYSTICK_GENERIC;
}

} // namespace internal

std::string get_joystick_button_name(int button)
{
	// Names beginning "@F" are the font's pictures of controller buttons.
	static const char *const names[4][11] = {
		{"@F0", "@F1", "@F2", "@F3", "BACK", "GUIDE", "START", "LS", "RS", "LB", "RB"},
		{"A", "B", "X", "Y", "-", "HOME", "+", "LS", "RS", "LB", "RB"},
		{"@F4", "@F5", "@F6", "@F7", "SHARE", "PS", "OPTIONS", "LS", "RS", "LB", "RB"},
		{"@F0", "@F1", "@F2", "@F3", "VIEW", "XBOX", "MENU", "LS", "RS", "LB", "RB"},
	};
	// The rows hold buttons 0 to 10; other numbers get a generated label, such as "BUTTON 12",
	// instead of an index outside the row.
	if (button < 0 || button > 10) {
		return "BUTTON " + util::itos(button);
	}
	// The family value is the row index, so rows and Joystick_Family must keep the same order.
	return names[internal::first_family()][button];
}

std::string get_joystick_button_colour_code(int button)
{
	static const char *const playstation[4] = {"#7cb2e8", "#ff6666", "#ff69f8", "#40e2a0"};
	static const char *const others[4] = {"#32c832", "#c83232", "#3296c8", "#c8c832"};
	if (button < 0 || button > 3) {
		return "";
	}
	switch (internal::first_family()) {
		case JOYSTICK_NINTENDO: return "";
		case JOYSTICK_PLAYSTATION: return playstation[button];
		default: return others[button];
	}
}

} // namespace zin::input
