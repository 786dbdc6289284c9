// Playing one MML track: commands and notes read while playing, sample triggers, echo copies
// for reverb, and the synthesis of each frame (wave, envelopes, pitch curves, release fade,
// buzz). Everything but construction runs with the audio lock held.
#include "audio/mml_track.h"
#include "audio/audio.h"
#include "audio/curve.h"
#include "audio/mml_text.h"
#include "audio/sample.h"

#include "core/plinth_state.h"
#include "core/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace zin::audio {

using internal::mml_globals;

namespace {

// The remainder of x divided by 1, with the sign of x. Phases are almost always well inside the
// range where the integer conversion truncates exactly (and faster than std::trunc).
inline double frac(double x)
{
	if (x >= 0.0 && x < 4.0e18) {
		return x - double(int64_t(x));
	}
	return x - std::trunc(x);
}

// The frames of one noise period at a frequency (of no use at or below 0).
inline float noise_period(float frequency)
{
	return frequency > 0.0f ? 44100.0f / frequency : 0.0f;
}

// The waves that depend on their phase alone; any unknown wave is silent.
inline float wave_value(int wave, float phase, float duty)
{
	switch (wave) {
		case internal::WAVE_PULSE: return phase < duty ? 1.0f : -1.0f;
		case internal::WAVE_SAW: return 2.0f * phase - 1.0f;
		case internal::WAVE_SINE: return float(std::sin(2.0 * 3.141592653589793 * phase));
		case internal::WAVE_TRIANGLE: return 4.0f * (1.0f - std::fabs(phase - 0.5f)) - 3.0f;
		default: return 0.0f;
	}
}

bool is_noise(int wave)
{
	return wave == internal::WAVE_NOISE || wave == internal::WAVE_NOISE2;
}

// Reverb curves have no Catmull-Rom kind.
int reverb_curve_kind(int kind)
{
	return kind == internal::CURVE_HERMITE ? internal::CURVE_LINEAR : kind;
}

} // namespace

MML::Track::Track(int type, const std::string &text, std::shared_ptr<const internal::Score> score, int tail_length,
	std::vector<Wav_Start> wav_starts, unsigned start_delay, MML *mml) :
	type(type), text(text), score(std::move(score)), tail_length(tail_length), wav_starts(std::move(wav_starts)), mml(mml),
	start_delay(start_delay), is_echo(text.find("@X") != std::string::npos)
{
	reset(0);
}

MML::Track::~Track()
{
	stop_wavs();
}

void MML::Track::set_master_volume(float share, float master)
{
	volume_share = share;
	master_volume = master;
}

void MML::Track::stop_wavs()
{
	for (Wav_Start &w : wav_starts) {
		if (w.instance) {
			Sample::stop_instance(w.instance);
			w.instance = nullptr;
		}
	}
}

void MML::Track::start_wavs(int offset, int from)
{
	for (Wav_Start &w : wav_starts) {
		if (w.start < from || w.sample < 0 || size_t(w.sample) >= mml->samples.size() || mml->samples[w.sample] == nullptr) {
			continue;
		}
		if (w.instance) {
			Sample::stop_instance(w.instance);
		}
		w.instance = mml->samples[w.sample]->play_stretched(
			w.volume * echo_volume, unsigned(std::max(0, offset + w.start - from)), unsigned(std::max(0, w.length)), pause_with_sfx ? 0 : 1);
		if (w.instance) {
			w.instance->master_volume = master_volume;
		}
	}
}

void MML::Track::set_sample_volumes(float master)
{
	for (Wav_Start &w : wav_starts) {
		if (w.instance) {
			w.instance->master_volume = master;
		}
	}
}

void MML::Track::play(bool loop_flag)
{
	if (playing) {
		stop();
	}
	done = false;
	loop = loop_flag;
	playing = true;
	stop_wavs();
	start_wavs(0, clock);
}

void MML::Track::stop()
{
	playing = false;
	reset(0);
}

void MML::Track::pause()
{
	playing = false;
	stop_wavs();
}

