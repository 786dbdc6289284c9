// Text drawn for real through the glyph renderer and image drawer that video installs: DejaVu Sans
// text read back from a render target, in its colour and inside the box its measurements give,
// with sheets uploaded again when they change or the device goes away, and extra glyph images.
#include "content/font_renderer.h"
#include "content/ttf.h"
#include "gfx/image.h"

#include "support/gl.h"

#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include <unistd.h>

using namespace zin;
using gl_test::Pixel;
namespace fs = std::filesystem;

namespace {

class Text_GL : public gl_test::Video_Suite {
protected:
	static void SetUpTestSuite()
	{
		gl_test::Video_Suite::SetUpTestSuite();
		char *base = SDL_GetBasePath();
		fonts = fs::path(base) / "data" / "gfx" / "fonts";
		SDL_free(base);
		fs::create_directories(fonts);
		fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts / name,
			fs::copy_options::overwrite_existing);
	}
	static void TearDownTestSuite()
	{
		fs::remove(fonts / name);
		gl_test::Video_Suite::TearDownTestSuite();
	}
	static inline fs::path fonts;
	static inline const std::string name = "text_gl_" + std::to_string(getpid()) + ".ttf";
};

} // namespace

TEST_F(Text_GL, ColouredTextLandsWhereItIsMeasured)
{
	gfx::TTF font(name, 16, 256);
	gl_test::Target target(200, 60);
	gfx::set_target_image(&target.image);
	gfx::clear({0, 0, 0, 255});

	const std::string text = "H|e0i";
	plinth::palette[0xe0] = {0, 0, 255, 255};
	const int w = font.get_text_width(text);
	const int h = font.get_height();
	font.draw({255, 0, 0, 255}, text, {20, 20});
	const int split = 20 + font.get_glyph('H')->w;

	// Every lit pixel lies in the measured box (one pixel up, as drawn); 'H' is red, 'i' blue (the
	// glyphs' stems are nearly fully covered).
	int red = 0, blue = 0;
	for (int y = 0; y < 60; y++) {
		for (int x = 0; x < 200; x++) {
			Pixel p = target.pixel(x, y);
			if (p.r == 0 && p.g == 0 && p.b == 0) {
				continue;
			}
			EXPECT_TRUE(x >= 20 && x <= 20 + w && y >= 19 && y < 19 + h) << x << "," << y;
			EXPECT_EQ(p.g, 0);
			if (x < split) {
				EXPECT_EQ(p.b, 0) << x << "," << y;
				red += p.r > 200;
			}
			else {
				EXPECT_EQ(p.r, 0) << x << "," << y;
				blue += p.b > 200;
			}
		}
	}
	EXPECT_GT(red, 10);
	EXPECT_GT(blue, 3);

	// The sheet is uploaded once, and again when a new glyph changes it: the new glyph shows.
	gfx::Font::Sheet &sheet = font.get_sheet(0);
	gfx::Image *uploaded = sheet.texture.get();
	ASSERT_NE(uploaded, nullptr);
	font.draw({255, 0, 0, 255}, text, {20, 40});
	EXPECT_EQ(sheet.texture.get(), uploaded);
	font.draw({255, 255, 255, 255}, "k", {100, 20});
	int white = 0;
	for (int y = 15; y < 40; y++) {
		for (int x = 95; x < 120; x++) {
			Pixel p = target.pixel(x, y);
			white += p.r > 200 && p.g > 200 && p.b > 200;
		}
	}
	EXPECT_GT(white, 5);
	EXPECT_EQ(target.pixel(0, 0), (Pixel{0, 0, 0, 255}));
	gfx::set_target_backbuffer();
}

TEST_F(Text_GL, GlyphsComeBackAfterTheDeviceGoes)
{
	gfx::TTF font(name, 16, 256);
	gl_test::Target target(60, 30);
	gfx::set_target_image(&target.image);
	gfx::clear({0, 0, 0, 255});
	font.draw({255, 255, 255, 255}, "I", {10, 5});
	gfx::Font::release_all();
	EXPECT_EQ(font.get_sheet_count(), 0);
	gfx::clear({0, 0, 0, 255});
	font.draw({0, 255, 0, 255}, "I", {10, 5});
	int lit = 0;
	for (int y = 0; y < 30; y++) {
		for (int x = 0; x < 60; x++) {
			lit += target.pixel(x, y) == Pixel{0, 255, 0, 255};
		}
	}
	EXPECT_GT(lit, 5);
	gfx::set_target_backbuffer();
}

TEST_F(Text_GL, ExtraGlyphImagesDrawThroughTheImageDrawer)
{
	gfx::TTF font(name, 16, 256);
	std::vector<unsigned char> red(4 * 4 * 4, 255);
	for (size_t i = 0; i < red.size(); i += 4) {
		red[i + 1] = red[i + 2] = 0;
	}
	gfx::Image glyph(red.data(), {4, 4});
	font.add_extra_glyph(1, &glyph);
	gl_test::Target target(40, 30);
	gfx::set_target_image(&target.image);
	gfx::clear({0, 0, 0, 255});
	// White tints nothing; the glyph follows the pen past the 'A', one pixel up like the text.
	font.draw({255, 255, 255, 255}, "A@01", {8, 6});
	const int x = 8 + font.get_glyph('A')->w;
	EXPECT_EQ(target.pixel(x, 5), (Pixel{255, 0, 0, 255}));
	EXPECT_EQ(target.pixel(x + 3, 8), (Pixel{255, 0, 0, 255}));
	EXPECT_EQ(target.pixel(x + 4, 7), (Pixel{0, 0, 0, 255}));
	EXPECT_EQ(target.pixel(x + 3, 9), (Pixel{0, 0, 0, 255}));
	gfx::set_target_backbuffer();
}
