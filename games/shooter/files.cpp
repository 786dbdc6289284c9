// Reading and writing "config.txt" and "scores.txt", and the high-score table's rules.
#include "shooter/files.h"

#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/safe_write.h"
#include "core/text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace glimmerfall {

namespace {

// A value as `atoi` reads it, with what happens beyond the range of an int told apart.
struct Number {
	enum Fit { no_digits, fits, below, above };
	Fit fit = no_digits;
	int value = 0; // 0 unless it fits
};

Number read_number(const std::string &text)
{
	size_t i = 0;
	while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
		i++;
	}
	bool negative = false;
	if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
		negative = text[i] == '-';
		i++;
	}
	// Grows towards the sign's side and stops counting once past the range, so it never wraps.
	constexpr int64_t past_range = int64_t(std::numeric_limits<int>::max()) + 2;
	int64_t magnitude = 0;
	bool digits = false;
	for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
		digits = true;
		magnitude = std::min(past_range, magnitude * 10 + (text[i] - '0'));
	}
	Number n;
	if (!digits) {
		return n;
	}
	const int64_t v = negative ? -magnitude : magnitude;
	if (v < std::numeric_limits<int>::min()) {
		n.fit = Number::below;
	}
	else if (v > std::numeric_limits<int>::max()) {
		n.fit = Number::above;
	}
	else {
		n.fit = Number::fits;
		n.value = static_cast<int>(v);
	}
	return n;
}

struct Line {
	std::string key;
	bool has_value = false; // there was an '='
	Number number;
};

// Calls `apply(k, line)` for each line k until the first empty line or the end of the text. A
// backslash is a byte like any other (today's files hold none; a name ending in one keeps its
// score).
template <typename Apply>
void for_each_line(const std::string &text, Apply apply)
{
	size_t start = 0;
	for (int k = 0; start < text.size(); k++) {
		size_t end = text.find('\n', start);
		if (end == std::string::npos) {
			end = text.size();
		}
		if (end == start) {
			return;
		}
		const std::string line = text.substr(start, end - start);
		Line l;
		const size_t equals = line.find('=');
		l.key = line.substr(0, equals);
		if (equals != std::string::npos) {
			l.has_value = true;
			l.number = read_number(line.substr(equals + 1));
		}
		apply(k, l);
		start = end + 1;
	}
}

bool is_initial(unsigned int c)
{
	return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Sets the damaged file aside for the player (`zin::util::set_aside`), never replacing an earlier
// copy.
void keep_aside(const std::string &path)
{
	const std::string kept = zin::util::set_aside(path);
	if (kept.empty()) {
		zin::util::errormsg("%s holds no high score; using the default table (the file could not be kept: %s)\n",
			path.c_str(), std::strerror(errno));
		return;
	}
	zin::util::errormsg("%s holds no high score; using the default table, the file is kept as %s\n", path.c_str(),
		kept.c_str());
}

// The file's bytes, or nothing when it is missing, empty or unreadable.
bool read_file(const std::string &path, std::string &text)
{
	try {
		int size = 0;
		std::unique_ptr<unsigned char[]> bytes(zin::util::slurp_file_from_filesystem(path, &size));
		text.assign(reinterpret_cast<const char *>(bytes.get()), size);
		return true;
	}
	catch (zin::util::Error &) {
		return false;
	}
}

void write_or_log(const std::string &path, const std::string &bytes)
{
	if (!zin::util::try_safe_write(path, bytes)) {
		zin::util::errormsg("Could not write %s: %s\n", path.c_str(), std::strerror(errno));
	}
}

} // namespace

Score_Table default_scores()
{
	Score_Table table;
	for (int s : {100000, 125000, 150000, 175000, 200000}) {
		table.push_back(Score{"AAA", s});
	}
	return table;
}

bool score_sort(const Score &a, const Score &b)
{
	return a.score < b.score;
}

void parse_settings(const std::string &text, Settings &settings)
{
	for_each_line(text, [&](int, const Line &line) {
		if (line.number.fit == Number::below || line.number.fit == Number::above) {
			return;
		}
		const std::string &key = line.key;
		const int value = line.number.value;
		if (key == "music") {
			settings.music_volume = value != 0 ? 1.0 : 0.0;
		}
		else if (key == "sfx") {
			settings.sfx_volume = value != 0 ? 1.0 : 0.0;
		}
		else if (key == "fullscreen") {
			settings.fullscreen = value != 0;
		}
		else if (key == "rumble") {
			settings.rumble = value != 0;
		}
	});
}

std::string settings_text(const Settings &settings, bool fullscreen)
{
	return zin::util::string_printf("music=%d\nsfx=%d\nfullscreen=%d\nrumble=%d\n", settings.music_volume != 0.0,
		settings.sfx_volume != 0.0, fullscreen, settings.rumble);
}

bool parse_scores(const std::string &text, Score_Table &table)
{
	Score_Table read = table;
	bool valid = false;
	for_each_line(text, [&](int k, const Line &line) {
		if (k >= static_cast<int>(read.size())) {
			return;
		}
		valid |= line.has_value && line.number.fit != Number::no_digits && !line.key.empty();
		const int score = line.number.fit == Number::above ? std::numeric_limits<int>::max()
														   : std::max(0, line.number.value);
		read[k] = Score{initials_from(line.key), score};
	});
	if (!valid) {
		return false;
	}
	table = std::move(read);
	std::stable_sort(table.begin(), table.end(), score_sort);
	return true;
}

std::string initials_from(const std::string &name)
{
	std::string initials;
	size_t i = 0;
	while (initials.size() < 3 && i < name.size()) {
		const unsigned char lead = static_cast<unsigned char>(name[i]);
		initials += is_initial(lead) ? static_cast<char>(lead) : 'A';
		// A whole UTF-8 sequence is one character; a byte that starts none is one on its own.
		const size_t length = lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3
			: lead >= 0xf0 && lead <= 0xf4 ? 4 : 1;
		size_t n = 1;
		while (n < length && i + n < name.size() && (static_cast<unsigned char>(name[i + n]) & 0xc0) == 0x80) {
			n++;
		}
		i += n == length ? length : 1;
	}
	initials.resize(3, 'A');
	return initials;
}

std::string scores_text(const Score_Table &table)
{
	std::string text;
	for (const Score &s : table) {
		text += s.name + "=" + std::to_string(s.score) + "\n";
	}
	return text;
}

void record_score(Score_Table &table, const std::string &name, int score)
{
	std::stable_sort(table.begin(), table.end(), score_sort);
	if (!table.empty()) {
		table.erase(table.begin());
	}
	table.push_back(Score{name, score});
	std::stable_sort(table.begin(), table.end(), score_sort);
}

void load_settings(const std::string &folder, Settings &settings)
{
	std::string text;
	if (read_file(folder + "/config.txt", text)) {
		parse_settings(text, settings);
	}
}

void save_settings(const std::string &folder, const Settings &settings, bool fullscreen)
{
	write_or_log(folder + "/config.txt", settings_text(settings, fullscreen));
}

void load_scores(const std::string &folder, Score_Table &table)
{
	std::string text;
	const std::string path = folder + "/scores.txt";
	if (read_file(path, text) && !parse_scores(text, table)) {
		keep_aside(path);
	}
}

void save_scores(const std::string &folder, const Score_Table &table)
{
	write_or_log(folder + "/scores.txt", scores_text(table));
}
} // namespace glimmerfall
