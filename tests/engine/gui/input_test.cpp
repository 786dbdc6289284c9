// Game controllers with SDL's virtual joystick: hot-plug, rumble, held-button and stick repeats
// on a hand-driven clock, focus events from keys, d-pad and sticks, mouse repeats, button names.
#include "gui/input.h"

#include "core/plinth_state.h"

#include "support/args.h"
#include "support/clock.h"
#include "support/controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zin::input;

// A reference, so that writing to it moves the clock the input module reads.
uint32_t &now = test_support::Test_Clock::now;

struct Rumble {
	Uint16 low = 0, high = 0;
	int calls = 0;
};

// SDL calls this when the strength of a virtual pad's motors changes; `userdata` is the fixture's
// Rumble. Returning 0 reports success to SDL.
int record_rumble(void *userdata, Uint16 low, Uint16 high)
{
	auto *r = static_cast<Rumble *>(userdata);
	r->low = low;
	r->high = high;
	r->calls++;
	return 0;
}

int disconnects = 0;
// A free function with a global counter, as the callback takes no context. SetUp() resets the
// count.
void on_disconnect()
{
	disconnects++;
}

// Starts the input module for each test and plugs virtual pads into SDL. Nothing reaches the
// module by itself: a test calls update() for a logic tick and hands events to handle_event() or
// convert_to_focus_event().
class Controllers : public testing::Test {
protected:
	void SetUp() override
	{
		zin::plinth::pushed_events.clear();
		zin::plinth::joystick_disconnect_callback = on_disconnect;
		disconnects = 0;
		ASSERT_TRUE(start());
	}
	void TearDown() override
	{
		for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
			detach(*it);
		}
		end();
		// The queue is global, so repeats left in it would show up in later tests.
		zin::plinth::pushed_events.clear();
		zin::plinth::joystick_disconnect_callback = nullptr;
	}

	// Plugs in a virtual controller and lets the module notice it; answers its instance id.
	int attach(const char *name, int buttons = 15)
	{
		// A device index shifts when other pads come and go, whereas the instance id stays with
		// the pad. So the index is used just long enough to look up the id.
		int index = test_support::attach_virtual_controller(name, buttons, record_rumble, &rumble);
		EXPECT_GE(index, 0) << SDL_GetError();
		SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
		attached.push_back(id);
		// The tick in which the module finds the pad. The id is returned even if the module
		// declines to list it.
		update();
		return id;
	}
	// SDL detaches by device index, so the current index is searched for first; an unknown id does
	// nothing. The module learns of the loss in its next update().
	void detach(SDL_JoystickID id)
	{
		for (int i = 0; i < SDL_NumJoysticks(); i++) {
			if (SDL_JoystickGetDeviceInstanceID(i) == id) {
				SDL_JoystickDetachVirtual(i);
			}
		}
		std::erase(attached, id);
	}
	// Moves a stick of the first controller, as the hardware would.
	void set_axis(int id, int axis, Sint16 value)
	{
		// SDL applies the value of a virtual axis in its next joystick update, hence the second
		// call. The pad must be one the module has listed, or there is no SDL handle for it.
		SDL_JoystickSetVirtualAxis(get_sdl_joystick(id), axis, value);
		SDL_JoystickUpdate();
	}
	// Runs logic ticks every millisecond up to `until`; answers when events were pushed.
	std::vector<uint32_t> run_until(uint32_t until)
	{
		// A tick that pushes several events is noted once. The start time is ticked too, so two
		// runs in a row both tick the moment where they meet.
		std::vector<uint32_t> times;
		for (; now <= until; now++) {
			size_t before = zin::plinth::pushed_events.size();
			update();
			if (zin::plinth::pushed_events.size() != before) {
				times.push_back(now);
			}
		}
		// The loop leaves the clock one past the end; a hold started next should count from
		// `until` itself.
		now = until;
		return times;
	}

	test_support::Test_Clock clock;
	// Virtual pads keep a pointer to this, so they must be detached before the fixture goes.
	Rumble rumble;
	std::vector<SDL_JoystickID> attached;
};

