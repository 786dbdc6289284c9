// The screens' drawing seam forwarded to the graphics module: matrices, targets, clears, the work
// image (plain, stretched and dissolved through the plasma), primitives, clipping, the engine font,
// notifications and the frame's presenting.
#include "plinth/engine_seam.h"

#include "content/font.h"
#include "content/notification.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "gui/gfx_seam.h"

#include <cmath>

namespace zin::plinth::internal {

namespace {

// Keeps no state of its own: the calls act on the graphics module's current state and on the front
// end's shared shaders and font. Calls that need the work image, the font or a window to restart
// do nothing, or answer 0, when it is missing, so screens need not check first. The dissolve is
// the one call here that switches shaders, and it ends on the default shader. The gui reaches the
// single object through the pointer that install_engine_seam hands over and remove_engine_seam
// takes back.
class Engine_Seam : public gui::Gfx_Seam {
public:
	void get_matrices(glm::mat4 &mv, glm::mat4 &p) override { gfx::get_matrices(mv, p); }
	void set_matrices(const glm::mat4 &mv, const glm::mat4 &p) override
	{
		// Local copies go on, so the caller's matrices stay as they are whatever the graphics
		// module does with its arguments.
		glm::mat4 m = mv, q = p;
		gfx::set_matrices(m, q);
	}
	void update_projection() override { gfx::update_projection(); }
	void set_default_projection(util::Size<int> size, util::Point<int> offset, float scale) override
	{
		gfx::set_default_projection(size, offset, scale);
	}
	void set_target_work_image() override
	{
		// Without a work image the target stays what it was, so later drawing still goes there.
		if (gfx::Image *work = gfx::get_work_image()) {
			gfx::set_target_image(work);
		}
	}
	void set_target_backbuffer() override { gfx::set_target_backbuffer(); }
	void clear(SDL_Color colour) override { gfx::clear(colour); }
	void clear_buffers() override { gfx::clear_buffers(); }
	void present() override { gfx::flip(); }
	void set_cull_mode(Cull_Mode mode) override
	{
		// Every mode other than CULL_NONE becomes back-face culling; a further mode would need its
		// own case.
		gfx::set_cull_mode(mode == CULL_NONE ? gfx::FACE_NONE : gfx::FACE_BACK);
	}
	void draw_work_image(SDL_Color tint) override
	{
		if (gfx::Image *work = gfx::get_work_image()) {
			work->draw_tinted(tint, {0.0f, 0.0f}, 0);
		}
	}
	void stretch_work_image(SDL_Color tint, util::Point<float> source, util::Size<int> source_size,
		util::Point<float> dest, util::Size<float> dest_size) override
	{
		if (gfx::Image *work = gfx::get_work_image()) {
			// Rounds to the nearest pixel, where a plain cast would cut off: 319.6 becomes 320,
			// not 319.
			const util::Size<int> size(int(std::lround(dest_size.w)), int(std::lround(dest_size.h)));
			work->stretch_region_tinted(tint, source, source_size, dest, size, 0);
		}
	}
	void draw_work_image_dissolved(float p) override
	{
		gfx::Shader *appear = plinth::appear_shader;
		gfx::Image *work = gfx::get_work_image();
		// With either one missing nothing is drawn at all, not even the plain work image.
		if (work == nullptr || appear == nullptr) {
			return;
		}
		// Uniforms belong to one shader program, so the projection is updated after each switch,
		// here and again after the drawing.
		plinth::current_shader = appear;
		appear->use();
		gfx::update_projection();
		appear->set_texture("plasma", gfx::get_plasma(), 1);
		appear->set_float("p", p);
		work->draw({0.0f, 0.0f}, 0);
		// The default shader comes back, not the one in use before the call; a caller drawing with
		// another shader must select it again.
		plinth::current_shader = plinth::default_shader;
		if (plinth::current_shader) {
			plinth::current_shader->use();
		}
		gfx::update_projection();
	}
	void primitives_start() override { gfx::draw_primitives_start(); }
	void primitives_end() override { gfx::draw_primitives_end(); }
	void fill_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size) override
	{
		gfx::draw_filled_rectangle(colour, position, size);
	}
	void draw_line(SDL_Color colour, util::Point<float> a, util::Point<float> b, float thickness) override
	{
		gfx::draw_line(colour, a, b, thickness);
	}
	int text_width(const std::string &text) override { return plinth::font ? plinth::font->get_text_width(text) : 0; }
	int font_height() override { return plinth::font ? plinth::font->get_height() : 0; }
	void draw_text(SDL_Color colour, const std::string &text, util::Point<float> position) override
	{
		if (plinth::font) {
			plinth::font->draw(colour, text, position);
		}
	}
	void add_notification(const std::string &text) override { gfx::add_notification(text); }
	void set_scissor(int x, int y, int w, int h) override { gfx::set_scissor(x, y, w, h); }
	void unset_scissor() override { gfx::unset_scissor(); }
	void restart_video_windowed(int w, int h) override
	{
		// Acts only on a window that already exists. The same w and h serve as both size pairs.
		if (gfx::get_window()) {
			gfx::restart(w, h, false, w, h);
		}
	}
	SDL_Window *window() override { return gfx::get_window(); }
};

// Lives as long as the program, so the pointer the gui holds cannot dangle.
Engine_Seam engine_seam;

} // namespace

void install_engine_seam()
{
	gui::set_gfx_seam(&engine_seam);
}

// end_graphics calls this before gfx::end, so the screens lose the seam while the graphics module
// is still up.
void remove_engine_seam()
{
	gui::set_gfx_seam(nullptr);
}

} // namespace zin::plinth::internal