void MML::Track::reset(unsigned offset)
{
	stop_wavs();
	if (playing) {
		start_wavs(int(offset), 0);
	}
	clock = -int(start_delay);
	retrigger = 0;
	volume_curve_kind = pitch_curve_kind = duty_curve_kind = 0;
	note_index = 0;
	volume_cursor = volume_offset_cursor = duty_cursor = Key_Cursor{};
	text_pos = 0;
	buzz_factor = 0;
	buzz_type = 0;
	octave = 4;
	default_length = 4;
	tempo = 120;
	sample_selected = -1;
	buzz_volume = 1.0f / 255.0f;
	no_fade = false;
	level = 1.0f;

	note = next_note();
	note_length = notelength(note);

	pitch_run = Curve_Run{};
	offset_run = Curve_Run{};
	noise_value = noise2_value = 0.0f;
	fade_length = 0.0f;
	note_pos = 0;
	last_x = 0.0f;
	done = in_tail = fading = false;

	if (!is_echo) {
		make_echoes(offset);
	}
}

void MML::Track::make_echoes(unsigned offset)
{
	const auto &reverbs = *score->reverbs;
	std::vector<Track *> &echoes = mml->extra_tracks;
	size_t before = echoes.size();
	for (size_t r = 0; r < reverbs.size() && echoes.size() < internal::max_echo_tracks; r++) {
		std::string mark = "@R" + util::itos(int(r));
		if (reverbs[r].count <= 0 || text.find(mark) == std::string::npos) {
			continue;
		}
		// Only the notes between "@R r" marks sound in the echo; the rest of the text stays
		// so that the echo keeps the timing and commands of this track.
		std::string echo_text = text;
		bool on = false;
		for (size_t i = 0; i < text.size(); i++) {
			char c = text[i];
			if (c == '@' && i + 2 < text.size() && text[i + 1] == 'R' && std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
				if (std::atoi(text.c_str() + i + 2) == int(r)) {
					on = !on;
				}
			}
			if (!on && internal::is_note_letter(c)) {
				echo_text[i] = 'r';
			}
			if (c == 'R' && i > 0 && text[i - 1] == '@' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
				echo_text[i] = 'X';
			}
		}
		const Reverb_Type &rev = reverbs[r];
		int kind = reverb_curve_kind(rev.kind);
		for (int k = 1; k <= rev.count && echoes.size() < internal::max_echo_tracks; k++) {
			// Delays step from 0 towards the span over count + 1 steps, skipping the first.
			int delay = int(internal::curve_value(kind, 0.0f, 0.0f, float(rev.span), float(rev.span), k + 1, rev.count + 1));
			float volume = internal::curve_value(kind, float(rev.first), float(rev.first), float(rev.last), float(rev.last), k, rev.count);
			unsigned echo_delay = unsigned(std::max(0, int(float(plinth::samplerate / 1000.0 * delay)))) + offset;
			auto echo = new Track(type, echo_text, score, 0, {}, echo_delay, mml);
			echo->echo_volume = volume / 255.0f;
			echo->pause_with_sfx = mml->pause_with_sfx;
			echoes.push_back(echo);
			if (playing) {
				echo->done = false;
				echo->loop = false;
				echo->playing = true;
			}
		}
	}
	// Every echo of the piece shares this track's volume equally.
	if (echoes.size() > before) {
		float share = master_volume / float(echoes.size());
		for (Track *t : echoes) {
			t->set_master_volume(share, master_volume);
		}
	}
}

std::string MML::Track::next_note()
{
	for (;;) {
		std::string tok = token(text.c_str(), &text_pos);
		if (tok.empty()) {
			return tok;
		}
		char c = tok[0];
		if (internal::is_note_letter(c) || c == 'r') {
			return tok;
		}
		int n1 = internal::number_at(tok, 1);
		switch (c) {
			case '<': octave = std::min(10, octave + 1); break;
			case '>': octave = std::max(0, octave - 1); break;
			case 'o': octave = std::clamp(n1, 0, 10); break;
			case 'l': default_length = n1 > 0 ? n1 : default_length; break;
			case 't': tempo = n1 > 0 ? n1 : tempo; break;
			case 'm': level = float(n1) / 255.0f; break;
			case '@': {
				auto starts = [&](const char *prefix) { return tok.rfind(prefix, 0) == 0; };
				if (starts("@TYPE")) {
					type = internal::number_at(tok, 5);
				}
				else if (starts("@CV")) {
					volume_curve_kind = internal::number_at(tok, 3);
				}
				else if (starts("@CP")) {
					pitch_curve_kind = internal::number_at(tok, 3);
				}
				else if (starts("@CD")) {
					duty_curve_kind = internal::number_at(tok, 3);
				}
				else if (starts("@RT")) {
					retrigger = internal::number_at(tok, 3);
				}
				else if (starts("@S")) {
					int n = internal::number_at(tok, 2);
					sample_selected = n == sample_selected ? -1 : n;
				}
				else if (starts("@BF")) {
					buzz_factor = internal::number_at(tok, 3);
				}
				else if (starts("@BTYPE")) {
					buzz_type = internal::number_at(tok, 6);
				}
				else if (starts("@BV")) {
					buzz_volume = float(internal::number_at(tok, 3)) / 255.0f;
				}
				else if (starts("@F")) {
					no_fade = internal::number_at(tok, 2) == 0;
				}
				break;
			}
			default: break;
		}
	}
}

