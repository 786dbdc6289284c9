// A stick as direction keys: how a read direction settles against the previous one (diagonals
// turn, a jump from the centre to a diagonal counts as resting), and the key releases and presses
// that each change of direction makes.
#include "rpg_framework/stick_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zin::util::Point;

TEST(Stick_Keys, DiagonalsTurnFromTheDirectionAlreadyPushed)
{
	struct Settle_Case {
		Point<int> read, old, settled;
	};
	const Settle_Case cases[] = {
		{{1, 0}, {0, 0}, {1, 0}},
		{{0, -1}, {1, 0}, {0, -1}},
		{{0, 0}, {-1, 0}, {0, 0}},
		{{1, 1}, {1, 0}, {0, 1}},    // right to down-right: down
		{{-1, -1}, {0, -1}, {-1, 0}}, // up to up-left: left
		{{1, -1}, {1, 1}, {0, -1}},   // an earlier diagonal never stays: x was pushed
		{{1, 1}, {0, 0}, {0, 0}},     // centre straight to a diagonal: resting
		{{-1, 1}, {0, 0}, {0, 0}},
	};
	for (const Settle_Case &c : cases) {
		const Point<int> got = trestle::settle_stick_direction(c.read, c.old);
		EXPECT_EQ(got, c.settled) << "read (" << c.read.x << ", " << c.read.y << ") after (" << c.old.x << ", "
								  << c.old.y << ") gave (" << got.x << ", " << got.y << ")";
	}
}

TEST(Stick_Keys, EachChangeReleasesTheOldKeyThenPressesTheNew)
{
	const trestle::Direction_Keys keys = {SDLK_j, SDLK_l, SDLK_i, SDLK_k};
	auto describe = [](const std::vector<Lattice_Event> &events) {
		std::string text;
		for (const Lattice_Event &e : events) {
			EXPECT_TRUE(e.keyboard.simulated);
			EXPECT_FALSE(e.keyboard.is_repeat);
			text += (e.type == EVENT_KEY_DOWN ? "+" : e.type == EVENT_KEY_UP ? "-" : "?") +
				std::string(1, static_cast<char>(e.keyboard.code));
		}
		return text;
	};
	struct Change_Case {
		Point<int> now, old;
		const char *events;
	};
	const Change_Case cases[] = {
		{{1, 0}, {0, 0}, "+l"},
		{{0, 0}, {1, 0}, "-l"},
		{{-1, 0}, {1, 0}, "-l+j"},
		{{0, 1}, {1, 0}, "-l+k"},     // x first, then y
		{{1, 0}, {0, -1}, "+l-i"},
		{{-1, 1}, {1, -1}, "-l+j-i+k"},
		{{0, 0}, {0, 0}, ""},
		{{0, -1}, {0, -1}, ""},
	};
	for (const Change_Case &c : cases) {
		EXPECT_EQ(describe(trestle::stick_key_events(c.now, c.old, keys)), c.events)
			<< "(" << c.old.x << ", " << c.old.y << ") to (" << c.now.x << ", " << c.now.y << ")";
	}
}

} // namespace
