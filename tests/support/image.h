// Image helpers of the tests: pictures described top row first, TGA fixtures written into the
// data folder beside the test program (where the engine reads its data), and a render target
// whose read-back is indexed from the top.
#pragma once

#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/tga.h"

#include "support/gl.h"
#include "support/test_env.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace image_test {

using gl_test::Pixel;

// A picture in the engine convention (bottom row stored first), set and read from the top.
struct Picture {
	Picture(int w, int h) : size(w, h), rgba(size_t(w) * size_t(h) * 4, 0) {}
	Picture(int w, int h, const std::function<Pixel(int, int)> &colour) : Picture(w, h)
	{
		for (int y = 0; y < h; y++) {
			for (int x = 0; x < w; x++) {
				set(x, y, colour(x, y));
			}
		}
	}
	Picture(const unsigned char *pixels, zin::util::Size<int> s)
		: size(s), rgba(pixels, pixels + size_t(s.w) * size_t(s.h) * 4)
	{
	}

	size_t at(int x, int y) const { return (size_t(size.h - 1 - y) * size_t(size.w) + size_t(x)) * 4; }
	Pixel get(int x, int y) const
	{
		const size_t i = at(x, y);
		return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
	}
	void set(int x, int y, Pixel p)
	{
		const size_t i = at(x, y);
		rgba[i] = (unsigned char)p.r;
		rgba[i + 1] = (unsigned char)p.g;
		rgba[i + 2] = (unsigned char)p.b;
		rgba[i + 3] = (unsigned char)p.a;
	}

	zin::util::Size<int> size;
	std::vector<unsigned char> rgba;
};

// Opaque and different at every position of a small picture.
inline Pixel gradient(int x, int y)
{
	return {40 * x + 10, 40 * y + 10, 200, 255};
}

// The data folder beside the test program.
inline std::filesystem::path data_dir()
{
	char *base = SDL_GetBasePath();
	std::filesystem::path dir = std::filesystem::path(base) / "data";
	SDL_free(base);
	return dir;
}

// Writes the picture as a 32-bit TGA file at `path`.
inline void write_tga(const std::filesystem::path &path, const Picture &picture)
{
	std::filesystem::create_directories(path.parent_path());
	zin::gfx::save_tga(path.string(), picture.rgba.data(), picture.size, true, {false, true, false});
}

// The engine font, DejaVu Sans from the system's fonts, at data/gfx/fonts/font.ttf where video start
// reads it. The tests of one program, each in its own process, lay it out as others read it: it is
// replaced whole.
inline void write_engine_font()
{
	test_support::write_file(data_dir() / "gfx" / "fonts" / "font.ttf",
		test_support::read_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
}

// The running test's own folder name: the tests of one program run side by side, each in its
// own process, over the same data folder.
inline std::string test_folder()
{
	const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
	return std::string(info->test_suite_name()) + "." + info->name();
}

// Data files written by a test and removed with it.
class Data_Files {
public:
	~Data_Files()
	{
		for (const auto &path : written) {
			std::filesystem::remove(path);
		}
	}
	// `name` is relative to the data folder.
	void write(const std::string &name, const Picture &picture)
	{
		write_tga(data_dir() / name, picture);
		written.push_back(data_dir() / name);
	}
	// A file at a fixed name that tests running side by side write with the same content: it is
	// replaced whole (never seen half-written) and left in place.
	void write_shared(const std::string &name, const Picture &picture) { write_tga(data_dir() / name, picture); }

private:
	std::vector<std::filesystem::path> written;
};

// A blank render target that the test draws into and reads back whole.
class Canvas {
public:
	Canvas(int w, int h) : image(new zin::gfx::Image(zin::util::Size<int>(w, h))) {}
	~Canvas()
	{
		if (zin::gfx::get_target_image() == image.get()) {
			zin::gfx::set_target_backbuffer();
		}
	}
	void begin()
	{
		zin::gfx::set_target_image(image.get());
		zin::gfx::clear(SDL_Color{0, 0, 0, 0});
	}
	Picture read()
	{
		zin::gfx::set_target_backbuffer();
		std::unique_ptr<unsigned char[]> pixels(zin::gfx::Image::read_texture(image.get()));
		return Picture(pixels.get(), image->size);
	}

	std::unique_ptr<zin::gfx::Image> image;
};

} // namespace image_test
