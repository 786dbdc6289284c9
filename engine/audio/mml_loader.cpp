// The MML loader: lines, ties and comments, track lines with their load-time commands
// (keyframes, regions, curve selections, sample triggers) and definition lines.
#include "audio/mml_loader.h"
#include "audio/mml_text.h"

#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/text.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace zin::audio {

// Turns MML text into keyframes, curve selections and sample triggers by walking the lines once.
// Loader::line() sends lettered lines to track_line(), which moves that letter's Slot along a
// clock in frames, and '@' lines to definition(), which fills tables shared by the tracks. Inside
// a track line, '@' tokens open and close regions, and the keys of a shape are baked from the time
// already walked. A definition therefore has to stand before the track line that uses it. finish()
// closes the key lists, drops repeats through remove_dups() and moves the results out, so it is
// called once, last.
void remove_dups(const std::vector<internal::Keys *> &lists)
{
	for (internal::Keys *keys : lists) {
		keys->erase(std::unique(keys->begin(), keys->end()), keys->end());
	}
}

namespace internal {

namespace {

// The same value a "y128" command gives, about 0.502.
const float default_duty = 128.0f / 255.0f;

// What the loader keeps per track letter while it walks the lines.
struct Slot {
	// The track's lines joined together, each with its letter still in front, comments cut and
	// ties already written as 'w'.
	std::string track_text;
	Keys volume_keys{{0, 1.0f}};
	Keys volume_offset_keys{{0, 0.0f}};
	Keys duty_keys{{0, default_duty}};
	// Grows by one for a note or a rest but not for a 'w' tie, so its index is a running count of
	// notes and rests.
	std::vector<int> pitch_curve_of_note;
	std::vector<int> pitch_offset_curve_of_note;
	int default_length = 4;
	int tempo = 120;
	int octave = 4;
	int clock = 0;
	// A selection of -1 means that no region is open; the start beside it has a meaning only while
	// one is.
	int volume_shape_start = 0, volume_shape_selected = -1;
	int volume_offset_start = 0, volume_offset_selected = -1;
	int duty_shape_start = 0, duty_shape_selected = -1;
	int pitch_curve_selected = -1, pitch_offset_curve_selected = -1;
	float current_volume = 1.0f;
	float current_duty = default_duty;
	int last_note_start = 0, last_note_end = 0;
	int sample_selected = -1;
	bool sample_sets_length = false;
};

class Loader {
public:
	explicit Loader(int rate) : rate(rate) {}
	void line(std::string text);
	Loaded_MML finish();

private:
	// Moves the track's clock on; a piece too long to count is refused.
	static void advance(Slot &slot, int frames);
	void track_line(const std::string &text, int pos, Slot &slot);
	void note(Slot &slot, const std::vector<std::string> &toks, size_t at);
	void region(Slot &slot, const std::string &tok);
	void definition(const std::string &text, const std::string &first, int pos);

