// The on-screen controller with its real pad sprite: fingers in, simulated keys out (a table of
// finger scripts), repeats under an injected clock, the counting switch query, the band below the
// picture, and the pad drawn and read back.
#include "trestle_fixture.h"

#include "support/image.h"

#include "content/sprite.h"

using namespace trestle_test;
using trestle::Onscreen_Button;

namespace {

// Pad at (4, 83): its arrows are the cells around the middle of a 48 x 48 grid. Buttons of 18 x 18.
const zin::util::Point<int> pad_at(4, 83);

// The controller's state lives outside the fixture, so it is started afresh before and after each
// test, and the queue of pushed keys is emptied before the test's own fingers begin.
class Onscreen : public Framework_Suite {
protected:
	void SetUp() override
	{
		Framework_Suite::SetUp();
		// Positions are top left corners. With the pad at (4, 83) the arrows are 16 x 16 cells at
		// (20, 83), (36, 99), (20, 115) and (4, 99); the cell between them, at (20, 99), belongs
		// to none.
		globals->button_positions = {
			{trestle::ONSCREEN_UP, {pad_at.x + 16, pad_at.y}},
			{trestle::ONSCREEN_RIGHT, {pad_at.x + 32, pad_at.y + 16}},
			{trestle::ONSCREEN_DOWN, {pad_at.x + 16, pad_at.y + 32}},
			{trestle::ONSCREEN_LEFT, {pad_at.x, pad_at.y + 16}},
			{trestle::ONSCREEN_B1, {214, 110}},
			{trestle::ONSCREEN_B2, {192, 110}},
			{trestle::ONSCREEN_B3, {214, 88}},
			{trestle::ONSCREEN_B4, {192, 88}},
		};
		trestle::start_onscreen_controller(true);
		trestle::enable_onscreen_controller(true);
		zin::plinth::pushed_events.clear();
	}
	void TearDown() override
	{
		trestle::start_onscreen_controller(true);
		// One test moves the pad below the picture; the flag is global and would shift the touches
		// of later tests.
		zin::plinth::dpad_below = false;
		Framework_Suite::TearDown();
	}

	// A finger event at a point of the logical screen, straight to the pad.
	static bool finger(uint32_t type, SDL_FingerID id, float x, float y)
	{
		push_finger(type, id, x, y);
		SDL_Event event{};
		// Takes the event straight back out of SDL's queue. The range from FINGERDOWN to
		// FINGERMOTION includes FINGERUP, whose value lies between the two.
		SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FINGERDOWN, SDL_FINGERMOTION);
		return trestle::handle_onscreen_controller(&event);
	}

	Fake_Clock clock;
};

// These two build entries in the form take_pushed_keys() gives, such as "down 113" for 'q'; a
// repeat has " r" after it.
std::string down(int key)
{
	return "down " + std::to_string(key);
}
std::string up(int key)
{
	return "up " + std::to_string(key);
}

TEST_F(Onscreen, HitTestsFollowThePadAndButtonImages)
{
	using trestle::internal::which_button;
	// The point (28, 87) lies in the up cell, which covers x 20 to 35 and y 83 to 98.
	EXPECT_EQ(which_button(pad_at.x + 24, pad_at.y + 4), trestle::ONSCREEN_UP);
	EXPECT_EQ(which_button(pad_at.x + 40, pad_at.y + 24), trestle::ONSCREEN_RIGHT);
	EXPECT_EQ(which_button(pad_at.x + 24, pad_at.y + 40), trestle::ONSCREEN_DOWN);
	EXPECT_EQ(which_button(pad_at.x + 2, pad_at.y + 24), trestle::ONSCREEN_LEFT);
	EXPECT_EQ(which_button(pad_at.x + 24, pad_at.y + 24), trestle::ONSCREEN_NONE) << "the middle";
	EXPECT_EQ(which_button(pad_at.x + 2, pad_at.y + 2), trestle::ONSCREEN_NONE) << "a corner of the grid";
	// The last pixel of the 18 x 18 button, (231, 127), still counts as on it.
	EXPECT_EQ(which_button(214 + 17, 110 + 17), trestle::ONSCREEN_B1);
	EXPECT_EQ(which_button(192 + 9, 88 + 9), trestle::ONSCREEN_B4);
	EXPECT_EQ(which_button(120, 60), trestle::ONSCREEN_NONE);
	// The point is a one-pixel box: touching a button's edge from just outside counts.
	EXPECT_TRUE(trestle::internal::on_button(trestle::ONSCREEN_B1, 213.5f, 115.0f));
}

