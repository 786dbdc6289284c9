// The map preview tool: it draws a map and its sheet into a PNG wherever the output path points
// (a bare file name, a folder still to be made), and refuses a path it can't write with an error
// and a failing exit code instead of aborting.
#include "content/map_source.h"
#include "gfx/tga.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A 32 x 16 sheet of two cells and a 3 x 2 map using both, written into `dir`.
void write_fixture(const fs::path &dir)
{
	std::vector<unsigned char> pixels(32 * 16 * 4);
	for (size_t i = 0; i < pixels.size(); i += 4) {
		bool left = (i / 4) % 32 < 16;
		pixels[i] = left ? 200 : 20;
		pixels[i + 1] = 90;
		pixels[i + 2] = left ? 20 : 200;
		pixels[i + 3] = 255;
	}
	zin::gfx::TGA_Write_Options rgba;
	rgba.save_rgba = true;
	zin::gfx::save_tga((dir / "sheet.tga").string(), pixels.data(), {32, 16}, true, rgba);
	const char *source = "tile a 0 0\ntile b 1 0\nlayer\naba\nbab\nsolid\n#..\n..#\n";
	zin::gfx::compile_map_source(source, "fixture")->save((dir / "map.tm3").string());
}

// The tool's exit code, run in `dir` with `out` as its output path.
int run_preview(const fs::path &dir, const std::string &map, const std::string &out)
{
	std::string command = "cd '" + dir.string() + "' && '" MAP_PREVIEW "' sheet.tga " + map + " '" + out +
	                      "' solid x2 2>preview.err";
	int status = std::system(command.c_str());
	return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool is_png(const fs::path &path)
{
	return fs::exists(path) && test_support::read_file(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

} // namespace

TEST(Map_Preview, WritesWhereverTheOutputPathPoints)
{
	struct Case {
		const char *map;
		const char *out;
	} cases[] = {
		{"map.tm3", "bare.png"},           // no folder in the path
		{"map.tm3", "new/deeper/map.png"}, // folders still to be made
		{"-", "sheet.png"},                // the sheet itself, bare name too
	};
	for (const Case &c : cases) {
		test_support::Temp_Dir dir;
		write_fixture(dir.path());
		EXPECT_EQ(run_preview(dir.path(), c.map, c.out), 0) << c.out << ": " << test_support::read_file(dir.path() / "preview.err");
		EXPECT_TRUE(is_png(dir.path() / c.out)) << c.out;
	}
}

TEST(Map_Preview, AnUnwritablePathFailsWithAMessage)
{
	test_support::Temp_Dir dir;
	write_fixture(dir.path());
	test_support::write_file(dir.path() / "plain", "a file, not a folder");
	EXPECT_EQ(run_preview(dir.path(), "map.tm3", "plain/map.png"), 1);
	EXPECT_NE(test_support::read_file(dir.path() / "preview.err").find("cannot write"), std::string::npos);
	EXPECT_FALSE(fs::exists(dir.path() / "plain" / "map.png"));
}
