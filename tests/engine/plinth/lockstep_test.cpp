// Lock step from the program's side: the clock stands until ticks move it, the loop waits for the
// test's allowance and tells where the clock stopped, a sample's and a music piece's play end on
// the clock, and a test that has gone ends the program. Each test starts lock step with the pipes
// a test playing the program would give it, and ends it again.
#include "plinth/lockstep.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "audio/sample.h"
#include "core/clock.h"

#include "support/audio.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <vector>
#include <unistd.h>

namespace lockstep = zin::plinth::lockstep;

namespace {

// The test's ends of the two pipes, the program's named in ZIN_LOCKSTEP.
class Lockstep : public testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_EQ(pipe(to_program), 0);
		ASSERT_EQ(pipe(from_program), 0);
		env.emplace("ZIN_LOCKSTEP", std::to_string(to_program[0]) + "," + std::to_string(from_program[1]));
		ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
		ASSERT_TRUE(lockstep::start_from_env());
	}
	void TearDown() override
	{
		lockstep::internal::end();
		SDL_Quit();
		for (int fd : {to_program[1], from_program[0]}) {
			close(fd);
		}
	}
	void allow(const std::string &line)
	{
		const std::string whole = line + "\n";
		ASSERT_EQ(write(to_program[1], whole.data(), whole.size()), ssize_t(whole.size()));
	}
	// What the program told, once it has (empty when nothing came within a second).
	std::string told()
	{
		std::string text;
		while (text.find('\n') == std::string::npos) {
			pollfd readable{from_program[0], POLLIN, 0};
			if (poll(&readable, 1, 1000) <= 0) {
				return text;
			}
			char c;
			if (read(from_program[0], &c, 1) != 1) {
				return text;
			}
			text += c;
		}
		return text;
	}
	// One pass of a main loop at 60 ticks a second: false when the test has gone.
	bool pass()
	{
		if (!lockstep::await_tick()) {
			return false;
		}
		lockstep::tick_ran(60);
		return true;
	}

	int to_program[2] = {-1, -1};
	int from_program[2] = {-1, -1};
	std::optional<test_support::Scoped_Env> env;
};

TEST_F(Lockstep, TheClockMovesOnlyByTicksAndEachAllowanceIsToldWhereItEnded)
{
	ASSERT_TRUE(zin::util::clock_is_stepped());
	EXPECT_EQ(zin::util::get_ticks(), 0u);
	SDL_Delay(30);
	EXPECT_EQ(zin::util::get_ticks(), 0u) << "the wall's time is not the game's";

	allow("run 50 0");
	int ticks = 0;
	bool last = false;
	// The allowance: ticks while the clock is short of 50 ms (16, 33, 49, 66), the fourth the last.
	while (zin::util::get_ticks() < 50) {
		ASSERT_TRUE(lockstep::await_tick());
		last = lockstep::last_tick_of_allowance(60);
		EXPECT_EQ(last, ticks == 3) << "tick " << ticks;
		lockstep::tick_ran(60);
		ticks++;
	}
	EXPECT_EQ(ticks, 4);
	EXPECT_TRUE(last);
	EXPECT_EQ(zin::util::get_ticks(), 66u) << "four ticks of 16,666 microseconds";
	// The next wait tells where the clock stopped, then runs the next allowance.
	allow("run 100 0");
	ASSERT_TRUE(pass());
	EXPECT_EQ(told(), "at 66\n");
	EXPECT_EQ(zin::util::get_ticks(), 83u);
	for (int i = 0; i < 2; i++) {
		ASSERT_TRUE(pass());
	}
	EXPECT_EQ(zin::util::get_ticks(), 116u);
	// An allowance already reached is answered without a tick.
	allow("run 10 0");
	allow("run 130 0");
	ASSERT_TRUE(pass());
	EXPECT_EQ(told(), "at 116\n");
	EXPECT_EQ(told(), "at 116\n");
	EXPECT_EQ(zin::util::get_ticks(), 133u);
}

