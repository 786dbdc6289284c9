// TGA writing: palette and true-colour files read back to the pixels saved, the run-length
// packets a row of equal pixels becomes, colours missing from the palette, and failed saves.
#include "gfx/tga.h"

#include "core/error.h"
#include "core/plinth_state.h"

#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace zin;
using Bytes = std::vector<unsigned char>;

namespace {

// Each test saves an image into its own temporary folder, then compares either the raw file bytes
// or the pixels that gfx::read_tga returns. SetUp rewrites the shared plinth::palette before every
// test, so a test may change an entry and the next one still starts from the same colours.
class TGA_Write : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		// Entry 0 is the colour key, so transparent pixels come back transparent.
		for (int i = 0; i < 256; i++) {
			// The red channel alone keeps these entries distinct, so a pixel colour leads back to
			// one index. Blue wraps at 256: entry 200 gets 1400 - 1280 = 120.
			plinth::palette[i] = SDL_Color{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 255};
		}
		// This stays distinct from entry 255, which is 255, 0, 249, by its blue channel only.
		plinth::palette[0] = SDL_Color{255, 0, 255, 255};
	}

	// Gives the RGBA pixel that should survive a save and a read. Index 0 yields four zeros, not
	// the key colour, because the key is read back as a clear pixel.
	static Bytes palette_pixel(int index)
	{
		if (index == 0) {
			return {0, 0, 0, 0};
		}
		const SDL_Color &c = plinth::palette[index];
		return {c.r, c.g, c.b, 255};
	}

	std::string path(const char *name) const { return (dir.path() / name).string(); }

	// Unsigned bytes matter here: a packet header such as 131 could be negative as a plain char
	// and would not equal the expected number.
	Bytes file_bytes(const std::string &p) const
	{
		std::string s = test_support::read_file(p);
		return Bytes(s.begin(), s.end());
	}

	Bytes read_back(const std::string &p, util::Size<int> expected_size) const
	{
		util::Size<int> size;
		// Premultiplying is turned off so that the colour of a translucent pixel comes back as
		// saved, not scaled by its alpha.
		auto pixels = gfx::read_tga(p, size, nullptr, nullptr, nullptr, nullptr, true, {.premultiply_alpha = false});
		EXPECT_EQ(size, expected_size);
		return Bytes(pixels.get(), pixels.get() + size_t(size.w) * size_t(size.h) * 4);
	}

	test_support::Temp_Dir dir;
};

} // namespace

TEST_F(TGA_Write, PaletteImagesReadBackIdentically)
{
	// Widths around the 128-pixel packet limit, with runs, single pixels and raw stretches that
	// must stop at each row's end.
	for (int width : {1, 2, 5, 128, 129, 300}) {
		for (bool rle : {false, true}) {
			SCOPED_TRACE(testing::Message() << "width " << width << " rle " << rle);
			const util::Size<int> size(width, 3);
			Bytes pixels;
			for (int i = 0; i < width * 3; i++) {
				// Seven pixels of index 5 alternate with fourteen mixed ones: i = 7 to 13 gives 7,
				// 0, 9, 10, 0, 0, 2. Since i runs on across rows, equal pixels can straddle a
				// row's end: at width 5, all of row 0 and two pixels of row 1 share index 5.
				int index = (i / 7) % 3 == 0 ? 5 : (i % 4 == 0 ? 0 : i % 11);
				Bytes p = palette_pixel(index);
				pixels.insert(pixels.end(), p.begin(), p.end());
			}
			gfx::save_tga(path("p.tga"), pixels.data(), size, false, {.save_rle = rle});
			Bytes file = file_bytes(path("p.tga"));
			// Byte 2 is the image type: 1 for plain palette data, 9 for its run-length form. Byte
			// 16 is the bits per pixel, 8 for one index.
			EXPECT_EQ(file[2], rle ? 9 : 1);
			EXPECT_EQ(file[16], 8);
			EXPECT_EQ(read_back(path("p.tga"), size), pixels);
		}
	}
}

