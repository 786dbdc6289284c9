// Glimmerfall's five screens on the engine's screen stack: the title (the hub), the settings,
// the pause screen over a running game, the high-score table and the initials entry after a
// good game. All are `GLF_GUI`s: no transitions, texts by number from the shooter's table,
// yellow on black, sized in units of a tenth of the screen height.
//
// Input on every screen: the back input is the back key or the back controller button (and the
// right mouse button, which the main loop turns into the back key); the action input is the
// action key or button; auto-repeats count as presses. An event a screen does not take goes to
// its widgets.
#pragma once

#include "shooter/shooter.h"

#include "plinth/plinth.h"
#include "gui/gui.h"

#include <array>

class Lattice_Widget;
class Widget_Text_Button;
class Widget_Checkbox;

namespace glimmerfall {

class GLF_GUI : public zin::gui::GUI {
public:
	explicit GLF_GUI(Shooter &shooter, bool transition = false);

protected:
	// The faint crystal from the lower left and the heading `text_id`, thickened by drawing it
	// nine times a pixel apart.
	void draw_backdrop(int text_id);
	bool is_back(const Lattice_Event *event) const;
	bool is_action(const Lattice_Event *event) const;
	bool is_transitioning() const { return is_transitioning_in() || is_transitioning_out(); }
	// The layout unit: a tenth of the screen height.
	static int unit();

	Shooter &shooter;
};

class Title_GUI : public GLF_GUI {
public:
	Title_GUI(Shooter &shooter, bool transition = false);
	void handle_event(Lattice_Event *event) override;
	void update() override;
	void draw() override;
	void resize(zin::util::Size<int> new_size) override;
	// 0 start, 1 high scores, 2 settings, 3 quit; any other index does nothing.
	void focus_button(int index);

private:
	Lattice_Widget *column;
	Widget_Text_Button *start_button;
	Widget_Text_Button *high_scores_button;
	Widget_Text_Button *settings_button;
	Widget_Text_Button *quit_button;
};

class Settings_GUI : public GLF_GUI {
public:
	Settings_GUI(Shooter &shooter, bool transition = false);
	void handle_event(Lattice_Event *event) override;
	void draw() override;
	void resize(zin::util::Size<int> new_size) override;

private:
	Lattice_Widget *column;
	Widget_Checkbox *music_checkbox;
	Widget_Checkbox *sfx_checkbox;
	Widget_Checkbox *fullscreen_checkbox;
	Widget_Checkbox *rumble_checkbox;
};

class Pause_GUI : public GLF_GUI {
public:
	// Halves the music volume and plays the pause music.
	Pause_GUI(Shooter &shooter, bool transition = false);
	void handle_event(Lattice_Event *event) override;
	void update() override;
	void draw() override;
	void resize(zin::util::Size<int> new_size) override;

private:
	// The volume back, the game music from its start, the clock running, the screen gone.
	void resume();

	Lattice_Widget *column;
	Widget_Text_Button *resume_button;
	Widget_Text_Button *quit_button;
	float saved_music_volume;
};

class HighScore_GUI : public GLF_GUI {
public:
	// `return_focus`: the title button focused when this screen gives way to the title.
	HighScore_GUI(Shooter &shooter, bool transition, int return_focus);
	void handle_event(Lattice_Event *event) override;
	void draw() override;

private:
	int return_focus;
};

// The ring of 36 characters the initials are dialled on: A to Z, then 0 to 9, then A again.
char next_initial(char c);
char previous_initial(char c);

class Initials_GUI : public GLF_GUI {
public:
	Initials_GUI(Shooter &shooter, bool transition = false);
	void handle_event(Lattice_Event *event) override;
	void draw() override;

	int get_position() const { return position; }
	std::string get_initials() const { return std::string(initials.begin(), initials.end()); }

private:
	int position = 0; // the character being dialled
	std::array<char, 3> initials{'A', 'A', 'A'};
};

// Puts a new screen on top of the engine's stack.
template <typename Screen>
Screen *push_screen(Screen *screen)
{
	zin::plinth::guis.push_back(screen);
	return screen;
}

} // namespace glimmerfall
