// The device-resource cycle: everything that lives in the OpenGL context, or depends on the
// window's size, is released before a restart or resize and built again afterwards, in a fixed
// order, with the video listeners (screens, fonts, tile sheets) and the game told once each way.
#include "gfx/present.h"

#include "core/log.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gfx/fitting.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "gfx/vertex_cache.h"
#include "gfx/video_internal.h"
#include "gfx/window_services.h"

namespace zin::gfx {

namespace {

using internal::gfx_context;

bool handled_lost = false;
void (*lost_device_callback)() = nullptr;
void (*found_device_callback)() = nullptr;

} // namespace

void register_lost_device_callbacks(void (*lost)(), void (*found)())
{
	lost_device_callback = lost;
	found_device_callback = found;
}

void get_lost_device_callbacks(void (**lost)(), void (**found)())
{
	*lost = lost_device_callback;
	*found = found_device_callback;
}

void resize_window(int w, int h)
{
	util::infomsg("Resizing window (%dx%d)...\n", w, h);
	plinth::real_screen_size = util::Size<int>(w, h);
	internal::handle_lost_device(false, false);
	internal::handle_found_device(false, false);
}

namespace internal {

bool is_device_lost()
{
	return handled_lost;
}

void recreate_work_image()
{
	if (gfx_context.target_image == gfx_context.work_image && gfx_context.work_image) {
		set_target_backbuffer();
	}
	delete gfx_context.work_image;
	gfx_context.work_image = nullptr;
	Scoped_Image_Setting depth(Image::create_depth_buffer, true);
	gfx_context.work_image = new Image(plinth::real_screen_size);
}

void recreate_plasma()
{
	delete gfx_context.plasma;
	gfx_context.plasma = nullptr;
	gfx_context.plasma = gen_plasma(util::looks_rand(0, 10000), 1.0f, 0.0f, plinth::white);
}

void handle_lost_device(bool release, bool full)
{
	if (handled_lost) {
		return;
	}
	if (lost_device_callback) {
		lost_device_callback();
	}
	delete gfx_context.plasma;
	gfx_context.plasma = nullptr;
	internal::tell_lost_device();
	// Drawing must not go on into an image that is about to go.
	if (gfx_context.target_image) {
		set_target_backbuffer();
	}
	delete gfx_context.work_image;
	gfx_context.work_image = nullptr;
	if (release) {
		Image::release_all(full);
		Shader::release_all(full);
	}
	Vertex_Cache::instance()->reset();
	handled_lost = true;
	Image::audit();
	Shader::audit();
}

void handle_found_device(bool reload, bool full)
{
	if (reload) {
		Shader::reload_all(full);
		plinth::current_shader = plinth::default_shader;
		if (plinth::current_shader) {
			plinth::current_shader->use();
		}
		update_projection();
		Image::reload_all(full);
	}
	set_screen_size(plinth::real_screen_size);
	recreate_work_image();
	recreate_plasma();
	internal::tell_found_device();
	if (found_device_callback) {
		found_device_callback();
	}
	handled_lost = false;
}

void reset_device_state()
{
	handled_lost = false;
	lost_device_callback = nullptr;
	found_device_callback = nullptr;
}

void mark_device_found()
{
	handled_lost = false;
}

} // namespace internal

} // namespace zin::gfx
