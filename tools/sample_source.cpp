// The sample description reader and its synthesiser: layers are mixed into a float buffer and
// turned into 16-bit frames once a sample is complete. Noise comes from a small generator of our
// own, seeded per layer, so the output depends on nothing but the text.
#include "sample_source.h"

#include "image_source.h"

#include "core/error.h"
#include "core/text.h"

#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

namespace tools {

namespace {

using zin::util::Error;

constexpr double pi = 3.14159265358979323846;

// An attack, release, decay or vibrato or tremolo rate of zero switches that effect off. With no
// options given, a layer still fades in over 5 ms and out over 20 ms.
struct Options {
	double attack = 0.005;
	double release = 0.02;
	double decay = 0.0;
	// The depth is a fraction of the pitch: 0.05 swings the frequency 5% either way at
	// vibrato_rate cycles per second.
	double vibrato_rate = 0.0, vibrato_depth = 0.0;
	double tremolo_rate = 0.0, tremolo_depth = 0.0;
	uint32_t seed = 1;
};

// A two-pole band-pass resonator (constant peak gain), for the voice's formants.
struct Resonator {
	// Coefficients are stored already divided by a0. x1 has no coefficient of its own; it is kept
	// so that it can become x2 on the next step.
	double a1 = 0, a2 = 0, b0 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0, b2 = 0;
	Resonator(double freq, double bandwidth, double rate)
	{
		// The bandwidth is in octaves. The formula divides by sin(w), so freq must lie strictly
		// between 0 and half the rate.
		const double w = 2 * pi * freq / rate, alpha = std::sin(w) * std::sinh(std::log(2.0) / 2 * bandwidth * w / std::sin(w));
		const double a0 = 1 + alpha;
		b0 = alpha / a0;
		b2 = -alpha / a0;
		a1 = -2 * std::cos(w) / a0;
		a2 = (1 - alpha) / a0;
	}
	double step(double x)
	{
		const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
		// The older values must be shifted before the newer ones are overwritten, or both delays
		// would hold the same value.
		x2 = x1;
		x1 = x;
		y2 = y1;
		y1 = y;
		return y;
	}
};

// The phase (0..1) of a wave whose pitch glides from f0 to f1 over the layer (evenly in
// octaves), wobbling with the layer's vibrato.
struct Glide {
	double f0, f1, length, rate;
	// Held by reference, so the Options must outlive the Glide; command() keeps both as locals of
	// the same branch.
	const Options &o;
	double phase = 0.0;

	double step(double t)
	{
		// Equal times give equal ratios: from 100 to 400 Hz, the halfway pitch is 200 Hz. Both
		// frequencies must be above zero.
		double f = f0 * std::pow(f1 / f0, t / length);
		if (o.vibrato_rate > 0) {
			f *= 1.0 + o.vibrato_depth * std::sin(2 * pi * o.vibrato_rate * t);
		}
		// Adding up per-frame steps keeps the wave continuous while the pitch moves; computing the
		// phase as f * t would make it jump. The step is added first, so the first frame returns f
		// / rate and not 0.
		phase = std::fmod(phase + f / rate, 1.0);
		return phase;
	}
};

class Reader {
public:
	explicit Reader(const std::string &source_name) : source_name(source_name) {}
	std::vector<Synth_Sample> run(const std::string &text);

private:
	[[noreturn]] void fail(const std::string &what) const
	{
		throw Error(source_name + ":" + std::to_string(line_number) + ": " + what);
	}
	void command(const std::vector<std::string> &words);
	void finish();
	double value(const std::string &word, double least, double most) const;
	Options options(const std::vector<std::string> &words, size_t from) const;
	// The level of a layer's envelope at time t (seconds) into a layer of that length.
	static double envelope(const Options &o, double t, double length);
	// The frame span of a layer, clipped to the sample; empty when it lies outside.
	std::pair<size_t, size_t> span(double start, double length) const;

