// The pause-menu mode and the bases of the menu's screens (see menu_screens.h).
#include "rpg/screens/menu_screens.h"

#include "rpg/screens/main_menu.h"
#include "rpg/screens/menu_window.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"

#include "content/font.h"
#include "core/text.h"
#include "gfx/image.h"
#include "gui/input.h"
#include "lattice/lattice_event.h"
#include "plinth/plinth.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/onscreen_controller.h"
#include "widgets/drawing.h"
#include "widgets/label.h"
#include "widgets/quantity_list.h"
#include "widgets/widget_config.h"

namespace bramblet {

namespace {

constexpr int text_next_member = 137;

// A press of the key or controller button; a held one's repeats are not presses.
bool is_press_of(const Lattice_Event *event, int key, int button)
{
	// Key codes and button numbers are compared only within their own event type, so a key whose
	// code happens to equal a button number cannot match a joystick event.
	return (event->type == EVENT_KEY_DOWN && !event->keyboard.is_repeat && event->keyboard.code == key) ||
		(event->type == EVENT_JOY_DOWN && !event->joystick.is_repeat && event->joystick.button == button);
}

} // namespace

// ---- The mode ---------------------------------------------------------------------------------

bool menu_mode_goes_on(bool area_pausing_or_paused, bool menu_screen_on_top)
{
	return area_pausing_or_paused || menu_screen_on_top;
}

Menu_Game::Menu_Game() = default;

Menu_Game::~Menu_Game()
{
	// Screens of other kinds fail the cast and are left alone. The loop walks the live stack, so
	// it relies on `exit()` not adding or removing entries while it runs.
	for (zin::gui::GUI *screen : zin::plinth::guis) {
		if (auto *menu = dynamic_cast<Menu_GUI *>(screen)) {
			menu->exit();
		}
	}
}

bool Menu_Game::start()
{
	const bool started = trestle::Game::start();
	// The menu is pushed only after the base has started; on failure no screen is left behind
	// without a mode to run it.
	if (started) {
		show_main_menu(0);
	}
	return started;
}

bool Menu_Game::run()
{
	// The base's own result is dropped. The area and the screen stack are read after the steps, so
	// a change made by a step already counts in this call.
	trestle::Game::run();
	const trestle::Area_Game *area = trestle::globals != nullptr ? trestle::globals->area_game : nullptr;
	const bool area_held = area != nullptr && (area->is_pausing() || area->is_paused());
	// `back()` needs a non-empty stack, hence the order of the test. Only the top screen is looked
	// at: with a dialog over a menu page this is false, and the area's pause alone keeps the mode
	// alive.
	const bool menu_on_top =
		!zin::plinth::guis.empty() && dynamic_cast<Menu_GUI *>(zin::plinth::guis.back()) != nullptr;
	return menu_mode_goes_on(area_held, menu_on_top);
}

// ---- Helpers ----------------------------------------------------------------------------------

std::string menu_caption(const std::string &title)
{
	return "|16[|08" + title + "|16]";
}

std::vector<trestle::Player_Stats> *running_party()
{
	if (trestle::globals == nullptr || trestle::globals->instance == nullptr) {
		return nullptr;
	}
	// This is the instance's own vector, not a copy: edits through it change the running game, and
	// the pointer must not be kept beyond the instance.
	return &trestle::globals->instance->players;
}

const std::vector<trestle::Player_Stats> &menu_party()
{
	// A static empty vector gives the returned reference something lasting to refer to when no
	// game runs.
	static const std::vector<trestle::Player_Stats> nobody;
	const std::vector<trestle::Player_Stats> *party = running_party();
	return party != nullptr ? *party : nobody;
}

void draw_portrait(zin::gfx::Image *portrait, zin::util::Point<float> position)
{
	if (portrait == nullptr) {
		return;
	}
	draw_tinted_shadowed_image(zin::plinth::white, trestle::fade_colour(zin::plinth::white, 0.15f), portrait, position,
		zin::gfx::Font::FULL_SHADOW);
}

zin::gfx::Image *member_portrait(int slot)
{
	const Globals *g = game_globals();
	if (g == nullptr) {
		return nullptr;
	}
	const int index = get_profile_pic_index(slot);
	// The range is tested before the cast, because a negative index turned into `size_t` would
	// become a huge one.
	return index >= 0 && index < int(g->profile_pics.size()) ? g->profile_pics[size_t(index)] : nullptr;
}

zin::util::Size<int> first_portrait_size()
{
	const Globals *g = game_globals();
	// Portrait 0 is used whichever member is shown, so lines and lists placed from it stay put
	// when the member is switched.
	return g != nullptr && g->profile_pics[0] != nullptr ? g->profile_pics[0]->size : zin::util::Size<int>{0, 0};
}

Lattice_Widget *make_menu_root()
{
	auto *root = new Lattice_Widget(1.0f, 1.0f);
	root->set_padding_left(10);
	root->set_padding_right(10);
	root->set_padding_top(8);
	root->set_padding_bottom(8);
	return root;
}

Lattice_Widget *make_page_container(Lattice_Widget *root)
{
	auto *container = new Lattice_Widget(0.8f, 1.0f);
	container->set_centre_x(true);
	container->set_parent(root);
	return container;
}

int page_list_height(int screen_h)
{
	// With a 240-pixel screen and 48-pixel portraits this gives 240 - 48 - 28 = 164, which is 6
	// less than the content window of `draw_back` (240 - 48 - 22 = 170).
	return screen_h - first_portrait_size().h - 28;
}

Widget_Quantity_List *make_page_list(Lattice_Widget *container)
{
	auto *list = new Widget_Quantity_List(1.0f, page_list_height(zin::plinth::screen_size.h));
	list->set_padding_top(first_portrait_size().h + 9);
	list->set_text_shadow_colour(zin::plinth::palette[23]);
	list->set_parent(container);
	return list;
}

void replace_list_with_notice(Lattice &gui, Lattice_Widget *container, Widget_Quantity_List *&list,
	const std::string &text)
{
	// The list is detached before it is deleted so that the container keeps no pointer to a freed
	// widget. `list` is a reference to the caller's pointer, so the page sees null afterwards and
	// must test for it.
	list->set_parent(nullptr);
	delete list;
	list = nullptr;
	gui.focus_something();
	auto *label = new Widget_Label(text, -1);
	label->set_shadow_colour(zin::plinth::palette[23]);
	label->set_padding_top(first_portrait_size().h + 9);
	label->set_centre_x(true);
	label->set_break_line(true);
	label->set_parent(container);
	gui.layout();
}

void Multiplayer_Menu_GUI::draw_member_line(const std::string &text)
{
	zin::gfx::Font *font = zin::plinth::font;
	if (font == nullptr) {
		return;
	}
	const zin::util::Size<int> first = first_portrait_size();
	font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);
	// Centres the line on the first portrait, whose top is at y 11. A 48 x 48 portrait and a font
	// 16 high give x = 48 + 16 = 64 and y = 24 + 11 - 8 = 27. `draw` places the name by the same
	// sums.
	font->draw(zin::plinth::white, text, {float(first.w + 16), float(first.h / 2 + 11 - font->get_height() / 2)}, true,
		false, true, false);
	// The shadow is a setting of the shared font, so left on it would carry over into text drawn
	// later.
	font->disable_shadow();
}

