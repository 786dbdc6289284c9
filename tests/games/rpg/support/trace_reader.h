// The tests' reader of Bramblet's play trace (the format is described in games/rpg/shell/trace.h):
// a line cut into its clock, kind, words and key=value fields, and the trace file tailed as it
// grows with what its lines tell now (the area and its walkability grid, the entities on it, the
// lead's tile and facing, the player's state, milestones, the party's points). A test of the real
// program follows the game by it; a test of the watcher reads back what it wrote.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bramblet_test {

// One line of the trace: its clock, its kind, its words and its key=value fields (unescaped).
struct Trace_Line {
	long ms = 0;
	std::string kind;
	std::vector<std::string> words;
	std::map<std::string, std::string> fields;
	std::string raw;

	std::string field(const std::string &key) const;
	int number(const std::string &key, int otherwise = -1) const;
	// Word `i` as a number (a member line's points), `otherwise` when the line is shorter.
	int word_number(size_t i, int otherwise = 0) const;
	// Whether the line is of `kind` and its first words are `first_words`.
	bool is(const std::string &of_kind, const std::vector<std::string> &first_words = {}) const;
	// The line as written, without its clock.
	std::string text() const;
};

// A trace list ("a|b|c", "1,2", "1-3") cut at `at`; empty pieces kept.
std::vector<std::string> split_list(const std::string &text, char at);
// The first of `rows` that names `name`; -1 for none.
int row_with(const std::vector<std::string> &rows, const std::string &name);
// A word or field value with its "\s", "\n" and "\\" escapes undone.
std::string trace_unescape(const std::string &word);
// The "<ms> <kind> <words...>" line `raw` read.
Trace_Line parse_trace_line(const std::string &raw);

struct Tile {
	int x = 0, y = 0;
	bool operator==(const Tile &) const = default;
	bool operator<(const Tile &o) const { return y != o.y ? y < o.y : x < o.x; }
};

// The trace file, read as it grows, and what it tells now.
class Trace {
public:
	struct Entity {
		Tile tile;
		bool solid = false;
	};

	std::string path;
	std::vector<Trace_Line> lines;
	std::string area;
	int width = 0, height = 0;
	std::vector<std::string> grid;
	std::map<std::string, Entity> entities;
	std::optional<Tile> lead;
	std::string facing;
	std::string state = "none";
	Trace_Line state_line;
	std::vector<int> milestones;  // in the order they were completed
	std::set<int> had_milestones; // complete when the game began
	std::vector<std::string> areas; // in the order they were entered
	std::map<int, Trace_Line> members;

	// Reads the lines written since the last call (a line not yet ended waits for the next).
	void poll();

	bool walkable(Tile t) const;
	bool entity_blocks(Tile t) const;
	bool has_milestone(int n) const;
	// The index of the first line from index `from` on that `Trace_Line::is` of `kind` with those
	// first words; the number of lines when there is none.
	size_t find(const std::string &kind, const std::vector<std::string> &words = {}, size_t from = 0) const;

	// The last `n` lines, for failure messages.
	std::string tail(size_t n = 30) const;

private:
	void take(Trace_Line line);

	size_t offset = 0;
};

} // namespace bramblet_test