TEST_F(TGA_Write, TrueColourKeepsEveryChannel)
{
	const util::Size<int> size(3, 2);
	// Alpha takes the values 4, 255, 0 and 128, and one clear pixel has the colour 9, 9, 9, which
	// must survive although it is invisible.
	Bytes pixels{1, 2, 3, 4, 250, 0, 0, 255, 9, 9, 9, 0, 7, 6, 5, 128, 0, 0, 0, 0, 255, 255, 255, 255};
	gfx::save_tga(path("t.tga"), pixels.data(), size, false, {.save_rgba = true});
	Bytes file = file_bytes(path("t.tga"));
	// An 18-byte header and six pixels of four bytes, so neither a palette nor anything after the
	// pixels is written.
	EXPECT_EQ(file.size(), 18u + 24u);
	EXPECT_EQ(file[2], 2);
	EXPECT_EQ(file[16], 32);
	EXPECT_EQ(file[17], 8);
	EXPECT_EQ(read_back(path("t.tga"), size), pixels);
}

TEST_F(TGA_Write, TranslucencyForcesTrueColour)
{
	Bytes pixels{10, 20, 30, 100};
	// The true argument overrules both options: the file has 32-bit pixels despite save_rgba being
	// false, and type 2 shows that save_rle is ignored too.
	gfx::save_tga(path("t.tga"), pixels.data(), {1, 1}, true, {.save_rle = true, .save_rgba = false});
	Bytes file = file_bytes(path("t.tga"));
	EXPECT_EQ(file[1], 0);
	EXPECT_EQ(file[2], 2);
	EXPECT_EQ(file[16], 32);
	// Pixels are stored as blue, green, red, alpha, so 10, 20, 30, 100 becomes 30, 20, 10, 100.
	EXPECT_EQ(Bytes(file.begin() + 18, file.end()), (Bytes{30, 20, 10, 100}));
}

TEST_F(TGA_Write, FourEqualPixelsARowBecomeOneRunPacketEach)
{
	Bytes pixels;
	for (int i = 0; i < 8; i++) {
		Bytes p = palette_pixel(i < 4 ? 3 : 200);
		pixels.insert(pixels.end(), p.begin(), p.end());
	}
	// Without the palette the header still declares a colour map, but with length 0, so the
	// packets start right after the 18 header bytes.
	gfx::save_tga(path("r.tga"), pixels.data(), {4, 2}, false, {.save_rle = true, .save_palettes = false});
	Bytes file = file_bytes(path("r.tga"));
	EXPECT_EQ(file[1], 1);
	EXPECT_EQ(file[5] | file[6] << 8, 0);
	EXPECT_EQ(file[7], 24);
	// A run header is 128 plus the count less one: 128 + 3 = 131 for four pixels, followed by the
	// one index they share.
	EXPECT_EQ(Bytes(file.begin() + 18, file.end()), (Bytes{131, 3, 131, 200}));
}

TEST_F(TGA_Write, RowsLongerThanAPacketSplitEvery128Pixels)
{
	// A row of 300 equal pixels, then a row of 300 alternating ones: three run packets, then
	// three raw packets, each of at most 128 pixels.
	const int width = 300;
	Bytes pixels;
	for (int i = 0; i < 2 * width; i++) {
		Bytes p = palette_pixel(i < width ? 3 : 4 + i % 2);
		pixels.insert(pixels.end(), p.begin(), p.end());
	}
	gfx::save_tga(path("long.tga"), pixels.data(), {width, 2}, false, {.save_rle = true});
	// 300 pixels split into 128 + 128 + 44, and each header holds the count less one, hence 127,
	// 127 and 43.
	Bytes expected{128 + 127, 3, 128 + 127, 3, 128 + 43, 3};
	for (int start = 0; start < width; start += 128) {
		const int count = std::min(128, width - start);
		// A raw header has no 128 added, and one index per pixel follows it: 127 comes before 128
		// indices, 43 before the last 44.
		expected.push_back(uint8_t(count - 1));
		for (int k = 0; k < count; k++) {
			expected.push_back(uint8_t(4 + (start + k) % 2));
		}
	}
	Bytes file = file_bytes(path("long.tga"));
	// Skips the 18-byte header and the palette, 256 entries of three bytes.
	EXPECT_EQ(Bytes(file.begin() + 18 + 768, file.end()), expected);
	EXPECT_EQ(read_back(path("long.tga"), {width, 2}), pixels);
}

