// The developer settings editor: browsing levels, toggling, the read-only refusal, editing values
// as text from the keyboard, number entry on the controller's strip, and the values reaching the
// bound variables.
#include "gui/devsettings.h"

#include "gui_fixtures.h"
#include "settings_fixture.h"

#include "support/plinth_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using gui_test::Test_Node;
using namespace zin::gui;

// Runs the settings editor over a small tree of Test_Node levels whose leaves are bound to members
// of the fixture. SetUp builds the tree, publishes it through the_root and the get_settings_root
// hook, and then creates the editor, which asks the hook for its root. Tests send key, button,
// focus and text events either to the editor or to the number strip that a controller press puts
// on top of it, and then check the list's state and the bound members. Row numbers in the tests
// follow the order of the bind calls.
Test_Node *the_root = nullptr;
// The hook is a plain function pointer and cannot carry the fixture, so the root travels through
// the global.
Settings_Node *root_provider()
{
	return the_root;
}

class Dev_Settings : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		// The limits and the screen size must be in place before the editor is made, as its list
		// takes its size from them.
		zin::plinth::devsettings_num_rows = 6;
		zin::plinth::devsettings_max_width = 100;
		zin::plinth::screen_size = {320, 180};
		for (SDL_Color &c : zin::plinth::palette) {
			c = {0, 0, 0, 255};
		}
		zin::plinth::palette[5] = {255, 255, 255, 255};
		zin::plinth::palette[10] = {250, 240, 10, 255};

		// The bind order gives the rows: vsync 0, scale 1, name 2, volume 3, rows 4, locked 5.
		plinth = root.add_level("plinth");
		plinth->bind("vsync", Settings_Node::TYPE_BOOL, &vsync);
		plinth->bind("scale", Settings_Node::TYPE_DOUBLE, &scale);
		plinth->bind("name", Settings_Node::TYPE_STRING, &name);
		plinth->bind("volume", Settings_Node::TYPE_BYTE, &volume);
		plinth->bind("rows", Settings_Node::TYPE_INT, &rows);
		plinth->bind("locked", Settings_Node::TYPE_INT, &locked, true);
		Test_Node *misc = root.add_level("misc");
		// Eight entries against six visible rows, so this level has to scroll.
		for (int &m : many) {
			misc->bind("m", Settings_Node::TYPE_INT, &m);
		}
		root.bind("debug", Settings_Node::TYPE_BOOL, &debug);
		the_root = &root;
		get_settings_root = root_provider;

		editor = new DevSettings_GUI();
		zin::plinth::guis.push_back(editor);
		// Borrowed from the editor; invalid once the stack is cleared.
		list = editor->list;
	}
	void TearDown() override
	{
		// The editor goes first, while the hook and the nodes it shows still exist.
		gui_test::clear_stack();
		get_settings_root = nullptr;
		the_root = nullptr;
	}

	void send(Lattice_Event ev, GUI *screen = nullptr)
	{
		(screen ? screen : editor)->handle_event(&ev);
	}
	void key(int code) { send(make(EVENT_KEY_DOWN, code)); }
	void button(int b, GUI *screen = nullptr) { send(make(EVENT_JOY_DOWN, b), screen); }
	void focus(int direction, GUI *screen = nullptr)
	{
		Lattice_Event ev;
		ev.type = EVENT_FOCUS;
		ev.focus.direction = direction;
		send(ev, screen);
	}
	void type(const char *text)
	{
		Lattice_Event ev;
		ev.type = EVENT_TEXT;
		std::strncpy(ev.text, text, sizeof ev.text - 1);
		send(ev);
	}
	static Lattice_Event make(Lattice_Event_Type t, int code)
	{
		Lattice_Event ev;
		ev.type = t;
		// Keys and controller buttons use different parts of the event, so the code goes to the
		// one that fits the type.
		if (t == EVENT_KEY_DOWN) {
			ev.keyboard.code = code;
		}
		else {
			ev.joystick.button = code;
			// No axis is involved, so the event cannot be read as a stick movement.
			ev.joystick.axis = -1;
		}
		return ev;
	}
	// Opens the "plinth" level and selects a row of it.
	void select(int row)
	{
		// Relies on the list being at the top level with its first row selected, as it is after
		// SetUp or after leaving a level with escape.
		key(SDLK_RETURN);
		for (int i = 0; i < row; i++) {
			key(SDLK_DOWN);
		}
	}
	DevSettings_NumGetter_GUI *strip()
	{
		// Null if the top screen is not a number strip, for example when none was opened.
		return dynamic_cast<DevSettings_NumGetter_GUI *>(zin::plinth::guis.back());
	}

	gui_test::Recording_Seam seam;
	bool vsync = true, debug = false;
	double scale = 1.5;
	std::string name = "Bramblet";
	unsigned char volume = 200;
	int rows = 6, locked = 3;
	int many[8] = {};
	// Declared after the variables bound to it, so it is destroyed before them.
	Test_Node root{"[root]", "[hash]"};
	Test_Node *plinth = nullptr;
	DevSettings_GUI *editor = nullptr;
	DevSettings_List *list = nullptr;
};

