// The images the window system shows for the game: the window icon and the colour mouse cursor,
// read from the game data as SDL surfaces. Setting them on the window is the video module's part.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

namespace zin::gfx {

// A new RGBA surface (top row first, as SDL wants it) holding a copy of `pixels` in the engine's
// convention (bottom row first). Free it with SDL_FreeSurface.
SDL_Surface *surface_from_pixels(const unsigned char *pixels, util::Size<int> size);

// The window icon: "gfx/images/misc/icon16.tga" must be readable, else the error is logged and
// the answer is null (no icon); then the largest of the sizes 48, 32 and 24 that reads is used,
// or the 16-pixel one when none does. Colours are straight, not premultiplied.
SDL_Surface *load_window_icon();

// The colour cursor as drawn in "gfx/images/ui/mouse_cursor.tga", or null with the error logged.
SDL_Surface *load_mouse_cursor();

// Where the click lands on a cursor drawn `scale` times its size.
util::Point<int> scaled_cursor_hotspot(util::Point<int> hotspot, int scale);

} // namespace zin::gfx
