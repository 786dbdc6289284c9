// The framed window of every pause-menu screen: the menu window image as a nine-patch, with a band
// of scattered squares along the inside of its top edge that fades downward. The band has rows of
// squares 2 to n pixels wide, the largest row at the top; n grows with the window's height (5 for
// a flat window, 8 from three quarters of the screen's height). Where each square goes comes from
// the global object's fixed table of random numbers, so a window of one size looks the same in
// every frame and on every run. The squares are computed by a plain function (`menu_window_band`)
// and drawn in one batch by `draw_win`.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

namespace bramblet {

// One square of the band: top-left corner, side in pixels, colour.
struct Menu_Square {
	int x, y;
	int side;
	SDL_Color colour;
};

// The side of the largest squares of a window `h` high on a screen `screen_h` high:
// trunc(min(h / (0.75 x screen_h), 1) x 3 + 5). Below 2 (a window of strongly negative height) the
// band is empty.
int menu_window_rows(int h, int screen_h);
// The height of the band of a window whose largest squares are `n` pixels: 2 + 3 + ... + n.
int menu_window_band_height(int n);

// The squares of the window at (x, y) of size w x h, rows of side 2 first, into `squares` (emptied
// first; its storage is kept). `table` holds the random numbers, each from 0 to `table_max`;
// `top` is the colour of the largest squares and `bottom` the colour the smaller ones move toward.
// An empty table places every square as if each number were 0.
void menu_window_band(int x, int y, int w, int h, int screen_h, const std::vector<int> &table, int table_max,
	SDL_Color top, SDL_Color bottom, std::vector<Menu_Square> &squares);

// Draws the window at (x, y) of size w x h on the logical screen: the frame, then the band clipped
// to the frame's inside (2 pixels in from each edge). Nothing without the global object's window
// image.
void draw_win(int x, int y, int w, int h);

} // namespace bramblet