TEST_F(Dev_Settings, the_list_starts_at_the_top_level)
{
	EXPECT_EQ(list->get_node(), &root);
	EXPECT_EQ(list->get_rows(), 3);
	EXPECT_EQ(list->get_width(), 100);
	// Three rows of 9 pixels each.
	EXPECT_EQ(list->get_height(), 3 * 9);
	EXPECT_EQ(list->get_x(), 5);
	EXPECT_EQ(list->get_y(), 5);
	EXPECT_EQ(editor->gui->get_focus(), list);
}

TEST_F(Dev_Settings, levels_open_and_close)
{
	key(SDLK_RETURN);
	EXPECT_EQ(list->get_node(), plinth);
	EXPECT_EQ(list->get_rows(), 6);
	EXPECT_EQ(list->get_height(), 27); // the widget keeps its first size
	key(SDLK_DOWN);
	key(SDLK_ESCAPE);
	EXPECT_EQ(list->get_node(), &root);
	// Leaving a level selects the first row again, whichever row was selected inside.
	EXPECT_EQ(list->get_selected(), 0);

	// A level longer than the list scrolls.
	key(SDLK_DOWN);
	key(SDLK_RETURN);
	EXPECT_EQ(list->get_rows(), 6);
	// Nine steps over eight entries: the selection stops at the last one, 7, and does not wrap.
	for (int i = 0; i < 9; i++) {
		key(SDLK_DOWN);
	}
	EXPECT_EQ(list->get_selected(), 7);
	// With six rows visible, the last entry at 7 puts the first visible row at 7 - 5 = 2.
	EXPECT_EQ(list->get_top(), 2);
	for (int i = 0; i < 7; i++) {
		focus(FOCUS_UP);
	}
	EXPECT_EQ(list->get_selected(), 0);
	EXPECT_EQ(list->get_top(), 0);
	EXPECT_EQ(editor->gui->get_focus(), list); // focus events are keys here, not focus moves

	button(SDL_CONTROLLER_BUTTON_B);
	EXPECT_EQ(list->get_node(), &root);
	// The button has just closed the inner level; the list is done when escape is pressed at the
	// top level.
	EXPECT_FALSE(list->is_done());
	key(SDLK_ESCAPE);
	EXPECT_TRUE(list->is_done());
	// The list just raises its flag; the editor notices it in update and begins to leave.
	editor->update();
	EXPECT_TRUE(editor->is_transitioning_out());
}

TEST_F(Dev_Settings, bools_toggle_and_read_only_rows_refuse)
{
	select(0);
	key(SDLK_RETURN);
	EXPECT_FALSE(vsync);
	EXPECT_FALSE(list->is_editing());
	button(SDL_CONTROLLER_BUTTON_A);
	EXPECT_TRUE(vsync);

	// Back to the top level first, since select opens the level itself.
	key(SDLK_ESCAPE);
	select(5);
	key(SDLK_RETURN);
	button(SDL_CONTROLLER_BUTTON_A);
	// One notice for the key and one for the button, and neither opens an edit or a strip.
	EXPECT_EQ(seam.notifications, (std::vector<std::string>{"Read only...", "Read only..."}));
	EXPECT_FALSE(list->is_editing());
	EXPECT_EQ(zin::plinth::guis.size(), 1u);
	EXPECT_EQ(locked, 3);
}

TEST_F(Dev_Settings, editing_a_string)
{
	select(2);
	key(SDLK_RETURN);
	ASSERT_TRUE(editor->is_editing());
	EXPECT_EQ(list->get_edit_text(), "Bramblet");
	EXPECT_EQ(list->get_cursor(), 8);
	// Text with a quote in it is refused as a whole: the x does not get in either.
	type("\"x");
	EXPECT_EQ(list->get_edit_text(), "Bramblet");
	type("!");
	// From "Bramblet!" the caret moves before the "!", then the "t" behind it and the "!" ahead of
	// it go, and T is added at the end.
	key(SDLK_LEFT);
	key(SDLK_BACKSPACE); // the "t"
	key(SDLK_DELETE);    // the "!"
	type("T");
	key(SDLK_RIGHT); // at the end already
	key(SDLK_UP);    // nothing while editing
	EXPECT_EQ(list->get_edit_text(), "BrambleT");
	key(SDLK_RETURN);
	EXPECT_FALSE(list->is_editing());
	EXPECT_EQ(name, "BrambleT");
}

