// `Stats_Menu_GUI`, the pause-menu page of one member's statistics: hit and magic points as
// numbers over two small gauges, then attack, defence (the belt's included) and luck. It has no
// widgets of its own and reads the member afresh every frame.
#pragma once

#include "rpg/screens/menu_screens.h"

namespace bramblet {

// What the page shows of a member, worked out from its records.
struct Stats_Values {
	int attack;  // its own, without equipment
	int defence; // its own and its belt's
	int luck;    // extra value 0; -1 when it has none
};
Stats_Values member_stats_values(const trestle::Player_Stats &member);

// How many of a gauge's `width` pixels are filled for `value` of `maximum`: trunc(value / maximum
// x width). Never below 0 nor above `width`, and 0 when the maximum is not above 0.
int gauge_fill(int value, int maximum, int width);
// Where a gauge row's value starts, from the gauge's left edge: past its frame and some air.
int gauge_value_gap(int width);

class Stats_Menu_GUI : public Multiplayer_Menu_GUI {
public:
	Stats_Menu_GUI();

	void draw() override;
	// Nothing: the page reads the member every frame.
	void set_text() override;

	// A gauge at (x, y): a black frame (width + 2) x 4 and a two-line fill `fill` pixels long in
	// the gauge colours of fill / width.
	static void draw_gauge(int x, int y, int width, int fill);

protected:
	// Back to the main menu with its statistics button focused.
	void back() override;
};

} // namespace bramblet
