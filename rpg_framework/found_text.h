// The messages that tell the player what the party found, shared by chests, objects handed over
// by scripts and the after-battle rewards. The texts are translation data: they are filled in
// through checked formats, so a translation whose conversions don't fit shows the English text.
#pragma once

#include <string>

namespace trestle {

// Text ids of the found messages.
constexpr int text_found_gold = 2;  // the amount
constexpr int text_no_room = 4;     // shown as it stands
constexpr int text_found_many = 5;  // the count and the name (the name first in Spanish)
constexpr int text_found_one = 6;   // the name

// "Found 25 gold!": text 2 with the amount.
std::string found_gold_text(int gold);
// Text 6 with the name for fewer than two, else text 5 with the count and the name, whose order
// Spanish turns round.
std::string found_object_text(const std::string &name, int quantity);

} // namespace trestle
