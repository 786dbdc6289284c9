// The battle's pop-ups (see battle_popups.h).
#include "rpg/screens/battle_popups.h"

#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "gfx/image.h"
#include "gui/input.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/onscreen_controller.h"
#include "widgets/colours.h"
#include "widgets/image_widget.h"
#include "widgets/label.h"
#include "widgets/text_button.h"
#include "widgets/widget.h"
#include "widgets/window.h"

namespace bramblet {

namespace {

// Shows two small dialogs over a battle and reports one yes-or-no answer from each through a reply
// object. Both build their widgets in the constructor, check the bindings in `handle_event` and
// poll their button in `update`; whichever comes first calls `answer`, and the reply's state keeps
// the other from answering again. Text that can change while a dialog is open is written again on
// every tick. The statistics look the party member up by slot each time instead of holding a
// pointer.
constexpr int text_hit_all = 450;
constexpr int text_tap_to_strike_all = 452;

constexpr int stats_window_w = 90;
constexpr int strip_w = 180;
constexpr int strip_label_w = 160;
// The on-screen controller's button that confirms.
constexpr int onscreen_confirm_button = 2;

// The party member of slot `index`, null without one.
const trestle::Player_Stats *party_member(int index)
{
	// The result points into the game's own `players`, so callers use it at once and look it up
	// again later. Each caller has to handle null.
	const auto *game = running_game();
	if (game == nullptr || index < 0 || index >= int(game->players.size())) {
		return nullptr;
	}
	return &game->players[size_t(index)];
}

// A member's stored (English) name in the current language.
std::string shown_name(const std::string &english)
{
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->english_translation == nullptr) {
		return english;
	}
	// A negative id means the table has no entry for the name, which is then shown as it is
	// stored.
	const int id = g->english_translation->get_id(english);
	return id >= 0 ? g->translate(id) : english;
}

// A content-sized widget in `parent`'s flow.
Widget *fitting_widget(Lattice_Widget *parent)
{
	auto *widget = new Widget();
	widget->set_parent(parent);
	return widget;
}

} // namespace

Player_Stats_GUI::Player_Stats_GUI(int player_index, void (*callback)(void *), void *data) :
	player_index(player_index),
	reply(callback, data),
	overlay(*this)
{
	use_shrink_transition(true);
	transition_duration = 200;
	overlay.set_hooked(true, true);

	const zin::util::Size<int> screen = zin::plinth::screen_size;
	auto *root = new Widget(1.0f, 1.0f);
	root->set_background_colour(dim_colour());

	const Globals *g = game_globals();
	const int pic = get_profile_pic_index(player_index);
	// The index is checked against both ends of the picture list. Without a picture the portrait
	// is left out and its height counts as 0 in the layout below.
	zin::gfx::Image *picture = g != nullptr && pic >= 0 && pic < int(g->profile_pics.size()) ? g->profile_pics[size_t(pic)] : nullptr;
	const int portrait_h = picture != nullptr ? picture->size.h : 0;

	const trestle::Player_Stats *member = party_member(player_index);
	auto *name = new Widget_Label(member != nullptr ? shown_name(member->base.get_name()) : std::string(), -1, zin::plinth::font);
	name->set_padding_left(3);
	name->set_padding_top(1);
	name->set_centre_x(true);

	// The texts and the button are created before they get a parent, because the window's height
	// is summed from theirs; they are attached once the window exists.
	auto *hp_caption = new Widget_Label(translate(text_hp), -1);
	auto *mp_caption = new Widget_Label(translate(text_mp), -1);
	mp_caption->set_break_line(true);
	// A blank pixel row between the lines: the font's glyphs fill its whole height.
	mp_caption->set_padding_top(1);
	hp_label = new Widget_Label("", -1);
	hp_label->set_padding_left(5);
	mp_label = new Widget_Label("", -1);
	mp_label->set_padding_left(5);
	mp_label->set_break_line(true);
	mp_label->set_padding_top(1);
	// Needs both value labels to exist, and runs before the window is sized so that they hold
	// their text when their heights are read.
	set_labels();

	ok_button = new Widget_Text_Button(translate(text_ok));
	ok_button->set_centre_x(true);
	ok_button->set_float_bottom(true);

	// The height follows the contents: a portrait of 48, two rows of 9 and a button of 15 give 48
	// + 9 + 9 + 15 + 16 = 97.
	auto *panel = new Widget_Window(stats_window_w,
		portrait_h + hp_label->get_height() + mp_label->get_height() + ok_button->get_height() + 16);
	panel->set_centre_x(true);
	panel->set_centre_y(true);
	panel->set_parent(root);
	window = panel;
	auto *inner = new Widget(1.0f, 1.0f);
	inner->set_padding(5);
	inner->set_parent(panel);

	if (picture != nullptr) {
		auto *portrait = new Widget_Image(picture, false);
		portrait->set_shadow_colour(make_translucent(zin::plinth::white, 0.15f));
		portrait->set_shadow_type(zin::gfx::Font::FULL_SHADOW);
		portrait->set_centre_x(true);
		portrait->set_parent(inner);
	}
	name->set_parent(inner);
	// Captions and values side by side in one centred row below the portrait, so each value
	// follows its caption instead of being centred over it.
	Widget *row = fitting_widget(inner);
	row->set_clear_float_x(true);
	// The offset follows the portrait: a height of 48 puts 49 pixels above the row, and no
	// portrait leaves 1.
	row->set_padding_top(portrait_h + 1);
	row->set_centre_x(true);
	Widget *captions = fitting_widget(row);
	hp_caption->set_parent(captions);
	mp_caption->set_parent(captions);
	Widget *values = fitting_widget(row);
	hp_label->set_parent(values);
	mp_label->set_parent(values);
	ok_button->set_parent(inner);

	gui = new Lattice(root, screen.w, screen.h);
	gui->focus_something();
}