	int rate;
	std::vector<Slot> slots;
	std::vector<std::vector<float>> duty_shapes;
	std::vector<std::vector<float>> volume_offset_shapes;
	std::vector<std::vector<float>> volume_shapes;
	// The kind letter of each volume shape: 'S' lays it over every note of its region.
	std::vector<char> volume_shape_kinds;
	Curves pitch_curves;
	Curves pitch_offset_curves;
	std::vector<Reverb_Type> reverbs;
	std::vector<std::string> sample_names;
	std::vector<Wav_Start> wav_starts;
	// A pitch curve was defined since the last note: its placeholder takes that note's pitch.
	bool pitch_curve_pending = false;
};

// Grows a definition table to hold entry n.
template <typename T> T &entry(std::vector<T> &table, int n)
{
	// Gaps are filled with empty entries, which defined() treats as missing. The reference
	// answered lasts only until the table grows again, and n must not be negative.
	if (table.size() <= size_t(n)) {
		table.resize(size_t(n) + 1);
	}
	return table[size_t(n)];
}

bool begins_with_digit(const std::string &tok)
{
	return !tok.empty() && tok[0] >= '0' && tok[0] <= '9';
}

bool begins_with_number(const std::string &tok)
{
	return begins_with_digit(tok) || (!tok.empty() && tok[0] == '-');
}

bool starts_with(const std::string &tok, const char *prefix)
{
	return tok.rfind(prefix, 0) == 0;
}

std::vector<std::string> tokens_from(const std::string &text, int pos)
{
	std::vector<std::string> toks;
	for (std::string t = token(text.c_str(), &pos); !t.empty(); t = token(text.c_str(), &pos)) {
		toks.push_back(t);
	}
	return toks;
}

// Lays a shape of values over the time span a..b onto keyframes: each value at the end of its
// share of the span, the last one exactly at b, skipping values inside a flat stretch.
void lay(Keys &keys, const std::vector<float> &shape, int a, int b, float baseline, float step, bool with_baseline)
{
	if (with_baseline) {
		keys.emplace_back(a, baseline);
	}
	float previous = baseline;
	size_t n = shape.size();
	for (size_t k = 0; k < n; k++) {
		float v = shape[k];
		if (k == n - 1) {
			// Uses b itself, so rounding in the steps can't move the end of the shape.
			keys.emplace_back(b, v);
			break;
		}
		// Drops a value only when both neighbours equal it. With baseline 1.0 and the shape 1, 1,
		// 0.5 over 0..300, the first value is skipped, the second gives a key at 200 and the last
		// one at 300, so the level still holds until 200.
		if (v == previous && v == shape[k + 1]) {
			continue;
		}
		keys.emplace_back(int(float(a) + float(k + 1) * step), v);
		previous = v;
	}
}

// Opens a region at `now` unless one is open (then answers false: this token closes it).
bool open_region(int &selected, int &start, int now, int number)
{
	if (selected != -1) {
		return false;
	}
	start = now;
	// A negative number leaves the selection at -1, so no region opens. An undefined number does
	// open one, which then lays nothing when it closes.
	selected = std::max(-1, number);
	return true;
}

// The shape with that number, or null when none is defined.
const std::vector<float> *defined(const std::vector<std::vector<float>> &table, int number)
{
	return (number >= 0 && size_t(number) < table.size() && !table[size_t(number)].empty()) ? &table[size_t(number)] : nullptr;
}

float float_step(int a, int b, size_t n)
{
	return float(b - a) / float(n);
}

void Loader::advance(Slot &slot, int frames)
{
	// Added in 64 bits so the sum can't overflow before it is compared; on a throw the clock is
	// unchanged.
	if (int64_t(slot.clock) + frames > max_piece_frames) {
		throw util::LoadError("MML piece too long");
	}
	slot.clock += frames;
}

void Loader::line(std::string text)
{
	// A tie loses its note letter: "c4^c8" becomes "c4w8", and "^c+8" becomes "w+8" with the sign
	// kept. This comes before the text is stored, so the track's text and the tokens walked here
	// agree.
	for (size_t i = 0; i + 1 < text.size(); i++) {
		if (text[i] == '^') {
			text[i] = 'w';
			text.erase(i + 1, 1);
		}
	}
	size_t comment = text.find(';');
	if (comment != std::string::npos) {
		text.erase(comment);
	}
	int pos = 0;
	std::string first = token(text.c_str(), &pos);
	if (first.empty()) {
		return;
	}
	if (first[0] >= 'A' && first[0] <= 'Z') {
		size_t index = size_t(first[0] - 'A');
		// Letters below the highest one used get slots too: a piece with only a C line has three,
		// the first two empty.
		if (slots.size() <= index) {
			slots.resize(index + 1);
		}
		util::rtrim(text);
		slots[index].track_text += text;
		// token() has already skipped the blanks after the letter, so trimming can leave pos
		// beyond the text: "A" with two blanks gives pos 3 but size 1.
		track_line(text, std::min(pos, int(text.size())), slots[index]);
	}
	else if (first[0] == '@') {
		definition(text, first, pos);
	}
}

void Loader::track_line(const std::string &text, int pos, Slot &slot)
{
	std::vector<std::string> toks = tokens_from(text, pos);
	for (size_t i = 0; i < toks.size(); i++) {
		const std::string &t = toks[i];
		int n = number_at(t, 1);
		switch (t[0]) {
			case '<': slot.octave = std::min(10, slot.octave + 1); break;
			case '>': slot.octave = std::max(0, slot.octave - 1); break;
			case 'o': slot.octave = std::clamp(n, 0, 10); break;
			// A missing number reads as 0, which keeps the length in force; the tempo below works
			// the same way.
			case 'l': slot.default_length = n > 0 ? n : slot.default_length; break;
			case 't': slot.tempo = n > 0 ? n : slot.tempo; break;
			case 'v':
				// The old level is closed and the new one opened at the same time, so the order of
				// the two keys matters. Where the level doesn't change, the pair is equal and
				// remove_dups() reduces it.
				slot.volume_keys.emplace_back(slot.clock, slot.current_volume);
				slot.current_volume = float(n) / 255.0f;
				slot.volume_keys.emplace_back(slot.clock, slot.current_volume);
				break;
			case 'y':
				slot.duty_keys.emplace_back(slot.clock, slot.current_duty);
				slot.current_duty = float(n) / 255.0f;
				slot.duty_keys.emplace_back(slot.clock, slot.current_duty);
				break;
			case 's': slot.sample_sets_length = n != 0; break;
			case 'w':
				// A tie lengthens the note before it: the end moves while last_note_start stays,
				// so a volume shape closed after the tie covers both parts.
				advance(slot, note_length(t, true, rate, slot.tempo, slot.default_length));
				slot.last_note_end = slot.clock;
				break;
			case 'r': note(slot, toks, i); break;
			case '@': region(slot, t); break;
			default:
				if (is_note_letter(t[0])) {
					note(slot, toks, i);
				}
				break;
		}
	}
}

void Loader::note(Slot &slot, const std::vector<std::string> &toks, size_t at)
{
	const std::string &t = toks[at];
	bool is_note = t[0] != 'r';
	int start = slot.clock;
	if (is_note && pitch_curve_pending && !pitch_curves.empty()) {
		if (!pitch_curves.back().empty()) {
			pitch_curves.back()[0] = note_pitch(t[0], note_sign(t), slot.octave);
		}
		pitch_curve_pending = false;
	}
	int length = note_length(t, is_note, rate, slot.tempo, slot.default_length);
	advance(slot, length);
	slot.pitch_curve_of_note.push_back(slot.pitch_curve_selected);
	slot.pitch_offset_curve_of_note.push_back(slot.pitch_offset_curve_selected);
	if (is_note) {
		slot.last_note_end = slot.clock;
	}
	const auto *shape = defined(volume_shapes, slot.volume_shape_selected);
	// The note before this one is now complete, ties included, so its shape can be laid up to
	// here. A region opened right at this note has no earlier note inside it and waits; its last
	// note gets the shape when region() closes it. A non-null shape also proves the index into the
	// kinds, as definition() grows both tables together.
	if (shape && slot.volume_shape_start < start && volume_shape_kinds[size_t(slot.volume_shape_selected)] == 'S') {
		int a = slot.last_note_start;
		lay(slot.volume_keys, *shape, a, start, slot.current_volume, float_step(a, start, shape->size()), true);
	}
	if (is_note && slot.sample_selected >= 0) {
		int trigger_length = 0;
		if (slot.sample_sets_length) {
			trigger_length = length;
			// The ties after this note are not walked yet, so they are counted ahead, up to the
			// first other token of the line. At 48000 frames per second and tempo 120, "c4w8"
			// gives 24000 + 12000 = 36000.
			for (size_t j = at + 1; j < toks.size() && toks[j][0] == 'w'; j++) {
				trigger_length = add_frames(trigger_length, note_length(toks[j], true, rate, slot.tempo, slot.default_length));
			}
		}
		// Two triggers in a row of one sample at one time count once, as when another track's note
		// starts together with the latest trigger. Only the last entry is compared.
		bool repeat = !wav_starts.empty() && wav_starts.back().sample == slot.sample_selected && wav_starts.back().start == start;
		if (!repeat) {
			wav_starts.push_back(Wav_Start{slot.sample_selected, start, trigger_length, nullptr, slot.current_volume});
		}
	}
	// Rests move this as well, so a shape laid at the next note doesn't reach back over the note
	// before the rest.
	slot.last_note_start = start;
}

void Loader::region(Slot &slot, const std::string &t)
{
	int now = slot.clock;
	if (starts_with(t, "@PA") || starts_with(t, "@PN") || (starts_with(t, "@P") && t.size() >= 3)) {
		bool pitch = t[2] == 'A' || t[2] == 'N';
		int &selected = pitch ? slot.pitch_curve_selected : slot.pitch_offset_curve_selected;
		const Curves &curves = pitch ? pitch_curves : pitch_offset_curves;
		// An open region is closed by the next token of its kind, whatever its number. An
		// undefined number opens nothing, since the selection is used later as an index into the
		// shared curves.
		if (selected == -1) {
			int n = number_at(t, 3);
			selected = (n >= 0 && size_t(n) < curves.size()) ? n : -1;
		}
		else {
			selected = -1;
		}
	}
	else if (starts_with(t, "@S")) {
		int n = number_at(t, 2);
		// Unlike the other regions, a different number switches straight to that sample; only the
		// same number again turns it off.
		slot.sample_selected = n == slot.sample_selected ? -1 : n;
	}
	else if (starts_with(t, "@D")) {
		if (open_region(slot.duty_shape_selected, slot.duty_shape_start, now, number_at(t, 2))) {
			return;
		}
		if (const auto *values = defined(duty_shapes, slot.duty_shape_selected)) {
			int a = slot.duty_shape_start;
			// Duty shapes step by whole frames.
			float step = float((now - a) / int(values->size()));
			// Three values over 1000 frames step by 333: keys at 333 and 666, and the last at
			// 1000, where the lost remainder goes. The division can't be by zero, as defined()
			// refuses empty shapes.
			lay(slot.duty_keys, *values, a, now, slot.current_duty, step, false);
			slot.duty_keys.emplace_back(now, slot.current_duty);
		}
		slot.duty_shape_selected = -1;
	}
	else if (starts_with(t, "@VA")) {
		if (open_region(slot.volume_shape_selected, slot.volume_shape_start, now, number_at(t, 4))) {
			return;
		}
		if (const auto *values = defined(volume_shapes, slot.volume_shape_selected)) {
			// Only the latest note is covered here, not the whole region; for kind 'S' the earlier
			// notes were done in note().
			int a = slot.last_note_start, b = slot.last_note_end;
			lay(slot.volume_keys, *values, a, b, slot.current_volume, float_step(a, b, values->size()), true);
			slot.volume_keys.emplace_back(b, slot.current_volume);
		}
		slot.volume_shape_selected = -1;
	}
	else if (starts_with(t, "@V")) {
		if (open_region(slot.volume_offset_selected, slot.volume_offset_start, now, number_at(t, 3))) {
			// This key pins the offset to zero where the region begins, which is why lay() is
			// later called without a baseline.
			slot.volume_offset_keys.emplace_back(now, 0.0f);
			return;
		}
		if (const auto *values = defined(volume_offset_shapes, slot.volume_offset_selected)) {
			int a = slot.volume_offset_start;
			lay(slot.volume_offset_keys, *values, a, now, 0.0f, float_step(a, now, values->size()), false);
			slot.volume_offset_keys.emplace_back(now, 0.0f);
		}
		slot.volume_offset_selected = -1;
	}
}

void Loader::definition(const std::string &text, const std::string &first, int pos)
{
	if (first.size() < 2) {
		return;
	}
	char what = first[1];
	size_t number_from = 2;
	// The number follows the kind letters: "@D7" has it at index 2, "@PN7" at 3 and "@VAS7" at 4.
	if (what == 'P' || (what == 'V' && first.size() > 2 && first[2] != 'A')) {
		number_from = 3;
	}
	else if (what == 'V') {
		number_from = 4;
	}
	int n = number_at(first, number_from);
	if (std::string("DVPRS").find(what) == std::string::npos) {
		return;
	}
	// Must come before entry(), which would turn a negative number into a huge size.
	if (n < 0 || n > max_definition_number) {
		util::debugmsg("MML definition %s out of range, ignored\n", first.c_str());
		return;
	}
	std::vector<std::string> toks = tokens_from(text, pos);
	// Tokens that `accept` refuses, such as lone braces, are passed over: "{ 255 128 }" scaled by
	// 255 gives 1.0 and about 0.502.
	auto values = [&](bool (*accept)(const std::string &), float scale) {
		std::vector<float> out;
		for (const std::string &t : toks) {
			if (accept(t)) {
				out.push_back(float(std::atoi(t.c_str())) / scale);
			}
		}
		return out;
	};
	switch (what) {
		case 'D': entry(duty_shapes, n) = values(begins_with_digit, 255.0f); break;
		case 'V':
			if (first.size() > 2 && first[2] == 'A') {
				entry(volume_shapes, n) = values(begins_with_digit, 255.0f);
				entry(volume_shape_kinds, n) = first.size() > 3 ? first[3] : ' ';
			}
			else {
				entry(volume_offset_shapes, n) = values(begins_with_number, 255.0f);
			}
			break;
		case 'P': {
			char kind = first.size() > 2 ? first[2] : ' ';
			if (kind == 'A' || kind == 'N') {
				// The first value is the placeholder that note() fills in; offset curves below
				// have none.
				std::vector<float> curve{0.0f};
				for (const std::string &t : toks) {
					if (kind == 'A' && begins_with_digit(t)) {
						curve.push_back(float(std::atoi(t.c_str())));
					}
					else if (kind == 'N' && is_note_letter(t[0])) {
						int sign = note_sign(t);
						// The octave stands after the sign when there is one: index 2 in "c+4", 1
						// in "c4".
						curve.push_back(note_pitch(t[0], sign, std::clamp(number_at(t, sign ? 2 : 1), 0, 10)));
					}
				}
				entry(pitch_curves, n) = curve;
				pitch_curve_pending = true;
			}
			else {
				std::vector<float> curve;
				for (const std::string &t : toks) {
					if (begins_with_number(t)) {
						curve.push_back(float(std::atof(t.c_str())));
					}
				}
				entry(pitch_offset_curves, n) = curve;
			}
			break;
		}
		case 'R': {
			size_t brace = text.find('{');
			std::string body = brace == std::string::npos ? text : text.substr(brace + 1);
			util::trim(body);
			int fields[5] = {0, 0, 0, 0, 0};
			size_t at = 0;
			// Fields are parted by single spaces and missing ones stay 0. "{ 3 0 300 128 32 }"
			// fills all five, and the closing brace is never reached.
			for (int f = 0; f < 5 && at <= body.size(); f++) {
				size_t space = body.find(' ', at);
				fields[f] = std::atoi(body.substr(at, space == std::string::npos ? std::string::npos : space - at).c_str());
				if (space == std::string::npos) {
					break;
				}
				at = space + 1;
			}
			Reverb_Type &r = entry(reverbs, n);
			r = Reverb_Type{std::clamp(fields[0], 0, max_echoes), fields[1], std::clamp(fields[2], 0, max_reverb_span), fields[3], fields[4]};
			break;
		}
		case 'S': {
			// The name is cut from the raw text because token() would break it apart. Without both
			// braces the table is left as it was.
			size_t open = text.find('{');
			size_t close = open == std::string::npos ? std::string::npos : text.find('}', open + 1);
			if (close == std::string::npos) {
				return;
			}
			std::string sample = text.substr(open + 1, close - open - 1);
			entry(sample_names, n) = util::trim(sample);
			break;
		}
	}
}

Loaded_MML Loader::finish()
{
	Loaded_MML out;
	for (Slot &slot : slots) {
		// Each list gets a last key at its own track's end, not at the longest track's. A track
		// without notes or level changes then holds the same key twice at 0, so the repeats are
		// removed after this.
		slot.volume_keys.emplace_back(slot.clock, slot.current_volume);
		slot.volume_offset_keys.emplace_back(slot.clock, 0.0f);
		slot.duty_keys.emplace_back(slot.clock, slot.current_duty);
		out.longest = std::max(out.longest, slot.clock);
	}
	for (Slot &slot : slots) {
		remove_dups({&slot.volume_keys, &slot.volume_offset_keys, &slot.duty_keys});
	}
	// Shared only now, since later lines could still add curves or fill a placeholder; from here
	// on the tables are const.
	auto shared_pitch = std::make_shared<const Curves>(std::move(pitch_curves));
	auto shared_offsets = std::make_shared<const Curves>(std::move(pitch_offset_curves));
	auto shared_reverbs = std::make_shared<const std::vector<Reverb_Type>>(std::move(reverbs));
	for (Slot &slot : slots) {
		Loaded_Track track;
		track.text = std::move(slot.track_text);
		track.clock = slot.clock;
		track.score = Score{std::move(slot.volume_keys), std::move(slot.volume_offset_keys), std::move(slot.duty_keys),
			std::move(slot.pitch_curve_of_note), std::move(slot.pitch_offset_curve_of_note), shared_pitch, shared_offsets, shared_reverbs};
		out.tracks.push_back(std::move(track));
	}
	out.wav_starts = std::move(wav_starts);
	out.sample_names = std::move(sample_names);
	return out;
}

} // namespace

// Times in the result are frames at `rate`, so playing at another rate means parsing again. A
// LoadError from advance() passes through to the caller.
Loaded_MML parse_mml(SDL_RWops *file, int rate)
{
	Loader loader(rate);
	// Lines are read at most 1000 characters at a time; a longer one goes on as a new line.
	char buffer[1001];
	while (util::SDL_fgets(file, buffer, 1000)) {
		loader.line(buffer);
	}
	return loader.finish();
}

} // namespace internal

} // namespace zin::audio
