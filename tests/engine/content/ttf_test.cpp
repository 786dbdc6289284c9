// TrueType fonts with DejaVu Sans from the system's fonts copied into the data folder: glyph cell
// arithmetic, placement across sheets, pixels that stay inside their cells, code points above
// U+FFFF, and the failures.
#include "content/ttf.h"

#include "core/error.h"
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using zin::gfx::TTF;
using zin::gfx::internal::Glyph_Cells;
using zin::util::Point;
using zin::util::Size;
namespace fs = std::filesystem;

namespace {

const char *dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Test programs run side by side in one folder: each copies the font under a name of its own.
const std::string font_name = "ttf_test_" + std::to_string(getpid()) + ".ttf";
const std::string broken_name = "ttf_test_broken_" + std::to_string(getpid()) + ".ttf";

// SDL hands over ownership of the base path string, so it is freed here, once the path object has
// made its own copy.
fs::path fonts_folder()
{
	char *base = SDL_GetBasePath();
	fs::path dir = fs::path(base) / "data" / "gfx" / "fonts";
	SDL_free(base);
	return dir;
}

// The library and both font files are set up once for the whole suite. Each test builds its own
// TTF, so glyph caches are not shared between tests.
class TTF_Test : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		ASSERT_EQ(TTF_Init(), 0);
		fs::create_directories(fonts_folder());
		fs::copy_file(dejavu, fonts_folder() / font_name, fs::copy_options::overwrite_existing);
		// The temporary stream closes at the end of this statement, so the bytes are written out
		// before a test opens the file.
		std::ofstream(fonts_folder() / broken_name) << "not a font";
	}
	static void TearDownTestSuite()
	{
		fs::remove(fonts_folder() / font_name);
		fs::remove(fonts_folder() / broken_name);
		TTF_Quit();
	}

	// The alpha at a pixel of a sheet (y from the top).
	static int alpha(TTF &font, int sheet, int x, int y)
	{
		auto &s = font.get_sheet(sheet);
		// Rows are stored bottom first with four bytes per pixel, alpha last. On a sheet 128 high,
		// y = 0 is stored row 127.
		return s.pixels[(size_t(s.size.h - 1 - y) * size_t(s.size.w) + size_t(x)) * 4 + 3];
	}
	// Counts every pixel with non-zero alpha, so the faint edges of smoothed glyphs count as ink.
	// The rectangle must lie inside the sheet, since alpha() does no range check.
	static int opaque_pixels(TTF &font, int sheet, zin::util::Rectangle<int> r)
	{
		int n = 0;
		for (int y = r.y; y < r.y + r.h; y++) {
			for (int x = r.x; x < r.x + r.w; x++) {
				n += alpha(font, sheet, x, y) != 0;
			}
		}
		return n;
	}
};

} // namespace

TEST(GlyphCells, PlacementArithmetic)
{
	Glyph_Cells cells(15, 512);
	EXPECT_EQ(cells.per_row, 16);
	EXPECT_EQ(cells.capacity(), 256);
	EXPECT_EQ(cells.position(0), (Point<int>{1, 1}));
	// Index 17 is column 1 of row 1. Cells are 32 apart across and 17 apart down, starting at 1,
	// which gives 1 + 32 = 33 and 1 + 17 = 18. The largest glyph is one pixel smaller than that
	// step each way, which keeps neighbours apart.
	EXPECT_EQ(cells.position(17), (Point<int>{33, 18}));
	EXPECT_EQ(cells.position(255), (Point<int>{481, 256}));
	EXPECT_EQ(cells.max_glyph, (Size<int>{31, 16}));
	// A line height of 300 leaves no room for even one cell across, which shows as zero per row
	// and not as an error.
	EXPECT_EQ(Glyph_Cells(300, 512).per_row, 0);
}

TEST(GlyphCells, OversizedGlyphsAreClippedToTheirCell)
{
	// A 6 x 6 sheet, glyphs clipped to 2 x 2 at (1, 1): nothing else of the sheet changes.
	std::vector<unsigned char> sheet(6 * 6 * 4, 0);
	// Five wide and four high, so larger than the 2 x 2 limit in both directions.
	std::vector<unsigned char> glyph(5 * 4 * 4, 255);
	zin::gfx::internal::blit_to_sheet(sheet, {6, 6}, glyph.data(), {5, 4}, {1, 1}, {2, 2});
	for (int y = 0; y < 6; y++) {
		for (int x = 0; x < 6; x++) {
			bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
			EXPECT_EQ(sheet[(size_t(5 - y) * 6 + size_t(x)) * 4 + 3], inside ? 255 : 0) << x << "," << y;
		}
	}
	// Past the sheet's edge nothing is written either (ASan watches).
	zin::gfx::internal::blit_to_sheet(sheet, {6, 6}, glyph.data(), {5, 4}, {4, 4}, {5, 4});
	// Pixel (5, 5) is in the bottom row, which is stored first, hence 5 - 5. It shows that the
	// part that fits was still written.
	EXPECT_EQ(sheet[(size_t(5 - 5) * 6 + 5) * 4 + 3], 255);
}

