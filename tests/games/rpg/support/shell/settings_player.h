// The player's variables that the settings file binds, as the framework's global object starts
// them, for the tests and the fuzz target of the settings file.
#pragma once

#include "rpg/shell/settings.h"

#include <string>

namespace bramblet_test {

struct Settings_Player {
	int keys[16] = {13, 115, 100, 97, 119, 27, 27, 9, 44, 27, 32, 1073741892, 1073741904, 1073741903, 1073741906,
		1073741905};
	int joys[11] = {0, 0, 1, 2, 3, 1, 6, 4, 10, 9, 2};
	std::string language = "English";
	bool onscreen = true;
	bool rumble = true;

	bramblet::Player_Settings bind()
	{
		return bramblet::Player_Settings{&keys[0], &keys[1], &keys[2], &keys[3], &keys[4], &keys[5], &keys[6],
			&keys[7], &keys[8], &keys[9], &keys[10], &keys[11], &keys[12], &keys[13], &keys[14], &keys[15], &joys[0],
			&joys[1], &joys[2], &joys[3], &joys[4], &joys[5], &joys[6], &joys[7], &joys[8], &joys[9], &joys[10],
			&language, &onscreen, &rumble};
	}
};

} // namespace bramblet_test
