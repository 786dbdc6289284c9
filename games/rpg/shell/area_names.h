// The display names of Bramblet's areas, as the save slots show where a game was saved.
#pragma once

#include <string>

namespace bramblet {

// The text id of an area's display name; 0 for a name that is not an area.
int friendly_name_id(const std::string &area);
// That text in the current language.
std::string get_friendly_name(const std::string &area);

} // namespace bramblet
