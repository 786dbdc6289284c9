// The data the build lays beside the program: every file the game names is there and has the
// form the game reads it in.
#include "words/audio_device.h"

#include "support/test_env.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>
#include <bzlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace lexiflip;
using namespace test_support;

namespace {

// Opens the game's data files from the build's data folder and checks the contents, not just that
// they exist. The screen pictures carry .jpg and .png names but are bzip2 data holding raw pixels,
// 320 by 480 with four bytes each, so they are unpacked here by hand. The other images and the
// font go through Allegro, and the sounds through the game's own Audio_Device. The shared Allegro
// set-up runs once, before the first test.
const std::filesystem::path data_dir = LEXIFLIP_DIR;

class Lexiflip_Data : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		// The system has to be installed before the add-ons, and the font add-on before the TTF
		// one that builds on it.
		ASSERT_TRUE(al_install_system(ALLEGRO_VERSION_INT, nullptr));
		al_init_image_addon();
		al_init_font_addon();
		al_init_ttf_addon();
		// Memory bitmaps need no display, and none is created here.
		al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
	}
};

} // namespace

TEST_F(Lexiflip_Data, PackedScreensHoldExactlyOneWindowOfPixels)
{
	for (const char *name : {"title1.jpg", "title2.png", "type1.jpg", "type2.png", "game1.jpg", "game2.png", "score.jpg", "options1.jpg", "options2.png",
	                         "scores1.jpg", "scores2.png", "help1.jpg", "help2.png", "scoring1.jpg", "scoring2.png"}) {
		std::string packed = read_file(data_dir / "small" / name);
		// One byte more than a picture needs: a slightly oversized one then unpacks and fails the
		// size check below with its real size, instead of stopping with a full buffer.
		std::string raw(320 * 480 * 4 + 1, '\0');
		// Goes in as the buffer's capacity and comes back as the number of bytes unpacked.
		unsigned size = unsigned(raw.size());
		ASSERT_EQ(BZ2_bzBuffToBuffDecompress(raw.data(), &size, packed.data(), unsigned(packed.size()), 0, 0), BZ_OK) << name;
		EXPECT_EQ(size, 320u * 480u * 4u) << name;
		// A 2 in the file name marks an overlay, as in title2.png.
		bool overlay = std::string(name).find('2') != std::string::npos;
		// Backgrounds are opaque; overlays are mostly see-through.
		size_t clear = 0;
		// Starts at 3 and steps by 4 to visit each pixel's alpha byte.
		for (size_t i = 3; i < size; i += 4) {
			clear += raw[i] == 0;
		}
		if (overlay) {
			// More than half of the 153600 pixels, that is over 76800, must be fully transparent.
			EXPECT_GT(clear, size / 4 / 2) << name;
		} else {
			EXPECT_EQ(clear, 0u) << name;
		}
	}
}

// A button's label stands inside the white ring round its face, on every screen picture that
// draws one: no core of a letter (pure white) lies on the ring or beyond it.
TEST_F(Lexiflip_Data, EveryButtonsLabelStandsInsideItsRing)
{
	struct Button {
		const char *name;
		int x, y, w, h;
	};
	const struct {
		const char *picture;
		std::vector<Button> buttons;
	} pictures[] = {
		{"title2.png", {{"Play", 128, 254, 77, 46}, {"Help", 128, 304, 79, 46}, {"Options", 124, 362, 84, 48}, {"Scores", 109, 415, 117, 48}}},
		{"type2.png", {{"Local", 125, 268, 85, 50}, {"Internet", 103, 330, 127, 54}, {"Back", 132, 408, 73, 45}}},
		{"options2.png", {{"Back", 132, 408, 72, 40}}},
		{"scores1.jpg", {{"Back", 133, 409, 71, 45}}},
		{"help1.jpg", {{"Back", 209, 416, 84, 52}}},
		{"scoring1.jpg", {{"Back", 47, 387, 98, 59}, {"Help", 171, 389, 101, 58}}},
	};
	// The ring is three pixels wide, drawn just inside the button's rectangle.
	constexpr int ring = 3, around = 10;
	for (const auto &p : pictures) {
		std::string packed = read_file(data_dir / "small" / p.picture);
		std::string raw(320 * 480 * 4, '\0');
		unsigned size = unsigned(raw.size());
		ASSERT_EQ(BZ2_bzBuffToBuffDecompress(raw.data(), &size, packed.data(), unsigned(packed.size()), 0, 0), BZ_OK) << p.picture;
		// Near-white from 250 up counts, but only at full alpha, so soft half-transparent edges
		// are ignored. Rows are 320 pixels of four bytes.
		auto letter_core = [&](int x, int y) {
			const auto *px = reinterpret_cast<const unsigned char *>(raw.data()) + (size_t(y) * 320 + size_t(x)) * 4;
			return px[0] >= 250 && px[1] >= 250 && px[2] >= 250 && px[3] == 255;
		};
		// Tests all buttons of the picture, because search areas reach into neighbours: Play's
		// runs down to y 309, while Help's face starts at 307, and Help's letters must not count
		// against Play.
		auto inside_a_face = [&](int x, int y) {
			for (const Button &b : p.buttons) {
				// For Play at x 128 and width 77 the face spans x 131 to 201, leaving out three
				// ring pixels on each side.
				if (x >= b.x + ring && x < b.x + b.w - ring && y >= b.y + ring && y < b.y + b.h - ring) {
					return true;
				}
			}
			return false;
		};
		for (const Button &b : p.buttons) {
			int inside = 0, outside = 0;
			// Clamped to the picture, since letter_core does no range check and would read outside
			// the pixel data.
			for (int y = std::max(0, b.y - around); y < std::min(480, b.y + b.h + around); y++) {
				for (int x = std::max(0, b.x - around); x < std::min(320, b.x + b.w + around); x++) {
					if (!letter_core(x, y)) {
						continue;
					}
					(inside_a_face(x, y) ? inside : outside)++;
				}
			}
			// Without this a blank button or a misplaced rectangle would pass, having no white
			// pixels outside either.
			EXPECT_GT(inside, 20) << p.picture << ": " << b.name << " has a label";
			EXPECT_EQ(outside, 0) << p.picture << ": " << b.name << "'s label crosses its ring";
		}
	}
}

