// The built-in seam: keeps the matrices, so that the transitions' matrix work is consistent, and
// draws nothing until the graphics and font modules are connected here.
#include "gui/gfx_seam.h"

#include <glm/gtc/matrix_transform.hpp>

namespace zin::gui {

namespace {

// Keeps the pointer through which the GUI code reaches its drawing calls, and the default object
// behind it. gfx_seam() hands out whatever set_gfx_seam() installed last. The default object
// stores the two matrices, so code that saves, changes and restores them reads back what it wrote,
// while its queries answer 0 or null.
Gfx_Seam built_in;
Gfx_Seam *current = &built_in;

} // namespace

Gfx_Seam &gfx_seam()
{
	return *current;
}

void set_gfx_seam(Gfx_Seam *seam)
{
	// current is never null, which lets gfx_seam() dereference it unchecked. Only the pointer is
	// kept, so an installed seam must stay alive until another one replaces it.
	current = seam != nullptr ? seam : &built_in;
}

void Gfx_Seam::get_matrices(glm::mat4 &mv, glm::mat4 &proj)
{
	mv = modelview;
	proj = projection;
}

void Gfx_Seam::set_matrices(const glm::mat4 &mv, const glm::mat4 &proj)
{
	modelview = mv;
	projection = proj;
}

void Gfx_Seam::update_projection()
{
}

void Gfx_Seam::set_default_projection(util::Size<int> size, util::Point<int> offset, float scale)
{
	// Points are scaled first and then shifted by the unscaled offset: with scale 2 and offset
	// (10, 0), x = 5 lands at 2 * 5 + 10 = 20.
	modelview = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(offset.x, offset.y, 0.0f)), glm::vec3(scale, scale, 1.0f));
	projection = glm::ortho(0.0f, static_cast<float>(size.w), static_cast<float>(size.h), 0.0f);
}

void Gfx_Seam::set_target_work_image()
{
}

void Gfx_Seam::set_target_backbuffer()
{
}

void Gfx_Seam::clear(SDL_Color)
{
}

void Gfx_Seam::clear_buffers()
{
}

void Gfx_Seam::present()
{
}

void Gfx_Seam::set_cull_mode(Cull_Mode)
{
}

void Gfx_Seam::draw_work_image(SDL_Color)
{
}

void Gfx_Seam::stretch_work_image(SDL_Color, util::Point<float>, util::Size<int>, util::Point<float>, util::Size<float>)
{
}

void Gfx_Seam::draw_work_image_dissolved(float)
{
}

void Gfx_Seam::primitives_start()
{
}

void Gfx_Seam::primitives_end()
{
}

void Gfx_Seam::fill_rectangle(SDL_Color, util::Point<float>, util::Size<float>)
{
}

void Gfx_Seam::draw_line(SDL_Color, util::Point<float>, util::Point<float>, float)
{
}

void Gfx_Seam::set_scissor(int, int, int, int)
{
}

void Gfx_Seam::unset_scissor()
{
}

int Gfx_Seam::text_width(const std::string &)
{
	return 0;
}

int Gfx_Seam::font_height()
{
	return 0;
}

void Gfx_Seam::draw_text(SDL_Color, const std::string &, util::Point<float>)
{
}

void Gfx_Seam::add_notification(const std::string &)
{
}

void Gfx_Seam::restart_video_windowed(int, int)
{
}

SDL_Window *Gfx_Seam::window()
{
	return nullptr;
}

} // namespace zin::gui