int MML::Track::notelength(const std::string &n) const
{
	if (n.empty()) {
		return 0;
	}
	int rate = plinth::samplerate;
	bool has_sign = internal::is_note_letter(n[0]);
	int length = internal::note_length(n, has_sign, rate, tempo, default_length);
	int pos = text_pos;
	for (;;) {
		std::string tie = token(text.c_str(), &pos);
		if (tie.empty() || tie[0] != 'w') {
			break;
		}
		length = internal::add_frames(length, internal::note_length(tie, has_sign, rate, tempo, default_length));
	}
	return length;
}

int MML::Track::update(float *buffer, int frames)
{
	if (done) {
		return 0;
	}
	set_sample_volumes(master_volume);
	int i = 0;
	// A loop that goes through no frame at all would spin here forever.
	int last_loop_at = -1;
	while (i < frames) {
		if (clock < 0) {
			int w = std::min(-clock, frames - i);
			clock += w;
			i += w;
		}
		int k = std::min(note_length - note_pos, frames - i);
		if (k > 0) {
			generate(buffer + size_t(i) * mml_globals.channels, k, note, octave);
			i += k;
		}
		if (note_pos < note_length) {
			continue;
		}
		note = next_note();
		if (!note.empty()) {
			note_index++;
			note_length = notelength(note);
		}
		else if (!in_tail) {
			if (mml_globals.use_mml_loops) {
				if (!is_echo) {
					mml_globals.mml_loops--;
				}
				if (mml_globals.num_tracks > mml_globals.mml_loops) {
					internal::request_quit();
				}
				loop = true;
			}
			note_length = tail_length;
			note = "r";
			in_tail = true;
		}
		else if (loop && last_loop_at != i) {
			last_loop_at = i;
			reset(unsigned(i));
			continue;
		}
		else {
			if (!is_echo) {
				playing = false;
				reset(0);
			}
			done = true;
			return i;
		}
		note_pos = 0;
	}
	return frames;
}

int MML::Track::curve_of_note(const std::vector<int> &selection, const internal::Curves &curves) const
{
	if (note_index < 0 || size_t(note_index) >= selection.size()) {
		return -1;
	}
	int c = selection[size_t(note_index)];
	return (c >= 0 && size_t(c) < curves.size() && curves[size_t(c)].size() >= 2) ? c : -1;
}

MML::Track::Curve_Reading MML::Track::read_curve(int curve, const internal::Curves &curves, float first, float fallback, Curve_Run &run)
{
	if (curve < 0 || note_length <= 0) {
		return {fallback, float(note_pos), float(note_length)};
	}
	if (run.note_seen != note_index) {
		// A plateau never reaches into the next note.
		run = Curve_Run{};
		run.note_seen = note_index;
	}
	const std::vector<float> &v = curves[size_t(curve)];
	int n = int(v.size());
	int seg = std::min(int(float(n - 1) * float(note_pos) / float(note_length)), n - 2);
	float seg_len = float(note_length) / float(n - 1);
	float q = float(note_pos) - float(seg) * seg_len;
	float start = seg == 0 ? first : v[size_t(seg)];
	float end = v[size_t(seg) + 1];
	float outer0 = seg == 0 ? first : v[size_t(seg) - 1];
	float outer3 = seg + 2 < n ? v[size_t(seg) + 2] : end;
	if (run.segment != seg || note_pos == 0 || q == 0.0f) {
		run.segment = seg;
		run.segment_start = note_pos;
	}
	Curve_Reading r;
	r.value = internal::curve_value(pitch_curve_kind, outer0, start, end, outer3, note_pos - run.segment_start + 1, int(seg_len));
	// A period under one frame (or past any note) means no retrigger.
	double span = double(retrigger) * seg_len;
	int period = (span >= 1.0 && span < 1.0e9) ? int(span) : 0;
	if (period > 0) {
		r.pos = float(note_pos % period);
		r.len = float(period);
		return r;
	}
	if (start != run.value) {
		run.value = start;
		run.start = float(seg) * seg_len;
		run.count = 1;
		// Segments that start at the same value; the last value starts none.
		for (int j = seg + 1; j < n - 1 && v[size_t(j)] == start; j++) {
			run.count++;
		}
		r.pos = q;
	}
	else {
		r.pos = float(note_pos) - run.start;
	}
	r.len = float(run.count) * seg_len;
	return r;
}

