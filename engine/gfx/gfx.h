// The graphics module's start and stop: video state, window, back end and the class-wide state of
// every drawing module.
#pragma once

namespace zin::gfx {

// Static state of every drawing module, before any window exists.
bool static_start();
// Opens the window for a logical screen of `scr_w` x `scr_h` in a window of `window_w` x
// `window_h`; `force_integer_scaling` allows only whole-number scales.
bool start(int scr_w, int scr_h, bool force_integer_scaling, int window_w, int window_h);
void end();
void static_end();

} // namespace zin::gfx