TEST_F(Dev_Settings, the_edit_window_follows_the_caret)
{
	name = "0123456789012345678901234567890123456789"; // 40 bytes, 1 pixel each; column 25
	select(2);
	key(SDLK_RETURN);
	EXPECT_EQ(list->get_cursor(), 40);
	// 40 - 22 = 18.
	EXPECT_EQ(list->get_edit_offset(), 18); // the last 22 bytes and the caret fit
	for (int i = 0; i < 30; i++) {
		key(SDLK_LEFT);
	}
	EXPECT_EQ(list->get_cursor(), 10);
	// The caret has gone left of the window, which then starts at the caret.
	EXPECT_EQ(list->get_edit_offset(), 10);
	for (int i = 0; i < 25; i++) {
		key(SDLK_RIGHT);
	}
	EXPECT_EQ(list->get_cursor(), 35);
	// Going right the window moves just enough to keep the caret in: 35 - 22 = 13.
	EXPECT_EQ(list->get_edit_offset(), 13);
	// Just 35 bytes lie before the caret, so the last five presses do nothing and the five bytes
	// after it remain.
	for (int i = 0; i < 40; i++) {
		key(SDLK_BACKSPACE);
	}
	EXPECT_EQ(list->get_cursor(), 0);
	EXPECT_EQ(list->get_edit_offset(), 0);
	EXPECT_EQ(list->get_edit_text(), "56789");
	key(SDLK_DELETE);
	EXPECT_EQ(list->get_edit_text(), "6789");
}

TEST_F(Dev_Settings, numbers_accept_only_their_characters)
{
	select(1);
	key(SDLK_RETURN);
	EXPECT_EQ(list->get_edit_text(), "1.500000");
	// There is a point in the text already, so a second is refused.
	type(".");
	EXPECT_EQ(list->get_edit_text(), "1.500000");
	for (int i = 0; i < 8; i++) {
		key(SDLK_BACKSPACE);
	}
	// The second point and the x are dropped, which leaves "2.5".
	for (const char *t : {"2", ".", ".", "5", "x"}) {
		type(t);
	}
	EXPECT_EQ(list->get_edit_text(), "2.5");
	key(SDLK_RETURN);
	EXPECT_DOUBLE_EQ(scale, 2.5);

	key(SDLK_DOWN);
	key(SDLK_DOWN);
	key(SDLK_DOWN);
	key(SDLK_RETURN); // rows
	// A minus is refused behind the 6; the 7 is then appended to it.
	type("-");
	type("7");
	EXPECT_EQ(list->get_edit_text(), "67");
	key(SDLK_RETURN);
	EXPECT_EQ(rows, 67);

	key(SDLK_UP);
	key(SDLK_RETURN); // volume
	type("0");
	key(SDLK_RETURN);
	// "200" becomes "2000", which keeps its low 8 bits in a byte: 208.
	EXPECT_EQ(volume, 2000 & 0xff);
}

TEST_F(Dev_Settings, escape_or_b_ends_an_edit_without_saving)
{
	select(4);
	key(SDLK_RETURN);
	type("9");
	key(SDLK_ESCAPE);
	EXPECT_FALSE(list->is_editing());
	EXPECT_EQ(rows, 6);
	// Escape ends the edit and nothing more; a second one would leave the level.
	EXPECT_EQ(list->get_node(), plinth); // still on the level
	key(SDLK_RETURN);
	type("9");
	button(SDL_CONTROLLER_BUTTON_B);
	EXPECT_FALSE(list->is_editing());
	EXPECT_EQ(rows, 6);
	button(SDL_CONTROLLER_BUTTON_Y); // ignored
	EXPECT_EQ(list->get_node(), plinth);
}

TEST_F(Dev_Settings, controller_numbers_go_through_the_strip)
{
	select(3); // volume, a byte
	button(SDL_CONTROLLER_BUTTON_A);
	// The strip lies on top of the editor in the stack, so events for it are sent to it by name.
	ASSERT_EQ(zin::plinth::guis.size(), 2u);
	DevSettings_NumGetter_GUI *s = strip();
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->get_number(), "200");
	for (int i = 0; i < 3; i++) {
		button(SDL_CONTROLLER_BUTTON_X, s);
	}
	button(SDL_CONTROLLER_BUTTON_X, s); // nothing left to take back
	// The strip starts at "0", so three steps reach "3".
	for (int i = 0; i < 3; i++) {
		focus(FOCUS_RIGHT, s);
	}
	button(SDL_CONTROLLER_BUTTON_A, s);
	EXPECT_EQ(s->get_number(), "3");
	focus(FOCUS_LEFT, s);
	focus(FOCUS_LEFT, s);
	focus(FOCUS_LEFT, s);
	button(SDL_CONTROLLER_BUTTON_A, s);
	// Return adds the selected character just as the A button does, which makes "30" into "300".
	Lattice_Event enter = make(EVENT_KEY_DOWN, SDLK_RETURN);
	s->handle_event(&enter);
	EXPECT_EQ(s->get_number(), "300");
	button(SDL_CONTROLLER_BUTTON_B, s);
	EXPECT_EQ(volume, 44); // 300 masked to 8 bits
	EXPECT_TRUE(s->is_transitioning_out());
	// The strip is already leaving and ignores the press.
	button(SDL_CONTROLLER_BUTTON_A, s);
	EXPECT_EQ(s->get_number(), "300");
}

