// The reading rules of MML text shared by the loader and the playing tracks: tokens, note
// lengths and note pitches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace zin::audio {

// Semitones of the note letters a..g (c = 0).
extern const int indexes[7];
// Frequencies by semitone (c = 0) and octave 0..10; A of octave 4 is exactly 440.
extern float note_pitches[12][11];

// The next token of `text` from `*pos`, moving `*pos` past it: one character ('^' reads as 'w'
// and swallows the character after it), then the longest run of "+-.0123456789" (and of
// capitals when the token began with '@'). Empty at the end of the text.
std::string token(const char *text, int *pos);

namespace internal {

// The most frames a piece may last (over six hours at 44100 Hz). The loader refuses longer
// pieces, and every other count of frames stops here, far from the end of the int range.
constexpr int max_piece_frames = 1 << 30;

// a + b frames (both at least 0), held at `max_piece_frames`.
inline int add_frames(int a, int b)
{
	return int(std::min<int64_t>(int64_t(a) + b, max_piece_frames));
}

void make_note_pitches();

// The decimal number from character `at` of the token on (0 when there is none).
int number_at(const std::string &tok, size_t at);

// Frames of a note, rest or tie token: its letter, a sign when `has_sign` allows one, a length
// number (the default when missing or 0) and dots, each adding half of what the one before
// added. Tempo in quarter notes per minute. At most `max_piece_frames`.
int note_length(const std::string &tok, bool has_sign, int rate, int tempo, int default_length);

// Pitch of note letter a..g, sharpened (+1) or flattened (-1), in an octave. Notes past either
// end of an octave ("c-", "b+") sound in the neighbouring octave; octaves clamp to 0..10.
float note_pitch(char letter, int sign, int octave);
// The sign of a note token: +1, -1 or 0.
int note_sign(const std::string &tok);

inline bool is_note_letter(char c)
{
	return c >= 'a' && c <= 'g';
}

} // namespace internal

} // namespace zin::audio