TEST_F(TTF_Test, GlyphsFillASheetThenStartTheNext)
{
	TTF font(font_name, 12, 128);
	const int h = font.get_height();
	TTF_Font *reference = TTF_OpenFont(dejavu, 12);
	EXPECT_EQ(h, TTF_FontHeight(reference));
	TTF_CloseFont(reference);
	Glyph_Cells cells(h, 128);
	ASSERT_GT(cells.per_row, 1);
	// One more distinct code point than a sheet holds.
	std::string text;
	// The bound is inclusive on purpose: capacity() + 1 distinct code points, starting at 'A',
	// force exactly one glyph onto a second sheet.
	for (int i = 0; i <= cells.capacity(); i++) {
		text += zin::util::utf8_char_to_string(uint32_t(0x41 + i));
	}
	ASSERT_TRUE(font.cache_glyphs(text));
	EXPECT_EQ(font.get_sheet_count(), 2);
	EXPECT_EQ(font.get_sheet(0).size, (Size<int>{128, 128}));
	auto *first = font.get_glyph(0x41);
	// Cells are handed out in the order of the text, row by row, so index per_row + 1 is the
	// second cell of the second row.
	auto *kth = font.get_glyph(uint32_t(0x41 + cells.per_row + 1));
	auto *last = font.get_glyph(uint32_t(0x41 + cells.capacity()));
	ASSERT_TRUE(first && kth && last);
	EXPECT_EQ((Point<int>{first->x, first->y}), (Point<int>{1, 1}));
	EXPECT_EQ((Point<int>{kth->x, kth->y}), cells.position(cells.per_row + 1));
	EXPECT_EQ(last->sheet, 1);
	EXPECT_EQ((Point<int>{last->x, last->y}), (Point<int>{1, 1}));
	EXPECT_EQ(first->h, h);

	// Every glyph's ink lies inside its own rectangle; the rest of the sheet stays clear.
	int inside = 0;
	// Stops before the last code point, which is on sheet 1; the rectangles added up here all
	// belong to sheet 0.
	for (int i = 0; i < cells.capacity(); i++) {
		auto *g = font.get_glyph(uint32_t(0x41 + i));
		inside += opaque_pixels(font, 0, {g->x, g->y, g->w, g->h});
	}
	EXPECT_GT(inside, 0);
	// Equality proves both halves at once: ink outside the rectangles would make the whole sheet's
	// count larger, and ink shared by overlapping rectangles would be counted twice and make the
	// sum larger.
	EXPECT_EQ(opaque_pixels(font, 0, {0, 0, 128, 128}), inside);

	// Glyph pixels are premultiplied white.
	for (size_t i = 0; i < font.get_sheet(0).pixels.size(); i += 4) {
		const unsigned char *p = &font.get_sheet(0).pixels[i];
		// White multiplied by its alpha equals the alpha, so all four bytes of a pixel must agree.
		ASSERT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << i;
	}

	// Measuring uses the glyphs' advances.
	EXPECT_EQ(font.get_text_width("AB"), font.get_glyph('A')->w + font.get_glyph('B')->w - 1);
}

TEST_F(TTF_Test, ClearCacheRendersAgainIntoAFreshFirstSheet)
{
	TTF font(font_name, 14, 256);
	ASSERT_TRUE(font.cache_glyphs("xy"));
	// A copy, because release_all() below drops the sheet these pixels belong to.
	std::vector<unsigned char> before = font.get_sheet(0).pixels;
	uint32_t revision = font.get_sheet(0).revision;
	EXPECT_EQ(revision, 2u);
	zin::gfx::Font::release_all();
	EXPECT_EQ(font.get_sheet_count(), 0);
	// get_glyph only looks up and does not render, so after a release the text has to go through
	// cache_glyphs again before its glyphs can be used.
	EXPECT_EQ(font.get_glyph('x'), nullptr);
	ASSERT_TRUE(font.cache_glyphs("xy"));
	EXPECT_EQ(font.get_sheet(0).pixels, before);

	// Unsmoothed glyphs are rendered solid: every alpha is 0 or 255.
	font.set_smooth(false);
	// Clearing comes after the mode change, so the next cache_glyphs starts empty and renders both
	// letters in the new mode.
	font.clear_cache();
	ASSERT_TRUE(font.cache_glyphs("xy"));
	// Guards against a blank sheet, which would pass the check for 0 or 255 without a single lit
	// pixel.
	bool any = false;
	for (size_t i = 3; i < font.get_sheet(0).pixels.size(); i += 4) {
		int a = font.get_sheet(0).pixels[i];
		ASSERT_TRUE(a == 0 || a == 255);
		any |= a == 255;
	}
	EXPECT_TRUE(any);
}

