// The main pause menu (see main_menu.h).
#include "rpg/screens/main_menu.h"

#include "rpg/screens/armour_menu.h"
#include "rpg/screens/items_menu.h"
#include "rpg/screens/menu_window.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/screens/save_slot_screen.h"
#include "rpg/screens/stats_menu.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "core/text.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "plinth/plinth.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/instance.h"
#include "widgets/text_button.h"

#include <algorithm>

namespace bramblet {

namespace {

// Builds the button column, greys what the current game doesn't allow, and each tick turns a
// pressed button into the next screen. Pages made here are pushed before this screen exits, while
// practice and options go through helpers that report whether they opened. Drawing is split:
// `draw_back` lays out the black ground, the windows and the gold from `column_width`, and `draw`
// puts the party's rows on top. Running without a game, a coin image or a font is allowed for by
// null checks.
constexpr int text_save = 156;

// `break_line` is false for the first button and true for those that follow it in the column.
Widget_Text_Button *make_button(int text, Lattice_Widget *column, bool break_line)
{
	auto *button = new Widget_Text_Button(translate(text));
	button->set_normal_shadow_colour(zin::plinth::palette[23]);
	button->set_focussed_shadow_colour(zin::plinth::palette[23]);
	button->set_break_line(break_line);
	button->set_parent(column);
	return button;
}

// Also keeps the button from getting the initial focus, since the constructor tests `is_enabled`.
void disable(Widget_Text_Button *button)
{
	button->set_enabled(false);
	button->set_disabled_text_colour(zin::plinth::black);
}

} // namespace

bool practice_allowed(bool easy)
{
	return !easy;
}

// With three members who are split up the result is false; with a single member it is true
// whatever `party_following` says.
bool saving_allowed(int party_size, bool party_following)
{
	return party_size <= 1 || party_following;
}

Main_Menu_GUI::Main_Menu_GUI(int selected)
{
	caption = menu_caption(translate(text_menu));

	auto *root = make_menu_root();

	column = new Lattice_Widget(Lattice_Widget::FIT_X, 1.0f);
	column->set_float_right(true);
	column->set_padding_right(5);
	column->set_padding_top(2);
	column->set_parent(root);

	items_button = make_button(text_items, column, false);
	armour_button = make_button(text_armour, column, true);
	stats_button = make_button(text_stats, column, true);
	practice_button = make_button(text_practice, column, true);
	settings_button = make_button(text_options, column, true);
	save_button = make_button(text_save, column, true);
	quit_button = make_button(text_quit, column, true);

	// Greying is decided once, at construction, and must come before the focus is set below. A
	// change of these conditions shows only in a newly made menu.
	if (!practice_allowed(easy_combos)) {
		disable(practice_button);
	}
	const trestle::Globals::Instance *game = trestle::globals != nullptr ? trestle::globals->instance : nullptr;
	if (game != nullptr && !saving_allowed(int(game->players.size()), game->party_following_player)) {
		disable(save_button);
	}
	// The focus wraps from one end of the column to the other.
	items_button->set_up_widget(quit_button);
	quit_button->set_down_widget(items_button);

	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	// A button that takes no focus (greyed) is not given it.
	if (Widget_Text_Button *button = get_button(selected); button != nullptr && button->is_enabled()) {
		gui->set_focus(button);
	}
}

Main_Menu_GUI::~Main_Menu_GUI() = default;

// `map_button` stays null, so callers must check the result even for a valid `Main_Menu_Focus`.
Widget_Text_Button *Main_Menu_GUI::get_button(int focus_index) const
{
	switch (focus_index) {
		case FOCUS_ITEMS: return items_button;
		case FOCUS_ARMOUR: return armour_button;
		case FOCUS_STATS: return stats_button;
		case FOCUS_PRACTICE: return practice_button;
		case FOCUS_MAP: return map_button;
		case FOCUS_SETTINGS: return settings_button;
		case FOCUS_SAVE: return save_button;
		case FOCUS_QUIT: return quit_button;
		default: return nullptr;
	}
}

void Main_Menu_GUI::update()
{
	Menu_GUI::update();
	zin::gui::GUI *next = nullptr;
	if (practice_button->pressed()) {
		// The menu leaves only if the practice screen really opened; otherwise it stays usable.
		// The options button below works the same way.
		if (open_practice_from_pause_menu()) {
			exit();
		}
		return;
	}
	if (stats_button->pressed()) {
		next = new Stats_Menu_GUI();
	}
	else if (items_button->pressed()) {
		next = new Items_Menu_GUI();
	}
	else if (armour_button->pressed()) {
		next = new Armour_Menu_GUI();
	}
	else if (save_button->pressed()) {
		const Globals *g = game_globals();
		// Without the game's globals the save screen starts from slot 0.
		next = new Save_Slot_GUI(false, g != nullptr ? g->save_slot : 0);
	}
	else if (quit_button->pressed()) {
		if (trestle::globals != nullptr) {
			// Returns without `exit`, so this menu is still there if the player decides not to
			// quit.
			trestle::globals->mini_pause(false, false);
		}
		return;
	}
	else if (settings_button->pressed()) {
		if (open_options_from_pause_menu()) {
			exit();
		}
		return;
	}
	if (next != nullptr) {
		zin::plinth::guis.push_back(next);
		exit();
	}
}

void Main_Menu_GUI::back()
{
	// Ends the menu in the area game before this screen goes; without an area game there is only
	// the screen to close.
	if (trestle::globals != nullptr && trestle::globals->area_game != nullptr) {
		trestle::globals->area_game->end_menu();
	}
	exit();
}

int Main_Menu_GUI::column_width() const
{
	zin::gfx::Font *font = bold_font();
	const int title_w = font != nullptr ? font->get_text_width("[" + translate(text_menu) + "]", true, true) : 0;
	// The selection cursor stands left of the focused button, clear of the window's edge.
	const int cursor_room = Widget::cursor_size().w + 2;
	// A column 70 wide with an 8-wide cursor needs 70 + 8 + 2 = 80. Against a title 60 wide the
	// larger is 80, and the margin makes 90.
	return std::max(column->get_width() + cursor_room, title_w) + 10;
}

void Main_Menu_GUI::draw_back()
{
	Menu_GUI::draw_back();
	const int w = zin::plinth::screen_size.w, h = zin::plinth::screen_size.h;
	// Covers the whole screen, so it has to precede the windows.
	zin::gfx::draw_filled_rectangle(zin::plinth::black, {0.0f, 0.0f}, {float(w), float(h)});

	const Globals *g = game_globals();
	zin::gfx::Image *coin = g != nullptr ? g->coin : nullptr;
	const int coin_h = coin != nullptr ? coin->size.h : 0;
	const int coin_w = coin != nullptr ? coin->size.w : 0;
	const int c = column_width();
	// The windows meet edge to edge. With w 320, h 180, c 90 and a coin 12 high, the party window
	// spans x 10 to 220 and the right-hand ones 220 to 310. The button window spans y 8 to 150 and
	// the gold window 150 to 172, level with the party window's bottom.
	draw_win(10, 8, w - c - 20, h - 16);
	draw_win(w - c - 10, 8, c, h - coin_h - 26);
	draw_win(w - c - 10, h - coin_h - 18, c, coin_h + 10);
	if (coin != nullptr) {
		// Five pixels in from the gold window's left and top edges.
		coin->draw({float(w - c - 5), float(h - coin_h - 13)}, 0);
	}
	if (zin::gfx::Font *font = zin::plinth::font; font != nullptr && trestle::globals != nullptr &&
		trestle::globals->instance != nullptr) {
		font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);
		// The x leaves two pixels after the coin: with w 320, c 90 and a coin 12 wide, the coin
		// ends at 237 and the number starts at 239. Without a coin the width counts as 0 and the
		// number moves left.
		font->draw(zin::plinth::palette[34], zin::util::itos(trestle::globals->instance->get_gold()),
			{float(w + coin_w - c - 3), float(h - main_font_height() - 10)}, true, false, true, false);
		font->disable_shadow();
	}
}

