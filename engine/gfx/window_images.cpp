// Window icon and cursor surfaces from TGA files in the game data.
#include "gfx/window_images.h"

#include "core/error.h"
#include "core/log.h"
#include "gfx/tga.h"

#include <cstring>
#include <string>

namespace zin::gfx {

namespace {

// The surface of a data image, or null with the error logged when `log_errors`.
SDL_Surface *read_surface(const std::string &filename, bool log_errors)
{
	try {
		util::Size<int> size;
		// Alpha stays straight because the window system blends icons and cursors itself.
		auto pixels = read_tga(filename, size, nullptr, nullptr, nullptr, nullptr, false,
			TGA_Read_Options{.premultiply_alpha = false, .ignore_palette = false});
		// The surface gets its own copy, so the pixel buffer may go when this scope ends. A
		// util::Error thrown in making the surface is caught below as well.
		return surface_from_pixels(pixels.get(), size);
	}
	catch (const util::Error &e) {
		if (log_errors) {
			util::infomsg(e.error_message + "\n");
		}
		return nullptr;
	}
}

} // namespace

SDL_Surface *surface_from_pixels(const unsigned char *pixels, util::Size<int> size)
{
	SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32);
	if (surface == nullptr) {
		throw util::Error(std::string("SDL_CreateRGBSurfaceWithFormat failed: ") + SDL_GetError());
	}
	const size_t row = size_t(size.w) * 4;
	for (int y = 0; y < size.h; y++) {
		// The rows are copied one by one because the surface's pitch can exceed the packed row
		// length, and in reverse to flip the picture: with a height of 16, surface row 0 takes
		// source row 15.
		std::memcpy(static_cast<unsigned char *>(surface->pixels) + size_t(y) * size_t(surface->pitch),
			pixels + size_t(size.h - 1 - y) * row, row);
	}
	return surface;
}

SDL_Surface *load_window_icon()
{
	// This read doubles as the gate: without the small icon the larger ones are not tried.
	SDL_Surface *small = read_surface("gfx/images/misc/icon16.tga", true);
	if (small == nullptr) {
		return nullptr;
	}
	for (const char *big : {"48", "32", "24"}) {
		// A missing larger size is normal, so these reads stay quiet. The small surface is freed
		// once a larger one is found, which leaves the caller a single surface to free.
		if (SDL_Surface *icon = read_surface(std::string("gfx/images/misc/icon") + big + ".tga", false)) {
			SDL_FreeSurface(small);
			return icon;
		}
	}
	return small;
}

SDL_Surface *load_mouse_cursor()
{
	return read_surface("gfx/images/ui/mouse_cursor.tga", true);
}

util::Point<int> scaled_cursor_hotspot(util::Point<int> hotspot, int scale)
{
	return {hotspot.x * scale, hotspot.y * scale};
}

} // namespace zin::gfx
