// How the modules above graphics follow the life of the video without graphics knowing them:
// each registers a listener, and graphics calls its members at fixed points of a resize or
// restart, of the screen fitting and of `flip`. The engine front end registers those of the
// screens, the fonts, the tile sheets and the frame-rate text while video is up.
#pragma once

#include "core/geometry.h"

namespace zin::gfx {

// Every member may be null.
struct Video_Listener {
	// The device resources are about to go (resize, restart): after the game's lost callback and
	// the plasma, before the work image, the textures and the shaders.
	void (*lost_device)() = nullptr;
	// They are built again, the work image and the plasma too; before the game's found callback.
	void (*found_device)() = nullptr;
	// The logical screen took a size other than the last one told.
	void (*screen_resized)(util::Size<int> size) = nullptr;
	// While the frame rate is shown ("fps"), `flip` calls this over the finished frame just before
	// showing it, never during a video restart, with the rate last measured.
	void (*draw_frame_rate)(int fps) = nullptr;

	bool operator==(const Video_Listener &) const = default;
};

// Adds a listener; an equal one already added is not added twice. Lost-device, resize and frame
// calls reach the listeners in the order they were added, found-device calls in the opposite
// order, so that what was released last is rebuilt first. The graphics static start forgets
// every listener.
void add_video_listener(const Video_Listener &listener);
void remove_video_listener(const Video_Listener &listener);

} // namespace zin::gfx
