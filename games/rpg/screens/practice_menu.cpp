// The move practice page's list, practising and judging (see practice_menu.h); its overlay is drawn
// in practice_overlay.cpp.
#include "rpg/screens/practice_menu.h"

#include "rpg/screens/main_menu.h"
#include "rpg/screens/practice_rules.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/random.h"
#include "gui/input.h"
#include "plinth/plinth.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/services.h"
#include "widgets/quantity_list.h"

namespace bramblet {

namespace {

// The page has two states, told apart by `practicing`. As a list, it leaves events to the base
// menu, and `update()` polls for a chosen row. `start_practice()` then takes over the input and
// builds a detector, which gets the events; `judge()` runs after each of them and on each tick. A
// failed or completed try only resets the detector, so practice goes on until the cancel binding,
// and `restore_input()` hands the input back.
constexpr int text_first_answer = 133;
constexpr int text_last_answer = 136;

bool is_key_down(const Lattice_Event *event, int key)
{
	return event->type == EVENT_KEY_DOWN && event->keyboard.code == key;
}

// The on-screen controller for move entry (buttons 1 to 4 as the four face buttons) or for menus.
void set_pad_for_moves(bool moves)
{
	const trestle::Globals *g = trestle::globals;
	trestle::set_onscreen_controller_generates_b1_b2(moves);
	trestle::set_onscreen_controller_b2_enabled(moves);
	trestle::set_onscreen_controller_b3_enabled(moves, g != nullptr ? g->key_b3 : 0);
	trestle::set_onscreen_controller_b4_enabled(moves, g != nullptr ? g->key_b4 : 0);
}

} // namespace

void practice_sprite_callback(void *sprite)
{
	if (sprite != nullptr) {
		// The same standing pose that `start_practice()` sets; `judge()` passes this callback
		// along with a move's animation.
		static_cast<zin::gfx::Sprite *>(sprite)->set_animation("stand_w");
	}
}

bool practice_in_progress()
{
	for (zin::gui::GUI *screen : zin::plinth::guis) {
		if (auto *page = dynamic_cast<Practice_Menu_GUI *>(screen); page != nullptr && page->is_practicing()) {
			return true;
		}
	}
	return false;
}

Practice_Menu_GUI::Practice_Menu_GUI()
{
	caption = menu_caption(translate(text_practice));
	auto *root = make_menu_root();
	container = make_page_container(root);
	list = make_page_list(container);
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	// Needs `list`, so it comes after the widgets are made. A constructor can't reach an override
	// in a derived class, and the qualified name says so.
	Practice_Menu_GUI::set_text();
	get_konami();
}

Practice_Menu_GUI::~Practice_Menu_GUI()
{
	// The pause key, the focus conversion and the pad are global, so a page destroyed during
	// practice would leave them changed for the other screens.
	if (practicing) {
		restore_input();
	}
}

std::vector<std::string> Practice_Menu_GUI::learned_moves() const
{
	const auto *game = running_game();
	// Without a game or a valid member there are no moves, and the list shows only its
	// free-practice row.
	if (game == nullptr || player_index < 0 || player_index >= int(game->combos.size())) {
		return {};
	}
	return game->combos[size_t(player_index)];
}

zin::gfx::Sprite *Practice_Menu_GUI::member_sprite() const
{
	const std::vector<trestle::Player_Stats> &party = menu_party();
	return player_index >= 0 && player_index < int(party.size()) ? party[size_t(player_index)].sprite : nullptr;
}

void Practice_Menu_GUI::set_text()
{
	std::vector<int> costs;
	std::vector<std::string> names;
	for (const std::string &move : learned_moves()) {
		names.push_back(shown_member_name(move));
		costs.push_back(get_combo_cost(move));
	}
	// Free practice comes after the moves: with two learned moves it is row 2. Each name needs its
	// cost at the same index, so both lists grow together.
	names.push_back(translate(text_free_practice));
	costs.push_back(-1);
	// Selecting the first row before the items change keeps the selection in range when the new
	// list is shorter.
	list->set_selected(0);
	list->set_items_extra(costs, names, std::vector<std::string>(names.size()));
}

void Practice_Menu_GUI::switch_chars()
{
	Multiplayer_Menu_GUI::switch_chars();
	// `set_text()` resets the selected row but not the scrolling, so that is done here.
	list->set_top(0);
}

void Practice_Menu_GUI::get_konami()
{
	konami_text = translate(zin::util::looks_rand(text_first_answer, text_last_answer));
}

void Practice_Menu_GUI::back()
{
	back_to_main_menu(FOCUS_PRACTICE);
}

void Practice_Menu_GUI::resize(zin::util::Size<int> new_size)
{
	list->set_height(page_list_height(new_size.h));
	Multiplayer_Menu_GUI::resize(new_size);
}

void Practice_Menu_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	if (!practicing) {
		Multiplayer_Menu_GUI::handle_event(event);
		return;
	}
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr) {
		return;
	}
	// A key a controller's player can't have meant (no name to show for it) is neither a press nor
	// the cancel binding.
	if (event->type == EVENT_KEY_DOWN && zin::input::is_joystick_connected() && get_key_name(event->keyboard.code).empty()) {
		return;
	}
	// Checked before the detector gets the event, so cancelling never counts as a wrong press. It
	// ends the practice but stays on the page.
	if (is_key_down(event, g->key_cancel) || (event->type == EVENT_JOY_DOWN && event->joystick.button == g->joy_cancel)) {
		end_practice();
		return;
	}
	detector->handle_event(event);
	judge(false);
}

