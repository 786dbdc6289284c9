// GIMP palette files: the colour cap, logged syntax errors, comments, the first-line check and
// long lines.
#include "gfx/palette.h"

#include "core/error.h"
#include "core/plinth_state.h"

#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace zin;

namespace {

// Runs gfx::load_palette on small files written for each test and compares the count it answers,
// the lines it logs and the colours it stores. SetUp gives the colour array a marker value,
// write() puts a file where the loader looks for it and notes its name, load() reads it with
// standard output captured, and TearDown removes the noted files. The last test goes through the
// engine's own palette instead and has to put that back itself.
class Palette_Test : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		char *base = SDL_GetBasePath();
		dir = std::filesystem::path(base) / "data" / "gfx" / "palettes";
		SDL_free(base);
		std::filesystem::create_directories(dir);
		plinth::error_level = 2; // information lines reach standard output
		// The marker has alpha 4 while loaded colours are expected with alpha 255, so an entry the
		// loader left alone can be told from one it wrote.
		for (SDL_Color &c : colours) {
			c = SDL_Color{1, 2, 3, 4};
		}
	}
	void TearDown() override
	{
		for (const std::string &name : written) {
			std::filesystem::remove(dir / name);
		}
	}

	void write(const std::string &name, const std::string &text)
	{
		test_support::write_file(dir / name, text);
		written.push_back(name);
	}

	// Loads and answers the count, with the log lines in `log`.
	int load(const std::string &name, int n, std::string &log)
	{
		testing::internal::CaptureStdout();
		int count = -1;
		try {
			count = gfx::load_palette(name, colours, n);
		}
		catch (...) {
			// The capture has to end on this path too: googletest allows one capture of standard
			// output at a time, and the next load() would abort.
			log = testing::internal::GetCapturedStdout();
			throw;
		}
		log = testing::internal::GetCapturedStdout();
		return count;
	}

	std::filesystem::path dir;
	std::vector<std::string> written;
	// Larger than the 256 asked for, so a write past the limit lands in an entry that can be
	// checked.
	SDL_Color colours[300];
};

bool same(const SDL_Color &c, int r, int g, int b, int a = 255)
{
	return c.r == r && c.g == g && c.b == b && c.a == a;
}

} // namespace

TEST_F(Palette_Test, StopsAtTheLimitAndLogsLinesThatAreNoColours)
{
	std::string text = "GIMP Palette\nName: test\nColumns: 16\n  # a comment\n";
	// Offers 300 colours with spaces and tabs mixed and a name after the numbers. The 44 beyond
	// the limit must not be logged either.
	for (int i = 0; i < 300; i++) {
		text += std::to_string(i) + " " + std::to_string(i * 2) + "\t" + std::to_string(i % 7) + "\tcolour\n";
	}
	write("big_test.gpl", text);
	std::string log;
	EXPECT_EQ(load("big_test.gpl", 256, log), 256);
	EXPECT_EQ(log,
		"Syntax error on line 2 of gfx/palettes/big_test.gpl.\n"
		"Syntax error on line 3 of gfx/palettes/big_test.gpl.\n");
	EXPECT_TRUE(same(colours[0], 0, 0, 0));
	// Values keep their low eight bits.
	EXPECT_TRUE(same(colours[200], 200, 144, 4));
	// 255 * 2 = 510, which keeps 510 - 256 = 254, and 255 % 7 = 3.
	EXPECT_TRUE(same(colours[255], 255, 254, 3));
	EXPECT_TRUE(same(colours[256], 1, 2, 3, 4));
}

TEST_F(Palette_Test, FewerColoursThanAskedLeaveTheRestAlone)
{
	// Covers text after the signature, CRLF line ends, -1 and 256 wrapping to 255 and 0, a blank
	// line that counts as an error, and a last line without a line end.
	write("short_test.gpl", "GIMP Palette and more\r\n-1 256 7\r\n\r\n10 20 30");
	std::string log;
	EXPECT_EQ(load("short_test.gpl", 256, log), 2);
	EXPECT_EQ(log, "Syntax error on line 3 of gfx/palettes/short_test.gpl.\n");
	EXPECT_TRUE(same(colours[0], 255, 0, 7));
	EXPECT_TRUE(same(colours[1], 10, 20, 30));
	EXPECT_TRUE(same(colours[2], 1, 2, 3, 4));
}

TEST_F(Palette_Test, ALongLineGoesOnAsTheNextLine)
{
	// 1,000 bytes of spaces, then the numbers: the first piece is an error, the rest a colour.
	write("long_test.gpl", "GIMP Palette\n" + std::string(1000, ' ') + "4 5 6\n");
	std::string log;
	EXPECT_EQ(load("long_test.gpl", 10, log), 1);
	// One error means that the remaining spaces and the numbers were read together; pieces of half
	// the spaces or less would log more lines.
	EXPECT_EQ(log, "Syntax error on line 2 of gfx/palettes/long_test.gpl.\n");
	EXPECT_TRUE(same(colours[0], 4, 5, 6));
}

TEST_F(Palette_Test, RefusesOtherFiles)
{
	// The small p is the one difference from the accepted signature, so the comparison must heed
	// case.
	write("bad_test.gpl", "GIMP palette\n1 2 3\n");
	write("empty_test.gpl", "");
	std::string log;
	for (const char *name : {"bad_test.gpl", "empty_test.gpl"}) {
		try {
			load(name, 256, log);
			ADD_FAILURE() << name << " was read";
		}
		catch (const util::LoadError &e) {
			EXPECT_EQ(e.error_message, std::string("Load error: not a GIMP palette: gfx/palettes/") + name);
		}
	}
	EXPECT_THROW(load("missing_test.gpl", 256, log), util::FileNotFoundError);
	// The refused file also holds 1 2 3, so it is alpha 4 that shows nothing was stored.
	EXPECT_TRUE(same(colours[0], 1, 2, 3, 4));
}

TEST_F(Palette_Test, TheDefaultPaletteFillsTheEnginePaletteAndLeavesItsSizeToTheCaller)
{
	SDL_Color saved[256];
	std::copy(std::begin(plinth::palette), std::end(plinth::palette), saved);
	const int saved_size = plinth::palette_size;
	// Entry 2 is the first one after the two colours in the file, and must survive the load.
	plinth::palette[2] = SDL_Color{9, 9, 9, 9};
	write("palette.gpl", "GIMP Palette\n255 0 255\n1 2 3\n");
	EXPECT_EQ(gfx::load_default_palette(), 2);
	EXPECT_TRUE(same(plinth::palette[1], 1, 2, 3));
	EXPECT_TRUE(same(plinth::palette[2], 9, 9, 9, 9));
	EXPECT_EQ(plinth::palette_size, saved_size);
	std::copy(std::begin(saved), std::end(saved), plinth::palette);
}
