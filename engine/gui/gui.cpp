// Screens: the base behaviour, the exit protocol with the stack, and the transitions.
#include "gui/gui.h"

#include "audio/mml.h"
#include "core/plinth_state.h"
#include "core/clock.h"
#include "gui/gfx_seam.h"
#include "gui/transition.h"

#include <glm/gtc/matrix_transform.hpp>

#include <new>

namespace zin::gui {

// Runs a screen's opening and closing effects around its own drawing. pre_draw() starts the shared
// clock, draw_back() turns the elapsed time into a progress and lets transition_start() set the
// target and matrices, and draw_fore() lets transition_end() put the result in the window and
// restore the matrices. exit() restarts the clock for the closing, and
// is_transition_out_finished() tells when it is over. The clock is static, so restarting it
// affects every screen still in transition.
uint32_t GUI::transition_start_time = 0;
bool GUI::started_transition_timer = false;

GUI::GUI() = default;

GUI::~GUI()
{
	delete gui;
	// While other screens remain, the flag stays set, so the next pre_draw() leaves the running
	// clock alone.
	if (plinth::guis.empty()) {
		started_transition_timer = false;
	}
}

void GUI::handle_event(Lattice_Event *event)
{
	if (gui == nullptr) {
		return;
	}
	// Read before the dispatch because the event can be rewritten on the way:
	// convert_focus_to_original(), for one, changes its type.
	const bool focus_event = event->type == EVENT_FOCUS;
	Lattice_Widget *before = gui->get_focus();
	gui->handle_event(event);
	if (focus_event && gui->get_focus() != before && plinth::widget_sfx != nullptr) {
		plinth::widget_sfx->play(false);
	}
}

void GUI::update()
{
}

void GUI::update_background()
{
}

void GUI::draw_back()
{
	const float p = transition_progress(util::get_ticks(), transition_start_time, transition_duration);
	if (!transition) {
		transitioning_in = false;
		return;
	}
	if (transitioning_in) {
		// The flag is cleared before the callbacks and transition_start() is skipped, so
		// draw_fore() skips transition_end() in this frame too and the two stay paired. The answer
		// of transition_done() counts only for a closing.
		if (p >= 1.0f) {
			transitioning_in = false;
			transition_done(true);
			transition_in_done();
			return;
		}
		transition_start(p);
	}
	else if (transitioning_out) {
		// No end test here: is_transition_out_finished() decides that, and frames drawn until then
		// keep showing the effect.
		transition_start(p);
	}
}

void GUI::draw()
{
	if (gui != nullptr) {
		gui->draw();
	}
}

void GUI::draw_fore()
{
	if (transition && (transitioning_in || transitioning_out)) {
		transition_end();
	}
}

void GUI::resize(util::Size<int> new_size)
{
	if (gui != nullptr) {
		gui->resize(new_size.w, new_size.h);
	}
}

bool GUI::is_fullscreen()
{
	return false;
}

bool GUI::transition_done(bool)
{
	return false;
}

void GUI::lost_device()
{
}

void GUI::found_device()
{
}

void GUI::transition_in_done()
{
	appear_progress = 0.0f;
	slide_progress = 0.0f;
}

GUI::Kind GUI::kind() const
{
	// The first flag set wins, so a screen with both enlarge and appear switched on enlarges; with
	// no flag set it fades.
	if (use_enlarge) {
		return ENLARGE;
	}
	if (use_shrink) {
		return SHRINK;
	}
	if (use_appear) {
		return APPEAR;
	}
	if (use_slide) {
		return SLIDE;
	}
	if (use_slide_vertical) {
		return SLIDE_VERTICAL;
	}
	return FADE;
}

void GUI::default_projection()
{
	Gfx_Seam &g = gfx_seam();
	g.set_default_projection(plinth::real_screen_size, plinth::screen_offset, plinth::scale);
	g.update_projection();
}

// FADE, APPEAR and SLIDE_VERTICAL send the screen's drawing into the work image; the others draw
// directly through a changed modelview. The progress fields and saved_modelview set here are read
// by transition_end() in the same frame.
void GUI::transition_start(float p)
{
	Gfx_Seam &g = gfx_seam();
	const bool opening = transitioning_in;
	glm::mat4 mv, proj;
	switch (kind()) {
		case FADE:
			fade = opening ? p : 1.0f - p;
			g.set_target_work_image();
			g.clear(plinth::transparent);
			break;
		case ENLARGE:
		case SHRINK: {
			const float s = kind() == ENLARGE ? enlarge_scale(opening, p) : shrink_scale(opening, p);
			g.get_matrices(mv, proj);
			saved_modelview = mv;
			mv = zoom_modelview(s, plinth::screen_size, plinth::real_screen_size, plinth::scale, plinth::allow_dpad_below, plinth::screen_offset);
			g.set_matrices(mv, proj);
			g.update_projection();
			break;
		}
		case APPEAR:
			appear_progress = p;
			g.set_target_work_image();
			g.clear(plinth::transparent);
			default_projection();
			if (opening) {
				g.clear(plinth::transparent);
			}
			else {
				g.clear_buffers();
			}
			break;
		case SLIDE:
		case SLIDE_VERTICAL: {
			const bool vertical = kind() == SLIDE_VERTICAL;
			slide_progress = slide_offset(opening, p);
			if (vertical) {
				g.set_target_work_image();
				g.clear(plinth::transparent);
			}
			// Starting from the default modelview keeps the shift from adding up over frames. The
			// shift is in logical pixels: slide_progress 0.5 on a 320 wide screen moves it by 160,
			// which is 320 window pixels at scale 2.
			default_projection();
			g.get_matrices(mv, proj);
			glm::vec3 shift = vertical ? glm::vec3(0.0f, plinth::screen_size.h * slide_progress, 0.0f) : glm::vec3(plinth::screen_size.w * slide_progress, 0.0f, 0.0f);
			g.set_matrices(glm::translate(mv, shift), proj);
			g.update_projection();
			break;
		}
	}
}

void GUI::transition_end()
{
	Gfx_Seam &g = gfx_seam();
	const bool opening = transitioning_in;
	const util::Size<int> window = plinth::real_screen_size;
	const glm::mat4 window_projection = glm::ortho(0.0f, static_cast<float>(window.w), static_cast<float>(window.h), 0.0f);
	glm::mat4 mv, proj;
	switch (kind()) {
		case FADE: {
			g.set_target_backbuffer();
			g.get_matrices(mv, proj);
			// The work image is already in window pixels, so the screen's offset and scale must
			// not be applied a second time.
			g.set_matrices(glm::mat4(1.0f), proj);
			g.update_projection();
			// Colour and alpha fade together through one value: fade 0.5 gives 127.5, cut to 127.
			const Uint8 a = static_cast<Uint8>(fade * 255.0f);
			g.draw_work_image(SDL_Color{a, a, a, a});
			g.set_matrices(mv, proj);
			g.update_projection();
			break;
		}
		case ENLARGE:
		case SHRINK:
			g.get_matrices(mv, proj);
			g.set_matrices(saved_modelview, proj);
			g.update_projection();
			break;
		case APPEAR:
			if (opening) {
				g.set_target_backbuffer();
				g.set_matrices(glm::mat4(1.0f), window_projection);
				g.update_projection();
				g.draw_work_image_dissolved(appear_progress);
				default_projection();
			}
			else {
				g.set_target_backbuffer();
				g.clear_buffers();
				g.get_matrices(mv, proj);
				g.set_matrices(glm::mat4(1.0f), fall_back_projection(appear_progress));
				g.update_projection();
				// Culling is off for this one draw and then set to CULL_BACK, whatever the mode
				// was before.
				g.set_cull_mode(Gfx_Seam::CULL_NONE);
				g.stretch_work_image(scale_colour(plinth::white, 1.0f - appear_progress), {0.0f, 0.0f}, window, {-1.0f, -1.0f}, {2.0f, 2.0f});
				g.set_matrices(mv, proj);
				g.update_projection();
				g.set_cull_mode(Gfx_Seam::CULL_BACK);
			}
			break;
		case SLIDE:
			default_projection();
			break;
		case SLIDE_VERTICAL: {
			g.set_target_backbuffer();
			g.set_matrices(glm::mat4(1.0f), window_projection);
			g.update_projection();
			// An opening offset of -0.25 and a closing offset of 0.25 both give a brightness of
			// 0.75.
			const float u = opening ? slide_progress + 1.0f : 1.0f - slide_progress;
			g.draw_work_image(scale_colour(plinth::white, u));
			default_projection();
			break;
		}
	}
}

void GUI::exit()
{
	transitioning_out = true;
	transition_start_time = util::get_ticks();
}

bool GUI::is_transition_out_finished()
{
	if (!transitioning_out) {
		return false;
	}
	if (!transition) {
		return true;
	}
	// The unsigned subtraction stays right when the tick counter wraps: start 4294967000 and now
	// 204 give 500, which ends the default duration.
	const int32_t elapsed = static_cast<int32_t>(util::get_ticks() - transition_start_time);
	if (elapsed < transition_duration) {
		return false;
	}
	// A screen that refuses to close drops its closing state, so a later exit() can start a new
	// closing.
	if (transition_done(false)) {
		transitioning_out = false;
		return false;
	}
	return true;
}

void GUI::pre_draw()
{
	if (!started_transition_timer) {
		started_transition_timer = true;
		transition_start_time = util::get_ticks();
	}
}

// Aligned allocation keeps the full address of the block with the allocator, so nothing is
// stored beside the object.
void *GUI::operator new(std::size_t size) noexcept
{
	// The alignment must match the one in operator delete. As this operator is noexcept, a
	// new-expression checks for null and skips the constructor.
	return ::operator new(size == 0 ? 1 : size, std::align_val_t(16), std::nothrow);
}

void GUI::operator delete(void *p)
{
	if (p != nullptr) {
		::operator delete(p, std::align_val_t(16));
	}
}

} // namespace zin::gui
