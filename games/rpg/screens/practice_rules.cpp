// The move practice page's plain rules (see practice_rules.h).
#include "rpg/screens/practice_rules.h"

#include <cmath>
#include <numbers>

namespace bramblet {

// Plain calculations for the practice page, with results that depend on the arguments alone, so
// they can be called in any order. The hop functions build on each other: `hop_lift` asks
// `hop_start` when a cell's turn comes, and the geometry functions turn font, tile and screen
// sizes into pixel places.
std::vector<Combo_Event> hidden_sequence()
{
	std::vector<Combo_Event> sequence;
	for (int button : {COMBO_UP, COMBO_UP, COMBO_DOWN, COMBO_DOWN, COMBO_LEFT, COMBO_RIGHT, COMBO_LEFT, COMBO_RIGHT,
			 COMBO_B_RIGHT, COMBO_B_BOTTOM}) {
		sequence.push_back({0, 1000, button});
	}
	return sequence;
}

std::string practice_move_key(const std::string &name)
{
	return get_combo_action_key(name);
}

std::string practice_animation(const std::string &name)
{
	return name.empty() ? "mouth_open" : "attack_" + practice_move_key(name);
}

int hop_start(int i, int n)
{
	// A lone cell would otherwise divide by `n - 1`, which is zero.
	if (n <= 1) {
		return 0;
	}
	// For three cells the starts are 0, 235 and 333 ms: the middle one is sin(45°) * 333.3, cut to
	// a whole number.
	return int(std::sin(double(i) / double(n - 1) * std::numbers::pi / 2.0) * 1000.0 / 3.0);
}

float hop_lift(int i, int n, uint32_t elapsed)
{
	// The last cell starts at 333 and lands at 999, so no hop runs over the end of a cycle. At
	// 3333 ms the phase is 333 and the first cell is at its peak of about 5 pixels.
	const int phase = int(elapsed % hop_cycle_ms);
	const int d = hop_start(i, n);
	if (phase < d || phase >= d + int(hop_ms)) {
		return 0.0f;
	}
	return float(std::sin(double(phase - d) / 666.6667 * std::numbers::pi) * 5.0);
}

int face_binding_index(int button)
{
	switch (button) {
		case COMBO_B_BOTTOM: return 0;
		case COMBO_B_RIGHT: return 1;
		case COMBO_B_LEFT: return 2;
		case COMBO_B_TOP: return 3;
		default: return -1;
	}
}

std::vector<int> cell_positions(const std::vector<int> &widths, int screen_w)
{
	int total = 0;
	for (int w : widths) {
		total += w;
	}
	// `size() - 1` is unsigned and would wrap for an empty list.
	if (!widths.empty()) {
		total += 5 * int(widths.size() - 1);
	}
	std::vector<int> xs;
	// Widths 10, 20 and 10 on a screen 320 wide total 50 with the gaps, which puts the cells at
	// 135, 150 and 175.
	int x = screen_w / 2 - total / 2;
	for (int w : widths) {
		xs.push_back(x);
		x += w + 5;
	}
	return xs;
}

zin::util::Rectangle<int> practice_window_box(bool single, int font_h, int tile_size, zin::util::Size<int> screen)
{
	// With a font 10 high and tiles of 16 the box is 81 high for a single move and 76 for free
	// practice.
	const int content = 2 * font_h + (single ? 27 : 22);
	const int h = int(float(tile_size) * 1.5f + 10.0f + float(content));
	return {screen.w / 2 - 90, screen.h / 2 - h / 2, 180, h};
}

} // namespace bramblet
