// Audio helpers of the tests: the module started without a device (44100 Hz mono float, 512
// frames per buffer unless asked otherwise), pieces made from text, renders of the mix, and a
// sound's end on a clock other than the wall's.
#pragma once

#include "audio/audio.h"
#include "audio/mml.h"
#include "audio/mml_track.h"
#include "audio/sound.h"
#include "core/clock.h"
#include "core/plinth_state.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace audio_test {

class Render_Test : public testing::Test {
protected:
	static constexpr int rate = 44100;
	static constexpr int buffer_frames = 512;

	void SetUp() override
	{
		zin::plinth::sfx_volume = 1.0;
		zin::plinth::music_volume = 1.0;
		zin::audio::static_start();
		zin::audio::internal::start_without_device(rate, buffer_frames, 1, AUDIO_F32SYS);
	}
	void TearDown() override
	{
		delete zin::plinth::music;
		zin::plinth::music = nullptr;
		zin::audio::end();
	}

	static std::unique_ptr<zin::audio::MML> piece(const std::string &text)
	{
		// The piece reads the whole stream while it is made.
		SDL_RWops *file = SDL_RWFromConstMem(text.data(), int(text.size()));
		return std::make_unique<zin::audio::MML>(file, false);
	}

	// The next `frames` frames of the whole mix, made one device buffer at a time.
	static std::vector<float> render(int frames)
	{
		std::vector<float> out(size_t(frames), 0.0f);
		float buffer[buffer_frames];
		for (int done = 0; done < frames; done += buffer_frames) {
			zin::audio::internal::mix_into(buffer, buffer_frames);
			int n = std::min(buffer_frames, frames - done);
			std::copy(buffer, buffer + n, out.begin() + done);
		}
		return out;
	}

	// Plays the text once at full volume and renders it.
	static std::vector<float> play(const std::string &text, int frames, std::unique_ptr<zin::audio::MML> *keep_piece = nullptr)
	{
		auto p = piece(text);
		p->play(1.0f, false);
		std::vector<float> out = render(frames);
		if (keep_piece) {
			*keep_piece = std::move(p);
		}
		return out;
	}

};

// Index of the first frame at or after `from` whose magnitude is at least `level`; -1 if none.
inline int first_loud(const std::vector<float> &v, float level, int from = 0)
{
	for (size_t i = size_t(from); i < v.size(); i++) {
		if (std::fabs(v[i]) >= level) {
			return int(i);
		}
	}
	return -1;
}

// Index of the last frame whose magnitude is at least `level`; -1 if none.
inline int last_loud(const std::vector<float> &v, float level)
{
	for (size_t i = v.size(); i-- > 0;) {
		if (std::fabs(v[i]) >= level) {
			return int(i);
		}
	}
	return -1;
}

// Rising zero crossings in [from, to).
inline int rising_edges(const std::vector<float> &v, int from, int to)
{
	int n = 0;
	for (int i = from + 1; i < to; i++) {
		if (v[size_t(i) - 1] < 0.0f && v[size_t(i)] >= 0.0f) {
			n++;
		}
	}
	return n;
}

// On a clock other than the wall's (lock step's, or a test's own), which `pass` moves on a step:
// the mixer plays `sound` (`length_ms` long) through at once, two seconds of mix, while the clock
// stands, and its play ends when the clock has moved on by its length; a looping play never.
inline void ends_on_the_clock(zin::audio::Sound &sound, uint32_t length_ms, const std::function<bool()> &pass)
{
	sound.play(1.0f, false);
	const uint32_t started = zin::util::get_ticks();
	std::vector<float> mix(512);
	for (int frames = 0; frames < 2 * 44100; frames += 512) {
		zin::audio::internal::mix_into(mix.data(), 512);
	}
	while (zin::util::get_ticks() - started < length_ms) {
		ASSERT_FALSE(sound.is_done()) << "at " << zin::util::get_ticks() - started << " ms";
		ASSERT_TRUE(pass());
	}
	EXPECT_TRUE(sound.is_done()) << "at " << zin::util::get_ticks() - started << " ms";
	sound.play(1.0f, true);
	for (int i = 0; i < 70; i++) {
		ASSERT_TRUE(pass());
	}
	EXPECT_FALSE(sound.is_done()) << "a looping play never ends";
	sound.stop();
}

} // namespace audio_test
