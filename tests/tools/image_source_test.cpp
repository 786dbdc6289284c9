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
#include <map>

using namespace zin;
using RGBA = std::array<unsigned char, 4>;

namespace {

// Builds descriptions into a temporary folder of the test's own and reads the files back through
// the engine, so a test checks what was written to disk and not what the tool held in memory.
class Image_Source : public test_support::Plinth_Test {
protected:

	// Answers the names of the files written, in the order of the description and relative to the
	// folder. Mistakes come out as util::Error, which error_of turns into text.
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
			// The rows lie bottom first in memory, four bytes to a pixel. In a picture 4 wide and
			// 3 high, (0, 0) is row 2 of the buffer, at byte 2 * 4 * 4 = 32. Nothing checks the
			// range, so x and y must lie inside `size`.
			const unsigned char *p = pixels.get() + (size_t(size.h - 1 - y) * size_t(size.w) + size_t(x)) * 4;
			return {p[0], p[1], p[2], p[3]};
		}
	};
	Picture read(const std::string &file)
	{
		Picture p;
		// Premultiplying is turned off so that translucent colours come back as they were
		// described: green at alpha 128 would otherwise lose about half its 255.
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
		// Matches none of the expected messages, so a description that builds by mistake fails its
		// case and shows why.
		return "(built)";
	}

	// Reads a picture as rows of characters, one per pixel: '.' clear, else the key of its colour.
	static std::vector<std::string> rows_of(const Picture &p, const std::map<char, RGBA> &keys)
	{
		std::vector<std::string> rows;
		for (int y = 0; y < p.size.h; y++) {
			std::string row;
			for (int x = 0; x < p.size.w; x++) {
				RGBA c = p.at(x, y);
				// Stays '?' for a visible colour without a key, so an unexpected colour shows up
				// in the rows instead of passing for a known one.
				char k = '?';
				for (const auto &[key, colour] : keys) {
					if (colour == c) {
						k = key;
					}
				}
				// Only the alpha decides what is clear; the colour under a zero alpha is ignored.
				row += c[3] == 0 ? '.' : k;
			}
			rows.push_back(row);
		}
		return rows;
	}

	test_support::Temp_Dir dir;
};

const RGBA clear{0, 0, 0, 0}, red{255, 0, 0, 255}, blue{0, 0, 255, 255};

} // namespace

TEST_F(Image_Source, ShapesLandWhereTheySay)
{
	// The shapes touch each other's edges on purpose of position: the frame covers columns 4 to 7
	// and rows 0 to 2, and the last rectangle, 9 wide from column 7, is cut to that one column. It
	// lies over the frame's right edge, yet (7, 1) reads back as plain green at alpha 128: drawing
	// replaces a pixel and does not blend.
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
	// The 2 by 2 rectangle from (1, 1) ends at (2, 2), so this is the first pixel past its corner.
	EXPECT_EQ(p.at(3, 3), clear);
	EXPECT_EQ(p.at(4, 0), blue);
	EXPECT_EQ(p.at(4, 2), blue);
	EXPECT_EQ(p.at(5, 1), clear); // inside the frame
	EXPECT_EQ(p.at(3, 5), blue);
	// A disc of radius 0 is still one pixel, its centre.
	EXPECT_EQ(p.at(6, 4), red);
	// The clipped translucent rectangle makes the file 32-bit.
	EXPECT_EQ(p.at(7, 1), (RGBA{0, 255, 0, 128}));
}

TEST_F(Image_Source, ArtAndPalettesReadBackThroughTheEngine)
{
	// The second piece of art starts in the last column, so its i lands on (3, 2) and its p falls
	// outside the image and is dropped without an error.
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
	// Byte 2 of a TGA header is the image type, and 9 is colour-mapped with run-length encoding.
	// The description asks only for rle; the palette before it is what the pixels index.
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
	// Keeps anything the palette reader prints out of the test's own output; the captured text is
	// thrown away.
	testing::internal::CaptureStdout();
	int count = gfx::read_palette(file, int(SDL_RWsize(file)), "test.gpl", colours, 8);
	testing::internal::GetCapturedStdout();
	SDL_RWclose(file);
	EXPECT_EQ(count, 3);
	// Entries keep their order, so index 2 is the third colour line, 200 100 50.
	EXPECT_EQ(colours[2].r, 200);
	EXPECT_EQ(colours[2].b, 50);
}

