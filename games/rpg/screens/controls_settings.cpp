// The control bindings page (see controls_settings.h).
#include "rpg/screens/controls_settings.h"

#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/look.h"
#include "rpg/shell/settings.h"

#include "content/font.h"
#include "gui/input.h"
#include "lattice/lattice_event.h"
#include "plinth/plinth.h"
#include "rpg_framework/globals.h"
#include "widgets/drawing.h"
#include "widgets/settings_list.h"
#include "widgets/widget.h"

#include <SDL2/SDL.h>

namespace bramblet {

namespace {

// Runs the bindings page in two modes: in the list, a pressed row starts a capture, and during a
// capture the next fitting press goes into the page's own copy of the bindings. The live bindings
// stay untouched until `quit0` writes the copy. Leaving goes through `leave`, which pushes a
// question when the copy differs; the answer returns through one of the plain callbacks at the end
// to `quit0`, which may push the duplicates question in turn. The engine and framework flags a
// capture changes are put back by `end_capture`, or by the destructor if the page goes first.
constexpr int text_apply = 104;
constexpr int text_press_key = 105;
constexpr int text_press_button = 106;
constexpr int text_keyboard_title = 107;
constexpr int text_joystick_title = 108;
constexpr int text_duplicates = 109;

// The page's questions, answered: unless cancelled, the apply question leaves with or without the
// changes as answered; the duplicates question leaves without them on its first button.
void answer_page(void *data, bool apply_question, bool menu)
{
	const auto *answer = static_cast<Yes_No_Result *>(data);
	auto *page = static_cast<Controls_Settings_GUI *>(answer->data);
	// A cancel leaves the page open with its edited copy intact.
	if (answer->cancelled) {
		return;
	}
	if (apply_question) {
		page->quit0(answer->choice, menu);
	}
	else if (answer->choice) {
		page->quit0(false, menu);
	}
}

// The d-pad moves the list; it is never a binding of its own.
bool is_dpad(int button)
{
	// Relies on SDL numbering the four d-pad buttons in a row, from up to right.
	return button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

// Repeats don't count, so a key still held down from pressing the row isn't taken as that row's
// new binding.
bool is_press(const Lattice_Event *event, Lattice_Event_Type type)
{
	if (event->type != type) {
		return false;
	}
	switch (type) {
		case EVENT_KEY_DOWN: return !event->keyboard.is_repeat;
		case EVENT_JOY_DOWN: return !event->joystick.is_repeat;
		case EVENT_MOUSE_DOWN: return !event->mouse.is_repeat;
		default: return true;
	}
}

} // namespace

Controls_Settings_GUI::Controls_Settings_GUI(bool keyboard, int settings_top, int settings_selected) :
	keyboard(keyboard),
	bindings(read_bindings(*trestle::globals, keyboard)),
	settings{settings_top, settings_selected}
{
	auto *root = new Widget(1.0f, 1.0f);
	list = new Widget_Controls_List(visible_rows);
	list->set_centre_x(true);
	list->set_centre_y(true);
	if (zin::gfx::Font *font = bold_font()) {
		list->set_padding_top(font->get_height());
	}
	list->set_parent(root);
	set_text();
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
}

Controls_Settings_GUI::~Controls_Settings_GUI()
{
	// The engine's flag is restored even when the framework's globals are already gone, hence the
	// separate null check.
	if (getting_key) {
		zin::plinth::convert_directions_to_focus_events = true;
		if (trestle::globals != nullptr) {
			trestle::globals->pause_key_enabled = true;
			trestle::globals->binding_keys = false;
		}
	}
}

std::string Controls_Settings_GUI::get_key_name(int code)
{
	// The qualified name reaches the free function; unqualified, the call would find this method
	// again and recurse without end.
	return code < 0 ? std::string() : bramblet::get_key_name(code);
}

int Controls_Settings_GUI::index_of(int row) const
{
	return bramblet::index_of(keyboard, row);
}

void Controls_Settings_GUI::set_text()
{
	const std::vector<std::string> names = binding_rows(keyboard);
	std::vector<std::string> shown;
	for (int row = 0; row < int(names.size()); row++) {
		const int slot = index_of(row);
		if (slot < 0) {
			// Header rows get an empty text, which keeps both vectors the same length and their
			// rows matched up.
			shown.emplace_back();
		}
		else if (keyboard) {
			shown.push_back(get_key_name(bindings[size_t(slot)]));
		}
		else {
			const int button = bindings[size_t(slot)];
			shown.push_back(zin::input::get_joystick_button_colour_code(button) +
				zin::input::get_joystick_button_name(button));
		}
	}
	list->set_items_extra(names, shown);
	// Row 0 is the main header, which edits nothing, so the selection moves on to the first
	// action.
	if (list->get_selected() == 0) {
		list->set_selected(1);
	}
}

void Controls_Settings_GUI::update()
{
	Gems_GUI::update();
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	const int row = list->pressed();
	// Only rows with a slot start a capture, so `take` can index the bindings by `getting_row`
	// without checking it again.
	if (!getting_key && index_of(row) >= 0) {
		start_capture(row);
	}
}

void Controls_Settings_GUI::start_capture(int row)
{
	// Whatever is switched here must be switched back both in `end_capture` and in the destructor.
	getting_key = true;
	getting_row = row;
	// Arrows and the d-pad arrive as themselves, and nothing but this page takes them.
	zin::plinth::convert_directions_to_focus_events = false;
	trestle::globals->pause_key_enabled = false;
	trestle::globals->binding_keys = true;
	gui->set_focus(nullptr);
}

void Controls_Settings_GUI::take(int code)
{
	bindings[size_t(index_of(getting_row))] = code;
	set_text();
	// Selected again after the refill, so the list comes back on the row just bound.
	list->set_selected(getting_row);
	end_capture();
}

void Controls_Settings_GUI::end_capture()
{
	gui->set_focus(list);
	getting_key = false;
	trestle::globals->pause_key_enabled = true;
	trestle::globals->binding_keys = false;
	zin::plinth::convert_directions_to_focus_events = true;
}

void Controls_Settings_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	if (getting_key) {
		// Has to come before the tests below, which look only for key, button and mouse presses.
		zin::input::convert_focus_to_original(event);
		// What binds on this page; the other two kinds of press give up.
		const Lattice_Event_Type binds = keyboard ? EVENT_KEY_DOWN : EVENT_JOY_DOWN;
		const Lattice_Event_Type other = keyboard ? EVENT_JOY_DOWN : EVENT_KEY_DOWN;
		if (is_press(event, binds)) {
			// A d-pad press is ignored without a sound and the capture goes on waiting.
			if (!keyboard && is_dpad(event->joystick.button)) {
				return;
			}
			play_button_sound();
			take(keyboard ? event->keyboard.code : event->joystick.button);
		}
		else if (is_press(event, other) || is_press(event, EVENT_MOUSE_DOWN)) {
			// Giving up skips `take`, so the slot keeps the value it had.
			play_button_sound();
			end_capture();
		}
		// Every event ends here during a capture, so a press of the back or menu binding can be
		// bound instead of leaving the page.
		return;
	}

