// Tokens, note lengths and the pitch table of MML text.
#include "audio/mml_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace zin::audio {

// Cuts MML text into tokens and turns note tokens into lengths in frames and pitches. token()
// moves its caller's position past one token and the blanks around it, and answers an empty string
// at the end. make_note_pitches() has to run before note_pitch(), which reads zeros from the table
// until then.
const int indexes[7] = {9, 11, 0, 2, 4, 5, 7};
float note_pitches[12][11];

std::string token(const char *text, int *pos)
{
	int p = *pos;
	auto space = [&](int i) { return text[i] != 0 && std::isspace(static_cast<unsigned char>(text[i])); };
	while (space(p)) {
		p++;
	}
	std::string result;
	if (text[p] == 0) {
		*pos = p;
		return result;
	}
	bool at_sign = text[p] == '@';
	if (text[p] == '^') {
		result.push_back('w');
		p++;
		if (text[p] != 0) {
			p++;
		}
	}
	else {
		result.push_back(text[p++]);
	}
	for (;;) {
		char c = text[p];
		if (c == 0) {
			break;
		}
		// Capitals join only '@' tokens, so "@PA0" stays whole. The end of text is tested earlier
		// because strchr would match it.
		bool in_run = std::strchr("+-.0123456789", c) != nullptr || (at_sign && c >= 'A' && c <= 'Z');
		if (!in_run) {
			break;
		}
		result += c;
		p++;
	}
	while (space(p)) {
		p++;
	}
	*pos = p;
	return result;
}

namespace internal {

void make_note_pitches()
{
	const double step = std::pow(2.0, 1.0 / 12.0);
	for (int s = 0; s < 12; s++) {
		for (int o = 0; o <= 10; o++) {
			// The a of octave 4 gives 48 + 9 - 57 = 0, so exactly 440.
			note_pitches[s][o] = float(440.0 * std::pow(step, 12 * o + s - 57));
		}
	}
}

int number_at(const std::string &tok, size_t at)
{
	return at < tok.size() ? std::atoi(tok.c_str() + at) : 0;
}

int note_length(const std::string &tok, bool has_sign, int rate, int tempo, int default_length)
{
	if (tok.empty() || tempo <= 0) {
		return 0;
	}
	size_t i = 1;
	if (has_sign && i < tok.size() && (tok[i] == '+' || tok[i] == '-')) {
		i++;
	}
	int length = number_at(tok, i);
	if (length <= 0) {
		length = default_length > 0 ? default_length : 4;
	}
	// At rate 48000, tempo 120 and length 4 this is 48000 / 0.5 / 4 = 24000; one dot makes 36000.
	long double base = rate / (tempo * 0.25L / 60) / length;
	long double total = base;
	long double add = base / 2;
	for (size_t j = i; j < tok.size(); j++) {
		if (tok[j] == '.') {
			total += add;
			add /= 2;
		}
	}
	// Far beyond any real note, but keeps the conversion to int defined.
	total = std::clamp(total, 0.0L, (long double)max_piece_frames);
	return int(float(total));
}

float note_pitch(char letter, int sign, int octave)
{
	int semitone = is_note_letter(letter) ? indexes[letter - 'a'] + sign : 0;
	// A sign can leave the octave: c- in octave 4 becomes b in octave 3.
	if (semitone < 0) {
		semitone += 12;
		octave--;
	}
	else if (semitone > 11) {
		semitone -= 12;
		octave++;
	}
	return note_pitches[semitone][std::clamp(octave, 0, 10)];
}

int note_sign(const std::string &tok)
{
	if (tok.size() > 1 && tok[1] == '+') {
		return 1;
	}
	if (tok.size() > 1 && tok[1] == '-') {
		return -1;
	}
	return 0;
}

} // namespace internal

} // namespace zin::audio