int selection_after_refill(int selected, int rows)
{
	// Steps back by one only, so it expects at most one row to have gone: row 3 of 3 remaining
	// rows becomes 2. With no rows left, selection 0 becomes -1.
	return selected >= rows ? selected - 1 : selected;
}

std::string shown_member_name(const std::string &stored_name)
{
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->translation == nullptr || g->english_translation == nullptr) {
		return stored_name;
	}
	return g->translation->translate(g->english_translation->get_id(stored_name));
}

// ---- Menu_GUI ---------------------------------------------------------------------------------

Menu_GUI::Menu_GUI()
{
	use_appear_transition(true);
	use_slide_transition(false);
}

Menu_GUI::~Menu_GUI() = default;

void Menu_GUI::handle_event(Lattice_Event *event)
{
	// Returning here keeps the event from the widgets too, not just from the bindings below.
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	Bramblet_GUI::handle_event(event);
	if (is_menu_binding(event)) {
		close_pause_menu();
		exit();
	}
	// This is reached even when the menu binding has just called `exit()`, so an override can
	// still be handed the closing event.
	if (take_event(event)) {
		return;
	}
	// An event that has just closed the pause menu is not a back press as well.
	if (!is_transitioning_in() && !is_transitioning_out() && is_back_binding(event)) {
		back();
	}
}

bool Menu_GUI::take_event(Lattice_Event *)
{
	return false;
}

void Menu_GUI::back() {}

void Menu_GUI::back_to_main_menu(int focused)
{
	play_button_sound();
	show_main_menu(focused);
	exit();
}

void Menu_GUI::draw()
{
	Bramblet_GUI::draw();
	zin::gfx::Font *font = bold_font();
	if (font == nullptr) {
		return;
	}
	font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);
	const int w = font->get_text_width(caption, true, true);
	const float x = float(zin::plinth::screen_size.w / 2 - w / 2);
	// Centred on the member window's top frame line, at 8.
	const float y = float(8 - font->get_height() / 2);
	font->draw(zin::plinth::white, zin::util::uppercase(caption), {x, y}, true, false, true, false);
	font->disable_shadow();
}

// ---- Multiplayer_Menu_GUI ---------------------------------------------------------------------

Multiplayer_Menu_GUI::Multiplayer_Menu_GUI() = default;

