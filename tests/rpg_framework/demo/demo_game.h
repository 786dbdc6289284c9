// A small game on the framework, for its tests (not a product): a title screen, a field in which a
// walker crosses the screen one pixel per logic tick under a tick counter and the game clock, and
// the framework's mini pause with a quit question and notices of its own. It shows the on-screen
// pad and the touch corners, and takes Escape (its pause key; its back key is Backspace), the
// controller's Start button or the top-right corner for the quit question.
//
// Colours the tests look for: the title's navy, the field's green, the dialogs' parchment panel.
#pragma once

#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"

#include "gui/gui.h"

#include <SDL2/SDL.h>

#include <string>

namespace demo {

constexpr SDL_Color title_colour{24, 32, 72, 255};
constexpr SDL_Color field_colour{60, 108, 60, 255};
constexpr SDL_Color panel_colour{232, 220, 180, 255};
constexpr SDL_Color walker_colour{236, 140, 40, 255};
// Where dialogs put their panel, in logical pixels.
constexpr int panel_x = 40, panel_y = 40, panel_w = 160, panel_h = 56;
// The walker's row.
constexpr int walker_y = 64;
constexpr int walker_size = 12;

class Globals : public trestle::Globals {
public:
	Globals();

	bool add_title_gui() override;
	void do_dialogue(std::string tag, std::string text, trestle::Dialogue_Type type, trestle::Dialogue_Position position,
		trestle::Step *monitor) override;
	bool dialogue_active(trestle::Game *mode, bool started_only, bool include_done) override;
	void add_yes_no_gui(std::string text, bool escape_cancels, bool first_selected, void (*callback)(void *),
		void *data) override;
	void add_notification_gui(std::string text, void (*callback)(void *), void *data) override;
	zin::util::Point<int> get_onscreen_button_position(trestle::Onscreen_Button button) override;
	bool can_walk() override;
	bool title_gui_is_top() override;
	void get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y) override;
	bool should_show_back_arrow() override;

	// Leaves the title for the field with a new running game.
	void start_game();
};

// The field: the walker and the counters.
class Field : public trestle::Area_Game {
public:
	Field();
	void draw() override;

	// Logic ticks the field has run, and the walker's x.
	int get_ticks_run() const;
	int get_walker_x() const;

private:
	class Walker_Step *walker;
	class Counter_Step *counter;
};

class Title_Screen : public zin::gui::GUI {
public:
	void handle_event(Lattice_Event *event) override;
	void draw() override;
	bool is_fullscreen() override { return true; }
};

} // namespace demo
