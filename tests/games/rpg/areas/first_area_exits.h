// The exits of the first world's sixteen areas (before Tom joins) and of the last hall, as the
// areas' scripts rely on them: the zone (tiles), where it leads, the tile the lead arrives on for the zone's top-left tile
// (a scroll keeps the lead's offset from it), the facing, and whether it scrolls or fades.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/tiles.h"

#include <string>
#include <vector>

namespace areas_test {

struct Exit {
	std::string area;
	zin::util::Rectangle<int> zone;
	std::string destination;
	zin::util::Point<int> arrival;
	trestle::Direction direction;
	bool scroll;
};

inline const std::vector<Exit> &first_area_exits()
{
	using trestle::DIR_E;
	using trestle::DIR_N;
	using trestle::DIR_S;
	using trestle::DIR_W;
	static const std::vector<Exit> exits = {{"start", {15, 6, 1, 9}, "village", {0, 6}, DIR_E, true},
		{"village", {0, 6, 1, 9}, "start", {15, 6}, DIR_W, true},
		{"village", {30, 7, 1, 1}, "toms", {6, 9}, DIR_N, false},
		{"village", {19, 8, 1, 1}, "pleasants", {6, 9}, DIR_N, false},
		{"village", {16, 5, 1, 1}, "pleasants", {3, 1}, DIR_S, false},
		{"village", {8, 7, 1, 1}, "vances", {8, 9}, DIR_N, false},
		{"toms", {6, 9, 1, 1}, "village", {30, 7}, DIR_S, false},
		{"pleasants", {6, 9, 1, 1}, "village", {19, 8}, DIR_S, false},
		{"pleasants", {3, 1, 1, 1}, "village", {16, 5}, DIR_N, false},
		{"pleasants", {5, 2, 1, 1}, "pleasants_u", {2, 2}, DIR_S, false},
		{"pleasants_u", {2, 2, 1, 1}, "pleasants", {5, 2}, DIR_S, false},
		{"vances", {8, 9, 1, 1}, "village", {8, 7}, DIR_S, false},
		{"cave1_start", {22, 12, 1, 1}, "cave1_battletut", {0, 8}, DIR_E, true},
		{"cave1_battletut", {0, 8, 1, 1}, "cave1_start", {22, 12}, DIR_W, true},
		{"cave1_battletut", {9, 17, 1, 1}, "cave1_3", {9, 0}, DIR_S, true},
		{"cave1_3", {9, 0, 1, 1}, "cave1_battletut", {9, 17}, DIR_N, true},
		{"cave1_3", {19, 8, 1, 1}, "cave1_4", {0, 15}, DIR_E, true},
		{"cave1_4", {0, 15, 1, 1}, "cave1_3", {19, 8}, DIR_W, true},
		{"cave1_4", {19, 22, 1, 1}, "cave1_5", {0, 9}, DIR_E, true},
		{"cave1_5", {0, 9, 1, 1}, "cave1_4", {19, 22}, DIR_W, true},
		{"cave1_5", {27, 9, 1, 1}, "cave1_6", {0, 6}, DIR_E, true},
		{"cave1_6", {0, 6, 1, 1}, "cave1_5", {27, 9}, DIR_W, true},
		{"cave1_6", {4, 10, 1, 1}, "cave1_7", {9, 5}, DIR_S, false},
		{"cave1_7", {0, 9, 1, 1}, "cave1_drop", {17, 9}, DIR_W, true},
		{"cave1_7", {18, 9, 1, 1}, "cave1_8", {0, 9}, DIR_E, false},
		{"cave1_7", {9, 5, 1, 1}, "cave1_6", {4, 10}, DIR_N, false},
		{"cave1_8", {0, 9, 1, 1}, "cave1_7", {18, 9}, DIR_W, false},
		{"cave1_8", {24, 9, 1, 1}, "cave1_boss", {0, 12}, DIR_E, false},
		{"cave1_drop", {17, 9, 1, 1}, "cave1_7", {0, 9}, DIR_E, true},
		{"cave1_boss", {0, 12, 1, 1}, "cave1_8", {24, 9}, DIR_W, false},
		{"cave1_boss", {36, 12, 1, 1}, "cave2_1", {0, 6}, DIR_E, false},
		{"end", {7, 31, 3, 1}, "cave3_boss", {24, 5}, DIR_S, false}};
	return exits;
}

} // namespace areas_test
