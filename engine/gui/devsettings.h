// The developer settings editor: browses the engine configuration level by level and changes its
// values while the game runs, from the keyboard (values typed in place) or a controller (numbers
// entered on a strip of digits on a screen of their own).
#pragma once

#include "gui/devsettings_list.h"
#include "gui/gui.h"
#include "gui/widget.h"

#include <string>

namespace zin::gui {

class DevSettings_GUI : public GUI {
public:
	DevSettings_GUI();
	// Closes the editor once the list has been left at its top level.
	void update() override;
	bool is_editing() const;

	DevSettings_List *list; // owned by the widget tree
};

// What the strip's callback receives a pointer to.
struct NumGetter_Callback_Data {
	std::string text;
	void *userdata;
};

class DevSettings_NumGetter_GUI : public GUI {
public:
	DevSettings_NumGetter_GUI(const std::string &caption, const std::string &text, bool allow_decimal, void (*callback)(void *), void *callback_data);
	// Left and right pick a character, Return or A appends it, Backspace or X takes the last one
	// back, Escape or B hands the number over and closes the screen. There is no cancel.
	void handle_event(Lattice_Event *event) override;

	// The strip with the selected character highlighted, in the font's palette colour codes.
	std::string get_character_text();
	std::string get_number() const { return number; }

private:
	const std::string &characters() const;
	void changed();

	DevSettings_Label *caption_label;
	DevSettings_Label *value_label;
	DevSettings_Label *chars_label;
	void (*callback)(void *);
	void *callback_data;
	int selected_char = 0;
	bool allow_decimal;
	std::string number;
};

// Writes a number entered on the strip to the selected node of the list given as user data.
void joystick_edit_callback(void *data);

} // namespace zin::gui
