// The members of `Widget_Button` that both games share, with the press rules.
#include "widgets/button.h"

#include "audio/sound.h"
#include "lattice/lattice.h"

// Turns input events into presses that the owner of the button polls for. A press on the button
// sets `held`, the matching release makes it pending, and `pressed()` hands it over once. After a
// completed press no other is accepted until `pressed()` has been called, so it must be polled
// regularly.
Widget_Button::~Widget_Button() = default;

// Rearms the button even when there was nothing to report. `held` is cleared only along with a
// report, so a button still being held down keeps its state across polls.
bool Widget_Button::pressed()
{
	const bool reported = press_pending;
	if (reported) {
		held = false;
		press_pending = false;
	}
	can_press = true;
	return reported;
}

void Widget_Button::start()
{
	set_accepts_focus(true);
	held = false;
	press_pending = false;
	hover = false;
	can_press = true;
	sound_enabled = true;
	mouse_only = false;
}

// True queues a press for the next `pressed()` with no sound and whatever `can_press` says; false
// drops one that is waiting.
void Widget_Button::set_pressed(bool pressed)
{
	held = pressed;
	press_pending = pressed;
}

void Widget_Button::set_sound_enabled(bool enabled)
{
	sound_enabled = enabled;
}

void Widget_Button::set_mouse_only(bool only)
{
	mouse_only = only;
}

zin::util::Point<int> Widget_Button::get_position() const
{
	if (use_relative_position) {
		return {relative_x, relative_y};
	}
	return {x, y};
}

namespace {

bool is_key_or_joystick(const Lattice_Event *e)
{
	return e->type == EVENT_KEY_DOWN || e->type == EVENT_KEY_UP || e->type == EVENT_JOY_DOWN || e->type == EVENT_JOY_UP;
}

} // namespace

void Widget_Button::track_press(Lattice_Event *e, int key_action, int joy_action, zin::audio::Sound *sound)
{
	if (mouse_only && is_key_or_joystick(e)) {
		return;
	}
	const zin::util::Point<int> p = get_position();
	const int w = get_width(), h = get_height();
	if (e->type == EVENT_MOUSE_AXIS) {
		// The right and bottom edges are outside: at x 20 with width 10, columns 20 to 29 count.
		hover = e->mouse.x >= p.x && e->mouse.x < p.x + w && e->mouse.y >= p.y && e->mouse.y < p.y + h;
	}

	// Leaves `held` set, so the button stays down until `pressed()` reports it.
	auto complete = [&](bool keep_hover) {
		if (!can_press) {
			return;
		}
		can_press = false;
		press_pending = true;
		if (!keep_hover) {
			hover = false;
		}
		if (sound_enabled && sound != nullptr) {
			sound->play(false);
		}
	};

	const bool owner = accepts_focus && gui != nullptr && gui->get_event_owner(e) == this;
	if (owner) {
		switch (e->type) {
			case EVENT_KEY_DOWN:
			case EVENT_JOY_DOWN: {
				const bool repeat = e->type == EVENT_KEY_DOWN ? e->keyboard.is_repeat : e->joystick.is_repeat;
				if (repeat) {
					break;
				}
				const bool action = e->type == EVENT_KEY_DOWN ? e->keyboard.code == key_action : e->joystick.button == joy_action;
				if (!action) {
					// Another key or button going down cancels the hold, so releasing the action
					// afterwards does not press.
					held = hover = false;
				}
				else if (can_press) {
					held = hover = true;
				}
				break;
			}
			case EVENT_KEY_UP:
			case EVENT_JOY_UP: {
				const bool repeat = e->type == EVENT_KEY_UP ? e->keyboard.is_repeat : e->joystick.is_repeat;
				if (repeat) {
					break;
				}
				const bool action = e->type == EVENT_KEY_UP ? e->keyboard.code == key_action : e->joystick.button == joy_action;
				if (held && action) {
					complete(false);
				}
				else {
					held = hover = false;
				}
				break;
			}
			case EVENT_MOUSE_DOWN:
				if (e->mouse.is_repeat) {
					break;
				}
				if (e->mouse.button == 1) {
					if (can_press) {
						held = true;
					}
				}
				else {
					held = false;
				}
				hover = true;
				break;
			case EVENT_MOUSE_UP:
				if (e->mouse.is_repeat) {
					break;
				}
				if (held && e->mouse.button == 1) {
					// A mouse release keeps the hover, unlike a key release.
					complete(true);
				}
				else {
					held = false;
				}
				break;
			default:
				break;
		}
		return;
	}

	// The event belongs elsewhere: a release there abandons the hold, but mouse movement clears
	// only the hover, so coming back before the release can still press.
	switch (e->type) {
		case EVENT_KEY_UP:
		case EVENT_JOY_UP:
			held = hover = false;
			break;
		case EVENT_MOUSE_UP:
			if (!e->mouse.is_repeat) {
				held = hover = false;
			}
			break;
		case EVENT_MOUSE_DOWN:
		case EVENT_MOUSE_AXIS:
			if (!e->mouse.is_repeat) {
				hover = false;
			}
			break;
		default:
			break;
	}
}
