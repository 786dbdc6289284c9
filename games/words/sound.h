// The game's sound: the click and error samples, each with up to eight playbacks at once, and the
// looped title music. Without an audio device every call does nothing.
#pragma once

#include "words/audio_device.h"

#include <string>
#include <vector>

namespace lexiflip {

constexpr int max_playbacks = 8;

struct Playback_State {
	bool playing = false;
	unsigned position = 0;
};

// The playback a new play takes: the first idle one, else the one furthest along (the earliest
// of equals).
int choose_playback(const std::vector<Playback_State> &states);

class Sound {
public:
	// `device` may be null: the game is then silent.
	explicit Sound(Audio_Device *device);
	~Sound();
	Sound(const Sound &) = delete;
	Sound &operator=(const Sound &) = delete;

	// Loads "click.wav", "error.wav" and remembers "puzzle.ogg", all from the working folder.
	void load(const std::string &folder = {});

	// Both samples sound whatever the sound switch says; callers check the switch for music.
	void play_click() { play_sample(click); }
	void play_error() { play_sample(error); }
	// Plays the music from its start, looped until stopped; the stream played before is freed.
	void start_music();
	void stop_music();

private:
	struct Sample {
		int id = -1;
		std::vector<int> playbacks;
	};

	void load_sample(Sample &sample, const std::string &path);
	void play_sample(Sample &sample);

	Audio_Device *device;
	Sample click;
	Sample error;
	std::string music_path;
	int music_stream = -1;
};

} // namespace lexiflip
