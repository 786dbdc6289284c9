// The few calls through which the GUI module draws and asks the graphics and font modules for
// things. Screens, transitions and the engine widgets never call the graphics module directly,
// so their logic runs (and is tested) without a window; the engine installs the implementation
// that forwards to the graphics module, and tests install recording ones.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <string>

namespace zin::gui {

class Gfx_Seam {
public:
	enum Cull_Mode { CULL_NONE, CULL_BACK };

	virtual ~Gfx_Seam() = default;

	// The current modelview and projection; a change reaches the shader at `update_projection`.
	virtual void get_matrices(glm::mat4 &modelview, glm::mat4 &projection);
	virtual void set_matrices(const glm::mat4 &modelview, const glm::mat4 &projection);
	virtual void update_projection();
	// modelview = translate(offset) x scale(s), projection = orthographic over `size`, y down.
	virtual void set_default_projection(util::Size<int> size, util::Point<int> offset, float scale);

	// The window-sized work image as render target, and back to the window.
	virtual void set_target_work_image();
	virtual void set_target_backbuffer();
	virtual void clear(SDL_Color colour);
	virtual void clear_buffers();
	// Shows the frame drawn (the end of a frame: the graphics module's flip).
	virtual void present();
	virtual void set_cull_mode(Cull_Mode mode);
	// The work image at (0, 0), every texel multiplied by the tint.
	virtual void draw_work_image(SDL_Color tint);
	// A region of the work image stretched onto a destination rectangle, tinted.
	virtual void stretch_work_image(SDL_Color tint, util::Point<float> source, util::Size<int> source_size, util::Point<float> dest, util::Size<float> dest_size);
	// The work image at (0, 0) through the appear (dissolve) shader with the plasma noise at
	// progress `p`; the default shader is current again afterwards.
	virtual void draw_work_image_dissolved(float p);

	virtual void primitives_start();
	virtual void primitives_end();
	virtual void fill_rectangle(SDL_Color colour, util::Point<float> position, util::Size<float> size);
	virtual void draw_line(SDL_Color colour, util::Point<float> a, util::Point<float> b, float thickness);
	virtual void set_scissor(int x, int y, int w, int h);
	virtual void unset_scissor();

	// The engine font: one line's width with inline codes, the line height, and one line drawn
	// with inline codes at its top-left corner. Without a font every width and height is 0.
	virtual int text_width(const std::string &text);
	virtual int font_height();
	virtual void draw_text(SDL_Color colour, const std::string &text, util::Point<float> position);

	virtual void add_notification(const std::string &text);

	// The fatal-error path: video again as a plain window of that size.
	virtual void restart_video_windowed(int w, int h);
	// The game window, or null before it exists.
	virtual SDL_Window *window();

protected:
	glm::mat4 modelview{1.0f};
	glm::mat4 projection{1.0f};
};

// The seam in use.
Gfx_Seam &gfx_seam();
// Installs a seam (not owned); null puts the built-in one back.
void set_gfx_seam(Gfx_Seam *seam);

} // namespace zin::gui
