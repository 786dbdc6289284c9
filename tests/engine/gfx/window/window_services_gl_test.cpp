// What video start reads from the game data: the engine palette, the colour cursor (drawn
// larger through a render target when the cursor scales), the window icon and the engine font,
// whose glyphs and the images of the notification code reach render targets.
#include "core/plinth_state.h"
#include "content/font.h"
#include "gfx/image_drawer.h"
#include "gfx/present.h"
#include "gfx/video_internal.h"
#include "gfx/window_services.h"
#include "gui/gfx_seam.h"

#include "support/image.h"
#include "support/test_env.h"

#include <algorithm>

using namespace zin;
using image_test::Picture;
using gl_test::Pixel;

namespace {

// Writes a small set of game data files, starts video once for the whole suite and checks what the
// start made of them. SetUpTestSuite has to write the files and set the cursor flag before
// start_video, since the palette, cursor, icon and font are loaded there. The tests share that one
// video session, so a flag changed by one is seen by the next unless it is put back. Drawing tests
// render into an image_test::Canvas and read it back, either pixel by pixel or summed up by
// ink_of. The cursor picture gives its six pixels different red and green values, so a flipped or
// shifted copy cannot pass.
const Picture cursor{2, 3, [](int x, int y) { return Pixel{100 * x + 20, 60 * y + 20, 7, y == 2 ? 0 : 255}; }};

class Window_Services : public testing::Test {
protected:
	static void SetUpTestSuite()
	{
		const auto palettes = image_test::data_dir() / "gfx" / "palettes";
		std::filesystem::create_directories(palettes);
		// The comment line between the colours is no entry, so three colours remain and 40 50 60
		// has index 2.
		test_support::write_file(palettes / "palette.gpl", "GIMP Palette\nName: test\n255 0 255\n# key\n1 2 3\n40 50 60\n");
		image_test::write_tga(image_test::data_dir() / "gfx/images/ui/mouse_cursor.tga", cursor);
		image_test::write_tga(image_test::data_dir() / "gfx/images/misc/icon16.tga", Picture(16, 16, image_test::gradient));
		image_test::write_engine_font();
		plinth::scale_mouse_cursor = true;
		// Emptied first, so the three entries found later must come from the file.
		plinth::palette_size = 0;
		ASSERT_TRUE(gl_test::start_video(240, 135, false, 960, 540));
	}
	static void TearDownTestSuite()
	{
		gl_test::stop_video();
		plinth::scale_mouse_cursor = false;
	}

