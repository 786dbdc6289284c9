// The font base through a fake font of fixed glyph widths: stripping codes, measuring, and what
// `draw` hands to the renderer (pen positions, colours, shadows, sheets, extra glyphs).
#include "core/plinth_state.h"
#include "core/utf8.h"

#include "support/font.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace font_test;
using zin::gfx::Font;
namespace plinth = zin::plinth;

namespace {

const SDL_Color white = {255, 255, 255, 255};

std::vector<float> glyph_xs(const Recorder &r)
{
	std::vector<float> xs;
	for (const Draw &d : r.of_kind(Draw::glyph)) {
		xs.push_back(d.position.x);
	}
	return xs;
}

} // namespace

TEST(FontCodes, StripCodes)
{
	struct Case {
		std::string text;
		bool colour, breaks, extra;
		std::string expected;
	} cases[] = {
		{"a|22bc", true, false, false, "abc"},
		{"a|22bc", false, false, false, "a|22bc"},
		{"#ff8000x#00", true, false, false, "x"},
		{"a@05b", false, false, true, "ab"},
		{"a@05b", true, false, false, "a@05b"},
		{"a$b^c", true, true, true, "abc"},
		{"a$b^c", true, false, true, "a$b^c"},
		{"ab|2", true, false, false, "ab"},
		{"é|é0ü", true, false, false, "éü"}, // code digits are code points, not bytes
		{"\xF0\x9F\x98\x80!", true, true, true, "\xF0\x9F\x98\x80!"},
		{"", true, true, true, ""},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Font::strip_codes(c.text, c.colour, c.breaks, c.extra), c.expected) << c.text;
	}
}

TEST(FontCodes, WidthCountsGlyphsMissingGlyphsAndExtraGlyphs)
{
	Fake_Font font;
	font.set_glyph('i', 2);
	font.remove_glyph('z');
	auto icon = fake_image(9, 4);
	font.add_extra_glyph(0x3a, icon.get());
	struct Case {
		std::string text;
		bool colour, extra;
		int expected;
	} cases[] = {
		{"", true, true, -1},
		{"a", true, true, 5},
		{"ai", true, true, 7},
		{"z", true, true, 4},        // no glyph: 5
		{"\xC3\xA9", true, true, 4}, // é has no glyph either: one code point, 5
		{"a|22a", true, true, 11},
		{"a|22a", false, true, 29},
		{"#FF8000a", true, true, 5},
		{"@3a", true, true, 9},      // the image's width + 1, minus the final 1
		{"@3A", true, true, 9},
		{"@05", true, true, 4},      // unregistered: 5
		{"@3a", true, false, 17},
		{"a|2", true, true, 5},      // a code cut short ends the walk
	};
	for (const Case &c : cases) {
		EXPECT_EQ(font.get_text_width(c.text, c.colour, c.extra), c.expected) << c.text;
	}
	// The glyphs asked for are those of the text without its codes, breaks kept.
	font.cached.clear();
	font.get_text_width("a|22$b@3a", true, true);
	EXPECT_EQ(font.cached, std::vector<std::string>{"a$b"});

	font.cache_ok = false;
	EXPECT_EQ(font.get_text_width("abc"), 0);
}

TEST(FontCodes, NonHexPaletteDigitsStayInsideThePalette)
{
	// "zz" counts ('z' - 48) x 16 + ('z' - 48) = 1258, and a multi-byte digit far more; the index
	// keeps its low 8 bits.
	for (std::string digits : {"zz", "\xE2\x82\xAC\xE2\x82\xAC", "  ", "/0"}) {
		int a = zin::gfx::internal::hex_digit(zin::util::utf8_char(digits, 0));
		int b = zin::gfx::internal::hex_digit(zin::util::utf8_char(digits, 1));
		int index = (a * 16 + b) & 0xff;
		test_support::Scoped_Value entry(plinth::palette[index], {1, 2, 3, 255});
		int offset = 0;
		auto t = zin::gfx::internal::next_token("|" + digits, offset, true, true);
		ASSERT_EQ(t.kind, zin::gfx::internal::Text_Token::new_colour) << digits;
		EXPECT_TRUE(same_colour(t.colour, {1, 2, 3, 255})) << digits;
	}
}

TEST(FontDraw, PaletteAndRgbCodesColourTheLettersAfterThem)
{
	Fake_Font font;
	Recorder r;
	test_support::Scoped_Value entry(plinth::palette[0x22], {10, 20, 30, 255});
	SDL_Color end = font.draw(white, "|22ab", {0, 0});
	auto glyphs = r.of_kind(Draw::glyph);
	ASSERT_EQ(glyphs.size(), 2u);
	EXPECT_TRUE(same_colour(glyphs[0].colour, {10, 20, 30, 255}));
	EXPECT_TRUE(same_colour(end, {10, 20, 30, 255}));

	for (std::string code : {"#ff8000x", "#FF8000x"}) {
		r.draws.clear();
		end = font.draw(white, code, {0, 0});
		ASSERT_EQ(r.of_kind(Draw::glyph).size(), 1u);
		EXPECT_TRUE(same_colour(r.of_kind(Draw::glyph)[0].colour, {255, 128, 0, 255})) << code;
	}

	// With colour codes off the bar and its digits are characters.
	r.draws.clear();
	end = font.draw(white, "|22ab", {0, 0}, false);
	EXPECT_EQ(r.of_kind(Draw::glyph).size(), 5u);
	EXPECT_TRUE(same_colour(end, white));
}

