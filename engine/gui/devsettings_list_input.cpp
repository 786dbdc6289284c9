// The developer settings list's input: browsing levels, activating rows, editing values as text,
// and handing numbers to the controller's digit strip.
//
// Focus events and controller buttons are turned into the key presses they stand for, in place,
// so that one set of rules serves keyboard and controller alike.
#include "gui/devsettings_list.h"

#include "core/plinth_state.h"
#include "core/text.h"
#include "core/clock.h"
#include "gui/devsettings.h"
#include "gui/gfx_seam.h"

#include <cctype>
#include <cstdlib>

namespace zin::gui {

namespace {

void make_key(Lattice_Event *event, int code)
{
	// Rewrites the caller's event itself, so code that looks at it afterwards sees a key press.
	event->type = EVENT_KEY_DOWN;
	event->keyboard.code = code;
	event->keyboard.simulated = true;
}

} // namespace

void DevSettings_List::handle_event(Lattice_Event *event)
{
	if (gui == nullptr || gui->get_focus() != this) {
		return;
	}
	// Once A has become Return its origin is lost, and activate needs it to choose between typing
	// in place and the digit strip.
	bool from_controller = false;
	if (event->type == EVENT_FOCUS) {
		switch (event->focus.direction) {
			case FOCUS_LEFT: make_key(event, SDLK_LEFT); break;
			case FOCUS_RIGHT: make_key(event, SDLK_RIGHT); break;
			case FOCUS_UP: make_key(event, SDLK_UP); break;
			case FOCUS_DOWN: make_key(event, SDLK_DOWN); break;
			default: return;
		}
	}
	else if (event->type == EVENT_JOY_DOWN) {
		if (event->joystick.button == SDL_CONTROLLER_BUTTON_A) {
			make_key(event, SDLK_RETURN);
			from_controller = true;
		}
		else if (event->joystick.button == SDL_CONTROLLER_BUTTON_B) {
			// While editing this only ends the edit, as Escape does.
			make_key(event, SDLK_ESCAPE);
		}
		else {
			return;
		}
	}

	if (event->type == EVENT_KEY_DOWN) {
		if (editing) {
			edit_key(event->keyboard.code);
		}
		else {
			browse_key(event->keyboard.code, from_controller);
		}
	}
	else if (event->type == EVENT_TEXT && editing) {
		// Outside an edit, typed text has no meaning for the list and is dropped.
		edit_text_event(event->text);
	}
}

void DevSettings_List::browse_key(int code, bool from_controller)
{
	if (node == nullptr) {
		return;
	}
	if (code == plinth::key_u) {
		if (selected > 0) {
			selected--;
			// The view follows the selection only when it leaves at the top.
			if (selected < top) {
				top = selected;
			}
		}
		// Restarts the marquee, so a newly selected row is read from its beginning.
		scroll_start = util::get_ticks();
	}
	else if (code == plinth::key_d) {
		if (selected < node->get_num_children() - 1) {
			selected++;
			// With 5 rows and top 0, moving from row 4 to 5 gives 5 - 0 >= 5, so top becomes 1 and
			// the selection stays on the last visible row.
			if (selected - top >= rows) {
				top++;
			}
		}
		scroll_start = util::get_ticks();
	}
	else if (code == SDLK_RETURN) {
		activate(from_controller);
	}
	else if (code == SDLK_ESCAPE) {
		if (node->get_parent() != nullptr) {
			enter(node->get_parent());
		}
		else {
			// Nothing is closed here; DevSettings_GUI::update sees the flag and closes the screen.
			done = true;
		}
	}
}

void DevSettings_List::enter(Settings_Node *level)
{
	// The node must change before set_nr, which counts its children.
	node = level;
	set_nr();
	if (!plinth::guis.empty() && plinth::guis.back()->gui != nullptr) {
		plinth::guis.back()->gui->layout();
	}
	top = 0;
	// The old index may not exist in the new level. Going back to a parent therefore starts at its
	// first row too, not at the level just left.
	selected = 0;
	scroll_start = util::get_ticks();
}

void DevSettings_List::activate(bool from_controller)
{
	Settings_Node *child = selected_child();
	if (child == nullptr) {
		return;
	}
	// Tested before the read-only check, so a level can be entered whether or not it is read-only.
	if (child->is_level()) {
		enter(child);
		return;
	}
	if (child->is_read_only()) {
		gfx_seam().add_notification("Read only...");
		return;
	}
	const int type = child->get_type();
	if (type == Settings_Node::TYPE_BOOL) {
		// Takes effect at once, without an edit to confirm.
		child->set_bool(!child->as_bool());
		return;
	}
	if (!from_controller) {
		start_editing(child);
		return;
	}
	if (type == Settings_Node::TYPE_STRING) {
		return; // strings are typed on the keyboard only
	}
	std::string number;
	switch (type) {
		case Settings_Node::TYPE_DOUBLE:
			// Prints six decimals, so 0.5 starts on the strip as "0.500000".
			number = util::string_printf("%f", static_cast<float>(child->as_double()));
			break;
		case Settings_Node::TYPE_BYTE:
			number = util::itos(child->as_byte());
			break;
		default:
			number = util::itos(child->as_int());
			break;
	}
	// The new screen goes on top of this one. Passing this list as user data brings the number
	// back through joystick_edit_callback to set_value, which writes to the row selected here.
	plinth::guis.push_back(new DevSettings_NumGetter_GUI(child->get_key(), number, type == Settings_Node::TYPE_DOUBLE, joystick_edit_callback, this));
}

void DevSettings_List::start_editing(Settings_Node *child)
{
	const std::string value = child->get_value();
	// String values come with their quotes, which are not part of the text to edit; save_edit
	// hands the bare text to set_string.
	edit_text = child->get_type() == Settings_Node::TYPE_STRING ? util::remove_quotes(value) : value;
	// Must be cleared before set_edit_offset, which never lowers it, or the offset of an earlier
	// edit would remain. The caret starts behind the last byte.
	edit_offset = 0;
	cursor = static_cast<int>(edit_text.size());
	if (!edit_text.empty()) {
		set_edit_offset();
	}
	editing = true;
}

void DevSettings_List::save_edit()
{
	Settings_Node *child = selected_child();
	if (child == nullptr) {
		return;
	}
	// Unlike set_value, this treats the remaining types as strings and keeps doubles in full
	// precision, because it serves the keyboard editor, where strings can be edited.
	switch (child->get_type()) {
		case Settings_Node::TYPE_DOUBLE:
			child->set_double(std::atof(edit_text.c_str()));
			break;
		case Settings_Node::TYPE_BYTE:
			child->set_byte(static_cast<unsigned char>(std::atoi(edit_text.c_str()) & 0xff));
			break;
		case Settings_Node::TYPE_INT:
			child->set_int(std::atoi(edit_text.c_str()));
			break;
		default:
			child->set_string(edit_text);
			break;
	}
}

void DevSettings_List::edit_key(int code)
{
	const int length = static_cast<int>(edit_text.size());
	switch (code) {
		case SDLK_RETURN:
			save_edit();
			editing = false;
			break;
		case SDLK_ESCAPE:
			// The edit text is simply abandoned: the node keeps its value, and start_editing
			// replaces the text next time.
			editing = false;
			break;
		case SDLK_BACKSPACE:
			if (cursor > 0) {
				// Removes the byte before the caret, then steps back over the gap: "abc" with the
				// caret at 3 becomes "ab" with the caret at 2.
				edit_text.erase(cursor - 1, 1);
				caret_left();
			}
			break;
		case SDLK_DELETE:
			if (cursor < length) {
				// The caret stays put, and since a byte stood behind it, it still lies within the
				// shortened text.
				edit_text.erase(cursor, 1);
			}
			break;
		case SDLK_LEFT:
			if (cursor > 0) {
				caret_left();
			}
			break;
		case SDLK_RIGHT:
			if (cursor < length) {
				cursor++;
				// Stepping right can push the caret out of the field, so the edit window may have
				// to move forward.
				set_edit_offset();
			}
			break;
		default:
			break;
	}
}

// One byte back; the edit window follows the caret when it leaves at the left.
void DevSettings_List::caret_left()
{
	cursor--;
	// One step is enough because the caret moves one byte at a time: with both at 5, both become
	// 4. This keeps the offset from passing the caret.
	if (cursor < edit_offset) {
		edit_offset--;
	}
}

void DevSettings_List::edit_text_event(const char *text)
{
	Settings_Node *child = selected_child();
	if (child == nullptr || text[0] == 0) {
		return;
	}
	const char c = text[0];
	// The cast matters because isdigit is undefined for negative values, which bytes of non-ASCII
	// text can be where char is signed.
	const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
	bool accepted;
	switch (child->get_type()) {
		case Settings_Node::TYPE_STRING:
			// A double quote is refused because quotes delimit string values.
			accepted = c != '"';
			break;
		case Settings_Node::TYPE_DOUBLE:
			// One decimal point is allowed: with "1.5" in the field a further one is refused.
			accepted = digit || (c == '.' && edit_text.find('.') == std::string::npos);
			break;
		default:
			accepted = digit;
			break;
	}
	if (accepted) {
		insert_text(text);
	}
}

} // namespace zin::gui
