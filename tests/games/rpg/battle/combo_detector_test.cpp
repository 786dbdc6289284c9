// The move detector on a hand-driven clock: recorded event sequences from keys, controller buttons
// and the stick, matched against move lists (timing limits per difficulty, first match, mirrored
// moves, wrong presses, repeats and stray releases), and the mapping of keys and buttons through
// the bindings.
#include "rpg/battle/combo_detector.h"

#include "core/plinth_state.h"
#include "rpg_framework/tiles.h"
#include "support/clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace bramblet {

// Presses read as (button, press time, release time) in failures.
void PrintTo(const Combo_Detector::Detected &d, std::ostream *os)
{
	*os << "(" << d.button << ", " << d.press_time << ", " << d.release_time << ")";
}

} // namespace bramblet

using namespace bramblet;

namespace {

using Moves = std::vector<std::vector<Combo_Event>>;

// A move of presses each allowed 0 to `longest` ms.
std::vector<Combo_Event> move_of(std::vector<int32_t> buttons, uint32_t longest = 500)
{
	std::vector<Combo_Event> move;
	for (int32_t b : buttons) {
		move.push_back({0, longest, b});
	}
	return move;
}

Lattice_Event key_event(Lattice_Event_Type type, int code, bool repeat = false)
{
	Lattice_Event ev;
	ev.type = type;
	ev.keyboard.code = code;
	ev.keyboard.is_repeat = repeat;
	return ev;
}

Lattice_Event button_event(Lattice_Event_Type type, int button, bool repeat = false)
{
	Lattice_Event ev;
	ev.type = type;
	ev.joystick.button = button;
	ev.joystick.axis = -1;
	ev.joystick.is_repeat = repeat;
	return ev;
}

Lattice_Event axis_event(int axis, float value, bool repeat = false)
{
	Lattice_Event ev;
	ev.type = EVENT_JOY_AXIS;
	ev.joystick.button = -1;
	ev.joystick.axis = axis;
	ev.joystick.value = value;
	ev.joystick.is_repeat = repeat;
	return ev;
}

// A plain stick reader in the manner of the game's: each axis pushed past 0.8 from rest and let go
// below 0.75, as the framework reads sticks, from the controller's last known position of both
// axes.
class Stand_In_Services final : public Combo_Detector_Services {
public:
	int difficulty = 1;
	Move_Bindings bindings = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
		SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y};
	float axes[2] = {0.0f, 0.0f}; // the controller's stick as it stands
	int stick_reads = 0;

	int get_difficulty() override { return difficulty; }
	Move_Bindings get_bindings() override { return bindings; }
	void get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y) override
	{
		stick_reads++;
		axes[event->joystick.axis] = event->joystick.value;
		*x = read_axis(axes[0], static_cast<int>(previous_x));
		*y = read_axis(axes[1], static_cast<int>(previous_y));
	}

private:
	static int read_axis(float value, int previous)
	{
		return trestle::joystick_direction(value, static_cast<float>(previous), 0.8f, 0.75f);
	}
};

class Combo_Detector_Test : public testing::Test {
protected:
	void SetUp() override { zin::plinth::pushed_events.clear(); }
	void TearDown() override { zin::plinth::pushed_events.clear(); }

	void make(Moves moves, bool mirrored = false)
	{
		detector = std::make_unique<Combo_Detector>(std::move(moves), services, mirrored);
	}

