// Dialogue files (see dialogue_file.h).
#include "rpg_framework/dialogue_file.h"

#include "core/error.h"
#include "core/text.h"
#include "core/tokenizer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace trestle {

namespace {

// Where an error in a dialogue file is.
class Dialogue_Line {
public:
	Dialogue_Line(const std::string &file_name, int number) : file_name(file_name), number(number) {}

	[[noreturn]] void fail(const std::string &what) const
	{
		throw zin::util::LoadError(file_name + ", line " + std::to_string(number) + ": " + what);
	}

	// A field holding one whole number of 0 or more (surrounding white space allowed).
	int number_in(std::string field, const char *what) const
	{
		zin::util::trim(field);
		const size_t sign = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
		const bool digits = field.size() > sign &&
			std::all_of(field.begin() + long(sign), field.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
		if (!digits) {
			fail(std::string(what) + " \"" + field + "\" is not a number");
		}
		errno = 0;
		const long value = std::strtol(field.c_str(), nullptr, 10);
		if (value < 0) {
			fail(std::string(what) + " " + field + " is negative");
		}
		if (errno == ERANGE || value > INT_MAX) {
			fail(std::string(what) + " " + field + " is too large");
		}
		return int(value);
	}

private:
	const std::string &file_name;
	int number;
};

} // namespace

std::string dialogue_path(const std::string &dialogue_name)
{
	return "text/dialogue/" + dialogue_name + "/English.utf8";
}

std::vector<Dialogue_Text> parse_dialogue(const std::string &text, const std::string &file_name, int milestone_count)
{
	std::vector<Dialogue_Text> out;
	zin::util::Tokenizer lines(text, '\n');
	for (int number = 1;; number++) {
		// An empty line (before any trimming) ends the dialogue, as the end of the text does.
		std::string line = lines.next();
		if (line.empty()) {
			break;
		}
		const Dialogue_Line where(file_name, number);
		zin::util::trim(line);
		zin::util::Tokenizer fields(line, '|');
		const std::string milestone_list = fields.next();
		const std::string id_field = fields.next();

		Dialogue_Text entry;
		zin::util::Tokenizer milestones(milestone_list, ',');
		for (std::string element = milestones.next(); !element.empty(); element = milestones.next()) {
			const int milestone = where.number_in(element, "milestone");
			if (milestone_count >= 0 && milestone >= milestone_count) {
				where.fail("milestone " + std::to_string(milestone) + " is not one of the game's " +
					std::to_string(milestone_count));
			}
			entry.milestones.push_back(milestone);
		}
		entry.text_id = id_field.empty() ? 0 : where.number_in(id_field, "text id");
		out.push_back(entry);
	}
	return out;
}

} // namespace trestle