void Practice_Menu_GUI::update()
{
	Multiplayer_Menu_GUI::update();
	if (!practicing && !is_transitioning_in() && !is_transitioning_out()) {
		const int row = list->pressed();
		if (row >= 0) {
			start_practice(row);
		}
	}
	// Not an else: a practice started just above is already watched and judged in this tick.
	if (practicing) {
		watch_input();
		judge(true);
	}
}

void Practice_Menu_GUI::start_practice(int row)
{
	trestle::Globals *g = trestle::globals;
	if (g == nullptr) {
		return;
	}
	if (zin::gfx::Sprite *sprite = member_sprite()) {
		saved_animation = sprite->get_animation();
		sprite->set_animation("stand_w");
	}
	practicing = true;
	g->pause_key_enabled = false;
	g->back_is_cancel = true;
	start_time = trestle::Globals::get_ticks();
	// Directions are part of the moves, so they must arrive as presses rather than move the focus.
	zin::plinth::convert_directions_to_focus_events = false;

	// Saved because the player's setting may be either way; `restore_input()` puts the other
	// switches back to fixed values.
	saved_onscreen_controller = g->use_onscreen_controller;
	touch_only = touch_only_input(zin::input::is_joystick_connected(), zin::input::system_has_keyboard());
	g->use_onscreen_controller = touch_only;
	set_pad_for_moves(true);
	gui->set_focus(nullptr);

	// The row's text names the move; the first learned move of that name wins. The free-practice
	// row names none: every move, then the hidden sequence.
	sequences.clear();
	move_names.clear();
	const std::vector<std::string> moves = learned_moves();
	const std::string text = list->get_item(row);
	const int difficulty = services.get_difficulty();
	for (const std::string &move : moves) {
		if (shown_member_name(move) == text) {
			sequences.push_back(get_combo(move, difficulty));
			move_names.push_back(move);
			break;
		}
	}
	if (sequences.empty()) {
		for (const std::string &move : moves) {
			sequences.push_back(get_combo(move, difficulty));
			move_names.push_back(move);
		}
		// The hidden sequence gets no entry in `move_names`. With two learned moves it is sequence
		// 2 while the names end at index 1, and `judge()` recognises it by that.
		sequences.push_back(hidden_sequence());
	}
	// From here the detector exists as long as `practicing` is true, which `handle_event()` relies
	// on when it uses it without a check.
	detector = std::make_unique<Combo_Detector>(sequences, services, false);
}

void Practice_Menu_GUI::restore_input()
{
	trestle::Globals *g = trestle::globals;
	practicing = false;
	zin::plinth::convert_directions_to_focus_events = true;
	if (g != nullptr) {
		g->pause_key_enabled = true;
		g->back_is_cancel = false;
		g->use_onscreen_controller = saved_onscreen_controller;
	}
	set_pad_for_moves(false);
	detector.reset();
}

void Practice_Menu_GUI::end_practice()
{
	if (move_sound != nullptr) {
		move_sound->stop();
	}
	cancel_all_screen_shake(trestle::globals != nullptr ? trestle::globals->menu_game : nullptr);
	play_button_sound();
	gui->set_focus(list);
	if (zin::gfx::Sprite *sprite = member_sprite()) {
		sprite->set_animation(saved_animation);
	}
	restore_input();
}

void Practice_Menu_GUI::watch_input()
{
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr) {
		return;
	}
	// Compares the devices with those found at the start. If practice began with touch only and a
	// controller is then connected, false differs from true, and a simulated cancel press ends the
	// practice by the usual route through `handle_event()`.
	if (touch_only_input(zin::input::is_joystick_connected(), zin::input::system_has_keyboard()) != touch_only) {
		trestle::push_simulated_press(g->key_cancel);
	}
}

void Practice_Menu_GUI::judge(bool from_update)
{
	Globals *g = game_globals();
	if (detector == nullptr || g == nullptr) {
		return;
	}
	detector->check();
	const uint32_t now = trestle::Globals::get_ticks();
	if (detector->error()) {
		result = -1;
		if (g->error_sfx != nullptr) {
			if (from_update) {
				g->error_sfx->stop();
			}
			if (error_sound_due(now, g->last_error_sfx_time)) {
				// The time is kept in the global object, so the spacing of error sounds also holds
				// from one page to the next.
				g->last_error_sfx_time = now;
				g->error_sfx->play(false);
			}
		}
		detector->reset();
		return;
	}
	const int good = detector->good();
	// Neither failed nor complete: the detector isn't reset, so the presses so far still count.
	if (good < 0) {
		return;
	}
	result = good;
	if (g->error_sfx != nullptr) {
		g->error_sfx->stop();
	}
	// `good` was copied above, so the detector can already start on the next try.
	detector->reset();
	success_until = now + 500;
	get_konami();

	// An index past the names is the hidden sequence. Its name and key stay empty, which picks the
	// "shock" sound below and leaves `start_move_shake()` nothing to start.
	const std::string name = good < int(move_names.size()) ? move_names[size_t(good)] : std::string();
	const std::string key = name.empty() ? std::string() : practice_move_key(name);
	if (zin::gfx::Sprite *sprite = member_sprite()) {
		sprite->set_animation(practice_animation(name), practice_sprite_callback, sprite);
	}
	move_sound = name.empty() ? g->sound("shock") : get_combo_sfx(key, g->named_sounds);
	if (move_sound != nullptr) {
		move_sound->play(false);
	}
	start_move_shake(g->menu_game, key);
}

} // namespace bramblet
