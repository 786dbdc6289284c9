// Sound samples described in text, synthesised and written as 16-bit mono FLAC files. The
// description language (one command a line, blank lines and lines starting with "#" ignored;
// times in seconds, frequencies in Hz, levels 0..1):
//
//   sample <file.flac> <length> [peak]  begins a sample of that length at 44100 Hz; with a peak
//                                      the finished sound is scaled so its loudest point is there
//   tone <wave> <start> <length> <f0> <f1> <level> [options]
//                                      a wave (sine, square, saw, triangle) whose pitch glides
//                                      from f0 to f1 (evenly in octaves)
//   voice <start> <length> <f0> <f1> <level> <formant1> <formant2> [options]
//                                      a buzzing saw through two vowel resonances: a voice-like
//                                      "ah" (700 1200), "oh" (450 800), "oo" (300 870), "ee" (300 2300)
//   noise <start> <length> <level> <cutoff0> <cutoff1> [options]
//                                      white noise through a low-pass filter whose cutoff glides
//
// Options, as name=value: attack= and release= (fade in and out, seconds; 0.005 and 0.02 by
// default), decay= (the level falls by e every that many seconds; 0, none, by default),
// vibrato=<rate>:<depth> (pitch wobble, depth a fraction of the pitch), tremolo=<rate>:<depth>
// (level wobble), seed=<n> (the noise's start; every noise layer starts from its own seed, so
// files come out the same on every build).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct Synth_Sample {
	std::string file;
	int rate = 44100;
	std::vector<int16_t> frames;
};

// Renders every sample of `text`. Mistakes throw `zin::util::Error` with "<source_name>:<line>: ...".
std::vector<Synth_Sample> synthesise_samples(const std::string &text, const std::string &source_name);

// Writes one sample as a FLAC file (16-bit mono). Throws `zin::util::Error` when it can't.
void write_flac(const Synth_Sample &sample, const std::filesystem::path &path);

// Renders and writes every sample of `text` under `out_dir`; answers the files written.
std::vector<std::string> build_samples(const std::string &text, const std::string &source_name,
	const std::filesystem::path &out_dir);

} // namespace tools
