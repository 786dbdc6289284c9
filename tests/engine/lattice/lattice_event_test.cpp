// Conversion of SDL events into the engine's event record, from synthetic SDL events.
#include "lattice/lattice_event.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Feeds hand-made SDL events to lattice_sdl_convert_event and checks the fields of the
// Lattice_Event it returns by value. sdl_event supplies a zeroed event of a given type, a test
// fills in the fields its case depends on, and expect_not_synthetic checks the flags that must
// stay false whatever SDL reported. Input that has no counterpart in the engine must come back as
// EVENT_NONE. No state is shared between the tests.
SDL_Event sdl_event(Uint32 type)
{
	SDL_Event e;
	// SDL_Event is a union, so clearing all of it gives zero in the fields a case leaves unset.
	// The mouse cases rely on this: a stray `which` could equal SDL_TOUCH_MOUSEID and the event
	// would be dropped.
	std::memset(&e, 0, sizeof e);
	e.type = type;
	return e;
}

// A converted event never claims to be made by program code or by an auto-repeat.
void expect_not_synthetic(const Lattice_Event &ev)
{
	// keyboard.is_repeat is left out here because it carries SDL's own key repeat and is true in
	// the key-down case.
	EXPECT_FALSE(ev.keyboard.simulated);
	EXPECT_FALSE(ev.mouse.is_repeat);
	EXPECT_FALSE(ev.joystick.is_repeat);
}

TEST(Lattice_Event, empty_record_is_all_zero)
{
	Lattice_Event ev;
	EXPECT_EQ(ev.type, EVENT_NONE);
	EXPECT_EQ(ev.keyboard.code, 0);
	EXPECT_EQ(ev.mouse.finger, 0);
	EXPECT_EQ(ev.joystick.value, 0.0f);
	EXPECT_EQ(ev.focus.direction, 0);
	for (char c : ev.text) {
		EXPECT_EQ(c, 0);
	}
}

TEST(Lattice_Event, copy_keeps_the_whole_text_buffer)
{
	Lattice_Event a;
	a.type = EVENT_TEXT;
	// The zero at index 2 would end a string copy after "ab". The 'd' at index 4 arrives only if
	// the buffer is copied as raw bytes.
	std::memcpy(a.text, "ab\0cdefgh", 9);
	Lattice_Event b(a);
	Lattice_Event c;
	c = a;
	EXPECT_EQ(std::memcmp(b.text, a.text, sizeof a.text), 0);
	EXPECT_EQ(std::memcmp(c.text, a.text, sizeof a.text), 0);
	EXPECT_EQ(c.text[4], 'd');
}

TEST(Lattice_Event, null_and_unknown_events_convert_to_none)
{
	EXPECT_EQ(lattice_sdl_convert_event(nullptr).type, EVENT_NONE);
	// Raw joystick axis motion is ignored, while the same movement reported as
	// SDL_CONTROLLERAXISMOTION is converted.
	for (Uint32 type : {(Uint32)SDL_WINDOWEVENT, (Uint32)SDL_TEXTEDITING, (Uint32)SDL_CONTROLLERDEVICEADDED, (Uint32)SDL_CONTROLLERDEVICEREMOVED, (Uint32)SDL_JOYAXISMOTION}) {
		SDL_Event e = sdl_event(type);
		EXPECT_EQ(lattice_sdl_convert_event(&e).type, EVENT_NONE) << type;
	}
}

