// Applying the screen fit to the engine state and the matrices (see projection.h).
#include "gfx/projection.h"

#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/fitting.h"
#include "gfx/gfx.h"
#include "gfx/gl_entry_points.h"
#include "gfx/image.h"
#include "gfx/shader.h"
#include "gfx/video_internal.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace zin::gfx {

// Fits the logical screen to the window, stores the result in the engine state and in the globals
// here, and derives the viewport, clip and matrices from it. `set_default_projection` only builds
// the matrices; `update_projection` uploads them. Mouse events are mapped with the same stored
// fit, so input and picture agree.
float min_aspect_ratio = 4.0f / 3.0f;
float max_aspect_ratio = 16.0f / 9.0f;
glm::mat4 modelview(1.0f), proj(1.0f), default_modelview(1.0f), default_proj(1.0f);
int scissor_x = 0, scissor_y = 0, scissor_w = 0, scissor_h = 0;
// No real size equals this, so the first fit is announced.
util::Size<int> last_gui_size(-1, -1);

namespace {

Fit_Result current_fit()
{
	Fit_Result fit;
	fit.screen_size = plinth::screen_size;
	fit.scale = plinth::scale;
	fit.offset = plinth::screen_offset;
	return fit;
}

void announce_screen_size()
{
	if (plinth::screen_size == last_gui_size) {
		return;
	}
	// Recorded before the listeners run, so a listener that causes another fit to the same size
	// sets off no second announcement.
	last_gui_size = plinth::screen_size;
	internal::tell_screen_resized(plinth::screen_size);
}

} // namespace

void set_screen_size(util::Size<int> window_size)
{
	Fit_Request request;
	request.window = window_size;
	request.logical = util::Size<int>(scaled_w, scaled_h);
	request.force_integer_scaling = force_integer_scaling;
	request.black_bar_percent = plinth::black_bar_percent;
	request.min_aspect_ratio = min_aspect_ratio;
	request.max_aspect_ratio = max_aspect_ratio;
	request.allow_dpad_below = plinth::allow_dpad_below;
	Fit_Result fit = fit_screen(request);

	plinth::scale = fit.scale;
	plinth::screen_size = fit.screen_size;
	plinth::screen_offset = fit.offset;
	plinth::dpad_below = fit.dpad_below;

	// Without loaded GL entry points the fit and matrices are still worked out.
	if (glViewport_ptr) {
		glViewport_ptr(0, 0, window_size.w, window_size.h);
	}
	scissor_x = fit.scissor.x;
	scissor_y = fit.scissor.y;
	scissor_w = fit.scissor.w;
	scissor_h = fit.scissor.h;
	if (glScissor_ptr) {
		real_set_scissor(scissor_x, scissor_y, scissor_w, scissor_h);
	}

	// The state written above must be in place by now: the default pair is kept only when the
	// arguments match it.
	set_default_projection(plinth::real_screen_size, plinth::screen_offset, plinth::scale);
	update_projection();

	announce_screen_size();
}

void set_default_projection(util::Size<int> size, util::Point<int> offset, float scale)
{
	// With offset 100 and scale 2, logical x 10 lands at 120.
	modelview = glm::translate(glm::mat4(1.0f), glm::vec3(offset.x, offset.y, 0.0f));
	modelview = glm::scale(modelview, glm::vec3(scale, scale, scale));
	proj = glm::mat4(1.0f);
	// For a width of 800, x 0 maps to -1 and x 800 to 1; the negative y factor puts y 0 at the
	// top. Neither dimension may be zero.
	proj[0][0] = 2.0f / size.w;
	proj[1][1] = -2.0f / size.h;
	proj[2][2] = -1.0f;
	proj[3][0] = -1.0f;
	proj[3][1] = 1.0f;
	// Matrices for any other target, such as one of a different size, leave the defaults alone.
	if (size == plinth::real_screen_size && offset == plinth::screen_offset && scale == plinth::scale) {
		default_modelview = modelview;
		default_proj = proj;
	}
}

void update_projection()
{
	Shader *shader = plinth::current_shader;
	if (shader == nullptr) {
		return;
	}
	shader->set_matrix("modelview", modelview);
	shader->set_matrix("proj", proj);
}

void get_matrices(glm::mat4 &mv, glm::mat4 &p)
{
	mv = modelview;
	p = proj;
}

void set_matrices(glm::mat4 &mv, glm::mat4 &p)
{
	modelview = mv;
	proj = p;
}

void set_min_aspect_ratio(float ratio)
{
	min_aspect_ratio = ratio;
}

void set_max_aspect_ratio(float ratio)
{
	max_aspect_ratio = ratio;
}

int get_max_comfortable_scale(util::Size<int> logical)
{
	SDL_DisplayMode mode;
	if (SDL_GetDesktopDisplayMode(plinth::adapter, &mode) != 0) {
		return 1;
	}
	// A 1920 x 1080 desktop and a 320 x 240 screen give 1440 / 320 = 4 and 810 / 240 = 3, so 3. A
	// logical size above three quarters of the desktop gives 0.
	int w = static_cast<int>(0.75f * mode.w) / logical.w;
	int h = static_cast<int>(0.75f * mode.h) / logical.h;
	return std::min(w, h);
}

namespace internal {

bool scale_mouse_event(Lattice_Event *event)
{
	return scale_mouse_position(event, plinth::real_screen_size, current_fit());
}

} // namespace internal

} // namespace zin::gfx
