// Colour helpers of the two engine games and of their widget set: fading, brightening, mixing,
// the pulsing colour of a selected item, a gauge's colour pair by its fill, and the two highlight
// animations of focused widgets. Colours are premultiplied, as the engine draws them. Each channel
// is worked out in single precision, truncated toward zero and kept to its low 8 bits unless a
// clamp is stated.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

namespace zin::math {
class I_Sin;
}

// All four channels times `f`: a fade in premultiplied alpha.
SDL_Color make_translucent(SDL_Color c, float f);
// Red, green and blue times 1 + `f`, at most 255; alpha unchanged.
SDL_Color brighten(SDL_Color c, float f);
// trunc(a x f) + trunc(b x (1 - f)) in every channel, each product truncated before the sum.
SDL_Color blend_colours(SDL_Color a, SDL_Color b, float f);
// Moves from `a` to `b` in the first 500 ms of every second of the widgets' clock and back in the
// second 500 ms, slowing as it nears `b`; still while the clock stands.
SDL_Color selected_colour(SDL_Color a, SDL_Color b);
// The same at clock reading `now`.
SDL_Color selected_colour(SDL_Color a, SDL_Color b, uint32_t now);
// A gauge's colour pair by how full it is, from the engine palette: entries 31 and 28 from half
// full, 8 and 10 from a quarter, 13 and 15 below (and for a fill that is not a number).
void get_gauge_colour(float fill, SDL_Color &first, SDL_Color &second);

namespace widgets {

// The caption pulse of a focused text button or save slot: from white to `target` and back once
// a second.
SDL_Color caption_pulse(SDL_Color target);
// The highlight glow of a focused check box, slider or image button at clock reading `now`:
// `base` brightened by 0 to 0.5 and back every 2 s, eased by a quarter sine through the widget's
// own interpolator.
SDL_Color highlight_glow(zin::math::I_Sin &interpolator, SDL_Color base, uint32_t now);
SDL_Color highlight_glow(zin::math::I_Sin &interpolator, SDL_Color base);

} // namespace widgets
