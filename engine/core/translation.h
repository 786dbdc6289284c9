// Translation tables: the texts of one language by id, and the id of a text. A translation file
// holds one "id:text" line per entry; lines without a colon are ignored.
//
// Translated texts are data, and the games use some of them as printf formats. `format_text`
// formats with typed arguments and refuses a format whose conversions don't fit them, and
// `format_translation` falls back to the English text in that case, so a broken or hostile
// translation can never read past the arguments.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

namespace zin::util {

class Translation {
public:
	// `text` is the whole content of a translation file, not its name.
	explicit Translation(const std::string &text);

	// "X" when the id has no entry.
	std::string translate(int id) const;
	// -1 when no entry has exactly this text.
	int get_id(const std::string &text) const;
	// Every text in ascending order of id, without separators.
	std::string get_entire_translation() const;

private:
	std::map<int, std::string> texts;
	std::map<std::string, int> ids;
};

// One argument of a checked format: an integer (for %d %i %u %x %X %o %c), a floating-point
// number (%f %F %e %E %g %G) or a text (%s).
class Format_Arg {
public:
	enum Kind { INT, DOUBLE, TEXT };
	Format_Arg(int v) : kind(INT), i(v) {}
	Format_Arg(long v) : kind(INT), i(v) {}
	Format_Arg(unsigned v) : kind(INT), i(v) {}
	Format_Arg(double v) : kind(DOUBLE), d(v) {}
	Format_Arg(const char *v) : kind(TEXT), s(v ? v : "") {}
	Format_Arg(std::string v) : kind(TEXT), s(std::move(v)) {}

	Kind kind;
	long long i = 0;
	double d = 0.0;
	std::string s;
};

// `format` filled in with `args`, or nothing when a conversion is unknown (%n, %p, '*' widths,
// length modifiers), takes a different kind of argument, or there are more conversions than
// arguments. Flags, widths and precisions are kept; "%%" is a percent sign.
std::optional<std::string> format_text(const std::string &format, std::initializer_list<Format_Arg> args);
// A translated format filled in; when it doesn't fit the arguments the English one is used, and
// when neither does, the translated text is shown as it stands.
std::string format_translation(const std::string &translated, const std::string &english, std::initializer_list<Format_Arg> args);

} // namespace zin::util
