// Translation ids that more than one of Bramblet's files names, kept in one place so the files
// agree; an id that one file alone names stays beside its use.
#pragma once

namespace bramblet {

// "Options": the title's and the pause menu's button, and the options screen's heading.
constexpr int text_options = 50;
// The items page of a bag with nothing in it, and the shop buying from such a bag.
constexpr int text_nothing_to_sell = 153;

} // namespace bramblet
