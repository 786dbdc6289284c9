// The engine font: glyph sheet sizes from the screen, and the TrueType, pixel font, no font
// fallbacks.
#include "content/engine_font.h"

#include "content/pixel_font.h"
#include "content/ttf.h"
#include "core/plinth_state.h"
#include "gfx/tga.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
namespace plinth = zin::plinth;

TEST(EngineFont, SheetSizeFromTheScreen)
{
	// The expected sizes fit one rule: the largest power of two not above the shorter side, but at
	// least 512. So 1920x1080 gives 1024 (from 1080), and 1000x300 gives 512 because 300 lies
	// below that minimum.
	struct Case {
		int w, h, size;
	} cases[] = {
		{240, 135, 512}, {1280, 720, 512}, {1920, 1080, 1024}, {2048, 2048, 2048}, {1000, 300, 512},
		{300, 1000, 512}, {1080, 1920, 1024}, {4096, 2160, 2048}, {513, 513, 512}, {1024, 1024, 1024},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(zin::gfx::engine_font_sheet_size({c.w, c.h}), c.size) << c.w << "x" << c.h;
	}
}

TEST(EngineFont, TrueTypeThenThePixelFontThenNone)
{
	ASSERT_EQ(TTF_Init(), 0);
	char *base = SDL_GetBasePath();
	fs::path fonts = fs::path(base) / "data" / "gfx" / "fonts";
	// The path holds its own copy of the string, so SDL's buffer can be released here.
	SDL_free(base);
	fs::create_directories(fonts);
	fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts / "engine_font_test.ttf",
		fs::copy_options::overwrite_existing);
	const std::string name = plinth::font_name;
	const auto screen = plinth::screen_size;
	plinth::screen_size = {1920, 1080};

	plinth::font_name = "engine_font_test.ttf";
	zin::gfx::load_fonts();
	// The cast gives null both for no font and for a font of another class, so one check covers
	// both.
	auto *ttf = dynamic_cast<zin::gfx::TTF *>(plinth::font);
	ASSERT_NE(ttf, nullptr);
	EXPECT_EQ(ttf->get_sheet_size(), 1024);
	// The comparison font has a 512 sheet, not 1024: the height must not depend on the sheet size.
	EXPECT_EQ(ttf->get_height(), zin::gfx::TTF("engine_font_test.ttf", plinth::font_size, 512).get_height());

	// Neither font: none, and the engine goes on.
	plinth::font_name = "engine_font_missing.ttf";
	zin::gfx::reload_fonts();
	EXPECT_EQ(plinth::font, nullptr);

	// The pixel font "font" stands in for a missing TrueType font.
	fs::create_directories(fonts / "font");
	std::vector<unsigned char> pixels(size_t(72 * 14 * 4), 0);
	zin::gfx::save_tga((fonts / "font" / "font.tga").string(), pixels.data(), {72, 14}, true,
		zin::gfx::TGA_Write_Options{.save_rle = false, .save_rgba = true, .save_palettes = false});
	// Each temporary stream closes at the end of its statement, so both files are complete before
	// the reload.
	std::ofstream(fonts / "font" / "info.ini") << "size=10\n";
	std::ofstream(fonts / "font" / "glyphs.utf8") << "a";
	// font_name still names the missing file; only the files just written change the outcome.
	zin::gfx::reload_fonts();
	EXPECT_NE(dynamic_cast<zin::gfx::Pixel_Font *>(plinth::font), nullptr);

	// Fonts have to be gone before TTF_Quit shuts the library down.
	zin::gfx::destroy_fonts();
	EXPECT_EQ(plinth::font, nullptr);
	fs::remove_all(fonts / "font");
	fs::remove(fonts / "engine_font_test.ttf");
	plinth::font_name = name;
	plinth::screen_size = screen;
	TTF_Quit();
}