void Multiplayer_Menu_GUI::switch_chars()
{
	const int size = int(menu_party().size());
	// Covers the empty party as well, which would otherwise make the remainder below divide by
	// zero.
	if (size <= 1) {
		return;
	}
	// The index moves before `set_text`, which fills the page for the current one. In a party of
	// three, index 2 goes to 0.
	player_index = (player_index + 1) % size;
	widgets::play_widget_sound();
	set_text();
}

std::string Multiplayer_Menu_GUI::get_switch_text()
{
	const trestle::Globals *g = trestle::globals;
	if (zin::input::is_joystick_connected() || zin::input::system_has_keyboard()) {
		std::string binding;
		if (zin::input::is_joystick_connected()) {
			const int button = g != nullptr ? g->joy_switch : -1;
			binding = zin::input::get_joystick_button_colour_code(button) + zin::input::get_joystick_button_name(button);
		}
		else {
			binding = get_key_name(g != nullptr ? g->key_switch : 0);
		}
		// The closing colour code applies to text 137, which `draw` appends; the two branches
		// below already contain that text.
		return "|16[|08" + binding + "|16] |22";
	}
	if (trestle::is_onscreen_controller_enabled()) {
		return "|16[|08" + get_key_name(SDLK_RIGHT) + "|16] |22" + translate(text_next_member);
	}
	return zin::util::uppercase("|08" + translate(text_next_member));
}

int Multiplayer_Menu_GUI::hint_y()
{
	zin::gfx::Font *font = bold_font();
	const int f = font != nullptr ? font->get_height() : 0;
	// Puts the text's middle about 10 pixels above the screen's bottom whatever the font: 240 high
	// with a font of 16 gives 222, middle 230.
	return zin::plinth::screen_size.h - f / 2 - 10;
}

bool Multiplayer_Menu_GUI::take_event(Lattice_Event *event)
{
	const trestle::Globals *g = trestle::globals;
	if (g != nullptr && is_press_of(event, g->key_switch, g->joy_switch)) {
		switch_chars();
		// Taking the event keeps `Menu_GUI::handle_event` from also going back when one key is
		// bound to both.
		return true;
	}
	if (trestle::is_onscreen_controller_enabled() && event->type == EVENT_FOCUS &&
		event->focus.direction == FOCUS_RIGHT) {
		switch_chars();
		return false;
	}
	if (event->type == EVENT_MOUSE_DOWN) {
		zin::gfx::Font *font = bold_font();
		if (font == nullptr) {
			return false;
		}
		const int w = font->get_text_width(get_switch_text(), true, true);
		const int f = font->get_height();
		const float x = event->mouse.x, y = event->mouse.y;
		const int y0 = hint_y();
		if (x >= float(hint_x()) && x < float(w + hint_x()) && y >= float(y0) && y < float(y0 + f)) {
			switch_chars();
		}
	}
	return false;
}

void Multiplayer_Menu_GUI::draw_back()
{
	Menu_GUI::draw_back();
	zin::gfx::Image *portrait = member_portrait(player_index);
	const int p = portrait != nullptr ? portrait->size.h : 0;
	const int w = zin::plinth::screen_size.w, h = zin::plinth::screen_size.h;
	draw_win(10, 8, w - 20, p + 6);
	// The second window starts where the first ends and stops 8 pixels above the screen's bottom.
	// With a portrait 48 high on a 240-pixel screen they span 8 to 62 and 62 to 232.
	draw_win(10, p + 14, w - 20, h - p - 22);
}

void Multiplayer_Menu_GUI::draw()
{
	Menu_GUI::draw();
	const std::vector<trestle::Player_Stats> &party = menu_party();
	draw_portrait(member_portrait(player_index), {13.0f, 11.0f});
	zin::gfx::Font *font = bold_font();
	if (font == nullptr) {
		return;
	}
	font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);
	// The index is checked on each draw because the party is read afresh and may be empty.
	if (show_name && player_index >= 0 && player_index < int(party.size())) {
		const zin::util::Size<int> first = first_portrait_size();
		const float x = float(first.w + 16);
		const float y = float(first.h / 2 + 11 - font->get_height() / 2);
		font->draw(zin::plinth::white, shown_member_name(party[size_t(player_index)].base.get_name()), {x, y}, true,
			false, true, false);
	}
	if (party.size() > 1) {
		std::string hint = get_switch_text();
		// Must stay the same condition as the first branch of `get_switch_text`, or text 137 would
		// appear twice or not at all.
		if (zin::input::is_joystick_connected() || zin::input::system_has_keyboard()) {
			hint += translate(text_next_member);
		}
		font->draw(zin::plinth::white, hint, {float(hint_x()), float(hint_y())}, true, false, true, false);
	}
	font->disable_shadow();
}

} // namespace bramblet