TEST_F(Dev_Settings, strip_minus_and_decimals)
{
	select(4); // rows, an int: "0123456789-"
	button(SDL_CONTROLLER_BUTTON_A);
	DevSettings_NumGetter_GUI *s = strip();
	EXPECT_EQ(s->get_number(), "6");
	button(SDL_CONTROLLER_BUTTON_X, s);
	// From "0" one step left goes round to the last character, the minus, which is accepted
	// because the number is empty.
	focus(FOCUS_LEFT, s); // wraps to "-"
	button(SDL_CONTROLLER_BUTTON_A, s);
	focus(FOCUS_RIGHT, s); // wraps to "0"
	focus(FOCUS_RIGHT, s);
	button(SDL_CONTROLLER_BUTTON_A, s);
	focus(FOCUS_UP, s); // nothing
	// From "1" on to "2", as the step up before it changed nothing.
	focus(FOCUS_RIGHT, s);
	button(SDL_CONTROLLER_BUTTON_A, s);
	Lattice_Event escape = make(EVENT_KEY_DOWN, SDLK_ESCAPE);
	// Unlike in the list's own text edit, escape on the strip stores the number.
	s->handle_event(&escape);
	EXPECT_EQ(rows, -12);

	// Nothing here runs the strip's way out to its end, so the test takes it off the stack and
	// deletes it, which also lets strip() find the next one.
	zin::plinth::guis.pop_back();
	delete s;
	key(SDLK_UP);
	key(SDLK_UP);
	key(SDLK_UP); // scale, a double: "0123456789-."
	button(SDL_CONTROLLER_BUTTON_A);
	s = strip();
	EXPECT_EQ(s->get_number(), "1.500000");
	for (int i = 0; i < 8; i++) {
		button(SDL_CONTROLLER_BUTTON_X, s);
	}
	focus(FOCUS_RIGHT, s);
	focus(FOCUS_RIGHT, s);
	button(SDL_CONTROLLER_BUTTON_A, s); // 2
	for (int i = 0; i < 3; i++) {
		focus(FOCUS_LEFT, s); // 1, 0, "."
	}
	button(SDL_CONTROLLER_BUTTON_A, s);
	for (int i = 0; i < 6; i++) {
		focus(FOCUS_RIGHT, s); // "." wraps to 0, then up to 5
	}
	button(SDL_CONTROLLER_BUTTON_A, s);
	EXPECT_EQ(s->get_number(), "2.5");
	button(SDL_CONTROLLER_BUTTON_B, s);
	EXPECT_DOUBLE_EQ(scale, 2.5);

	// A string row offers no strip.
	zin::plinth::guis.pop_back();
	delete s;
	key(SDLK_DOWN);
	button(SDL_CONTROLLER_BUTTON_A);
	// Just the editor is left: a string cannot be entered with the strip's characters.
	EXPECT_EQ(zin::plinth::guis.size(), 1u);
	EXPECT_FALSE(list->is_editing());
}

TEST_F(Dev_Settings, strip_text_highlights_the_selected_character)
{
	select(4);
	button(SDL_CONTROLLER_BUTTON_A);
	DevSettings_NumGetter_GUI *s = strip();
	// The selected character stands between |0A and |05. It is "0" at first and, after a step left
	// round the end, the minus.
	EXPECT_EQ(s->get_character_text(), "|05|0A0|05123456789-");
	focus(FOCUS_LEFT, s);
	EXPECT_EQ(s->get_character_text(), "|050123456789|0A-|05");
}

TEST_F(Dev_Settings, rebound_up_key_stops_controller_browsing)
{
	key(SDLK_DOWN);
	EXPECT_EQ(list->get_selected(), 1);
	// With the up key rebound, a focus event for up no longer matches and the row stays, while the
	// new key moves it.
	zin::plinth::key_u = SDLK_w;
	focus(FOCUS_UP);
	EXPECT_EQ(list->get_selected(), 1);
	key(SDLK_w);
	EXPECT_EQ(list->get_selected(), 0);
}

} // namespace
