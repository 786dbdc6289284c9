// Packed screen images read into real bitmaps under the test X server (rows top first, whatever
// the lock's pitch), damaged files showing black, and the letter atlas.
#include "words/images.h"

#include "support/test_env.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>
#include <bzlib.h>
#include <gtest/gtest.h>

using namespace lexiflip;
using namespace test_support;

namespace {

class Lexiflip_Images : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, nullptr));
		al_init_font_addon();
		al_init_ttf_addon();
		display = al_create_display(320, 480);
	}
	// The display stays open until the process ends: closing it unloads the graphics driver,
	// whose own allocations would then show up as leaks of an unknown module.
	void SetUp() override
	{
		if (!display) {
			GTEST_SKIP() << "no display";
		}
	}

	static ALLEGRO_DISPLAY *display;
	Temp_Dir dir;

	// A packed 320 x 480 image: the top row red, the bottom row blue, the rest half-transparent
	// green; `cut` keeps only the first half of the stream.
	std::string write_packed(bool cut = false)
	{
		std::string raw;
		for (int y = 0; y < 480; y++) {
			for (int x = 0; x < 320; x++) {
				if (y == 0) {
					raw += std::string{char(255), 0, 0, char(255)};
				} else if (y == 479) {
					raw += std::string{0, 0, char(255), char(255)};
				} else {
					raw += std::string{0, char(200), 0, char(128)};
				}
			}
		}
		std::string packed(raw.size(), '\0');
		unsigned size = unsigned(packed.size());
		EXPECT_EQ(BZ2_bzBuffToBuffCompress(packed.data(), &size, raw.data(), unsigned(raw.size()), 9, 0, 0), BZ_OK);
		packed.resize(cut ? size / 2 : size);
		std::string path = (dir.path() / "title1.jpg").string();
		write_file(path, packed);
		return path;
	}
};

ALLEGRO_DISPLAY *Lexiflip_Images::display = nullptr;

void expect_pixel(ALLEGRO_BITMAP *b, int x, int y, int r, int g, int bl, int a)
{
	unsigned char pr, pg, pb, pa;
	al_unmap_rgba(al_get_pixel(b, x, y), &pr, &pg, &pb, &pa);
	EXPECT_EQ(pr, r) << x << "," << y;
	EXPECT_EQ(pg, g) << x << "," << y;
	EXPECT_EQ(pb, bl) << x << "," << y;
	EXPECT_EQ(pa, a) << x << "," << y;
}

} // namespace

TEST_F(Lexiflip_Images, PackedImageLoadsWithItsRowsInOrderAndStraightAlpha)
{
	ALLEGRO_BITMAP *b = load_packed_screen(write_packed(), 320, 480);
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(al_get_bitmap_width(b), 320);
	EXPECT_EQ(al_get_bitmap_height(b), 480);
	al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
	expect_pixel(b, 0, 0, 255, 0, 0, 255);
	expect_pixel(b, 319, 0, 255, 0, 0, 255);
	expect_pixel(b, 0, 479, 0, 0, 255, 255);
	expect_pixel(b, 160, 240, 0, 200, 0, 128);
	al_unlock_bitmap(b);
	al_destroy_bitmap(b);
}

TEST_F(Lexiflip_Images, MissingShortOrBrokenFilesShowBlack)
{
	ALLEGRO_BITMAP *missing = load_packed_screen((dir.path() / "absent.jpg").string(), 320, 480);
	ASSERT_NE(missing, nullptr);
	expect_pixel(missing, 100, 100, 0, 0, 0, 255);
	al_destroy_bitmap(missing);

	// A stream cut in the middle keeps the rows it has; the rest is black.
	ALLEGRO_BITMAP *cut = load_packed_screen(write_packed(true), 320, 480);
	ASSERT_NE(cut, nullptr);
	expect_pixel(cut, 5, 479, 0, 0, 0, 255);
	al_destroy_bitmap(cut);

	std::string junk_path = (dir.path() / "junk.png").string();
	write_file(junk_path, "this is not bzip2 data at all");
	ALLEGRO_BITMAP *junk = load_packed_screen(junk_path, 320, 480);
	ASSERT_NE(junk, nullptr);
	expect_pixel(junk, 0, 0, 0, 0, 0, 255);
	al_destroy_bitmap(junk);
}

TEST_F(Lexiflip_Images, LetterTilesComeFromTheAtlasAndStrangeLettersDrawAsA)
{
	ALLEGRO_BITMAP *atlas = build_letter_atlas("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf");
	ASSERT_NE(atlas, nullptr);
	auto render = [&](int letter) {
		ALLEGRO_BITMAP *target = al_create_bitmap(60, 60);
		al_set_target_bitmap(target);
		al_clear_to_color(al_map_rgba(0, 0, 0, 0));
		draw_letter_tile(atlas, letter, 30, 30, 1);
		std::string pixels;
		for (int y = 0; y < 60; y++) {
			for (int x = 0; x < 60; x++) {
				unsigned char r, g, b, a;
				al_unmap_rgba(al_get_pixel(target, x, y), &r, &g, &b, &a);
				pixels += char(r > 128 ? 'W' : a > 128 ? 'k' : '.');
			}
		}
		al_set_target_backbuffer(display);
		al_destroy_bitmap(target);
		return pixels;
	};
	std::string a = render('A');
	EXPECT_NE(a.find('W'), std::string::npos);
	EXPECT_NE(a.find('k'), std::string::npos); // the black shadow
	EXPECT_EQ(render(-1), a);
	EXPECT_EQ(render('a'), a);
	EXPECT_NE(render('B'), a);
	al_destroy_bitmap(atlas);
}
