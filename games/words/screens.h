// The game's screens as plain logic: which screen is current, what a click on each one does, what
// each advances per tick, and the program-wide state they share. Drawing, fades, sound and the
// server are reached through `Services`, so tests drive every screen with synthetic clicks.
#pragma once

#include "words/board.h"
#include "words/config_file.h"
#include "words/decorations.h"
#include "words/scores.h"
#include "words/server_link.h"

#include <string>
#include <vector>

namespace lexiflip {

enum class Screen_Id { title, choice, online_game, local_game, score, high_scores, name_entry, options, scoring, help };

struct Button {
	int x = 0;
	int y = 0;
	int w = 0;
	int h = 0;
	bool hit(int mx, int my) const { return mx >= x && mx < x + w && my >= y && my < y + h; }
};

// Buttons whose pictures are part of their screen's background.
namespace buttons {
constexpr Button play{128, 254, 77, 46};
constexpr Button help{128, 304, 79, 46};
constexpr Button options{124, 362, 84, 48};
constexpr Button scores{109, 415, 117, 48};
constexpr Button local{125, 268, 85, 50};
constexpr Button internet{103, 330, 127, 54};
constexpr Button choice_back{132, 408, 73, 45};
constexpr Button skip{116, 388, 89, 56};
constexpr Button options_back{132, 408, 72, 40};
constexpr Button scores_back{133, 409, 71, 45};
constexpr Button scoring_back{47, 387, 98, 59};
constexpr Button scoring_help{171, 389, 101, 58};
constexpr Button help_back{209, 416, 84, 52};
} // namespace buttons

struct Game {
	Screen_Id current = Screen_Id::title;
	Board board = make_board();
	std::vector<std::string> word_list;
	std::string score_text;
	Settings settings;
	Internet_Scores internet_scores;
	std::string entered_name;
	Keys keys = make_keys();
	bool choice_for_scores = false; // the choice screen was opened for the tables, not to play
	bool local_mode = false;
	bool made_high_score = false;
	bool on_lit = true; // the options' on button shows white (off gray), or the other way round
	Button on_button;
	Button off_button;
	Button continue_button;
	Decorations decorations;
};

class Services {
public:
	virtual ~Services() = default;
	virtual void play_click() = 0;
	virtual void play_error() = 0;
	virtual void start_music() = 0;
	virtual void stop_music() = 0;
	// Fades to the screen (blocking) and makes it current.
	virtual void switch_screen(Screen_Id to) = 0;
	// The three-second "ERROR!" screen.
	virtual void show_error() = 0;
	// Clears, draws the current screen and shows it at once.
	virtual void redraw() = 0;
	virtual Server_Link &server() = 0;
};

// Places the buttons whose size comes from their pictures, and sets their tints from the sound
// switch.
void layout_buttons(Game &game, int on_w, int on_h, int off_w, int continue_w, int continue_h);

// A mouse button went down at (mx, my) on the current screen.
void on_click(Game &game, Services &services, int mx, int my);
// One timer tick of the current screen's animations.
void update_screen(Game &game);

} // namespace lexiflip
