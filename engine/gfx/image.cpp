// The image operations the video core relies on (see image.h).
#include "gfx/image.h"

#include "core/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/gfx.h"
#include "gfx/gl_entry_points.h"
#include "gfx/projection.h"

#include <glm/gtc/matrix_transform.hpp>

namespace zin::gfx {

Image *Image::get_root()
{
	Image *image = this;
	while (image->internal && image->internal->parent) {
		image = image->internal->parent;
	}
	return image;
}

void Image::set_target()
{
	glBindFramebuffer_ptr(GL_FRAMEBUFFER, internal ? internal->opengl_framebuffer : 0);
	glViewport_ptr(0, 0, size.w, size.h);
	glDisable_ptr(GL_SCISSOR_TEST);
	if (this == gfx::internal::gfx_context.work_image) {
		// The work image receives exactly what the window would.
		set_default_projection(plinth::real_screen_size, plinth::screen_offset, plinth::scale);
		update_projection();
		unset_scissor();
		return;
	}
	glm::mat4 mv(1.0f);
	glm::mat4 p = glm::ortho(0.0f, static_cast<float>(size.w), static_cast<float>(size.h), 0.0f, -1.0f, 1.0f);
	set_matrices(mv, p);
	update_projection();
}

void Image::release_target()
{
	glBindFramebuffer_ptr(GL_FRAMEBUFFER, 0);
	set_screen_size(plinth::real_screen_size);
}

int Image::get_unfreed_count()
{
	return 0;
}

} // namespace zin::gfx
