// Font helpers of the tests that draw text without a window: a font of fixed glyph widths whose
// glyphs can sit on several sheets, a recorder of everything drawn through the font renderer
// and the image drawer, and the pixels SDL2_ttf lights for a glyph.
#pragma once

#include "content/font.h"
#include "content/font_renderer.h"
#include "gfx/image.h"
#include "gfx/image_drawer.h"

#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace font_test {

using zin::gfx::Font;
using zin::util::Point;
using zin::util::Rectangle;
using zin::util::Size;

// The pixels SDL2_ttf lights for a code point rendered solid, as the engine renders its
// unsmoothed fonts: rows of '#' (lit) and '.', top row first; none when it cannot render it.
inline std::vector<std::string> solid_glyph(TTF_Font *font, uint32_t c)
{
	SDL_Surface *glyph = TTF_RenderGlyph32_Solid(font, c, {255, 255, 255, 255});
	if (glyph == nullptr) {
		return {};
	}
	SDL_Surface *rgba = SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_RGBA32, 0);
	SDL_FreeSurface(glyph);
	std::vector<std::string> rows;
	for (int y = 0; rgba != nullptr && y < rgba->h; y++) {
		const auto *row = static_cast<const uint8_t *>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
		std::string line;
		for (int x = 0; x < rgba->w; x++) {
			line += row[x * 4 + 3] ? '#' : '.';
		}
		rows.push_back(line);
	}
	SDL_FreeSurface(rgba);
	return rows;
}

// Every printable ASCII character has a glyph 6 pixels wide on sheet 0, except the ones given
// otherwise; glyphs for other code points are added with `set_glyph`. `cache_ok` false makes
// `cache_glyphs` fail.
class Fake_Font : public Font {
public:
	explicit Fake_Font(int sheet_count = 1, int line_height = 10)
	{
		height = line_height;
		for (int s = 0; s < sheet_count; s++) {
			sheets.push_back(std::make_unique<Sheet>(Size<int>(64, 64), std::vector<unsigned char>(64 * 64 * 4, 0)));
		}
		for (uint32_t c = 32; c < 127; c++) {
			set_glyph(c, 6);
		}
	}
	~Fake_Font() override { unregister_loaded(); }

	void set_glyph(uint32_t c, int w, int sheet = 0)
	{
		Glyph g;
		g.x = int(c % 8) * 8;
		g.y = int(c / 8 % 8) * 8;
		g.w = w;
		g.h = height;
		g.sheet = sheet;
		glyphs[c] = g;
	}
	void remove_glyph(uint32_t c) { glyphs.erase(c); }

	bool cache_glyphs(const std::string &text) override
	{
		cached.push_back(text);
		register_loaded();
		return cache_ok;
	}
	void clear_cache() override { clears++; }
	int get_height() override { return height; }

	bool cache_ok = true;
	int clears = 0;
	std::vector<std::string> cached;
};

struct Draw {
	enum Kind { start_sheet, end_sheet, glyph, start_batch, end_batch, region, stretch, fill };
	Kind kind = fill;
	const void *target = nullptr; // the sheet or image
	Rectangle<float> source;
	SDL_Color colour{};
	Point<float> position;
	Size<float> size;
};

// A draw of no geometry: a batch or sheet starting or ending.
inline Draw mark(Draw::Kind kind, const void *target)
{
	Draw d;
	d.kind = kind;
	d.target = target;
	return d;
}

inline bool same_colour(SDL_Color a, SDL_Color b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Installed as both the font renderer and the image drawer while it lives.
class Recorder : public zin::gfx::Font_Renderer, public zin::gfx::Image_Drawer {
public:
	Recorder()
	{
		zin::gfx::set_font_renderer(this);
		zin::gfx::set_image_drawer(this);
	}
	~Recorder() override
	{
		zin::gfx::set_font_renderer(nullptr);
		zin::gfx::set_image_drawer(nullptr);
	}

	void start_sheet(Font::Sheet &sheet) override { draws.push_back(mark(Draw::start_sheet, &sheet)); }
	void end_sheet(Font::Sheet &sheet) override { draws.push_back(mark(Draw::end_sheet, &sheet)); }
	void draw_glyph(Font::Sheet &sheet, Rectangle<int> region, SDL_Color tint, Point<float> position) override
	{
		Rectangle<float> source(float(region.x), float(region.y), float(region.w), float(region.h));
		draws.push_back({Draw::glyph, &sheet, source, tint, position, {float(region.w), float(region.h)}});
	}
	void start_batch(zin::gfx::Image *image) override { draws.push_back(mark(Draw::start_batch, image)); }
	void end_batch(zin::gfx::Image *image) override { draws.push_back(mark(Draw::end_batch, image)); }
	void draw_region_tinted(zin::gfx::Image *image, SDL_Color tint, Point<float> sp, Size<float> ss, Point<float> p,
		int) override
	{
		draws.push_back({Draw::region, image, {sp.x, sp.y, ss.w, ss.h}, tint, p, ss});
	}
	void stretch_region_tinted(zin::gfx::Image *image, SDL_Color tint, Point<float> sp, Size<float> ss,
		Point<float> p, Size<float> size, int) override
	{
		draws.push_back({Draw::stretch, image, {sp.x, sp.y, ss.w, ss.h}, tint, p, size});
	}
	void fill_rectangle(SDL_Color colour, Point<float> p, Size<float> size) override
	{
		draws.push_back({Draw::fill, nullptr, {}, colour, p, size});
	}

	std::vector<Draw> of_kind(Draw::Kind kind) const
	{
		std::vector<Draw> result;
		for (const Draw &d : draws) {
			if (d.kind == kind) {
				result.push_back(d);
			}
		}
		return result;
	}

	std::vector<Draw> draws;
};

// An image of a given size that is never drawn for real.
inline std::unique_ptr<zin::gfx::Image> fake_image(int w, int h)
{
	auto image = std::make_unique<zin::gfx::Image>();
	image->size = {w, h};
	return image;
}

} // namespace font_test
