// The small services around the window: the engine palette at video start, the colour mouse
// cursor and its visibility, the window icon, the pen press-and-hold choice, and plasma images.
#pragma once

#include <SDL2/SDL.h>

namespace zin::gfx {

class Image;

// Reads "palette.gpl" into the engine palette and sets `zin::plinth::palette_size`; a missing
// or malformed palette is logged and leaves the size as it was.
void load_engine_palette();

// Makes the custom cursor from "ui/mouse_cursor.tga", scaled by the whole part of the screen
// scale when `zin::plinth::scale_mouse_cursor` is on (its hot spot too). When the image cannot be
// read the system cursor is used for the rest of the run.
void create_mouse_cursors();
void delete_mouse_cursors();
// Whether the custom cursor is made (the switch "custom-cursor", on by default).
void set_use_custom_cursor(bool use);
bool is_custom_cursor_in_use();
// Takes effect at the next `set_custom_mouse_cursor` or `flip`.
void show_mouse_cursor(bool shown);
bool is_mouse_cursor_shown();
// Applies the visibility (and the custom cursor) while video is up and the mouse is inside.
void set_custom_mouse_cursor();

// Sets the window's icon from the game data; a missing icon is logged.
void set_window_icon();
void free_window_icon();

// Remembers the choice (there is no pen service to tell on this platform); answers true.
bool enable_press_and_hold(bool on);
// -1 before any choice, else 1 (on) or 0 (off).
int get_press_and_hold_state();
// Forgets the press-and-hold choice and marks the cursor shown (graphics static start).
void reset_window_services();

// A new 128 x 64 image of plasma noise from `seed` in `colour` (value v scales the colour by
// v / 255 and becomes the alpha). The two floats have no effect. The engine's random numbers are
// left as they were.
Image *gen_plasma(int seed, float unused_a, float unused_b, SDL_Color colour);

namespace internal {

// The surfaces the cursor and the icon were made from (null when none), for tests.
SDL_Surface *get_mouse_cursor_surface();
SDL_Surface *get_window_icon();

// Leaves the surface unchanged (glyph surfaces are premultiplied by the image made from them).
void premultiply_surface(SDL_Surface *surface);

} // namespace internal

} // namespace zin::gfx
