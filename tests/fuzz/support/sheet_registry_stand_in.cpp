// Stand-in for the tile sheet registry (tilemap_sheets.cpp), which reads sheets as images and
// draws through the GL vertex cache: the map reader and writer never reach it, so the fuzz
// targets link this instead of the graphics module. There are no sheets; sheet 0's pixels are
// whatever the target installs.
#include "content/tilemap.h"

namespace zin::gfx {

std::vector<Image *> sheets;

Sheet_Pixels (*Tilemap::sheet_pixels)() = [] { return Sheet_Pixels{}; };

void Tilemap::static_start()
{
	sheets.clear();
	elapsed = 0.0f;
}

void Tilemap::release_sheets()
{
	sheets.clear();
}

void Tilemap::reload_sheets(bool)
{
}

Image *Tilemap::get_sheet(int)
{
	return nullptr;
}

void Tilemap::draw(int, int, util::Point<float>, bool)
{
}

} // namespace zin::gfx