TEST_F(Onscreen, FingerScriptsGiveTheBoundKeys)
{
	struct Touch {
		uint32_t type;
		SDL_FingerID id;
		float x, y;
	};
	const float rx = pad_at.x + 40, ry = pad_at.y + 24; // right arrow
	const float dx = pad_at.x + 24, dy = pad_at.y + 40; // down arrow
	const float b1x = 222, b1y = 118, b3x = 222, b3y = 96;
	// setup runs after the controller is restarted and before the first touch; want is called
	// after the last one and reads the bound keys from globals at that moment.
	struct Script {
		const char *what;
		std::function<void()> setup;
		std::vector<Touch> touches;
		std::function<Log()> want;
	};
	// In the first script the motion by one pixel stays on the right arrow and sends nothing; the
	// next one releases right before it presses down, so two directions are never held together.
	const Script scripts[] = {
		{"slide from right to down turns", [] {},
			{{SDL_FINGERDOWN, 1, rx, ry}, {SDL_FINGERMOTION, 1, rx + 1, ry}, {SDL_FINGERMOTION, 1, dx, dy},
				{SDL_FINGERUP, 1, dx, dy}},
			[&] { return Log{down(globals->key_r), up(globals->key_r), down(globals->key_d), up(globals->key_d)}; }},
		{"a second finger on a held button holds nothing until lifted", [] {},
			{{SDL_FINGERDOWN, 1, b1x, b1y}, {SDL_FINGERDOWN, 2, b1x, b1y}, {SDL_FINGERMOTION, 2, rx, ry},
				{SDL_FINGERUP, 2, rx, ry}, {SDL_FINGERUP, 1, b1x, b1y}},
			[&] { return Log{down(globals->key_action), up(globals->key_action)}; }},
		{"button 3 sends nothing while disabled", [] {},
			{{SDL_FINGERDOWN, 1, b3x, b3y}, {SDL_FINGERUP, 1, b3x, b3y}}, [] { return Log{}; }},
		{"button 3 sends its key once enabled", [] { trestle::set_onscreen_controller_b3_enabled(true, 'q'); },
			{{SDL_FINGERDOWN, 1, b3x, b3y}, {SDL_FINGERUP, 1, b3x, b3y}}, [] { return Log{down('q'), up('q')}; }},
		{"buttons 1 and 2 send b1 and b2 when asked",
			[] {
				// Without this switch button 1 sends the action key and button 2 the back key, as
				// other rows show. Button 2 has to be enabled as well before it sends anything.
				trestle::set_onscreen_controller_generates_b1_b2(true);
				trestle::set_onscreen_controller_b2_enabled(true);
			},
			{{SDL_FINGERDOWN, 1, b1x, b1y}, {SDL_FINGERDOWN, 2, 200, 118}, {SDL_FINGERUP, 1, b1x, b1y},
				{SDL_FINGERUP, 2, 200, 118}},
			[&] { return Log{down(globals->key_b1), down(globals->key_b2), up(globals->key_b1), up(globals->key_b2)}; }},
		{"button 2 is back, and nothing while disabled", [] { trestle::set_onscreen_controller_b2_enabled(true); },
			{{SDL_FINGERDOWN, 1, 200, 118}, {SDL_FINGERUP, 1, 200, 118}},
			[&] { return Log{down(globals->key_back), up(globals->key_back)}; }},
		{"a lift without a finger record sends nothing", [] {}, {{SDL_FINGERUP, 7, rx, ry}, {SDL_FINGERMOTION, 7, dx, dy}},
			[] { return Log{}; }},
	};
	for (const Script &script : scripts) {
		// Restarting puts back the settings of the script before: a later row expects the back key
		// from button 2 after this one's b1 and b2 mode was on.
		trestle::start_onscreen_controller(true);
		trestle::enable_onscreen_controller(true);
		script.setup();
		for (const Touch &t : script.touches) {
			// The pad answers true for each finger event here, even for those that send no key,
			// such as a lift of finger 7, which never came down.
			EXPECT_TRUE(finger(t.type, t.id, t.x, t.y)) << script.what;
		}
		EXPECT_EQ(take_pushed_keys(), script.want()) << script.what;
		EXPECT_EQ(trestle::internal::onscreen_finger_count(), 0) << script.what;
	}
	SDL_Event key{};
	key.type = SDL_KEYDOWN;
	// An event that is no finger is refused, so the caller can handle it.
	EXPECT_FALSE(trestle::handle_onscreen_controller(&key));
}

