// The engine's audio module: the one output device, the one audio lock and the mixer that runs on
// SDL's audio thread, plus the engine's current music. Every count of samples here is a count of
// frames at the device frequency.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace zin::audio {

struct Sample_Instance;

// Empties the list of playing sample instances and clears the effect pause flag.
bool static_start();
// Opens the device (unless "mute") with the mixing callback on SDL's audio thread. False when the
// device cannot be opened; the game then runs silent.
bool start();
// Stops everything, closes the device and frees the mixer.
void end();

// Hands the effect volume (`zin::plinth::sfx_volume`, owned by the main thread, where the
// configuration and the games change it) to the mixer, which never reads the setting itself.
// The front end calls it once per logic tick; `start` calls it too.
void publish_volumes();

// While on, sound effects (and MML pieces that pause with them) stand still.
void pause_sfx(bool paused);
int millis_to_samples(int millis);
// A frequency of -1 means the device frequency.
int samples_to_millis(int samples, int frequency = -1);

// Makes the named piece ("audio/mml/" + name) the looping music; asking for the music that
// already plays changes nothing.
void play_music(const std::string &name);
void stop_music();
void pause_music();

// True once the developer switch "+mml_loops" has counted all its passes: the main loop should
// then quit (the audio thread only asks, it never ends the process).
bool mml_loops_finished();

namespace internal {

struct Audio_Context {
	// No device is open: every sound operation does nothing.
	bool mute = true;
	SDL_mutex *mutex = nullptr;
	SDL_AudioSpec device_spec{};
	// Owned; in the order they were added.
	std::vector<Sample_Instance *> playing_samples;
};

extern Audio_Context audio_context;

// Holds the one recursive audio lock for a scope (nothing while the module has no lock).
class Audio_Lock {
public:
	Audio_Lock();
	~Audio_Lock();
	Audio_Lock(const Audio_Lock &) = delete;
	Audio_Lock &operator=(const Audio_Lock &) = delete;
};

bool sfx_paused();
// Whether an output device is open (SDL's audio thread may be running the callback).
bool device_open();

// Starts the module as `start` does with a device of this shape, but opens no device: the mix is
// then made only by `mix_into`, so tests get exact buffers. `end` stops it as usual.
void start_without_device(int frequency, int frames, int channels, SDL_AudioFormat format);
// Runs the mixing callback once into `stream` (`bytes` long, in the device format), under the
// audio lock, exactly as SDL's audio thread would.
void mix_into(unsigned char *stream, int bytes);
// The float form for a 32-bit float device: `frames` frames of every channel.
void mix_into(float *out, int frames);

// Asks the main loop to quit (used by "+mml_loops" from the audio thread).
void request_quit();

} // namespace internal

} // namespace zin::audio
