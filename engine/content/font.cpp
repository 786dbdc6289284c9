// The font base: inline codes, measuring, one-line drawing through the font renderer, the
// loaded-font list, extra glyphs and shadows.
#include "content/font.h"

#include "content/font_renderer.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/utf8.h"
#include "gfx/image.h"
#include "gfx/image_drawer.h"

#include <algorithm>

namespace zin::gfx {

namespace {

// Width counted for a code point without a glyph and for an unregistered extra glyph.
constexpr int missing_width = 5;
constexpr uint32_t no_break_space = 0xA0;

const util::Point<int> drop_shadow_offsets[] = {{1, 0}, {0, 1}, {1, 1}};
const util::Point<int> outline_offsets[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {-1, 1}, {1, 0}, {0, 1}, {1, 1}};

// Reads `n` code points as a two-digit value each pair; false when the text ends first.
bool read_digits(const std::string &text, int &offset, int n, int *values)
{
	for (int i = 0; i < n; i++) {
		if (offset >= int(text.length())) {
			return false;
		}
		uint32_t c = util::utf8_char_next(text, offset);
		if (c == 0) {
			return false;
		}
		// One value per digit is stored here; next_token joins them in pairs.
		values[i] = internal::hex_digit(c);
	}
	return true;
}

} // namespace

std::vector<Font *> Font::loaded_fonts;

Font::Sheet::Sheet(util::Size<int> size, std::vector<unsigned char> pixels) : size(size), pixels(std::move(pixels))
{
}

Font::Sheet::~Sheet() = default;

Font::Font() = default;

Font::~Font()
{
	// Otherwise release_all would later walk over a deleted font.
	unregister_loaded();
}

void Font::static_start()
{
	// Empties just the list; the fonts themselves are not deleted.
	loaded_fonts.clear();
}

void Font::release_all()
{
	for (Font *f : loaded_fonts) {
		f->clear_cache();
		// Fonts that keep their sheets (pixel fonts) upload them again.
		for (std::unique_ptr<Sheet> &sheet : f->sheets) {
			sheet->texture.reset();
		}
	}
}

const std::vector<Font *> &Font::get_loaded_fonts()
{
	return loaded_fonts;
}

void Font::register_loaded()
{
	// Registering twice keeps one entry, so release_all handles a font once.
	if (std::find(loaded_fonts.begin(), loaded_fonts.end(), this) == loaded_fonts.end()) {
		loaded_fonts.push_back(this);
	}
}

void Font::unregister_loaded()
{
	loaded_fonts.erase(std::remove(loaded_fonts.begin(), loaded_fonts.end(), this), loaded_fonts.end());
}

// Yields the characters that need glyphs: with colour codes on, "#ff0000Hi" becomes "Hi", and
// "ab|4", cut inside a code, becomes "ab". With breaks set, ^ and $ are dropped too. Callers here
// pass the result to cache_glyphs.
std::string Font::strip_codes(const std::string &text, bool interpret_colour_codes, bool breaks,
	bool extra_glyph_codes)
{
	std::string result;
	int offset = 0;
	for (;;) {
		internal::Text_Token t = internal::next_token(text, offset, interpret_colour_codes, extra_glyph_codes);
		if (t.kind == internal::Text_Token::end || t.kind == internal::Text_Token::cut) {
			return result;
		}
		if (t.kind != internal::Text_Token::character) {
			continue;
		}
		if (breaks && (t.c == '^' || t.c == '$')) {
			continue;
		}
		result += util::utf8_char_to_string(t.c);
	}
}

int Font::advance_of(uint32_t c) const
{
	auto it = glyphs.find(c);
	return it == glyphs.end() ? missing_width : it->second.w;
}

int Font::extra_glyph_advance(int key) const
{
	auto it = extra_glyphs.find(key);
	// One pixel of gap follows the image; draw_on_sheet advances by the same width + 1, and the
	// two must agree for centring to hold.
	return it == extra_glyphs.end() ? missing_width : it->second->size.w + 1;
}

int Font::get_text_width(const std::string &text, bool interpret_colour_codes, bool extra_glyph_codes)
{
	// The glyphs must be cached before measuring, since advance_of counts 5 for a character it
	// does not find.
	if (!cache_glyphs(strip_codes(text, interpret_colour_codes, false, extra_glyph_codes))) {
		return 0;
	}
	int width = 0;
	int offset = 0;
	for (;;) {
		internal::Text_Token t = internal::next_token(text, offset, interpret_colour_codes, extra_glyph_codes);
		if (t.kind == internal::Text_Token::end || t.kind == internal::Text_Token::cut) {
			break;
		}
		if (t.kind == internal::Text_Token::character) {
			width += advance_of(t.c);
		}
		else if (t.kind == internal::Text_Token::extra_glyph) {
			width += extra_glyph_advance(t.key);
		}
	}
	// The last advance is counted one pixel short: two glyphs 6 wide measure 11.
	return width - 1;
}

// Returns the colour in force at the end of the text, so a caller can carry it into the next
// piece; when nothing can be drawn the colour passed in comes back.
SDL_Color Font::draw(SDL_Color colour, const std::string &text, util::Point<float> position,
	bool interpret_colour_codes, bool centre, bool extra_glyph_codes, bool leftwards)
{
	if (text.empty() || !cache_glyphs(strip_codes(text, interpret_colour_codes, false, extra_glyph_codes))) {
		return colour;
	}
	if (centre) {
		// Halved as an integer to shift by whole pixels: a width of 11 shifts by 5. Extra glyphs
		// are counted as codes whatever the flag says, as draw_on_sheet treats them.
		position.x -= float(get_text_width(text, interpret_colour_codes, true) / 2);
	}
	// draw_lines raises its lines by the same pixel; change both together.
	position.y -= 1.0f;

	Font_Renderer &renderer = font_renderer();
	SDL_Color current = colour;
	for (int s = 0; s < int(sheets.size()); s++) {
		Sheet &sheet = *sheets[size_t(s)];
		renderer.start_sheet(sheet);
		// Each pass restarts from the original colour and position, so the pen and colour agree
		// from sheet to sheet and the last pass's result stands for all.
		current = draw_on_sheet(s, colour, text, position, interpret_colour_codes, leftwards);
		renderer.end_sheet(sheet);
	}
	return current;
}

void Font::draw_lines(const std::vector<Line> &lines, bool interpret_colour_codes, bool extra_glyph_codes)
{
	// The glyphs of every line asked for at once, so that making one line's cannot drop another's.
	std::string all;
	for (const Line &line : lines) {
		all += strip_codes(line.text, interpret_colour_codes, false, extra_glyph_codes);
	}
	if (all.empty()) {
		return;
	}
	if (!cache_glyphs(all)) {
		// More than the cache holds at once: line by line.
		for (const Line &line : lines) {
			draw(line.colour, line.text, line.position, interpret_colour_codes, false, extra_glyph_codes);
		}
		return;
	}
	Font_Renderer &renderer = font_renderer();
	for (int s = 0; s < int(sheets.size()); s++) {
		Sheet &sheet = *sheets[size_t(s)];
		renderer.start_sheet(sheet);
		// All lines share this sheet's one start and end, instead of one pair per line as separate
		// calls to draw would need.
		for (const Line &line : lines) {
			if (!line.text.empty()) {
				draw_on_sheet(s, line.colour, line.text, {line.position.x, line.position.y - 1.0f},
					interpret_colour_codes, false);
			}
		}
		renderer.end_sheet(sheet);
	}
}

// Walks the whole text but draws just the glyphs lying on sheet s. The pen moves past glyphs of
// other sheets too, so that each sheet's pass puts its own in the right place.
SDL_Color Font::draw_on_sheet(int s, SDL_Color colour, const std::string &text, util::Point<float> position,
	bool interpret_colour_codes, bool leftwards)
{
	const util::Point<int> *offsets = nullptr;
	int offset_count = 0;
	if (shadow_type == DROP_SHADOW) {
		offsets = drop_shadow_offsets;
		offset_count = 3;
	}
	else if (shadow_type == FULL_SHADOW) {
		offsets = outline_offsets;
		offset_count = 8;
	}
	const bool draw_glyphs = shadow_type == NO_SHADOW || offsets != nullptr;

	Font_Renderer &renderer = font_renderer();
	Sheet &sheet = *sheets[size_t(s)];
	util::Point<float> pen = position;
	SDL_Color current = colour;
	int offset = 0;
	for (bool more = true; more;) {
		// Extra glyphs are always codes while drawing.
		internal::Text_Token t = internal::next_token(text, offset, interpret_colour_codes, true);
		switch (t.kind) {
			case internal::Text_Token::end:
			case internal::Text_Token::cut:
				more = false;
				break;
			case internal::Text_Token::new_colour:
				current = t.colour;
				break;
			case internal::Text_Token::extra_glyph: {
				auto it = extra_glyphs.find(t.key);
				if (it == extra_glyphs.end()) {
					pen.x += leftwards ? -float(missing_width) : float(missing_width);
					break;
				}
				float advance = float(it->second->size.w + 1);
				// The image does not come from the glyph sheet, so the sheet is closed before it
				// and started again afterwards.
				renderer.end_sheet(sheet);
				if (leftwards) {
					pen.x -= advance;
				}
				draw_image_tinted(it->second, current, {pen.x + extra_glyph_offset.x, pen.y + extra_glyph_offset.y});
				if (!leftwards) {
					pen.x += advance;
				}
				renderer.start_sheet(sheet);
				break;
			}
			case internal::Text_Token::character: {
				auto it = glyphs.find(t.c);
				if (it == glyphs.end()) {
					if (t.c != no_break_space) {
						util::debugmsg("missing glyph! %u\n", t.c);
					}
					break;
				}
				const Glyph &g = it->second;
				// Leftwards, the pen marks the right edge and moves before drawing: from 100, a
				// glyph 8 wide is drawn at 92 and the next one ends there.
				if (leftwards) {
					pen.x -= float(g.w);
				}
				if (g.sheet == s && draw_glyphs) {
					util::Rectangle<int> region(g.x, g.y, g.w, g.h);
					// Shadow copies go first so the glyph covers them; a drop shadow makes four
					// draws per glyph, a full one nine.
					for (int i = 0; i < offset_count; i++) {
						renderer.draw_glyph(sheet, region, shadow_colour,
							{pen.x + float(offsets[i].x), pen.y + float(offsets[i].y)});
					}
					renderer.draw_glyph(sheet, region, current, pen);
				}
				if (!leftwards) {
					pen.x += float(g.w);
				}
				break;
			}
		}
	}
	return current;
}

void Font::add_extra_glyph(int key, Image *image)
{
	// A key in use gets the new image. Codes in text reach keys 0 to 255, since next_token masks
	// the pair to 8 bits.
	extra_glyphs[key] = image;
}

void Font::remove_extra_glyph(int key)
{
	extra_glyphs.erase(key);
}

void Font::set_extra_glyph_offset(util::Point<float> offset)
{
	extra_glyph_offset = offset;
}

void Font::enable_shadow(SDL_Color colour, Shadow_Type type)
{
	shadow_colour = colour;
	shadow_type = type;
}

void Font::disable_shadow()
{
	shadow_type = NO_SHADOW;
}

const Font::Glyph *Font::get_glyph(uint32_t c) const
{
	auto it = glyphs.find(c);
	return it == glyphs.end() ? nullptr : &it->second;
}

int Font::get_sheet_count() const
{
	return int(sheets.size());
}

Font::Sheet &Font::get_sheet(int index)
{
	return *sheets.at(size_t(index));
}

int Font::get_cell_width() const
{
	return cell_width;
}

namespace internal {

// Also decides what is a code at all: 0 marks an ordinary character, which next_token returns as
// it stands.
int code_digits(uint32_t c, bool interpret_colour_codes, bool extra_glyph_codes)
{
	if (interpret_colour_codes && c == '|') {
		return 2;
	}
	if (interpret_colour_codes && c == '#') {
		return 6;
	}
	if (extra_glyph_codes && c == '@') {
		return 2;
	}
	return 0;
}

// Characters that are not hex digits are not rejected: 'G' gives 23, and the mask in next_token
// brings "G0", 368, down to 112.
int hex_digit(uint32_t c)
{
	if (c >= 'A' && c <= 'F') {
		return int(c - 'A') + 10;
	}
	if (c >= 'a' && c <= 'f') {
		return int(c - 'a') + 10;
	}
	return int(c) - '0';
}

Text_Token next_token(const std::string &text, int &offset, bool interpret_colour_codes, bool extra_glyph_codes)
{
	Text_Token t;
	if (offset >= int(text.length())) {
		// Callers loop until they see end, so a fresh token's default kind has to be end.
		return t;
	}
	uint32_t c = util::utf8_char_next(text, offset);
	if (c == 0) {
		return t;
	}
	const int digits = code_digits(c, interpret_colour_codes, extra_glyph_codes);
	if (digits == 0) {
		t.kind = Text_Token::character;
		t.c = c;
		return t;
	}
	int d[6];
	if (!read_digits(text, offset, digits, d)) {
		// The text stopped inside a code; offset has moved past the partial digits, and callers
		// treat this like the end.
		t.kind = Text_Token::cut;
		return t;
	}
	// Each value keeps its low 8 bits.
	auto pair = [&d](int i) { return (d[i] * 16 + d[i + 1]) & 0xff; };
	if (c == '@') {
		t.kind = Text_Token::extra_glyph;
		t.key = pair(0);
	}
	else if (c == '|') {
		t.kind = Text_Token::new_colour;
		t.colour = plinth::palette[pair(0)];
	}
	else {
		t.kind = Text_Token::new_colour;
		// "#ff8000" gives 255, 128, 0, opaque.
		t.colour = {Uint8(pair(0)), Uint8(pair(2)), Uint8(pair(4)), 255};
	}
	return t;
}
} // namespace internal

} // namespace zin::gfx