	// Hands one event to the detector at `t` ms after the start, and answers it as the detector
	// left it.
	Lattice_Event send(uint32_t t, Lattice_Event ev)
	{
		clock.now = start + t;
		detector->handle_event(&ev);
		return ev;
	}
	void key_down(uint32_t t, int code) { send(t, key_event(EVENT_KEY_DOWN, code)); }
	void key_up(uint32_t t, int code) { send(t, key_event(EVENT_KEY_UP, code)); }
	void tap(int code, uint32_t down, uint32_t up)
	{
		key_down(down, code);
		key_up(up, code);
	}
	// Checks at `t` ms and answers (good, error, num_ok) as text, for readable failures.
	std::string check_at(uint32_t t)
	{
		clock.now = start + t;
		detector->check();
		return result();
	}
	std::string result() const
	{
		return "good " + std::to_string(detector->good()) + (detector->error() ? " error" : " ok") + " num_ok " +
			std::to_string(detector->num_ok());
	}
	// Hands the events the detector queued back to it at `t`, as a later pass of the main loop does.
	void replay_pushed(uint32_t t)
	{
		std::vector<Lattice_Event> queued = zin::plinth::pushed_events;
		zin::plinth::pushed_events.clear();
		for (const Lattice_Event &ev : queued) {
			send(t, ev);
		}
	}

	static constexpr uint32_t start = 1000;
	test_support::Test_Clock clock{start};
	Stand_In_Services services;
	std::unique_ptr<Combo_Detector> detector;
};

// Just inside and just outside every timing limit, at each difficulty: the longest gap between a
// release and the next press (750, 250, 200 ms), the longest hold (1500, 500, 400 ms) on release
// and while still held, and the longest pause after the last release.
TEST_F(Combo_Detector_Test, TimingLimitsByDifficulty)
{
	struct Limits {
		int difficulty;
		uint32_t gap;
		uint32_t hold;
	};
	for (const Limits &l : {Limits{0, 750, 1500}, Limits{1, 250, 500}, Limits{2, 200, 400}}) {
		SCOPED_TRACE("difficulty " + std::to_string(l.difficulty));
		services.difficulty = l.difficulty;
		const Moves moves = {move_of({COMBO_UP, COMBO_B_LEFT}, l.hold)};
		const uint32_t g = l.gap;
		const uint32_t h = l.hold;

		make(moves);
		tap(SDLK_UP, 0, 100);
		tap(SDLK_a, 100 + g, 150 + g);
		EXPECT_EQ(check_at(150 + g), "good 0 ok num_ok 2") << "next press at the longest gap";

		make(moves);
		tap(SDLK_UP, 0, 100);
		tap(SDLK_a, 101 + g, 150 + g);
		EXPECT_EQ(check_at(150 + g), "good -1 error num_ok 1") << "next press 1 ms after the longest gap";

		// The same while the late press is still down.
		make(moves);
		tap(SDLK_UP, 0, 100);
		key_down(100 + g, SDLK_a);
		EXPECT_EQ(check_at(100 + g), "good -1 ok num_ok 2") << "pressed at the longest gap, still down";
		make(moves);
		tap(SDLK_UP, 0, 100);
		key_down(101 + g, SDLK_a);
		EXPECT_EQ(check_at(101 + g), "good -1 error num_ok 1") << "pressed 1 ms late, still down";

		make(moves);
		tap(SDLK_UP, 0, h);
		EXPECT_EQ(check_at(h), "good -1 ok num_ok 1") << "held exactly the longest hold";

		make(moves);
		tap(SDLK_UP, 0, h + 1);
		EXPECT_EQ(check_at(h + 1), "good -1 error num_ok 0") << "held 1 ms too long";

		make(moves);
		key_down(0, SDLK_UP);
		EXPECT_EQ(check_at(h), "good -1 ok num_ok 1") << "still down at the longest hold";
		EXPECT_EQ(check_at(h + 1), "good -1 error num_ok 0") << "still down past the longest hold";

		make(moves);
		tap(SDLK_UP, 0, 100);
		EXPECT_EQ(check_at(100 + g), "good -1 ok num_ok 1") << "waiting the longest gap after a release";
		EXPECT_EQ(check_at(101 + g), "good -1 error num_ok 0") << "waiting 1 ms longer";

		// A completed move is reported only within the gap after its last release.
		make(moves);
		tap(SDLK_UP, 0, 100);
		tap(SDLK_a, 120, 200);
		EXPECT_EQ(check_at(200 + g), "good 0 ok num_ok 2");
		EXPECT_EQ(check_at(201 + g), "good -1 error num_ok 1");
	}
}