float MML::Track::read_keys_segment(Key_Cursor &cursor, const internal::Keys &keys, int kind, int now)
{
	int n = int(keys.size());
	int &index = cursor.index;
	auto flat = [&](float value, int until) {
		cursor.flat_value = value;
		cursor.flat_until = until;
		cursor.line_until = until;
		cursor.a = cursor.b = value;
		cursor.duration = 0;
		return value;
	};
	if (n == 0) {
		return flat(0.0f, INT_MAX);
	}
	while (index < n - 1 && now >= keys[size_t(index)].first) {
		index++;
	}
	if (index == 0) {
		return keys[0].second;
	}
	const auto &[t0, a] = keys[size_t(index) - 1];
	const auto &[t1, b] = keys[size_t(index)];
	if (now >= t1) {
		// Past the last keyframe the last value holds.
		return flat(b, INT_MAX);
	}
	if (a == b) {
		return flat(a, t1);
	}
	bool straight = kind < internal::CURVE_HERMITE || kind > internal::CURVE_PULSE;
	cursor.line_until = straight ? t1 : now;
	cursor.t0 = t0;
	cursor.duration = t1 - t0;
	cursor.a = a;
	cursor.b = b;
	float p0 = index >= 2 ? keys[size_t(index) - 2].second : a;
	float p3 = index + 1 < n ? keys[size_t(index) + 1].second : b;
	return internal::curve_value(kind, p0, a, b, p3, now - t0 + 1, t1 - t0);
}

inline float MML::Track::vol_from_phase(float phase, int wave, float frequency, float duty, int pos)
{
	if (wave == internal::WAVE_NOISE || wave == internal::WAVE_NOISE2) {
		return noise_value_at(wave, frequency, noise_period(frequency), pos);
	}
	return wave_value(wave, phase, duty);
}

float MML::Track::noise_value_at(int wave, float frequency, float period, int pos)
{
	const int *randomness = mml_globals.randomness;
	switch (wave) {
		case internal::WAVE_NOISE: {
			if (frequency <= 0.0f) {
				return noise_value;
			}
			float g = pos == 0 ? period : mml_globals.noise_i;
			if (g >= period) {
				noise_value = float(randomness[pos % 8192]) / 4096.0f - 1.0f;
				mml_globals.noise_i = g - period;
			}
			else {
				mml_globals.noise_i = g + mml_globals.noise_skip;
			}
			return noise_value;
		}
		default:
			if (mml_globals.noise2_i >= 1.0f) {
				int r = randomness[8191 - (pos % 8192)];
				if (frequency > float(r)) {
					noise2_value = float(randomness[pos % 8192]) / 4096.0f - 1.0f;
				}
				mml_globals.noise2_i -= 1.0f;
			}
			else {
				mml_globals.noise2_i += mml_globals.noise_skip;
			}
			return noise2_value;
	}
}

