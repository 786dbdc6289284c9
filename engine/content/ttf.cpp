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
	// From here each failure path must release what it holds before throwing, because the
	// destructor does not run for an object whose constructor throws.
	font_data = util::open_file("gfx/fonts/" + name);
	// The font owns the stream from here on, and closes it even when opening fails.
	font = TTF_OpenFontRW(font_data, 1, size);
	if (font == nullptr) {
		util::free_data(font_data);
		throw util::LoadError("TTF_OpenFontRW failed");
	}
	TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
	height = TTF_FontHeight(font);
	// With no cell per row the capacity would be 0 and the placement arithmetic would divide by
	// zero, so such a sheet size is refused here. A height of 16 needs cells 34 pixels wide, so a
	// 32 pixel sheet fails and a 256 pixel one gets 7 per row.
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
	// SDL2_ttf reads glyphs from the stream for as long as the font is open, so the font is closed
	// before its data is released.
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

// Glyph entries refer to sheets by index, so the entries, the sheets and both counters are reset
// together; the next cache_glyphs call starts again at cell 0 of sheet 0.
void TTF::clear_cache()
{
	glyphs.clear();
	glyphs_in_sheet = 0;
	sheets.clear();
	current_sheet = 0;
}

// Renders each character of the text that has no entry yet. False means that a lost device or a
// failed glyph stopped the work; glyphs entered before a failure stay cached, so a later call goes
// on from there.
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
		// A full sheet only moves the counters on; the loop below then creates the sheet they
		// point to, as it also does for the very first glyph.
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
	const internal::Accented accented = internal::decompose_accented(c);
	// The font's own accented glyph wins. The mark is composed only when that glyph is missing and
	// the base letter exists; otherwise the code point is rendered as it is.
	if (accented.mark != internal::Mark::NONE && !TTF_GlyphIsProvided32(font, c) &&
		TTF_GlyphIsProvided32(font, accented.base)) {
		if (!render_glyph(accented.base, pixels, size)) {
			return false;
		}
		const bool dotted = accented.base == 'i' || accented.base == 'j';
		internal::add_mark(pixels, size, accented.mark, dotted);
		return true;
	}
	return render_glyph(c, pixels, size);
}

