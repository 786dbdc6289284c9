// Reading pixel font descriptions, and drawing their glyphs as a picture.
#include "font_source.h"

#include "core/error.h"
#include "core/utf8.h"
#include "image_source.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace tools {

namespace {

// Text is parsed line by line into a Font_Source, and a parsed font can be painted as an RGBA
// sheet. Between lines read_font_source remembers whether a glyph is open: while one is, a line is
// a pixel row or "end", otherwise it is a command. Reader holds the source name and checks single
// arguments, and its fail ends the parse by throwing, so no partial font is returned. font_sheet
// measures all rows first, then allocates and paints.
class Reader {
public:
	explicit Reader(std::string source_name) : source_name(std::move(source_name)) {}

	[[noreturn]] void fail(int line, const std::string &what) const
	{
		throw zin::util::Error(source_name + ":" + std::to_string(line) + ": " + what);
	}

	int number(int line, const std::vector<std::string> &words, int least) const
	{
		if (words.size() != 2) {
			fail(line, words[0] + " takes one number");
		}
		char *end = nullptr;
		const long n = std::strtol(words[1].c_str(), &end, 10);
		// No digits leaves end at the start, and trailing text such as "8px" leaves it short of
		// the terminator. strtol clamps an overflow to the limits of long, so the range test
		// catches that too.
		if (end == words[1].c_str() || *end != 0 || n < least || n > 64) {
			fail(line, words[0] + " must be a whole number from " + std::to_string(least) + " to 64");
		}
		return int(n);
	}

	uint32_t character(int line, const std::string &word) const
	{
		// "U+41" gives code 65. A lone "U" is an ordinary character, and "U+" alone goes to the
		// other branch, where it fails as two characters.
		if (word.size() > 2 && word.compare(0, 2, "U+") == 0) {
			char *end = nullptr;
			const unsigned long c = std::strtoul(word.c_str() + 2, &end, 16);
			if (*end == 0 && c > 0x20 && c <= 0x10FFFF) {
				return uint32_t(c);
			}
		}
		else {
			int offset = 0;
			const uint32_t c = zin::util::utf8_char_next(word, offset);
			if (offset == int(word.size()) && c > 0x20) {
				return c;
			}
		}
		fail(line, "glyph takes one character or U+XXXX above the space: " + word);
	}

	std::string source_name;
};

} // namespace

const Font_Glyph *Font_Source::find(uint32_t code) const
{
	// A linear search; the pointer it yields is good only until glyphs next grows.
	for (const Font_Glyph &g : glyphs) {
		if (g.code == code) {
			return &g;
		}
	}
	return nullptr;
}

Font_Source read_font_source(const std::string &text, const std::string &source_name)
{
	const Reader reader(source_name);
	Font_Source font;
	std::istringstream in(text);
	std::string line;
	int line_number = 0;
	// Points into font.glyphs, whose storage may move on push_back. That holds because another
	// glyph can be added only after "end" has reset this to null.
	Font_Glyph *drawing = nullptr;
	int glyph_line = 0;
	while (std::getline(in, line)) {
		line_number++;
		// getline strips only the line feed. With CRLF input the family name, cut from the raw
		// line, would otherwise keep the carriage return.
		if (!line.empty() && line.back() == '\r') {
			line.pop_back();
		}
		const std::vector<std::string> words = split_words(line);
		// Rows are handled before the comment test below, since a row may itself begin with '#'.
		if (drawing) {
			if (words.size() == 1 && words[0] == "end") {
				if (int(drawing->rows.size()) != font.height()) {
					reader.fail(line_number, "the glyph from line " + std::to_string(glyph_line) + " has " +
						std::to_string(drawing->rows.size()) + " rows, not ascent + descent");
				}
				drawing = nullptr;
				continue;
			}
			if (words.size() != 1 || words[0].find_first_not_of("#.") != std::string::npos) {
				reader.fail(line_number, "a glyph row holds only '#' and '.'");
			}
			if (!drawing->rows.empty() && words[0].size() != drawing->rows[0].size()) {
				reader.fail(line_number, "every row of a glyph is as wide as its first");
			}
			// Reports a surplus row where it stands; too few rows can only be noticed at "end".
			if (int(drawing->rows.size()) == font.height()) {
				reader.fail(line_number, "a glyph has ascent + descent rows, then \"end\"");
			}
			drawing->rows.push_back(words[0]);
			continue;
		}
		if (words.empty() || words[0][0] == '#') {
			continue;
		}
		const std::string &command = words[0];
		if (command == "family" && words.size() >= 2) {
			font.family = line.substr(line.find(words[1]));
			font.family.erase(font.family.find_last_not_of(" \t") + 1);
		}
		else if (command == "style" && words.size() == 2 && (words[1] == "Regular" || words[1] == "Bold")) {
			font.style = words[1];
		}
		else if (command == "ascent") {
			font.ascent = reader.number(line_number, words, 1);
		}
		else if (command == "descent") {
			font.descent = reader.number(line_number, words, 0);
		}
		else if (command == "spacing") {
			font.spacing = reader.number(line_number, words, 0);
		}
		else if (command == "space") {
			font.space_advance = reader.number(line_number, words, 1);
		}
		else if (command == "glyph" && words.size() == 2) {
			if (font.height() == 0) {
				reader.fail(line_number, "ascent comes before the first glyph");
			}
			const uint32_t c = reader.character(line_number, words[1]);
			if (font.find(c)) {
				reader.fail(line_number, "the glyph " + words[1] + " is drawn twice");
			}
			font.glyphs.push_back({c, {}});
			drawing = &font.glyphs.back();
			glyph_line = line_number;
		}
		else {
			reader.fail(line_number, "unknown command or wrong arguments: " + line);
		}
	}
	if (drawing) {
		reader.fail(line_number, "the glyph from line " + std::to_string(glyph_line) + " has no \"end\"");
	}
	// A space_advance of 0 means that no "space" command was read, as number() refuses anything
	// below 1 for it.
	if (font.family.empty() || font.space_advance == 0 || font.glyphs.empty()) {
		reader.fail(line_number, "a font needs a family, a space and at least one glyph");
	}
	return font;
}

