// Which language Bramblet speaks: the default from the system's language on a first start, and
// the check that a stored language name is one the game has a text table for. A language name
// is only ever a name ("French"): it selects "text/" + name + ".utf8", so anything else the
// settings file holds is refused.
#pragma once

#include <string>

namespace bramblet {

// The translation name for a system language word ("french" -> "French"); empty for a word the
// game does not know.
std::string translation_name(const std::string &system_language);
// "French" on a first start (no settings file yet) on a French system, else "English".
std::string default_language(bool settings_file_existed, const std::string &system_language);
// Whether `name` is one of the game's language names.
bool is_language_name(const std::string &name);
// `name` when it is a language name whose text table the data holds, else "English".
std::string usable_language(const std::string &name);

} // namespace bramblet
