// `Miscellaneous_Settings_GUI`, the options page of the other settings: check boxes for easy
// combos, the simple turn display, the on-screen controller (only on a touch screen in forced
// tablet mode) and controller rumble. The on-screen controller and rumble take effect as they are
// ticked (rumble shows itself with a short rumble); every box is stored, and the settings written,
// when the player leaves the page.
#pragma once

#include "rpg/screens/settings_screen.h"

class Widget_Checkbox;

namespace bramblet {

class Miscellaneous_Settings_GUI : public Gems_GUI, public Settings_Screen {
public:
	// `settings_top` and `settings_selected`: the options list's position to return to.
	Miscellaneous_Settings_GUI(int settings_top, int settings_selected);
	~Miscellaneous_Settings_GUI() override;

	// Leaving (back, or the menu binding during a game) stores the boxes and writes the settings.
	void handle_event(Lattice_Event *event) override;
	// A page with nothing to change would say so and go back; this one always has rumble.
	void update() override;
	void draw() override;

	// Back to the options list.
	void bail();

	Widget_Checkbox *get_easy_combos_box() const { return easy_combos_box; }
	Widget_Checkbox *get_simple_turn_box() const { return simple_turn_box; }
	// Null unless on a touch screen in forced tablet mode.
	Widget_Checkbox *get_onscreen_box() const { return onscreen_box; }
	Widget_Checkbox *get_rumble_box() const { return rumble_box; }

private:
	// The boxes into the settings, the on-screen controller matched, the settings written.
	void store();

	Widget_Checkbox *easy_combos_box;
	Widget_Checkbox *onscreen_box = nullptr;
	Widget_Checkbox *rumble_box;
	Widget_Checkbox *simple_turn_box;
	Options_Position settings;
	bool bailed;
};

// The answer of the notice that the page has nothing to change (a `Notification_Result` whose
// datum is the page): back to the options list.
void misc_bail(void *data);

} // namespace bramblet