TEST_F(Combo_Detector_Test, OnePressMoveCompletesAtTheFirstCheckAfterItsRelease)
{
	make({move_of({COMBO_B_TOP})});
	EXPECT_EQ(check_at(0), "good -1 ok num_ok 0");
	key_down(0, SDLK_w);
	EXPECT_EQ(check_at(200), "good -1 ok num_ok 1");
	key_up(300, SDLK_w);
	EXPECT_EQ(check_at(300), "good 0 ok num_ok 1");
}

TEST_F(Combo_Detector_Test, TheFirstMoveWhoseBeginningMatchesEndsTheSearch)
{
	make({move_of({COMBO_RIGHT, COMBO_RIGHT, COMBO_B_LEFT}), move_of({COMBO_RIGHT, COMBO_RIGHT})});
	tap(SDLK_RIGHT, 0, 50);
	tap(SDLK_RIGHT, 100, 150);
	EXPECT_EQ(check_at(150), "good -1 ok num_ok 2") << "the later move is complete but never looked at";
	tap(SDLK_a, 200, 250);
	EXPECT_EQ(check_at(250), "good 0 ok num_ok 3");

	make({move_of({COMBO_RIGHT, COMBO_RIGHT}), move_of({COMBO_RIGHT, COMBO_RIGHT, COMBO_B_LEFT})});
	tap(SDLK_RIGHT, 0, 50);
	tap(SDLK_RIGHT, 100, 150);
	EXPECT_EQ(check_at(150), "good 0 ok num_ok 2");

	// The longest correct run over all moves tried.
	make({move_of({COMBO_RIGHT, COMBO_LEFT, COMBO_B_BOTTOM}), move_of({COMBO_RIGHT, COMBO_LEFT, COMBO_B_LEFT, COMBO_B_LEFT}),
		move_of({COMBO_UP})});
	tap(SDLK_RIGHT, 0, 50);
	tap(SDLK_LEFT, 100, 150);
	tap(SDLK_w, 200, 250);
	EXPECT_EQ(check_at(250), "good -1 error num_ok 2");
}

TEST_F(Combo_Detector_Test, EmptyMovesAndEmptyLists)
{
	make({move_of({COMBO_B_BOTTOM}), {}, move_of({COMBO_B_LEFT})});
	tap(SDLK_a, 0, 50);
	EXPECT_EQ(check_at(50), "good -1 ok num_ok 0") << "the empty move stops the search before the matching one";

	make({});
	tap(SDLK_a, 0, 50);
	EXPECT_EQ(check_at(50), "good -1 error num_ok 0");
}

TEST_F(Combo_Detector_Test, ASecondPressCutsTheFirstShort)
{
	make({move_of({COMBO_RIGHT, COMBO_LEFT})});
	key_down(0, SDLK_RIGHT);
	key_down(120, SDLK_LEFT);
	key_up(150, SDLK_RIGHT); // no longer the held button: changes nothing
	key_up(200, SDLK_LEFT);
	const std::vector<Combo_Detector::Detected> want = {{COMBO_RIGHT, 1000, 1120}, {COMBO_LEFT, 1120, 1200}};
	EXPECT_EQ(detector->get_detected(), want);
	EXPECT_EQ(check_at(200), "good 0 ok num_ok 2");
}

TEST_F(Combo_Detector_Test, RepeatsAndLeftoverReleasesArePassedBy)
{
	make({move_of({COMBO_B_TOP})});
	key_up(0, SDLK_w);                                            // released before the entry began
	send(0, button_event(EVENT_JOY_UP, SDL_CONTROLLER_BUTTON_Y)); // the same from a controller
	key_up(0, SDLK_q);                                            // even for an unmapped key
	send(0, key_event(EVENT_KEY_DOWN, SDLK_w, true));
	send(0, button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_Y, true));
	Lattice_Event click;
	click.type = EVENT_MOUSE_DOWN;
	send(0, click);
	EXPECT_TRUE(detector->get_detected().empty());
	EXPECT_EQ(check_at(10), "good -1 ok num_ok 0");

	key_down(20, SDLK_w);
	send(600, key_event(EVENT_KEY_DOWN, SDLK_w, true)); // auto-repeat while held: not a new press
	key_up(700, SDLK_w);
	ASSERT_EQ(detector->get_detected().size(), 1u);
	EXPECT_EQ(detector->get_detected()[0].press_time, 1020u);
}