TEST_F(Lexiflip_Data, ImagesAndTheFontLoadWithTheSizesTheGameUses)
{
	struct Image {
		std::string path;
		// Lower bounds only: a larger picture passes.
		int min_w, min_h;
	} images[] = {{"small/icon48.png", 48, 48}, {"small/box_with_text.png", 40, 40}, {"small/numbers.png", 81, 88},
	              {"small/on.png", 20, 20},     {"small/off.png", 20, 20},          {"small/continue.png", 40, 20},
	              {"smiley2.png", 600, 400}};
	for (const auto &image : images) {
		ALLEGRO_BITMAP *b = al_load_bitmap((data_dir / image.path).c_str());
		// Must stop the test here, because the size calls below need a valid bitmap.
		ASSERT_NE(b, nullptr) << image.path;
		EXPECT_GE(al_get_bitmap_width(b), image.min_w) << image.path;
		EXPECT_GE(al_get_bitmap_height(b), image.min_h) << image.path;
		al_destroy_bitmap(b);
	}
	ALLEGRO_BITMAP *on = al_load_bitmap((data_dir / "small/on.png").c_str());
	ALLEGRO_BITMAP *off = al_load_bitmap((data_dir / "small/off.png").c_str());
	EXPECT_EQ(al_get_bitmap_height(on), al_get_bitmap_height(off)); // they share one row
	al_destroy_bitmap(on);
	al_destroy_bitmap(off);

	ALLEGRO_FONT *font = al_load_ttf_font((data_dir / "hasty_pudding.ttf").c_str(), 32, 0);
	ASSERT_NE(font, nullptr);
	// Five of the widest letter fit left of the table's score column.
	EXPECT_LT(al_get_text_width(font, "WWWWW"), 160 - 10);
	al_destroy_font(font);
}

TEST_F(Lexiflip_Data, SoundsDecodeWhereThereIsAnAudioOutput)
{
	std::unique_ptr<Audio_Device> audio = open_allegro_audio();
	// A null device means no output could be opened, which says nothing about the files, so the
	// test is skipped, not failed.
	if (!audio) {
		GTEST_SKIP() << "no audio output on this machine";
	}
	for (const char *name : {"click.wav", "error.wav"}) {
		int sample = audio->load_sample((data_dir / name).string());
		// Handles are numbers from 0 up and a negative one means failure; stopping here keeps a
		// bad handle out of the next call.
		ASSERT_GE(sample, 0) << name;
		int playback = audio->create_playback(sample);
		ASSERT_GE(playback, 0);
		audio->restart(playback);
		// Asked straight after the restart, while even a short sound should still be running.
		EXPECT_TRUE(audio->is_playing(playback)) << name;
	}
	int stream = audio->open_stream((data_dir / "puzzle.ogg").string());
	ASSERT_GE(stream, 0);
	audio->play_stream(stream);
	audio->stop_stream(stream);
	audio->close_stream(stream);
}
