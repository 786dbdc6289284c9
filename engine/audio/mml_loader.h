// Reading MML text into what the tracks of a piece play from: each track's text, and the
// time-based parts of the language (keyframes, per-note curve selections, sample triggers)
// baked by walking every track line once with a clock in frames.
#pragma once

#include "audio/mml_score.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace zin::audio {

// Removes, in every list, each keyframe equal to the one before it in time and value.
void remove_dups(const std::vector<internal::Keys *> &lists);

namespace internal {

// Definition numbers past this are ignored: a table is never grown beyond it.
constexpr int max_definition_number = 1023;
// Echoes per reverb definition, at most.
constexpr int max_echoes = 32;
// Milliseconds from a note to its last echo, at most.
constexpr int max_reverb_span = 60000;

struct Loaded_Track {
	std::string text;
	Score score;
	// Frames from the track's start to the end of its last note.
	int clock = 0;
};

struct Loaded_MML {
	// One per track letter from A up to the highest used.
	std::vector<Loaded_Track> tracks;
	// Every sample trigger of the piece, in file order; track A plays them all.
	std::vector<Wav_Start> wav_starts;
	// Names of the "@S" samples by number; empty where none is defined.
	std::vector<std::string> sample_names;
	int longest = 0;
};

// Reads the whole stream at `rate` frames per second (the stream stays open).
Loaded_MML parse_mml(SDL_RWops *file, int rate);

} // namespace internal

} // namespace zin::audio
