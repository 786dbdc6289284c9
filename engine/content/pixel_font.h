// Bitmap fonts read from a folder "gfx/fonts/<name>/": "font.tga" holds every glyph in a fixed
// grid, "info.ini" gives the size ("size=N", default 10) and "glyphs.utf8" lists the characters in
// cell order. Every glyph is made at construction, its width measured from the sheet's alpha.
#pragma once

#include "content/font.h"

namespace zin::gfx {

class Pixel_Font : public Font {
public:
	// Throws the file layer's errors for a missing or unreadable file, and `LoadError` for a sheet
	// too narrow for one glyph cell.
	explicit Pixel_Font(const std::string &name);
	// The same from the three files' contents: the sheet as RGBA pixels, bottom row first.
	Pixel_Font(util::Size<int> sheet_size, std::vector<unsigned char> pixels, const std::string &info,
		const std::string &glyph_list);
	~Pixel_Font() override;

	// Makes no glyphs (they all exist); registers the font with the loaded fonts.
	bool cache_glyphs(const std::string &text) override;
	void clear_cache() override;
	int get_height() override;

private:
	void make_glyphs(util::Size<int> sheet_size, std::vector<unsigned char> pixels, const std::string &info,
		const std::string &glyph_list);
};

namespace internal {

// The "size" of an "info.ini" text: 10 unless a "size" line before the first empty line says
// otherwise.
int pixel_font_size(const std::string &info);

// The advance of the glyph whose top-left is `position` on an RGBA sheet stored bottom row first:
// the rightmost column offset 1 .. 2s - 1 holding a pixel with non-zero alpha over the glyph's s
// rows, plus 2; 2 when there is none. Pixels outside the sheet count as clear.
int pixel_glyph_width(const unsigned char *pixels, util::Size<int> sheet_size, util::Point<int> position, int size);

} // namespace internal

} // namespace zin::gfx