TEST(Lattice_Event, quit_keys_and_text)
{
	SDL_Event quit = sdl_event(SDL_QUIT);
	EXPECT_EQ(lattice_sdl_convert_event(&quit).type, EVENT_QUIT);

	SDL_Event down = sdl_event(SDL_KEYDOWN);
	down.key.keysym.sym = SDLK_F9;
	// The scancode names a different key from sym, so the check on F9 fails if the code is taken
	// from the scancode.
	down.key.keysym.scancode = SDL_SCANCODE_A;
	// Any non-zero repeat has to become true, not just 1.
	down.key.repeat = 3;
	Lattice_Event ev = lattice_sdl_convert_event(&down);
	EXPECT_EQ(ev.type, EVENT_KEY_DOWN);
	EXPECT_EQ(ev.keyboard.code, SDLK_F9);
	EXPECT_TRUE(ev.keyboard.is_repeat);
	expect_not_synthetic(ev);

	SDL_Event up = sdl_event(SDL_KEYUP);
	up.key.keysym.sym = SDLK_a;
	ev = lattice_sdl_convert_event(&up);
	EXPECT_EQ(ev.type, EVENT_KEY_UP);
	EXPECT_EQ(ev.keyboard.code, SDLK_a);
	EXPECT_FALSE(ev.keyboard.is_repeat);

	SDL_Event text = sdl_event(SDL_TEXTINPUT);
	// Fills the buffer first so that the bytes after the terminator are not zero. The string
	// copied next is five bytes and its zero, which leaves an 'x' at index 6 that must not reach
	// the record.
	std::memset(text.text.text, 'x', sizeof text.text.text);
	std::memcpy(text.text.text, "\xc3\xa9t\xc3\xa9", 6);
	ev = lattice_sdl_convert_event(&text);
	EXPECT_EQ(ev.type, EVENT_TEXT);
	EXPECT_STREQ(ev.text, "\xc3\xa9t\xc3\xa9");
	EXPECT_EQ(ev.text[6], 0); // nothing behind SDL's terminating zero is taken

	// SDL2's buffer holds 32 bytes. With no zero in it the result is cut to 31 characters, which
	// keeps the last place for the terminator.
	std::memset(text.text.text, 'y', sizeof text.text.text); // unterminated
	ev = lattice_sdl_convert_event(&text);
	EXPECT_EQ(std::string(ev.text), std::string(31, 'y'));
}

TEST(Lattice_Event, mouse_events)
{
	SDL_Event motion = sdl_event(SDL_MOUSEMOTION);
	motion.motion.which = 0;
	// The masks are 1 and 4, so the state is 0x105 and its low byte 5 is expected.
	motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | 0x100;
	motion.motion.x = 30;
	motion.motion.y = 40;
	motion.motion.xrel = -2;
	motion.motion.yrel = 5;
	Lattice_Event ev = lattice_sdl_convert_event(&motion);
	EXPECT_EQ(ev.type, EVENT_MOUSE_AXIS);
	EXPECT_EQ(ev.mouse.button, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK); // low byte only
	EXPECT_EQ(ev.mouse.x, 30.0f);
	EXPECT_EQ(ev.mouse.y, 40.0f);
	EXPECT_EQ(ev.mouse.dx, -2);
	EXPECT_EQ(ev.mouse.dy, 5);
	EXPECT_FALSE(ev.mouse.normalised);
	EXPECT_FALSE(ev.mouse.is_touch);
	expect_not_synthetic(ev);

	for (auto [sdl, ours] : {std::pair{SDL_MOUSEBUTTONDOWN, EVENT_MOUSE_DOWN}, std::pair{SDL_MOUSEBUTTONUP, EVENT_MOUSE_UP}}) {
		SDL_Event b = sdl_event(sdl);
		b.button.button = SDL_BUTTON_RIGHT;
		b.button.x = 7;
		b.button.y = 9;
		ev = lattice_sdl_convert_event(&b);
		EXPECT_EQ(ev.type, ours);
		// Presses and releases carry SDL's button number, 3 for the right button, whereas motion
		// carries a mask in which the same button is 4.
		EXPECT_EQ(ev.mouse.button, 3);
		EXPECT_EQ(ev.mouse.x, 7.0f);
		EXPECT_EQ(ev.mouse.y, 9.0f);
	}

	SDL_Event wheel = sdl_event(SDL_MOUSEWHEEL);
	wheel.wheel.which = SDL_TOUCH_MOUSEID; // not filtered
	wheel.wheel.x = 1;
	wheel.wheel.y = -3;
	// The flipped direction does not change the signs: 1 and -3 come through as they are.
	wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
	ev = lattice_sdl_convert_event(&wheel);
	EXPECT_EQ(ev.type, EVENT_MOUSE_WHEEL);
	EXPECT_EQ(ev.mouse.button, -1);
	EXPECT_EQ(ev.mouse.x, 1.0f);
	EXPECT_EQ(ev.mouse.y, -3.0f);
}

