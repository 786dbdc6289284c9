// Text drawn for real: a font renderer that uploads glyph sheets as textures and draws the glyphs
// through the vertex cache, and DejaVu Sans text read back from a render target, in its colour and
// inside the box its measurements give.
#include "../gfx/gl_test_support.h"

#include "content/font_renderer.h"
#include "content/ttf.h"
#include "gfx/vertex_cache.h"

#include <SDL2/SDL_ttf.h>

#include <filesystem>

#include <unistd.h>

using namespace zin;
using gl_test::Pixel;
namespace fs = std::filesystem;

namespace {

// A sheet's pixels as a texture, made again whenever the sheet's revision moves on.
struct Sheet_Texture : gfx::Image {
	explicit Sheet_Texture(gfx::Font::Sheet &sheet) : revision(sheet.revision)
	{
		glGenTextures_ptr(1, &record.opengl_texture);
		glBindTexture_ptr(GL_TEXTURE_2D, record.opengl_texture);
		glTexImage2D_ptr(GL_TEXTURE_2D, 0, GL_RGBA, sheet.size.w, sheet.size.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
			sheet.pixels.data());
		glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri_ptr(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		record.size = sheet.size;
		size = sheet.size;
		internal = &record;
		bottom_up = true;
	}
	~Sheet_Texture() override
	{
		internal = nullptr;
		glDeleteTextures_ptr(1, &record.opengl_texture);
	}
	uint32_t revision;
	Internal record;
};

class GL_Font_Renderer : public gfx::Font_Renderer {
public:
	GL_Font_Renderer() { gfx::set_font_renderer(this); }
	~GL_Font_Renderer() override { gfx::set_font_renderer(nullptr); }

	void start_sheet(gfx::Font::Sheet &sheet) override
	{
		auto *texture = static_cast<Sheet_Texture *>(sheet.texture.get());
		if (texture == nullptr || texture->revision != sheet.revision) {
			sheet.texture = std::make_unique<Sheet_Texture>(sheet);
			uploads++;
		}
		gfx::Vertex_Cache::instance()->start(sheet.texture.get());
	}
	void end_sheet(gfx::Font::Sheet &) override { gfx::Vertex_Cache::instance()->end(); }
	void draw_glyph(gfx::Font::Sheet &, util::Rectangle<int> r, SDL_Color tint, util::Point<float> position) override
	{
		SDL_Color colours[4] = {tint, tint, tint, tint};
		gfx::Vertex_Cache::instance()->cache(colours, {float(r.x), float(r.y)}, {float(r.w), float(r.h)}, position,
			{float(r.w), float(r.h)}, 0);
	}

	int uploads = 0;
};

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
	GL_Font_Renderer renderer;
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
	EXPECT_EQ(renderer.uploads, 1);

	// A new glyph changes the sheet, and the next draw uploads it again.
	font.draw({255, 255, 255, 255}, "k", {100, 20});
	EXPECT_EQ(renderer.uploads, 2);
	EXPECT_EQ(target.pixel(0, 0), (Pixel{0, 0, 0, 255}));
	gfx::set_target_backbuffer();
}
