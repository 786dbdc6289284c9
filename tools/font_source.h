// Pixel fonts drawn in text, and the TrueType files made from them. A font is opened at a size
// of its line height in pixels (ascent + descent), where every drawn pixel is one pixel on screen.
// The description language (one command a line, blank lines and lines whose first word starts
// with "#" ignored):
//
//   family <name...>        the family name the file carries
//   style <name>            "Regular" or "Bold"
//   ascent <n>              rows above the baseline (a glyph's top row is the line's top)
//   descent <n>             rows below it
//   spacing <n>             empty columns after every glyph's drawing (1 by default)
//   space <n>               the pen advance of a space (U+0020), which has no drawing
//   glyph <character>       the next ascent + descent lines, up to a line "end", draw the
//                           character (one UTF-8 code point, or U+XXXX): "#" is a lit pixel,
//                           "." an empty one, every row as wide as the glyph
//
// The pen advance of a drawn glyph is its width plus the spacing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Font_Glyph {
	uint32_t code = 0;
	std::vector<std::string> rows; // top row first; '#' lit
	int width() const { return rows.empty() ? 0 : int(rows[0].size()); }
	bool lit(int x, int y) const { return rows[size_t(y)][size_t(x)] == '#'; }
};

struct Font_Source {
	std::string family;
	std::string style = "Regular";
	int ascent = 0;
	int descent = 0;
	int spacing = 1;
	int space_advance = 0;
	std::vector<Font_Glyph> glyphs; // in the order drawn, no code twice
	int height() const { return ascent + descent; }
	int advance(const Font_Glyph &g) const { return g.width() + spacing; }
	bool bold() const { return style == "Bold"; }
	const Font_Glyph *find(uint32_t code) const;
};

// Reads a description; mistakes throw `zin::util::Error` with "<source_name>:<line>: ...".
Font_Source read_font_source(const std::string &text, const std::string &source_name);

// The TrueType file of a font: one square contour per lit run of a row, on a grid of 128 units a
// pixel, and a space glyph.
std::vector<uint8_t> truetype_font(const Font_Source &font);

// A picture of the font's glyphs in drawing order, `per_row` to a row, each on a line of its own
// height with its advance's spacing shown, `scale` screen pixels a font pixel: white letters on a
// dark ground, RGBA, top row first; `width` and `height` are set to its size.
std::vector<uint8_t> font_sheet(const Font_Source &font, int per_row, int scale, int &width, int &height);

} // namespace tools