	const Leave_Press press = leave_press(event);
	if (press == Leave_Press::none) {
		Gems_GUI::handle_event(event);
		return;
	}
	// The menu binding alone leaves quietly, as it does everywhere in the pause menu.
	if (press == Leave_Press::back || is_back_binding(event)) {
		play_button_sound();
	}
	leave(press == Leave_Press::menu);
}

void Controls_Settings_GUI::leave(bool menu)
{
	// Compares with the live bindings as they are now, so a row changed and then set back to its
	// old key counts as no change and no question is asked.
	if (bindings_differ(bindings, read_bindings(*trestle::globals, keyboard), keyboard)) {
		zin::plinth::guis.push_back(
			new Yes_No_GUI(translate(text_apply), true, menu ? apply2_callback : apply_callback, this, true));
	}
	else if (menu) {
		close_pause_menu();
		exit();
	}
	else {
		return_to_options(*this, settings);
	}
}

void Controls_Settings_GUI::quit0(bool apply, bool menu)
{
	if (apply) {
		// Refusing returns before anything is written or saved. The page stays under the question,
		// whose first button calls `quit0` again with `apply` false and so skips this check.
		if (has_duplicates(bindings, keyboard)) {
			zin::plinth::guis.push_back(new Yes_No_GUI(translate(text_duplicates), true,
				menu ? duplicates2_callback : duplicates_callback, this, true));
			return;
		}
		write_bindings(*trestle::globals, bindings, keyboard);
		if (Globals *g = game_globals()) {
			// The widgets press on the action binding.
			configure_widgets(*g);
		}
	}
	// Reached when the changes are declined too; the live bindings are then still the old ones.
	save_settings();
	if (menu) {
		close_pause_menu();
		exit();
	}
	else {
		return_to_options(*this, settings);
	}
}

void Controls_Settings_GUI::draw()
{
	// The base's `draw` fills the whole screen, so it must come first or it would cover the rest.
	Gems_GUI::draw();
	Bramblet_GUI::draw();
}

void Controls_Settings_GUI::draw_fore()
{
	// The title and prompt are drawn before the frame, so the glow and corner images land over
	// them where they meet.
	draw_page_title(translate(keyboard ? text_keyboard_title : text_joystick_title));
	if (getting_key) {
		show_notice(translate(keyboard ? text_press_key : text_press_button), false);
	}
	Gems_GUI::draw_fore();
}

// A question takes a plain function and one datum, the page. Which question was asked and whether
// the whole pause menu closes are therefore fixed by the choice among these four functions.
void apply_callback(void *data)
{
	answer_page(data, true, false);
}

void apply2_callback(void *data)
{
	answer_page(data, true, true);
}

void duplicates_callback(void *data)
{
	answer_page(data, false, false);
}

void duplicates2_callback(void *data)
{
	answer_page(data, false, true);
}

} // namespace bramblet