	std::string source_name;
	int line_number = 0;
	std::vector<Synth_Sample> done;
	// The sample being mixed; empty until the first "sample" line and again after finish().
	std::optional<Synth_Sample> current;
	std::vector<double> mix;
	// The loudness finish() scales the mix to; 0 leaves the levels as they were mixed.
	double peak = 0.0;
};

std::vector<Synth_Sample> Reader::run(const std::string &text)
{
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);) {
		// Blank and comment lines are counted too, so that fail() reports the line as an editor
		// shows it.
		line_number++;
		std::vector<std::string> words = split_words(line);
		if (words.empty() || words[0][0] == '#') {
			continue;
		}
		command(words);
	}
	// No command closes the last sample, so the end of the text has to.
	finish();
	return done;
}

// The stages multiply, so in a layer shorter than attack plus release they overlap and full level
// is not reached. With an attack of 0.005, t = 0.001 gives 0.2.
double Reader::envelope(const Options &o, double t, double length)
{
	double level = 1.0;
	if (o.attack > 0 && t < o.attack) {
		level *= t / o.attack;
	}
	if (o.release > 0 && length - t < o.release) {
		level *= std::max(0.0, (length - t) / o.release);
	}
	if (o.decay > 0) {
		// The decay is a time constant: after that many seconds the level is down to about 0.37.
		level *= std::exp(-t / o.decay);
	}
	if (o.tremolo_rate > 0) {
		// Swings between 1 and 1 - depth, starting at 1, so tremolo only ever lowers the level.
		level *= 1.0 - o.tremolo_depth * 0.5 * (1.0 - std::cos(2 * pi * o.tremolo_rate * t));
	}
	return level;
}

// At a rate of 1000 with a mix of 1000 frames, start 0.75 and length 0.5 give 750 to 1250, clipped
// to 1000. Callers still pass the full length to the glide and envelope, so a clipped layer is cut
// off rather than squeezed. Needs a current sample.
std::pair<size_t, size_t> Reader::span(double start, double length) const
{
	const double rate = current->rate;
	const size_t size = mix.size();
	const size_t first = std::min(size, size_t(std::max(0.0, start * rate)));
	const size_t last = std::min(size, size_t(std::max(0.0, (start + length) * rate)));
	return {first, std::max(first, last)};
}

