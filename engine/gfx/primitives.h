// Untextured shapes in flat or per-corner colours: lines, rectangles, triangles, ellipses and
// circles, drawn through the vertex cache. Shapes drawn between `draw_primitives_start` and
// `draw_primitives_end` share one draw call; a lone shape makes its own. Coordinates are pixels
// of the current projection, x right and y down; angles are radians.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

namespace zin::gfx {

void static_start_primitives();
void draw_primitives_start();
void draw_primitives_end();

// Thickness centred on the line.
void draw_line(SDL_Color colour, util::Point<float> a, util::Point<float> b, float thickness = 1.0f);
// An outline lying inside the rectangle.
void draw_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size, float thickness = 1.0f);
// Corner colours top-left, top-right, bottom-right, bottom-left.
void draw_filled_rectangle(SDL_Color colours[4], util::Point<float> position, util::Size<float> size);
void draw_filled_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size);
void draw_filled_triangle(SDL_Color colours[3], util::Point<float> a, util::Point<float> b, util::Point<float> c);
void draw_filled_triangle(SDL_Color colour, util::Point<float> a, util::Point<float> b, util::Point<float> c);
// An outline with mitred corners, thickness centred on the edges.
void draw_triangle(SDL_Color colour, util::Point<float> a, util::Point<float> b, util::Point<float> c,
	float thickness = 1.0f);
void draw_triangle_3d(SDL_Color colours[3], util::Vec3D<float> a, util::Vec3D<float> b, util::Vec3D<float> c);
void draw_triangle_3d(SDL_Color colour, util::Vec3D<float> a, util::Vec3D<float> b, util::Vec3D<float> c);
// `segments` -1 picks a count from the radius.
void draw_filled_ellipse(SDL_Color colour, util::Point<float> centre, float rx, float ry, int segments = -1,
	float start_angle = 0.0f);
// A ring whose outer edge is the ellipse.
void draw_ellipse(SDL_Color colour, util::Point<float> centre, float rx, float ry, float thickness = 1.0f,
	int segments = -1, float start_angle = 0.0f);
void draw_filled_circle(SDL_Color colour, util::Point<float> centre, float radius, int segments = -1,
	float start_angle = 0.0f);
void draw_circle(SDL_Color colour, util::Point<float> centre, float radius, float thickness = 1.0f,
	int segments = -1, float start_angle = 0.0f);

namespace internal {

// The segment count of the ellipse forms: -1 takes twice the larger radius (at most 4096);
// any other count is raised to at least 4.
int ellipse_segments(int segments, float rx, float ry);

} // namespace internal

} // namespace zin::gfx
