// Glimmerfall's two plain-text files in the per-user folder: "config.txt" with four on/off
// settings and "scores.txt" with the five-entry high-score table, both lines of "key=number".
// The readers take what they can and keep everything else as it was; what they read is always
// something the game itself could have written (names of the initials screen, numbers in range).
// The writers write a whole new file aside and move it into place, so a crash never leaves half a
// file behind.
#pragma once

#include <string>
#include <vector>

namespace glimmerfall {

// One entry of the high-score table: three initials (each A-Z or 0-9) and the score (not negative).
struct Score {
	std::string name;
	int score = 0;
};

// The table holds five entries in ascending order of score: the first is the lowest.
using Score_Table = std::vector<Score>;

// The four settings. The volumes are 1.0 for on and 0.0 for off; `fullscreen` is what the file
// says (the program asks for full screen at start-up when it is set).
struct Settings {
	double music_volume = 1.0;
	double sfx_volume = 1.0;
	bool fullscreen = false;
	bool rumble = true;
};

// Five "AAA" entries: 100000, 125000, 150000, 175000, 200000.
Score_Table default_scores();
// The ordering of the table: a's score below b's.
bool score_sort(const Score &a, const Score &b);

// The lines of both files: the text is cut at line feeds and reading stops at the first empty
// line; a line is its key up to the first '=' and its value after it (no '=': all key, value 0).
// A value is read as `atoi` reads it (leading blanks, a sign and the digits; anything after them,
// such as a carriage return, is ignored; no digits give 0), except that a number beyond the range
// of an int never wraps: the readers below say what becomes of it.

// Applies the lines of a settings file to `settings`: "music", "sfx", "fullscreen" and
// "rumble" (exact keys; the last of repeated keys wins; others ignored). A value beyond the range
// of an int leaves its setting as it was.
void parse_settings(const std::string &text, Settings &settings);
// The file's four lines; `fullscreen` is whether the window is in full screen now.
std::string settings_text(const Settings &settings, bool fullscreen);

// Line k (k below the table's size) sets entry k of `table`: `initials_from` the key, and the
// value clamped to 0 .. INT_MAX. Entries without a line keep what they held. The table is then
// sorted (stably), so a hand-edited file can never put a higher score before a lower one.
// A text without one valid line (a key, '=' and a value with digits) is damaged: the table is left
// as it was and the answer is false.
bool parse_scores(const std::string &text, Score_Table &table);
// The initials a name of the file stands for: its first three characters (UTF-8 code points, so a
// character is never cut in two), each kept when it is A-Z or 0-9 and otherwise 'A', and 'A' for
// each that is missing; what the initials screen can make is kept as it is.
std::string initials_from(const std::string &name);
std::string scores_text(const Score_Table &table);

// Enters `score` under `name`: the lowest entry (the first of equal lowest) goes, the new one
// stands after every older entry with the same score.
void record_score(Score_Table &table, const std::string &name, int score);

// The files in `folder`. A missing, empty or unreadable file changes nothing; a failed write is
// logged and leaves the old file whole. A damaged score file (see `parse_scores`) leaves the table
// as it was and is kept aside for the player under the first free name of "scores.txt.bad",
// "scores.txt.1.bad", "scores.txt.2.bad", ... (an earlier copy is never replaced).
void load_settings(const std::string &folder, Settings &settings);
void save_settings(const std::string &folder, const Settings &settings, bool fullscreen);
void load_scores(const std::string &folder, Score_Table &table);
void save_scores(const std::string &folder, const Score_Table &table);

} // namespace glimmerfall
