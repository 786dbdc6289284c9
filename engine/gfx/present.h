// The end of each frame and the life of the device resources: `flip` presents the frame, shakes
// the screen and applies the cursor; resizes and video restarts release everything that lives in
// the context and rebuild it, telling the video listeners and the game's two callbacks once each.
// (Drawing the screen stack and advancing animations are the front end's: "plinth/frame.h".)
#pragma once

#include "core/geometry.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace zin::gfx {

// Lets the video listeners draw the frame rate (while it is shown), presents the frame, then
// shakes the screen, counts the frame and applies the cursor.
void flip();
// Shakes the picture by up to `amount` logical pixels in each direction for `duration` ms; a
// shake in progress takes the new values.
void screen_shake(float amount, unsigned int duration);
// `flip` runs this every frame; game code may run it between its own drawing passes.
void apply_screen_shake();
void register_lost_device_callbacks(void (*lost)(), void (*found)());
void get_lost_device_callbacks(void (**lost)(), void (**found)());
// Follows a window size change: the device resources are rebuilt for the new size, keeping
// textures and shaders.
void resize_window(int w, int h);
// Frames per second as last measured.
int get_fps();

namespace internal {

// Releases the device resources (once until `handle_found_device`): the game's lost callback,
// the plasma, the video listeners (screens, font caches, tile sheets), the work image, with
// `release` also the textures of file images and the shaders, and the vertex cache's batch.
// `full` goes to the image and shader modules.
void handle_lost_device(bool release, bool full);
// Rebuilds them in the opposite direction and tells the video listeners and the game.
void handle_found_device(bool reload, bool full);
bool is_device_lost();
// A new work image of the window's size with a depth buffer.
void recreate_work_image();
// A new plasma image in place of the old one.
void recreate_plasma();
// Module state back to the static start's.
void reset_presentation();
// No frames counted and no rate measured (every video start).
void reset_frame_rate();
// Nothing released and no callbacks (graphics static start).
void reset_device_state();
// The resources count as built again (the end of video; the next start makes them afresh).
void mark_device_found();
// The next `flip` in real full screen takes the desktop mode as it finds it (after a restart).
void forget_desktop_mode();

// The size real full screen restarts at after the desktop changed from the window's mode to
// `desktop`: the desktop's, or the window's own turned when only the orientation changed and
// that size is still offered.
util::Size<int> size_after_desktop_change(util::Size<int> desktop, util::Size<int> window,
	std::vector<util::Size<int>> (*supported_modes)());

// The shake's saved matrices (for tests).
void get_screen_shake_matrices(glm::mat4 &modelview, glm::mat4 &projection);

} // namespace internal

} // namespace zin::gfx
