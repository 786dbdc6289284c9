// Fuzz target for Lexiflip's configuration file: any bytes read as settings (defaults filling in
// whatever is missing), never a crash; the settings read are saved and read back the same,
// unless a name holds what the format cannot carry (a "<", leading white space, or the text
// "(null)", which reads as the end of the file).
#include "words/config_file.h"

#include "support/fuzz_files.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool writable(const std::string &name)
{
	return name.find('<') == std::string::npos && (name.empty() || !std::isspace((unsigned char)name[0])) &&
	       name != "(null)";
}

bool same(const lexiflip::Settings &a, const lexiflip::Settings &b)
{
	if (a.sound_on != b.sound_on) {
		return false;
	}
	for (int i = 0; i < lexiflip::score_rows; i++) {
		if (a.local_scores[i].name != b.local_scores[i].name || a.local_scores[i].score != b.local_scores[i].score) {
			return false;
		}
	}
	return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size > 1 << 16) {
		return 0;
	}
	const std::string path = fuzz::temp_path(lexiflip::config_file_name);
	FILE *file = std::fopen(path.c_str(), "wb");
	if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
		__builtin_trap();
	}
	const lexiflip::Settings settings = lexiflip::load_config(path);
	for (const auto &row : settings.local_scores) {
		if (!writable(row.name)) {
			return 0;
		}
	}
	if (!lexiflip::save_config(path, settings) || !same(lexiflip::load_config(path), settings)) {
		std::abort();
	}
	return 0;
}
