// Dialogue files (see dialogue_file.h).
#include "rpg_framework/dialogue_file.h"

#include "core/text.h"
#include "core/tokenizer.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

namespace trestle {

namespace {

// One line of a dialogue file being read, noting its faults in the file's list.
class Dialogue_Line {
public:
	Dialogue_Line(const std::string &file_name, int number, std::vector<std::string> &faults) :
		file_name(file_name), number(number), faults(faults)
	{
	}

	void note(const std::string &what) const
	{
		faults.push_back(file_name + ", line " + std::to_string(number) + ": " + what);
	}

	// A field holding one whole number of 0 or more (surrounding white space allowed); anything
	// else is noted and reads as nothing.
	std::optional<int> number_in(std::string field, const char *what) const
	{
		zin::util::trim(field);
		const size_t sign = !field.empty() && (field[0] == '+' || field[0] == '-') ? 1 : 0;
		const bool digits = field.size() > sign &&
			std::all_of(field.begin() + long(sign), field.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
		if (!digits) {
			note(std::string(what) + " \"" + field + "\" is not a number");
			return std::nullopt;
		}
		errno = 0;
		const long value = std::strtol(field.c_str(), nullptr, 10);
		if (value < 0) {
			note(std::string(what) + " " + field + " is negative");
			return std::nullopt;
		}
		if (errno == ERANGE || value > INT_MAX) {
			note(std::string(what) + " " + field + " is too large");
			return std::nullopt;
		}
		return int(value);
	}

private:
	const std::string &file_name;
	int number;
	std::vector<std::string> &faults;
};

} // namespace

std::string dialogue_path(const std::string &dialogue_name)
{
	return "text/dialogue/" + dialogue_name + "/English.utf8";
}

Dialogue_File parse_dialogue(const std::string &text, const std::string &file_name, int milestone_count)
{
	Dialogue_File out;
	zin::util::Tokenizer lines(text, '\n');
	for (int number = 1;; number++) {
		// An empty line (before any trimming) ends the dialogue, as the end of the text does.
		std::string line = lines.next();
		if (line.empty()) {
			break;
		}
		const Dialogue_Line where(file_name, number, out.faults);
		zin::util::trim(line);
		zin::util::Tokenizer fields(line, '|');
		const std::string milestone_list = fields.next();
		const std::string id_field = fields.next();

		Dialogue_Text entry;
		bool sayable = true;
		zin::util::Tokenizer milestones(milestone_list, ',');
		for (std::string element = milestones.next(); !element.empty(); element = milestones.next()) {
			const int milestone = where.number_in(element, "milestone").value_or(0);
			if (milestone_count >= 0 && milestone >= milestone_count) {
				where.note("milestone " + std::to_string(milestone) + " is not one of the game's " +
					std::to_string(milestone_count) + "; the line is left out");
				sayable = false;
			}
			entry.milestones.push_back(milestone);
		}
		entry.text_id = id_field.empty() ? 0 : where.number_in(id_field, "text id").value_or(0);
		if (sayable) {
			out.texts.push_back(entry);
		}
	}
	return out;
}

} // namespace trestle
