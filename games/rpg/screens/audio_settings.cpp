// The volumes page (see audio_settings.h).
#include "rpg/screens/audio_settings.h"

#include "rpg/screens/pause_menu_link.h"
#include "rpg/shell/settings.h"

#include "audio/mml.h"
#include "plinth/plinth.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "widgets/label.h"
#include "widgets/slider.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace bramblet {

namespace {

// Two sliders drive the sound effect and music volumes of the running engine. The constructor
// builds both columns through one helper and starts each slider at the step nearest its saved
// volume. On each tick outside a transition the slider positions are turned back into fractions
// and written to the game's settings and to the engine, so the sliders decide the volumes while
// the page is up. The event handler does the saving, on the way out of the page.
constexpr int text_sfx = 101;
constexpr int text_music = 102;
constexpr int text_title = 103;

// Slider values run from 0 to 50, so dividing one by this gives a volume from 0.0 to 1.0 with both
// ends within reach.
constexpr int top_step = Audio_Settings_GUI::steps - 1;

// One column: the caption above its slider, `padding_left` and `padding_right` apart from the
// other column.
Widget_Vertical_Slider *make_column(Lattice_Widget *container, int caption, double volume, int padding_left,
	int padding_right)
{
	auto *column = new Widget(Lattice_Widget::FIT_Y, 50);
	column->set_centre_x(true);
	column->set_padding_left(padding_left);
	column->set_padding_right(padding_right);
	column->set_parent(container);

	auto *label = new Widget_Label(translate(caption), -1);
	label->set_centre_x(true);
	label->set_shadow_colour(zin::plinth::palette[19]);
	label->set_shadow_type(zin::gfx::Font::FULL_SHADOW);
	label->set_parent(column);

	auto *slider = new Widget_Vertical_Slider(51, Audio_Settings_GUI::steps, volume_step(volume));
	slider->set_clear_float_x(true);
	slider->set_centre_x(true);
	slider->set_padding_top(15);
	slider->set_parent(column);
	return slider;
}

} // namespace

// The clamp comes first and keeps the result within 0 to 50: 1.7 counts as 1.0 and gives 50, while
// 0.333 gives 16.65 and so step 17.
int volume_step(double volume)
{
	// Rounded: a step saved as a volume reads back as the same step (29 / 50 x 50 is a hair
	// below 29).
	return int(std::lround(std::clamp(volume, 0.0, 1.0) * double(top_step)));
}

Audio_Settings_GUI::Audio_Settings_GUI(int settings_top, int settings_selected) :
	settings{settings_top, settings_selected}
{
	auto *root = new Widget(1.0f, 1.0f);
	auto *container = new Widget();
	container->set_centre_x(true);
	container->set_centre_y(true);
	container->set_padding_top(10);
	container->set_parent(root);
	sfx_slider = make_column(container, text_sfx, sfx_volume, 0, 5);
	music_slider = make_column(container, text_music, music_volume, 5, 0);
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
}

Audio_Settings_GUI::~Audio_Settings_GUI() = default;

void Audio_Settings_GUI::update()
{
	Gems_GUI::update();
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	sfx_volume = double(sfx_slider->get_value()) / double(top_step);
	zin::plinth::sfx_volume = sfx_volume;

	const double m = double(music_slider->get_value()) / double(top_step);
	// An unmoved slider yields the same quotient each tick, so the exact comparison holds the
	// music branch back until the step changes. A saved volume between two steps differs as well:
	// 0.333 starts the slider at 17, and the first tick to get here stores 0.34.
	if (m != music_volume) {
		music_volume = m;
		// With the slider at 40 the settings hold 0.8, the engine gets 0.4, and music playing
		// behind the paused game is set to about 0.133.
		zin::plinth::music_volume = m * 0.5;
		if (zin::plinth::music != nullptr) {
			// The pause behind the menu plays the music at a third.
			const bool paused = game_is_running() && trestle::globals->area_game->is_paused();
			zin::plinth::music->set_master_volume(float(zin::plinth::music_volume * (paused ? 0.333 : 1.0)));
		}
	}
}

void Audio_Settings_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	switch (leave_press(event)) {
		// The menu binding closes the whole pause menu along with this page, while back returns to
		// the options list at the position handed to the constructor.
		case Leave_Press::menu:
			save_settings();
			close_pause_menu();
			exit();
			break;
		case Leave_Press::back:
			save_settings();
			play_button_sound();
			return_to_options(*this, settings);
			break;
		case Leave_Press::none:
			Gems_GUI::handle_event(event);
			break;
	}
}

void Audio_Settings_GUI::draw()
{
	Gems_GUI::draw();
	draw_page_title(translate(text_title));
	Bramblet_GUI::draw();
}

} // namespace bramblet