	static Pixel surface_pixel(SDL_Surface *s, int x, int y)
	{
		// Steps by pitch and not by width times 4, because SDL may pad the rows of a surface.
		const auto *p = static_cast<const unsigned char *>(s->pixels) + y * s->pitch + x * 4;
		return {p[0], p[1], p[2], p[3]};
	}
};

TEST_F(Window_Services, TheEnginePaletteIsReadAtStart)
{
	EXPECT_EQ(plinth::palette_size, 3);
	EXPECT_EQ(plinth::palette[2].r, 40);
	EXPECT_EQ(plinth::palette[2].b, 60);
}

TEST_F(Window_Services, TheScaledCursorIsTheImageDrawnLargerTheRightWayUp)
{
	ASSERT_TRUE(gfx::is_custom_cursor_in_use());
	SDL_Surface *surface = gfx::internal::get_mouse_cursor_surface();
	ASSERT_NE(surface, nullptr);
	// The scale of about 4.004 is cut to 4, which makes the 2 x 3 image an 8 x 12 surface.
	const int k = int(plinth::scale);
	ASSERT_EQ(surface->w, 2 * k);
	ASSERT_EQ(surface->h, 3 * k);
	for (int y = 0; y < surface->h; y++) {
		for (int x = 0; x < surface->w; x++) {
			// Whole-number division maps each block of k x k pixels to its source: 5, 9 belongs to
			// pixel 1, 2. Exact equality rules out smoothing between blocks.
			EXPECT_EQ(surface_pixel(surface, x, y), cursor.get(x / k, y / k)) << x << ", " << y;
		}
	}
}

TEST_F(Window_Services, TheUnscaledCursorIsTheFileItself)
{
	// The existing cursor is deleted before the flag changes, and the new one is made after, so
	// that creation sees the new setting.
	gfx::delete_mouse_cursors();
	plinth::scale_mouse_cursor = false;
	gfx::create_mouse_cursors();
	SDL_Surface *surface = gfx::internal::get_mouse_cursor_surface();
	ASSERT_NE(surface, nullptr);
	EXPECT_EQ(surface->w, 2);
	EXPECT_EQ(surface_pixel(surface, 1, 0), cursor.get(1, 0));
	EXPECT_EQ(surface_pixel(surface, 0, 2), cursor.get(0, 2));
}

TEST_F(Window_Services, TheWindowGetsItsIcon)
{
	SDL_Surface *icon = gfx::internal::get_window_icon();
	ASSERT_NE(icon, nullptr);
	EXPECT_EQ(icon->w, 16);
}

// The lit pixels of a canvas: their bounding box and how many are bright.
struct Ink {
	// An empty box to begin with: left and top lie beyond any canvas used here and right and
	// bottom before the first pixel, so the first lit pixel sets all four.
	int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, bright = 0;
};

Ink ink_of(const Picture &p)
{
	Ink ink;
	for (int y = 0; y < p.size.h; y++) {
		for (int x = 0; x < p.size.w; x++) {
			const Pixel px = p.get(x, y);
			if (px.a == 0) {
				continue;
			}
			ink.left = std::min(ink.left, x);
			ink.top = std::min(ink.top, y);
			ink.right = std::max(ink.right, x);
			ink.bottom = std::max(ink.bottom, y);
			// Adds 1 when all three channels are above 200; darker or tinted pixels widen the box
			// without being counted.
			ink.bright += px.r > 200 && px.g > 200 && px.b > 200;
		}
	}
	return ink;
}

TEST_F(Window_Services, TheEngineFontDrawsThroughTheScreensSeam)
{
	ASSERT_NE(plinth::font, nullptr);
	gui::Gfx_Seam &seam = gui::gfx_seam();
	const int w = seam.text_width("Hello");
	const int h = seam.font_height();
	ASSERT_GT(w, 10);
	ASSERT_GT(h, 5);
	image_test::Canvas canvas(100, 40);
	canvas.begin();
	seam.draw_text(plinth::white, "Hello", {10, 10});
	Ink ink = ink_of(canvas.read());
	EXPECT_GT(ink.bright, 10);
	EXPECT_GE(ink.left, 10);
	EXPECT_LE(ink.right, 10 + w);
	// One row above the text position is tolerated, and one column past the measured width in the
	// check before.
	EXPECT_GE(ink.top, 9);
	EXPECT_LT(ink.bottom, 10 + h);

	// The glyph cache goes with the device and comes back with the next draw.
	gfx::internal::handle_lost_device(true, true);
	gfx::internal::handle_found_device(true, true);
	EXPECT_EQ(plinth::font->get_sheet_count(), 0);
	image_test::Canvas again(100, 40);
	again.begin();
	seam.draw_text(plinth::white, "Hello", {10, 10});
	// The same number of bright pixels as before means that the rebuilt glyphs were drawn again in
	// full.
	EXPECT_EQ(ink_of(again.read()).bright, ink.bright);
}

TEST_F(Window_Services, TheFrameRateIsDrawnTopLeftWithTheEngineFont)
{
	image_test::Canvas canvas(60, 40);
	canvas.begin();
	gfx::show_fps = true;
	// The flip draws the counter into the canvas that is bound at the time. The flag is lowered
	// right after it so that later tests draw no counter.
	gfx::flip();
	gfx::show_fps = false;
	Ink ink = ink_of(canvas.read());
	EXPECT_GT(ink.bright, 0);
	EXPECT_LE(ink.left, 1);
	// The bound leaves room for a single digit, since the first count shown is one digit long.
	EXPECT_LT(ink.right, 3 + plinth::font->get_text_width("0") + 1);
	EXPECT_LT(ink.bottom, 3 + plinth::font->get_height());
}

TEST_F(Window_Services, TheImageDrawerDrawsImages)
{
	Picture picture(3, 2, image_test::gradient);
	gfx::Image image(picture.rgba.data(), picture.size, false);
	image_test::Canvas canvas(8, 8);
	canvas.begin();
	gfx::draw_image_tinted(&image, plinth::white, {2, 3});
	// Stretches the top-left source pixel over 0 to 1 by 6 to 7, clear of the unscaled copy at 2
	// to 4 by 3 to 4; the check at 1, 7 reads its far corner.
	gfx::image_drawer().stretch_region_tinted(&image, plinth::white, {0, 0}, {1, 1}, {0, 6}, {2, 2}, 0);
	Picture result = canvas.read();
	EXPECT_EQ(result.get(2, 3), picture.get(0, 0));
	EXPECT_EQ(result.get(4, 4), picture.get(2, 1));
	EXPECT_EQ(result.get(1, 7), picture.get(0, 0));
}

} // namespace
