// Game controllers: opening and reopening, held buttons and their repeats, focus events, rumble.
#include "gui/input.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zin::input {

namespace {

// Tracks the open controllers and whatever is held on them, the mouse or a touchscreen, and makes
// repeats and focus moves from it. update() reopens the controllers when their number changes and
// pushes a repeat event for each input held long enough. handle_event() records and drops held
// buttons and touches, while convert_to_focus_event() turns arrow keys, the d-pad and stick pushes
// into a direction and tracks the sticks itself. The state is shared by the whole module without
// locks, so the calls belong on one thread, between start() and end().
struct Joy_Repeat {
	// Tells which of button and axis counts; the unused one is -1.
	bool is_button;
	int32_t button;
	int32_t axis;
	int32_t direction; // -1 or 1 (stick pushes)
	uint32_t start;
	bool sent;         // a repeat went out in the current 50 ms window
	bool pending;      // a repeated push is on its way to `convert_to_focus_event`
};

// Holds raw SDL handles and has no destructor, so close_all() must release them before an entry
// goes. The joystick handle belongs to the controller and is not closed by itself.
struct Joystick {
	// Null when the device has no haptics or opening them failed.
	SDL_Haptic *haptic;
	SDL_GameController *controller;
	SDL_Joystick *joystick;
	// SDL's instance id, which events carry. It is not the position in joysticks, which rumble()
	// and get_controller_id() take.
	int32_t id;
	Joystick_Family family;
	std::vector<Joy_Repeat> repeats;
};

// A touch is recognised by its finger, a mouse press by its button; find_mouse_repeat() never
// matches one with the other.
struct Mouse_Repeat {
	bool is_touch;
	int32_t button;
	int64_t finger;
	float x, y; // logical screen pixels
	uint32_t start;
	bool sent;
};

// Module state.
std::vector<Joystick> joysticks;
// The number SDL reported at the last check, refused devices included. Comparing with
// joysticks.size() instead would reopen everything on each update while one device is refused.
int num_joysticks = 0;
std::vector<Mouse_Repeat> mouse_button_repeats;
std::optional<bool> touchscreen_answer; // cached, or overridden by tests
std::optional<bool> tablet_override;
// end() shuts down just these, so a subsystem that was already running keeps running.
uint32_t subsystems = 0; // SDL subsystems this module started

constexpr uint32_t repeat_delay = 500;
constexpr uint32_t repeat_period = 50;
// A repeat may go out in the first 24 ms of a period; the rest of the period re-arms it.
constexpr uint32_t repeat_window = 24;
constexpr uint16_t rumble_strength = 0x7777;
constexpr int min_buttons = 5;

// The pointer is good only until joysticks changes, since adding or clearing entries invalidates
// it.
Joystick *find_joystick(int32_t id)
{
	for (Joystick &j : joysticks) {
		if (j.id == id) {
			return &j;
		}
	}
	return nullptr;
}

void close_all()
{
	for (Joystick &j : joysticks) {
		// The haptic handle was opened from the joystick, so it is closed before the controller
		// that owns that joystick.
		if (j.haptic != nullptr) {
			SDL_HapticClose(j.haptic);
		}
		SDL_GameControllerClose(j.controller);
	}
	joysticks.clear();
	// With the count at 0, the next check_joysticks() sees any attached device as a change and
	// opens it.
	num_joysticks = 0;
}

// A failure here is only logged and the controller stays in use; rumble() goes through the
// controller handle, not through this one.
void open_haptic(Joystick &j)
{
	if (!SDL_JoystickIsHaptic(j.joystick)) {
		util::infomsg("Joystick does not have haptics\n");
		return;
	}
	util::infomsg("Joystick has haptics.\n");
	j.haptic = SDL_HapticOpenFromJoystick(j.joystick);
	if (j.haptic == nullptr) {
		util::infomsg("Haptic init failed: %s.\n", SDL_GetError());
		return;
	}
	if (SDL_HapticRumbleInit(j.haptic) != 0) {
		util::infomsg("Can't init rumble effect: %s\n", SDL_GetError());
	}
	if (SDL_HapticSetGain(j.haptic, 100) != 0) {
		util::infomsg("Can't set haptic gain: %s\n", SDL_GetError());
	}
}

void check_joysticks()
{
	const int n = SDL_NumJoysticks();
	// A changed count closes and reopens all controllers, which also forgets held buttons and
	// makes handles fetched earlier stale.
	if (n == num_joysticks) {
		return;
	}
	// Reached with n == 0 only if the last count was not 0, so losing the last device calls back
	// once. The old entries are still listed during the call.
	if (n == 0 && plinth::joystick_disconnect_callback != nullptr) {
		plinth::joystick_disconnect_callback();
	}
	close_all();
	num_joysticks = n;
	for (int i = 0; i < n; i++) {
		SDL_GameController *controller = SDL_GameControllerOpen(i);
		if (controller == nullptr) {
			util::infomsg("Error opening game controller: %s\n", SDL_GetError());
			continue;
		}
		Joystick j{};
		j.controller = controller;
		j.joystick = SDL_GameControllerGetJoystick(controller);
		if (SDL_JoystickNumButtons(j.joystick) < min_buttons) {
			// No entry will own this handle, so it is closed right here.
			SDL_GameControllerClose(controller);
			continue;
		}
		j.family = internal::family_from_name(SDL_GameControllerName(controller));
		open_haptic(j);
		j.id = SDL_JoystickInstanceID(j.joystick);
		joysticks.push_back(std::move(j));
	}
}

float read_threshold(const char *name, float default_value)
{
	int i = util::check_args(plinth::argc, plinth::argv, name);
	// The option needs a value after it; as the last argument it is ignored and the default holds.
	if (i > 0 && i + 1 < plinth::argc) {
		return static_cast<float>(std::atof(plinth::argv[i + 1]));
	}
	return default_value;
}

// True when a repeat is due for an entry held since `start`; `sent` tracks the 50 ms windows.
bool repeat_due(uint32_t now, uint32_t start, bool &sent)
{
	// With updates at t = 510, 530 and 560, the remainders are 10, 30 and 10: the first may send,
	// the second re-arms and the third sends again. New entries start with sent set, so their
	// first repeat waits for a re-arm and comes at about 550 ms, not 500. The unsigned difference
	// also survives a wrap of the tick counter.
	const uint32_t t = now - start;
	if (t <= repeat_delay) {
		return false;
	}
	if ((t - repeat_delay) % repeat_period > repeat_window) {
		sent = false;
		return false;
	}
	if (sent) {
		return false;
	}
	sent = true;
	return true;
}

void push_event(const Lattice_Event &event)
{
	plinth::push_event(event);
}

void update_repeats()
{
	const uint32_t now = util::get_ticks();
	for (Joystick &j : joysticks) {
		for (Joy_Repeat &r : j.repeats) {
			if (!repeat_due(now, r.start, r.sent)) {
				continue;
			}
			// Only stick_direction() reads this mark; button repeats pass without it.
			r.pending = true;
			Lattice_Event ev;
			ev.joystick.id = j.id;
			ev.joystick.is_repeat = true;
			if (r.is_button) {
				ev.type = EVENT_JOY_DOWN;
				ev.joystick.button = r.button;
				ev.joystick.axis = -1;
			}
			else {
				ev.type = EVENT_JOY_AXIS;
				ev.joystick.button = -1;
				ev.joystick.axis = r.axis;
				// A repeated push is sent as a full one, -1 or 1, so it passes the default
				// activation threshold of 0.8.
				ev.joystick.value = static_cast<float>(r.direction);
			}
			push_event(ev);
		}
	}
	// Presses are still tracked while the setting is off; only the sending stops.
	if (!plinth::mouse_button_repeats) {
		return;
	}
	for (Mouse_Repeat &m : mouse_button_repeats) {
		if (!repeat_due(now, m.start, m.sent)) {
			continue;
		}
		// Back in window pixels: pushed events are scaled again on their way in.
		Lattice_Event ev;
		ev.type = EVENT_MOUSE_DOWN;
		ev.mouse.button = m.button;
		// With scale 2 and offset 10, a logical x of 100 goes out as 210.
		ev.mouse.x = plinth::scale * m.x + plinth::screen_offset.x;
		ev.mouse.y = plinth::scale * m.y + plinth::screen_offset.y;
		ev.mouse.is_touch = m.is_touch;
		ev.mouse.finger = m.finger;
		ev.mouse.is_repeat = true;
		push_event(ev);
	}
}

std::vector<Mouse_Repeat>::iterator find_mouse_repeat(const Lattice_Event *event)
{
	return std::find_if(mouse_button_repeats.begin(), mouse_button_repeats.end(), [event](const Mouse_Repeat &m) {
		if (event->mouse.is_touch) {
			return m.is_touch && m.finger == event->mouse.finger;
		}
		return !m.is_touch && m.button == event->mouse.button;
	});
}

void track_mouse(Lattice_Event *event)
{
	auto it = find_mouse_repeat(event);
	switch (event->type) {
		case EVENT_MOUSE_DOWN:
			// A repeat can arrive after its button was released. Starting an entry for it would
			// leave one that no release removes.
			if (it == mouse_button_repeats.end() && !event->mouse.is_repeat) {
				mouse_button_repeats.push_back({event->mouse.is_touch, event->mouse.button, event->mouse.finger, event->mouse.x, event->mouse.y, util::get_ticks(), true});
			}
			break;
		case EVENT_MOUSE_UP:
			if (it != mouse_button_repeats.end()) {
				mouse_button_repeats.erase(it);
			}
			break;
		case EVENT_MOUSE_AXIS: {
			if (it == mouse_button_repeats.end()) {
				break;
			}
			const float limit = plinth::mouse_button_repeat_max_movement * plinth::scale;
			// A negative maximum turns the drag test off, so a held button then repeats however
			// far it moves.
			const bool dragged = plinth::mouse_button_repeat_max_movement >= 0 && (std::fabs(event->mouse.x - it->x) > limit || std::fabs(event->mouse.y - it->y) > limit);
			if (dragged) {
				mouse_button_repeats.erase(it);
			}
			else {
				// Later repeats are sent from the new position, and the next movement is measured
				// from here rather than from the first press.
				it->x = event->mouse.x;
				it->y = event->mouse.y;
			}
			break;
		}
		default:
			break;
	}
}

std::vector<Joy_Repeat>::iterator find_button_repeat(Joystick &j, int32_t button)
{
	return std::find_if(j.repeats.begin(), j.repeats.end(), [button](const Joy_Repeat &r) { return r.is_button && r.button == button; });
}

std::vector<Joy_Repeat>::iterator find_axis_repeat(Joystick &j, int32_t axis)
{
	return std::find_if(j.repeats.begin(), j.repeats.end(), [axis](const Joy_Repeat &r) { return !r.is_button && r.axis == axis; });
}

// Saves what convert_focus_to_original() needs to turn the focus event back into the controller
// event.
void keep_controller_fields(const Lattice_Event *event, Focus_Event *focus)
{
	focus->orig_type = event->type;
	focus->orig_id = event->joystick.id;
	focus->orig_button = event->joystick.button;
	focus->orig_axis = event->joystick.axis;
	focus->orig_value = event->joystick.value;
	focus->orig_is_repeat = event->joystick.is_repeat;
}

// The direction of a stick push, or 0 when the event is no push (and the stick is let go of
// once it falls back under the release threshold).
int stick_direction(Lattice_Event *event)
{
	const int axis = event->joystick.axis;
	if (joysticks.empty() || (axis != 0 && axis != 1)) {
		return 0;
	}
	Joystick *j = find_joystick(event->joystick.id);
	if (j == nullptr) {
		return 0;
	}
	const float v = event->joystick.value;
	// The other axis of the same stick, in the controller's numbering like the event's.
	const auto other_axis = static_cast<SDL_GameControllerAxis>(axis == 0 ? 1 : 0);
	// The event carries one axis only, so the other is read from the controller as it stands now.
	const float o = lattice_scale_axis(SDL_GameControllerGetAxis(j->controller, other_axis));
	auto entry = find_axis_repeat(*j, axis);
	// A push must be strong on its own axis and weak on the other. With the defaults 0.8 and 0.75,
	// v = 0.9 with o = 0.2 counts, but with o = 0.8 it is a diagonal and gives no direction.
	if (std::fabs(v) <= plinth::joystick_activate_threshold || std::fabs(o) >= plinth::joystick_deactivate_threshold) {
		// The gap between the thresholds steadies the stick: at 0.78 the push is still remembered,
		// and only below 0.75 is it dropped, so trembling around 0.8 does not count as several
		// pushes.
		if (entry != j->repeats.end() && std::fabs(v) < plinth::joystick_deactivate_threshold) {
			j->repeats.erase(entry);
		}
		return 0;
	}
	if (entry == j->repeats.end()) {
		// A repeat without an entry belongs to a push already let go, so it must not start a new
		// one.
		if (!event->joystick.is_repeat) {
			j->repeats.push_back({false, -1, axis, v < 0 ? -1 : 1, util::get_ticks(), true, false});
		}
	}
	else if (!entry->pending) {
		return 0; // merely still held
	}
	else {
		// Uses up the mark set by update_repeats(), so that one repeat gives one focus move and
		// further stick movement gives none.
		entry->pending = false;
	}
	if (axis == 0) {
		return v < 0 ? FOCUS_LEFT : FOCUS_RIGHT;
	}
	return v < 0 ? FOCUS_UP : FOCUS_DOWN;
}

} // namespace

