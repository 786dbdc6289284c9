// The frame around the role-playing game: `start` checks the machine and starts the engine with the
// framework's requirements, `go` makes the overlay mode, asks the game for its title screen and
// runs the main loop (main_loop.h), and `end` tears everything down. Between them `handle_event`
// routes every input event to the one active game mode, and four callbacks connect the engine to
// the framework. The game's entry function calls `start`, creates its global object into
// `trestle::globals`, then calls `go` (which returns when the player quits) and `end`.
#pragma once

#include "core/geometry.h"
#include "core/way_point.h"

#include <string>
#include <vector>

class Lattice_Event;

namespace trestle {

// The logical screen size at the last resize pass of `handle_event`.
extern zin::util::Size<int> last_screen_size;

// Starts the engine for a logical screen of `base_size` in a window of `window_size` (-1 x -1: the
// default): allowed aspect ratios 1.75 to 1.79, the switches "logging", "dump-images" (with
// "save-palettes") and "+adapter", window limits (four times the base size up to the desktop).
// With no display to open (no DISPLAY) that is said plainly in the log and on the terminal and
// the process ends with status 1; an adapter (from the settings or "+adapter") that the machine
// does not have becomes the first display. A desktop below 1280 x 720 gets the "Unsupported
// System" box and the process ends with status 1; with "dump-images" every TGA image of the data is written under "out/" and the process ends
// with status 0. False after the fatal-error box when the engine has no font. The engine's start
// errors reach the caller.
bool start(zin::util::Size<int> base_size, zin::util::Size<int> window_size);
// Makes the overlay mode, asks for the title screen and runs the main loop; always true.
bool go();
// Deletes the battle, menu, shop, exploration and overlay modes, every screen (bottom first) and
// the global object, then ends the engine's modules.
void end();

// Routes one converted event: a quit event quits to the title screen first (and asks the loop to
// end); mouse motion updates `trestle::mouse_position`. The battle mode gets it; else the menu,
// and the exploration mode too unless it is pausing or paused; else the shop, only while the
// exploration mode is neither pausing nor paused; else the exploration mode. Then, when the
// logical screen size changed, the active mode and the overlay get `resize`.
void handle_event(Lattice_Event *event);

// The engine's callbacks, installed by `start`.
void lost_device();
void found_device();
// The controller-lost notice through the mini pause.
void joystick_disconnected();
// The way points of the exploration mode's current area for a path starting at `start`; none
// while no area is in play.
std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start);

namespace internal {

// The "dump-images" work: every name holding ".tga" is loaded as an image and saved under
// `out_root` (folders made level by level). Names that are absolute or climb with ".." are
// refused, so that the output stays under `out_root`. Answers the number of images written.
int dump_images(const std::vector<std::string> &names, const std::string &out_root);

} // namespace internal

} // namespace trestle
