// One voice of an MML piece: it reads its track text note by note while it plays and makes its
// frames one by one on the audio thread, shaped by the keyframes and curves of its score.
#pragma once

#include "audio/curve.h"
#include "audio/mml.h"

#include <memory>
#include <string>
#include <vector>

namespace zin::audio {

class MML::Track {
public:
	Track(int type, const std::string &text, std::shared_ptr<const internal::Score> score, int tail_length,
		std::vector<Wav_Start> wav_starts, unsigned start_delay, MML *mml);
	~Track();
	Track(const Track &) = delete;
	Track &operator=(const Track &) = delete;

	// Restarts from the beginning; `offset` is the frame of the current buffer where that happens
	// (echoes and sample triggers of the new pass are delayed by it).
	void reset(unsigned offset);
	// Adds up to `frames` frames into `buffer`; answers how many frames it went through.
	int update(float *buffer, int frames);

	void play(bool loop);
	void stop();
	void pause();

	void set_master_volume(float share, float master);
	float get_master_volume() const { return master_volume; }
	float get_master_volume_real() const { return volume_share; }
	void set_pause_with_sfx(bool pause) { pause_with_sfx = pause; }
	bool get_pause_with_sfx() const { return pause_with_sfx; }
	bool is_playing() const { return playing; }
	bool is_done() const { return done; }
	void set_done(bool value) { done = value; }

	void start_wavs(int offset, int from);
	void stop_wavs();
	void set_sample_volumes(float master);

	const std::string &get_text() const { return text; }
	unsigned get_start_delay() const { return start_delay; }
	float get_echo_volume() const { return echo_volume; }
	const internal::Score &get_score() const { return *score; }
	const std::vector<Wav_Start> &get_wav_starts() const { return wav_starts; }

private:
	// Where a note is along a pitch curve: the plateau of equal values it is in.
	struct Curve_Run {
		float value = -1.0f;
		float start = 0.0f;
		int count = 0;
		int note_seen = -1;
		int segment = -1;
		int segment_start = 0;
	};
	// Where a keyframe list is being read. A flat stretch is remembered until it ends; a flat or
	// straight segment is kept as a line from (t0, a) to (t0 + duration, b) valid until
	// `line_until`, so that steady stretches can read it without the list.
	struct Key_Cursor {
		int index = 0;
		int flat_until = 0;
		float flat_value = 0.0f;
		int line_until = 0;
		int t0 = 0, duration = 0;
		float a = 0.0f, b = 0.0f;
		float line_at(int now) const { return internal::line_value(a, b, now - t0 + 1, duration); }
		// The line reads one value all along.
		bool is_flat() const { return a == b || duration <= 0; }
	};
	struct Curve_Reading {
		float value;
		float pos;
		float len;
	};

	std::string next_note();
	int notelength(const std::string &note) const;
	void generate(float *buffer, int count, const std::string &note, int octave);
	void make_echoes(unsigned offset);
	// -1 unless the note's entry names a curve of at least two values.
	int curve_of_note(const std::vector<int> &selection, const internal::Curves &curves) const;
	Curve_Reading read_curve(int curve, const internal::Curves &curves, float first, float fallback, Curve_Run &run);
	// The value of a keyframe list at track time `now`.
	static float read_keys(Key_Cursor &cursor, const internal::Keys &keys, int kind, int now)
	{
		return now < cursor.flat_until ? cursor.flat_value : read_keys_segment(cursor, keys, kind, now);
	}
	static float read_keys_segment(Key_Cursor &cursor, const internal::Keys &keys, int kind, int now);
	// The wave's value at a phase; the noise waves draw from their table at note position `pos`.
	float vol_from_phase(float phase, int wave, float frequency, float duty, int pos);
	// Frames from track time `now` (at most `most`) that can run as one steady stretch; only
	// `sounding` stretches follow the envelopes.
	int steady_run(int most, int now, int until_fade, bool fading_now, bool sounding);
	// Adds a steady stretch of the wave, from note position `pos` and track time `now`, along the
	// envelope lines the cursors hold. A stretch that is not `sounding` (the rest of a noise
	// track) only moves the noise on.
	void render_steady(float *buffer, int run, double frequency, double inverse_rate, int pos, int now, bool sounding);
	// The two noise waves: a new random value about `frequency` times a second, or by chance.
	// `period` is the frames of one noise period at `frequency`.
	float noise_value_at(int wave, float frequency, float period, int pos);

	int type;
	std::string text;
	std::shared_ptr<const internal::Score> score;
	int tail_length;
	int clock = 0;
	int retrigger = 0;
	int volume_curve_kind = 0, pitch_curve_kind = 0, duty_curve_kind = 0;
	int octave = 4, default_length = 4, tempo = 120;
	int note_index = 0;
	Key_Cursor volume_cursor, volume_offset_cursor, duty_cursor;
	int text_pos = 0;
	std::string note;
	int note_length = 0, note_pos = 0;
	bool done = false, in_tail = false, loop = false, playing = false;
	Curve_Run pitch_run, offset_run;
	float volume_share = 1.0f;
	float master_volume = 1.0f;
	float level = 1.0f;
	float noise_value = 0.0f, noise2_value = 0.0f;
	float fade_length = 0.0f;
	bool fading = false;
	float last_x = 0.0f;
	std::vector<Wav_Start> wav_starts;
	int sample_selected = -1;
	bool pause_with_sfx = true;
	MML *mml;
	unsigned start_delay;
	float echo_volume = 1.0f;
	int buzz_factor = 0;
	int buzz_type = 0;
	float buzz_volume = 1.0f / 255.0f;
	bool no_fade = false;
	// Echo copies (made from "@X" text) neither echo nor rewind themselves at their end.
	bool is_echo;
};

} // namespace zin::audio
