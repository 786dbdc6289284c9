// Glimmerfall's two plain-text files in the per-user folder: "config.txt" with four on/off
// settings and "scores.txt" with the five-entry high-score table, both lines of "key=number".
// The readers take what they can and keep everything else as it was; the writers write a whole
// new file aside and move it into place, so a crash never leaves half a file behind.
#pragma once

#include <string>
#include <vector>

namespace glimmerfall {

// One entry of the high-score table: three characters of initials and the score.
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

// Applies the lines of a settings file to `settings`: "music", "sfx", "fullscreen" and
// "rumble" (exact keys; the last of repeated keys wins; others ignored). Reading stops at the
// first empty line; carriage returns before the line feeds are accepted.
void parse_settings(const std::string &text, Settings &settings);
// The file's four lines; `fullscreen` is whether the window is in full screen now.
std::string settings_text(const Settings &settings, bool fullscreen);

// Line k (k below 5) sets entry k of `table`: the key's first three characters and the value.
// Entries without a line keep what they held. The table is then sorted (stably), so a
// hand-edited file can never put a higher score before a lower one.
void parse_scores(const std::string &text, Score_Table &table);
std::string scores_text(const Score_Table &table);

// Enters `score` under `name`: the lowest entry (the first of equal lowest) goes, the new one
// stands after every older entry with the same score.
void record_score(Score_Table &table, const std::string &name, int score);

// The files in `folder`. A missing or unreadable file changes nothing; a failed write is
// logged and leaves the old file whole.
void load_settings(const std::string &folder, Settings &settings);
void save_settings(const std::string &folder, const Settings &settings, bool fullscreen);
void load_scores(const std::string &folder, Score_Table &table);
void save_scores(const std::string &folder, const Score_Table &table);

} // namespace glimmerfall
