// Reading and writing the configuration file through the element tree.
#include "words/config_file.h"

#include "words/config_tree.h"
#include "words/log.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace lexiflip {

// Converts between the settings in memory and an element tree on disk: "cfg" holds "sound" and one
// element per score row, named by its index, with "name" and "score" inside. Loading starts from
// the defaults and overwrites just what the tree provides, while saving builds the whole tree,
// turns it into text and swaps it in by way of a temporary file.
const char *const config_file_name = "Lexiflip.cfg";

namespace {

// The value of `parent`'s child `name`, or null when either is missing.
const XmlNode *child(const XmlNode *parent, const std::string &name)
{
	// Passing a null parent through lets lookups be chained: a missing row makes its "name" and
	// "score" null too, and their defaults stay.
	return parent ? parent->find(name) : nullptr;
}

} // namespace

int read_number(const std::string &text)
{
	// Text without leading digits gives 0. strtoll itself stops at the long long limits, so even a
	// 30-digit number ends up clamped below.
	long long v = std::strtoll(text.c_str(), nullptr, 10);
	if (v > INT_MAX) {
		return INT_MAX;
	}
	if (v < INT_MIN) {
		return INT_MIN;
	}
	return int(v);
}

Settings load_config(const std::string &path)
{
	Settings settings;
	XmlNode root("main");
	try {
		root.load(path);
	} catch (const ReadError &) {
		return settings;
	}
	const XmlNode *cfg = root.find("cfg");
	if (!cfg) {
		log_error("%s holds no settings; the defaults are used\n", path.c_str());
		return settings;
	}
	if (const XmlNode *sound = child(cfg, "sound")) {
		settings.sound_on = read_number(sound->get_value()) != 0;
	}
	for (int i = 0; i < score_rows; i++) {
		const XmlNode *row = child(cfg, std::to_string(i));
		if (const XmlNode *name = child(row, "name")) {
			settings.local_scores[i].name = name->get_value();
		}
		if (const XmlNode *score = child(row, "score")) {
			settings.local_scores[i].score = read_number(score->get_value());
		}
	}
	return settings;
}

bool save_config(const std::string &path, const Settings &settings)
{
	XmlNode cfg("cfg");
	cfg.add_child(std::make_unique<XmlNode>("sound", settings.sound_on ? "1" : "0"));
	for (int i = 0; i < score_rows; i++) {
		auto row = std::make_unique<XmlNode>(std::to_string(i));
		row->add_child(std::make_unique<XmlNode>("name", settings.local_scores[i].name));
		row->add_child(std::make_unique<XmlNode>("score", std::to_string(settings.local_scores[i].score)));
		cfg.add_child(std::move(row));
	}
	std::string text;
	cfg.write(text, 0);

	std::error_code ec;
	std::filesystem::path target(path);
	if (target.has_parent_path()) {
		std::filesystem::create_directories(target.parent_path(), ec);
	}
	std::string temp = path + ".tmp";
	FILE *f = std::fopen(temp.c_str(), "wb");
	if (!f) {
		log_error("cannot write %s\n", temp.c_str());
		return false;
	}
	bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
	// The call stands before "&& ok" so that it runs even after an earlier failure; otherwise
	// fclose could be skipped and the handle lost.
	ok = std::fflush(f) == 0 && ok;
	// The data must reach the disk before the rename makes it the current file.
	ok = fsync(fileno(f)) == 0 && ok;
	ok = std::fclose(f) == 0 && ok;
	if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
		log_error("cannot write %s; the old file is kept\n", path.c_str());
		std::remove(temp.c_str());
		return false;
	}
	return true;
}

} // namespace lexiflip