void Reader::command(const std::vector<std::string> &words)
{
	const std::string &verb = words[0];
	if (verb == "sample") {
		if (words.size() < 3 || words.size() > 4) {
			fail("sample takes a file, a length and a peak");
		}
		// Must run before peak and mix are replaced below, since the previous sample is finished
		// from them.
		finish();
		Synth_Sample s;
		s.file = words[1];
		const double length = value(words[2], 0.001, 60);
		peak = words.size() > 3 ? value(words[3], 0.01, 1) : 0.0;
		mix.assign(size_t(length * s.rate), 0.0);
		current = std::move(s);
		return;
	}
	if (!current) {
		fail(verb + " outside a sample");
	}
	const double rate = current->rate;
	if (verb == "tone") {
		if (words.size() < 7) {
			fail("tone takes a wave, a start, a length, two frequencies and a level");
		}
		const std::string &wave = words[1];
		if (wave != "sine" && wave != "square" && wave != "saw" && wave != "triangle") {
			fail("unknown wave " + wave);
		}
		const double start = value(words[2], 0, 60), length = value(words[3], 0.0001, 60);
		const double f0 = value(words[4], 1, 20000), f1 = value(words[5], 1, 20000), level = value(words[6], 0, 1);
		const Options o = options(words, 7);
		Glide glide{f0, f1, length, rate, o};
		const auto [first, last] = span(start, length);
		for (size_t i = first; i < last; i++) {
			const double t = double(i - first) / rate;
			const double phase = glide.step(t);
			double v = 0.0;
			if (wave == "sine") {
				v = std::sin(2 * pi * phase);
			}
			else if (wave == "square") {
				// Square and saw peak at 0.6 and 0.7 of the given level, while sine and triangle
				// reach all of it.
				v = phase < 0.5 ? 0.6 : -0.6;
			}
			else if (wave == "saw") {
				v = (2 * phase - 1) * 0.7;
			}
			else {
				v = 4 * std::abs(phase - 0.5) - 1;
			}
			mix[i] += v * level * envelope(o, t, length);
		}
	}
	else if (verb == "voice") {
		if (words.size() < 8) {
			fail("voice takes a start, a length, two frequencies, a level and two formants");
		}
		const double start = value(words[1], 0, 60), length = value(words[2], 0.0001, 60);
		const double f0 = value(words[3], 20, 5000), f1 = value(words[4], 20, 5000), level = value(words[5], 0, 1);
		Resonator r1(value(words[6], 100, 8000), 0.6, rate), r2(value(words[7], 100, 8000), 0.6, rate);
		const Options o = options(words, 8);
		Glide glide{f0, f1, length, rate, o};
		const auto [first, last] = span(start, length);
		for (size_t i = first; i < last; i++) {
			const double t = double(i - first) / rate;
			// A plain saw feeds both resonators side by side; their outputs are summed, the first
			// weighted more. The resonators carry state from frame to frame, so each layer builds
			// its own pair.
			const double source = 2 * glide.step(t) - 1;
			const double v = r1.step(source) * 1.6 + r2.step(source) * 1.0;
			mix[i] += v * level * envelope(o, t, length);
		}
	}
	else if (verb == "noise") {
		if (words.size() < 6) {
			fail("noise takes a start, a length, a level and two cut-off frequencies");
		}
		const double start = value(words[1], 0, 60), length = value(words[2], 0.0001, 60);
		const double level = value(words[3], 0, 1), c0 = value(words[4], 10, 22000), c1 = value(words[5], 10, 22000);
		const Options o = options(words, 6);
		// Depends on the seed alone, so two noise layers with the same seed, or with none, draw
		// the same random sequence. Unsigned arithmetic wraps, which the generator relies on.
		uint32_t state = o.seed * 2654435761u + 12345u;
		double low = 0.0;
		const auto [first, last] = span(start, length);
		for (size_t i = first; i < last; i++) {
			const double t = double(i - first) / rate;
			state = state * 1664525u + 1013904223u;
			// The top 24 bits give a value from -1 up to but not including 1.
			const double white = double(state >> 8) / double(1 << 24) * 2 - 1;
			const double cutoff = c0 * std::pow(c1 / c0, t / length);
			// One-pole low-pass: k stays between 0 and 1, and a higher cut-off lets low follow the
			// white noise more closely. The cut-off glides from c0 to c1 evenly in octaves, like a
			// tone's pitch.
			const double k = 1 - std::exp(-2 * pi * cutoff / rate);
			low += k * (white - low);
			mix[i] += low * level * envelope(o, t, length) * 1.5;
		}
	}
	else {
		fail("unknown command " + verb);
	}
}

// Reads name=value words from index from onwards; a repeated option overrides the earlier one.
Options Reader::options(const std::vector<std::string> &words, size_t from) const
{
	Options o;
	for (size_t i = from; i < words.size(); i++) {
		const std::string &w = words[i];
		const size_t eq = w.find('=');
		if (eq == std::string::npos) {
			fail("not an option: " + w);
		}
		const std::string name = w.substr(0, eq), v = w.substr(eq + 1);
		// Splits "5:0.3" into rate 5 and depth 0.3. A second colon stays in the depth and is
		// rejected by value().
		auto pair = [&](double &rate, double &depth) {
			const size_t colon = v.find(':');
			if (colon == std::string::npos) {
				fail(name + " takes a rate and a depth: " + w);
			}
			rate = value(v.substr(0, colon), 0, 100);
			depth = value(v.substr(colon + 1), 0, 1);
		};
		if (name == "attack") {
			o.attack = value(v, 0, 60);
		}
		else if (name == "release") {
			o.release = value(v, 0, 60);
		}
		else if (name == "decay") {
			o.decay = value(v, 0, 60);
		}
		else if (name == "vibrato") {
			pair(o.vibrato_rate, o.vibrato_depth);
		}
		else if (name == "tremolo") {
			pair(o.tremolo_rate, o.tremolo_depth);
		}
		else if (name == "seed") {
			// A fraction is dropped: 2.7 becomes seed 2.
			o.seed = uint32_t(value(v, 0, 1e9));
		}
		else {
			fail("unknown option " + name);
		}
	}
	return o;
}

