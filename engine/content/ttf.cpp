// TrueType fonts: opening through the data files, on-demand glyph rendering and placement on
// glyph sheets.
#include "content/ttf.h"

#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/text.h"
#include "core/utf8.h"
#include "gfx/gfx.h"

#include <algorithm>
#include <cstring>

namespace zin::gfx {

namespace {

// Glyphs are rendered in opaque white and tinted when drawn.
constexpr SDL_Color glyph_colour = {255, 255, 255, 255};

} // namespace

TTF::TTF(const std::string &name, int size, int sheet_size) : sheet_size(sheet_size)
{
	font_data = util::open_file("gfx/fonts/" + name);
	// The font owns the stream from here on, and closes it even when opening fails.
	font = TTF_OpenFontRW(font_data, 1, size);
	if (font == nullptr) {
		util::free_data(font_data);
		throw util::LoadError("TTF_OpenFontRW failed");
	}
	TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
	height = TTF_FontHeight(font);
	if (internal::Glyph_Cells(height, sheet_size).per_row < 1) {
		TTF_CloseFont(font);
		util::free_data(font_data);
		throw util::LoadError(util::string_printf("Glyph sheets of %d pixels are too small for %s at %d", sheet_size,
			name.c_str(), size));
	}
}

TTF::~TTF()
{
	clear_cache();
	unregister_loaded();
	TTF_CloseFont(font);
	util::free_data(font_data);
}

int TTF::get_height()
{
	return height;
}

int TTF::get_sheet_size()
{
	return sheet_size;
}

void TTF::set_smooth(bool smooth)
{
	this->smooth = smooth;
}

void TTF::clear_cache()
{
	glyphs.clear();
	glyphs_in_sheet = 0;
	sheets.clear();
	current_sheet = 0;
}

bool TTF::cache_glyphs(const std::string &text)
{
	if (is_d3d_lost()) {
		return false;
	}
	const internal::Glyph_Cells cells(height, sheet_size);
	std::vector<unsigned char> pixels;
	int offset = 0;
	while (offset < int(text.length())) {
		uint32_t c = util::utf8_char_next(text, offset);
		if (c == 0) {
			break;
		}
		if (glyphs.count(c)) {
			continue;
		}
		if (glyphs_in_sheet >= cells.capacity()) {
			glyphs_in_sheet = 0;
			current_sheet++;
		}
		while (current_sheet >= int(sheets.size())) {
			register_loaded();
			size_t bytes = size_t(sheet_size) * size_t(sheet_size) * 4;
			sheets.push_back(std::make_unique<Sheet>(util::Size<int>(sheet_size, sheet_size),
				std::vector<unsigned char>(bytes, 0)));
		}
		util::Size<int> size;
		if (!load_glyph_image(c, pixels, size)) {
			return false;
		}
		create_glyph(c, pixels, size);
	}
	return true;
}

bool TTF::load_glyph_image(uint32_t c, std::vector<unsigned char> &pixels, util::Size<int> &size)
{
	SDL_Surface *rendered = smooth ? TTF_RenderGlyph32_Blended(font, c, glyph_colour)
	                               : TTF_RenderGlyph32_Solid(font, c, glyph_colour);
	SDL_Surface *rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
	SDL_FreeSurface(rendered);
	if (rgba == nullptr) {
		util::errormsg("Error rendering glyph.\n");
		return false;
	}
	size = {rgba->w, rgba->h};
	pixels.assign(size_t(size.w) * size_t(size.h) * 4, 0);
	SDL_LockSurface(rgba);
	for (int y = 0; y < size.h; y++) {
		const unsigned char *src = static_cast<const unsigned char *>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
		unsigned char *dest = pixels.data() + size_t(y) * size_t(size.w) * 4;
		for (int x = 0; x < size.w; x++, src += 4, dest += 4) {
			// The engine blends premultiplied colour.
			unsigned a = src[3];
			dest[0] = (unsigned char)((src[0] * a + 127) / 255);
			dest[1] = (unsigned char)((src[1] * a + 127) / 255);
			dest[2] = (unsigned char)((src[2] * a + 127) / 255);
			dest[3] = (unsigned char)a;
		}
	}
	SDL_UnlockSurface(rgba);
	SDL_FreeSurface(rgba);
	return true;
}

void TTF::create_glyph(uint32_t c, const std::vector<unsigned char> &pixels, util::Size<int> size)
{
	const internal::Glyph_Cells cells(height, sheet_size);
	util::Point<int> position = cells.position(glyphs_in_sheet);
	Sheet &sheet = *sheets[size_t(current_sheet)];
	internal::blit_to_sheet(sheet.pixels, sheet.size, pixels.data(), size, position, cells.max_glyph);
	sheet.revision++;
	Glyph g;
	g.x = position.x;
	g.y = position.y;
	g.w = std::min(size.w, cells.max_glyph.w);
	g.h = std::min(size.h, cells.max_glyph.h);
	g.sheet = current_sheet;
	glyphs[c] = g;
	glyphs_in_sheet++;
}

namespace internal {

Glyph_Cells::Glyph_Cells(int height, int sheet_size) : height(height)
{
	int cell_w = 2 * height + 2;
	per_row = cell_w > 0 && sheet_size > 0 ? sheet_size / cell_w : 0;
	max_glyph = {2 * height + 1, height + 1};
}

util::Point<int> Glyph_Cells::position(int k) const
{
	return {2 * (height + 1) * (k % per_row) + 1, (height + 2) * (k / per_row) + 1};
}

void blit_to_sheet(std::vector<unsigned char> &sheet, util::Size<int> sheet_size, const unsigned char *pixels,
	util::Size<int> size, util::Point<int> position, util::Size<int> clip)
{
	int w = std::min({size.w, clip.w, sheet_size.w - position.x});
	int h = std::min({size.h, clip.h, sheet_size.h - position.y});
	if (w <= 0 || h <= 0 || position.x < 0 || position.y < 0) {
		return;
	}
	for (int y = 0; y < h; y++) {
		const unsigned char *src = pixels + size_t(y) * size_t(size.w) * 4;
		size_t row = size_t(sheet_size.h - 1 - (position.y + y));
		unsigned char *dest = sheet.data() + (row * size_t(sheet_size.w) + size_t(position.x)) * 4;
		std::memcpy(dest, src, size_t(w) * 4);
	}
}

} // namespace internal

} // namespace zin::gfx