bool TTF::render_glyph(uint32_t c, std::vector<unsigned char> &pixels, util::Size<int> &size)
{
	SDL_Surface *rendered = smooth ? TTF_RenderGlyph32_Blended(font, c, glyph_colour)
	                               : TTF_RenderGlyph32_Solid(font, c, glyph_colour);
	// RGBA32 fixes the byte order as red, green, blue, alpha on any platform, so the loop below
	// can take alpha from byte 3 for both rendering modes.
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
		// Surface rows may be padded, so the source steps by pitch while the destination is
		// tightly packed.
		const unsigned char *src = static_cast<const unsigned char *>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
		unsigned char *dest = pixels.data() + size_t(y) * size_t(size.w) * 4;
		for (int x = 0; x < size.w; x++, src += 4, dest += 4) {
			// The engine blends premultiplied colour.
			unsigned a = src[3];
			// Adding 127 rounds to nearest: a channel of 255 at alpha 128 gives 32767 / 255 = 128.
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
	// The recorded size is cut to the same limit as the copied pixels, so drawing does not reach
	// into a neighbouring cell.
	g.w = std::min(size.w, cells.max_glyph.w);
	g.h = std::min(size.h, cells.max_glyph.h);
	g.sheet = current_sheet;
	glyphs[c] = g;
	glyphs_in_sheet++;
}

namespace internal {

Accented decompose_accented(uint32_t c)
{
	struct Row {
		const char32_t *letters; // accented letters, in the order of `bases`
		Mark mark;
	};
	static const char32_t bases[] = U"aeiouyAEIOUY";
	static const Row rows[] = {
		{U"áéíóúýÁÉÍÓÚÝ", Mark::ACUTE},
		{U"àèìòù-ÀÈÌÒÙ-", Mark::GRAVE},
		{U"âêîôû-ÂÊÎÔÛ-", Mark::CIRCUMFLEX},
		{U"äëïöüÿÄËÏÖÜŸ", Mark::DIAERESIS},
	};
	for (const Row &row : rows) {
		for (size_t i = 0; row.letters[i] != 0; i++) {
			// A '-' holds the place of a letter without that accent, keeping indexes in step with
			// the bases: 'ú' is at index 4, which is 'u'. A real '-' must not match, or it would
			// become a 'y' with a grave.
			if (row.letters[i] == c && c != U'-') {
				return {uint32_t(bases[i]), row.mark};
			}
		}
	}
	if (c == U'ç') {
		return {'c', Mark::CEDILLA};
	}
	if (c == U'Ç') {
		return {'C', Mark::CEDILLA};
	}
	return {};
}

void add_mark(std::vector<unsigned char> &pixels, util::Size<int> size, Mark mark, bool dotted)
{
	if (mark == Mark::NONE || size.w <= 0 || size.h <= 0 || pixels.size() < size_t(size.w) * size_t(size.h) * 4) {
		return;
	}
	auto alpha = [&](int x, int y) -> unsigned char & { return pixels[(size_t(y) * size_t(size.w) + size_t(x)) * 4 + 3]; };
	auto row_lit = [&](int y) {
		for (int x = 0; x < size.w; x++) {
			if (alpha(x, y) != 0) {
				return true;
			}
		}
		return false;
	};
	int top = 0;
	while (top < size.h && !row_lit(top)) {
		top++;
	}
	// An image with no lit pixel has nothing to carry a mark. Leaving here also guarantees that
	// the upward search for the bottom row ends.
	if (top == size.h) {
		return;
	}
	if (dotted) {
		// The dot is the lit rows above the first gap: it gives way to the mark.
		int gap = top;
		while (gap < size.h && row_lit(gap)) {
			gap++;
		}
		int stem = gap;
		while (stem < size.h && !row_lit(stem)) {
			stem++;
		}
		// Only a dot with a lit stem below it is erased. With the dot in rows 3 and 4 and the stem
		// from row 6, rows 3 to 5 are cleared and the top becomes 6; an image without a gap is
		// left alone.
		if (gap > top && stem < size.h) {
			for (int y = top; y < stem; y++) {
				for (int x = 0; x < size.w; x++) {
					std::fill_n(pixels.begin() + long((size_t(y) * size_t(size.w) + size_t(x)) * 4), 4, 0);
				}
			}
			top = stem;
		}
	}
	int bottom = size.h - 1;
	while (!row_lit(bottom)) {
		bottom--;
	}
	int left = size.w, right = -1;
	size_t ink = 0;
	bool found_ink = false;
	for (int y = top; y <= bottom; y++) {
		for (int x = 0; x < size.w; x++) {
			if (alpha(x, y) != 0) {
				left = std::min(left, x);
				right = std::max(right, x);
				if (!found_ink) {
					ink = (size_t(y) * size_t(size.w) + size_t(x)) * 4;
					found_ink = true;
				}
			}
		}
	}
	// Three columns wide, top row first.
	std::vector<const char *> shape;
	switch (mark) {
	case Mark::ACUTE: shape = {"..#", ".#."}; break;
	case Mark::GRAVE: shape = {"#..", ".#."}; break;
	case Mark::CIRCUMFLEX: shape = {".#.", "#.#"}; break;
	case Mark::DIAERESIS: shape = {"#.#"}; break;
	case Mark::CEDILLA: shape = {".#."}; break;
	case Mark::NONE: return;
	}
	const int h = int(shape.size());
	int first;
	if (mark == Mark::CEDILLA) {
		first = bottom + 1;
		if (first + h > size.h) {
			return;
		}
	}
	else {
		// For a two-row mark, a top of 6 gives rows 3 and 4 with row 5 empty; a top of 2 falls
		// back to rows 0 and 1; a top of 1 has no room.
		first = top - 1 - h; // one empty row between the mark and the letter
		if (first < 0) {
			first = top - h;
		}
		if (first < 0) {
			return;
		}
	}
	// The middle column of the shape falls on the letter's centre: lit columns 2 to 6 give x0 = 3.
	// Columns that land outside the image are dropped below.
	const int x0 = (left + right) / 2 - 1;
	unsigned char colour[4];
	std::copy_n(pixels.begin() + long(ink), 4, colour);
	for (int r = 0; r < h; r++) {
		for (int k = 0; k < 3; k++) {
			const int x = x0 + k;
			if (shape[size_t(r)][k] == '#' && x >= 0 && x < size.w) {
				std::copy_n(colour, 4, pixels.begin() + long((size_t(first + r) * size_t(size.w) + size_t(x)) * 4));
			}
		}
	}
}

Glyph_Cells::Glyph_Cells(int height, int sheet_size) : height(height)
{
	// The cell is at least as wide as it is tall, so as many rows as columns fit on a square
	// sheet, which capacity relies on.
	int cell_w = 2 * height + 2;
	per_row = cell_w > 0 && sheet_size > 0 ? sheet_size / cell_w : 0;
	max_glyph = {2 * height + 1, height + 1};
}

util::Point<int> Glyph_Cells::position(int k) const
{
	// At height 16 with 7 per row, glyph 9 is in column 2 of row 1, at (69, 19).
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
		// Rows are flipped here: on a sheet 256 high, the first row of a glyph placed at y = 19
		// goes to stored row 236.
		size_t row = size_t(sheet_size.h - 1 - (position.y + y));
		unsigned char *dest = sheet.data() + (row * size_t(sheet_size.w) + size_t(position.x)) * 4;
		std::memcpy(dest, src, size_t(w) * 4);
	}
}

} // namespace internal

} // namespace zin::gfx