Focus_Event::Focus_Event()
{
	type = EVENT_FOCUS;
}

bool start()
{
	const uint32_t wanted[] = {SDL_INIT_GAMECONTROLLER, SDL_INIT_HAPTIC};
	for (uint32_t s : wanted) {
		// Only a subsystem that was not yet running is started and recorded. A failure is logged,
		// and start() still returns true.
		if (SDL_WasInit(s) != s) {
			if (SDL_InitSubSystem(s) == 0) {
				subsystems |= s;
			}
			else {
				util::infomsg("Can't start SDL subsystem %u: %s\n", s, SDL_GetError());
			}
		}
	}
	plinth::joystick_activate_threshold = read_threshold("+joystick-activate-threshold", 0.8f);
	plinth::joystick_deactivate_threshold = read_threshold("+joystick-deactivate-threshold", 0.75f);
	// Resets the count as well, so that calling start() again reopens the controllers.
	close_all();
	check_joysticks();
	return true;
}

void end()
{
	// Handles are closed before their subsystems are shut down.
	close_all();
	mouse_button_repeats.clear();
	if (subsystems != 0) {
		SDL_QuitSubSystem(subsystems);
		subsystems = 0;
	}
}

void update()
{
	// Done first, so that repeats are made only for controllers in the refreshed list.
	check_joysticks();
	update_repeats();
}