// Fills in either the button or the axis, depending on the type, and sets the other to -1.
Lattice_Event joy(Lattice_Event_Type type, int id, int button_or_axis, float value = 0.0f)
{
	Lattice_Event ev;
	ev.type = type;
	ev.joystick.id = id;
	ev.joystick.button = type == EVENT_JOY_AXIS ? -1 : button_or_axis;
	ev.joystick.axis = type == EVENT_JOY_AXIS ? button_or_axis : -1;
	ev.joystick.value = value;
	return ev;
}

TEST_F(Controllers, hot_plug_and_the_disconnect_callback)
{
	EXPECT_FALSE(is_joystick_connected());
	int pad = attach("Virtual PS4 Pad");
	EXPECT_TRUE(is_joystick_connected());
	EXPECT_EQ(get_num_joysticks(), 1);
	EXPECT_EQ(get_controller_id(0), pad);
	// A position past the end of the list answers 0, while an unknown id answers a null handle.
	EXPECT_EQ(get_controller_id(1), 0);
	EXPECT_NE(get_sdl_gamecontroller(pad), nullptr);
	EXPECT_EQ(get_sdl_joystick(pad + 1000), nullptr);

	// Too few buttons: never listed.
	int small = attach("Tiny pad", 4);
	EXPECT_EQ(get_num_joysticks(), 1);

	// The tiny pad is not listed but still counts as plugged in, which holds the callback back
	// even though the list is now empty.
	detach(pad);
	update();
	EXPECT_EQ(get_num_joysticks(), 0);
	EXPECT_EQ(disconnects, 0); // a joystick is still plugged in
	detach(small);
	update();
	// A second tick with nothing plugged in must not call the callback again.
	update();
	EXPECT_EQ(disconnects, 1);
}

TEST_F(Controllers, rumble_both_motors)
{
	int pad = attach("Virtual Pad");
	// Qualified, since the fixture's member `rumble` hides the function. Position 3 has no pad, so
	// no motor runs.
	zin::input::rumble(300, 3);
	EXPECT_EQ(rumble.calls, 0);
	zin::input::rumble(300, -1);
	EXPECT_EQ(rumble.calls, 1);
	EXPECT_EQ(rumble.low, 0x7777);
	EXPECT_EQ(rumble.high, 0x7777);
	// SDL passes on only changes of strength: stop the motors before the next one.
	SDL_GameControllerRumble(get_sdl_gamecontroller(pad), 0, 0, 0);
	zin::input::rumble(300, 0);
	// The stop in between was the second call.
	EXPECT_EQ(rumble.calls, 3);
	EXPECT_EQ(rumble.low, 0x7777);
}

// An event from a pad the module does not know is reported as handled and turned into EVENT_NONE,
// so nobody further along acts on it. One from a listed pad keeps its type.
TEST_F(Controllers, events_of_unknown_controllers_are_blanked)
{
	int pad = attach("Virtual Pad");
	for (Lattice_Event_Type type : {EVENT_JOY_DOWN, EVENT_JOY_UP, EVENT_JOY_AXIS}) {
		Lattice_Event ev = joy(type, pad + 1, 0);
		EXPECT_TRUE(handle_event(&ev));
		EXPECT_EQ(ev.type, EVENT_NONE);
		ev = joy(type, pad, 0);
		handle_event(&ev);
		EXPECT_EQ(ev.type, type);
	}
}