void Main_Menu_GUI::draw()
{
	Menu_GUI::draw();
	zin::gfx::Font *bold = bold_font();
	zin::gfx::Font *font = zin::plinth::font;
	if (bold == nullptr || font == nullptr) {
		return;
	}
	const std::vector<trestle::Player_Stats> &party = menu_party();
	for (size_t i = 0; i < party.size(); i++) {
		const trestle::Player_Stats &member = party[i];
		// Rows are 35 pixels apart: y is 18, 53 and 88 for the first three members, with each name
		// 5 above its y and the portrait 10 below.
		const int y = 18 + 35 * int(i);
		bold->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);
		bold->draw(zin::plinth::white, member.base.get_name(), {15.0f, float(y - 5)}, true, false, true, false);
		bold->disable_shadow();

		zin::gfx::Image *portrait = member_portrait(int(i));
		// A missing portrait counts as 0 wide, so the points start at x 20. A portrait 24 wide
		// ends at 39 and puts them at 44.
		const int pw = portrait != nullptr ? portrait->size.w : 0;
		draw_portrait(portrait, {15.0f, float(y + 10)});
		// The labels are data: they fill a fixed format and never become one.
		const std::string hp = zin::util::string_printf("%s: %d/%d", translate(text_hp).c_str(), member.base.hp,
			member.base.fixed.max_hp);
		const std::string mp = zin::util::string_printf("%s: %d/%d", translate(text_mp).c_str(), member.base.mp,
			member.base.fixed.max_mp);
		font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);
		font->draw(zin::plinth::palette[34], hp, {float(pw + 20), float(y + 6)}, true, false, true, false);
		font->draw(zin::plinth::palette[34], mp, {float(pw + 20), float(y + 6 + main_font_height())}, true, false,
			true, false);
		font->disable_shadow();
	}
}

} // namespace bramblet
