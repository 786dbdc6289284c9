// `Settings_GUI`, the options list, and what every options screen shares.
//
// The options list is a framed screen with six rows: video (after a question: full screen or a
// window), audio, keyboard, joystick and other settings each open their own page in its place,
// and the last row opens the notices page "3rd_party.html" with the desktop's application. The
// title and the pause menu open it; the back binding returns there.
//
// The pages (video_settings.h, audio_settings.h, controls_settings.h, misc_settings.h and the
// language list) keep the list's scroll position and put a new options list back at it when the
// player leaves them. Every screen of the family ignores input while it slides in or out, and,
// while a game runs, the menu binding leaves the options and the pause menu at once (taken alone
// when the back and menu bindings are one key or button). They look alike: the night fill of the
// framed screens, a title in the bold font (pale letters in a dark outline) and their widgets.
#pragma once

#include "rpg/screens/gems.h"
#include "rpg/shell/game_queries.h"

#include <functional>
#include <string>

class Lattice_Event;
class Widget_Settings_List;

namespace bramblet {

// Where the options list stood when a page opened: its first visible row and its selected row.
struct Options_Position {
	int top = 0;
	int selected = 0;
};

// What a press means to an options screen. `menu` only while a game runs: the back and menu
// bindings of the same press count as `menu`. Repeats of a held key or button mean nothing.
enum class Leave_Press { none, back, menu };
Leave_Press leave_press(const Lattice_Event *event);

// The options list's title in the options look: 5 pixels from the top, its width centred.
void draw_list_title(const std::string &text);
// A page's title in the options look, centred at the top of the screen.
void draw_page_title(const std::string &text);

// Back to the options list at `position`: a new options list there takes the place of `page`.
void return_to_options(zin::gui::GUI &page, Options_Position position);

// The input the options list, the video page and the language list share: nothing while `screen`
// slides in or out; the event goes to its widgets first; then the menu binding ends the pause and
// closes `screen`, and the back binding plays the button sound and calls `back`, which leaves.
void handle_list_input(zin::gui::GUI &screen, Lattice_Event *event, const std::function<void()> &back);

class Settings_GUI : public Gems_GUI, public Settings_Screen {
public:
	// The six rows in the current language, the first selected. `from_pause_menu` is what the
	// opener knows; what leaving does depends only on whether a game runs.
	explicit Settings_GUI(bool from_pause_menu);
	~Settings_GUI() override;

	// Events are the list's; then, while a game runs, the menu binding ends the pause and closes
	// the options, and the back binding returns to the pause menu or, without a game, to the
	// title with its options button focused.
	void handle_event(Lattice_Event *event) override;
	// Opens what the pressed row stands for.
	void update() override;
	void draw() override;

	// The list's first visible row, then its selected row.
	void set_top_selected(int top, int selected);
	Widget_Settings_List *get_list() const { return list; }
	Options_Position position() const;

	// The class-wide start the entry function runs once; the options keep nothing class-wide.
	static void static_start();

private:
	Widget_Settings_List *list;
};

// The display-mode question's answer (a `Choice_Result` whose datum is the options list): the
// full-screen modes (row 0) or the window sizes (row 1) take the options list's place.
void video_mode_callback(void *data);

} // namespace bramblet
