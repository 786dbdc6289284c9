// The image description reader: shapes and art land on the right pixels (y from the top), palettes
// and indexed images read back through the engine's readers, and mistakes name their line.
#include "image_source.h"

#include "core/error.h"
#include "core/plinth_state.h"
#include "gfx/palette.h"
#include "gfx/tga.h"

#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace zin;
using RGBA = std::array<unsigned char, 4>;

namespace {

class Image_Source : public test_support::Plinth_Test {
protected:

	std::vector<std::string> build(const std::string &text)
	{
		return tools::build_images(text, "src.txt", dir.path());
	}

	// Reads an image back and answers a picture lookup with y counted from the top.
	struct Picture {
		util::Size<int> size;
		std::unique_ptr<unsigned char[]> pixels;
		RGBA at(int x, int y) const
		{
			const unsigned char *p = pixels.get() + (size_t(size.h - 1 - y) * size_t(size.w) + size_t(x)) * 4;
			return {p[0], p[1], p[2], p[3]};
		}
	};
	Picture read(const std::string &file)
	{
		Picture p;
		p.pixels = gfx::read_tga((dir.path() / file).string(), p.size, nullptr, nullptr, nullptr, nullptr, true,
			{.premultiply_alpha = false});
		EXPECT_TRUE(p.pixels) << file;
		return p;
	}

	std::string error_of(const std::string &text)
	{
		try {
			build(text);
		}
		catch (const util::Error &e) {
			return e.error_message;
		}
		return "(built)";
	}

	test_support::Temp_Dir dir;
};

const RGBA clear{0, 0, 0, 0}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};

} // namespace

TEST_F(Image_Source, ShapesLandWhereTheySay)
{
	auto files = build(
		"# shapes\n"
		"image a/shapes.tga 8 6\n"
		"fill #00000000\n"
		"rect 1 1 2 2 #ff0000\n"
		"frame 4 0 4 3 #0000ff\n"
		"line 0 5 7 5 #0000ff\n"
		"disc 6 4 0 #ff0000\n"
		"rect 7 0 9 9 #00ff0080\n");
	EXPECT_EQ(files, std::vector<std::string>{"a/shapes.tga"});
	Picture p = read("a/shapes.tga");
	ASSERT_EQ(p.size, util::Size<int>(8, 6));
	EXPECT_EQ(p.at(0, 0), clear);
	EXPECT_EQ(p.at(1, 1), red);
	EXPECT_EQ(p.at(2, 2), red);
	EXPECT_EQ(p.at(3, 3), clear);
	EXPECT_EQ(p.at(4, 0), blue);
	EXPECT_EQ(p.at(4, 2), blue);
	EXPECT_EQ(p.at(5, 1), clear); // inside the frame
	EXPECT_EQ(p.at(3, 5), blue);
	EXPECT_EQ(p.at(6, 4), red);
	// The clipped translucent rectangle makes the file 32-bit.
	EXPECT_EQ(p.at(7, 1), (RGBA{0, 255, 0, 128}));
}

TEST_F(Image_Source, ArtAndPalettesReadBackThroughTheEngine)
{
	auto files = build(
		"palette pal/test.gpl Test\n"
		"colour 255 0 255 key\n"
		"colour 10 20 30 ink\n"
		"colour 200 100 50 paper\n"
		"image art.tga 4 3 rle\n"
		"key . clear\n"
		"key i ink\n"
		"key p paper\n"
		"art 0 0\n"
		"iiii\n"
		".pp.\n"
		"end\n"
		"art 3 2\n"
		"ip\n"
		"end\n");
	EXPECT_EQ(files, (std::vector<std::string>{"pal/test.gpl", "art.tga"}));

	std::string bytes = test_support::read_file(dir.path() / "art.tga");
	EXPECT_EQ(bytes[2], 9);
	Picture p = read("art.tga");
	EXPECT_EQ(p.at(0, 0), (RGBA{10, 20, 30, 255}));
	EXPECT_EQ(p.at(0, 1), clear);
	EXPECT_EQ(p.at(1, 1), (RGBA{200, 100, 50, 255}));
	EXPECT_EQ(p.at(0, 2), clear);
	EXPECT_EQ(p.at(3, 2), (RGBA{10, 20, 30, 255}));

	SDL_RWops *file = SDL_RWFromFile((dir.path() / "pal/test.gpl").c_str(), "rb");
	ASSERT_TRUE(file);
	SDL_Color colours[8];
	testing::internal::CaptureStdout();
	int count = gfx::read_palette(file, int(SDL_RWsize(file)), "test.gpl", colours, 8);
	testing::internal::GetCapturedStdout();
	SDL_RWclose(file);
	EXPECT_EQ(count, 3);
	EXPECT_EQ(colours[2].r, 200);
	EXPECT_EQ(colours[2].b, 50);
}

TEST_F(Image_Source, MistakesNameTheirLine)
{
	struct Case {
		std::string text, message;
	} cases[] = {
		{"fill #ff0000\n", "src.txt:1: drawing outside an image"},
		{"image a.tga 0 4\n", "src.txt:1: image sizes run from 1 to 16384"},
		{"image a.tga 2 2\n\nrect 0 0 1\n", "src.txt:3: rect takes 5 values"},
		{"image a.tga 2 2\nfill #ff00zz\n", "src.txt:2: not a colour: #ff00zz"},
		{"image a.tga 2 2\nfill crimson\n", "src.txt:2: not a colour: crimson"},
		{"image a.tga 2 2\nart 0 0\nx\nend\n", "src.txt:3: no key for 'x'"},
		{"image a.tga 2 2\nkey x red\n", "src.txt:2: not a colour: red"},
		{"image a.tga 2 2 indexed\n", "src.txt:1: an indexed image needs a palette before it"},
		{"palette p.gpl\ncolour 1 2 3\nimage a.tga 1 1 indexed\nfill #040506\n",
			"src.txt:4: a.tga: colour 4,5,6 is not in the palette"},
		{"image ../a.tga 1 1\n", "src.txt:1: output names stay inside the output folder: ../a.tga"},
		{"colour 1 2 3\n", "src.txt:1: colour outside a palette"},
		{"palette p.gpl\ncolour 1 2 300\n", "src.txt:2: colour values run from 0 to 255"},
		{"image a.tga 2 2\nart 0 0\n", "src.txt:2: art without end"},
		{"blob\n", "src.txt:1: unknown command blob"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(error_of(c.text), c.message) << c.text;
	}
}
