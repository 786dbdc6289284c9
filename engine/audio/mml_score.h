// What the MML loader hands to the tracks it makes: the keyframes, per-note curve selections and
// tables one track plays from. A track and its echo copies share one score, read-only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zin::audio {

struct Sample_Instance;

namespace internal {

enum Wave_Type { WAVE_PULSE = 0, WAVE_NOISE = 1, WAVE_SAW = 2, WAVE_SINE = 3, WAVE_TRIANGLE = 4, WAVE_NOISE2 = 5 };

// Echo tracks one piece holds at once, at most: far more than real reverb needs (even a looping
// piece whose passes overlap), yet a text full of reverb marks can't swamp the audio thread.
constexpr size_t max_echo_tracks = 512;

struct Reverb_Type {
	int count = 0;
	int kind = 0;
	// Milliseconds from the note to the last echo.
	int span = 0;
	// Volumes of the first and last echo, 0..255.
	int first = 0;
	int last = 0;
};

struct Wav_Start {
	// Index into the piece's samples.
	int sample = 0;
	int start = 0;
	// 0: the sample's natural length.
	int length = 0;
	Sample_Instance *instance = nullptr;
	float volume = 1.0f;
};

// (time in frames, value), in time order.
using Keys = std::vector<std::pair<int, float>>;
using Curves = std::vector<std::vector<float>>;

struct Score {
	Keys volume_keys;
	Keys volume_offset_keys;
	Keys duty_keys;
	// One entry per note or rest of the track: the curve it bends along, -1 for none.
	std::vector<int> pitch_curve_of_note;
	std::vector<int> pitch_offset_curve_of_note;
	// The piece's tables, shared by all its tracks.
	std::shared_ptr<const Curves> pitch_curves;
	std::shared_ptr<const Curves> pitch_offset_curves;
	std::shared_ptr<const std::vector<Reverb_Type>> reverbs;
};

} // namespace internal

} // namespace zin::audio
