// Palette, cursor, icon, press-and-hold and plasma (see window_services.h).
#include "gfx/window_services.h"

#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/palette.h"
#include "gfx/plasma.h"
#include "gfx/video_internal.h"
#include "gfx/window_images.h"

#include <algorithm>
#include <memory>

namespace zin::gfx {

namespace {

bool use_custom_cursor = true;
// Owned here together with the surface it was made from; both live until delete_mouse_cursors.
SDL_Cursor *mouse_cursor = nullptr;
SDL_Surface *mouse_cursor_surface = nullptr;
bool mouse_cursor_shown = true;
SDL_Surface *window_icon = nullptr;
int press_and_hold_state = -1;

// The cursor drawn `k` times its size through a render target; null with the error logged.
SDL_Surface *scaled_cursor_surface(int k)
{
	try {
		// The cursor keeps straight colours, as the window system wants them.
		Scoped_Image_Setting straight(Image::premultiply_alpha, false);
		std::unique_ptr<Image> cursor(new Image("ui/mouse_cursor.tga"));
		const util::Size<int> size(cursor->size.w * k, cursor->size.h * k);
		std::unique_ptr<Image> blank(new Image(size));
		{
			// The inner block ends the lock before the texture is read back. The former target is
			// remembered so that drawing goes on where it was; a null one stands for the back
			// buffer.
			internal::Video_Lock lock;
			Image *old_target = get_target_image();
			set_target_image(blank.get());
			// Starts from a transparent picture so that only the cursor's own pixels end up in it.
			clear(plinth::transparent);
			cursor->stretch_region({0.0f, 0.0f}, cursor->size, {0.0f, 0.0f}, size, 0);
			if (old_target) {
				set_target_image(old_target);
			}
			else {
				set_target_backbuffer();
			}
		}
		// The read pixels are owned here and freed on return; surface_from_pixels has copied them
		// by then.
		std::unique_ptr<unsigned char[]> pixels(Image::read_texture(blank.get()));
		return surface_from_pixels(pixels.get(), size);
	}
	catch (util::Error &e) {
		util::infomsg(e.error_message + "\n");
		return nullptr;
	}
}

} // namespace

void load_engine_palette()
{
	try {
		// The assignment happens only after a successful load, so an exception keeps the old size.
		plinth::palette_size = load_default_palette();
	}
	catch (util::Error &e) {
		util::infomsg(e.error_message + "\n");
	}
}

void create_mouse_cursors()
{
	// Stays 1 without scaling, which leaves the hot spot where it is. Both cursor pointers are
	// overwritten below without being freed, so delete_mouse_cursors has to come before a second
	// call.
	int k = 1;
	if (plinth::scale_mouse_cursor) {
		// The cast drops the fraction and the lower bound keeps the cursor from vanishing: a scale
		// of 2.75 gives 2, and 0.5 gives 0, raised to 1.
		k = std::max(1, int(plinth::scale));
		mouse_cursor_surface = scaled_cursor_surface(k);
	}
	else {
		mouse_cursor_surface = load_mouse_cursor();
	}
	if (mouse_cursor_surface == nullptr) {
		use_custom_cursor = false;
		return;
	}
	// The click point moves with the picture when it is scaled.
	const util::Point<int> hotspot = scaled_cursor_hotspot(plinth::cursor_hotspot, k);
	mouse_cursor = SDL_CreateColorCursor(mouse_cursor_surface, hotspot.x, hotspot.y);
	if (mouse_cursor == nullptr) {
		util::infomsg("SDL_CreateColorCursor failed: %s\n", SDL_GetError());
		// Without a cursor the surface has no use, so both pointers end up null and
		// is_custom_cursor_in_use answers false.
		SDL_FreeSurface(mouse_cursor_surface);
		mouse_cursor_surface = nullptr;
		use_custom_cursor = false;
	}
}

void delete_mouse_cursors()
{
	if (mouse_cursor) {
		SDL_FreeCursor(mouse_cursor);
		// Nulling the pointers makes a repeated call do nothing and tells is_custom_cursor_in_use
		// that the cursor is gone.
		mouse_cursor = nullptr;
	}
	if (mouse_cursor_surface) {
		SDL_FreeSurface(mouse_cursor_surface);
		mouse_cursor_surface = nullptr;
	}
}

void set_use_custom_cursor(bool use)
{
	use_custom_cursor = use;
}

bool is_custom_cursor_in_use()
{
	// The switch alone is not enough: turning it on after a failed creation still leaves no cursor
	// to set.
	return use_custom_cursor && mouse_cursor != nullptr;
}

void show_mouse_cursor(bool shown)
{
	mouse_cursor_shown = shown;
}

bool is_mouse_cursor_shown()
{
	return mouse_cursor_shown;
}

void set_custom_mouse_cursor()
{
	// Outside the window the cursor belongs to other programs, so it is left alone.
	if (!internal::gfx_context.started || !internal::gfx_context.mouse_in_window) {
		return;
	}
	if (mouse_cursor_shown) {
		SDL_ShowCursor(1);
		if (is_custom_cursor_in_use()) {
			SDL_SetCursor(mouse_cursor);
		}
	}
	else {
		SDL_ShowCursor(0);
	}
}

void set_window_icon()
{
	// Drops the icon of an earlier call first, so at most one surface is held. The new one is kept
	// even when there is no window to give it to.
	free_window_icon();
	window_icon = load_window_icon();
	if (window_icon && internal::gfx_context.window) {
		SDL_SetWindowIcon(internal::gfx_context.window, window_icon);
	}
}

void free_window_icon()
{
	if (window_icon) {
		SDL_FreeSurface(window_icon);
		window_icon = nullptr;
	}
}

bool enable_press_and_hold(bool on)
{
	press_and_hold_state = on ? 1 : 0;
	return true;
}

int get_press_and_hold_state()
{
	return press_and_hold_state;
}

void reset_window_services()
{
	// The cursor, its switch and the icon are not touched here.
	press_and_hold_state = -1;
	mouse_cursor_shown = true;
}

Image *gen_plasma(int seed, float, float, SDL_Color colour)
{
	// A negative seed wraps to unsigned: -1 becomes 4294967295.
	std::vector<unsigned char> pixels = plasma_pixels(uint32_t(seed), colour);
	// The vector's storage ends with this function, so the image is handed a heap array instead.
	auto *copy = new unsigned char[pixels.size()];
	std::copy(pixels.begin(), pixels.end(), copy);
	return new Image(copy, util::Size<int>(plasma_width, plasma_height), true);
}

namespace internal {

SDL_Surface *get_mouse_cursor_surface()
{
	return mouse_cursor_surface;
}

SDL_Surface *get_window_icon()
{
	return window_icon;
}

void premultiply_surface(SDL_Surface *)
{
}

} // namespace internal

} // namespace zin::gfx
