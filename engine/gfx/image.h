// Images backed by textures. Only the part the video core draws with is here: the texture record,
// the root of a sub-image and the render-target switch; loading and the draw family come later.
#pragma once

#include "core/geometry.h"

#include <string>

namespace zin::gfx {

class Image {
public:
	// The texture record; shared between the images of one file, owned otherwise.
	struct Internal {
		util::Size<int> size;
		bool is_target = false;
		unsigned opengl_texture = 0;
		unsigned opengl_framebuffer = 0;
		Image *parent = nullptr;         // the root image of a sub-image; null for a root
		util::Point<int> offset;         // a sub-image's top-left within its root
	};

	Image() = default;
	virtual ~Image() = default;
	Image(const Image &) = delete;
	Image &operator=(const Image &) = delete;

	// The image that owns the texture this one is drawn from.
	Image *get_root();

	// Redirects drawing into this image (a render target) with a one-pixel-per-unit projection,
	// or back to the window with the window's fitting.
	void set_target();
	void release_target();

	// File images still alive (for the leak report at engine end).
	static int get_unfreed_count();

	std::string filename = "--NOT LOADED--";
	util::Size<int> size;
	bool batching = false;
	Internal *internal = nullptr;
	// Texture rows are stored bottom row first.
	bool bottom_up = false;
};

} // namespace zin::gfx
