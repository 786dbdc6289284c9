// The two high-score tables (local and internet), local ranking and insertion, and the on-screen
// keyboard of the name entry. Plain logic.
#pragma once

#include <array>
#include <string>

namespace lexiflip {

constexpr int score_rows = 5;
constexpr int name_length = 5;

struct Local_Score_Row {
	std::string name;
	int score = 0;
};
using Local_Scores = std::array<Local_Score_Row, score_rows>;

struct Internet_Score_Row {
	std::string name = "LEXIE";
	std::string score = "0"; // shown as the server sent it
};
using Internet_Scores = std::array<Internet_Score_Row, score_rows>;

// The table a first start (or an unreadable configuration) begins with.
Local_Scores default_local_scores();
extern const char *const default_local_name;
constexpr int default_local_score = 4;

// The first row, from the top, whose score `total` reaches; -1 when none. A tie ranks above.
int local_rank(const Local_Scores &rows, int total);
// Puts `name` with `total` at its rank, pushing the rows below down and the last one out.
void insert_local_score(Local_Scores &rows, const std::string &name, int total);

struct Key {
	bool boxed = true;
	int x = 0;
	int y = 0;
	int w = 0;
	int h = 0;
	std::string label;
};

constexpr int key_size = 50;
constexpr int key_count = 27; // "A" to "Z" and "<" (delete)
using Keys = std::array<Key, key_count>;

Keys make_keys();
bool hit_key(const Key &key, int mx, int my);
// The first key, from 0, under the point; -1 when none.
int key_at(const Keys &keys, int mx, int my);

} // namespace lexiflip
