// The arithmetic of the arena's picture, as plain functions the drawing calls and tests check:
// where the view stands, how an arena point maps to a pixel, the wall and gate-post rectangles,
// the crystal hexagon's segment colours, the health row, the ageing of impacts, pickups and the
// ship after a loss, and the score text. Also the star field, which the simulation keeps.
//
// Pixels: H x W is the window (the logical screen has the same size); an arena point (x, y) is
// drawn at (x H - ox, y H - oy) for the view offset (ox, oy). Sizes use the unit s = trunc(H / 10).
// Colours are premultiplied.
#pragma once

#include "arena/game.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glimmerfall {

// The view offset in pixels: the player in the centre except near the arena's edges, where the
// view stops at the border; (0, 0) without an arena.
zin::util::Point<float> calc_offset(const Game *game, zin::util::Size<int> window);
// Where an arena point lands in the window.
zin::util::Point<float> to_screen(zin::util::Point<float> p, int window_h, zin::util::Point<float> offset);
// The layout unit: a tenth of the screen height, truncated.
int layout_unit(int screen_h);

// Appends a new star field: `width` x `height` x 20 attempts, each at a random spot that fails
// when it lies within 0.15 units of a wall; a star flashes first up to 2.5 s after `now`.
void create_stars(Game &game, uint32_t now);
// How far a star streaks back along the way the view moved in the last ticks: the current offset
// minus the oldest in the trail, or (0, 0) with no trail.
zin::util::Point<float> star_streak(const std::vector<zin::util::Point<float>> &offsets, zin::util::Point<float> current);

// Axis-aligned rectangles in arena units, as first and opposite corner.
struct Arena_Rect {
	float x1, y1, x2, y2;
};
// The walls, 0.1 units thick inside every side, broken by a 0.3-unit gate in the middle of every
// unit; left side, right side, top, bottom, each in increasing order.
std::vector<Arena_Rect> wall_pieces(int width, int height);
// A square post on both sides of every gate, overhanging the wall by 0.015625; same order, the
// post before each gate first.
std::vector<Arena_Rect> gate_posts(int width, int height);

// How many of a crystal's six triangles stand: 0 when destroyed, else trunc(health x 6) + 1.
int crystal_segments(float health);
// The colour of triangle i (0 to 5) of a crystal hexagon with that many segments standing, faded
// by `alpha`: the first 6 - segments are red, the others run from cyan (i = 0) to `white`.
SDL_Color segment_colour(int i, int segments, float alpha, SDL_Color white);
// The centre of crystal i's hexagon in the health row, in window pixels (radius s / 4).
zin::util::Point<float> health_crystal_centre(int i, int s);

// An impact's ring grows over 250 ms to one and a half bullet radii: its radius in pixels at `now`.
float impact_radius(const Bullet_Collision &impact, uint32_t now, int window_h);
// Past 250 ms an impact is removed without being drawn.
bool impact_expired(const Bullet_Collision &impact, uint32_t now);
SDL_Color shot_colour(bool from_player);
// The bullet's triangle, pointing the way it flies, in arena units.
void bullet_triangle(const Bullet &b, zin::util::Point<float> corners[3]);

// A pickup's colour: full until 27.5 s old, then fading to nothing at 30 s.
SDL_Color pickup_colour(const Game::Powerup &p, uint32_t now);
// Rotation of pickups (one turn every 2.5 s) and of enemy squares (the other way).
float pickup_angle(uint32_t now);
float square_angle(uint32_t now);
// The ship's grey level: 192, fading to 0 over the `gameover_length` ms after a loss.
int ship_grey(bool gameover, uint32_t gameover_start, uint32_t now);

// Eight digits with leading zeros.
std::string score_text(int score);

} // namespace glimmerfall