TEST_F(TTF_Test, CodePointsAboveTheBasicPlaneKeepAllTheirBits)
{
	// U+10300 is in DejaVu Sans; cut to 16 bits it would be U+0300, a combining accent.
	TTF font(font_name, 16, 256);
	ASSERT_TRUE(font.cache_glyphs(zin::util::utf8_char_to_string(0x10300) + zin::util::utf8_char_to_string(0x300)));
	auto *wide = font.get_glyph(0x10300);
	auto *accent = font.get_glyph(0x300);
	ASSERT_TRUE(wide && accent);
	int a = opaque_pixels(font, 0, {wide->x, wide->y, wide->w, wide->h});
	EXPECT_GT(a, 0);
	// Different widths already prove two different glyphs. The pixel loops run only when the
	// widths match, so the same offsets can be read in both rectangles, and they stop at the first
	// difference.
	bool differ = wide->w != accent->w;
	for (int y = 0; y < wide->h && !differ; y++) {
		for (int x = 0; x < wide->w && !differ; x++) {
			differ = alpha(font, 0, wide->x + x, wide->y + y) != alpha(font, 0, accent->x + x, accent->y + y);
		}
	}
	EXPECT_TRUE(differ);
}

TEST_F(TTF_Test, MissingAndBrokenFilesAndTooSmallSheets)
{
	EXPECT_THROW(TTF("no_such_font.ttf", 12, 512), zin::util::FileNotFoundError);
	try {
		// The font is opened in the constructor, so a temporary is enough; the line after it is
		// reached only if nothing was thrown.
		TTF(broken_name, 12, 512);
		ADD_FAILURE();
	}
	catch (zin::util::LoadError &e) {
		EXPECT_EQ(e.error_message, "Load error: TTF_OpenFontRW failed");
	}
	// Here the font file is good, but a sheet of 64 pixels is too small for glyphs of size 40, and
	// that is reported as a load error too.
	EXPECT_THROW(TTF(font_name, 40, 64), zin::util::LoadError);
}

namespace {

// A glyph image from rows of '#' (lit, white) and '.', and back.
std::vector<unsigned char> glyph_from(const std::vector<std::string> &rows)
{
	std::vector<unsigned char> pixels;
	for (const std::string &row : rows) {
		for (char c : row) {
			const unsigned char v = c == '#' ? 255 : 0;
			pixels.insert(pixels.end(), {v, v, v, v});
		}
	}
	return pixels;
}

// Starts a new string whenever the pixel index is a multiple of w, so w must not be zero. Only
// alpha is looked at, and rows come out in stored order, top first as glyph_from wrote them.
std::vector<std::string> rows_of(const std::vector<unsigned char> &pixels, int w)
{
	std::vector<std::string> rows;
	for (size_t i = 0; i < pixels.size(); i += 4) {
		if ((i / 4) % size_t(w) == 0) {
			rows.emplace_back();
		}
		rows.back() += pixels[i + 3] ? '#' : '.';
	}
	return rows;
}

} // namespace

TEST(Accented_Letters, DecomposeIntoBaseAndMark)
{
	using zin::gfx::internal::Mark;
	struct Case {
		char32_t c;
		char32_t base;
		Mark mark;
	};
	// The last row holds characters that must come back without a mark; 'ñ' is among them, so its
	// tilde is not one of the marks handled.
	const Case cases[] = {
		{U'é', U'e', Mark::ACUTE}, {U'è', U'e', Mark::GRAVE}, {U'ê', U'e', Mark::CIRCUMFLEX}, {U'ë', U'e', Mark::DIAERESIS},
		{U'à', U'a', Mark::GRAVE}, {U'â', U'a', Mark::CIRCUMFLEX}, {U'î', U'i', Mark::CIRCUMFLEX}, {U'ï', U'i', Mark::DIAERESIS},
		{U'ô', U'o', Mark::CIRCUMFLEX}, {U'ù', U'u', Mark::GRAVE}, {U'û', U'u', Mark::CIRCUMFLEX}, {U'ü', U'u', Mark::DIAERESIS},
		{U'ÿ', U'y', Mark::DIAERESIS}, {U'ç', U'c', Mark::CEDILLA}, {U'Ç', U'C', Mark::CEDILLA}, {U'É', U'E', Mark::ACUTE},
		{U'À', U'A', Mark::GRAVE}, {U'Ÿ', U'Y', Mark::DIAERESIS},
		{U'e', 0, Mark::NONE}, {U'-', 0, Mark::NONE}, {U'œ', 0, Mark::NONE}, {U'ñ', 0, Mark::NONE},
	};
	for (const Case &c : cases) {
		const auto got = zin::gfx::internal::decompose_accented(uint32_t(c.c));
		EXPECT_EQ(got.mark, c.mark) << uint32_t(c.c);
		// For characters without a mark only the mark is checked, leaving the returned base open.
		if (c.mark != Mark::NONE) {
			EXPECT_EQ(got.base, uint32_t(c.base)) << uint32_t(c.c);
		}
	}
}

