// The graphics stages of the front end (see graphics.h).
#include "plinth/graphics.h"

#include "content/engine_font.h"
#include "content/font.h"
#include "content/model.h"
#include "content/notification.h"
#include "content/sprite.h"
#include "content/tilemap.h"
#include "gfx/gfx.h"
#include "gfx/video_listener.h"
#include "plinth/engine_seam.h"
#include "plinth/frame.h"
#include "plinth/pacing.h"

#include <SDL2/SDL_ttf.h>

namespace zin::plinth::internal {

namespace {

void reload_tile_sheets()
{
	gfx::Tilemap::reload_sheets(false);
}

// In this order: the screens hear of a loss first and of the rebuild last, after the tile sheets
// are back.
const gfx::Video_Listener screens_listener{
	.lost_device = tell_screens_lost_device,
	.found_device = tell_screens_found_device,
	.screen_resized = announce_screen_size,
};
// Glyph sheets become textures again when next drawn.
const gfx::Video_Listener fonts_listener{.lost_device = gfx::Font::release_all};
const gfx::Video_Listener tile_sheets_listener{
	.lost_device = gfx::Tilemap::release_sheets,
	.found_device = reload_tile_sheets,
};
const gfx::Video_Listener frame_rate_listener{.draw_frame_rate = draw_frame_rate};
// With the device resources back the window needs its picture again, whether or not the game
// moves on.
const gfx::Video_Listener frame_request_listener{.found_device = request_frame};

const gfx::Video_Listener *const listeners[] = {
	&screens_listener, &fonts_listener, &tile_sheets_listener, &frame_rate_listener, &frame_request_listener};

void add_listeners()
{
	for (const gfx::Video_Listener *listener : listeners) {
		gfx::add_video_listener(*listener);
	}
}

void remove_listeners()
{
	for (const gfx::Video_Listener *listener : listeners) {
		gfx::remove_video_listener(*listener);
	}
}

} // namespace

bool static_start_graphics()
{
	const bool result = gfx::static_start();
	gfx::Font::static_start();
	gfx::Tilemap::static_start();
	gfx::Sprite::static_start();
	gfx::Model::static_start();
	return result;
}

bool start_graphics(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h)
{
	// Before the video starts, so that its first screen fitting reaches screens already stacked.
	add_listeners();
	if (!gfx::start(scr_w, scr_h, force_integer_scaling, window_w, window_h) || TTF_Init() == -1) {
		return false;
	}
	install_engine_seam();
	install_engine_drawers();
	gfx::load_fonts();
	// Nothing of an earlier run of video is shown in this one.
	gfx::cancel_all_notifications();
	return true;
}

void end_graphics()
{
	gfx::Tilemap::release_sheets();
	gfx::destroy_fonts();
	remove_engine_drawers();
	remove_engine_seam();
	if (TTF_WasInit()) {
		TTF_Quit();
	}
	remove_listeners();
	gfx::end();
}

} // namespace zin::plinth::internal
