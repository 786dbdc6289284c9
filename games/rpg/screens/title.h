// `Title_GUI`, the first screen of the game and the one it returns to when a game ends: the title
// music, the logo between two bramble walls, a notice line at the bottom and a column of three
// buttons: start (the save-slot screen, for loading or a new game), options and quit. The back
// binding quits as well. The title appears at once (no opening transition) and slides out when
// another screen takes its place; quitting closes it at once.
#pragma once

#include "rpg/screens/bramblet_gui.h"

#include <memory>

class Widget_Text_Button;

namespace zin::gfx {
class Image;
}

namespace bramblet {

// The top padding of the button column: below the logo's middle band, so the three buttons of
// the main font (`font_h` high) sit centred between the logo and the notice line.
// `screen_h` the logical height, `logo_h` the logo's.
int title_column_top(int screen_h, int logo_h, int font_h);

class Title_GUI : public Bramblet_GUI {
public:
	// Stops the game-over and credits music, starts "music/title.mml", loads the logo and walls.
	Title_GUI();
	~Title_GUI() override;

	void handle_event(Lattice_Event *event) override;
	void update() override;
	void draw() override;
	void resize(zin::util::Size<int> new_size) override;

	// 0 start, 1 options, 2 quit; any other value changes nothing.
	void focus_button(int button);
	// The column's top padding for the current screen, without a new layout.
	void set_container_pad();

	Widget_Text_Button *get_button(int button) const;

private:
	void quit();

	Lattice_Widget *container;
	Widget_Text_Button *start_button;
	Widget_Text_Button *options_button;
	Widget_Text_Button *quit_button;
	std::unique_ptr<zin::gfx::Image> logo;
	std::unique_ptr<zin::gfx::Image> wall_l;
	std::unique_ptr<zin::gfx::Image> wall_r;
};

} // namespace bramblet