bool handle_event(Lattice_Event *event)
{
	switch (event->type) {
		case EVENT_JOY_DOWN:
		case EVENT_JOY_UP:
		case EVENT_JOY_AXIS: {
			Joystick *j = find_joystick(event->joystick.id);
			if (j == nullptr) {
				// Events from a controller that is not open are blanked and reported as used up;
				// all others return false and travel on.
				event->type = EVENT_NONE;
				return true;
			}
			if (event->type == EVENT_JOY_DOWN) {
				// A second press of a held button, or a repeat pushed by update_repeats(), leaves
				// the first entry and its start time alone.
				if (find_button_repeat(*j, event->joystick.button) == j->repeats.end() && !event->joystick.is_repeat) {
					j->repeats.push_back({true, event->joystick.button, -1, 0, util::get_ticks(), true, false});
				}
			}
			else if (event->type == EVENT_JOY_UP) {
				auto it = find_button_repeat(*j, event->joystick.button);
				if (it != j->repeats.end()) {
					j->repeats.erase(it);
				}
			}
			break;
		}
		case EVENT_MOUSE_DOWN:
		case EVENT_MOUSE_UP:
		case EVENT_MOUSE_AXIS:
			track_mouse(event);
			break;
		default:
			break;
	}
	return false;
}

bool convert_to_focus_event(Lattice_Event *event, Focus_Event *focus)
{
	int direction = 0;
	switch (event->type) {
		case EVENT_KEY_DOWN: {
			const int code = event->keyboard.code;
			// 0 stands for no direction, so the FOCUS_ values must not be 0.
			direction = code == plinth::key_l ? FOCUS_LEFT : code == plinth::key_r ? FOCUS_RIGHT : code == plinth::key_u ? FOCUS_UP : code == plinth::key_d ? FOCUS_DOWN : 0;
			if (direction != 0) {
				focus->orig_type = EVENT_KEY_DOWN;
				focus->orig_code = code;
				focus->orig_is_repeat = event->keyboard.is_repeat;
			}
			break;
		}
		case EVENT_JOY_DOWN:
			switch (event->joystick.button) {
				case SDL_CONTROLLER_BUTTON_DPAD_LEFT: direction = FOCUS_LEFT; break;
				case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: direction = FOCUS_RIGHT; break;
				case SDL_CONTROLLER_BUTTON_DPAD_UP: direction = FOCUS_UP; break;
				case SDL_CONTROLLER_BUTTON_DPAD_DOWN: direction = FOCUS_DOWN; break;
				default: break;
			}
			if (direction != 0) {
				keep_controller_fields(event, focus);
			}
			break;
		case EVENT_JOY_AXIS:
			direction = stick_direction(event);
			if (direction != 0) {
				keep_controller_fields(event, focus);
			}
			break;
		default:
			break;
	}
	// Up to here focus was written only if a direction was found, so on false it is unchanged.
	if (direction == 0) {
		return false;
	}
	focus->type = EVENT_FOCUS;
	focus->focus.direction = direction;
	return true;
}

