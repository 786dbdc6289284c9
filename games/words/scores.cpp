// Local ranking and the name-entry keyboard layout.
#include "words/scores.h"

namespace lexiflip {

const char *const default_local_name = "Lexie";

Local_Scores default_local_scores()
{
	Local_Scores rows;
	for (auto &row : rows) {
		row.name = default_local_name;
		row.score = default_local_score;
	}
	return rows;
}

int local_rank(const Local_Scores &rows, int total)
{
	for (int i = 0; i < score_rows; i++) {
		// Rows must stand in descending order for the first match to be the right rank. With
		// scores 9, 7, 4, 4, 4, a total of 7 gives 1 and a total of 3 gives -1.
		if (total >= rows[i].score) {
			return i;
		}
	}
	return -1;
}

void insert_local_score(Local_Scores &rows, const std::string &name, int total)
{
	int r = local_rank(rows, total);
	if (r < 0) {
		return;
	}
	// Runs from the bottom up so that each row is copied before it is overwritten. For rank 1, row
	// 3 goes to 4, 2 to 3 and 1 to 2.
	for (int i = score_rows - 1; i > r; i--) {
		rows[i] = rows[i - 1];
	}
	rows[r] = {name, total};
}

Keys make_keys()
{
	// Five keys to a row, the grid's six rows ending at the window's bottom edge.
	const int left = 160 - 5 * key_size / 2;
	// The grid starts at (35, 180). Key 26, "<", falls in column 1 of row 5, at (85, 430).
	const int top = 480 - 6 * key_size;
	Keys keys;
	for (int k = 0; k < key_count; k++) {
		Key &key = keys[k];
		key.x = left + key_size * (k % 5);
		key.y = top + key_size * (k / 5);
		key.w = key.h = key_size;
		key.label = k < 26 ? std::string(1, char('A' + k)) : "<";
	}
	return keys;
}

bool hit_key(const Key &key, int mx, int my)
{
	return mx >= key.x && mx < key.x + key.w && my >= key.y && my < key.y + key.h;
}

int key_at(const Keys &keys, int mx, int my)
{
	for (int k = 0; k < key_count; k++) {
		if (hit_key(keys[k], mx, my)) {
			return k;
		}
	}
	return -1;
}

} // namespace lexiflip
