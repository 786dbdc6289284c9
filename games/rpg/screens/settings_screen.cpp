// The options list and what the options screens share (see settings_screen.h).
#include "rpg/screens/settings_screen.h"

#include "rpg/screens/audio_settings.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/controls_settings.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/misc_settings.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/screens/title.h"
#include "rpg/screens/video_settings.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "core/platform.h"
#include "lattice/lattice_event.h"
#include "plinth/plinth.h"
#include "rpg_framework/globals.h"
#include "widgets/settings_list.h"

namespace bramblet {

namespace {

// Shows the options list and routes its presses to the pages. `update` turns a pressed row into a
// new page that carries the list's scroll position, and `return_to_options` builds a fresh list
// from such a position. Video takes one step more: its question stays above the list until
// `video_mode_callback` opens the page. Input goes through `handle_list_input`, which sorts it
// with `leave_press` and runs the way back its caller supplies.
constexpr int text_video = 84;
constexpr int text_audio = 85;
constexpr int text_keyboard = 86;
constexpr int text_joystick = 87;
constexpr int text_other = 88;
constexpr int text_notices = 92;
constexpr int text_windowed = 99;
constexpr int text_display_mode = 100;
constexpr int text_fullscreen = 115;

// The order must match the texts given to `set_items` in the constructor, because `update`
// compares the pressed row index with these values.
enum Row { ROW_VIDEO, ROW_AUDIO, ROW_KEYBOARD, ROW_JOYSTICK, ROW_OTHER, ROW_NOTICES };

constexpr int options_button = 1; // on the title

} // namespace

Leave_Press leave_press(const Lattice_Event *event)
{
	// The menu binding is tested first, so a key bound to both menu and back counts as menu during
	// a game. Without a game the same key falls through to the back test.
	if (game_is_running() && is_menu_binding(event)) {
		return Leave_Press::menu;
	}
	return is_back_binding(event) ? Leave_Press::back : Leave_Press::none;
}

namespace {

// The title text at (x, y) in the options look, `centred` on x: light letters (palette colour 30)
// in a dark outline (23), as the save slots' heading; the bold font's thin glyphs read as hollow
// the other way round.
void draw_title(const std::string &text, zin::gfx::Font *font, int x, int y, bool centred)
{
	font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::FULL_SHADOW);
	font->draw(zin::plinth::palette[30], text, {float(x), float(y)}, true, centred, true, false);
	font->disable_shadow();
}

} // namespace

void draw_list_title(const std::string &text)
{
	if (zin::gfx::Font *font = bold_font()) {
		// The x is worked out here and `centred` is false: a 60 pixel title on a 240 pixel screen
		// starts at 120 - 30 = 90.
		draw_title(text, font, zin::plinth::screen_size.w / 2 - font->get_text_width(text, true, true) / 2, 5, false);
	}
}

void draw_page_title(const std::string &text)
{
	if (zin::gfx::Font *font = bold_font()) {
		const zin::util::Size<int> screen = zin::plinth::screen_size;
		draw_title(text, font, screen.w / 2, int(float(screen.h) * 0.05f), true);
	}
}

void return_to_options(zin::gui::GUI &page, Options_Position position)
{
	// The list is rebuilt from scratch, so its texts are translated again. The position is set
	// before the push, so the list never stands on the stack at its default row.
	auto *options = new Settings_GUI(false);
	options->set_top_selected(position.top, position.selected);
	zin::plinth::guis.push_back(options);
	page.exit();
}

Settings_GUI::Settings_GUI(bool)
{
	// The widget tree hangs together through `set_parent`: root, then container, then list. The
	// `Lattice` takes the finished tree, and focus can only be set once it exists.
	auto *root = new Lattice_Widget(1.0f, 1.0f);
	auto *container = new Lattice_Widget();
	container->set_centre_x(true);
	container->set_centre_y(true);
	container->set_padding_top(10);
	container->set_parent(root);

	list = new Widget_Settings_List(4, "ui/settings_row.tga");
	list->set_items({translate(text_video), translate(text_audio), translate(text_keyboard), translate(text_joystick),
		translate(text_other), translate(text_notices)});
	list->set_parent(container);

	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	gui->set_focus(list);
}

