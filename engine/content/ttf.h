// TrueType fonts through SDL2_ttf: glyphs are rendered on demand, one code point at a time (the
// 32-bit glyph calls, so code points above U+FFFF work), in white, into square glyph sheets the
// font owns, and tinted when drawn, so one cache serves every colour.
#pragma once

#include "content/font.h"

#include <SDL2/SDL_ttf.h>

namespace zin::gfx {

class TTF : public Font {
public:
	// Opens "gfx/fonts/" + name at `size` pixels; sheets are `sheet_size` square. Throws
	// `FileNotFoundError` for a missing file and `LoadError` when SDL2_ttf cannot open it or a
	// glyph cell would not fit on a sheet.
	TTF(const std::string &name, int size, int sheet_size);
	~TTF() override;

	bool cache_glyphs(const std::string &text) override;
	void clear_cache() override;
	int get_height() override;

	int get_sheet_size();
	// Affects glyphs rendered from now on; `clear_cache` re-renders the rest.
	void set_smooth(bool smooth);

private:
	// The white image of one code point as premultiplied RGBA rows, top row first; false when
	// SDL2_ttf cannot render it. An accented letter the font lacks is its base letter with the mark
	// added (`add_mark`).
	bool load_glyph_image(uint32_t c, std::vector<unsigned char> &pixels, util::Size<int> &size);
	// The font's own image of one code point, as above.
	bool render_glyph(uint32_t c, std::vector<unsigned char> &pixels, util::Size<int> &size);
	// Places the image in the next cell of the current sheet and enters it under the code point.
	void create_glyph(uint32_t c, const std::vector<unsigned char> &pixels, util::Size<int> size);

	TTF_Font *font = nullptr;
	SDL_RWops *font_data = nullptr;
	int glyphs_in_sheet = 0;
	int sheet_size = 0;
	int current_sheet = 0;
	bool smooth = true;
};

namespace internal {

// Glyph cells of (2h + 2) x (h + 2) pixels on a sheet, filled row by row, each glyph one pixel in
// from its cell's top-left corner. A glyph never reaches past `max_glyph` (one pixel short of the
// next cell), so neighbours never bleed into each other.
struct Glyph_Cells {
	int height = 0;
	int per_row = 0;
	util::Size<int> max_glyph;

	Glyph_Cells(int height, int sheet_size);
	int capacity() const { return per_row * per_row; }
	// The top-left pixel of the k-th glyph placed on a sheet.
	util::Point<int> position(int k) const;
};

// Copies a `size` image given top row first into `sheet` (engine convention: bottom row first) at
// `position` (y from the top), dropping whatever lies outside `clip` pixels from the position and
// outside the sheet.
void blit_to_sheet(std::vector<unsigned char> &sheet, util::Size<int> sheet_size, const unsigned char *pixels,
	util::Size<int> size, util::Point<int> position, util::Size<int> clip);

// Accented Latin letters a small pixel font may lack (the game's main font has no é), drawn as
// their base letter with the mark added in pixels.
enum class Mark { NONE, ACUTE, GRAVE, CIRCUMFLEX, DIAERESIS, CEDILLA };
struct Accented {
	uint32_t base = 0; // the letter under the mark
	Mark mark = Mark::NONE;
};
// The base letter and mark of an accented Latin letter of French, German, Spanish, Italian or
// Portuguese; `mark` NONE for any other character.
Accented decompose_accented(uint32_t c);
// Adds `mark` to a glyph image (`size`, top row first, RGBA with premultiplied colour) of its base
// letter, in the colour of the letter's first lit pixel. A mark above sits centred over the letter,
// one empty row above its top when there is room, else right on top of it (a dotted i or j loses
// its dot first); a cedilla sits right under the letter. A mark with no room inside the image
// (above a capital of a font whose capitals fill the line) is left out, so the bare letter shows.
void add_mark(std::vector<unsigned char> &pixels, util::Size<int> size, Mark mark, bool dotted);

} // namespace internal

} // namespace zin::gfx
