// The event record's construction and its conversion from SDL events.
#include "lattice/lattice_event.h"

// The empty braces zero every record, so a converter case sets only the fields its event has and
// the rest read as 0 or false.
Lattice_Event::Lattice_Event()
	: type(EVENT_NONE), keyboard{}, mouse{}, joystick{}, focus{}, text{}
{
}

float lattice_scale_axis(int16_t raw)
{
	// Adding 32768.0 shifts the range to 0..65535 and moves the sum into double, so both ends come
	// out exact; 16384 gives 49152 / 65535 * 2 - 1, about 0.50002.
	return static_cast<float>(((raw + 32768.0) / 65535.0) * 2.0 - 1.0);
}

namespace {

// Leaves dx, dy and the touch fields alone; callers that need them set them afterwards.
void set_pointer(Lattice_Event &ev, Lattice_Event_Type type, int button, float x, float y)
{
	ev.type = type;
	ev.mouse.button = button;
	ev.mouse.x = x;
	ev.mouse.y = y;
}

} // namespace

Lattice_Event lattice_sdl_convert_event(SDL_Event *event)
{
	Lattice_Event ev;
	if (event == nullptr) {
		return ev;
	}
	switch (event->type) {
		case SDL_QUIT:
			ev.type = EVENT_QUIT;
			break;
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			ev.type = event->type == SDL_KEYDOWN ? EVENT_KEY_DOWN : EVENT_KEY_UP;
			ev.keyboard.code = event->key.keysym.sym;
			ev.keyboard.is_repeat = event->key.repeat != 0;
			break;
		case SDL_TEXTINPUT:
			ev.type = EVENT_TEXT;
			// Up to the terminating zero; a full buffer is cut to stay terminated.
			static_assert(sizeof ev.text == sizeof event->text.text);
			// Writes no terminator itself: the constructor's zero fill supplies it, since at most
			// 31 of the 32 bytes are copied.
			for (size_t i = 0; i < sizeof ev.text - 1 && event->text.text[i] != 0; i++) {
				ev.text[i] = event->text.text[i];
			}
			break;
		// A mouse event that SDL made from a finger arrives a second time as the finger event;
		// only that one is kept.
		case SDL_MOUSEMOTION:
			// Leaving here returns the event still typed EVENT_NONE.
			if (event->motion.which == SDL_TOUCH_MOUSEID) {
				break;
			}
			// In a motion event button is a mask of the held buttons, not a button number: left
			// and right held together give 1 + 4 = 5.
			set_pointer(ev, EVENT_MOUSE_AXIS, event->motion.state & 0xff, static_cast<float>(event->motion.x), static_cast<float>(event->motion.y));
			ev.mouse.dx = event->motion.xrel;
			ev.mouse.dy = event->motion.yrel;
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			if (event->button.which == SDL_TOUCH_MOUSEID) {
				break;
			}
			set_pointer(ev, event->type == SDL_MOUSEBUTTONDOWN ? EVENT_MOUSE_DOWN : EVENT_MOUSE_UP, event->button.button, static_cast<float>(event->button.x), static_cast<float>(event->button.y));
			break;
		case SDL_MOUSEWHEEL:
			// Here x and y carry the scroll amounts, not a pointer position.
			set_pointer(ev, EVENT_MOUSE_WHEEL, -1, static_cast<float>(event->wheel.x), static_cast<float>(event->wheel.y));
			break;
		case SDL_CONTROLLERAXISMOTION:
			ev.type = EVENT_JOY_AXIS;
			ev.joystick.id = event->caxis.which;
			ev.joystick.button = -1;
			ev.joystick.axis = event->caxis.axis;
			ev.joystick.value = lattice_scale_axis(event->caxis.value);
			break;
		case SDL_CONTROLLERBUTTONDOWN:
		case SDL_CONTROLLERBUTTONUP:
			ev.type = event->type == SDL_CONTROLLERBUTTONDOWN ? EVENT_JOY_DOWN : EVENT_JOY_UP;
			ev.joystick.id = event->cbutton.which;
			ev.joystick.button = event->cbutton.button;
			ev.joystick.axis = -1;
			break;
		case SDL_FINGERDOWN:
		case SDL_FINGERUP:
		case SDL_FINGERMOTION: {
			Lattice_Event_Type type = event->type == SDL_FINGERDOWN ? EVENT_MOUSE_DOWN : event->type == SDL_FINGERUP ? EVENT_MOUSE_UP : EVENT_MOUSE_AXIS;
			// Button 1 is SDL's left button and also the left bit of the motion mask, so a finger
			// reads as a left press or drag. dx and dy stay 0, even for motion.
			set_pointer(ev, type, 1, event->tfinger.x, event->tfinger.y);
			// Lattice::get_event_owner compares x and y with widget pixels without checking this
			// flag, so fractions have to be scaled to pixels before hit testing.
			ev.mouse.normalised = true;
			ev.mouse.is_touch = true;
			ev.mouse.finger = event->tfinger.fingerId;
			break;
		}
		default:
			break;
	}
	return ev;
}
