// Bramblet's fonts as the game opens them (8 pixels, solid glyphs, normal hinting): each draws
// every character of the English and French tables (codes left out), and no two characters of a
// font draw alike, so s and f, a and o, O and 0, l, 1 and I each keep a picture of their own; only
// accents ink a glyph's top row; and each draws every glyph of its drawing in data/bramblet/fonts
// pixel for pixel. A failure names the font and the characters.
#include "bramblet_data.h"
#include "font_source.h"

#include "content/font.h"
#include "content/ttf.h"
#include "core/utf8.h"

#include "support/font.h"
#include "support/test_env.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

using namespace zin;
using namespace bramblet_data;

namespace {

std::string describe(uint32_t c)
{
	char code[16];
	std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
	return std::string(code) + " '" + util::utf8_char_to_string(c) + "'";
}

// Every character the game's tables show, with their colour, break and inline-glyph codes taken
// out as the fonts' drawing takes them out.
std::set<uint32_t> characters_shown()
{
	std::set<uint32_t> shown;
	for (const std::string table : {"text/English.utf8", "text/French.utf8"}) {
		const auto entries = entries_of(test_support::read_file(data_path(table)));
		EXPECT_FALSE(entries.empty()) << table;
		for (const auto &[id, text] : entries) {
			const std::string plain = gfx::Font::strip_codes(text, true, true, true);
			int offset = 0;
			while (offset < int(plain.size())) {
				if (const uint32_t c = util::utf8_char_next(plain, offset)) {
					shown.insert(c);
				}
			}
		}
	}
	return shown;
}

// A glyph as the game renders it: its size and which of its pixels are lit.
std::string picture_of(TTF_Font *font, uint32_t c)
{
	const std::vector<std::string> rows = font_test::solid_glyph(font, c);
	if (rows.empty()) {
		return "";
	}
	std::string picture = std::to_string(rows[0].size()) + "x" + std::to_string(rows.size()) + ":";
	for (const std::string &row : rows) {
		picture += row;
	}
	return picture;
}

// The drawing each built font is made from.
const std::map<std::string, std::string> sources = {
	{"font.ttf", "regular.txt"}, {"bold.ttf", "bold.txt"}, {"multi.ttf", "bold.txt"}};

TTF_Font *open_font(const std::string &name)
{
	const std::string path = data_path("gfx/fonts/" + name).string();
	TTF_Font *font = TTF_OpenFont(path.c_str(), 8);
	EXPECT_NE(font, nullptr) << path << ": " << TTF_GetError();
	if (font) {
		TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
	}
	return font;
}

class Bramblet_Fonts : public testing::Test {
protected:
	void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
	void TearDown() override { TTF_Quit(); }
};

} // namespace

TEST_F(Bramblet_Fonts, EachFontDrawsEveryCharacterOfBothLanguagesAndNoTwoAlike)
{
	std::set<uint32_t> characters = characters_shown();
	ASSERT_TRUE(characters.count(U'é') && characters.count(U'ç') && characters.count(U'É'))
		<< "the French table's accented letters are among the characters checked";
	// Every letter and digit, whether a text uses it today or not.
	for (uint32_t c = '0'; c <= 'z'; c++) {
		if (std::isalnum(int(c))) {
			characters.insert(c);
		}
	}
	for (const std::string &name : fonts) {
		TTF_Font *font = open_font(name);
		ASSERT_NE(font, nullptr);
		std::map<std::string, uint32_t> drawn;
		for (uint32_t c : characters) {
			if (!TTF_GlyphIsProvided32(font, c)) {
				ADD_FAILURE() << name << " has no glyph for " << describe(c);
				continue;
			}
			const std::string picture = picture_of(font, c);
			ASSERT_FALSE(picture.empty()) << name << " cannot render " << describe(c);
			auto [earlier, fresh] = drawn.emplace(picture, c);
			EXPECT_TRUE(fresh) << name << " draws " << describe(c) << " as it draws " << describe(earlier->second);
		}
		TTF_CloseFont(font);
	}
}

// A line of text is drawn from a pixel above the place it is given, and the screens place texts
// right under frame lines: that top row is left to accents, so no other letter crosses the line.
TEST_F(Bramblet_Fonts, OnlyAccentsInkTheTopRow)
{
	const std::set<uint32_t> characters = characters_shown();
	for (const std::string &name : fonts) {
		TTF_Font *font = open_font(name);
		ASSERT_NE(font, nullptr);
		for (uint32_t c : characters) {
			if (gfx::internal::decompose_accented(c).mark != gfx::internal::Mark::NONE) {
				continue;
			}
			const std::vector<std::string> rows = font_test::solid_glyph(font, c);
			ASSERT_FALSE(rows.empty()) << name << " cannot render " << describe(c);
			EXPECT_EQ(rows[0].find('#'), std::string::npos) << name << " inks the top row of " << describe(c);
		}
		TTF_CloseFont(font);
	}
}

TEST_F(Bramblet_Fonts, EachFontDrawsItsDrawingPixelForPixel)
{
	ASSERT_EQ(sources.size(), fonts.size());
	for (const std::string &name : fonts) {
		const std::string source_path = std::string(BRAMBLET_FONT_SOURCES) + "/" + sources.at(name);
		const tools::Font_Source source =
			tools::read_font_source(test_support::read_file(source_path), source_path);
		TTF_Font *font = open_font(name);
		ASSERT_NE(font, nullptr);
		EXPECT_EQ(TTF_FontHeight(font), source.height()) << name;
		for (const tools::Font_Glyph &g : source.glyphs) {
			std::string expected = std::to_string(source.advance(g)) + "x" + std::to_string(source.height()) + ":";
			for (const std::string &row : g.rows) {
				expected += row + std::string(size_t(source.spacing), '.');
			}
			EXPECT_EQ(picture_of(font, g.code), expected) << name << " " << describe(g.code);
		}
		TTF_CloseFont(font);
	}
}
