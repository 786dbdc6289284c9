// The overlay game mode (see omnipresent.h).
#include "rpg_framework/omnipresent.h"

#include "content/sprite.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "gui/input.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/services.h"

#include <algorithm>

namespace trestle {

// Draws what lies above the active mode: hooked steps, a full-screen colour fade and two touch
// corners that queue key presses. Starting a fade only records its colour and times; draw_fore
// works out the current strength from the clock each time it draws, so nothing has to be updated
// per tick. Hooks last for one draw_fore and must be registered again. Both corners share
// corners_enabled, so hide_red_triangle switches off the x as well as the triangle.
float fade_fraction(uint32_t fade_start, int delay, int duration, uint32_t now)
{
	// Signed time from now to the fade's end, whatever the clock's wrap-around.
	const int64_t until_start = int64_t(int32_t(fade_start - now));
	// A negative duration counts as 0 here. With fade_start 1000, delay 200 and duration 400, now
	// 1300 leaves 300 ms, which gives 0.25, while now 1100 leaves 500, still inside the delay, and
	// gives 0.
	const int64_t remaining = std::max<int64_t>(0, until_start + delay + std::max(0, duration));
	if (duration <= 0) {
		return remaining > 0 ? 0.0f : 1.0f;
	}
	if (remaining > duration) {
		return 0.0f;
	}
	return 1.0f - float(remaining) / float(duration);
}

SDL_Color fade_colour(SDL_Color colour, float fraction)
{
	// The cast drops the fraction, so 255 at 0.25 becomes 63; fraction must stay within 0 to 1 for
	// the result to fit a Uint8.
	auto scale = [fraction](Uint8 v) { return Uint8(float(v) * fraction); };
	return {scale(colour.r), scale(colour.g), scale(colour.b), scale(colour.a)};
}

namespace {

// Frame `frame` of a sprite's current animation, or null.
zin::gfx::Image *frame_image(zin::gfx::Sprite *sprite, int frame)
{
	return sprite ? sprite->get_image(frame) : nullptr;
}

SDL_Color controls_tint()
{
	const double alpha = globals ? globals->onscreen_controls_alpha : 1.0;
	const SDL_Color white = zin::plinth::white;
	auto scale = [alpha](Uint8 v) { return Uint8(double(v) * alpha); };
	return {scale(white.r), scale(white.g), scale(white.b), scale(white.a)};
}

// Draws and empties a hook list; steps that register while it is drawn are drawn too.
void draw_hooks(std::vector<Step *> &hooks)
{
	// Goes by index and rereads the size because a draw_fore may push onto this very vector and
	// move its storage, which would invalidate iterators.
	for (size_t i = 0; i < hooks.size(); i++) {
		hooks[i]->draw_fore();
	}
	hooks.clear();
}

} // namespace

Omnipresent_Game::Omnipresent_Game() : hide_red_triangle(globals != nullptr && globals->no_red_triangle) {}

bool Omnipresent_Game::run()
{
	if (globals && globals->no_red_triangle) {
		hide_red_triangle = true;
	}
	if (quit_game) {
		// Cleared first so that one request quits once.
		quit_game = false;
		if (globals) {
			globals->quit(true);
		}
	}
	return true;
}

void Omnipresent_Game::draw_fore()
{
	draw_hooks(draw_fore_hooks);
	// A finished fade keeps covering the screen at full colour until end_fade.
	if (fading) {
		const float x = fade_fraction(fade_start, fade_delay, fade_duration, Globals::get_ticks());
		if (x > 0.0f) {
			zin::gfx::draw_filled_rectangle(fade_colour(fade_colour_full, x), zin::util::Point<float>(0.0f, 0.0f),
				zin::util::Size<float>(float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)));
		}
	}
	draw_hooks(draw_last_hooks);
}

void Omnipresent_Game::start_fade(SDL_Color colour, int delay, int duration)
{
	fading = true;
	fade_colour_full = colour;
	fade_delay = delay;
	fade_duration = duration;
	fade_start = Globals::get_ticks();
}

void Omnipresent_Game::end_fade()
{
	fading = false;
}

void Omnipresent_Game::hook_draw_fore(Step *step)
{
	draw_fore_hooks.push_back(step);
}

void Omnipresent_Game::hook_draw_last(Step *step)
{
	draw_last_hooks.push_back(step);
}

bool Omnipresent_Game::buttons_enabled()
{
	return is_onscreen_controller_enabled() ||
		(!zin::input::system_has_keyboard() && !zin::input::is_joystick_connected());
}

bool Omnipresent_Game::corners_enabled()
{
	// buttons_enabled comes first, so even hidden corners use up one of the controller's counted
	// answers.
	return buttons_enabled() && !hide_red_triangle;
}

bool Omnipresent_Game::x_available()
{
	// Callers must have checked globals for null.
	return globals->pause_key_enabled && globals->instance != nullptr && !Globals::is_mini_paused();
}

void Omnipresent_Game::draw_controls()
{
	if (globals == nullptr || !corners_enabled()) {
		return;
	}
	const SDL_Color tint = controls_tint();
	if (globals->should_show_back_arrow()) {
		if (zin::gfx::Image *image = frame_image(globals->red_triangle_sprite, triangle_pressed ? 1 : 0)) {
			image->draw_tinted(tint, zin::util::Point<float>(0.0f, 0.0f), 0);
		}
	}
	if (x_available()) {
		if (zin::gfx::Image *image = frame_image(globals->red_x_sprite, x_pressed ? 1 : 0)) {
			image->draw_tinted(tint, zin::util::Point<float>(float(zin::plinth::screen_size.w - image->size.w), 0.0f), 0);
		}
	}
}

void Omnipresent_Game::set_triangle_pressed(bool pressed)
{
	// The corners' check comes first: it asks the on-screen controller, and every asking counts.
	if (globals && corners_enabled() && pressed && !triangle_pressed && globals->should_show_back_arrow()) {
		push_simulated_press(back_gesture_key());
	}
	// Stored even when no key was sent, so a touch begun while the arrow was not offered sends
	// nothing until it is lifted and made again.
	triangle_pressed = pressed;
}

void Omnipresent_Game::set_x_pressed(bool pressed)
{
	if (globals && corners_enabled() && pressed && !x_pressed && x_available()) {
		push_simulated_press(KEY_FAKE_QUIT);
	}
	x_pressed = pressed;
}

} // namespace trestle
