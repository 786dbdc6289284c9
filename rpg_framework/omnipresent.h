// The overlay game mode: the one mode that runs and draws in every tick over whichever of battle,
// menu, shop or exploration is active. It owns the full-screen colour fade of scenes and battles,
// two lists of drawing hooks through which steps of any mode draw above everything else, and the
// two touch corners: the red triangle at the top left, which sends the back, menu or cancel key,
// and the "x" at the top right, which sends `KEY_FAKE_QUIT`. The frame creates it before the main
// loop and keeps it in the global object as `omnipresent_game`.
#pragma once

#include "rpg_framework/scheduler.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace trestle {

// How much of a fade's colour shows at game-clock time `now`: 0 during the delay, then rising
// linearly to 1 over the duration, 1 from then on. A duration of 0 or less jumps from 0 to 1 at
// the end of the delay.
float fade_fraction(uint32_t fade_start, int delay, int duration, uint32_t now);
// The fade colour at `fraction`: every component (alpha included, premultiplied) scaled and
// truncated.
SDL_Color fade_colour(SDL_Color colour, float fraction);

class Omnipresent_Game : public Game {
public:
	// The triangle starts hidden when the global object's `no_red_triangle` is set.
	Omnipresent_Game();

	// Hides the triangle for good once `no_red_triangle` is set; a pending quit request quits to
	// the title screen (`Globals::quit` with true). Always true.
	bool run() override;
	// The front hooks, then the fade, then the last hooks; both hook lists are emptied.
	void draw_fore() override;

	// Replaces any fade that runs; times in ms of the game clock.
	void start_fade(SDL_Color colour, int delay, int duration);
	void end_fade();
	bool is_fading() const { return fading; }
	// The step's `draw_fore` is called once, in this mode's next `draw_fore`, under the fade
	// (`hook_draw_fore`) or over it (`hook_draw_last`). A step drawn every frame registers again
	// every frame.
	void hook_draw_fore(Step *step);
	void hook_draw_last(Step *step);

	// The two corners, drawn last in the frame by the main loop.
	void draw_controls();
	// Told by the main loop whether each corner is touched. A press (from released, with the
	// corners enabled) queues a key press and release: the triangle sends `key_cancel` with
	// `back_is_cancel`, else `key_back` while a screen is open or a battle runs, else `key_menu`;
	// it acts only while the back arrow is offered. The "x" sends `KEY_FAKE_QUIT` while the quit
	// question may open (pause key enabled, a game running, no mini pause).
	void set_triangle_pressed(bool pressed);
	void set_x_pressed(bool pressed);
	void set_hide_red_triangle(bool hide) { hide_red_triangle = hide; }
	void set_quit_game(bool quit) { quit_game = quit; }
	// The corners show and react while the on-screen controller is on (this asks it, which
	// counts: see `is_onscreen_controller_enabled`), or when the machine has neither a keyboard
	// nor a game controller.
	bool buttons_enabled();

protected:
	bool fading = false;
	uint32_t fade_start = 0;
	int fade_delay = 0;
	int fade_duration = 0;
	SDL_Color fade_colour_full{};
	std::vector<Step *> draw_fore_hooks;
	std::vector<Step *> draw_last_hooks;
	bool hide_red_triangle;
	bool quit_game = false;
	bool triangle_pressed = false;
	bool x_pressed = false;

private:
	// Whether the corners react at all.
	bool corners_enabled();
	// Whether the "x" may send its key now.
	bool x_available();
};

} // namespace trestle
