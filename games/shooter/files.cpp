// Reading and writing "config.txt" and "scores.txt", and the high-score table's rules.
#include "shooter/files.h"

#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/safe_write.h"
#include "core/text.h"
#include "core/tokenizer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace glimmerfall {

namespace {

// Calls `apply(k, key, value)` for each line k until the first empty line or the end of the
// text. A line without '=' is all key with the value 0; the value is read as `atoi` reads it,
// so a trailing carriage return is ignored.
template <typename Apply>
void for_each_line(const std::string &text, Apply apply)
{
	zin::util::Tokenizer lines(text, '\n', false);
	for (int k = 0;; k++) {
		const std::string line = lines.next();
		if (line.empty()) {
			return;
		}
		zin::util::Tokenizer parts(line, '=', false);
		const std::string key = parts.next();
		const std::string value = parts.next();
		apply(k, key, std::atoi(value.c_str()));
	}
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
	for_each_line(text, [&](int, const std::string &key, int value) {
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

void parse_scores(const std::string &text, Score_Table &table)
{
	for_each_line(text, [&](int k, const std::string &key, int value) {
		if (k < static_cast<int>(table.size())) {
			table[k] = Score{key.substr(0, 3), value};
		}
	});
	std::stable_sort(table.begin(), table.end(), score_sort);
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
	if (read_file(folder + "/scores.txt", text)) {
		parse_scores(text, table);
	}
}

void save_scores(const std::string &folder, const Score_Table &table)
{
	write_or_log(folder + "/scores.txt", scores_text(table));
}
} // namespace glimmerfall
