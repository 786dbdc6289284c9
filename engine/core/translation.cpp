// Translation tables and the checked formatting of translated texts.
#include "core/translation.h"

#include "core/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zin::util {

namespace {

// Lines are read at most this many bytes at a time; the rest of a longer line reads as a line
// of its own.
constexpr size_t MAX_LINE = 5000;

// Skips a width or precision; false when it has more than three digits (a text from a data file
// must not ask for a gigabyte of padding).
bool skip_number(const std::string &format, size_t &i)
{
	size_t start = i;
	while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
		i++;
	}
	return i - start <= 3;
}

} // namespace

Translation::Translation(const std::string &content)
{
	size_t pos = 0;
	while (pos < content.size()) {
		size_t end = content.find('\n', pos);
		size_t length = end == std::string::npos ? content.size() - pos : end - pos + 1;
		length = std::min(length, MAX_LINE);
		std::string line = content.substr(pos, length);
		pos += length;
		line.resize(strnlen(line.c_str(), line.size()));
		for (int i = 0; i < 2 && !line.empty() && (line.back() == '\n' || line.back() == '\r'); i++) {
			line.pop_back();
		}
		size_t colon = line.find(':');
		if (colon == std::string::npos) {
			continue;
		}
		int id = atoi(line.c_str());
		std::string text = line.substr(colon + 1);
		texts[id] = text;
		ids[text] = id;
	}
}

std::string Translation::translate(int id) const
{
	auto it = texts.find(id);
	return it == texts.end() ? "X" : it->second;
}

int Translation::get_id(const std::string &text) const
{
	auto it = ids.find(text);
	return it == ids.end() ? -1 : it->second;
}

std::string Translation::get_entire_translation() const
{
	std::string all;
	for (const auto &[id, text] : texts) {
		all += text;
	}
	return all;
}

std::optional<std::string> format_text(const std::string &format, std::initializer_list<Format_Arg> args)
{
	std::string out;
	auto arg = args.begin();
	for (size_t i = 0; i < format.size(); i++) {
		if (format[i] != '%') {
			out += format[i];
			continue;
		}
		size_t start = i++;
		if (i < format.size() && format[i] == '%') {
			out += '%';
			continue;
		}
		while (i < format.size() && std::strchr("-+ #0", format[i])) {
			i++;
		}
		bool sane = skip_number(format, i);
		if (i < format.size() && format[i] == '.') {
			i++;
			sane = skip_number(format, i) && sane;
		}
		if (!sane || i >= format.size() || arg == args.end()) {
			return std::nullopt;
		}
		char conversion = format[i];
		std::string spec = format.substr(start, i - start);
		if (conversion == 'c' && arg->kind == Format_Arg::INT) {
			out += string_format((spec + 'c').c_str(), int(arg->i));
		}
		else if (std::strchr("diuxXo", conversion) && arg->kind == Format_Arg::INT) {
			out += string_format((spec + "ll" + conversion).c_str(), arg->i);
		}
		else if (std::strchr("fFeEgG", conversion) && arg->kind == Format_Arg::DOUBLE) {
			out += string_format((spec + conversion).c_str(), arg->d);
		}
		else if (conversion == 's' && arg->kind == Format_Arg::TEXT) {
			out += string_format((spec + 's').c_str(), arg->s.c_str());
		}
		else {
			return std::nullopt;
		}
		++arg;
	}
	return out;
}

std::string format_translation(const std::string &translated, const std::string &english, std::initializer_list<Format_Arg> args)
{
	if (auto text = format_text(translated, args)) {
		return *text;
	}
	if (auto text = format_text(english, args)) {
		return *text;
	}
	return translated;
}

} // namespace zin::util