TEST_F(Combo_Detector_Test, UnmappedKeysAreWrongPressesOnPressAndRelease)
{
	make({move_of({COMBO_B_LEFT})});
	tap(SDLK_a, 0, 50);
	tap(SDLK_q, 60, 80);
	const std::vector<Combo_Detector::Detected> want = {{COMBO_B_LEFT, 1000, 1050}, {COMBO_NONE, 0, 0}, {COMBO_NONE, 0, 0}};
	EXPECT_EQ(detector->get_detected(), want);
	EXPECT_EQ(check_at(80), "good 0 ok num_ok 1") << "the move was complete before the wrong presses";

	make({move_of({COMBO_B_LEFT, COMBO_B_LEFT})});
	tap(SDLK_a, 0, 50);
	send(60, button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_START));
	EXPECT_EQ(check_at(60), "good -1 error num_ok 1");
}

TEST_F(Combo_Detector_Test, ControllerButtonsEnterMoves)
{
	make({move_of({COMBO_UP, COMBO_RIGHT, COMBO_DOWN, COMBO_LEFT, COMBO_B_TOP, COMBO_B_RIGHT, COMBO_B_BOTTOM, COMBO_B_LEFT})});
	const int buttons[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
		SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_A,
		SDL_CONTROLLER_BUTTON_X};
	uint32_t t = 0;
	for (int b : buttons) {
		send(t, button_event(EVENT_JOY_DOWN, b));
		send(t + 50, button_event(EVENT_JOY_UP, b));
		t += 100;
	}
	EXPECT_EQ(check_at(t), "good 0 ok num_ok 8");
}

TEST_F(Combo_Detector_Test, ASneakAttackSwapsRightAndLeft)
{
	const Moves moves = {move_of({COMBO_RIGHT, COMBO_LEFT, COMBO_B_BOTTOM}), move_of({COMBO_UP, COMBO_DOWN, COMBO_B_TOP, COMBO_B_RIGHT})};

	make(moves, true);
	tap(SDLK_LEFT, 0, 50);
	tap(SDLK_RIGHT, 100, 150);
	tap(SDLK_s, 200, 250);
	EXPECT_EQ(check_at(250), "good 0 ok num_ok 3");

	make(moves, true);
	tap(SDLK_RIGHT, 0, 50);
	EXPECT_EQ(check_at(50), "good -1 error num_ok 0");

	make(moves, true);
	tap(SDLK_UP, 0, 50);
	tap(SDLK_DOWN, 100, 150);
	tap(SDLK_w, 200, 250);
	tap(SDLK_d, 300, 350);
	EXPECT_EQ(check_at(350), "good 1 ok num_ok 4") << "up, down and the face buttons stay";

	make(moves, false);
	tap(SDLK_RIGHT, 0, 50);
	tap(SDLK_LEFT, 100, 150);
	tap(SDLK_s, 200, 250);
	EXPECT_EQ(check_at(250), "good 0 ok num_ok 3");
}

