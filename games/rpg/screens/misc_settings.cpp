// The other settings page (see misc_settings.h).
#include "rpg/screens/misc_settings.h"

#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/shell/settings.h"

#include "gui/input.h"
#include "plinth/plinth.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/services.h"
#include "widgets/rpg/checkbox.h"
#include "widgets/widget.h"

namespace bramblet {

namespace {

// Each box starts from the live setting it stands for. The on-screen controller and rumble boxes
// are copied to the globals as soon as an event flips them, while easy combos and simple turns are
// read back only in `store()`. Both leaving presses call `store()` before the page closes;
// `bail()` goes back to the options list without storing.
constexpr int text_onscreen = 167;
constexpr int text_rumble = 127;
constexpr int text_title = 128;
constexpr int text_nothing_to_change = 253;
constexpr int text_easy_combos = 370;
constexpr int text_simple_turns = 491;

// A box on its own line of the centred column.
Widget_Checkbox *add_box(Lattice_Widget *container, int caption, bool checked)
{
	auto *box = new Widget_Checkbox(translate(caption), checked);
	box->set_centre_x(true);
	box->set_break_line(true);
	box->set_clear_float_x(true);
	box->set_padding_bottom(2);
	box->set_parent(container);
	return box;
}

} // namespace

Miscellaneous_Settings_GUI::Miscellaneous_Settings_GUI(int settings_top, int settings_selected) :
	settings{settings_top, settings_selected}
{
	// The globals must be set for as long as the page lives: `store()` and `handle_event()`
	// dereference them too.
	trestle::Globals &g = *trestle::globals;
	auto *root = new Widget(1.0f, 1.0f);
	auto *container = new Widget();
	container->set_centre_x(true);
	container->set_centre_y(true);
	container->set_parent(root);

	easy_combos_box = add_box(container, text_easy_combos, easy_combos);
	easy_combos_box->set_padding_top(5);
	simple_turn_box = add_box(container, text_simple_turns, simple_turn_display);
	// Otherwise `onscreen_box` stays null, which is why `store()` and `handle_event()` test it
	// before use.
	if (zin::plinth::force_tablet && zin::input::system_has_touchscreen()) {
		onscreen_box = add_box(container, text_onscreen, g.use_onscreen_controller);
	}
	rumble_box = add_box(container, text_rumble, g.rumble_enabled);

	bailed = true;
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
}

Miscellaneous_Settings_GUI::~Miscellaneous_Settings_GUI() = default;

void Miscellaneous_Settings_GUI::bail()
{
	return_to_options(*this, settings);
}

void Miscellaneous_Settings_GUI::update()
{
	Gems_GUI::update();
	if (!bailed && !is_transitioning_in()) {
		bailed = true;
		zin::plinth::guis.push_back(new Notification_GUI(translate(text_nothing_to_change), misc_bail, this, true));
	}
}

void Miscellaneous_Settings_GUI::store()
{
	trestle::Globals &g = *trestle::globals;
	easy_combos = easy_combos_box->is_checked();
	simple_turn_display = simple_turn_box->is_checked();
	if (onscreen_box != nullptr) {
		g.use_onscreen_controller = onscreen_box->is_checked();
	}
	g.rumble_enabled = rumble_box->is_checked();
	// The controller matches the setting only while the settings are written; the second call
	// switches it off again even when its box is ticked.
	trestle::enable_onscreen_controller(g.use_onscreen_controller);
	save_settings();
	trestle::enable_onscreen_controller(false);
}

void Miscellaneous_Settings_GUI::handle_event(Lattice_Event *event)
{
	// Dropping events in both transitions keeps a second press during the closing one from storing
	// and leaving again.
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	switch (leave_press(event)) {
		case Leave_Press::menu:
			store();
			close_pause_menu();
			exit();
			return;
		case Leave_Press::back:
			store();
			play_button_sound();
			return_to_options(*this, settings);
			return;
		case Leave_Press::none:
			break;
	}

	trestle::Globals &g = *trestle::globals;
	// The boxes toggle inside the base class's handler, so their states are taken before it and
	// compared after it. Rumble going from off to on updates the global and shakes the controller;
	// going from on to off only updates the global.
	const bool onscreen_was = onscreen_box != nullptr && onscreen_box->is_checked();
	const bool rumble_was = rumble_box->is_checked();
	Gems_GUI::handle_event(event);
	if (onscreen_box != nullptr && onscreen_box->is_checked() != onscreen_was) {
		g.use_onscreen_controller = onscreen_box->is_checked();
	}
	if (rumble_box->is_checked() != rumble_was) {
		g.rumble_enabled = rumble_box->is_checked();
		if (g.rumble_enabled) {
			trestle::rumble(500);
		}
	}
}

void Miscellaneous_Settings_GUI::draw()
{
	Gems_GUI::draw();
	draw_page_title(translate(text_title));
	Bramblet_GUI::draw();
}

void misc_bail(void *data)
{
	// The page is cast back to the type `this` had when `update()` passed it on. With two base
	// classes, a cast to one of them from the void pointer could give a wrong address.
	static_cast<Miscellaneous_Settings_GUI *>(static_cast<Notification_Result *>(data)->data)->bail();
}

} // namespace bramblet