TEST_F(Onscreen, AHeldButtonRepeatsFrom550MsThenEvery50)
{
	const uint32_t start = Fake_Clock::now = 100000;
	finger(SDL_FINGERDOWN, 1, 222, 118);
	EXPECT_EQ(take_pushed_keys(), (Log{down(globals->key_action)}));
	std::vector<uint32_t> repeats_at;
	// Steps of 1 ms find the exact times; 620 stops short of a third repeat, due at 650.
	for (uint32_t t = 0; t <= 620; t++) {
		Fake_Clock::now = start + t;
		trestle::update_onscreen_controller();
		const Log keys = take_pushed_keys();
		if (!keys.empty()) {
			// A repeat is a down and an up together, both marked, so it can be told from the real
			// press, whose up has not come yet.
			EXPECT_EQ(keys, (Log{down(globals->key_action) + " r", up(globals->key_action) + " r"}));
			repeats_at.push_back(t);
		}
	}
	EXPECT_EQ(repeats_at, (std::vector<uint32_t>{550, 600}));

	// Without repeats nothing comes however long it is held.
	trestle::start_onscreen_controller(false);
	trestle::enable_onscreen_controller(true);
	finger(SDL_FINGERDOWN, 2, 222, 118);
	take_pushed_keys();
	for (uint32_t t = 0; t <= 2000; t += 16) {
		// The clock goes on from the loop above and never back. The finger came down at start +
		// 620, so by the end it has been held for 2380 ms, far beyond the 550 of the first repeat.
		Fake_Clock::now = start + 1000 + t;
		trestle::update_onscreen_controller();
	}
	EXPECT_TRUE(take_pushed_keys().empty());
}

TEST_F(Onscreen, AFingerOnNothingIsDroppedAfterFiveMinutesStill)
{
	Fake_Clock::now = 200000;
	finger(SDL_FINGERDOWN, 1, 222, 118);
	finger(SDL_FINGERDOWN, 2, 222, 118); // holds nothing
	// Exactly five minutes still keeps both fingers; one millisecond more drops the second. The
	// first is just as old but holds button 1, so it stays.
	Fake_Clock::now += 300000;
	trestle::update_onscreen_controller();
	EXPECT_EQ(trestle::internal::onscreen_finger_count(), 2);
	Fake_Clock::now += 1;
	trestle::update_onscreen_controller();
	EXPECT_EQ(trestle::internal::onscreen_finger_count(), 1);
}

TEST_F(Onscreen, EveryQueryAfterASwitchCountsAndTheFirstFiveAnswerTheOldState)
{
	// The fixture has already switched the pad on; starting again begins the count anew, so
	// queries one to five answer false and the sixth true.
	trestle::start_onscreen_controller(true);
	trestle::enable_onscreen_controller(true);
	for (int i = 0; i < 5; i++) {
		EXPECT_FALSE(trestle::is_onscreen_controller_enabled()) << "query " << i;
	}
	EXPECT_TRUE(trestle::is_onscreen_controller_enabled());
	EXPECT_TRUE(zin::plinth::dpad_enabled);
}

