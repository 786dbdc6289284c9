// The class-wide tile sheet registry and the two places where tile maps meet the image layer:
// reading a sheet (padded for drawing, see tile_sheet.h) and drawing a map's tiles from sheet 0
// in one batch.
#include "content/tilemap.h"

#include "core/error.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/vertex_cache.h"

#include <memory>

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
// `from_filesystem`). From the file system the sheet is kept as read; from the data its padded
// form is drawn through a render target and kept instead. Throws the image errors.
Image *load_sheet(const std::string &name, bool from_filesystem)
{
	std::unique_ptr<Image> loaded(new Image(name, false, from_filesystem));
	if (from_filesystem) {
		return loaded.release();
	}
	const int t = plinth::tile_size;
	const util::Size<int> tiles = sheet_tiles(loaded->size, t);
	std::unique_ptr<Image> padded;
	{
		Scoped_Image_Setting no_depth(Image::create_depth_buffer, false);
		padded.reset(new Image(padded_sheet_size(loaded->size, t)));
	}
	Image *old_target = get_target_image();
	set_target_image(padded.get());
	loaded->start_batch();
	Vertex_Cache::instance()->maybe_resize_cache(tiles.w * tiles.h * 9 * 6);
	for (int r = 0; r < tiles.h; r++) {
		for (int c = 0; c < tiles.w; c++) {
			for (const Sheet_Copy &copy : padded_tile_copies({c, r}, t)) {
				loaded->draw_region({float(copy.source.x), float(copy.source.y)}, {copy.source.w, copy.source.h},
					{float(copy.dest.x), float(copy.dest.y)}, 0);
			}
		}
	}
	loaded->end_batch();
	if (old_target) {
		set_target_image(old_target);
	}
	else {
		set_target_backbuffer();
	}
	return padded.release();
}

// Draws every quad from `sheet` untinted, in order, in one batch of the vertex cache.
void draw_quads(Image *sheet, const std::vector<Tile_Quad> &quads)
{
	if (quads.empty()) {
		return;
	}
	sheet->start_batch();
	for (const Tile_Quad &quad : quads) {
		sheet->draw_region({float(quad.source.x), float(quad.source.y)}, {quad.source.w, quad.source.h}, quad.dest,
			0);
	}
	sheet->end_batch();
}

// Sheet 0's pixels as kept from loading (only a sheet read from the file system while images
// keep their data has them).
Sheet_Pixels kept_sheet_pixels()
{
	Image *sheet = sheets.empty() ? nullptr : sheets[0];
	if (sheet == nullptr || sheet->get_loaded_data() == nullptr) {
		return {};
	}
	return {sheet->get_loaded_data(), sheet->size};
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
