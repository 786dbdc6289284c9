// Fuzz target for Glimmerfall's score file: any bytes either leave the table as it was (a damaged
// file) or give five entries the game itself could have written (three initials of A-Z and 0-9,
// scores not negative, lowest first) that are written and read back the same.
#include "shooter/files.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool initials(const std::string &name)
{
	return name.size() == 3 && std::all_of(name.begin(), name.end(), [](char c) {
		return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
	});
}

bool same(const glimmerfall::Score_Table &a, const glimmerfall::Score_Table &b)
{
	return std::equal(a.begin(), a.end(), b.begin(), b.end(),
		[](const glimmerfall::Score &x, const glimmerfall::Score &y) { return x.name == y.name && x.score == y.score; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string text(reinterpret_cast<const char *>(data), size);
	const glimmerfall::Score_Table defaults = glimmerfall::default_scores();
	glimmerfall::Score_Table table = defaults;
	if (!glimmerfall::parse_scores(text, table)) {
		if (!same(table, defaults)) {
			std::abort();
		}
		return 0;
	}
	if (table.size() != 5 || !std::is_sorted(table.begin(), table.end(), glimmerfall::score_sort)) {
		std::abort();
	}
	for (const glimmerfall::Score &s : table) {
		if (!initials(s.name) || s.score < 0) {
			std::abort();
		}
	}
	glimmerfall::Score_Table back = defaults;
	if (!glimmerfall::parse_scores(glimmerfall::scores_text(table), back) || !same(back, table)) {
		std::abort();
	}
	return 0;
}
