// The stand-ins the lower floors' tests put in place of the answers that the libraries above them
// give: what the global object was asked to show or start, recorded instead.
#pragma once

#include "rpg/shell/globals.h"

#include <string>
#include <vector>

namespace bramblet_test {

// What a test global object was asked for that it only records.
struct Requests {
	int titles = 0;                       // add_title_gui
	std::vector<std::string> questions;   // add_yes_no_gui's texts
	std::vector<std::string> notices;     // add_notification_gui's texts
	int explorations = 0;                 // start_exploration
};

// The requests the current test's global object recorded (reset with each new global object).
inline Requests &requests()
{
	static Requests made;
	return made;
}

} // namespace bramblet_test
