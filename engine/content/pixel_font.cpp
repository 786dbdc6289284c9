// Pixel fonts: the folder's three files, the glyph grid and widths measured from alpha.
#include "content/pixel_font.h"

#include "core/data.h"
#include "core/error.h"
#include "core/text.h"
#include "core/tokenizer.h"
#include "core/utf8.h"
#include "gfx/tga.h"

#include <climits>
#include <cstdlib>

namespace zin::gfx {

namespace {

// Turns a glyph sheet and its two text files into a table of glyph rectangles, all while the font
// is being constructed. Both constructors end in make_glyphs, which takes the size from the info
// text, derives the grid from it and walks the character list cell by cell. Each width is measured
// from the pixels before the sheet takes ownership of them.
constexpr int default_size = 10;
constexpr int space_width = 4;

} // namespace

Pixel_Font::Pixel_Font(const std::string &name)
{
	const std::string dir = "gfx/fonts/" + name + "/";
	util::Size<int> size;
	std::unique_ptr<unsigned char[]> data =
		read_tga(dir + "font.tga", size, nullptr, nullptr, nullptr, nullptr, false, TGA_Read_Options{});
	std::vector<unsigned char> pixels(data.get(), data.get() + size_t(size.w) * size_t(size.h) * 4);
	std::string info = util::load_text(dir + "info.ini");
	std::string glyph_list = util::load_text(dir + "glyphs.utf8");
	make_glyphs(size, std::move(pixels), info, glyph_list);
}

Pixel_Font::Pixel_Font(util::Size<int> sheet_size, std::vector<unsigned char> pixels, const std::string &info,
	const std::string &glyph_list)
{
	make_glyphs(sheet_size, std::move(pixels), info, glyph_list);
}

Pixel_Font::~Pixel_Font()
{
	unregister_loaded();
}

bool Pixel_Font::cache_glyphs(const std::string &)
{
	register_loaded();
	return true;
}

// Nothing is dropped, since glyphs are made only during construction and could not be rebuilt on
// demand.
void Pixel_Font::clear_cache()
{
}

int Pixel_Font::get_height()
{
	return height;
}

void Pixel_Font::make_glyphs(util::Size<int> sheet_size, std::vector<unsigned char> pixels, const std::string &info,
	const std::string &glyph_list)
{
	if (pixels.size() < size_t(sheet_size.w) * size_t(sheet_size.h) * 4) {
		throw util::LoadError("Pixel font sheet smaller than its size");
	}
	const int s = internal::pixel_font_size(info);
	// Computed in 64 bits because the size can be as large as INT_MAX. Size 10 gives cells 72 wide
	// and 14 high.
	const long long cell_w = 6LL * s + 12;
	// Passing this check leaves at least one column, so the divisions by columns below are valid.
	// A size of -1 still gives a positive cell width, hence the separate test.
	if (cell_w <= 0 || cell_w > sheet_size.w || s < 0) {
		throw util::LoadError(util::string_printf("Pixel font sheet of %d pixels has no room for size %d", sheet_size.w, s));
	}
	const int cell_h = s + 4;
	const int columns = sheet_size.w / int(cell_w);
	height = s;
	cell_width = 2 * s;

	int offset = 0;
	for (int i = 0; offset < int(glyph_list.length()); i++) {
		uint32_t c = util::utf8_char_next(glyph_list, offset);
		if (c == 0) {
			break;
		}
		long long y = (long long)cell_h * (i / columns) + 2;
		if (y >= sheet_size.h) {
			break; // the sheet has no cell for the rest of the list
		}
		Glyph g;
		// Glyphs sit 2 pixels inside their cell. With size 10 and a sheet 256 wide there are 3
		// columns, so entry 4 is at x 74, y 16.
		g.x = int(cell_w) * (i % columns) + 2;
		g.y = int(y);
		g.h = s;
		g.sheet = 0;
		// A blank cell would measure as 2, so the space gets a fixed width.
		if (c == ' ') {
			g.w = space_width;
		}
		else if (s < 1) {
			g.w = 2;
		}
		else {
			g.w = internal::pixel_glyph_width(pixels.data(), sheet_size, {g.x, g.y}, s);
		}
		// A character listed twice keeps its later cell.
		glyphs[c] = g;
	}
	sheets.push_back(std::make_unique<Sheet>(sheet_size, std::move(pixels)));
}

namespace internal {

int pixel_font_size(const std::string &info)
{
	int size = default_size;
	util::Tokenizer lines(info, '\n');
	for (std::string line = lines.next(); !line.empty(); line = lines.next()) {
		util::trim(line);
		util::Tokenizer parts(line, '=');
		std::string key = parts.next();
		std::string value = parts.next();
		if (util::trim(key) == "size") {
			// Text that is not a number parses as 0, not as the default. The last size line wins.
			long v = std::strtol(util::trim(value).c_str(), nullptr, 10);
			size = int(std::max<long>(INT_MIN, std::min<long>(INT_MAX, v)));
		}
	}
	return size;
}

int pixel_glyph_width(const unsigned char *pixels, util::Size<int> sheet_size, util::Point<int> position, int size)
{
	// Scanning from the right makes the first hit the answer: ink last seen at offset 6 gives 8.
	// Offset 0 can be skipped, as it would give the same 2 as an empty glyph.
	for (int dx = 2 * size - 1; dx >= 1; dx--) {
		int x = position.x + dx;
		if (x < 0 || x >= sheet_size.w) {
			continue;
		}
		for (int dy = 0; dy < size; dy++) {
			int y = position.y + dy;
			// The bottom row of cells may be cut off by the sheet's edge.
			if (y < 0 || y >= sheet_size.h) {
				continue;
			}
			// Rows are stored bottom first: in a sheet 64 high, y = 2 is row 61.
			size_t row = size_t(sheet_size.h - 1 - y);
			if (pixels[(row * size_t(sheet_size.w) + size_t(x)) * 4 + 3] != 0) {
				return dx + 2;
			}
		}
	}
	return 2;
}

} // namespace internal

} // namespace zin::gfx
