// The title screen (see title.h).
#include "rpg/screens/title.h"

#include "rpg/screens/save_slot_screen.h"
#include "rpg/screens/settings_screen.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "content/font.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "widgets/text_button.h"

namespace bramblet {

namespace {

constexpr int text_start = 49;
constexpr int text_notice = 52;

} // namespace

int title_column_top(int screen_h, int logo_h, int font_h)
{
	// Measures from the lower edge of a vertically centred logo, then goes up one and a half font
	// lines and five pixels more. All divisions are on integers: a screen 135 high, a logo of 40
	// and a font of 10 give 47 + 40 - 15 - 5 = 67.
	return ((screen_h - logo_h) / 2 + logo_h) - (3 * font_h) / 2 - 5;
}

Title_GUI::Title_GUI()
{
	// The title appears at once; transitions come back on for leaving it.
	set_transition(false);

	// The game-over music hangs on the framework's globals and the credits music on the game's
	// own, so each is reached through its own null checks; either may be absent when the title
	// opens.
	if (trestle::globals != nullptr && trestle::globals->gameover_music != nullptr &&
		trestle::globals->gameover_music->is_playing()) {
		trestle::globals->gameover_music->stop();
	}
	if (const Globals *g = game_globals(); g != nullptr && g->credits_music != nullptr) {
		g->credits_music->stop();
	}
	zin::audio::play_music("music/title.mml");

	// The logo has to be loaded before set_container_pad() runs further down, because the padding
	// is worked out from logo->size.
	logo = std::make_unique<zin::gfx::Image>("misc/logo.tga");
	wall_l = std::make_unique<zin::gfx::Image>("misc/title_wall_l.tga");
	wall_r = std::make_unique<zin::gfx::Image>("misc/title_wall_r.tga");

	auto *root = new Lattice_Widget(1.0f, 1.0f);
	container = new Lattice_Widget();
	container->set_centre_x(true);
	container->set_parent(root);

	start_button = new Widget_Text_Button(translate(text_start));
	options_button = new Widget_Text_Button(translate(text_options));
	quit_button = new Widget_Text_Button(translate(text_quit));
	options_button->set_break_line(true);
	quit_button->set_break_line(true);
	start_button->set_parent(container);
	options_button->set_parent(container);
	quit_button->set_parent(container);
	// The focus wraps from one end of the column to the other.
	start_button->set_up_widget(quit_button);
	quit_button->set_down_widget(start_button);

	// The container gets its padding before the Lattice is built around the root, so the first
	// layout already has the column in its place.
	set_container_pad();
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	gui->set_focus(start_button);
}

// Defaulted here and not in the header, because the unique_ptr members need the complete Image
// type to delete it and the header only forward-declares that class.
Title_GUI::~Title_GUI() = default;

void Title_GUI::set_container_pad()
{
	container->set_padding_top(title_column_top(zin::plinth::screen_size.h, logo->size.h, main_font_height()));
}

void Title_GUI::resize(zin::util::Size<int> new_size)
{
	// The padding is computed from zin::plinth::screen_size, not from new_size, so that global
	// must already hold the new size. It is set before the base class handles the resize.
	set_container_pad();
	Bramblet_GUI::resize(new_size);
}

Widget_Text_Button *Title_GUI::get_button(int button) const
{
	switch (button) {
		case 0: return start_button;
		case 1: return options_button;
		case 2: return quit_button;
		default: return nullptr;
	}
}

void Title_GUI::focus_button(int button)
{
	if (Widget_Text_Button *b = get_button(button)) {
		gui->set_focus(b);
	}
}

void Title_GUI::quit()
{
	// This only raises a flag for the code that runs the game to act on; the exit() below closes
	// just this screen.
	if (trestle::globals != nullptr) {
		trestle::globals->quit_requested = true;
	}
	// Leaving the game closes the title at once.
	set_transition(false);
	exit();
}

void Title_GUI::handle_event(Lattice_Event *event)
{
	// Input is dropped while the screen slides, so a key pressed during the slide cannot start a
	// second action on a title that is already leaving.
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	// The back binding is used up here and does not reach the base class, so the widgets never see
	// the event that quits.
	if (is_back_binding(event)) {
		play_button_sound();
		quit();
		return;
	}
	Bramblet_GUI::handle_event(event);
}

void Title_GUI::update()
{
	Bramblet_GUI::update();
	// The constructor turned transitions off for the opening, so this waits until the opening is
	// over; turning them on sooner would undo that.
	if (!is_transitioning_in()) {
		// From now on leaving for another screen slides the title out.
		set_transition(true);
	}
	// The branches form one chain, so at most one button is acted on per update, and quit wins if
	// several report a press.
	if (quit_button->pressed()) {
		quit();
	}
	else if (start_button->pressed()) {
		// The next screen goes onto the list before this one begins to leave, so there is a
		// successor in place when exit() is called.
		zin::plinth::guis.push_back(new Save_Slot_GUI(true, 0));
		exit();
	}
	else if (options_button->pressed()) {
		zin::plinth::guis.push_back(new Settings_GUI(false));
		exit();
	}
}

void Title_GUI::draw()
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const int h = screen.h;
	// The night sky behind the walls, which fade into it.
	zin::gfx::draw_filled_rectangle(zin::plinth::palette[18], {0.0f, 0.0f}, {float(screen.w), float(h)});

	// The ratio of image height to screen height; dividing the widths by it keeps the walls'
	// proportions. A wall 80 x 270 on a screen 135 high gives s = 2 and is drawn 40 x 135.
	const float s = float(wall_l->size.h) / float(h);
	wall_l->stretch_region({0.0f, 0.0f}, wall_l->size, {0.0f, 0.0f}, {int(float(wall_l->size.w) / s), h}, 0);
	const int right_w = int(float(wall_r->size.w) / s);
	// The right wall is placed by its left edge: with a scaled width of 40 on a screen 240 wide it
	// starts at x = 200.
	wall_r->stretch_region({0.0f, 0.0f}, wall_r->size, {float(int(float(screen.w) - float(wall_r->size.w) / s)), 0.0f},
		{right_w, h}, 0);

	if (zin::gfx::Font *font = zin::plinth::font) {
		const std::string notice = translate(text_notice);
		const int x = screen.w / 2 - font->get_text_width(notice, true, true) / 2;
		font->draw(zin::plinth::palette[37], notice, {float(x), float(h - 3 - font->get_height())}, true, false, true,
			false);
	}

	const int x = screen.w / 2 - logo->size.w / 2;
	// The logo's centre lies a quarter of the way down the screen: with h = 135 and a logo 40
	// high, y = 33 - 20 = 13.
	const int y = h / 4 - logo->size.h / 2;
	logo->start_batch(false);
	// Three passes of one image make a raised edge: an untinted copy one pixel up and left, a
	// tinted one down and right, and the main copy last so that it covers the middle of both.
	logo->draw({float(x - 1), float(y - 1)}, 0);
	logo->draw_tinted(zin::plinth::palette[38], {float(x + 1), float(y + 1)}, 0);
	logo->draw_tinted(zin::plinth::palette[34], {float(x), float(y)}, 0);
	logo->end_batch();

	// The widgets are drawn last, so the buttons lie over the sky, walls and logo.
	Bramblet_GUI::draw();
}

} // namespace bramblet