TEST(FontDraw, PenPositionsPlainCentredAndLeftwards)
{
	Fake_Font font;
	font.set_glyph('a', 7);
	font.set_glyph('b', 6);
	Recorder r;
	font.draw(white, "ab", {100, 50});
	EXPECT_EQ(glyph_xs(r), (std::vector<float>{100, 107}));
	EXPECT_EQ(r.of_kind(Draw::glyph)[0].position.y, 49); // one pixel up

	r.draws.clear();
	font.draw(white, "ab", {100, 50}, true, true); // width 12: the start moves 6 left
	EXPECT_EQ(glyph_xs(r), (std::vector<float>{94, 101}));

	r.draws.clear();
	font.set_glyph('c', 5);
	font.draw(white, "abc", {100, 50}, true, true); // width 17: integer halving gives 8
	EXPECT_EQ(glyph_xs(r)[0], 92);

	r.draws.clear();
	font.draw(white, "ab", {100, 50}, true, false, true, true); // right to left in text order
	EXPECT_EQ(glyph_xs(r), (std::vector<float>{93, 87}));
}

TEST(FontDraw, MissingGlyphsDrawNothingAndDoNotMoveThePen)
{
	Fake_Font font;
	font.remove_glyph('q');
	Recorder r;
	font.draw(white, "aq\xC2\xA0q" "a", {0, 0});
	EXPECT_EQ(glyph_xs(r), (std::vector<float>{0, 6}));
	EXPECT_EQ(font.get_text_width("qq"), 9);
}

TEST(FontDraw, ExtraGlyphsInterruptTheSheetBatch)
{
	Fake_Font font;
	auto icon = fake_image(9, 4);
	font.add_extra_glyph(5, icon.get());
	font.set_extra_glyph_offset({2, 3});
	Recorder r;
	SDL_Color red = {255, 0, 0, 255};
	font.draw(red, "a@05b@06c", {10, 20}, true, false, false);
	std::vector<Draw::Kind> kinds;
	for (const Draw &d : r.draws) {
		kinds.push_back(d.kind);
	}
	EXPECT_EQ(kinds, (std::vector<Draw::Kind>{Draw::start_sheet, Draw::glyph, Draw::end_sheet, Draw::start_batch,
		Draw::region, Draw::end_batch, Draw::start_sheet, Draw::glyph, Draw::glyph, Draw::end_sheet}));
	Draw image = r.of_kind(Draw::region)[0];
	EXPECT_EQ(image.target, icon.get());
	EXPECT_EQ(image.position, (Point<float>{18, 22})); // pen 16, 19 plus the offset
	EXPECT_TRUE(same_colour(image.colour, red));
	// The image advances 10, the unregistered key 5.
	EXPECT_EQ(glyph_xs(r), (std::vector<float>{10, 26, 37}));
	// At-sign codes are left out of the cache request only with extra glyph codes on.
	EXPECT_EQ(font.cached.back(), "a@05b@06c");

	font.remove_extra_glyph(5);
	EXPECT_EQ(font.get_text_width("@05"), 4);
}

TEST(FontDraw, ShadowsDrawCopiesBeforeEachGlyph)
{
	Fake_Font font;
	Recorder r;
	SDL_Color shadow = {0, 0, 0, 200};
	font.enable_shadow(shadow, Font::FULL_SHADOW);
	font.draw(white, "ab", {10, 10});
	auto glyphs = r.of_kind(Draw::glyph);
	ASSERT_EQ(glyphs.size(), 18u);
	const Point<float> outline[] = {{9, 8}, {10, 8}, {11, 8}, {9, 9}, {9, 10}, {11, 9}, {10, 10}, {11, 10}};
	for (int i = 0; i < 8; i++) {
		EXPECT_EQ(glyphs[size_t(i)].position, outline[i]) << i;
		EXPECT_TRUE(same_colour(glyphs[size_t(i)].colour, shadow));
	}
	EXPECT_EQ(glyphs[8].position, (Point<float>{10, 9}));
	EXPECT_TRUE(same_colour(glyphs[8].colour, white));
	EXPECT_EQ(glyphs[9].position, (Point<float>{15, 8})); // the second glyph's shadow follows

	r.draws.clear();
	font.enable_shadow(shadow, Font::DROP_SHADOW);
	font.draw(white, "a", {10, 10});
	glyphs = r.of_kind(Draw::glyph);
	ASSERT_EQ(glyphs.size(), 4u);
	EXPECT_EQ(glyphs[0].position, (Point<float>{11, 9}));
	EXPECT_EQ(glyphs[1].position, (Point<float>{10, 10}));
	EXPECT_EQ(glyphs[2].position, (Point<float>{11, 10}));

	r.draws.clear();
	font.disable_shadow();
	font.draw(white, "a", {10, 10});
	EXPECT_EQ(r.of_kind(Draw::glyph).size(), 1u);
}