void convert_focus_to_original(Lattice_Event *event)
{
	if (event->type != EVENT_FOCUS) {
		return;
	}
	// A focus event that is not a Focus_Event carries no original and is left as it is.
	auto *focus = dynamic_cast<Focus_Event *>(event);
	if (focus == nullptr) {
		return;
	}
	event->type = static_cast<Lattice_Event_Type>(focus->orig_type);
	if (focus->orig_type == EVENT_KEY_DOWN) {
		event->keyboard.code = focus->orig_code;
		event->keyboard.is_repeat = focus->orig_is_repeat;
	}
	else {
		event->joystick.id = focus->orig_id;
		event->joystick.button = focus->orig_button;
		event->joystick.axis = focus->orig_axis;
		event->joystick.value = focus->orig_value;
		event->joystick.is_repeat = focus->orig_is_repeat;
	}
}

void rumble(unsigned int duration, int index)
{
	for (int i = 0; i < static_cast<int>(joysticks.size()); i++) {
		// A negative index rumbles every controller; an index past the end rumbles none.
		if (index < 0 || index == i) {
			SDL_GameControllerRumble(joysticks[i].controller, rumble_strength, rumble_strength, duration);
		}
	}
}

// A button still held afterwards repeats again only after a new press, while a stick still pushed
// counts as a new push at its next axis event.
void drop_repeats(bool drop_joysticks, bool drop_mouse)
{
	if (drop_joysticks) {
		for (Joystick &j : joysticks) {
			j.repeats.clear();
		}
	}
	if (drop_mouse) {
		mouse_button_repeats.clear();
	}
}