TEST_F(Combo_Detector_Test, KeysAndButtonsMapThroughTheBindings)
{
	struct Mapping {
		Lattice_Event event;
		int button;
	};
	const Mapping mappings[] = {
		{key_event(EVENT_KEY_DOWN, SDLK_UP), COMBO_UP},
		{key_event(EVENT_KEY_UP, SDLK_RIGHT), COMBO_RIGHT},
		{key_event(EVENT_KEY_DOWN, SDLK_DOWN), COMBO_DOWN},
		{key_event(EVENT_KEY_DOWN, SDLK_LEFT), COMBO_LEFT},
		{key_event(EVENT_KEY_DOWN, SDLK_w), COMBO_B_TOP},
		{key_event(EVENT_KEY_DOWN, SDLK_d), COMBO_B_RIGHT},
		{key_event(EVENT_KEY_UP, SDLK_s), COMBO_B_BOTTOM},
		{key_event(EVENT_KEY_DOWN, SDLK_a), COMBO_B_LEFT},
		{key_event(EVENT_KEY_DOWN, SDLK_q), COMBO_NONE},
		{key_event(EVENT_KEY_DOWN, SDLK_RETURN), COMBO_NONE},
		{button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP), COMBO_UP},
		{button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), COMBO_RIGHT},
		{button_event(EVENT_JOY_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN), COMBO_DOWN},
		{button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT), COMBO_LEFT},
		{button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_Y), COMBO_B_TOP},
		{button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_B), COMBO_B_RIGHT},
		{button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_A), COMBO_B_BOTTOM},
		{button_event(EVENT_JOY_UP, SDL_CONTROLLER_BUTTON_X), COMBO_B_LEFT},
		{button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_START), COMBO_NONE},
		{axis_event(0, 1.0f), COMBO_NONE},
		{Lattice_Event(), COMBO_NONE},
	};
	for (const Mapping &m : mappings) {
		EXPECT_EQ(get_combo_button(m.event, services.bindings), m.button)
			<< "type " << m.event.type << " key " << m.event.keyboard.code << " button " << m.event.joystick.button;
	}

	// Bindings of the player's own: IJKL for directions, the face buttons turned round.
	const Move_Bindings own = {SDLK_i, SDLK_l, SDLK_k, SDLK_j, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_X,
		SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_A};
	EXPECT_EQ(get_combo_button(key_event(EVENT_KEY_DOWN, SDLK_i), own), COMBO_UP);
	EXPECT_EQ(get_combo_button(key_event(EVENT_KEY_DOWN, SDLK_j), own), COMBO_LEFT);
	EXPECT_EQ(get_combo_button(key_event(EVENT_KEY_DOWN, SDLK_UP), own), COMBO_NONE);
	EXPECT_EQ(get_combo_button(key_event(EVENT_KEY_DOWN, SDLK_w), own), COMBO_B_TOP);
	EXPECT_EQ(get_combo_button(button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_A), own), COMBO_B_TOP);
	EXPECT_EQ(get_combo_button(button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_Y), own), COMBO_B_BOTTOM);
	EXPECT_EQ(get_combo_button(button_event(EVENT_JOY_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP), own), COMBO_UP);

	// The detector reads the bindings as they are when the event arrives.
	make({move_of({COMBO_UP})});
	services.bindings = own;
	tap(SDLK_i, 0, 50);
	EXPECT_EQ(check_at(50), "good 0 ok num_ok 1");
}

TEST_F(Combo_Detector_Test, StickPushesArePressesOfTheDirectionKeys)
{
	make({move_of({COMBO_RIGHT, COMBO_DOWN})});
	EXPECT_EQ(send(0, axis_event(0, 0.5f)).type, EVENT_JOY_AXIS) << "inside the dead zone: nothing";
	EXPECT_TRUE(detector->get_detected().empty());
	EXPECT_EQ(check_at(0), "good -1 ok num_ok 0");

	const Lattice_Event pushed = send(10, axis_event(0, 0.9f));
	EXPECT_EQ(pushed.type, EVENT_KEY_DOWN) << "the caller sees the key the push stands for";
	EXPECT_EQ(pushed.keyboard.code, SDLK_RIGHT);
	EXPECT_EQ(check_at(20), "good -1 ok num_ok 1");
	send(100, axis_event(0, 0.78f)); // eased back, still pushed
	send(200, axis_event(0, 0.1f));
	const std::vector<Combo_Detector::Detected> right = {{COMBO_RIGHT, 1010, 1200}};
	EXPECT_EQ(detector->get_detected(), right) << "one press held as long as the stick stayed right";

	send(300, axis_event(1, 1.0f));
	send(350, axis_event(1, 0.0f));
	EXPECT_EQ(check_at(350), "good 0 ok num_ok 2");
	EXPECT_TRUE(zin::plinth::pushed_events.empty());
}