TEST(FontDraw, EachSheetPassStartsWithTheGivenColour)
{
	Fake_Font font(2);
	font.set_glyph('b', 6, 1);
	Recorder r;
	test_support::Scoped_Value entry(plinth::palette[0x22], {10, 20, 30, 255});
	SDL_Color end = font.draw(white, "b|22a", {0, 0});
	auto glyphs = r.of_kind(Draw::glyph);
	ASSERT_EQ(glyphs.size(), 2u);
	// Sheet 0's pass draws 'a' (after the code), sheet 1's pass draws 'b' in the given colour.
	EXPECT_EQ(glyphs[0].target, &font.get_sheet(0));
	EXPECT_TRUE(same_colour(glyphs[0].colour, {10, 20, 30, 255}));
	EXPECT_EQ(glyphs[0].position.x, 6);
	EXPECT_EQ(glyphs[1].target, &font.get_sheet(1));
	EXPECT_TRUE(same_colour(glyphs[1].colour, white));
	EXPECT_TRUE(same_colour(end, {10, 20, 30, 255}));
	EXPECT_EQ(r.of_kind(Draw::start_sheet).size(), 2u);
}

TEST(FontDraw, ManyLinesShareOneBatchPerSheet)
{
	Fake_Font font(2);
	font.set_glyph('b', 6, 1);
	Recorder r;
	SDL_Color shadow = {0, 0, 0, 255}, red = {255, 0, 0, 255};
	font.enable_shadow(shadow, Font::DROP_SHADOW);
	font.draw_lines({{white, "ab", {10, 20}}, {red, "", {0, 0}}, {red, "a", {40, 30}}});
	// One batch per sheet for all the lines: sheet 0 holds the two a's, sheet 1 the b.
	EXPECT_EQ(r.of_kind(Draw::start_sheet).size(), 2u);
	const auto glyphs = r.of_kind(Draw::glyph);
	ASSERT_EQ(glyphs.size(), 12u); // each glyph after its three shadow copies
	EXPECT_EQ(glyphs[3].position, (Point<float>{10, 19})); // as `draw` places it, a pixel up
	EXPECT_TRUE(same_colour(glyphs[3].colour, white));
	EXPECT_EQ(glyphs[7].position, (Point<float>{40, 29}));
	EXPECT_TRUE(same_colour(glyphs[7].colour, red));
	EXPECT_EQ(glyphs[11].target, &font.get_sheet(1));
	EXPECT_EQ(glyphs[11].position.x, 16.0f); // after the a, 6 wide

	// Glyphs that cannot be made at once: each line goes on its own, which draws nothing here.
	r.draws.clear();
	font.cache_ok = false;
	font.draw_lines({{white, "a", {0, 0}}, {white, "b", {0, 10}}});
	EXPECT_TRUE(r.draws.empty());
}

TEST(FontDraw, NothingForEmptyTextsOrUncachableGlyphs)
{
	Fake_Font font;
	Recorder r;
	SDL_Color c = {1, 2, 3, 4};
	EXPECT_TRUE(same_colour(font.draw(c, "", {0, 0}), c));
	font.cache_ok = false;
	EXPECT_TRUE(same_colour(font.draw(c, "|22a", {0, 0}), c));
	EXPECT_TRUE(r.draws.empty());
}

TEST(FontLifecycle, AlignedObjectsAndTheLoadedList)
{
	Font::static_start();
	std::vector<std::unique_ptr<Fake_Font>> fonts;
	for (int i = 0; i < 8; i++) {
		fonts.push_back(std::make_unique<Fake_Font>());
		EXPECT_EQ(reinterpret_cast<uintptr_t>(fonts.back().get()) % 16, 0u);
	}
	Font *raw = new Fake_Font;
	EXPECT_EQ(reinterpret_cast<uintptr_t>(raw) % 16, 0u);
	delete raw;

	fonts[0]->get_text_width("a");
	fonts[1]->get_text_width("a");
	fonts[1]->get_text_width("b");
	ASSERT_EQ(Font::get_loaded_fonts().size(), 2u);
	Font::release_all();
	EXPECT_EQ(fonts[0]->clears, 1);
	EXPECT_EQ(fonts[2]->clears, 0);
	fonts[0].reset();
	EXPECT_EQ(Font::get_loaded_fonts(), std::vector<Font *>{fonts[1].get()});
	Font::static_start();
	EXPECT_TRUE(Font::get_loaded_fonts().empty());
}