TEST_F(Onscreen, SwitchingThePadOffReleasesWhatIsHeld)
{
	finger(SDL_FINGERDOWN, 1, pad_at.x + 40, pad_at.y + 24);
	// Drops the arrow's down, so that the log below holds just what the switching off sends. The
	// finger is never lifted.
	take_pushed_keys();
	trestle::enable_onscreen_controller(false);
	EXPECT_EQ(take_pushed_keys(), (Log{up(globals->key_r)}));
	EXPECT_EQ(trestle::internal::onscreen_finger_count(), 0);
	EXPECT_FALSE(zin::plinth::dpad_enabled);
}

TEST_F(Onscreen, WithThePadBelowThePictureTheLowerHalfOfThePictureIsSwallowed)
{
	zin::plinth::dpad_below = true;
	// Touches are moved up by half the screen: the band below the picture is where the pad is.
	EXPECT_TRUE(finger(SDL_FINGERDOWN, 1, pad_at.x + 40, pad_at.y + 24 + 67));
	EXPECT_EQ(take_pushed_keys(), (Log{down(globals->key_r)}));
	finger(SDL_FINGERUP, 1, pad_at.x + 40, pad_at.y + 24 + 67);
	take_pushed_keys();
	// Row 100 is in the lower half of the picture itself. The touch is answered as handled, yet it
	// gives neither a key nor a finger record.
	EXPECT_TRUE(finger(SDL_FINGERDOWN, 2, 222, 100));
	EXPECT_TRUE(take_pushed_keys().empty());
	EXPECT_EQ(trestle::internal::onscreen_finger_count(), 0);
}

TEST_F(Onscreen, ThePadIsDrawnWithTheHeldArrowLit)
{
	// At full alpha the pixels read back are the sprite's own colours, which the exact comparisons
	// below need.
	globals->onscreen_controls_alpha = 1.0;
	image_test::Canvas canvas(240, 135);
	auto arrow_pixel = [&](bool held) {
		if (held) {
			finger(SDL_FINGERDOWN, 1, pad_at.x + 40, pad_at.y + 24);
		}
		canvas.begin();
		trestle::draw_onscreen_controller();
		image_test::Picture picture = canvas.read();
		// Lifted in both cases: without a finger down this sends nothing, and with one it leaves
		// no held arrow for the next picture.
		finger(SDL_FINGERUP, 1, pad_at.x + 40, pad_at.y + 24);
		take_pushed_keys();
		// The right arrow's middle, and a pixel of button 1's face.
		return std::make_pair(picture.get(pad_at.x + 39, pad_at.y + 24), picture.get(214 + 5, 110 + 12));
	};
	const auto [released, button] = arrow_pixel(false);
	const auto [held, button_again] = arrow_pixel(true);
	EXPECT_EQ(released, (gl_test::Pixel{0xd4, 0xd4, 0xe4, 255}));
	EXPECT_EQ(held, (gl_test::Pixel{0xf4, 0xd4, 0x4c, 255}));
	EXPECT_EQ(button, (gl_test::Pixel{0x3c, 0x9c, 0x4c, 255}));
	// Only the held arrow changes; button 1 looks the same in both pictures.
	EXPECT_EQ(button, button_again);

	// Buttons 2 to 4 show only while enabled; at the default alpha the pad is a third as bright.
	globals->onscreen_controls_alpha = 0.333;
	canvas.begin();
	trestle::draw_onscreen_controller();
	image_test::Picture dim = canvas.read();
	EXPECT_EQ(dim.get(192 + 9, 110 + 12), (gl_test::Pixel{0, 0, 0, 0})) << "button 2 is off";
	const gl_test::Pixel faint = dim.get(pad_at.x + 39, pad_at.y + 24);
	// Red 0xd4 is 212, so a third is 70, and alpha falls from 255 to 85: colour and alpha are
	// scaled together.
	EXPECT_NEAR(faint.r, 0xd4 / 3, 2);
	EXPECT_NEAR(faint.a, 255 / 3, 2);
}

} // namespace
