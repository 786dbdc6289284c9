// The OpenGL half of images: textures, the framebuffers of render targets, switching drawing into
// an image and back, reading a texture back, and the registry's textures around a device loss.
#include "gfx/image.h"

#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/gfx.h"
#include "gfx/gfx_context.h"
#include "gfx/gl_entry_points.h"
#include "gfx/projection.h"
#include "gfx/shader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>

namespace zin::gfx {

namespace {

// The framebuffer of the current target image; 0 while drawing goes to the window.
GLuint bound_fbo = 0;

void print_colours(const unsigned char *pixels, util::Size<int> size)
{
	const size_t n = size_t(size.w) * size_t(size.h) * 4;
	for (size_t i = 0; i < n; i += 4) {
		if (pixels[i + 3] != 0) {
			std::printf("rgb: %d %d %d\n", pixels[i], pixels[i + 1], pixels[i + 2]);
		}
	}
}

} // namespace

namespace internal {

void reset_target_binding()
{
	bound_fbo = 0;
}

} // namespace internal

void Image::Internal::upload(const unsigned char *pixels)
{
	if (Image::dumping_colours && pixels) {
		print_colours(pixels, size);
	}
	if (opengl_texture != 0) {
		return;
	}
	// Without video there is nothing to make a texture in.
	if (SDL_GL_GetCurrentContext() == nullptr) {
		throw util::GLError("No OpenGL context");
	}
	glGenTextures_ptr(1, &opengl_texture);
	if (opengl_texture == 0) {
		throw util::GLError("glGenTextures failed");
	}
	glActiveTexture_ptr(GL_TEXTURE0);
	glBindTexture_ptr(GL_TEXTURE_2D, opengl_texture);
	glTexImage2D_ptr(GL_TEXTURE_2D, 0, GL_RGBA, size.w, size.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

	if (is_target) {
		glGenFramebuffers_ptr(1, &opengl_framebuffer);
		glBindFramebuffer_ptr(GL_FRAMEBUFFER, opengl_framebuffer);
		glFramebufferTexture2D_ptr(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, opengl_texture, 0);
		if (create_depth_buffer) {
			glGenRenderbuffers_ptr(1, &opengl_depth_buffer);
			glBindRenderbuffer_ptr(GL_RENDERBUFFER, opengl_depth_buffer);
			glRenderbufferStorage_ptr(GL_RENDERBUFFER, create_stencil_buffer ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
				size.w, size.h);
			glFramebufferRenderbuffer_ptr(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, opengl_depth_buffer);
			if (create_stencil_buffer) {
				glFramebufferRenderbuffer_ptr(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
					opengl_depth_buffer);
			}
		}
		const GLenum status = glCheckFramebufferStatus_ptr(GL_FRAMEBUFFER);
		glBindFramebuffer_ptr(GL_FRAMEBUFFER, bound_fbo);
		if (status != GL_FRAMEBUFFER_COMPLETE) {
			// Nothing of a failed upload is left behind.
			release();
			Shader::rebind_opengl_texture0();
			throw util::GLError("Incomplete framebuffer!");
		}
	}
	Shader::rebind_opengl_texture0();
}

void Image::Internal::release()
{
	if (parent != nullptr) {
		return;
	}
	unbind();
	if (opengl_framebuffer != 0 && bound_fbo == opengl_framebuffer) {
		bound_fbo = 0;
	}
	if (opengl_depth_buffer != 0) {
		glDeleteRenderbuffers_ptr(1, &opengl_depth_buffer);
	}
	if (opengl_framebuffer != 0) {
		glDeleteFramebuffers_ptr(1, &opengl_framebuffer);
	}
	if (opengl_texture != 0) {
		glDeleteTextures_ptr(1, &opengl_texture);
	}
	opengl_depth_buffer = opengl_framebuffer = opengl_texture = 0;
}

void Image::set_target()
{
	bound_fbo = internal ? internal->opengl_framebuffer : 0;
	glBindFramebuffer_ptr(GL_FRAMEBUFFER, bound_fbo);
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
	bound_fbo = 0;
	glBindFramebuffer_ptr(GL_FRAMEBUFFER, 0);
	set_screen_size(plinth::real_screen_size);
}

unsigned char *Image::read_texture(Image *image)
{
	Image *root = image->get_root();
	const util::Size<int> size = root->internal ? root->internal->size : root->size;
	auto *pixels = new unsigned char[size_t(size.w) * size_t(size.h) * 4]();
	if (root->internal == nullptr || root->internal->opengl_texture == 0) {
		return pixels;
	}
	glActiveTexture_ptr(GL_TEXTURE0);
	glBindTexture_ptr(GL_TEXTURE_2D, root->internal->opengl_texture);
	glGetTexImage_ptr(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
	Shader::rebind_opengl_texture0();
	return pixels;
}

void Image::release_all(bool)
{
	util::infomsg("Releasing %d textures...\n", int(loaded_images.size()));
	for (Internal *record : loaded_images) {
		record->release();
	}
}

void Image::reload_all(bool)
{
	// Each record is read again from where it first came from; a file that has gone since is
	// logged and its images stay blank rather than halting the rebuild.
	for (Internal *record : loaded_images) {
		try {
			record->reload(false, record->from_filesystem);
		}
		catch (util::Error &e) {
			util::errormsg(e.error_message + "\n");
		}
	}
}

} // namespace zin::gfx
