// The framed screen base (see gems.h).
#include "rpg/screens/gems.h"

#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/shell/globals.h"

#include "plinth/plinth.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "gfx/shader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace bramblet {

// Draws the frame shared by the framed screens: a plain backdrop, two corner images and a pulsing
// glow made from them. The images are static and counted by instance, loaded with the first screen
// and freed with the last. `build_glow` blurs the corners once into a pair of work images at real
// screen size, and `draw_fore` then only tints and adds the result each frame. Losing the device
// drops the work images and finding it builds them again, while the corner images stay.
int Gems_GUI::count = 0;
zin::gfx::Image *Gems_GUI::image_l = nullptr;
zin::gfx::Image *Gems_GUI::image_r = nullptr;
zin::gfx::Image *Gems_GUI::work1 = nullptr;
zin::gfx::Image *Gems_GUI::work2 = nullptr;
zin::gfx::Image *Gems_GUI::work_src = nullptr;
zin::gfx::Image *Gems_GUI::work_dest = nullptr;

namespace {

// Draws the two corner images as tall as `height`, the left one at x = 0 and the right one ending
// at `width`; both are scaled by the left image's factor.
void draw_corners(zin::gfx::Image *left, zin::gfx::Image *right, int width, int height)
{
	// Image pixels per drawn pixel: a left image 40 wide and 80 high drawn 160 high gives 0.5, and
	// 40 / 0.5 makes it 80 wide.
	const float f = float(left->size.h) / float(height);
	const int left_w = int(float(left->size.w) / f);
	const int right_w = int(float(right->size.w) / f);
	left->stretch_region({0.0f, 0.0f}, left->size, {0.0f, 0.0f}, {left_w, height}, 0);
	right->stretch_region({0.0f, 0.0f}, right->size, {float(width - right_w), 0.0f}, {right_w, height}, 0);
}

} // namespace

float glow_brightness(uint32_t elapsed, uint32_t period)
{
	// Rises in a straight line to 1 at half the period and falls back to 0. With a period of 1000,
	// 250 gives 0.5, 500 gives 1 and 750 gives 0.5; later times are held at the end, 0. The period
	// must be above zero, as it divides.
	const float half = float(period) / 2.0f;
	const float t = float(std::min(elapsed, period));
	return t < half ? t / half : 1.0f - (t - half) / half;
}

int glow_passes(float scale)
{
	// At least 4 passes, and at most 8 until the scale passes 24: a scale of 2 gives 4, 6 gives 6,
	// 12 gives 8 and 30 gives 10.
	return int(std::min(std::max(scale, 4.0f), std::max(8.0f, scale / 3.0f)));
}

Gems_GUI::Gems_GUI()
{
	sparkle_start = trestle::Globals::get_ticks();
	sparkle_end = sparkle_start + sparkle_period;
	if (count == 0) {
		// Both are loaded before either static is set, so if the second load throws, the first
		// image is freed and the count still stands at 0.
		auto left = std::make_unique<zin::gfx::Image>("misc/gems_bottom_l.tga");
		auto right = std::make_unique<zin::gfx::Image>("misc/gems_bottom_r.tga");
		image_l = left.release();
		image_r = right.release();
	}
	count++;
	if (!zin::gfx::internal::is_device_lost()) {
		build_glow();
	}
}

Gems_GUI::~Gems_GUI()
{
	if (--count > 0) {
		return;
	}
	free_glow();
	delete image_l;
	delete image_r;
	image_l = image_r = nullptr;
}

void Gems_GUI::lost_device()
{
	free_glow();
}

void Gems_GUI::found_device()
{
	build_glow();
}

void Gems_GUI::free_glow()
{
	// `work_src` and `work_dest` only point at these two images, so they are cleared but not
	// deleted.
	delete work1;
	delete work2;
	work1 = work2 = work_src = work_dest = nullptr;
}

void Gems_GUI::build_glow()
{
	// The glow is shared, so further screens, and further calls once the device is back, find it
	// built and leave it alone.
	if (work1 != nullptr || image_l == nullptr) {
		return;
	}
	const zin::util::Size<int> real = zin::plinth::real_screen_size;
	zin::gfx::Image *old_target = zin::gfx::get_target_image();
	zin::gfx::Shader *old_shader = zin::plinth::current_shader;
	work1 = new zin::gfx::Image(real);
	work2 = new zin::gfx::Image(real);
	work_src = work1;
	work_dest = work2;

	zin::gfx::set_target_image(work_src);
	zin::gfx::clear(zin::plinth::transparent);
	// The corners go into the destination because the blur loop swaps before its first pass.
	// Without a blur shader they stay there unblurred, and `draw_fore` uses them as they are.
	zin::gfx::set_target_image(work_dest);
	zin::gfx::clear(zin::plinth::transparent);
	draw_corners(image_l, image_r, real.w, real.h);

	const Globals *g = game_globals();
	zin::gfx::Shader *blur = g != nullptr ? g->blur_shader : nullptr;
	if (blur != nullptr) {
		zin::plinth::current_shader = blur;
		blur->use();
		const float scale = zin::plinth::scale;
		const int n = glow_passes(scale);
		const zin::util::Size<int> logical = zin::plinth::screen_size;
		for (int i = 1; i <= n; i++) {
			std::swap(work_src, work_dest);
			// Making the image the target gives the shader the image's projection.
			zin::gfx::set_target_image(work_dest);
			zin::gfx::clear(zin::plinth::transparent);
			// The scale cancels out, leaving i / (n * logical width): with 4 passes the offsets
			// are a quarter, a half, three quarters and one whole logical pixel, so each pass
			// spreads wider than the last.
			blur->set_float("offset_x", float(i) * (scale / float(n)) / (float(logical.w) * scale));
			blur->set_float("offset_y", float(i) * (scale / float(n)) / (float(logical.h) * scale));
			work_src->draw({0.0f, 0.0f}, 0);
		}
		zin::plinth::current_shader = old_shader;
		if (old_shader != nullptr) {
			old_shader->use();
		}
	}
	// The target and the projection go back to the caller's; a screen may be built while another
	// image is the target.
	zin::gfx::set_target_image(old_target);
	zin::gfx::update_projection();
}