void MML::Track::generate(float *buffer, int count, const std::string &n, int oct)
{
	bool rest = n.empty() || n[0] == 'r';
	if (sample_selected >= 0) {
		// The sample trigger plays this note.
		note_pos += count;
		clock = internal::add_frames(clock, count);
		return;
	}
	const internal::Score &s = *score;
	const internal::Curves &pitch_curves = *s.pitch_curves;
	const internal::Curves &offset_curves = *s.pitch_offset_curves;
	float f0 = rest ? internal::note_pitch('c', 0, oct) : internal::note_pitch(n[0], internal::note_sign(n), oct);
	int pitch_curve = curve_of_note(s.pitch_curve_of_note, pitch_curves);
	int offset_curve = curve_of_note(s.pitch_offset_curve_of_note, offset_curves);
	float offset_first = offset_curve >= 0 ? offset_curves[size_t(offset_curve)][0] : 0.0f;
	const bool bent = pitch_curve >= 0 || offset_curve >= 0;
	const double rate = plinth::samplerate > 0 ? plinth::samplerate : 44100;
	const double inverse_rate = 1.0 / rate;
	const int channels = mml_globals.channels;
	// A rest adds nothing, but its fade state and noise still move; its envelopes are read
	// from the clock and need no stepping.
	const bool silent = rest && !is_noise(type) && !is_noise(buzz_type);
	const bool phase_shifted = type == internal::WAVE_SAW || type == internal::WAVE_TRIANGLE;
	const bool phase_zero = is_noise(type);
	// Inverse of the current fade length, valid while fading.
	double fade_scale = fade_length > 0.0f ? 1.0 / fade_length : 0.0;
	// Plain notes run in steady stretches: one pitch, flat or straight envelopes, no fade and no
	// buzz. So do the rests of noise tracks, which only move the noise on.
	const bool steady = (!rest || phase_zero) && !bent && buzz_factor == 0 && type >= 0 && type <= internal::WAVE_NOISE2;
	// The per-frame state lives in locals here (the output buffer could alias any member).
	int pos = note_pos, now = clock;
	float lx = last_x;
	bool fad = fading;
	float fl = fade_length;

	for (int i = 0; i < count; i++, pos++, now++) {
		if (silent && !bent && !(fad && lx > float(pos))) {
			// A quiet stretch with no fade to start: only the positions move.
			int quiet = count - i;
			if (!fad && !no_fade) {
				quiet = std::min(quiet, note_length - 512 - pos);
			}
			if (quiet > 0) {
				pos += quiet - 1;
				now += quiet - 1;
				lx = float(pos);
				i += quiet - 1;
				continue;
			}
		}
		if (steady) {
			int run = steady_run(count - i, now, no_fade ? INT_MAX : note_length - 512 - pos, fad, !rest);
			if (run > 0) {
				render_steady(buffer + size_t(i) * channels, run, f0, inverse_rate, pos, now, !rest);
				pos += run - 1;
				now += run - 1;
				lx = float(pos);
				i += run - 1;
				continue;
			}
		}
		double freq = f0, x = pos, y = note_length;
		if (bent) {
			note_pos = pos;
			Curve_Reading p = read_curve(pitch_curve, pitch_curves, f0, f0, pitch_run);
			Curve_Reading o = read_curve(offset_curve, offset_curves, offset_first, 0.0f, offset_run);
			freq = std::max(double(p.value) + o.value, 0.0);
			x = p.pos == float(note_pos) ? o.pos : p.pos;
			y = p.len == float(note_length) ? o.len : p.len;
		}
		double cycles = freq * x * inverse_rate;

		double factor = 1.0;
		if (fad) {
			if (lx > x) {
				fad = false;
			}
			else {
				factor = (y - x) * fade_scale;
			}
		}
		else if (y - x < 512.0 && !no_fade) {
			// A fade lasts at most 512 frames, so it can only start this close to the end.
			fl = freq > 0.0 ? float(std::min(512.0, (frac(cycles) + 2.0) * rate / freq)) : 512.0f;
			if (fl > y - x) {
				fad = true;
				fade_scale = 1.0 / fl;
				factor = (y - x) * fade_scale;
			}
		}
		lx = float(x);

		if (!silent) {
			float phase = phase_zero ? 0.0f : float(frac(phase_shifted ? cycles + 0.25 : cycles));
			float duty = read_keys(duty_cursor, s.duty_keys, duty_curve_kind, now);
			float w = vol_from_phase(phase, type, float(freq), duty, pos);
			double v = double(read_keys(volume_cursor, s.volume_keys, volume_curve_kind, now)) +
				read_keys(volume_offset_cursor, s.volume_offset_keys, volume_curve_kind, now);
			double out = std::clamp(v * factor * volume_share * w, -1.0, 1.0) * level * echo_volume;
			if (buzz_factor > 0 && std::fabs(out) >= 0.05) {
				int harmonic = buzz_factor % 2 == 0 ? buzz_factor - 1 : buzz_factor;
				float w2 = vol_from_phase(float(std::fmod(double(phase), 1.0 / harmonic) * harmonic), buzz_type, float(freq), duty, pos);
				bool high = type == internal::WAVE_PULSE ? w == 1.0f : phase < 0.5f;
				double shift = double(buzz_volume) * 0.5 * echo_volume;
				out += (high ? -shift : shift) + double(w2) * volume_share * buzz_volume * level * echo_volume;
			}
			if (!rest) {
				float value = float(out);
				float *frame = buffer + size_t(i) * channels;
				for (int c = 0; c < channels; c++) {
					frame[c] += value;
				}
			}
		}
	}
	note_pos = pos;
	// Played ties can make a track outlast what the loader counted; past the end of every
	// keyframe list the clock need not count on.
	clock = std::min(now, internal::max_piece_frames);
	last_x = lx;
	fading = fad;
	fade_length = fl;
}