Player_Stats_GUI::~Player_Stats_GUI() = default;

void Player_Stats_GUI::set_labels()
{
	// If the game or the party slot is gone, the labels keep the text they had.
	const trestle::Player_Stats *member = party_member(player_index);
	if (member == nullptr) {
		return;
	}
	const trestle::Base_Stats &b = member->base;
	hp_label->set_text(zin::util::itos(b.hp) + "/" + zin::util::itos(b.fixed.max_hp));
	mp_label->set_text(zin::util::itos(b.mp) + "/" + zin::util::itos(b.fixed.max_mp));
}

void Player_Stats_GUI::answer(bool by_back)
{
	// The pointer given to the constructor travels back inside the result, next to the flag, so
	// the callback can tell whose answer it is.
	Flag_Result result{by_back, reply.get_data()};
	reply.give(*this, result);
}

void Player_Stats_GUI::handle_event(Lattice_Event *event)
{
	if (reply.given()) {
		return;
	}
	// Back is tested before the widgets see the event, so the focused button does not receive that
	// press.
	if (is_back_binding(event)) {
		play_button_sound();
		answer(true);
		return;
	}
	gui->handle_event(event);
}

void Player_Stats_GUI::update()
{
	Bramblet_GUI::update();
	// An answer already given by the back binding is tested first, so an OK press that is still
	// waiting cannot give a second one.
	if (!reply.given() && ok_button->pressed()) {
		answer(false);
	}
	set_labels();
}

// This pass and `draw` stay empty on purpose: `draw_fore` runs all three base passes itself, and
// drawing here too would put the pop-up on the screen a second time, below the overlay.
void Player_Stats_GUI::draw_back()
{
}

void Player_Stats_GUI::draw()
{
}

void Player_Stats_GUI::draw_fore()
{
	// `draw_now` tells whether this call is the one that should draw. The three base passes then
	// run together, in their usual order from back to front.
	if (overlay.draw_now()) {
		Bramblet_GUI::draw_back();
		Bramblet_GUI::draw();
		Bramblet_GUI::draw_fore();
	}
}

