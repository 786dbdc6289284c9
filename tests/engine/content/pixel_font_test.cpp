// Pixel fonts from a sheet generated here: the grid, widths measured from alpha, the "info.ini"
// rules, oversized glyph lists and narrow sheets, and the folder read from the data files.
#include "content/pixel_font.h"

#include "core/error.h"
#include "gfx/image.h"
#include "gfx/tga.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using zin::gfx::Pixel_Font;
using zin::util::Point;
using zin::util::Size;
namespace fs = std::filesystem;

namespace {

// A clear RGBA sheet, bottom row first, with opaque pixels set by top-down coordinates.
struct Sheet {
	Size<int> size;
	std::vector<unsigned char> pixels;

	explicit Sheet(Size<int> size) : size(size), pixels(size_t(size.w) * size_t(size.h) * 4, 0) {}
	void set(int x, int y)
	{
		unsigned char *p = &pixels[(size_t(size.h - 1 - y) * size_t(size.w) + size_t(x)) * 4];
		p[0] = p[1] = p[2] = p[3] = 255;
	}
};

// Size 8: cells 60 x 12, the glyph of cell i at (60 * column + 2, 12 * row + 2).
Point<int> cell8(int i, int columns)
{
	return {60 * (i % columns) + 2, 12 * (i / columns) + 2};
}

} // namespace

TEST(PixelFont, InfoRules)
{
	struct Case {
		std::string info;
		int size;
	} cases[] = {
		{"", 10},
		{"size=8", 8},
		{"  size =  12  \nname=x\n", 12},
		{"name=x\nsize=7\n", 7},
		{"name=x\n\nsize=8\n", 10}, // an empty line ends the reading
		{"sizes=8", 10},
		{"size=abc", 0},
		{"size=+6px", 6},
		{"size=-3", -3},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(zin::gfx::internal::pixel_font_size(c.info), c.size) << c.info;
	}
}

TEST(PixelFont, GridAndMeasuredWidths)
{
	Sheet sheet({600, 40});
	const int columns = 10;
	// Glyph 0 'a': ink at column offsets 0 and 5; glyph 1 'b': ink only at offset 0; glyph 2
	// ' ': full of ink; glyph 3 'c': nothing; glyph 4 'd': ink at 2s - 1 = 15 and beyond.
	Point<int> a = cell8(0, columns), b = cell8(1, columns), sp = cell8(2, columns), d = cell8(4, columns);
	sheet.set(a.x, a.y);
	sheet.set(a.x + 5, a.y + 7);
	sheet.set(b.x, b.y + 3);
	for (int x = 0; x < 16; x++) {
		sheet.set(sp.x + x, sp.y);
	}
	sheet.set(d.x + 15, d.y + 2);
	sheet.set(d.x + 16, d.y + 2);
	// Ink just below the glyph's rows is not its own.
	sheet.set(b.x + 9, b.y + 8);

	Pixel_Font font(sheet.size, sheet.pixels, "size=8\n", "ab cdefghijklm");
	EXPECT_EQ(font.get_height(), 8);
	EXPECT_EQ(font.get_cell_width(), 16);
	struct Case {
		uint32_t c;
		int w;
	} cases[] = {{'a', 7}, {'b', 2}, {' ', 4}, {'c', 2}, {'d', 17}};
	for (const Case &c : cases) {
		ASSERT_NE(font.get_glyph(c.c), nullptr) << char(c.c);
		EXPECT_EQ(font.get_glyph(c.c)->w, c.w) << char(c.c);
	}
	// Cell 12 ('l') on the second row.
	const auto *m = font.get_glyph('l');
	ASSERT_NE(m, nullptr);
	EXPECT_EQ((Point<int>{m->x, m->y}), (Point<int>{122, 14}));
	EXPECT_EQ(m->h, 8);
	EXPECT_EQ(m->sheet, 0);
	EXPECT_EQ(font.get_sheet_count(), 1);
	EXPECT_EQ(font.get_sheet(0).pixels, sheet.pixels);
	EXPECT_EQ(font.get_text_width("ab"), 8);

	// Pixel fonts keep their sheets when the device goes, but not the textures made from them.
	font.get_sheet(0).texture = std::make_unique<zin::gfx::Image>();
	zin::gfx::Font::release_all();
	EXPECT_EQ(font.get_sheet_count(), 1);
	EXPECT_EQ(font.get_sheet(0).texture, nullptr);
}