int MML::Track::steady_run(int most, int now, int until_fade, bool fading_now, bool sounding)
{
	if (fading_now) {
		return 0;
	}
	int run = std::min(most, until_fade);
	if (!sounding) {
		return run;
	}
	const internal::Score &s = *score;
	// Reading each list at `now` leaves its cursor holding the line it is on.
	read_keys(duty_cursor, s.duty_keys, duty_curve_kind, now);
	read_keys(volume_cursor, s.volume_keys, volume_curve_kind, now);
	read_keys(volume_offset_cursor, s.volume_offset_keys, volume_curve_kind, now);
	for (const Key_Cursor *c : {&duty_cursor, &volume_cursor, &volume_offset_cursor}) {
		run = std::min(run, c->line_until - now);
	}
	return run;
}

void MML::Track::render_steady(float *buffer, int run, double frequency, double inverse_rate, int pos, int now, bool sounding)
{
	const float period = noise_period(float(frequency));
	if (!sounding) {
		for (int j = 0; j < run; j++) {
			noise_value_at(type, float(frequency), period, pos + j);
		}
		return;
	}
	const int channels = mml_globals.channels;
	const double shift = (type == internal::WAVE_SAW || type == internal::WAVE_TRIANGLE) ? 0.25 : 0.0;
	const Key_Cursor &volume = volume_cursor, &offset = volume_offset_cursor, &duty = duty_cursor;
	auto add = [&](int j, float value) {
		if (channels == 1) {
			buffer[j] += value;
			return;
		}
		float *frame = buffer + size_t(j) * channels;
		for (int c = 0; c < channels; c++) {
			frame[c] += value;
		}
	};
	auto phase_at = [&](int j) { return float(frac(frequency * double(pos + j) * inverse_rate + shift)); };
	// Envelope lines that hold one value (the usual case) are read once; the value and the
	// order of the arithmetic are those of the frame-by-frame form, so the frames are the same.
	const bool level_envelope = volume.is_flat() && offset.is_flat();
	const double gain = (double(volume.line_at(now)) + offset.line_at(now)) * 1.0 * volume_share;
	auto value_of = [&](double wave) { return float(std::clamp(gain * wave, -1.0, 1.0) * level * echo_volume); };
	auto fill = [&](auto wave) {
		if (level_envelope) {
			for (int j = 0; j < run; j++) {
				add(j, value_of(double(wave(j))));
			}
			return;
		}
		for (int j = 0; j < run; j++) {
			double v = double(volume.line_at(now + j)) + offset.line_at(now + j);
			double out = std::clamp(v * 1.0 * volume_share * double(wave(j)), -1.0, 1.0) * level * echo_volume;
			add(j, float(out));
		}
	};
	// One loop per wave, so that the wave's choice is made once per stretch.
	switch (type) {
		case internal::WAVE_PULSE:
			if (level_envelope && duty.is_flat()) {
				// Only two values can come out.
				const float high = value_of(1.0), low = value_of(-1.0), d = duty.line_at(now);
				for (int j = 0; j < run; j++) {
					add(j, phase_at(j) < d ? high : low);
				}
				break;
			}
			fill([&](int j) { return wave_value(internal::WAVE_PULSE, phase_at(j), duty.line_at(now + j)); });
			break;
		case internal::WAVE_SAW: fill([&](int j) { return wave_value(internal::WAVE_SAW, phase_at(j), 0.0f); }); break;
		case internal::WAVE_SINE: fill([&](int j) { return wave_value(internal::WAVE_SINE, phase_at(j), 0.0f); }); break;
		case internal::WAVE_TRIANGLE: fill([&](int j) { return wave_value(internal::WAVE_TRIANGLE, phase_at(j), 0.0f); }); break;
		default: fill([&](int j) { return noise_value_at(type, float(frequency), period, pos + j); }); break;
	}
}

} // namespace zin::audio
