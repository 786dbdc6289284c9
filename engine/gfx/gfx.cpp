// Graphics start and stop. The window and OpenGL back end arrive with the video core.
#include "gfx/gfx.h"
#include "gfx/image.h"

namespace zin::gfx {

bool static_start()
{
	return true;
}

bool start(int, int, bool, int, int)
{
	return true;
}

void end()
{
}

void static_end()
{
}

int Image::get_unfreed_count()
{
	return 0;
}

} // namespace zin::gfx
