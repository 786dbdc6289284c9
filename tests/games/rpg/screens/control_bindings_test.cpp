// The bindings screen's rules without a screen: which sets of keys and buttons are refused as
// duplicates (per group, with back shared by pause or else by menu), which list row edits which
// slot on both screens, and when a copy counts as changed.
#include "rpg/screens/control_bindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace bramblet;

namespace {

// The framework's default bindings: keys and controller buttons, slot by slot.
const Binding_Set default_keys{13, 27, 32, 27, 9, 44, 27, 115, 100, 97, 119, 1073741892, 1073741904, 1073741903,
	1073741906, 1073741905};
// Eleven values, for slots 0 to 10. Kick repeats action's 0 and fierce kick repeats back's 1, so
// these defaults pass only because the combo slots are compared apart from the main ones.
const Binding_Set default_buttons{0, 1, 2, 6, 4, 10, 9, 0, 1, 2, 3};

// Takes the set by value, so the shared defaults stay as they are and each case starts from them.
// Slots aren't range-checked: each must lie within the set.
Binding_Set with(Binding_Set set, std::initializer_list<std::pair<int, int>> changes)
{
	for (auto [slot, value] : changes) {
		set[size_t(slot)] = value;
	}
	return set;
}

} // namespace

TEST(Control_Bindings, DuplicatesAreRefusedWithinAGroupOnly)
{
	// No default key has this value, so moving pause here ends its sharing with back and causes no
	// new clash.
	constexpr int p = 'p';
	struct Case {
		const char *what;
		bool keyboard;
		Binding_Set set;
		bool refused;
	};
	// The list has three headings, but the keyboard's main and misc slots clash with each other,
	// and only the combos stand apart: down on 32 meets confirm and is refused, down on 115 meets
	// only kick and passes. Pause and back both start at 27, so a case where menu alone shares
	// back must first move pause away.
	const Case cases[] = {
		{"the keyboard's defaults (pause shares back)", true, default_keys, false},
		{"the controller's defaults", false, default_buttons, false},
		{"menu shares back", true, with(default_keys, {{SLOT_PAUSE, p}, {SLOT_MENU, 27}}), false},
		{"pause and menu both share back", true, with(default_keys, {{SLOT_MENU, 27}}), true},
		{"pause and menu share a key that isn't back", true, with(default_keys, {{SLOT_PAUSE, p}, {SLOT_MENU, p}}), true},
		{"kick is the action key (another group)", true, with(default_keys, {{SLOT_KICK, 13}}), false},
		{"kick and punch share a key", true, with(default_keys, {{SLOT_KICK, 97}}), true},
		{"cancel and fierce kick share a key", true, with(default_keys, {{SLOT_CANCEL, 100}}), true},
		{"full screen is the left arrow", true, with(default_keys, {{SLOT_FULLSCREEN, 1073741904}}), true},
		{"down is the confirm key", true, with(default_keys, {{SLOT_DOWN, 32}}), true},
		{"back is the action key", true, with(default_keys, {{SLOT_BACK, 13}}), true},
		{"down is the kick key (another group)", true, with(default_keys, {{SLOT_DOWN, 115}}), false},
		{"the controller's menu shares back", false, with(default_buttons, {{SLOT_PAUSE, 7}, {SLOT_MENU, 1}}), false},
		{"the controller's pause and menu both share back", false, with(default_buttons, {{SLOT_PAUSE, 1}, {SLOT_MENU, 1}}), true},
		{"the controller's kick and punch share a button", false, with(default_buttons, {{SLOT_PUNCH, 0}}), true},
		{"the controller's switch is the action button", false, with(default_buttons, {{SLOT_SWITCH, 0}}), true},
		// The controller has no full-screen or direction slots: what they hold counts for nothing.
		{"slots the controller lacks", false, with(default_buttons, {{SLOT_LEFT, 5}, {SLOT_RIGHT, 5}}), false},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(has_duplicates(c.set, c.keyboard), c.refused) << c.what;
	}
}

TEST(Control_Bindings, EachRowEditsItsSlotAndHeadersEditNone)
{
	// Indexed by row, with -1 for a header. Each header above a row shifts its slot by one: row 8
	// has two above it and edits slot 6, row 18 has three and edits slot 15.
	const std::vector<int> keyboard{-1, 0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10, -1, 11, 12, 13, 14, 15};
	const std::vector<std::string> rows = binding_rows(true);
	// This must stop the test on a mismatch, since the loop indexes the rows by the table's size.
	ASSERT_EQ(rows.size(), keyboard.size());
	for (int row = 0; row < int(keyboard.size()); row++) {
		EXPECT_EQ(index_of(true, row), keyboard[size_t(row)]) << "keyboard row " << row;
		if (keyboard[size_t(row)] >= 0) {
			EXPECT_EQ(rows[size_t(row)], slot_label(keyboard[size_t(row)]));
		}
	}
	EXPECT_EQ(rows[0], "-----Main:-----");
	EXPECT_EQ(rows[7], "-----Combos:-----");
	EXPECT_EQ(rows[13], "-----Misc:-----");
	EXPECT_EQ(rows[18], "Down");

	const std::vector<int> joystick{-1, 0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 9, 10};
	const std::vector<std::string> joystick_rows = binding_rows(false);
	// The controller's list ends just before the misc header at row 13, leaving two headers and
	// eleven slots.
	EXPECT_EQ(joystick_rows, std::vector<std::string>(rows.begin(), rows.begin() + 13));
	for (int row = 0; row < int(joystick.size()); row++) {
		EXPECT_EQ(index_of(false, row), joystick[size_t(row)]) << "joystick row " << row;
	}

	for (int outside : {-1, 19, 100}) {
		EXPECT_EQ(index_of(true, outside), -1) << outside;
	}
	// Rows 14 and 18 edit slots 11 and 15 on the keyboard's screen, so the answer has to depend on
	// the screen and not on the row alone.
	for (int outside : {-1, 13, 14, 18}) {
		EXPECT_EQ(index_of(false, outside), -1) << outside;
	}
	EXPECT_EQ(slot_label(SLOT_KICK), "Kick");
	EXPECT_EQ(slot_label(SLOT_FIERCE_PUNCH), "Fierce Punch");
}

TEST(Control_Bindings, ACopyChangesOnlyWhereItsScreenHasSlots)
{
	EXPECT_FALSE(bindings_differ(default_keys, default_keys, true));
	// A key rebound to its own old value is no change.
	EXPECT_FALSE(bindings_differ(with(default_keys, {{SLOT_MENU, 9}}), default_keys, true));
	EXPECT_TRUE(bindings_differ(with(default_keys, {{SLOT_DOWN, 'j'}}), default_keys, true));
	// Fierce punch is slot 10, the last one compared for the controller; down, in the next check,
	// is slot 15 and is passed over.
	EXPECT_TRUE(bindings_differ(with(default_buttons, {{SLOT_FIERCE_PUNCH, 5}}), default_buttons, false));
	EXPECT_FALSE(bindings_differ(with(default_buttons, {{SLOT_DOWN, 5}}), default_buttons, false));
	EXPECT_EQ(slot_count(true), 16);
	EXPECT_EQ(slot_count(false), 11);
}
