// The developer settings editor screen and the controller's number-entry screen.
#include "gui/devsettings.h"

#include "core/plinth_state.h"
#include "core/text.h"

#include <algorithm>

namespace zin::gui {

DevSettings_GUI::DevSettings_GUI()
{
	auto *root = new Widget(1.0f, 1.0f);
	list = new DevSettings_List();
	list->set_relative_position(5, 5);
	list->set_parent(root);
	gui = new Lattice(root, plinth::screen_size.w, plinth::screen_size.h);
	// The list ignores events while it lacks the focus, so without this line the editor would not
	// react to input.
	gui->set_focus(list);
}

void DevSettings_GUI::update()
{
	// The list stays done once it is left, so the second test keeps later updates from calling
	// exit() again while the screen is closing.
	if (list->is_done() && !transitioning_out) {
		exit();
	}
}

bool DevSettings_GUI::is_editing() const
{
	return list->is_editing();
}

DevSettings_NumGetter_GUI::DevSettings_NumGetter_GUI(const std::string &caption, const std::string &text, bool allow_decimal, void (*callback)(void *), void *callback_data)
	: callback(callback), callback_data(callback_data), allow_decimal(allow_decimal), number(text)
{
	auto *root = new Widget(1.0f, 1.0f);
	root->set_background_colour(SDL_Color{0, 0, 0, 128});
	auto *window = new Widget(150, 60);
	window->set_centre_x(true);
	window->set_centre_y(true);
	window->set_background_colour(plinth::interface_bg);
	window->set_parent(root);

	caption_label = new DevSettings_Label(caption);
	value_label = new DevSettings_Label(number);
	// Depends on allow_decimal and selected_char, both already initialised before the
	// constructor's body runs.
	chars_label = new DevSettings_Label(get_character_text());
	const int top_padding[] = {5, 20, 35};
	DevSettings_Label *labels[] = {caption_label, value_label, chars_label};
	for (int i = 0; i < 3; i++) {
		labels[i]->set_centre_x(true);
		labels[i]->set_padding_top(top_padding[i]);
		// Each label is centred on its own.
		labels[i]->set_clear_float_x(i > 0);
		labels[i]->set_parent(window);
	}
	gui = new Lattice(root, plinth::screen_size.w, plinth::screen_size.h);
}

const std::string &DevSettings_NumGetter_GUI::characters() const
{
	// The strings are static because a reference to one is returned. The point comes last, so the
	// other characters have the same positions in both strips.
	static const std::string digits = "0123456789-";
	static const std::string decimal = "0123456789-.";
	return allow_decimal ? decimal : digits;
}

std::string DevSettings_NumGetter_GUI::get_character_text()
{
	// The palette's whitest entry and its most yellow one; the lower index wins ties.
	int white = 0, highlight = 0;
	// Both start just outside the possible range of 0 to 255, so entry 0 is taken first and the
	// indices are valid whatever the palette holds.
	int best_white = -1, best_yellow = 256;
	for (int i = 0; i < 256; i++) {
		const SDL_Color &c = plinth::palette[i];
		// The weakest channel decides: (200, 255, 90) scores 90, pure white 255.
		const int whiteness = std::min({c.r, c.g, c.b});
		// This is a distance from pure yellow, so smaller is better: (250, 240, 30) gives the
		// largest of 5, 15 and 30, which is 30.
		const int yellowness = std::max({255 - c.r, 255 - c.g, static_cast<int>(c.b)});
		if (whiteness > best_white) {
			best_white = whiteness;
			white = i;
		}
		if (yellowness < best_yellow) {
			best_yellow = yellowness;
			highlight = i;
		}
	}
	// A colour code is a bar and two hexadecimal digits: index 31 gives "|1F".
	const std::string white_code = util::uppercase(util::string_printf("|%02x", white));
	const std::string highlight_code = util::uppercase(util::string_printf("|%02x", highlight));
	const std::string &chars = characters();
	// With character 2 selected the strip is "01" in white, "2" highlighted and "3456789-" in
	// white again. When the last character is selected, the final substr starts at the end of the
	// string and yields an empty text.
	return white_code + chars.substr(0, selected_char) + highlight_code + chars[selected_char] + white_code + chars.substr(selected_char + 1);
}

void DevSettings_NumGetter_GUI::changed()
{
	value_label->set_text(number);
	chars_label->set_text(get_character_text());
	// The texts may have changed their width, and the labels are centred, so they must be placed
	// anew.
	gui->layout();
}

void DevSettings_NumGetter_GUI::handle_event(Lattice_Event *event)
{
	if (transitioning_out) {
		return; // the number has been handed over
	}
	const int count = static_cast<int>(characters().size());
	const bool key = event->type == EVENT_KEY_DOWN;
	const bool button = event->type == EVENT_JOY_DOWN;
	// Key codes and button numbers are separate sets that share this variable, so the tests below
	// check the kind of event along with the code.
	const int code = key ? event->keyboard.code : button ? event->joystick.button : -1;
	if (event->type == EVENT_FOCUS) {
		if (event->focus.direction == FOCUS_RIGHT) {
			selected_char = (selected_char + 1) % count;
		}
		else if (event->focus.direction == FOCUS_LEFT) {
			// Wraps by hand because -1 % count is -1 in C++, which would be no valid index.
			selected_char = selected_char == 0 ? count - 1 : selected_char - 1;
		}
		else {
			return;
		}
	}
	else if ((key && code == SDLK_RETURN) || (button && code == SDL_CONTROLLER_BUTTON_A)) {
		// The order of characters is not checked. Text such as "12-3" reaches atoi in set_value,
		// which stops at the minus sign and yields 12.
		number += characters()[selected_char];
	}
	else if ((key && code == SDLK_BACKSPACE) || (button && code == SDL_CONTROLLER_BUTTON_X)) {
		if (!number.empty()) {
			number.pop_back();
		}
	}
	else if ((key && code == SDLK_ESCAPE) || (button && code == SDL_CONTROLLER_BUTTON_B)) {
		// Lives only for the duration of the call, so a callback that needs the text later must
		// copy it.
		NumGetter_Callback_Data data{number, callback_data};
		if (callback != nullptr) {
			callback(&data);
		}
		exit();
		return;
	}
	else {
		return;
	}
	changed();
}

void joystick_edit_callback(void *data)
{
	auto *result = static_cast<NumGetter_Callback_Data *>(data);
	// The user data is the list that opened the strip in DevSettings_List::activate. It must still
	// exist, with the same row selected, when the number arrives.
	static_cast<DevSettings_List *>(result->userdata)->set_value(result->text);
}

} // namespace zin::gui
