// Sampled sounds: a WAV or FLAC file loaded whole, converted where possible to the device rate,
// and played any number of times through instances that the mixer advances on the audio thread.
#pragma once

#include "audio/sound.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace zin::audio {

class Sample;

// One playing use of a sample, owned by the mixer's list while it is in there.
struct Sample_Instance {
	const SDL_AudioSpec *spec = nullptr;
	const uint8_t *data = nullptr;
	// Frames of the sample itself.
	uint32_t length = 0;
	// Device frames one run through the sample lasts.
	uint32_t stretched_length = 0;
	// Frames played so far on the stretched timeline.
	uint32_t position = 0;
	// Device frames still to wait before the first frame sounds.
	int32_t delay = 0;
	bool looping = false;
	float volume = 1.0f;
	Sample *sample = nullptr;
	int bits = 16;
	int bytes = 2;
	bool is_float = false, is_signed = true, is_big_endian = false;
	float min_sample = -32768.0f, max_sample = 32767.0f;
	// 1: music, which neither the effects pause nor the effects volume touches.
	int32_t is_music = 0;
	float master_volume = 1.0f;
	int channels = 1;
};

class Sample : public Sound {
public:
	// Loads "audio/samples/<name>" from the game data, or the file-system path `name`. A name
	// holding ".flac" anywhere is FLAC, anything else WAV. Throws `zin::util::Error`.
	explicit Sample(const std::string &name, bool is_path = false);
	~Sample() override;
	Sample(const Sample &) = delete;
	Sample &operator=(const Sample &) = delete;

	void play(float volume, bool loop) override;
	void play(bool loop) override;
	bool is_done() override;
	void stop() override;

	// Starts the sample afresh: instances of it already playing are removed first.
	void play(float volume, bool loop, int is_music);
	// Adds one more instance (the sample may sound many times at once), `delay` device frames
	// from now and lasting `length` device frames (0: its natural duration). Null while muted.
	Sample_Instance *play_stretched(float volume, unsigned int delay, unsigned int length, int is_music);
	void stop_all();
	static void stop_instance(Sample_Instance *instance);
	bool is_playing();
	void set_done(bool done);
	unsigned int get_length() const { return length; }
	int get_frequency() const { return spec ? spec->freq : 0; }
	const SDL_AudioSpec *get_spec() const { return spec; }
	// The caller holds the audio lock.
	void delete_instances();

private:
	Sample_Instance *make_instance(float volume, bool loop, int is_music) const;
	// The clock's end of a play lasting `frames` from now (read while the clock is not the wall's).
	void note_stepped_end(uint64_t frames, bool loop);
	void load_flac(SDL_RWops *file);
	void load_wav(SDL_RWops *file, const std::string &name);

	SDL_AudioSpec *spec = nullptr;
	uint8_t *data = nullptr;
	// `data` came from SDL_LoadWAV_RW and goes back with SDL_FreeWAV.
	bool data_is_wav_buffer = false;
	uint32_t length = 0;
	// While the clock is not the wall's (a test's lock step or its own clock) the game's clock, not
	// the mixer, tells when the latest play ends: the clock's reading then (never, while looping or
	// stopped).
	uint32_t stepped_end = UINT32_MAX;
	std::atomic<bool> done{false};
};

// Decodes a whole FLAC stream of 16-bit mono or stereo audio into a new array (delete[]) and
// fills `spec`. On failure answers null with the reason in `error_text`.
uint8_t *decode_flac(SDL_RWops *file, std::string &error_text, SDL_AudioSpec *spec);

} // namespace zin::audio