TEST_F(Image_Source, PixelArtShapesDrawTheirExactPixels)
{
	const std::map<char, RGBA> keys{{'r', red}, {'b', blue}};
	// The rows are both the expected picture and the size of the image, so they must not be empty
	// and must be equally wide. In the copy case "r." is flipped to ".r" and laid over "bb": its
	// clear pixel leaves the b, giving "br". In the macro case the dot is drawn at 1, then at 1
	// again from an origin of 2, so it lands in columns 1 and 3.
	struct Case {
		std::string name, commands;
		std::vector<std::string> rows;
	} cases[] = {
		{"dither level 8 is a checkerboard", "dither 0 0 4 2 #ff0000 #0000ff 8\n", {"brbr", "rbrb"}},
		{"gradient runs from all first to all second", "gradient 0 0 2 3 #ff0000 #0000ff\n", {"rr", "rb", "bb"}},
		{"gradient across", "gradient 0 0 3 1 #ff0000 #0000ff across\n", {"rrb"}},
		{"outline takes the four neighbours", "rect 1 1 1 1 #ff0000\noutline #0000ff\n", {".b.", "brb", ".b."}},
		{"outline with corners", "rect 1 1 1 1 #ff0000\noutline #0000ff corners\n", {"bbb", "brb", "bbb"}},
		{"outline stays inside the clip box", "origin 0 0 2 3\nrect 1 1 1 1 #ff0000\noutline #0000ff\n",
			{".b.", "br.", ".b."}},
		{"fill fills the clip box", "origin 1 0 2 1\nfill #ff0000\n", {".rr"}},
		{"flip mirrors in place", "rect 0 0 1 1 #ff0000\nrect 1 0 1 1 #0000ff\nflip 0 0 3 1\n", {".br"}},
		{"mirror copies the left half", "rect 0 0 1 1 #ff0000\nmirror 0 0 3 1\n", {"r.r"}},
		{"copy keeps clear pixels out", "rect 0 0 1 1 #ff0000\nrect 2 0 2 1 #0000ff\ncopy 0 0 2 1 2 0 flipped\n",
			{"r.br"}},
		{"recolour", "fill #ff0000\nrecolour 1 0 2 1 #ff0000 #0000ff\n", {"rbbr"}},
		{"ellipse of radius 0 across is one column", "ellipse 1 1 0 1 #ff0000\n", {".r.", ".r.", ".r."}},
		{"circle is the disc's rim", "circle 2 2 2 #ff0000\n", {"..r..", ".r.r.", "r...r", ".r.r.", "..r.."}},
		{"poly fills between its edges", "poly #ff0000 0 0 3 0 0 3\n", {"rrrr", "rrr.", "rr..", "r..."}},
		{"art scaled up", "key x #ff0000\nkey . clear\nart 0 0 2\nx.\n.x\nend\n", {"rr..", "rr..", "..rr", "..rr"}},
		{"macros replay at an offset, art included",
			"define dot\nkey x #0000ff\nart 0 0\nx\nend\nenddef\ndraw dot 1 0\norigin 2 0\ndraw dot 1 0\n", {".b.b"}},
	};
	for (const Case &c : cases) {
		const int w = int(c.rows[0].size()), h = int(c.rows.size());
		// Each case writes the same file name, so it must be read back before the next one builds.
		build("image t.tga " + std::to_string(w) + " " + std::to_string(h) + "\n" + c.commands);
		EXPECT_EQ(rows_of(read("t.tga"), keys), c.rows) << c.name;
	}
}

TEST_F(Image_Source, PalettesFromFilesNameTheirColours)
{
	test_support::write_file(dir.path() / "src/pal.gpl",
		"GIMP Palette\nName: Test\nColumns: 4\n#\n255   0 255\tkey\n 10  20  30\tink\n200 100  50\tpaper\n");
	// The palette is found beside the description: it lies in src, and only the path given for
	// images.txt says so, as the text itself is passed in and that file is never written. Entries
	// count from 0, so @2 is the third, paper.
	tools::build_images("use_palette pal.gpl\nimage p.tga 3 1\nrect 0 0 1 1 ink\nrect 1 0 1 1 @2\n"
						"image q.tga 1 1 indexed\nfill paper\n",
		(dir.path() / "src/images.txt").string(), dir.path());
	Picture p = read("p.tga");
	EXPECT_EQ(p.at(0, 0), (RGBA{10, 20, 30, 255}));
	EXPECT_EQ(p.at(1, 0), (RGBA{200, 100, 50, 255}));
	// Pixels that no command touches start out clear, even without a fill.
	EXPECT_EQ(p.at(2, 0), clear);
	EXPECT_EQ(read("q.tga").at(0, 0), (RGBA{200, 100, 50, 255}));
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
		{"image a.tga 2 2\ndither 0 0 1 1 #000000 #ffffff 17\n", "src.txt:2: dither levels run from 0 to 16"},
		{"image a.tga 2 2\ndraw nothing 0 0\n", "src.txt:2: no macro nothing"},
		{"define a\ndraw a 0 0\nenddef\nimage a.tga 1 1\ndraw a 0 0\n", "src.txt:2: macros nest 16 deep at most"},
		{"define a\nfill #000000\n", "src.txt:2: define a without enddef"},
		{"define a\nenddef\ndefine a\n", "src.txt:3: define a twice"},
		{"define a\nrect 0 0 1\nenddef\nimage a.tga 1 1\n\ndraw a 0 0\n", "src.txt:2: rect takes 5 values"},
		{"image a.tga 2 2\nfill @0\n", "src.txt:2: no palette entry 0"},
		{"use_palette missing.gpl\n", "src.txt:1: can't read the palette missing.gpl"},
		{"image a.tga 2 2\npoly #000000 0 0 1 1\n", "src.txt:2: poly takes a colour and three or more points"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(error_of(c.text), c.message) << c.text;
	}
}
