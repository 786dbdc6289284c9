// The steps for what a script shows and plays, on a running engine with a stepped clock: an
// animation played through (and one the sprite lacks, which ends at once), sounds by name and
// given ones, music, the screen shake, and the floating number's rise read back from frames.
#include "trestle_fixture.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "audio/sound.h"
#include "content/sprite.h"
#include "core/error.h"
#include "gfx/present.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/omnipresent.h"
#include "step_harness.h"

using namespace trestle_test;

namespace {

// A sound that records how it was played and finishes when the test says so.
class Fake_Sound : public zin::audio::Sound {
public:
	// The step may call either overload; both end up here, so a play is counted once, and the
	// volume and loop flag kept are those of the latest call.
	void play(float volume, bool loop) override
	{
		plays++;
		played_volume = volume;
		looping = loop;
	}
	void play(bool loop) override { play(1.0f, loop); }
	// Stays false until the test sets done, so a step waiting on this sound can be held for as
	// many ticks as the test wants.
	bool is_done() override { return done; }
	void stop() override {}

	int plays = 0;
	float played_volume = 0.0f;
	bool looping = false;
	bool done = false;
};

class Media_Steps : public Framework_Suite {
protected:
	void SetUp() override
	{
		Framework_Suite::SetUp();
		// Each test starts at 1000 ms; the special number's times further down are absolute and
		// count from here.
		Fake_Clock::now = 1000;
	}
	void TearDown() override
	{
		// Without this reset the script would outlive the base TearDown and be destroyed only with
		// the fixture object.
		script.reset();
		Framework_Suite::TearDown();
	}
	// Logic ticks of the sprite until `done` holds (at most `limit`); answers how many ran.
	static int update_until(zin::gfx::Sprite &sprite, const std::function<bool()> &done, int limit = 200)
	{
		int updates = 0;
		// The condition is checked before each update, so one that already holds runs none; one
		// that never holds stops at the limit, which is then the answer.
		while (!done() && updates < limit) {
			sprite.update();
			updates++;
		}
		return updates;
	}