double Reader::value(const std::string &word, double least, double most) const
{
	char *end = nullptr;
	const double v = std::strtod(word.c_str(), &end);
	// The whole word must be a number, so "1.5s" fails. An empty word needs its own test, as
	// strtod would leave end at the terminator and yield 0. The range test is written negated so
	// that NaN fails as well.
	if (word.empty() || *end != 0 || !(v >= least && v <= most)) {
		fail(zin::util::string_format("not a number from %g to %g: ", least, most) + word);
	}
	return v;
}

// Turns the mix into 16-bit frames and moves the sample to done. Without a current sample it does
// nothing, which covers the first "sample" line and a text with no samples.
void Reader::finish()
{
	if (!current) {
		return;
	}
	double loudest = 0.0;
	for (double v : mix) {
		loudest = std::max(loudest, std::abs(v));
	}
	// A peak of 0.8 over a loudest value of 1.6 scales by 0.5. A silent mix keeps scale 1,
	// avoiding a division by zero.
	const double scale = peak > 0 && loudest > 0 ? peak / loudest : 1.0;
	current->frames.reserve(mix.size());
	for (double v : mix) {
		// Clamping matters when no peak is given, since summed layers can pass 1 and would
		// overflow int16_t.
		current->frames.push_back(int16_t(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767.0)));
	}
	done.push_back(std::move(*current));
	current.reset();
}

} // namespace

std::vector<Synth_Sample> synthesise_samples(const std::string &text, const std::string &source_name)
{
	return Reader(source_name).run(text);
}

void write_flac(const Synth_Sample &sample, const std::filesystem::path &path)
{
	FLAC__StreamEncoder *encoder = FLAC__stream_encoder_new();
	if (!encoder) {
		throw Error("FLAC encoder could not be made");
	}
	// These settings must be made before the encoder is initialised; the first failure skips the
	// remaining calls.
	bool ok = FLAC__stream_encoder_set_channels(encoder, 1) && FLAC__stream_encoder_set_bits_per_sample(encoder, 16) &&
		FLAC__stream_encoder_set_sample_rate(encoder, unsigned(sample.rate)) &&
		FLAC__stream_encoder_set_compression_level(encoder, 5) &&
		FLAC__stream_encoder_set_total_samples_estimate(encoder, sample.frames.size());
	ok = ok && FLAC__stream_encoder_init_file(encoder, path.string().c_str(), nullptr, nullptr) ==
			FLAC__STREAM_ENCODER_INIT_STATUS_OK;
	std::vector<FLAC__int32> block;
	for (size_t i = 0; ok && i < sample.frames.size(); i += 4096) {
		const size_t n = std::min<size_t>(4096, sample.frames.size() - i);
		// The encoder takes 32-bit integers, so frames are widened block by block: 10000 frames go
		// out as 4096, 4096 and 1808.
		block.assign(sample.frames.begin() + long(i), sample.frames.begin() + long(i + n));
		ok = FLAC__stream_encoder_process_interleaved(encoder, block.data(), unsigned(n));
	}
	// finish stands before && ok so that it runs even after an earlier failure; the encoder is
	// then deleted before the throw below.
	ok = FLAC__stream_encoder_finish(encoder) && ok;
	FLAC__stream_encoder_delete(encoder);
	if (!ok) {
		throw Error("could not write " + path.string());
	}
}

// The whole text is synthesised before the first file is written, so a mistake in it leaves no
// output. A rejected name or failed write stops the loop but leaves earlier files in place.
// Returns the names relative to out_dir, with forward slashes.
std::vector<std::string> build_samples(const std::string &text, const std::string &source_name,
	const std::filesystem::path &out_dir)
{
	std::vector<std::string> written;
	for (const Synth_Sample &s : synthesise_samples(text, source_name)) {
		const std::filesystem::path rel(s.file);
		// Checked before joining, because joining an absolute path would discard out_dir.
		if (!stays_inside_output(s.file)) {
			throw Error(source_name + ": output names stay inside the output folder: " + s.file);
		}
		const std::filesystem::path path = out_dir / rel;
		std::error_code ec;
		// The error code is not examined; if the folder is missing, write_flac() fails to open the
		// file and throws.
		std::filesystem::create_directories(path.parent_path(), ec);
		write_flac(s, path);
		written.push_back(rel.generic_string());
	}
	return written;
}

} // namespace tools