TEST_F(TGA_Write, ClearPixelsNeverJoinARunOfOpaqueBlack)
{
	// Gives entry 1 the same red, green and blue as a clear pixel, so only alpha can tell the two
	// apart.
	plinth::palette[1] = SDL_Color{0, 0, 0, 255};
	Bytes pixels{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0};
	gfx::save_tga(path("k.tga"), pixels.data(), {5, 1}, false, {.save_rle = true});
	Bytes file = file_bytes(path("k.tga"));
	// Two clear pixels make the run 129, 0 and two black ones the run 129, 1. The last clear pixel
	// is a raw packet of one: header 0, index 0.
	EXPECT_EQ(Bytes(file.begin() + 18 + 768, file.end()), (Bytes{129, 0, 129, 1, 0, 0}));
	EXPECT_EQ(read_back(path("k.tga"), {5, 1}), pixels);
}

TEST_F(TGA_Write, ThePaletteGoesInAsBlueGreenRed)
{
	Bytes pixels = palette_pixel(1);
	gfx::save_tga(path("p.tga"), pixels.data(), {1, 1}, false, {});
	Bytes file = file_bytes(path("p.tga"));
	// An assertion that stops the test, because the checks below index into the file at fixed
	// offsets.
	ASSERT_EQ(file.size(), 18u + 768u + 1u);
	EXPECT_EQ(file[5] | file[6] << 8, 256);
	// Entry 1 starts three bytes into the palette. Its colour is 1, 254, 7, stored in reverse.
	EXPECT_EQ(Bytes(file.begin() + 18 + 3, file.begin() + 18 + 6), (Bytes{7, 254, 1}));
	EXPECT_EQ(file.back(), 1);
}

TEST_F(TGA_Write, AColourMissingFromThePaletteIsLoggedAndWrittenAsIndexZero)
{
	plinth::error_level = 1;
	Bytes pixels{1, 2, 3, 255, /* transparent: index 0 without a message */ 1, 2, 3, 0};
	testing::internal::CaptureStdout();
	gfx::save_tga(path("m.tga"), pixels.data(), {2, 1}, false, {.save_palettes = false});
	std::string out = testing::internal::GetCapturedStdout();
	// The exact match also proves that the clear pixel, which has the same missing colour, adds no
	// second message.
	EXPECT_EQ(out, "Error: colour 1,2,3 not found!\n");
	Bytes file = file_bytes(path("m.tga"));
	EXPECT_EQ(Bytes(file.begin() + 18, file.end()), (Bytes{0, 0}));
}

TEST_F(TGA_Write, FailedSavesThrowAndLeaveTheOldFile)
{
	Bytes pixels = palette_pixel(4);
	// Turns the outcome into text, so that a save which wrongly succeeds shows up as "(saved)" and
	// fails the comparison.
	auto message_of = [&](const std::string &p, const unsigned char *data, util::Size<int> size) {
		try {
			gfx::save_tga(p, data, size, false, {});
		}
		catch (const util::Error &e) {
			return e.error_message;
		}
		return std::string("(saved)");
	};
	EXPECT_EQ(message_of(path("n.tga"), nullptr, {1, 1}), "No pixel data to save");
	EXPECT_EQ(message_of(path("n.tga"), pixels.data(), {0, 1}), "Can't save an image of 0x1 pixels");
	std::string no_dir = path("missing/n.tga");
	EXPECT_EQ(message_of(no_dir, pixels.data(), {1, 1}), "Couldn't open " + no_dir + " for writing");

	// A folder in the file's place cannot be replaced: the half-made file goes and the folder stays.
	std::filesystem::create_directory(path("busy.tga"));
	// With a file inside, the folder is not empty, so the last check can show that its contents
	// were left alone.
	test_support::write_file(path("busy.tga") + "/keep", "x");
	EXPECT_EQ(message_of(path("busy.tga"), pixels.data(), {1, 1}), "Write error writing to " + path("busy.tga"));
	EXPECT_FALSE(std::filesystem::exists(path("busy.tga") + ".part"));
	EXPECT_EQ(test_support::read_file(path("busy.tga") + "/keep"), "x");
}
