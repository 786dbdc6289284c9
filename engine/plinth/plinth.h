// The engine front end `zin::plinth`: the two start stages and the end that start and stop every
// engine module in a fixed order. Its module state (settings, screen stack, shared objects), its
// event router and its frame steps (`zin::gfx::draw_guis`, `update_animations`) are included
// here, so that one include serves the games and the framework.
#pragma once

#include "core/plinth_state.h"
#include "plinth/events.h"
#include "plinth/frame.h"

#include <SDL2/SDL.h>

namespace zin::plinth {

// The engine's two start stages and its end. A game sets `window_title`, `organisation_name`,
// `game_name`, `logging`, `argc` and `argv`, calls `static_start_all` once before any window
// exists, then `start_all`, runs its main loop, and calls `end_all` and `static_end`.

// SDL (flags 0: timer, audio, video, haptic and game controller), the data archive, the
// configuration, the log file, and the static state of audio and graphics. Throws
// `zin::util::Error` when SDL cannot start.
bool static_start_all(int sdl_flags);
bool static_start(int sdl_flags);
// The audio device, the front end's events and sounds, the window (the five arguments go to
// `zin::gfx::start`) and input. Throws `zin::util::Error` "gfx::start failed." or
// "input::start failed." after ending what had started.
bool start_all(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h);
bool start();
// Input, graphics, the front end (screens, sounds, archive, events), audio, in this order.
void end_all();
void end();
void static_end();
// Also ends the static state of graphics and closes the log file.
void static_end_all();

// The SDL event filter of the engine: keeps every event.
int event_filter(void *userdata, SDL_Event *event);

} // namespace zin::plinth