Settings_GUI::~Settings_GUI() = default;

void Settings_GUI::static_start()
{
}

void Settings_GUI::set_top_selected(int top, int selected)
{
	list->set_top(top);
	list->set_selected(selected);
}

Options_Position Settings_GUI::position() const
{
	return {list->get_top(), list->get_selected()};
}

void handle_list_input(zin::gui::GUI &screen, Lattice_Event *event, const std::function<void()> &back)
{
	if (screen.is_transitioning_in() || screen.is_transitioning_out()) {
		return;
	}
	// The qualified name calls the base handler directly. A virtual call would come back to an
	// override such as `Settings_GUI::handle_event`, which calls this function, and recurse
	// without end.
	screen.zin::gui::GUI::handle_event(event);
	switch (leave_press(event)) {
		case Leave_Press::menu:
			close_pause_menu();
			screen.exit();
			break;
		case Leave_Press::back:
			play_button_sound();
			back();
			break;
		case Leave_Press::none:
			break;
	}
}

void Settings_GUI::handle_event(Lattice_Event *event)
{
	handle_list_input(*this, event, [this] {
		// Whether a game runs is asked when the player leaves, not when the list opened.
		if (game_is_running()) {
			show_main_menu(FOCUS_SETTINGS);
		}
		else if (trestle::globals != nullptr && trestle::globals->add_title_gui()) {
			// `add_title_gui` has just pushed the title, so it is looked for at the top of the
			// stack; the cast guards against another screen there.
			if (auto *title = dynamic_cast<Title_GUI *>(zin::plinth::guis.back())) {
				title->focus_button(options_button);
				title->set_transition(true);
			}
		}
		exit();
	});
}

void Settings_GUI::update()
{
	Gems_GUI::update();
	// Read before the switch, because the opened page needs the position and this screen may be
	// leaving by then.
	const Options_Position here = position();
	const int row = list->pressed();
	switch (row) {
		case ROW_VIDEO: {
			// No `exit` follows this push: the callback receives `this` as its datum and reads the
			// list's position from it, so the list must outlive the question.
			Positioned_Multiple_Choice_GUI *question = make_centred_question(translate(text_display_mode),
				{translate(text_fullscreen), translate(text_windowed)}, -2, video_mode_callback, this, 2, 100, true,
				0.571f, nullptr, 0);
			zin::plinth::guis.push_back(question);
			break;
		}
		case ROW_AUDIO:
			zin::plinth::guis.push_back(new Audio_Settings_GUI(here.top, here.selected));
			exit();
			break;
		case ROW_KEYBOARD:
		case ROW_JOYSTICK:
			zin::plinth::guis.push_back(new Controls_Settings_GUI(row == ROW_KEYBOARD, here.top,
				here.selected));
			exit();
			break;
		case ROW_OTHER:
			zin::plinth::guis.push_back(new Miscellaneous_Settings_GUI(here.top, here.selected));
			exit();
			break;
		case ROW_NOTICES:
			zin::util::open_with_system("3rd_party.html");
			break;
		default:
			break;
	}
}

void Settings_GUI::draw()
{
	Gems_GUI::draw();
	draw_list_title(translate(text_options));
	Bramblet_GUI::draw();
}

void video_mode_callback(void *data)
{
	const auto *answer = static_cast<Choice_Result *>(data);
	// A negative choice means no mode was picked, and the options list underneath simply stays.
	if (answer->choice < 0) {
		return;
	}
	auto *options = static_cast<Settings_GUI *>(answer->data);
	const Options_Position here = options->position();
	// Choice 0 is full screen because that text comes first in the question made by `update`;
	// reordering the texts means changing this test.
	zin::plinth::guis.push_back(new Video_Settings_GUI(answer->choice == 0, here.top, here.selected));
	options->exit();
}

} // namespace bramblet