TEST_F(Combo_Detector_Test, ADiagonalFromOneDirectionTurnsToTheOther)
{
	make({move_of({COMBO_RIGHT, COMBO_DOWN})});
	send(0, axis_event(0, 1.0f));
	const Lattice_Event released = send(100, axis_event(1, 1.0f)); // right to down-right
	EXPECT_EQ(released.type, EVENT_KEY_UP);
	EXPECT_EQ(released.keyboard.code, SDLK_RIGHT);
	const std::vector<Combo_Detector::Detected> right = {{COMBO_RIGHT, 1000, 1100}};
	EXPECT_EQ(detector->get_detected(), right);

	// The press of down follows on a later pass of the main loop.
	ASSERT_EQ(zin::plinth::pushed_events.size(), 1u);
	const Lattice_Event down = zin::plinth::pushed_events[0];
	EXPECT_EQ(down.type, EVENT_KEY_DOWN);
	EXPECT_EQ(down.keyboard.code, SDLK_DOWN);
	EXPECT_TRUE(down.keyboard.simulated);
	EXPECT_FALSE(down.keyboard.is_repeat);
	replay_pushed(110);
	send(200, axis_event(0, 0.0f)); // down-right to down: still down
	EXPECT_TRUE(zin::plinth::pushed_events.empty());
	send(250, axis_event(1, 0.0f));
	const std::vector<Combo_Detector::Detected> both = {{COMBO_RIGHT, 1000, 1100}, {COMBO_DOWN, 1110, 1250}};
	EXPECT_EQ(detector->get_detected(), both);
	EXPECT_EQ(check_at(250), "good 0 ok num_ok 2");
}

TEST_F(Combo_Detector_Test, StickEventsTheRecordDoesNotTake)
{
	make({move_of({COMBO_RIGHT})});
	// The stick already stands down-right when its first event arrives: a jump from the centre
	// to a diagonal counts as nothing.
	services.axes[1] = 1.0f;
	EXPECT_EQ(send(0, axis_event(0, 1.0f)).type, EVENT_JOY_AXIS);
	EXPECT_TRUE(detector->get_detected().empty());
	EXPECT_EQ(check_at(0), "good -1 ok num_ok 0");
	EXPECT_TRUE(zin::plinth::pushed_events.empty());

	const int reads = services.stick_reads;
	send(10, axis_event(2, 1.0f));       // the other stick
	send(20, axis_event(0, 0.0f, true)); // a repeat made by the engine
	EXPECT_EQ(services.stick_reads, reads);
	EXPECT_EQ(check_at(20), "good -1 ok num_ok 0");
}

TEST_F(Combo_Detector_Test, ResetForgetsThePressesButNotTheLastResults)
{
	make({move_of({COMBO_B_LEFT})});
	key_down(0, SDLK_a);
	key_up(50, SDLK_a);
	ASSERT_EQ(check_at(50), "good 0 ok num_ok 1");
	key_down(60, SDLK_a);
	detector->reset();
	EXPECT_TRUE(detector->get_detected().empty());
	EXPECT_EQ(result(), "good 0 ok num_ok 1");
	key_up(70, SDLK_a); // the held press was forgotten: a leftover release
	EXPECT_EQ(check_at(70), "good -1 ok num_ok 0");

	// The longest gap follows the difficulty as it is at the reset.
	make({move_of({COMBO_B_LEFT, COMBO_B_LEFT})});
	services.difficulty = 0;
	tap(SDLK_a, 0, 50);
	EXPECT_EQ(check_at(400), "good -1 error num_ok 0") << "still the gap of difficulty 1";
	detector->reset();
	tap(SDLK_a, 1000, 1050);
	tap(SDLK_a, 1700, 1750);
	EXPECT_EQ(check_at(1750), "good 0 ok num_ok 2");
}

} // namespace
