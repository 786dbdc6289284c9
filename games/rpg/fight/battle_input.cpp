// The battle screen's input routing (see battle_game.h): who may act on an input event, member
// switching by touch, panel rows and the switch key, the pause key, target selection by keys, mouse,
// touch and controller (tick boxes for moves that strike several), move entry and its cancel, or the
// battle's steps. The way an event takes follows the entry's phase, read once per event; what it
// changes in the entry it changes through the entry's transitions (turn_entry.cpp).
#include "rpg/fight/battle_game.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/fight/battle_enemy.h"
#include "rpg/fight/battle_player.h"
#include "rpg/fight/combo_drawer.h"
#include "rpg/fight/fight_services.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"

#include "audio/mml.h"
#include "content/font.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gui/input.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/onscreen_controller.h"

#include <algorithm>

namespace bramblet {

namespace {

// A held key's repeats do not count, so one press acts once however long the key stays down.
// button_down keeps the same rule for the controller.
bool key_down(const Lattice_Event *event, int code)
{
	return event->type == EVENT_KEY_DOWN && !event->keyboard.is_repeat && event->keyboard.code == code;
}

bool button_down(const Lattice_Event *event, int button)
{
	return event->type == EVENT_JOY_DOWN && !event->joystick.is_repeat && event->joystick.button == button;
}

bool is_press(const Lattice_Event *event)
{
	return event->type == EVENT_MOUSE_DOWN;
}

// The opaque box of an image relative to its top-left: x, y, width, height.
zin::util::Rectangle<int> opaque_box(zin::gfx::Image *image)
{
	if (image == nullptr) {
		return {};
	}
	zin::util::Point<int> top_left, bottom_right;
	image->get_bounds(top_left, bottom_right);
	return {top_left.x, top_left.y, bottom_right.x - top_left.x, bottom_right.y - top_left.y};
}

// Right and bottom edges are outside: x 10 with w 5 covers 10 to 14. A box of zero width or height
// holds no point.
bool inside(int px, int py, int x, int y, int w, int h)
{
	return px >= x && px < x + w && py >= y && py < y + h;
}

} // namespace

bool Battle_Game::may_switch_player()
{
	const std::vector<trestle::Battle_Player *> players = get_players();
	// The index is checked against the current list before it is used, so a battle without members
	// simply refuses the switch.
	if (players.empty() || active_player >= int(players.size())) {
		return false;
	}
	trestle::Battle_Player *active = players[size_t(active_player)];
	// One of three things frees the active member: defending, choosing a turn with turn_choice
	// still 0, or having used up its turns. Otherwise a choice or move under way keeps the member.
	return is_defending(active) || (choosing_turn && turn_choice == 0) ||
		get_num_turns(active) >= active->get_max_turns();
}

void Battle_Game::entry_or_pass_on(Lattice_Event *event, Entry_Phase phase)
{
	if (phase == Entry_Phase::move_entry) {
		move_entry_input(event);
	}
	else {
		Game::handle_event(event);
	}
}

void Battle_Game::pause_check(Lattice_Event *event, Entry_Phase phase)
{
	if (phase == Entry_Phase::move_entry) {
		move_entry_input(event);
		return;
	}
	trestle::Globals *g = trestle::globals;
	if (key_down(event, g->key_pause) || button_down(event, g->joy_pause)) {
		// While one of these flags is set, the pause press goes to the framework's handler and the
		// pause menu stays shut.
		if (item_gui_just_closed || easy_gui_just_closed || multi_confirm_just_closed || stats_gui_just_closed) {
			Game::handle_event(event);
		}
		else {
			g->mini_pause(false, false);
		}
		return;
	}
	Game::handle_event(event);
}

void Battle_Game::party_touch(Lattice_Event *event)
{
	if (!is_press(event)) {
		return;
	}
	const int px = int(event->mouse.x), py = int(event->mouse.y);
	const std::vector<trestle::Battle_Player *> players = get_players();
	for (int i = 0; i < int(players.size()); i++) {
		// A member of another type, or one without a sprite or current image, has no area to touch
		// and is passed over.
		auto *member = dynamic_cast<Battle_Player *>(players[size_t(i)]);
		zin::gfx::Sprite *sprite = member != nullptr ? member->get_sprite() : nullptr;
		zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
		if (image == nullptr) {
			continue;
		}
		const zin::util::Point<float> at = member->get_sprite_pos();
		const int w = image->size.w, h = image->size.h;
		int x = int(at.x);
		if (sneak_attack) {
			// In a sneak attack the sides are mirrored, so the touch area is too: on a screen 320
			// wide, a frame 16 wide at x 40 is touched at 320 - 40 - 16 = 264.
			x = zin::plinth::screen_size.w - x - w;
		}
		if (inside(px, py, x, int(at.y), w, h) && !trestle::globals->dialogue_active(this, false, true)) {
			if (may_switch_player()) {
				next_player(i, false);
			}
			// The first member under the press ends the search even when the switch is refused, so
			// overlapping frames never act twice. The event itself is left as it was, and
			// handle_event goes on to route it.
			return;
		}
	}
}

void Battle_Game::switch_player(Lattice_Event *event, Entry_Phase phase)
{
	if (may_switch_player()) {
		next_player(-1, false);
	}
	// This is the phase read before the switch, so a switch key pressed during move entry still
	// reaches the entry after next_player has run.
	if (phase == Entry_Phase::move_entry) {
		move_entry_input(event);
	}
}

void Battle_Game::party_panel_touch(Lattice_Event *event, Entry_Phase phase)
{
	const Party_Panel panel = party_panel(zin::plinth::screen_size.w, zin::plinth::screen_size.h, zin::plinth::font != nullptr ? zin::plinth::font->get_height() : 8);
	const int row = panel.row_at(event->mouse.x, event->mouse.y);
	// Row 3 is dealt with before the member rows, so it can never be taken for a fourth member.
	if (row == 3) {
		pause_check(event, phase);
		return;
	}
	Globals::Instance *game = running_game();
	// A press off the rows, a row beyond the party's size, an active dialogue or no running game
	// leaves the active member alone; the event still goes on below.
	if (row >= 0 && !trestle::globals->dialogue_active(this, false, true) && game != nullptr &&
		row < int(game->players.size())) {
		next_player(row, false);
	}
	entry_or_pass_on(event, phase);
}

void Battle_Game::move_entry_input(Lattice_Event *event)
{
	trestle::Globals *g = trestle::globals;
	// With a controller connected, key presses whose code has no name are dropped here, before
	// they can count as part of a move's sequence.
	if (event->type == EVENT_KEY_DOWN && zin::input::is_joystick_connected() && get_key_name(event->keyboard.code).empty()) {
		return;
	}
	// Cancel is tested before the detector is looked at, so it works without one and is never fed
	// to it as a press of the sequence.
	if (key_down(event, g->key_cancel) || button_down(event, g->joy_cancel)) {
		cancel_move_entry();
		return;
	}
	if (combo_detector == nullptr) {
		return;
	}
	combo_detector->handle_event(event);
	check_combo();
}

// A target is hit on its picture or, when several can be chosen, on its tick box. A member's
// picture is the whole frame, an enemy's the opaque box with a margin around it. Both are mirrored
// in a sneak attack.
bool Battle_Game::press_hits(trestle::Battle_Entity *target, int px, int py) const
{
	const int screen_w = zin::plinth::screen_size.w;
	const int quarter = int(zin::plinth::tile_size * 0.25);
	Globals *g = game_globals();
	zin::gfx::Image *check = g != nullptr && g->multi_check_checked != nullptr ? g->multi_check_checked->get_current_image() : nullptr;
	const int cw = check != nullptr ? check->size.w : 0, ch = check != nullptr ? check->size.h : 0;
	zin::gfx::Sprite *sprite = target->get_sprite();
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	// Without a current image there is nothing to measure from, so not even the tick box can be
	// hit.
	if (image == nullptr) {
		return false;
	}
	const zin::util::Rectangle<int> box = opaque_box(image);
	if (auto *member = dynamic_cast<trestle::Battle_Player *>(target)) {
		const zin::util::Point<float> at = member->get_draw_pos();
		const int w = image->size.w, h = image->size.h;
		int x = int(at.x);
		if (sneak_attack) {
			x = screen_w - x - w;
		}
		if (inside(px, py, x, int(at.y), w, h)) {
			return true;
		}
		if (multi_target && check != nullptr) {
			// A member's tick box lies left of its opaque part by its own width and a quarter
			// tile. With at.x 100, box.x 2, a box 8 wide and tiles of 16 it starts at 100 - 8 + 2
			// - 4 = 90.
			int cx = int(float(int(at.x) - cw + box.x) - zin::plinth::tile_size * 0.25f);
			if (sneak_attack) {
				cx = screen_w - cx - cw;
			}
			const int cy = int(at.y - zin::plinth::tile_size * 0.25f);
			return inside(px, py, cx, cy, cw, ch);
		}
		return false;
	}
	auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(target);
	if (enemy == nullptr) {
		return false;
	}
	const zin::util::Point<int> at = enemy->get_position();
	const int margin = enemy->get_click_zone_inc();
	// The margin is added on both sides: an opaque width of 20 with a margin of 3 gives a zone of
	// 26 that starts 3 to the left.
	const int w = box.w + 2 * margin, h = box.h + 2 * margin;
	int x = box.x + at.x - margin;
	if (sneak_attack) {
		x = screen_w - x - w;
	}
	if (inside(px, py, x, box.y + at.y - margin, w, h)) {
		return true;
	}
	if (multi_target && check != nullptr) {
		// An enemy's tick box lies on the other side, a quarter tile right of its opaque part, and
		// the click margin does not move it.
		int cx = box.x + at.x + box.w + quarter;
		if (sneak_attack) {
			cx = screen_w - cx - cw;
		}
		return inside(px, py, cx, at.y + box.y - quarter, cw, ch);
	}
	return false;
}

void Battle_Game::target_selection(Lattice_Event *event)
{
	// Move entry never runs here (a move is aimed once its entry has ended): what target selection
	// takes ends the event, the rest is passed on.
	fixup_selection();
	// Tested after fixup_selection, so that an event still finds a handler if that call has ended
	// the selection.
	if (!selecting_target) {
		Game::handle_event(event);
		return;
	}
	trestle::Globals *g = trestle::globals;
	if (is_press(event)) {
		const int px = int(event->mouse.x), py = int(event->mouse.y);
		trestle::Battle_Entity *hit = nullptr;
		if (!targeting_enemies) {
			for (trestle::Battle_Player *member : get_players()) {
				if (press_hits(member, px, py)) {
					hit = member;
					break;
				}
			}
		}
		else {
			std::vector<trestle::Battle_Entity *> enemies;
			for (trestle::Battle_Enemy *enemy : get_enemies()) {
				enemies.push_back(enemy);
			}
			std::stable_sort(enemies.begin(), enemies.end(), entity_y_compare);
			// Walked from the back of the sorted list, so where enemies overlap the one sorted
			// last gets the press. The stable sort keeps enemies that compare equal in a fixed
			// order, so the same one wins each time.
			for (auto it = enemies.rbegin(); it != enemies.rend(); ++it) {
				auto *mine = dynamic_cast<Battle_Enemy *>(*it);
				// An enemy at or above untargetable_hp is skipped unless it says it can be clicked
				// at any HP. The search goes on, so one behind it can still be hit.
				if ((*it)->get_stats()->hp >= untargetable_hp && !(mine != nullptr && mine->clickable_at_any_hp())) {
					continue;
				}
				if (press_hits(*it, px, py)) {
					hit = *it;
					break;
				}
			}
		}
		// A press beside every target neither confirms nor cancels: the selection stays open and
		// the event is passed on.
		if (hit == nullptr) {
			Game::handle_event(event);
			return;
		}
		// The click confirms as the action key does, and becomes that key.
		*event = Lattice_Event();
		event->type = EVENT_KEY_DOWN;
		event->keyboard.code = g->key_action;
		event->keyboard.simulated = true;
		confirm_target(hit);
	}
	else if (key_down(event, g->key_action) || button_down(event, g->joy_action)) {
		confirm_target(selected_target);
	}
	else if (key_down(event, g->key_back) || button_down(event, g->joy_back)) {
		cancel_selection();
	}
	else if (event->type == EVENT_FOCUS) {
		move_selection(event->focus.direction);
	}
	else {
		Game::handle_event(event);
	}
}

void Battle_Game::handle_event(Lattice_Event *event)
{
	trestle::Globals *g = trestle::globals;
	const bool stats_open = stats_gui != nullptr;
	// This runs before the phase is read, so a switch made by this touch already counts in the
	// routing below. During target selection or with the stats open, a touch on a member does not
	// switch.
	if (!selecting_target && !stats_open) {
		party_touch(event);
	}
	const Entry_Phase phase = entry_phase();
	if (phase == Entry_Phase::over) {
		// Decided since the last tick, which closes what is left of the entry: until then a move
		// entry still open keeps its presses.
		entry_or_pass_on(event, detecting_combo ? Entry_Phase::move_entry : phase);
	}
	else if (stats_open) {
		// With the stats open the switch key has no branch of its own. Keys and buttons go to
		// pause_check, which hands them to the move entry when one is under way.
		if (phase == Entry_Phase::target) {
			target_selection(event);
		}
		else if (is_press(event)) {
			party_panel_touch(event, phase);
		}
		else {
			pause_check(event, phase);
		}
	}
	else if (key_down(event, g->key_switch) || button_down(event, g->joy_switch)) {
		// The switch key comes before the target and move entry branches, so it works in both;
		// during target selection it is not passed on.
		switch_player(event, phase);
	}
	else if (phase == Entry_Phase::target) {
		target_selection(event);
	}
	else if (phase == Entry_Phase::move_entry) {
		if (is_press(event)) {
			party_panel_touch(event, phase);
		}
		else {
			move_entry_input(event);
		}
	}
	else if (trestle::is_onscreen_controller_enabled() && event->type == EVENT_FOCUS) {
		// With the on-screen controller, focus to the right stands in for the switch key. Target
		// selection and move entry have been routed above, so their focus events never get here.
		if (event->focus.direction == FOCUS_RIGHT) {
			switch_player(event, phase);
		}
		else {
			Game::handle_event(event);
		}
	}
	else if (is_press(event)) {
		party_panel_touch(event, phase);
	}
	else {
		pause_check(event, phase);
	}
	// This comes last on every path, because pause_check reads the just-closed flags during the
	// routing.
	forget_closed_dialogs();
}

} // namespace bramblet
