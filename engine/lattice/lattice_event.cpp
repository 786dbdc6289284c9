// The event record's construction and its conversion from SDL events.
#include "lattice/lattice_event.h"

#include <cstring>

Lattice_Event::Lattice_Event()
	: type(EVENT_NONE), keyboard{}, mouse{}, joystick{}, focus{}, text{}
{
}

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
			std::memcpy(ev.text, event->text.text, sizeof ev.text);
			ev.text[sizeof ev.text - 1] = 0;
			break;
		default:
			break;
	}
	return ev;
}
