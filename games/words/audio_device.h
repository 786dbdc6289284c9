// The seam between the game's sound rules and the machine's audio: samples with playbacks that
// can run side by side, and decoded music streams. The program uses Allegro's audio addons
// behind it; tests use a recording stand-in.
#pragma once

#include <memory>
#include <string>

namespace lexiflip {

class Audio_Device {
public:
	virtual ~Audio_Device() = default;

	// A loaded sample, or -1 when the file cannot be read.
	virtual int load_sample(const std::string &path) = 0;
	// A new playback channel of a loaded sample, or -1.
	virtual int create_playback(int sample) = 0;
	virtual bool is_playing(int playback) = 0;
	// How far the playback is, in sample frames.
	virtual unsigned position(int playback) = 0;
	// Plays the channel from its start, cutting off what it was playing.
	virtual void restart(int playback) = 0;

	// A music stream decoded from the file, or -1 when it cannot be opened.
	virtual int open_stream(const std::string &path) = 0;
	virtual void play_stream(int stream) = 0;
	// Stops the stream and rewinds it to its start.
	virtual void stop_stream(int stream) = 0;
	virtual void close_stream(int stream) = 0;
};

// Installs Allegro's audio on the default output at 44100 Hz; null when there is no usable
// audio output, in which case the game runs silent.
std::unique_ptr<Audio_Device> open_allegro_audio();

} // namespace lexiflip