TEST_F(Controllers, held_d_pad_repeats_from_550_ms_every_50_ms_as_focus_events)
{
	int pad = attach("Virtual Pad");
	Lattice_Event down = joy(EVENT_JOY_DOWN, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
	// Starts the hold at time 0. The conversion to a focus event is a separate step and does not
	// depend on it.
	handle_event(&down);
	Focus_Event fe;
	ASSERT_TRUE(convert_to_focus_event(&down, &fe));
	EXPECT_EQ(fe.focus.direction, FOCUS_RIGHT);
	EXPECT_FALSE(fe.orig_is_repeat);

	// The first repeat comes 550 ms after the press, then one every 50 ms.
	EXPECT_EQ(run_until(700), (std::vector<uint32_t>{550, 600, 650, 700}));
	for (Lattice_Event &ev : zin::plinth::pushed_events) {
		EXPECT_EQ(ev.type, EVENT_JOY_DOWN);
		EXPECT_EQ(ev.joystick.id, pad);
		EXPECT_EQ(ev.joystick.button, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
		EXPECT_TRUE(ev.joystick.is_repeat);
		handle_event(&ev); // a repeat does not start another hold
		Focus_Event repeat;
		ASSERT_TRUE(convert_to_focus_event(&ev, &repeat));
		EXPECT_EQ(repeat.focus.direction, FOCUS_RIGHT);
		EXPECT_TRUE(repeat.orig_is_repeat);
	}
	Lattice_Event up = joy(EVENT_JOY_UP, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
	handle_event(&up);
	EXPECT_TRUE(run_until(1500).empty());
	// Still the four repeats from before the release.
	EXPECT_EQ(zin::plinth::pushed_events.size(), 4u);

	// A reopening of the controller set forgets every hold.
	handle_event(&down);
	// The press just before began a hold at 1500, which would repeat from 2050. The update()
	// inside attach() rebuilds the set of pads and drops it.
	attach("Second Pad");
	EXPECT_TRUE(run_until(2500).empty());
}

TEST_F(Controllers, stick_pushes)
{
	int pad = attach("Virtual Pad");
	Focus_Event fe;
	Lattice_Event left = joy(EVENT_JOY_AXIS, pad, 0, -1.0f);
	// For a stick the conversion itself starts the hold; no handle_event() is needed for the
	// repeats that follow.
	ASSERT_TRUE(convert_to_focus_event(&left, &fe));
	EXPECT_EQ(fe.focus.direction, FOCUS_LEFT);
	EXPECT_EQ(fe.orig_axis, 0);
	EXPECT_EQ(fe.orig_value, -1.0f);
	// Still held: no new focus event, but the hold repeats.
	EXPECT_FALSE(convert_to_focus_event(&left, &fe));
	EXPECT_EQ(run_until(560), (std::vector<uint32_t>{550}));
	Lattice_Event repeat = zin::plinth::pushed_events.back();
	EXPECT_EQ(repeat.type, EVENT_JOY_AXIS);
	EXPECT_EQ(repeat.joystick.value, -1.0f);
	EXPECT_TRUE(repeat.joystick.is_repeat);
	// A repeat gets through although the stick is still held, but it uses up that permission: the
	// same event converted again is refused.
	ASSERT_TRUE(convert_to_focus_event(&repeat, &fe));
	EXPECT_EQ(fe.focus.direction, FOCUS_LEFT);
	EXPECT_FALSE(convert_to_focus_event(&repeat, &fe)); // taken once only

	// Between the thresholds the push neither starts anew nor ends.
	Lattice_Event hold = joy(EVENT_JOY_AXIS, pad, 0, -0.78f);
	// The push starts at 0.8 and ends under 0.75, so 0.78 leaves it as it is. The gap keeps a
	// trembling stick from firing again and again.
	EXPECT_FALSE(convert_to_focus_event(&hold, &fe));
	// The hold from time 0 goes on, with its next repeat at 600.
	EXPECT_EQ(run_until(610).size(), 1u);
	// Under the release threshold the hold ends.
	Lattice_Event release = joy(EVENT_JOY_AXIS, pad, 0, -0.5f);
	EXPECT_FALSE(convert_to_focus_event(&release, &fe));
	EXPECT_TRUE(run_until(1500).empty());

	// Down on the vertical axis; right stick and triggers are not directions.
	Lattice_Event down = joy(EVENT_JOY_AXIS, pad, 1, 0.9f);
	ASSERT_TRUE(convert_to_focus_event(&down, &fe));
	EXPECT_EQ(fe.focus.direction, FOCUS_DOWN);
	Lattice_Event right_stick = joy(EVENT_JOY_AXIS, pad, 2, 1.0f);
	EXPECT_FALSE(convert_to_focus_event(&right_stick, &fe));
	// Unknown controller.
	Lattice_Event stranger = joy(EVENT_JOY_AXIS, pad + 7, 0, 1.0f);
	EXPECT_FALSE(convert_to_focus_event(&stranger, &fe));
}

// The event tells about one axis only, so the conversion looks up the other on the pad itself.
// That is why the vertical axis is moved through SDL here and not by an event.
TEST_F(Controllers, a_diagonal_push_is_no_direction)
{
	int pad = attach("Virtual Pad");
	set_axis(pad, 1, -32768);
	Focus_Event fe;
	Lattice_Event left = joy(EVENT_JOY_AXIS, pad, 0, -1.0f);
	EXPECT_FALSE(convert_to_focus_event(&left, &fe));
	set_axis(pad, 1, 0);
	// The refused push was not remembered as held, or the same event would be turned down now as
	// well.
	EXPECT_TRUE(convert_to_focus_event(&left, &fe));
}

// Runs without the fixture, so the input module is not started: keys and buttons convert without
// it.
TEST(Focus_Conversion, keys_and_buttons)
{
	Focus_Event fe;
	// A value no conversion here writes, to show further down that a key leaves the pad's field
	// alone.
	fe.orig_id = 99;
	Lattice_Event key;
	key.type = EVENT_KEY_DOWN;
	key.keyboard.is_repeat = true;
	struct Case {
		int code;
		int direction;
	} cases[] = {{SDLK_LEFT, FOCUS_LEFT}, {SDLK_RIGHT, FOCUS_RIGHT}, {SDLK_UP, FOCUS_UP}, {SDLK_DOWN, FOCUS_DOWN}, {SDLK_a, 0}};
	for (const Case &c : cases) {
		key.keyboard.code = c.code;
		// A marker: when the key is no direction, the output record must stay untouched.
		fe.focus.direction = 77;
		EXPECT_EQ(convert_to_focus_event(&key, &fe), c.direction != 0);
		EXPECT_EQ(fe.focus.direction, c.direction != 0 ? c.direction : 77) << c.code;
	}
	key.keyboard.code = SDLK_UP;
	ASSERT_TRUE(convert_to_focus_event(&key, &fe));
	EXPECT_EQ(fe.type, EVENT_FOCUS);
	EXPECT_EQ(fe.orig_type, EVENT_KEY_DOWN);
	EXPECT_EQ(fe.orig_code, SDLK_UP);
	EXPECT_TRUE(fe.orig_is_repeat);
	EXPECT_EQ(fe.orig_id, 99); // untouched fields keep their values

	// Rebound keys.
	zin::plinth::key_u = SDLK_w;
	// Once rebound, the arrow no longer counts as up; the binding replaces it instead of adding to
	// it.
	EXPECT_FALSE(convert_to_focus_event(&key, &fe));
	key.keyboard.code = SDLK_w;
	EXPECT_TRUE(convert_to_focus_event(&key, &fe));
	// The bindings are global, so the default goes back for the tests that follow.
	zin::plinth::key_u = SDLK_UP;

	// A key release is no direction.
	key.type = EVENT_KEY_UP;
	EXPECT_FALSE(convert_to_focus_event(&key, &fe));

	Lattice_Event button = joy(EVENT_JOY_DOWN, 3, SDL_CONTROLLER_BUTTON_DPAD_UP);
	// Pad 3 does not exist. A button needs no look at the pad, unlike the stick below, whose push
	// is tracked per controller.
	ASSERT_TRUE(convert_to_focus_event(&button, &fe));
	EXPECT_EQ(fe.focus.direction, FOCUS_UP);
	button = joy(EVENT_JOY_DOWN, 3, SDL_CONTROLLER_BUTTON_A);
	EXPECT_FALSE(convert_to_focus_event(&button, &fe));
	// Without a controller a stick is no direction.
	Lattice_Event stick = joy(EVENT_JOY_AXIS, 3, 0, 1.0f);
	EXPECT_FALSE(convert_to_focus_event(&stick, &fe));
}

TEST(Focus_Conversion, back_to_the_original)
{
	Focus_Event fe;
	Lattice_Event button = joy(EVENT_JOY_DOWN, 3, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
	button.joystick.is_repeat = true;
	ASSERT_TRUE(convert_to_focus_event(&button, &fe));
	// Turns the record back in place: its type and the joystick fields are filled from the orig_
	// values kept by the conversion.
	convert_focus_to_original(&fe);
	EXPECT_EQ(fe.type, EVENT_JOY_DOWN);
	EXPECT_EQ(fe.joystick.id, 3);
	EXPECT_EQ(fe.joystick.button, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
	EXPECT_TRUE(fe.joystick.is_repeat);

	Lattice_Event key;
	key.type = EVENT_KEY_DOWN;
	key.keyboard.code = SDLK_LEFT;
	ASSERT_TRUE(convert_to_focus_event(&key, &fe));
	// Through the base type the function still has to find out that a Focus_Event is behind it.
	Lattice_Event *as_base = &fe;
	convert_focus_to_original(as_base);
	EXPECT_EQ(fe.type, EVENT_KEY_DOWN);
	EXPECT_EQ(fe.keyboard.code, SDLK_LEFT);

	// A plain record of the focus type is no Focus_Event and stays as it is.
	Lattice_Event plain;
	// The type field alone cannot decide: a plain record has no orig_ values to restore from.
	plain.type = EVENT_FOCUS;
	convert_focus_to_original(&plain);
	EXPECT_EQ(plain.type, EVENT_FOCUS);
}

TEST_F(Controllers, mouse_repeats_and_drags)
{
	// These settings are global; the end of the test puts them back.
	zin::plinth::mouse_button_repeats = true;
	zin::plinth::mouse_button_repeat_max_movement = 3;
	zin::plinth::scale = 2.0f;
	zin::plinth::screen_offset = {10, 20};
	Lattice_Event press;
	press.type = EVENT_MOUSE_DOWN;
	press.mouse.button = 1;
	press.mouse.x = 5;
	press.mouse.y = 5;
	handle_event(&press);
	Lattice_Event move = press;
	move.type = EVENT_MOUSE_AXIS;
	move.mouse.x = 10; // 5 logical pixels: within 3 x scale 2
	handle_event(&move);
	// The small move does not restart the wait, which still counts from the press at 0.
	EXPECT_EQ(run_until(600), (std::vector<uint32_t>{550, 600}));
	const Lattice_Event &rep = zin::plinth::pushed_events.front();
	EXPECT_EQ(rep.type, EVENT_MOUSE_DOWN);
	// A repeat carries the last position of the mouse, 10, not that of the press. Window pixels
	// are scale x position + offset, here 30 for both x and y.
	EXPECT_EQ(rep.mouse.x, 2 * 10 + 10); // back in window pixels
	EXPECT_EQ(rep.mouse.y, 2 * 5 + 20);
	EXPECT_TRUE(rep.mouse.is_repeat);

	// The limit is 3 x 2 = 6 window pixels.
	move.mouse.x = 17; // 7 from the last position: a drag
	handle_event(&move);
	EXPECT_TRUE(run_until(1500).empty());

	// A finger, then switched off.
	Lattice_Event touch = press;
	touch.mouse.is_touch = true;
	touch.mouse.finger = 42;
	now = 2000;
	handle_event(&touch);
	zin::plinth::mouse_button_repeats = false;
	// The finger's hold began at 2000 and would repeat from 2550, were repeats not switched off.
	EXPECT_TRUE(run_until(3000).empty());
	zin::plinth::mouse_button_repeats = true;
	Lattice_Event lift = touch;
	lift.type = EVENT_MOUSE_UP;
	// Ends the hold before another tick runs, so switching the repeats back on brings none.
	handle_event(&lift);
	EXPECT_TRUE(run_until(4000).empty());
	zin::plinth::mouse_button_repeats = false;
	zin::plinth::scale = 0.0f;
	zin::plinth::screen_offset = {0, 0};
}

TEST(Input_Start, thresholds_from_the_command_line)
{
	struct Case {
		std::vector<std::string> args;
		float activate, deactivate;
	} cases[] = {
		{{"game"}, 0.8f, 0.75f},
		{{"game", "+windowed", "+joystick-activate-threshold", "0.5"}, 0.5f, 0.75f},
		{{"game", "+joystick-deactivate-threshold", "0.25", "+joystick-activate-threshold"}, 0.8f, 0.25f},
	};
	for (const Case &c : cases) {
		// Owns the strings that argv points to, so it has to live until start() has read them.
		test_support::Args args(c.args);
		zin::plinth::argc = args.argc();
		zin::plinth::argv = args.argv();
		start();
		EXPECT_FLOAT_EQ(zin::plinth::joystick_activate_threshold, c.activate);
		EXPECT_FLOAT_EQ(zin::plinth::joystick_deactivate_threshold, c.deactivate);
		end();
	}
	// The last argument list is gone with its loop round, so a later start() must not find a
	// pointer to it.
	zin::plinth::argc = 0;
	zin::plinth::argv = nullptr;
}

TEST(Button_Names, families_names_and_colours)
{
	// Names are matched by parts and without regard to case: "ps3" and "X-Box One" count as well.
	// Another Xbox model than the One falls back to generic, as does a missing name.
	struct Family_Case {
		const char *name;
		Joystick_Family family;
	} families[] = {
		{"Sony DualShock 4", JOYSTICK_PLAYSTATION},
		{"ps3 controller", JOYSTICK_PLAYSTATION},
		{"Nintendo Switch Pro Controller", JOYSTICK_NINTENDO},
		{"Xbox One Wireless Controller", JOYSTICK_XBOX_ONE},
		{"X-Box One pad", JOYSTICK_XBOX_ONE},
		{"Xbox 360 Controller", JOYSTICK_GENERIC},
		{nullptr, JOYSTICK_GENERIC},
	};
	for (const Family_Case &f : families) {
		EXPECT_EQ(internal::family_from_name(f.name), f.family) << (f.name ? f.name : "(null)");
	}
	// No controller: the generic names.
	EXPECT_EQ(get_joystick_button_name(0), "@F0");
	EXPECT_EQ(get_joystick_button_name(6), "START");
	EXPECT_EQ(get_joystick_button_name(10), "RB");
	// A number without a name of its own is spelled out.
	EXPECT_EQ(get_joystick_button_name(12), "BUTTON 12");
	EXPECT_EQ(get_joystick_button_colour_code(1), "#c83232");
	// An empty string means the button has no colour.
	EXPECT_EQ(get_joystick_button_colour_code(4), "");
}

TEST_F(Controllers, names_follow_the_first_controller)
{
	attach("Virtual PS4 Pad");
	attach("Nintendo Switch Pro");
	// The pad plugged in first decides: position 0 is "@F4" here and "@F0" without a pad. The
	// second pad changes nothing.
	EXPECT_EQ(get_joystick_button_name(0), "@F4");
	EXPECT_EQ(get_joystick_button_name(4), "SHARE");
	EXPECT_EQ(get_joystick_button_colour_code(0), "#7cb2e8");
}

TEST(Machine, keyboard_and_touch_screen)
{
	internal::override_machine(true, true);
	EXPECT_TRUE(system_has_touchscreen());
	EXPECT_TRUE(system_has_keyboard());
	zin::plinth::force_tablet = true;
	// Forcing the tablet hides the keyboard while both overrides are true.
	EXPECT_FALSE(system_has_keyboard());
	internal::override_machine(std::nullopt, false);
	// With the second override false the forced tablet no longer hides the keyboard, so the flag
	// does not decide by itself.
	EXPECT_TRUE(system_has_keyboard());
	zin::plinth::force_tablet = false;
	// Takes both overrides away again, as they would otherwise last into other tests.
	internal::override_machine(std::nullopt, std::nullopt);
}

} // namespace