TEST(PixelFont, DefaultSizeDuplicatesAndLongLists)
{
	// Size 10: cells 72 x 14, two columns and three rows. The list repeats 'x' and runs far past
	// the sheet; characters without a cell on it get no glyph.
	Sheet sheet({144, 42});
	sheet.set(72 + 2 + 3, 2); // ink in cell 1, the first 'x'
	Pixel_Font font(sheet.size, sheet.pixels, "other=1", "yxzwxq" + std::string(500, 'r') + "\xE2\x82\xAC");
	EXPECT_EQ(font.get_height(), 10);
	const auto *x = font.get_glyph('x');
	ASSERT_NE(x, nullptr);
	EXPECT_EQ((Point<int>{x->x, x->y}), (Point<int>{2, 30})); // the later cell, 4
	EXPECT_EQ(x->w, 2);
	EXPECT_EQ(font.get_glyph('q')->x, 74);
	EXPECT_EQ(font.get_glyph('r'), nullptr);
	EXPECT_EQ(font.get_glyph(0x20AC), nullptr);
}

TEST(PixelFont, SheetsWithoutRoomForACellAreRefused)
{
	Sheet narrow({71, 20});
	EXPECT_THROW(Pixel_Font(narrow.size, narrow.pixels, "", "a"), zin::util::LoadError);
	EXPECT_THROW(Pixel_Font(narrow.size, narrow.pixels, "size=-5", "a"), zin::util::LoadError);
	EXPECT_THROW(Pixel_Font(narrow.size, narrow.pixels, "size=99999999999", "a"), zin::util::LoadError);
	// Size 0 has cells 12 pixels wide, and every glyph is 2 wide.
	Pixel_Font zero(narrow.size, narrow.pixels, "size=0", "ab");
	EXPECT_EQ(zero.get_glyph('b')->w, 2);
	EXPECT_EQ(zero.get_glyph('b')->x, 14);
}

TEST(PixelFont, ReadsItsFolderFromTheData)
{
	char *base = SDL_GetBasePath();
	fs::path dir = fs::path(base) / "data" / "gfx" / "fonts" / "pixel_font_test";
	SDL_free(base);
	fs::create_directories(dir);
	Sheet sheet({120, 12});
	sheet.set(60 + 2 + 4, 2 + 7);
	zin::gfx::save_tga((dir / "font.tga").string(), sheet.pixels.data(), sheet.size, true,
		zin::gfx::TGA_Write_Options{.save_rle = false, .save_rgba = true, .save_palettes = false});
	std::ofstream(dir / "info.ini") << "size=8\n";
	std::ofstream(dir / "glyphs.utf8") << "i\xC3\xA9";

	Pixel_Font font("pixel_font_test");
	ASSERT_NE(font.get_glyph(0xE9), nullptr);
	EXPECT_EQ(font.get_glyph(0xE9)->w, 6);
	EXPECT_EQ(font.get_glyph('i')->w, 2);
	EXPECT_TRUE(font.cache_glyphs("anything"));
	EXPECT_EQ(zin::gfx::Font::get_loaded_fonts().back(), &font);

	fs::remove(dir / "glyphs.utf8");
	EXPECT_THROW(Pixel_Font("pixel_font_test"), zin::util::FileNotFoundError);
	EXPECT_THROW(Pixel_Font("no_such_pixel_font"), zin::util::FileNotFoundError);
	fs::remove_all(dir);
}
