// `Audio_Settings_GUI`, the options page of the two volumes: a vertical slider of 51 steps each
// for the sound effects and the music. The volumes apply while the sliders move (the music at
// half the set volume, and at a third of that while the pause menu holds the game); the settings
// are written when the player leaves the page.
#pragma once

#include "rpg/screens/settings_screen.h"

class Widget_Vertical_Slider;

namespace bramblet {

// A slider's step (0 to 50) for a saved volume, the nearest one; volumes outside 0 to 1 count as
// their nearest end.
int volume_step(double volume);

class Audio_Settings_GUI : public Gems_GUI, public Settings_Screen {
public:
	static constexpr int steps = 51;

	// `settings_top` and `settings_selected`: the options list's position to return to.
	Audio_Settings_GUI(int settings_top, int settings_selected);
	~Audio_Settings_GUI() override;

	// Leaving (back, or the menu binding during a game) writes the settings.
	void handle_event(Lattice_Event *event) override;
	// The sliders' volumes to the settings and the engine.
	void update() override;
	void draw() override;

	Widget_Vertical_Slider *get_sfx_slider() const { return sfx_slider; }
	Widget_Vertical_Slider *get_music_slider() const { return music_slider; }

private:
	Widget_Vertical_Slider *sfx_slider;
	Widget_Vertical_Slider *music_slider;
	Options_Position settings;
};

} // namespace bramblet