// SDL can report one touch both as a finger event and as a mouse event marked SDL_TOUCH_MOUSEID.
// Finger events are converted themselves, so keeping these too would give two pointer events for
// one touch.
TEST(Lattice_Event, mouse_events_made_from_touch_are_dropped)
{
	for (Uint32 type : {(Uint32)SDL_MOUSEMOTION, (Uint32)SDL_MOUSEBUTTONDOWN, (Uint32)SDL_MOUSEBUTTONUP}) {
		SDL_Event e = sdl_event(type);
		if (type == SDL_MOUSEMOTION) {
			e.motion.which = SDL_TOUCH_MOUSEID;
		}
		else {
			e.button.which = SDL_TOUCH_MOUSEID;
		}
		EXPECT_EQ(lattice_sdl_convert_event(&e).type, EVENT_NONE) << type;
	}
}

TEST(Lattice_Event, fingers_become_normalised_touch_pointer_events)
{
	struct Case {
		Uint32 sdl;
		Lattice_Event_Type ours;
	} cases[] = {{SDL_FINGERDOWN, EVENT_MOUSE_DOWN}, {SDL_FINGERUP, EVENT_MOUSE_UP}, {SDL_FINGERMOTION, EVENT_MOUSE_AXIS}};
	for (const Case &c : cases) {
		SDL_Event e = sdl_event(c.sdl);
		e.tfinger.touchId = 77;
		// Needs more than 32 bits, so a finger id narrowed on the way would not match.
		e.tfinger.fingerId = 0x123456789LL;
		e.tfinger.x = 0.25f;
		e.tfinger.y = 0.75f;
		e.tfinger.dx = 0.5f;
		e.tfinger.pressure = 1.0f;
		Lattice_Event ev = lattice_sdl_convert_event(&e);
		EXPECT_EQ(ev.type, c.ours);
		// 1 means the left button both as SDL's button number and as its motion mask.
		EXPECT_EQ(ev.mouse.button, 1);
		EXPECT_EQ(ev.mouse.x, 0.25f);
		EXPECT_EQ(ev.mouse.y, 0.75f);
		EXPECT_TRUE(ev.mouse.normalised);
		EXPECT_TRUE(ev.mouse.is_touch);
		EXPECT_EQ(ev.mouse.finger, 0x123456789LL);
		// The movement of 0.5 set above is not passed on; a finger's dx stays 0.
		EXPECT_EQ(ev.mouse.dx, 0);
		expect_not_synthetic(ev);
	}
}

TEST(Lattice_Event, controller_axes_scale_to_minus_one_to_one)
{
	struct Case {
		Sint16 raw;
		float value;
	} cases[] = {{-32768, -1.0f}, {32767, 1.0f}, {0, static_cast<float>(1.0 / 65535.0)}, {16384, static_cast<float>((49152.0 / 65535.0) * 2 - 1)}};
	for (const Case &c : cases) {
		SDL_Event e = sdl_event(SDL_CONTROLLERAXISMOTION);
		e.caxis.which = 4;
		e.caxis.axis = SDL_CONTROLLER_AXIS_RIGHTY;
		e.caxis.value = c.raw;
		Lattice_Event ev = lattice_sdl_convert_event(&e);
		EXPECT_EQ(ev.type, EVENT_JOY_AXIS);
		EXPECT_EQ(ev.joystick.id, 4);
		EXPECT_EQ(ev.joystick.button, -1);
		EXPECT_EQ(ev.joystick.axis, 3);
		EXPECT_FLOAT_EQ(ev.joystick.value, c.value) << c.raw;
		expect_not_synthetic(ev);
	}
	SDL_Event e = sdl_event(SDL_CONTROLLERAXISMOTION);
	// A centred stick is therefore not exactly 0, and a comparison with zero does not detect it.
	EXPECT_NE(lattice_sdl_convert_event(&e).joystick.value, 0.0f);
}

TEST(Lattice_Event, controller_buttons)
{
	for (auto [sdl, ours] : {std::pair{SDL_CONTROLLERBUTTONDOWN, EVENT_JOY_DOWN}, std::pair{SDL_CONTROLLERBUTTONUP, EVENT_JOY_UP}}) {
		SDL_Event e = sdl_event(sdl);
		e.cbutton.which = 2;
		e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
		Lattice_Event ev = lattice_sdl_convert_event(&e);
		EXPECT_EQ(ev.type, ours);
		EXPECT_EQ(ev.joystick.id, 2);
		EXPECT_EQ(ev.joystick.button, 13);
		// -1 marks the field that does not apply: the axis for a button event, the button for an
		// axis event.
		EXPECT_EQ(ev.joystick.axis, -1);
		EXPECT_EQ(ev.joystick.value, 0.0f);
	}
}

} // namespace
