// The move detector (see combo_detector.h).
#include "rpg/battle/combo_detector.h"

#include "rpg/battle/difficulty.h"
#include "core/clock.h"
#include "core/plinth_state.h"
#include "gui/input.h"
#include "rpg_framework/stick_keys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace bramblet {

namespace {

// The fixed face keys.
constexpr int key_b_top = SDLK_w;
constexpr int key_b_right = SDLK_d;
constexpr int key_b_bottom = SDLK_s;
constexpr int key_b_left = SDLK_a;

// The longest gap at difficulty 1, scaled by the timing factor.
constexpr float base_max_gap = 250.0f;

// The key or button that gives each move button, in button order from 1 (up) to 8.
using Button_Sources = std::array<int, 8>;

// A source's position in this array becomes its button number, so the order here and in
// `controller_sources` must stay up, right, down, left, then the face buttons top, right, bottom,
// left.
Button_Sources key_sources(const Move_Bindings &b)
{
	return {b.key_u, b.key_r, b.key_d, b.key_l, key_b_top, key_b_right, key_b_bottom, key_b_left};
}

Button_Sources controller_sources(const Move_Bindings &b)
{
	return {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
		SDL_CONTROLLER_BUTTON_DPAD_LEFT, b.joy_b4, b.joy_b2, b.joy_b1, b.joy_b3};
}

int button_from(int source, const Button_Sources &sources)
{
	const auto it = std::find(sources.begin(), sources.end(), source);
	// The first match wins, so a key bound to a direction that is also a face key counts as the
	// direction.
	return it == sources.end() ? COMBO_NONE : static_cast<int>(it - sources.begin()) + COMBO_UP;
}

bool is_press(const Lattice_Event &e)
{
	return e.type == EVENT_KEY_DOWN || e.type == EVENT_JOY_DOWN;
}

bool is_release(const Lattice_Event &e)
{
	return e.type == EVENT_KEY_UP || e.type == EVENT_JOY_UP;
}

bool is_repeated_press(const Lattice_Event &e)
{
	return (e.type == EVENT_KEY_DOWN && e.keyboard.is_repeat) || (e.type == EVENT_JOY_DOWN && e.joystick.is_repeat);
}

} // namespace

int get_combo_button(const Lattice_Event &event, const Move_Bindings &bindings)
{
	switch (event.type) {
		case EVENT_KEY_DOWN:
		case EVENT_KEY_UP:
			return button_from(event.keyboard.code, key_sources(bindings));
		case EVENT_JOY_DOWN:
		case EVENT_JOY_UP:
			return button_from(event.joystick.button, controller_sources(bindings));
		default:
			return COMBO_NONE;
	}
}

// The moves are this detector's own copy, so swapping left and right for a mirrored side leaves
// the caller's list as it was. The body says `this->moves` because the parameter of the same name
// has been moved from.
Combo_Detector::Combo_Detector(std::vector<std::vector<Combo_Event>> moves, Combo_Detector_Services &services, bool mirrored)
	: moves(std::move(moves)), services(services)
{
	if (mirrored) {
		for (std::vector<Combo_Event> &move : this->moves) {
			for (Combo_Event &e : move) {
				if (e.button == COMBO_RIGHT) {
					e.button = COMBO_LEFT;
				}
				else if (e.button == COMBO_LEFT) {
					e.button = COMBO_RIGHT;
				}
			}
		}
	}
	max_gap = gap_for_difficulty();
}

uint32_t Combo_Detector::gap_for_difficulty()
{
	// A timing factor of 1.5, for example, allows 375 ms between presses.
	return static_cast<uint32_t>(combo_timing_mul(services.get_difficulty()) * base_max_gap);
}

int Combo_Detector::get_button(Lattice_Event *event)
{
	return get_combo_button(*event, services.get_bindings());
}

void Combo_Detector::handle_event(Lattice_Event *event)
{
	// A held key's repeats must not get through: each would look like a second press and cut the
	// held one short.
	if (is_repeated_press(*event)) {
		return;
	}
	if (!is_press(*event) && !is_release(*event) && event->type != EVENT_JOY_AXIS) {
		return;
	}
	// A release left over from before the entry began.
	if (is_release(*event) && !holding && detected.empty()) {
		return;
	}
	// Stick events pass without a button, since which key they stand for is only known once
	// `take_stick` has rewritten them.
	if (event->type == EVENT_JOY_AXIS || get_button(event) != COMBO_NONE) {
		process_event(event);
	}
	else {
		// A key that is no move button is recorded too, so that it spoils the entry: it matches no
		// step that asks for a real button.
		detected.push_back({COMBO_NONE, 0, 0});
	}
}

bool Combo_Detector::take_stick(Lattice_Event *event)
{
	if ((event->joystick.axis != 0 && event->joystick.axis != 1) || event->joystick.is_repeat) {
		return false;
	}
	// `stick_x` and `stick_y` hold the settled direction of the last stick event. It is copied
	// before they are overwritten, because the key events come from the change between old and
	// new.
	const zin::util::Point<int> old(static_cast<int>(stick_x), static_cast<int>(stick_y));
	zin::util::Point<int> read;
	services.get_joy_xy(event, stick_x, stick_y, &read.x, &read.y);
	const zin::util::Point<int> now = trestle::settle_stick_direction(read, old);
	stick_x = static_cast<float>(now.x);
	stick_y = static_cast<float>(now.y);
	handle_joy(event, now.x, now.y, old.x, old.y);
	// `handle_joy` turns the event into a key event when the direction changed. If it is still an
	// axis event, nothing was pressed or released and `process_event` stops.
	return event->type != EVENT_JOY_AXIS;
}