TEST_F(Lockstep, AProgramWhoseTestHasGoneStopsAtItsNextWait)
{
	allow("run 20 0");
	ASSERT_TRUE(pass());
	close(to_program[1]);
	to_program[1] = -1;
	ASSERT_TRUE(pass()) << "the allowance runs out first (16 < 20)";
	EXPECT_FALSE(lockstep::await_tick());
	EXPECT_EQ(told(), "at 33\n");
}

TEST_F(Lockstep, AnUnknownLineIsSkipped)
{
	allow("walk 50");
	allow("run 20 0");
	ASSERT_TRUE(pass());
	EXPECT_EQ(zin::util::get_ticks(), 16u);
}

TEST_F(Lockstep, ASamplesPlayEndsOnTheClockNotTheMixer)
{
	// One second of silence at 8 kHz, 8 bits, as a WAV file.
	const test_support::Temp_Dir dir;
	const std::string path = (dir.path() / "second.wav").string();
	{
		const uint32_t frames = 8000;
		std::string wav = "RIFF";
		const auto u32 = [&](uint32_t v) {
			for (int i = 0; i < 4; i++) {
				wav += char((v >> (8 * i)) & 0xff);
			}
		};
		const auto u16 = [&](uint16_t v) {
			wav += char(v & 0xff);
			wav += char(v >> 8);
		};
		u32(36 + frames);
		wav += "WAVEfmt ";
		u32(16);
		u16(1);
		u16(1);
		u32(8000);
		u32(8000);
		u16(1);
		u16(8);
		wav += "data";
		u32(frames);
		wav += std::string(frames, char(128));
		test_support::write_file(path, wav);
	}
	zin::audio::static_start();
	zin::audio::internal::start_without_device(44100, 512, 1, AUDIO_F32SYS);
	{
		zin::audio::Sample sample(path, true);
		allow("run 5000 0");
		ASSERT_TRUE(pass());
		audio_test::ends_on_the_clock(sample, 1000, [&] { return pass(); });
	}
	zin::audio::end();
}

TEST_F(Lockstep, AMusicPiecesPlayEndsOnTheClockNotTheMixer)
{
	// Two tracks at 120 beats a minute: a quarter note (half a second) and a half note (a second);
	// the piece ends with its longer track.
	const test_support::Temp_Dir dir;
	const std::string path = (dir.path() / "second.mml").string();
	test_support::write_file(path, "A c4\nB c2\n");
	zin::audio::static_start();
	zin::audio::internal::start_without_device(44100, 512, 1, AUDIO_F32SYS);
	zin::audio::MML::static_start();
	{
		zin::audio::MML piece(path, true);
		allow("run 10000 0");
		ASSERT_TRUE(pass());
		audio_test::ends_on_the_clock(piece, 1000, [&] { return pass(); });

		// Paused after about 300 ms, the piece waits however long the clock runs; played again, it
		// goes on from its place and ends when the rest of its second has gone by. Stopped, it is
		// not done.
		piece.play(1.0f, false);
		const uint32_t started = zin::util::get_ticks();
		while (zin::util::get_ticks() - started < 300) {
			ASSERT_TRUE(pass());
		}
		const uint32_t played = zin::util::get_ticks() - started;
		piece.pause();
		for (int i = 0; i < 120; i++) {
			ASSERT_TRUE(pass());
		}
		EXPECT_FALSE(piece.is_done()) << "paused";
		piece.play(1.0f, false);
		const uint32_t resumed = zin::util::get_ticks();
		while (zin::util::get_ticks() - resumed < 1000 - played) {
			ASSERT_FALSE(piece.is_done()) << "at " << zin::util::get_ticks() - resumed << " ms after the pause";
			ASSERT_TRUE(pass());
		}
		EXPECT_TRUE(piece.is_done()) << "at " << zin::util::get_ticks() - resumed << " ms after the pause";
		piece.play(1.0f, false);
		piece.stop();
		for (int i = 0; i < 70; i++) {
			ASSERT_TRUE(pass());
		}
		EXPECT_FALSE(piece.is_done()) << "stopped";
	}
	zin::audio::end();
}

} // namespace