std::vector<uint8_t> font_sheet(const Font_Source &font, int per_row, int scale, int &width, int &height)
{
	constexpr int margin = 2; // font pixels around the picture and between lines
	// Rounds up, so 17 glyphs at 16 to a row take 2 rows; per_row must be at least 1.
	const int rows = (int(font.glyphs.size()) + per_row - 1) / per_row;
	int widest = 0;
	for (int r = 0; r < rows; r++) {
		int w = 0;
		for (int i = r * per_row; i < std::min(int(font.glyphs.size()), (r + 1) * per_row); i++) {
			// The same step as the pen takes when painting, so the widest row fits. The two must
			// change together.
			w += font.advance(font.glyphs[size_t(i)]) + font.space_advance;
		}
		widest = std::max(widest, w);
	}
	width = (widest + 2 * margin) * scale;
	// A margin follows each row and one more lies on top: 2 rows of height 8 at scale 3 give (2 *
	// 10 + 2) * 3 = 66 pixels.
	height = (rows * (font.height() + margin) + margin) * scale;
	std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
	// Takes font pixels and fills a block of scale x scale screen pixels. It does no bounds check,
	// so callers must stay within the size computed above.
	auto put = [&](int fx, int fy, uint8_t r, uint8_t g, uint8_t b) {
		for (int y = fy * scale; y < (fy + 1) * scale; y++) {
			for (int x = fx * scale; x < (fx + 1) * scale; x++) {
				uint8_t *p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
				p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
			}
		}
	};
	// The buffer starts fully transparent; this ground makes every pixel opaque before the glyph
	// boxes go over it.
	for (int y = 0; y < height / scale; y++) {
		for (int x = 0; x < width / scale; x++) {
			put(x, y, 24, 28, 56);
		}
	}
	for (int r = 0; r < rows; r++) {
		int pen = margin;
		const int top = margin + r * (font.height() + margin);
		for (int i = r * per_row; i < std::min(int(font.glyphs.size()), (r + 1) * per_row); i++) {
			const Font_Glyph &g = font.glyphs[size_t(i)];
			// A lighter box as wide as the glyph's advance and as tall as the line shows its room.
			for (int y = 0; y < font.height(); y++) {
				for (int x = 0; x < font.advance(g); x++) {
					// The width test comes first because lit() indexes unchecked. Columns from
					// width() on are the spacing and show only the box.
					if (x < g.width() && g.lit(x, y)) {
						put(pen + x, top + y, 255, 255, 255);
					}
					else {
						put(pen + x, top + y, 52, 60, 104);
					}
				}
			}
			pen += font.advance(g) + font.space_advance;
		}
	}
	return rgba;
}

} // namespace tools
