// Pixel font descriptions and the TrueType files made of them: a small font opened through
// SDL2_ttf at its line height, as the games open theirs, draws exactly the drawn pixels with the
// drawn advances, has the line's ascent and descent and only the characters drawn; and mistakes
// in a description are reported with their line.
#include "font_source.h"

#include "core/error.h"

#include "support/font.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

// Ascent 4 and descent 1 make five rows for each glyph, the fifth lying below the baseline, where
// only j has pixels. Widths run from two columns (') to four (é), and characters are named both
// directly and by a U+ code.
const char *const small_font = R"(# a font of four rows above the baseline and one below
family Test Pixels
style Bold
ascent 4
descent 1
spacing 1
space 2

glyph a
.##
..#
###
###
...
end
glyph j
..#
...
..#
..#
##.
end
glyph é
..#.
.#..
###.
##..
....
end
glyph U+0101
###
.##
#.#
###
...
end
glyph '
.#
.#
..
..
..
end
)";

// Starts SDL_ttf afresh for each test and keeps one font file on disk for it. A test must close
// its font before it ends, because TearDown shuts the library down.
class Font_Source : public testing::Test {
protected:
	void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
	void TearDown() override
	{
		TTF_Quit();
		// A test that never wrote its font is fine here: removing a file that doesn't exist is not
		// an error.
		std::filesystem::remove(path);
	}

	// Makes the TrueType bytes, writes them to `path` and opens that file at the source's full
	// height, 5 for small_font, so that one drawn row becomes one pixel row. Answers null, with
	// the failure already recorded, when SDL_ttf refuses the file; otherwise the caller closes the
	// font.
	TTF_Font *open(const tools::Font_Source &source)
	{
		const std::vector<uint8_t> bytes = tools::truetype_font(source);
		// The stream is a temporary, so the file is flushed and closed by the end of this
		// statement, before SDL_ttf opens it.
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()),
			std::streamsize(bytes.size()));
		TTF_Font *font = TTF_OpenFont(path.c_str(), source.height());
		EXPECT_NE(font, nullptr) << TTF_GetError();
		if (font) {
			TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
		}
		return font;
	}

	// The process id keeps test programs that run at the same time from writing to each other's
	// font.
	std::string path = (std::filesystem::temp_directory_path() /
		("font_source_test_" + std::to_string(::getpid()) + ".ttf")).string();
};

} // namespace

TEST_F(Font_Source, TheFileDrawsEveryGlyphAsDrawnWithItsAdvance)
{
	const tools::Font_Source source = tools::read_font_source(small_font, "small.txt");
	ASSERT_EQ(source.glyphs.size(), 5u);
	EXPECT_EQ(source.family, "Test Pixels");
	EXPECT_TRUE(source.bold());
	// Glyphs keep the order of the description: é is the third and U+0101, read as hexadecimal,
	// the fourth.
	EXPECT_EQ(source.glyphs[2].code, U'é');
	EXPECT_EQ(source.glyphs[3].code, 0x101u);
	TTF_Font *font = open(source);
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(TTF_FontHeight(font), 5);
	EXPECT_EQ(TTF_FontAscent(font), 4);
	// SDL_ttf counts the descent down from the baseline, so one row below it reads as -1.
	EXPECT_EQ(TTF_FontDescent(font), -1);
	EXPECT_STREQ(TTF_FontFaceFamilyName(font), "Test Pixels");
	EXPECT_STREQ(TTF_FontFaceStyleName(font), "Bold");
	for (const tools::Font_Glyph &g : source.glyphs) {
		// The drawing with its spacing: the glyph's picture is as wide as its advance.
		std::vector<std::string> expected = g.rows;
		for (std::string &row : expected) {
			// With spacing 1 the first row of a, ".##", is expected as ".##.", four pixels for an
			// advance of 3 + 1.
			row += std::string(size_t(source.spacing), '.');
		}
		EXPECT_TRUE(TTF_GlyphIsProvided32(font, g.code)) << g.code;
		EXPECT_EQ(font_test::solid_glyph(font, g.code), expected) << "U+" << std::hex << g.code;
		int advance = 0;
		ASSERT_EQ(TTF_GlyphMetrics32(font, g.code, nullptr, nullptr, nullptr, nullptr, &advance), 0);
		EXPECT_EQ(advance, g.width() + 1);
	}
	int space = 0;
	ASSERT_EQ(TTF_GlyphMetrics32(font, ' ', nullptr, nullptr, nullptr, nullptr, &space), 0);
	// No glyph is drawn for the space: its advance is the 2 of the `space` command, with no
	// spacing added.
	EXPECT_EQ(space, 2);
	EXPECT_TRUE(TTF_GlyphIsProvided32(font, ' '));
	// 0xE8 comes directly before é (0xE9), so a character map reaching one code too far would show
	// here.
	for (uint32_t missing : {uint32_t('b'), uint32_t('A'), uint32_t(0xE8)}) {
		EXPECT_FALSE(TTF_GlyphIsProvided32(font, missing)) << missing;
	}
	TTF_CloseFont(font);
}

TEST(Font_Source_Mistakes, AreReportedWithTheirLine)
{
	const std::string head = "family F\nascent 2\ndescent 1\nspace 2\n";
	const struct {
		std::string text;
		std::string said;
	} cases[] = {
		{head + "glyph a\n#\n#\nend\n", "small.txt:8: the glyph from line 5 has 2 rows"},
		{head + "glyph a\n#\n#\n#\n#\nend\n", "small.txt:9: a glyph has ascent + descent rows"},
		{head + "glyph a\n##\n#.\n#\nend\n", "small.txt:8: every row of a glyph is as wide as its first"},
		{head + "glyph a\n#x\n", "small.txt:6: a glyph row holds only"},
		{head + "glyph a\n#\n#\n#\n", "small.txt:8: the glyph from line 5 has no \"end\""},
		{head + "glyph a\n#\n#\n#\nend\nglyph a\n#\n#\n#\nend\n", "small.txt:10: the glyph a is drawn twice"},
		{head + "glyph ab\n", "small.txt:5: glyph takes one character"},
		{head + "glyph U+0020\n", "small.txt:5: glyph takes one character"},
		{"family F\nglyph a\n", "small.txt:2: ascent comes before the first glyph"},
		{head + "ascent many\n", "small.txt:5: ascent must be a whole number"},
		{head + "style Italic\n", "small.txt:5: unknown command or wrong arguments"},
		{"ascent 2\ndescent 1\nspace 2\nglyph a\n#\n#\n#\nend\n", "a font needs a family"},
	};
	for (const auto &c : cases) {
		try {
			tools::read_font_source(c.text, "small.txt");
			ADD_FAILURE() << "accepted:\n" << c.text;
		}
		catch (const zin::util::Error &e) {
			// Only a part of the message has to match, which lets a case leave out the rest of the
			// wording.
			EXPECT_NE(e.error_message.find(c.said), std::string::npos) << e.error_message << "\nfor:\n" << c.text;
		}
	}
}