// Decides whether the frame stands still during a transition. It does when the top screen and the
// one it covers both show the frame, so only their contents slide.
bool Gems_GUI::frame_is_steady() const
{
	if (!is_transitioning_in() && !is_transitioning_out()) {
		return true;
	}
	const auto &guis = zin::plinth::guis;
	const size_t n = guis.size();
	auto framed = [](zin::gui::GUI *screen) { return dynamic_cast<Gems_GUI *>(screen) != nullptr; };
	if (n < 2 || !framed(guis[n - 1])) {
		return false;
	}
	zin::gui::GUI *below = guis[n - 2];
	if (framed(below) || dynamic_cast<Notification_GUI *>(below) != nullptr) {
		return true;
	}
	// A question has no frame of its own, so the screen under it decides: options page, question,
	// bindings page on top still counts as steady.
	const bool question = dynamic_cast<Multiple_Choice_GUI *>(below) != nullptr || dynamic_cast<Yes_No_GUI *>(below) != nullptr;
	return question && n >= 3 && framed(guis[n - 3]);
}

float Gems_GUI::next_brightness()
{
	const uint32_t now = trestle::Globals::get_ticks();
	uint32_t elapsed;
	// The signed difference survives the tick counter wrapping round: an end 5 ticks before the
	// wrap and a time 5 ticks after it give 10, which is past the end.
	if (int32_t(now - sparkle_end) > 0) {
		// The next period starts where the last one ended, not at the current tick, so a late
		// frame doesn't shift the beat.
		sparkle_start = sparkle_end;
		sparkle_end += sparkle_period;
		elapsed = sparkle_period;
	}
	else {
		elapsed = now - sparkle_start;
	}
	float b = glow_brightness(elapsed, sparkle_period);
	// An occasional random dimming makes the glow flicker.
	if (zin::util::looks_rand(0, 14) == 0) {
		b *= float(zin::util::looks_rand(0, 1000)) / 1000.0f;
	}
	return b;
}

void Gems_GUI::draw()
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	zin::gfx::draw_filled_rectangle(zin::plinth::palette[18], {0.0f, 0.0f}, {float(screen.w), float(screen.h)});
}

void Gems_GUI::draw_fore()
{
	// Without the work images the frame is left out, but the widgets at the end are still drawn.
	if (work_dest != nullptr && image_l != nullptr) {
		const bool steady = frame_is_steady();
		const zin::util::Size<int> real = zin::plinth::real_screen_size;
		glm::mat4 saved_mv, saved_proj;
		zin::gfx::get_matrices(saved_mv, saved_proj);

		glm::mat4 mv(1.0f);
		if (!steady) {
			// The work image is in real pixels, so the slide is too: a progress of 0.5 on a screen
			// 1280 wide shifts the glow by 640.
			mv = glm::translate(mv, glm::vec3(float(real.w) * slide_progress, 0.0f, 0.0f));
		}
		glm::mat4 proj = glm::ortho(0.0f, float(real.w), float(real.h), 0.0f);
		zin::gfx::set_matrices(mv, proj);
		zin::gfx::update_projection();
		// Adds the glow to what is already on the screen; the usual blending has to be restored
		// before the corners are drawn.
		zin::gfx::set_blend_mode(zin::gfx::BLEND_ONE, zin::gfx::BLEND_ONE);
		// Keeps the tint between 0.25 and 0.5, so the glow never goes out entirely.
		const float b = next_brightness() * 0.25f + 0.25f;
		const SDL_Color w = zin::plinth::white;
		work_dest->draw_tinted(SDL_Color{Uint8(w.r * b), Uint8(w.g * b), Uint8(w.b * b), Uint8(w.a * b)}, {0.0f, 0.0f}, 0);
		zin::gfx::set_blend_mode(zin::gfx::BLEND_ONE, zin::gfx::BLEND_INVSRCALPHA);

		// A steady frame replaces the matrices found on entry with the default ones, so a running
		// transition doesn't move the corners.
		if (steady) {
			zin::gfx::set_default_projection(real, zin::plinth::screen_offset, zin::plinth::scale);
		}
		else {
			zin::gfx::set_matrices(saved_mv, saved_proj);
		}
		zin::gfx::update_projection();
		draw_corners(image_l, image_r, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
		// The entry matrices must be back before the base draws its part; the other branch has
		// restored them already.
		if (steady) {
			zin::gfx::set_matrices(saved_mv, saved_proj);
			zin::gfx::update_projection();
		}
	}
	Bramblet_GUI::draw_fore();
}

void Gems_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	// The base sees the event first; the menu binding then closes the pause menu as well, but only
	// while a game is running.
	Bramblet_GUI::handle_event(event);
	if (game_is_running() && is_menu_binding(event)) {
		close_pause_menu();
		exit();
	}
}

} // namespace bramblet
