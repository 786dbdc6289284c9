// `Credits_Step`: the credits that close the game after the last battle, one step covering the whole
// screen with six pages shown one after the other. On the first four Jellybean walks across the
// middle of the screen, eastward and westward in turn, drawing the page's lines in behind him until
// they stand centred; the fifth holds the logo and its line still; the sixth is empty. The credits
// music plays once. The pages are counted in logic ticks of the engine's rate, the page changes as
// a page is drawn, and the step reads no input. Its layout is a pure function of the page, the
// ticks counted and the sizes, so it can be checked without drawing. Main thread only.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"

#include <vector>

namespace bramblet {

constexpr int credits_pages = 6;

// The length of one logic tick in whole milliseconds at `logic_rate` ticks a second (16 at 60):
// never less than 1, so a rate above 1000 (or a rate of 0 or below, taken as 1) still counts.
int credits_tick_ms(int logic_rate);
// How many ticks page `page` (0 to 5) lasts at `logic_rate`: 7250 ms for pages 0 to 3, 2500 ms for
// page 4 and 1000 ms for page 5, each divided by the tick length. 0 for any other page.
int credits_page_ticks(int page, int logic_rate);

// The text ids of a page's lines, top to bottom (page 3's logo stands above its one line; pages 4
// and 5 have the logo's line and nothing).
std::vector<int> credits_page_texts(int page);

// The sizes the layout works with: the logical screen, the tile, the heights of the standard and
// the bold font.
struct Credits_Metrics {
	int screen_w = 240;
	int screen_h = 135;
	int tile = 16;
	int standard_h = 8;
	int bold_h = 8;
};

// Where things stand on a page at one moment.
struct Credits_Layout {
	bool walker = false;                         // Jellybean drawn (pages 0 to 3)
	zin::util::Point<float> walker_at;           // his picture's top-left
	bool logo = false;                           // the logo drawn (pages 3 and 4)
	zin::util::Point<float> logo_at;             // its top-left
	std::vector<zin::util::Point<float>> lines; // each line's top-left, top to bottom
};

// The layout of `page` after `ticks` of its `page_ticks`, its lines `widths` pixels wide (in the
// order of `credits_page_texts`). The walker runs from x = -2t to W + t eastward (pages 0 and 2)
// and back westward (pages 1 and 3) at y = H/2 - t/2; the lines form a block as wide as the widest
// (on page 3 at least the logo's 32 pixels) that follows him at a gap and stops once centred. Page
// 4 shows the logo and its line centred; page 5 nothing. Missing widths count as 0.
Credits_Layout credits_layout(int page, int ticks, int page_ticks, const std::vector<int> &widths,
	const Credits_Metrics &metrics);

class Credits_Step : public trestle::Step {
public:
	explicit Credits_Step(trestle::Task *task);

	// As the step comes to the front: the overlay's fade ends, the engine's music stops, the
	// credits music plays once and Jellybean walks east.
	void start() override;
	// One logic tick; false (the done signal sent) on the last tick of page 5.
	bool run() override;
	// Draws the page over the whole screen, then turns the page once its ticks are counted.
	void draw_fore() override;

	int get_page() const { return page; }
	int get_ticks() const { return ticks; }
	bool is_done() const { return done; }

private:
	int ticks = 0;
	int page = 0;
	bool done = false;
};

} // namespace bramblet
