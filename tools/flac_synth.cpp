// flac_synth: short sound samples synthesised from a text description and written as 16-bit
// mono FLAC files at 44100 Hz through libFLAC's encoder. The same description always gives the
// same files.
//   flac_synth <source.txt> <output folder>
//
// One command a line; blank lines and lines starting with "#" are ignored; times in seconds,
// frequencies in Hz, levels 0..1:
//   sample <file.flac> <length> [peak]   begins a sample (the file under the output folder); with
//                                        a peak the finished sound is scaled to reach it
//   tone <wave> <start> <length> <f0> <f1> <level> [options]
//                                        sine, square, saw or triangle gliding from f0 to f1
//   noise <start> <length> <level> <cutoff0> <cutoff1> [options]
//                                        white noise through a low-pass whose cutoff glides
// Options: attack=<s> and release=<s> (fades, 0.005 and 0.02 by default), decay=<s> (the level
// falls by e every that many seconds), seed=<n> (the noise's start).
#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr double two_pi = 2 * std::numbers::pi;

struct Sample {
	std::string file;
	double peak = 0;
	std::vector<double> frames;
};

struct Layer {
	double start = 0, length = 0, level = 0;
	double attack = 0.005, release = 0.02, decay = 0;
	uint32_t seed = 1;
};

// The envelope of a layer at t seconds from its start.
double envelope(const Layer &l, double t)
{
	double e = l.level;
	if (l.attack > 0 && t < l.attack) {
		e *= t / l.attack;
	}
	if (l.release > 0 && t > l.length - l.release) {
		e *= std::max(0.0, (l.length - t) / l.release);
	}
	if (l.decay > 0) {
		e *= std::exp(-t / l.decay);
	}
	return e;
}

void read_options(std::istringstream &words, Layer &layer)
{
	std::string option;
	while (words >> option) {
		const size_t eq = option.find('=');
		if (eq == std::string::npos) {
			throw std::runtime_error("option without a value: " + option);
		}
		const std::string name = option.substr(0, eq);
		const double value = std::stod(option.substr(eq + 1));
		if (name == "attack") {
			layer.attack = value;
		}
		else if (name == "release") {
			layer.release = value;
		}
		else if (name == "decay") {
			layer.decay = value;
		}
		else if (name == "seed") {
			layer.seed = static_cast<uint32_t>(value);
		}
		else {
			throw std::runtime_error("unknown option: " + name);
		}
	}
}

double wave(const std::string &kind, double phase)
{
	const double p = phase - std::floor(phase);
	if (kind == "sine") {
		return std::sin(two_pi * p);
	}
	if (kind == "square") {
		return p < 0.5 ? 1 : -1;
	}
	if (kind == "saw") {
		return 2 * p - 1;
	}
	if (kind == "triangle") {
		return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
	}
	throw std::runtime_error("unknown wave: " + kind);
}

template <typename Voice>
void mix(Sample &s, const Layer &l, Voice voice)
{
	const int first = static_cast<int>(l.start * rate);
	const int count = static_cast<int>(l.length * rate);
	for (int i = 0; i < count && first + i < static_cast<int>(s.frames.size()); i++) {
		const double t = static_cast<double>(i) / rate;
		s.frames[first + i] += envelope(l, t) * voice(t, t / l.length);
	}
}

void add_tone(Sample &s, std::istringstream &words)
{
	std::string kind;
	double f0, f1;
	Layer l;
	words >> kind >> l.start >> l.length >> f0 >> f1 >> l.level;
	read_options(words, l);
	double phase = 0;
	mix(s, l, [&](double, double x) {
		phase += f0 * std::pow(f1 / f0, x) / rate; // evenly in octaves
		return wave(kind, phase);
	});
}

void add_noise(Sample &s, std::istringstream &words)
{
	double c0, c1;
	Layer l;
	words >> l.start >> l.length >> l.level >> c0 >> c1;
	read_options(words, l);
	uint32_t state = l.seed ? l.seed : 1;
	double low = 0;
	mix(s, l, [&](double, double x) {
		state ^= state << 13; // xorshift: the same noise on every build
		state ^= state >> 17;
		state ^= state << 5;
		const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
		const double cutoff = c0 * std::pow(c1 / c0, x);
		const double a = 1 - std::exp(-two_pi * cutoff / rate);
		low += a * (white - low);
		return low;
	});
}

std::vector<Sample> parse(std::istream &in)
{
	std::vector<Sample> samples;
	std::string line;
	for (int number = 1; std::getline(in, line); number++) {
		std::istringstream words(line);
		std::string command;
		if (!(words >> command) || command[0] == '#') {
			continue;
		}
		try {
			if (command == "sample") {
				Sample s;
				double length;
				words >> s.file >> length;
				words >> s.peak;
				s.frames.assign(static_cast<size_t>(length * rate), 0.0);
				samples.push_back(std::move(s));
			}
			else if (samples.empty()) {
				throw std::runtime_error("no sample begun");
			}
			else if (command == "tone") {
				add_tone(samples.back(), words);
			}
			else if (command == "noise") {
				add_noise(samples.back(), words);
			}
			else {
				throw std::runtime_error("unknown command: " + command);
			}
		}
		catch (std::exception &e) {
			throw std::runtime_error("line " + std::to_string(number) + ": " + e.what());
		}
	}
	return samples;
}

void write_flac(const Sample &s, const std::filesystem::path &path)
{
	std::filesystem::create_directories(path.parent_path());
	double loudest = 0;
	for (double f : s.frames) {
		loudest = std::max(loudest, std::fabs(f));
	}
	const double gain = s.peak > 0 && loudest > 0 ? s.peak / loudest : 1.0;
	std::vector<FLAC__int32> pcm;
	for (double f : s.frames) {
		pcm.push_back(static_cast<FLAC__int32>(std::lround(std::clamp(f * gain, -1.0, 1.0) * 32767)));
	}
	FLAC__StreamEncoder *encoder = FLAC__stream_encoder_new();
	FLAC__stream_encoder_set_channels(encoder, 1);
	FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
	FLAC__stream_encoder_set_sample_rate(encoder, rate);
	FLAC__stream_encoder_set_compression_level(encoder, 5);
	FLAC__stream_encoder_set_total_samples_estimate(encoder, pcm.size());
	bool ok = FLAC__stream_encoder_init_file(encoder, path.c_str(), nullptr, nullptr) ==
		FLAC__STREAM_ENCODER_INIT_STATUS_OK;
	ok = ok && FLAC__stream_encoder_process_interleaved(encoder, pcm.data(), static_cast<unsigned>(pcm.size()));
	ok = FLAC__stream_encoder_finish(encoder) && ok;
	FLAC__stream_encoder_delete(encoder);
	if (!ok) {
		throw std::runtime_error("could not write " + path.string());
	}
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: flac_synth <source.txt> <output folder>\n");
		return 2;
	}
	try {
		std::ifstream in(argv[1]);
		if (!in) {
			throw std::runtime_error("cannot open the source");
		}
		for (const Sample &s : parse(in)) {
			write_flac(s, std::filesystem::path(argv[2]) / s.file);
		}
	}
	catch (std::exception &e) {
		std::fprintf(stderr, "flac_synth: %s: %s\n", argv[1], e.what());
		return 1;
	}
	return 0;
}
