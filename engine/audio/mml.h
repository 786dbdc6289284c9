// Pieces of music and sound effects written in the music macro language (MML): loading, playing
// through the mixer, and the class-wide state every piece shares.
#pragma once

#include "audio/mml_score.h"
#include "audio/sound.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zin::audio {

class Sample;

class MML : public Sound {
public:
	using Wave_Type = internal::Wave_Type;
	using Reverb_Type = internal::Reverb_Type;
	using Wav_Start = internal::Wav_Start;
	class Track;

	// Class-wide tables and the piece mix buffer; run by the audio module's start and end.
	static void static_start();
	static void static_stop();
	static void pause_all();
	// Adds every playing piece into `buffer` (`frames` frames); the caller holds the audio lock.
	// Answers the most frames any track went through.
	static int mix(float *buffer, int frames, bool sfx_paused);

	// Loads "audio/mml/<name>" from the game data, or the file-system path `name`. Throws
	// `zin::util::FileNotFoundError` for missing data and `zin::util::LoadError` otherwise.
	explicit MML(const std::string &name, bool is_path = false);
	// Loads from an open stream, which the piece closes.
	MML(SDL_RWops *file, bool is_path);
	~MML() override;
	MML(const MML &) = delete;
	MML &operator=(const MML &) = delete;

	// Starts (or restarts) the piece at a volume shared among its tracks.
	void play(float volume, bool loop) override;
	// Plays at the effects volume.
	void play(bool loop) override;
	bool is_done() override;
	// Stops and rewinds.
	void stop() override;
	// Silences the piece, keeping its place for the next play.
	void pause();
	bool is_playing();
	void set_master_volume(float volume);
	float get_master_volume();
	// When false, pausing the game's sound effects leaves this piece playing.
	void set_pause_with_sfx(bool pause);
	bool get_pause_with_sfx() const { return pause_with_sfx; }
	std::string get_name() const { return name; }

	// For tests and tools: the main tracks in letter order and the echo tracks of the moment.
	const std::vector<Track *> &get_tracks() const { return tracks; }
	const std::vector<Track *> &get_extra_tracks() const { return extra_tracks; }

private:
	friend class Track;
	void load(SDL_RWops *file, bool is_path);
	void free_everything();
	void mix_piece(float *tmp, float *buffer, int frames, bool sfx_paused, int &most);

	std::vector<Track *> tracks;
	std::vector<Track *> extra_tracks;
	std::vector<Sample *> samples;
	std::string name;
	bool pause_with_sfx = true;
	// Milliseconds a play lasts: every main track ends with the longest.
	uint32_t length_ms = 0;
	// While the clock is not the wall's (a test's lock step or its own clock) the game's clock, not
	// the mixer, tells when the latest play ends: the clock's reading then (never while looping, paused or stopped). A pause
	// keeps what was left of the play, and the next play goes on with that much.
	uint32_t stepped_end = UINT32_MAX;
	std::optional<uint32_t> stepped_left;
};

namespace internal {

// The class-wide state the tracks share while they play.
struct MML_Globals {
	int randomness[8192];
	float noise_i = 0.0f;
	float noise2_i = 1.0f;
	float noise_skip = 1.0f;
	int channels = 1;
	// The developer switch "+mml_loops", read at audio start: whether it was given and its count,
	// and the main-track passes left of the piece loaded last before the game quits.
	bool use_mml_loops = false;
	int mml_loops_asked = 0;
	int mml_loops = 0;
	int num_tracks = 0;
};

extern MML_Globals mml_globals;

} // namespace internal

} // namespace zin::audio
