// The pause menu's frame: `Menu_Game`, the game mode that is active while the pause menu is open,
// and the two bases of the menu's screens.
//
// The exploration mode stays paused behind the menu. `Menu_Game` runs the small scripted effects
// the menu screens start (the floating numbers of the items screen) and ends itself once the pause
// is over and no menu screen is on top of the screen stack any more, so it outlives the pause while
// the last menu screen fades out, and stays while the pause lasts under another screen (options,
// save slots, dialogs).
//
// Every menu screen (`Menu_GUI`) appears with the appear transition, draws its caption centred at
// the top and drops input while it transitions. On every one the menu binding closes the whole
// pause menu; the back binding (taken only when the menu binding did not just close the screen, so
// one key bound to both closes everything) goes back one step. The pages that show one party
// member at a time (`Multiplayer_Menu_GUI`) add the member's portrait and name, the switch binding
// (and, with the touch controller, a right move, or a tap on the hint) to show the next member,
// and the member and content windows.
#pragma once

#include "rpg/screens/bramblet_gui.h"

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"

#include <string>
#include <vector>

class Widget_Quantity_List;

namespace trestle {
struct Player_Stats;
}
namespace zin::gfx {
class Image;
}

namespace bramblet {

class Menu_Game : public trestle::Game {
public:
	Menu_Game();
	// Tells every menu screen still on the stack to leave.
	~Menu_Game() override;

	// Pushes the main pause menu with its first button focused.
	bool start() override;
	// Runs the mode's steps. True while the exploration mode fades into its pause or is paused,
	// else while a menu screen is the top screen.
	bool run() override;
};

// The rule of `Menu_Game::run` after the steps ran: whether the mode goes on.
bool menu_mode_goes_on(bool area_pausing_or_paused, bool menu_screen_on_top);

// The caption of a menu screen: the title in palette colour 8 between brackets in colour 0x16.
std::string menu_caption(const std::string &title);

// The running game's party, empty while no game runs.
const std::vector<trestle::Player_Stats> &menu_party();
std::vector<trestle::Player_Stats> *running_party();

// A screen of the pause menu.
class Menu_GUI : public Bramblet_GUI {
public:
	// The appear transition (the engine's 500 ms); no caption yet.
	Menu_GUI();
	~Menu_GUI() override;

	// Dropped while transitioning in or out. Otherwise the widgets have it; the menu binding
	// closes the pause menu (the floating numbers too) and this screen; then `take_event` has it,
	// and unless it took it and unless the screen is now closing, the back binding goes `back`.
	void handle_event(Lattice_Event *event) override;
	// The widgets, then the caption in upper case with a drop shadow.
	void draw() override;

	const std::string &get_caption() const { return caption; }

protected:
	// What a screen does with an event after the menu binding; true when it took the event (the
	// back binding is then not looked at). Nothing here.
	virtual bool take_event(Lattice_Event *event);
	// The back binding: nothing here.
	virtual void back();
	// What the pages do on the back binding: the button sound, a new main pause menu with button
	// `focused` focused, and this screen closes.
	void back_to_main_menu(int focused);

	std::string caption;
};

// A pause-menu page showing one party member at a time.
class Multiplayer_Menu_GUI : public Menu_GUI {
public:
	Multiplayer_Menu_GUI();

	// The member window (portrait high) and the content window below it.
	void draw_back() override;
	// `Menu_GUI::draw`, then the portrait, the name (unless `show_name` is off) and, with more
	// than one member, the hint that tells how to switch.
	void draw() override;

	// Refills the page's widgets for the member shown.
	virtual void set_text() = 0;
	// With more than one member: the next one (after the last the first), the widget sound and
	// `set_text`. A party of one: nothing.
	virtual void switch_chars();
	// How to switch: with a controller the switch button's picture and name, else with a keyboard
	// the switch key's name, both in brackets, to be followed by text 137; with only the touch
	// controller the right arrow's name in brackets and text 137; with nothing, text 137 upper-cased.
	static std::string get_switch_text();

	int get_player_index() const { return player_index; }

protected:
	// The switch binding; with the touch controller a right move; a click or tap on the hint.
	bool take_event(Lattice_Event *event) override;
	// A line beside the portrait where the name would stand (pages that hide the name put their
	// member's numbers there): main font, white with a drop shadow, codes interpreted.
	static void draw_member_line(const std::string &text);
	// Where the hint is drawn: its left edge and top.
	static int hint_x() { return 15; }
	static int hint_y();

	int player_index = 0;
	bool show_name = true;
};

// A portrait as the menu draws them: untinted, in an outline of white at 15 %. Nothing for null.
void draw_portrait(zin::gfx::Image *portrait, zin::util::Point<float> position);
// The portrait of party slot `slot` (see `get_profile_pic_index`); null without the global object.
zin::gfx::Image *member_portrait(int slot);
// The size of the first portrait, which places the pages' member lines and lists; 0 x 0 without it.
zin::util::Size<int> first_portrait_size();

// The root every menu screen lays out in: the whole screen, 10 pixels in from the sides and 8 from
// the top and bottom.
Lattice_Widget *make_menu_root();
// A list page's column under `root`: 0.8 of its width, centred, all its height.
Lattice_Widget *make_page_container(Lattice_Widget *root);
// A list page's list under `container`: the whole width, starting below the member window and as
// tall as `page_list_height` of the screen.
Widget_Quantity_List *make_page_list(Lattice_Widget *container);
// The height a page's list may take on a screen `screen_h` high: all of it less the first
// portrait's height and 28 pixels.
int page_list_height(int screen_h);
// A page left with nothing to list: `list` leaves the tree and is deleted (and set to null), the
// focus goes elsewhere, and a label of `text` takes the list's place under `container`.
void replace_list_with_notice(Lattice &gui, Lattice_Widget *container, Widget_Quantity_List *&list,
	const std::string &text);

// The selected row after a page's list was refilled with `rows` rows: one up when the selection is
// no longer below the row count (the row that went was the last), else where it was.
int selection_after_refill(int selected, int rows);

// The member's shown name: the current language's text for the id the English table gives the
// stored name.
std::string shown_member_name(const std::string &stored_name);

} // namespace bramblet