	Fake_Clock clock;
	// Declared before the script, so that it is destroyed after it.
	Listener listener;
	std::unique_ptr<Script> script = std::make_unique<Script>();
};

TEST_F(Media_Steps, AnAnimationStepEndsWhenItsAnimationHasPlayedThrough)
{
	zin::gfx::Sprite walker("walker");
	walker.set_animation("stand_s");
	auto *jump = script->add(new trestle::Play_Animation_Step(&walker, "jump_e", script->task), &listener);
	script->tick();
	EXPECT_EQ(walker.get_animation(), "jump_e");
	// Only the sprite is updated here, not the script, so the listener can be told only from the
	// sprite's own end of the animation.
	const int updates = update_until(walker, [&] { return listener.told > 0; });
	// Whole milliseconds: a rate of 60 would give 16. The two checks below then pin the count to
	// the first tick that reaches 400 ms, here 25 updates (400), as 24 give just 384.
	const int tick_ms = 1000 / zin::plinth::logic_rate;
	EXPECT_GE(updates * tick_ms, 400) << "four frames of 100 ms";
	EXPECT_LT((updates - 1) * tick_ms, 400);
	EXPECT_TRUE(script->holds(jump)) << "signalled at once, ended by its next run";
	script->tick();
	EXPECT_FALSE(script->holds(jump));
}

TEST_F(Media_Steps, AnAnimationTheSpriteLacksEndsAtOnce)
{
	zin::gfx::Sprite walker("walker");
	walker.set_animation("stand_s");
	auto *fly = script->add(new trestle::Play_Animation_Step(&walker, "fly", script->task), &listener);
	script->tick();
	EXPECT_FALSE(script->holds(fly));
	EXPECT_EQ(listener.told, 1);
	// The sprite's callbacks reach no step any more, whatever they wait for.
	update_until(walker, [] { return false; }, 100);
	// Still 1 and not 2: the done signal was sent once, in the tick that found no such animation.
	EXPECT_EQ(listener.told, 1);
}

TEST_F(Media_Steps, AnAnimationStepDeletedEarlyIsNeverCalledBack)
{
	zin::gfx::Sprite walker("walker");
	auto *jump = script->add(new trestle::Play_Animation_Step(&walker, "jump_e", script->task), &listener);
	script->tick();
	// The step leaves the task before it is deleted, so the task keeps no pointer to it. The
	// sprite is still playing the animation, and the step's end must also undo its callback there.
	script->task->remove_step(jump);
	delete jump;
	// Sixty updates outlast the 400 ms animation as long as a tick lasts 7 ms or more, so a
	// callback left behind would show.
	update_until(walker, [] { return false; }, 60);
	EXPECT_EQ(listener.told, 0);
}

TEST_F(Media_Steps, SoundsPlayAtTheEffectsVolumeAndMayBeWaitedFor)
{
	// The volume is global, so it is put back right after the tick that plays both sounds, before
	// any check can fail.
	const double saved_volume = zin::plinth::sfx_volume;
	zin::plinth::sfx_volume = 0.5;
	Fake_Sound waited, fired;
	auto *waiting = script->add(new trestle::Play_Sound_Step(&waited, true, true, script->task, 0.8f), &listener);
	// A second task lets this sound start in the same tick, although the first step is still
	// waiting.
	trestle::Task *other = script->add_task();
	auto *not_waiting = script->add(new trestle::Play_Sound_Step(&fired, false, false, other), &listener);
	script->tick();
	zin::plinth::sfx_volume = saved_volume;
	EXPECT_EQ(waited.plays, 1);
	// The step's own volume times the effects volume: 0.8 * 0.5 = 0.4.
	EXPECT_FLOAT_EQ(waited.played_volume, 0.4f);
	EXPECT_TRUE(waited.looping);
	EXPECT_FALSE(Script::holds(other, not_waiting)) << "without waiting it ends in its first tick";
	EXPECT_EQ(fired.plays, 1);
	EXPECT_TRUE(script->holds(waiting));
	script->tick();
	EXPECT_TRUE(script->holds(waiting));
	waited.done = true;
	script->tick();
	EXPECT_FALSE(script->holds(waiting));
	// One signal from each step, the waiting and the other.
	EXPECT_EQ(listener.told, 2);
}

TEST_F(Media_Steps, ANamedSoundIsAnMMLPieceOrASample)
{
	auto *piece = script->add(new trestle::Play_Sound_Step("sfx/chest.mml", script->task));
	script->tick();
	EXPECT_TRUE(script->holds(piece)) << "it waits while the piece plays";

	struct Case {
		std::string name;
		std::string missing;
	};
	// The name's ending picks the folder: .mml is looked up under audio/mml, .wav under
	// audio/samples.
	for (const Case &c : {Case{"sfx/nothing.mml", "audio/mml/sfx/nothing.mml"}, Case{"nothing.wav", "audio/samples/nothing.wav"}}) {
		// Without a task the step is run by hand. It is built outside the try block, so the error
		// has to come from start() and not from the constructor.
		trestle::Play_Sound_Step step(c.name, nullptr);
		try {
			step.start();
			ADD_FAILURE() << c.name << " was found";
		}
		catch (const zin::util::Error &e) {
			EXPECT_NE(e.error_message.find(c.missing), std::string::npos) << e.error_message;
		}
	}
}

TEST_F(Media_Steps, MusicAndTheScreenShake)
{
	script->add(new trestle::Play_Music_Step("music/victory.mml", script->task), &listener);
	trestle::Task *shaking = script->add_task();
	auto *shake = script->add(new trestle::Screen_Shake_Step(2.0f, 500, shaking), &listener);
	trestle::Task *still = script->add_task();
	auto *cancelled = script->add(new trestle::Screen_Shake_Step(2.0f, 500, still), &listener);
	cancelled->set_cancelled(true);
	script->tick();
	ASSERT_NE(zin::plinth::music, nullptr);
	// The cast is unchecked; it relies on a piece named .mml being played as an MML object.
	EXPECT_EQ(static_cast<zin::audio::MML *>(zin::plinth::music)->get_name(), "music/victory.mml");
	EXPECT_FALSE(Script::holds(shaking, shake));
	EXPECT_FALSE(Script::holds(still, cancelled)) << "a cancelled shake ends all the same";
	// All three steps share the listener, so the one signal is the music step's.
	EXPECT_EQ(listener.told, 1) << "a shake sends no done signal";

	zin::gfx::apply_screen_shake();
	EXPECT_TRUE(zin::plinth::using_screen_shake);
	// The shake lasts 500 ms and is already over at exactly 500, not one tick later.
	Fake_Clock::now += 500;
	zin::gfx::apply_screen_shake();
	EXPECT_FALSE(zin::plinth::using_screen_shake);
	zin::audio::stop_music();
}

TEST_F(Media_Steps, ASpecialNumberRisesFivePixelsInItsSecond)
{
	auto *number = script->add(new trestle::Special_Number_Step(zin::plinth::white, zin::plinth::black, "88", {100, 50},
		trestle::Special_Number_Step::SPECIAL_NUMBER_STEADY, script->task), &listener);
	script->tick();
	// Started at 1000, the number rises 5 pixels in 1000 ms: at 1500 it is at 50 - 2.5 = 47.5, and
	// from 2000 on it stays at 45.
	EXPECT_FLOAT_EQ(number->get_y(1000), 50.0f);
	EXPECT_FLOAT_EQ(number->get_y(1500), 47.5f);
	EXPECT_FLOAT_EQ(number->get_y(2000), 45.0f);
	EXPECT_FLOAT_EQ(number->get_y(2900), 45.0f);
	Fake_Clock::now = 1999;
	script->tick();
	EXPECT_TRUE(script->holds(number));
	Fake_Clock::now = 2000;
	script->tick();
	EXPECT_FALSE(script->holds(number));
	EXPECT_EQ(listener.told, 1);

	Fake_Clock::now = 5000;
	auto *cancelled = script->add(new trestle::Special_Number_Step(zin::plinth::white, zin::plinth::black, "1", {0, 0},
		trestle::Special_Number_Step::SPECIAL_NUMBER_JITTER, script->task));
	script->tick();
	// The clock stands still at 5000, so only the cancelling can end this step.
	cancelled->set_cancelled(true);
	script->tick();
	EXPECT_FALSE(script->holds(cancelled));
}

// The number drawn through the overlay's front pass, read back: its top row is 5 logical pixels
// (20 window pixels) higher a second later.
TEST_F(Media_Steps, ASpecialNumberIsDrawnInTheOverlaysFrontPass)
{
	ASSERT_NE(zin::plinth::font, nullptr);
	// The step registers with this overlay when it draws, so the overlay must exist before the
	// first top_row().
	globals->omnipresent_game = new trestle::Omnipresent_Game();
	const SDL_Color text{255, 255, 255, 255};
	script->add(new trestle::Special_Number_Step(text, zin::plinth::black, "88", {100, 50},
		trestle::Special_Number_Step::SPECIAL_NUMBER_STEADY, script->task));
	script->tick();

	gl_test::Target target(960, 540);
	auto top_row = [&] {
		target.bind_as_window();
		zin::gfx::clear(zin::plinth::black);
		script->task->draw_fore(); // registers with the overlay
		globals->omnipresent_game->draw_fore(); // draws
		target.unbind();
		// Rows are searched from the top, so the first bright pixel gives the top row. Columns 400
		// to 479 are logical 100 to 119, where the number starts; the red threshold passes over
		// black. An empty picture gives -1, which the assertion below catches.
		for (int y = 0; y < 540; y++) {
			for (int x = 400; x < 480; x++) {
				if (target.pixel(x, y).r > 200) {
					return y;
				}
			}
		}
		return -1;
	};
	const int at_start = top_row();
	// Logical y 50 is window row 200; one logical pixel of slack above it is allowed.
	ASSERT_GE(at_start, 4 * 50 - 4);
	Fake_Clock::now = 1500;
	EXPECT_EQ(at_start - top_row(), 10) << "4 window pixels a logical pixel";
	Fake_Clock::now = 2000;
	EXPECT_EQ(at_start - top_row(), 20);
}

} // namespace
