// Icon and cursor surfaces: rows turned top first, the icon sizes tried in order, and errors that
// only log.
#include "gfx/window_images.h"

#include "core/plinth_state.h"
#include "gfx/tga.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace zin;

namespace {

// Checks the loaders that turn TGA files and raw pixel rows into SDL surfaces. The tests write
// icons of chosen sizes below the data directory next to the program, which is found here through
// SDL, and then look at the size, the pixels and the captured log of what was loaded. Pixel data
// goes in with the bottom row first and must come out with the top row first. The returned
// surfaces belong to the caller, so the tests free them.
std::filesystem::path data_dir()
{
	char *base = SDL_GetBasePath();
	std::filesystem::path dir = std::filesystem::path(base) / "data";
	SDL_free(base);
	return dir;
}

// A w x w opaque image whose bottom-left pixel has red `tag`.
void write_icon(const std::string &name, int w, unsigned char tag)
{
	// White and opaque throughout; the first byte is then the red of the first pixel, which lies
	// in the bottom row.
	std::vector<unsigned char> pixels(size_t(w) * size_t(w) * 4, 255);
	pixels[0] = tag;
	std::filesystem::path path = data_dir() / "gfx/images/misc" / name;
	std::filesystem::create_directories(path.parent_path());
	gfx::save_tga(path.string(), pixels.data(), {w, w}, false, {.save_rgba = true});
}

uint32_t pixel_at(SDL_Surface *s, int x, int y)
{
	uint32_t p;
	// Copies the four bytes instead of casting the pointer, which keeps clear of alignment and
	// aliasing trouble. The result compares directly with SDL_MapRGBA for the same format.
	std::memcpy(&p, static_cast<unsigned char *>(s->pixels) + y * s->pitch + x * 4, 4);
	return p;
}

} // namespace

TEST(Window_Images, SurfacesHoldTheTopRowFirst)
{
	// Bottom row red, top row translucent blue; straight from the buffer, no premultiplying.
	const unsigned char pixels[] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 200, 100, 0, 0, 200, 100};
	SDL_Surface *s = gfx::surface_from_pixels(pixels, {2, 2});
	ASSERT_TRUE(s);
	EXPECT_EQ(s->format->format, uint32_t(SDL_PIXELFORMAT_RGBA32));
	// Row 0 of the surface is the second half of the buffer. The blue stays 200 at alpha 100;
	// premultiplied it would be about 78.
	EXPECT_EQ(pixel_at(s, 1, 0), SDL_MapRGBA(s->format, 0, 0, 200, 100));
	EXPECT_EQ(pixel_at(s, 0, 1), SDL_MapRGBA(s->format, 255, 0, 0, 255));
	SDL_FreeSurface(s);
}

TEST(Window_Images, TheIconIsTheLargestSizeFoundAndNeedsTheSmallOne)
{
	std::filesystem::path misc = data_dir() / "gfx/images/misc";
	// Starts from an empty directory, because an icon left by an earlier run would make the first
	// load succeed.
	std::filesystem::remove_all(misc);
	test_support::Scoped_Value level(plinth::error_level, 2);

	testing::internal::CaptureStdout();
	EXPECT_EQ(gfx::load_window_icon(), nullptr);
	std::string log = testing::internal::GetCapturedStdout();
	EXPECT_NE(log.find("icon16.tga"), std::string::npos) << log;

	write_icon("icon16.tga", 16, 16);
	testing::internal::CaptureStdout();
	SDL_Surface *icon = gfx::load_window_icon();
	// Larger sizes that are absent are no error: with the small icon present, nothing is logged.
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	ASSERT_TRUE(icon);
	EXPECT_EQ(icon->w, 16);
	SDL_FreeSurface(icon);

	// A broken file counts as missing; 32 beats 24.
	write_icon("icon24.tga", 24, 24);
	write_icon("icon32.tga", 32, 32);
	test_support::write_file(misc / "icon48.tga", "not an image");
	icon = gfx::load_window_icon();
	ASSERT_TRUE(icon);
	// The broken 48 is passed over and the next smaller size is taken, not the 16.
	EXPECT_EQ(icon->w, 32);
	// The bottom-left pixel carries the tag, so its red of 32 proves which file was loaded and
	// that the rows were turned.
	EXPECT_EQ(pixel_at(icon, 0, 31), SDL_MapRGBA(icon->format, 32, 255, 255, 255));
	SDL_FreeSurface(icon);
	std::filesystem::remove_all(misc);
}

TEST(Window_Images, TheCursorHotSpotScalesWithTheCursor)
{
	// Both coordinates are multiplied by the factor: 3 * 3 = 9 and 5 * 3 = 15.
	EXPECT_EQ(gfx::scaled_cursor_hotspot({3, 5}, 1), util::Point<int>(3, 5));
	EXPECT_EQ(gfx::scaled_cursor_hotspot({3, 5}, 3), util::Point<int>(9, 15));
}

TEST(Window_Images, AMissingCursorIsLoggedAndGivesNull)
{
	test_support::Scoped_Value level(plinth::error_level, 2);
	testing::internal::CaptureStdout();
	// Expects that no cursor image lies in the data directory when this test runs.
	EXPECT_EQ(gfx::load_mouse_cursor(), nullptr);
	std::string log = testing::internal::GetCapturedStdout();
	EXPECT_NE(log.find("File not found:"), std::string::npos) << log;
	EXPECT_NE(log.find("mouse_cursor.tga"), std::string::npos) << log;
}
