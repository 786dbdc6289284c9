// The engine's abstract font: a cache of glyphs placed on glyph sheets, one line of UTF-8 text drawn
// and measured with the inline codes ("|xx" palette colour, "#rrggbb" colour, "@xx" extra glyph
// image), drop shadows and outlines, and word-wrapped, typed-out text (wrapped_text.cpp). TrueType
// and pixel fonts derive from it. Glyph sheets are kept as pixels here; the glyphs reach the
// screen through the font renderer (font_renderer.h), which owns the step to textures.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zin::gfx {

class Image;

// Over-aligned so that every font object comes from the aligned form of operator new.
class alignas(16) Font {
public:
	struct Glyph {
		int x = 0, y = 0; // top-left pixel on the sheet, y counted from the top
		int w = 0, h = 0; // w is also the pen advance
		int sheet = 0;
	};

	// A glyph sheet: RGBA pixels with red, green and blue premultiplied by alpha, the bottom row
	// first (the engine's image convention). `revision` changes whenever the pixels do, so the
	// renderer knows when its texture is stale; `texture` is the renderer's, made from the pixels.
	struct Sheet {
		util::Size<int> size;
		std::vector<unsigned char> pixels;
		uint32_t revision = 0;
		std::unique_ptr<Image> texture;

		Sheet(util::Size<int> size, std::vector<unsigned char> pixels);
		~Sheet();
	};

	enum Shadow_Type {
		NO_SHADOW = 0,
		DROP_SHADOW = 1, // copies at (+1, 0), (0, +1), (+1, +1)
		FULL_SHADOW = 2, // an outline: copies at the eight neighbouring offsets
	};

	Font();
	virtual ~Font();
	Font(const Font &) = delete;
	Font &operator=(const Font &) = delete;

	// Makes sure every code point of the text has a glyph; false when glyphs cannot be made now.
	virtual bool cache_glyphs(const std::string &text) = 0;
	virtual void clear_cache() = 0;
	// Width in pixels of one line: the glyphs' advances minus 1 (an empty text measures -1); a
	// code point without a glyph or an unregistered extra glyph counts 5, a registered extra glyph
	// its image's width + 1. 0 when the glyphs cannot be made.
	virtual int get_text_width(const std::string &text, bool interpret_colour_codes = true,
		bool extra_glyph_codes = true);
	virtual int get_height() = 0;

	static void static_start();
	// Drops the glyph cache and the sheet textures of every loaded font (the graphics device is
	// going away); the next draw makes them again.
	static void release_all();
	static const std::vector<Font *> &get_loaded_fonts();

	// The text without the codes the flags select; a code cut short by the end of the text ends it.
	static std::string strip_codes(const std::string &text, bool interpret_colour_codes, bool breaks,
		bool extra_glyph_codes);

	// Draws one line at `position` (its top-left, or its top-centre with `centre`, or its top-right
	// with `leftwards`, where the characters run right to left in text order). At-sign codes are
	// always drawn; `extra_glyph_codes` only keeps them out of the glyph cache. Answers the colour
	// in effect at the end of the text.
	SDL_Color draw(SDL_Color colour, const std::string &text, util::Point<float> position,
		bool interpret_colour_codes = true, bool centre = false, bool extra_glyph_codes = true,
		bool leftwards = false);

	// One text of `draw_lines`: its colour, its words and its top-left.
	struct Line {
		SDL_Color colour;
		std::string text;
		util::Point<float> position;
	};
	// Draws every line as `draw` draws it left to right and not centred, with the same codes and
	// shadow, but each sheet's glyphs of all the lines in one batch: one draw call for many texts.
	// Within a sheet the lines come in list order; lines whose glyphs lie on different sheets and
	// overlap may stack differently than line by line. When the glyphs of all the lines cannot be
	// made at once, the lines are drawn one by one.
	void draw_lines(const std::vector<Line> &lines, bool interpret_colour_codes = true, bool extra_glyph_codes = true);

	// Draws (or with `measure_only` just lays out) the text in lines no wider than `max_width`,
	// at most `max_lines` of them (-1: no limit), "$" breaking a line and "^" ending a page, the
	// first line indented by `indent`, typed out one character per `delay` ms over `elapsed` ms
	// (delay 0: all at once). Answers the characters consumed; `page_done` tells whether the page is
	// complete, `lines` counts completed lines and `widest` is the widest drawn line. When the glyphs
	// cannot be made, answers 0 and leaves the outputs alone.
	int draw_wrapped(SDL_Color colour, const std::string &text, util::Point<float> position, int max_width,
		int line_height, int max_lines, int elapsed, int delay, bool measure_only, bool &page_done, int &lines,
		int &widest, bool interpret_colour_codes = true, bool centre = false, int indent = 0,
		bool extra_glyph_codes = true);

	// The image is drawn for "@" codes of that key; the caller keeps it.
	void add_extra_glyph(int key, Image *image);
	void remove_extra_glyph(int key);
	void set_extra_glyph_offset(util::Point<float> offset);
	void enable_shadow(SDL_Color shadow_colour, Shadow_Type shadow_type);
	void disable_shadow();

	// The cache as it stands, for renderers and tests.
	const Glyph *get_glyph(uint32_t c) const;
	int get_sheet_count() const;
	Sheet &get_sheet(int index);
	int get_cell_width() const;

protected:
	// Adds this font to the loaded fonts when it is not there yet; derived destructors remove it.
	void register_loaded();
	void unregister_loaded();

	std::map<uint32_t, Glyph> glyphs;
	std::vector<std::unique_ptr<Sheet>> sheets;
	int cell_width = 0;
	int height = 0;
	std::map<int, Image *> extra_glyphs;
	util::Point<float> extra_glyph_offset;
	SDL_Color shadow_colour = {0, 0, 0, 255};
	Shadow_Type shadow_type = NO_SHADOW;

private:
	// The glyphs of `text` that lie on sheet `s` (and its extra glyphs, between batches of the sheet)
	// from `position`, the sheet's batch open; answers the colour in effect at the end.
	SDL_Color draw_on_sheet(int s, SDL_Color colour, const std::string &text, util::Point<float> position,
		bool interpret_colour_codes, bool leftwards);
	// The width of one character as the measuring rules count it.
	int advance_of(uint32_t c) const;
	int extra_glyph_advance(int key) const;

	static std::vector<Font *> loaded_fonts;
};

namespace internal {

// One step of a walk over text with inline codes.
struct Text_Token {
	enum Kind {
		end,         // the end of the text (or a code point 0)
		cut,         // a code cut short by the end of the text
		character,   // `c`
		new_colour,  // a palette or RGB code; `colour` is the new colour
		extra_glyph, // `key`
	};
	Kind kind = end;
	uint32_t c = 0;
	SDL_Color colour = {0, 0, 0, 255};
	int key = 0;
};

// Reads the token at byte `offset` and moves the offset past it. Palette codes read
// `zin::plinth::palette`; their index keeps its low 8 bits, so digits that are not hex never
// reach outside the palette.
Text_Token next_token(const std::string &text, int &offset, bool interpret_colour_codes, bool extra_glyph_codes);
// The digits following a code's first character: 2 for "|" and "@", 6 for "#", 0 for a character
// that starts no code under the flags.
int code_digits(uint32_t c, bool interpret_colour_codes, bool extra_glyph_codes);
// A code digit: 'A'..'F' and 'a'..'f' are 10..15, anything else its code point minus 48.
int hex_digit(uint32_t c);

} // namespace internal

} // namespace zin::gfx