TEST(Accented_Letters, MarksSitOnTheLetterOrAreLeftOutWithoutRoom)
{
	using zin::gfx::internal::Mark;
	struct Case {
		const char *what;
		std::vector<std::string> letter;
		Mark mark;
		// Tells add_mark that the letter carries a dot of its own, which is wiped before the mark
		// is placed.
		bool dotted;
		std::vector<std::string> expected;
	};
	// The main font's shapes: lower case from the third row, capitals from the first.
	const std::vector<std::string> e = {"....", "....", ".#..", "#.#.", "###.", "#...", ".##.", "...."};
	// The dot is in row 0 and the stem starts at row 2. Unless the dot is removed first, the
	// topmost ink is row 0 and no room is left for a mark.
	const std::vector<std::string> i = {".#..", "....", ".#..", ".#..", ".#..", ".#..", ".#..", "...."};
	const std::vector<std::string> c = {"....", "....", ".##.", "#...", "#...", "#...", ".##.", "...."};
	const std::vector<std::string> E = {"###.", "#...", "#...", "##..", "#...", "#...", "###.", "...."};
	// Ink starts at row 4, so a two-row mark fits with air below it: it takes rows 1 and 2 and
	// leaves row 3 empty. On the small e, whose ink starts at row 2, the same mark fills rows 0
	// and 1 and touches the letter.
	const std::vector<std::string> tall = {"....", "....", "....", "....", ".#..", "#.#.", ".#..", "...."};
	// Expected pictures keep the 4 x 8 size, since a mark is drawn into the existing image and
	// never enlarges it. The cedilla is the one mark placed below: the c ends at row 6, so it
	// takes row 7.
	const Case cases[] = {
		{"acute right on top of a small e", e, Mark::ACUTE, false,
			{"..#.", ".#..", ".#..", "#.#.", "###.", "#...", ".##.", "...."}},
		{"grave", e, Mark::GRAVE, false, {"#...", ".#..", ".#..", "#.#.", "###.", "#...", ".##.", "...."}},
		{"circumflex", e, Mark::CIRCUMFLEX, false, {".#..", "#.#.", ".#..", "#.#.", "###.", "#...", ".##.", "...."}},
		{"diaeresis with a row of air", e, Mark::DIAERESIS, false,
			{"#.#.", "....", ".#..", "#.#.", "###.", "#...", ".##.", "...."}},
		{"the dot of an i gives way", i, Mark::CIRCUMFLEX, true,
			{".#..", "#.#.", ".#..", ".#..", ".#..", ".#..", ".#..", "...."}},
		{"an i keeps no dot under a diaeresis", i, Mark::DIAERESIS, true,
			{"#.#.", "....", ".#..", ".#..", ".#..", ".#..", ".#..", "...."}},
		{"cedilla under a c", c, Mark::CEDILLA, false, {"....", "....", ".##.", "#...", "#...", "#...", ".##.", ".#.."}},
		{"a capital filling the line keeps no mark", E, Mark::ACUTE, false, E},
		{"a low letter gets a gap", tall, Mark::ACUTE, false,
			{"....", "..#.", ".#..", "....", ".#..", "#.#.", ".#..", "...."}},
	};
	for (const Case &k : cases) {
		std::vector<unsigned char> pixels = glyph_from(k.letter);
		zin::gfx::internal::add_mark(pixels, {4, 8}, k.mark, k.dotted);
		EXPECT_EQ(rows_of(pixels, 4), k.expected) << k.what;
	}
	// A blank image and a short buffer are left alone.
	std::vector<unsigned char> blank = glyph_from({"....", "...."});
	// With no ink there is no letter top to measure from, so nothing is drawn.
	zin::gfx::internal::add_mark(blank, {4, 2}, Mark::ACUTE, false);
	EXPECT_EQ(rows_of(blank, 4), (std::vector<std::string>{"....", "...."}));
	// Eight bytes are two pixels, while a 4 x 8 image needs 128 bytes; add_mark has to notice this
	// before it touches the buffer.
	std::vector<unsigned char> short_buffer(8, 255);
	zin::gfx::internal::add_mark(short_buffer, {4, 8}, Mark::ACUTE, false);
	EXPECT_EQ(short_buffer, std::vector<unsigned char>(8, 255));
}
