// "Lexiflip.cfg": the sound switch and the local high-score table, read once at start-up and
// written once when the window is closed.
#pragma once

#include "words/scores.h"

#include <string>

namespace lexiflip {

struct Settings {
	bool sound_on = true;
	Local_Scores local_scores = default_local_scores();
};

extern const char *const config_file_name;

// Reads the file at `path`. A missing file gives the defaults; in a damaged one every element
// that is missing takes its default and everything readable is kept.
Settings load_config(const std::string &path);
// Writes the file at `path` through a temporary file in the same folder renamed over it, so the
// old file survives a failed write. Creates the folder when needed. False when it failed.
bool save_config(const std::string &path, const Settings &settings);

// Decimal text read by its leading digits like `atoi`, clamped to the range of an int.
int read_number(const std::string &text);

} // namespace lexiflip