std::string multi_confirm_hint()
{
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr) {
		return translate(text_tap_to_strike_all);
	}
	// The colour code in front applies to the button's name, and `|21` after it sets the colour
	// for the rest of the hint.
	auto controller_hint = [](int button) {
		return translate(text_press) + " " + zin::input::get_joystick_button_colour_code(button) +
			zin::input::get_joystick_button_name(button) + "|21 " + translate(text_to_strike_all);
	};
	// The first input found wins, so a connected controller hides the keyboard hint on a machine
	// that has both.
	if (zin::input::is_joystick_connected()) {
		return controller_hint(g->joy_confirm);
	}
	if (zin::input::system_has_keyboard()) {
		return translate(text_press) + " " + get_key_name(g->key_confirm) + " " + translate(text_to_strike_all);
	}
	if (trestle::is_onscreen_controller_enabled()) {
		return controller_hint(onscreen_confirm_button);
	}
	return translate(text_tap_to_strike_all);
}

Battle_Multi_Confirm_GUI::Battle_Multi_Confirm_GUI(void (*callback)(void *), void *data) : reply(callback, data)
{
	set_transition(false);
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	auto *root = new Widget(1.0f, 1.0f);
	root->set_background_colour(zin::plinth::transparent);

	label = new Widget_Label("", strip_label_w, bold_font());
	label->set_centre_x(true);
	label->set_padding(5);

	button = new Widget_Text_Button(translate(text_hit_all));
	button->set_centre_x(true);
	button->set_clear_float_x(true);
	button->set_break_line(true);
	button->set_padding_bottom(5);
	// The keyboard and the controller confirm through the binding test in `handle_event` instead,
	// which works whatever has the focus.
	button->set_mouse_only(true);

	// A starting size only, taken while the label is still empty: `resize` replaces it with a
	// height reckoned from the main font.
	window = new Widget_Window(strip_w, label->get_height() + 30 + button->get_height());
	window->set_centre_x(true);
	window->set_centre_y(true);
	window->set_alpha(0.9f);
	window->set_parent(root);
	auto *inner = new Widget(1.0f, 1.0f);
	inner->set_padding(5);
	inner->set_parent(window);
	label->set_parent(inner);
	button->set_parent(inner);

	gui = new Lattice(root, screen.w, screen.h);
	gui->set_focus(button);
	// Comes last because it writes to the label and lays out `gui`, so both must exist.
	set_text();
}

Battle_Multi_Confirm_GUI::~Battle_Multi_Confirm_GUI() = default;

void Battle_Multi_Confirm_GUI::set_text()
{
	label->set_text(multi_confirm_hint());
	gui->layout();
}

void Battle_Multi_Confirm_GUI::resize(zin::util::Size<int> new_size)
{
	const int h = main_font_height();
	// With a font height of 10 on a 320 by 200 screen the strip starts at x = 70 and y = 200 - 30
	// - 17 = 153 and is 42 high. It ends at 195: the 17 here less the 12 in the height leaves 5
	// pixels below it for any font.
	window->set_relative_position((new_size.w - strip_w) / 2, new_size.h - 3 * h - 17);
	window->set_width(strip_w);
	window->set_height(3 * h + 12);
	gui->resize(new_size.w, new_size.h);
}

void Battle_Multi_Confirm_GUI::answer(bool confirmed)
{
	// Transitions have to be off before the reply closes the strip, or it would animate out over
	// the battle.
	set_transition(false);
	Flag_Result result{confirmed, reply.get_data()};
	reply.give(*this, result);
}

void Battle_Multi_Confirm_GUI::handle_event(Lattice_Event *event)
{
	if (!dialog_accepts_input(*this, reply)) {
		return;
	}
	if (is_back_binding(event)) {
		play_button_sound();
		answer(false);
		return;
	}
	if (is_confirm_binding(event)) {
		play_button_sound();
		answer(true);
		return;
	}
	Bramblet_GUI::handle_event(event);
}

void Battle_Multi_Confirm_GUI::update()
{
	Bramblet_GUI::update();
	if (!reply.given() && button->pressed()) {
		answer(true);
	}
	set_text();
}

} // namespace bramblet
