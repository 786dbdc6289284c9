// Images backed by textures.
#pragma once

namespace zin::gfx {

class Image {
public:
	// File images still alive (for the leak report at engine end).
	static int get_unfreed_count();
};

} // namespace zin::gfx
