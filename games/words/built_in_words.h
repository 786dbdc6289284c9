// The word list the game plays with when no high-score server provides one.
#pragma once

#include <string>
#include <vector>

namespace lexiflip {

// Every entry of the built-in table in its order, doubled entries included.
std::vector<std::string> built_in_words();

} // namespace lexiflip