void Combo_Detector::process_event(Lattice_Event *event)
{
	const uint32_t now = zin::util::get_ticks();
	zin::input::convert_focus_to_original(event);
	if (event->type == EVENT_JOY_AXIS && !take_stick(event)) {
		return;
	}
	if (is_press(*event)) {
		// A second press cuts the one still held short at the moment it begins.
		if (holding) {
			// The cut press ends exactly when the next begins, so the gap between them is 0. Its
			// real release comes later and is ignored, since by then another button is held.
			detected.push_back({held_button, held_since, now});
		}
		held_button = get_button(event);
		held_since = now;
		holding = true;
	}
	else if (is_release(*event) && holding && get_button(event) == held_button) {
		detected.push_back({held_button, held_since, now});
		holding = false;
	}
	// The caller's later handling sees the event in the form it was given.
	if (auto *focus = dynamic_cast<zin::input::Focus_Event *>(event)) {
		zin::input::convert_to_focus_event(event, focus);
	}
}

void Combo_Detector::handle_joy(Lattice_Event *event, int x, int y, int old_x, int old_y)
{
	const Move_Bindings b = services.get_bindings();
	// The stick speaks through the bound direction keys, which `get_button` then maps back to move
	// buttons like real key presses.
	const std::vector<Lattice_Event> keys = trestle::stick_key_events({x, y}, {old_x, old_y}, {b.key_l, b.key_r, b.key_u, b.key_d});
	if (keys.empty()) {
		return;
	}
	event->type = keys[0].type;
	event->keyboard.code = keys[0].keyboard.code;
	event->keyboard.is_repeat = false;
	// One event can carry only one key, so the first is written into it and the others go through
	// the event queue and arrive as events of their own.
	for (size_t i = 1; i < keys.size(); i++) {
		zin::plinth::push_event(keys[i]);
	}
}

// Compares the entry with the start of `move` and answers how many steps fit before the first that
// doesn't. At most one step lies beyond the recorded presses, the one still held, so `detected[j -
// 1]` exists whenever it is read.
int Combo_Detector::count_matching(const std::vector<Combo_Event> &move, int entered, uint32_t now) const
{
	const int m = std::min(static_cast<int>(move.size()), entered);
	const int recorded = static_cast<int>(detected.size());
	for (int j = 0; j < m; j++) {
		const Combo_Event &want = move[j];
		if (j < recorded) {
			const Detected &d = detected[j];
			const uint32_t hold = d.release_time - d.press_time;
			if (d.button != want.button || hold < want.shortest_hold || hold > want.longest_hold) {
				return j;
			}
			// The gap runs from release to next press: with 250 ms allowed, a release at 1000 and
			// a press at 1300 fail.
			if (j > 0 && d.press_time - detected[j - 1].release_time > max_gap) {
				return j;
			}
			// Stopping halfway for too long is as wrong as a late press.
			if (j == m - 1 && now - d.release_time > max_gap) {
				// This also goes for a finished move: it fits only until `max_gap` has passed
				// since its last release, so `check` has to run within that time to report it.
				return j;
			}
		}
		else {
			// The press still held: its shortest hold cannot be judged yet.
			if (held_button != want.button || now - held_since > want.longest_hold) {
				return j;
			}
			if (j > 0 && held_since - detected[j - 1].release_time > max_gap) {
				return j;
			}
		}
	}
	return m;
}

// Judges the whole entry anew against the clock, so an entry that fitted can turn wrong without
// any new event. The results hold for the moment of the call.
void Combo_Detector::check()
{
	const uint32_t now = zin::util::get_ticks();
	wrong = false;
	good_move = -1;
	ok_run = 0;
	const int recorded = static_cast<int>(detected.size());
	const int entered = recorded + (holding ? 1 : 0);
	if (entered == 0) {
		return;
	}
	wrong = true;
	// The first move that fits ends the search, even if it fits only as far as entered. The order
	// of the list therefore matters: with up, right listed before a move of just up, entering up
	// waits for the longer one and reports no finished move.
	for (size_t i = 0; i < moves.size(); i++) {
		const std::vector<Combo_Event> &move = moves[i];
		const int m = std::min(static_cast<int>(move.size()), entered);
		// Something has been entered here, so 0 means an empty move, which fits anything and never
		// counts as finished.
		if (m == 0) {
			wrong = false;
			return;
		}
		const int matched = count_matching(move, entered, now);
		// The longest run among the moves tried, which tells how far a wrong entry was still
		// right.
		ok_run = std::max(ok_run, matched);
		if (matched == m) {
			// A move whose last press is still held is not complete yet.
			if (entered >= static_cast<int>(move.size()) && m <= recorded) {
				// With a move of three steps, two recorded presses and a held third make `m` 3
				// against 2 recorded, so the move is reported only after the release.
				good_move = static_cast<int>(i);
			}
			wrong = false;
			return;
		}
	}
}

// The stick's direction is kept, so a stick still pushed over does not count as a new press in the
// next entry. The gap is read again, which lets a changed difficulty take effect here.
void Combo_Detector::reset()
{
	detected.clear();
	holding = false;
	held_button = COMBO_NONE;
	held_since = 0;
	max_gap = gap_for_difficulty();
}

} // namespace bramblet
