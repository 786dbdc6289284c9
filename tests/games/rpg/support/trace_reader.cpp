// The play trace's lines read and tailed (see trace_reader.h).
#include "games/rpg/support/trace_reader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace bramblet_test {

// Turns the trace's text into records and folds them into the current picture of the game.
// Trace::poll reads what was added to the file, parse_trace_line cuts each ended line into clock,
// kind, words and fields, and take updates the area, entities, state and milestones by kind before
// it stores the line. The queries only read what take has gathered, so they answer as of the last
// poll.
std::string Trace_Line::field(const std::string &key) const
{
	auto it = fields.find(key);
	return it == fields.end() ? "" : it->second;
}

int Trace_Line::number(const std::string &key, int otherwise) const
{
	const std::string v = field(key);
	return v.empty() ? otherwise : std::atoi(v.c_str());
}

int Trace_Line::word_number(size_t i, int otherwise) const
{
	return i < words.size() ? std::atoi(words[i].c_str()) : otherwise;
}

bool Trace_Line::is(const std::string &of_kind, const std::vector<std::string> &first_words) const
{
	// The size test must come first, since std::equal reads as many words as first_words has; an
	// empty first_words matches every line of the kind.
	return kind == of_kind && words.size() >= first_words.size() && std::equal(first_words.begin(), first_words.end(), words.begin());
}

std::string Trace_Line::text() const
{
	const size_t space = raw.find(' ');
	return space == std::string::npos ? "" : raw.substr(space + 1);
}

std::vector<std::string> split_list(const std::string &text, char at)
{
	std::vector<std::string> out;
	std::stringstream in(text);
	for (std::string one; std::getline(in, one, at);) {
		out.push_back(one);
	}
	return out;
}

int row_with(const std::vector<std::string> &rows, const std::string &name)
{
	for (size_t r = 0; r < rows.size(); r++) {
		if (rows[r].find(name) != std::string::npos) {
			return int(r);
		}
	}
	return -1;
}

std::string trace_unescape(const std::string &word)
{
	std::string out;
	for (size_t i = 0; i < word.size(); i++) {
		// The character after a backslash is consumed with it, so an escaped backslash cannot
		// start another escape. A backslash that ends the word stays as it is.
		if (word[i] == '\\' && i + 1 < word.size()) {
			const char c = word[++i];
			out += c == 's' ? ' ' : c == 'n' ? '\n' : c;
		}
		else {
			out += word[i];
		}
	}
	return out;
}

Trace_Line parse_trace_line(const std::string &raw)
{
	Trace_Line line;
	line.raw = raw;
	std::istringstream in(raw);
	in >> line.ms >> line.kind;
	std::string word;
	while (in >> word) {
		// Cut at the first '=' and before unescaping, so text=a\sb=c becomes the field text with
		// the value "a b=c". A word that begins with '=' stays a word.
		const size_t eq = word.find('=');
		if (eq != std::string::npos && eq > 0) {
			line.fields[word.substr(0, eq)] = trace_unescape(word.substr(eq + 1));
		}
		else {
			line.words.push_back(trace_unescape(word));
		}
	}
	// The state's own words: "state battle menu ..." keeps "battle menu" as `words`.
	return line;
}

void Trace::poll()
{
	// Opened afresh each time, in binary so that offset counts the file's bytes; while there is no
	// file, nothing changes.
	std::ifstream in(path, std::ios::binary);
	if (!in) {
		return;
	}
	in.seekg(std::streamoff(offset));
	std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	size_t start = 0;
	for (size_t nl = chunk.find('\n'); nl != std::string::npos; nl = chunk.find('\n', start)) {
		take(parse_trace_line(chunk.substr(start, nl - start)));
		start = nl + 1;
	}
	// Moves only past the last newline: of "12 lead 1 2 w" and an unended "15 sta", 14 bytes count
	// as read and the rest is read again next time.
	offset += start;
}

bool Trace::walkable(Tile t) const
{
	if (t.x < 0 || t.y < 0 || t.x >= width || t.y >= height || size_t(t.y) >= grid.size()) {
		return false;
	}
	return grid[size_t(t.y)][size_t(t.x)] == '.';
}

bool Trace::entity_blocks(Tile t) const
{
	for (const auto &[name, e] : entities) {
		if (e.solid && e.tile == t) {
			return true;
		}
	}
	return false;
}

bool Trace::has_milestone(int n) const
{
	return had_milestones.count(n) || std::find(milestones.begin(), milestones.end(), n) != milestones.end();
}

size_t Trace::find(const std::string &kind, const std::vector<std::string> &words, size_t from) const
{
	for (size_t i = from; i < lines.size(); i++) {
		if (lines[i].is(kind, words)) {
			return i;
		}
	}
	return lines.size();
}

std::string Trace::tail(size_t n) const
{
	std::string out;
	// Row lines are left out after the last n are chosen, so fewer than n may come back; the size
	// test keeps the unsigned difference from wrapping.
	for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); i++) {
		if (lines[i].kind != "row") {
			out += lines[i].raw.substr(0, 200) + "\n";
		}
	}
	return out;
}

void Trace::take(Trace_Line line)
{
	const std::vector<std::string> &w = line.words;
	if (line.kind == "area" && w.size() >= 3) {
		area = w[0];
		width = std::atoi(w[1].c_str());
		height = std::atoi(w[2].c_str());
		// A new map is all wall until its rows arrive, and the old map's entities and lead go; the
		// state, milestones and members carry over.
		grid.assign(size_t(height), std::string(size_t(width), '#'));
		entities.clear();
		lead.reset();
		areas.push_back(area);
	}
	else if (line.kind == "row" && w.size() >= 2) {
		const int y = std::atoi(w[0].c_str());
		if (y >= 0 && y < height) {
			grid[size_t(y)] = w[1];
		}
	}
	else if (line.kind == "entity" && w.size() >= 4) {
		entities[w[0]] = Entity{{std::atoi(w[1].c_str()), std::atoi(w[2].c_str())}, w[3] == "1"};
	}
	else if (line.kind == "gone" && !w.empty()) {
		entities.erase(w[0]);
	}
	else if (line.kind == "lead" && w.size() >= 3) {
		lead = Tile{std::atoi(w[0].c_str()), std::atoi(w[1].c_str())};
		facing = w[2];
	}
	else if (line.kind == "state") {
		state.clear();
		for (const std::string &word : w) {
			state += (state.empty() ? "" : " ") + word;
		}
		state_line = line;
	}
	else if (line.kind == "milestones") {
		for (const std::string &n : w) {
			had_milestones.insert(std::atoi(n.c_str()));
		}
	}
	else if (line.kind == "milestone" && !w.empty()) {
		milestones.push_back(std::atoi(w[0].c_str()));
	}
	else if (line.kind == "member" && !w.empty()) {
		members[std::atoi(w[0].c_str())] = line;
	}
	// Comes last because w refers into line; lines of kinds not handled above are kept too.
	lines.push_back(std::move(line));
}

} // namespace bramblet_test
