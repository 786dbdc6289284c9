// The class-wide tile sheet registry and the two places where tile maps meet the image layer:
// reading a sheet (padded for drawing, see tile_sheet.h) and drawing a map's tiles from sheet 0
// in one batch. Until images can be read and drawn, no sheet is ever found, so maps load,
// answer queries and save (without the clean-up) but draw nothing.
#include "content/tilemap.h"

#include "core/error.h"
#include "core/plinth.h"
#include "gfx/image.h"

namespace zin::gfx {

std::vector<Image *> sheets;

namespace {

// The largest number of sheets a map's bytes can address.
const int max_sheets = 256;

std::string sheet_name(int n)
{
	return "tiles/tiles" + std::to_string(n) + ".tga";
}

// Reads sheet `name` ("gfx/images/" + name from the data, or the path itself with
// `from_filesystem`) and, from the data, builds its padded form from `padded_tile_copies`. Null
// when there is no such sheet.
Image *load_sheet(const std::string &name, bool from_filesystem)
{
	(void)name;
	(void)from_filesystem;
	return nullptr;
}

// Draws every quad from `sheet` untinted, in order, in one batch of the vertex cache.
void draw_quads(Image *sheet, const std::vector<Tile_Quad> &quads)
{
	(void)sheet;
	(void)quads;
}

// Sheet 0's pixels as kept from loading; none while images keep no pixel data.
Sheet_Pixels kept_sheet_pixels()
{
	return {};
}

} // namespace

Sheet_Pixels (*Tilemap::sheet_pixels)() = kept_sheet_pixels;

void Tilemap::static_start()
{
	sheets.clear();
	elapsed = 0.0f;
}

void Tilemap::release_sheets()
{
	for (Image *sheet : sheets) {
		delete sheet;
	}
	sheets.clear();
}

void Tilemap::reload_sheets(bool from_filesystem)
{
	// The numbering ends at the first sheet that cannot be read.
	for (int n = 0; n < max_sheets; n++) {
		Image *sheet = nullptr;
		try {
			sheet = load_sheet(sheet_name(n), from_filesystem);
		}
		catch (util::Error &) {
		}
		if (sheet == nullptr) {
			break;
		}
		sheets.push_back(sheet);
	}
}

Image *Tilemap::get_sheet(int index)
{
	return index >= 0 && size_t(index) < sheets.size() ? sheets[size_t(index)] : nullptr;
}

void Tilemap::draw(int first_layer, int last_layer, util::Point<float> offset, bool clip)
{
	if (sheets.empty() || first_layer > last_layer) {
		return;
	}
	draw_quads(sheets[0], tile_quads(first_layer, last_layer, offset, clip, plinth::tile_size, plinth::screen_size));
}

} // namespace zin::gfx
