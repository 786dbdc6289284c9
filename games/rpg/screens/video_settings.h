// `Video_Settings_GUI`, the options page of screen sizes: the display's full-screen modes of at
// least 1280 x 720, or the window sizes the desktop has room for (screen_sizes.h), with the
// current size selected. Choosing a size restarts the video at that size and writes the settings
// at once; the page stays, showing the new size selected. Back returns to the options list.
#pragma once

#include "rpg/screens/settings_screen.h"

#include "core/geometry.h"

#include <vector>

namespace bramblet {

class Video_Settings_GUI : public Gems_GUI, public Settings_Screen {
public:
	static constexpr int visible_rows = 4;

	// `fullscreen_list`: the full-screen modes, else the window sizes. `settings_top` and
	// `settings_selected`: the options list's position to return to.
	Video_Settings_GUI(bool fullscreen_list, int settings_top, int settings_selected);
	~Video_Settings_GUI() override;

	void handle_event(Lattice_Event *event) override;
	// Applies a chosen size.
	void update() override;
	void draw() override;
	// The glow, then the list anew: the restart that applies a size ends here.
	void found_device() override;

	// The sizes listed anew, the current one selected.
	void set_text();
	// Selects the current size's row (the first row when the display is in the other kind of
	// mode, or at a size not listed) and scrolls it towards the middle.
	void set_selected();

	const std::vector<zin::util::Size<int>> &get_modes() const { return modes; }
	Widget_Settings_List *get_list() const { return list; }
	bool is_fullscreen_list() const { return fullscreen_list; }

private:
	// Restarts the video at `size` in the list's kind of mode and saves it as the player's choice.
	void apply(zin::util::Size<int> size);

	Widget_Settings_List *list;
	std::vector<zin::util::Size<int>> modes;
	bool fullscreen_list;
	Options_Position settings;
};

} // namespace bramblet
