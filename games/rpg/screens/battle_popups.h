// The two pop-ups the battle screen opens: `Player_Stats_GUI`, one party member's portrait, name
// and current hit and magic points (kept up to date while it is open) with an OK button, and
// `Battle_Multi_Confirm_GUI`, the strip at the bottom of the battle screen that says which key or
// button strikes every target of a move at once, with a button for the mouse that does the same.
// Both answer a `Flag_Result` once through their callback (see dialog_parts.h) and close; the
// battle screen constructs them and pushes them onto `zin::plinth::guis`.
#pragma once

#include "rpg/screens/bramblet_gui.h"
#include "rpg/screens/dialog_parts.h"

#include <string>

class Widget_Label;
class Widget_Text_Button;
class Widget_Window;

namespace bramblet {

struct Flag_Result {
	// Statistics: closed with the back binding (true) or OK (false). Confirm strip: confirmed
	// (true) or backed out of (false).
	bool flag;
	void *data;
};

class Player_Stats_GUI : public Bramblet_GUI {
public:
	// Party slot `player_index` of the running game. Slides and shrinks in over 200 ms.
	// `callback` may be null.
	Player_Stats_GUI(int player_index, void (*callback)(void *), void *data);
	~Player_Stats_GUI() override;

	// The back binding answers at once (even while the pop-up opens); anything else goes to the
	// widgets without the widget sound. Nothing once answered.
	void handle_event(Lattice_Event *event) override;
	// OK answers; then the numbers are refreshed, every tick.
	void update() override;
	// Always through the overlay's last hook, above its screen fade.
	void draw_back() override;
	void draw() override;
	void draw_fore() override;

	// The numbers "hp/max" and "mp/max" from the running game's party.
	void set_labels();

	Widget_Label *get_hp_label() const { return hp_label; }
	Widget_Label *get_mp_label() const { return mp_label; }
	Widget_Text_Button *get_ok_button() const { return ok_button; }
	Lattice_Widget *get_window() const { return window; }

private:
	void answer(bool by_back);

	Widget_Label *hp_label;
	Widget_Label *mp_label;
	Widget_Text_Button *ok_button;
	Lattice_Widget *window;
	int player_index;
	Dialog_Reply reply;
	Overlay_Drawing overlay;
};

// The confirm strip's hint for the input in use: with a controller connected, text 162, the
// `joy_confirm` button's coloured name and text 451; else with a keyboard, text 162, the
// `key_confirm` key's name and text 451; else with the on-screen controller, as for a controller
// with its button 2; else text 452 alone.
std::string multi_confirm_hint();

class Battle_Multi_Confirm_GUI : public Bramblet_GUI {
public:
	// Shown and removed at once (no transitions); the battle screen calls `resize` next.
	// `callback` may be null.
	Battle_Multi_Confirm_GUI(void (*callback)(void *), void *data);
	~Battle_Multi_Confirm_GUI() override;

	// The confirm binding confirms and the back binding backs out, although the strip's button
	// takes the mouse alone. Nothing while opening or once answered.
	void handle_event(Lattice_Event *event) override;
	// A click on the button confirms; then the hint follows the input in use, every tick.
	void update() override;
	// Places the strip centred near the bottom of a logical screen of `new_size`.
	void resize(zin::util::Size<int> new_size) override;

	// The label's text from `multi_confirm_hint`, laid out again.
	void set_text();

	Widget_Label *get_label() const { return label; }
	Widget_Text_Button *get_button() const { return button; }
	Widget_Window *get_window() const { return window; }

private:
	void answer(bool confirmed);

	Widget_Label *label;
	Widget_Text_Button *button;
	Widget_Window *window;
	Dialog_Reply reply;
};

} // namespace bramblet
