// `Controls_Settings_GUI`, the options page of the control bindings: the keyboard's keys or the
// controller's buttons (control_bindings.h), each row an action with its key or button at the
// right. Pressing a row waits for the next key or button (a prompt shows; direction keys and the
// back and menu bindings count as keys then, and the quit question stays shut) and puts it in the
// page's own copy. Leaving with changes asks whether to use them; a set in which one key or button
// serves two actions of a group is refused (leaving without them is offered), and an accepted set
// becomes the framework's and the engine's bindings and is written to the settings.
#pragma once

#include "rpg/screens/control_bindings.h"
#include "rpg/screens/settings_screen.h"

#include <string>

class Widget_Controls_List;

namespace bramblet {

class Controls_Settings_GUI : public Gems_GUI, public Settings_Screen {
public:
	static constexpr int visible_rows = 4;

	// `keyboard`: keys, else controller buttons. `settings_top` and `settings_selected`: the
	// options list's position to return to.
	Controls_Settings_GUI(bool keyboard, int settings_top, int settings_selected);
	// Leaves the engine and the framework as a capture found them, should the page go during one.
	~Controls_Settings_GUI() override;

	void handle_event(Lattice_Event *event) override;
	// A pressed row starts a capture.
	void update() override;
	void draw() override;
	// The title, the prompt during a capture, then the frame.
	void draw_fore() override;

	// The rows from the page's copy of the bindings.
	void set_text();
	// A key's shown name; empty for a negative code.
	static std::string get_key_name(int code);
	// The slot a list row edits on this page (control_bindings.h), -1 for none.
	int index_of(int row) const;
	// Leaves the page: with `apply`, first refuses duplicates (asking whether to leave without the
	// changes) or makes the copy the live bindings; then writes the settings and goes back to the
	// options list, or with `menu` ends the pause menu too.
	void quit0(bool apply, bool menu);
	void quit(bool apply) { quit0(apply, false); }
	void quit2(bool apply) { quit0(apply, true); }

	bool is_keyboard() const { return keyboard; }
	bool is_getting_key() const { return getting_key; }
	const Binding_Set &get_bindings() const { return bindings; }
	Widget_Controls_List *get_list() const { return list; }

private:
	void start_capture(int row);
	// Puts the captured key or button in the row's slot, when there is one.
	void take(int code);
	void end_capture();
	// Answers a leaving press: the apply question when something changed, else leaves at once.
	void leave(bool menu);

	Widget_Controls_List *list;
	bool keyboard;
	Binding_Set bindings;
	bool getting_key = false;
	int getting_row = -1;
	Options_Position settings;
};

// The apply question's answers (a `Yes_No_Result` whose datum is the page): unless cancelled,
// leave with or without the changes, back to the options list (`apply_callback`) or out of the
// pause menu (`apply2_callback`).
void apply_callback(void *data);
void apply2_callback(void *data);
// The duplicates question's answers: the first button leaves without the changes; the second or
// a cancel keeps the page for corrections.
void duplicates_callback(void *data);
void duplicates2_callback(void *data);

} // namespace bramblet