bool is_joystick_connected()
{
	return !joysticks.empty();
}

int get_num_joysticks()
{
	return static_cast<int>(joysticks.size());
}

int get_controller_id(int index)
{
	// 0 can also be a real instance id, so callers compare the index with get_num_joysticks()
	// first.
	if (index < 0 || index >= static_cast<int>(joysticks.size())) {
		return 0;
	}
	return joysticks[index].id;
}

// The handle stays owned by this module, and callers must not close it or keep it across update(),
// which may reopen the controllers.
SDL_Joystick *get_sdl_joystick(int id)
{
	Joystick *j = find_joystick(id);
	return j ? j->joystick : nullptr;
}

SDL_GameController *get_sdl_gamecontroller(int id)
{
	Joystick *j = find_joystick(id);
	return j ? j->controller : nullptr;
}

bool system_has_touchscreen()
{
	// SDL is asked once; a touch device attached later does not change the answer.
	if (!touchscreen_answer) {
		touchscreen_answer = SDL_GetNumTouchDevices() > 0;
	}
	return *touchscreen_answer;
}

// False only when the tablet setting is on and the override says tablet.
bool system_has_keyboard()
{
	// Linux reports no tablet mode of its own.
	return !(plinth::force_tablet && tablet_override.value_or(false));
}

namespace internal {

Joystick_Family first_family()
{
	return joysticks.empty() ? JOYSTICK_GENERIC : joysticks.front().family;
}

void override_machine(std::optional<bool> touchscreen, std::optional<bool> tablet)
{
	// An empty touchscreen value makes the next question go to SDL again; an empty tablet value
	// counts as no tablet.
	touchscreen_answer = touchscreen;
	tablet_override = tablet;
}

} // namespace internal

} // namespace zin::input
