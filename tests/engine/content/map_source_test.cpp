// The text form of tile maps: a source compiled, saved and loaded back gives the intended map;
// faulty sources name their line.
#include "content/map_source.h"
#include "core/error.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace zin;
using gfx::Tilemap;
using util::Point;

namespace {

// The solid grid stands between the two layers on purpose: layers are numbered by their own order,
// so the last grid is layer 1. A group line may follow a grid's last row without a blank line.
const char *source = R"(; two layers over a solid border
tile a 0 0
tile b 12 255 ; a comment after the numbers

layer
aaab
a..a

solid
##..
#..#

layer
..b.
b...
group -3 1 0 2 1
group 9 0 1 4 1
)";

} // namespace

TEST(MapSource, CompiledMapReloadsAsWritten)
{
	test_support::Temp_Dir dir;
	std::string path = (dir.path() / "m.tm3").string();
	// The checks below run on a map loaded from the saved file, so compiling, saving and loading
	// must all agree.
	gfx::compile_map_source(source, "m.txt")->save(path);
	Tilemap map(path, true);
	ASSERT_EQ(map.get_size(), util::Size<int>(4, 2));
	ASSERT_EQ(map.get_num_layers(), 2);
	// A '.' cell reads back as the point (-1, -1).
	const Point<int> a(0, 0), b(12, 255), none(-1, -1);
	// Indexed by layer, then row, then column, so each inner list reads like a row of the source.
	Point<int> expected[2][2][4] = {
		{{a, a, a, b}, {a, none, none, a}},
		{{none, none, b, none}, {b, none, none, none}},
	};
	const char *solids[2] = {"##..", "#..#"};
	for (int l = 0; l < 2; l++) {
		for (int y = 0; y < 2; y++) {
			for (int x = 0; x < 4; x++) {
				Point<int> p;
				bool solid;
				ASSERT_TRUE(map.get_tile(l, {x, y}, p, solid));
				EXPECT_EQ(p, expected[l][y][x]) << l << " " << x << "," << y;
				// The solid grid belongs to the whole map, so both layers must report the same
				// flag for a cell.
				EXPECT_EQ(solid, solids[y][x] == '#') << x << "," << y;
			}
		}
	}
	// The numbers of a group line are its number, x, y, width and height: "-3 1 0 2 1" is group -3
	// at (1, 0), 2 wide and 1 high.
	std::vector<Tilemap::Group> groups = {{-3, {1, 0}, {2, 1}}, {9, {0, 1}, {4, 1}}};
	EXPECT_EQ(map.get_groups(), groups);
}

TEST(MapSource, SolidGridAloneMakesAMapWithoutLayers)
{
	// The rows end in \r\n, and the width must still be 2, so the \r may not count as a cell.
	auto map = gfx::compile_map_source("solid\n.#\r\n#.\r\n", "s.txt");
	EXPECT_EQ(map->get_num_layers(), 0);
	EXPECT_EQ(map->get_size(), util::Size<int>(2, 2));
	EXPECT_TRUE(map->is_solid(0, {1, 0}));
	EXPECT_FALSE(map->is_solid(0, {1, 1}));
}

TEST(MapSource, FaultsNameTheirLine)
{
	struct Case {
		const char *text;
		const char *message;
	} cases[] = {
		{"layer\nab\n", "m.txt:2: no legend entry for 'a'"},
		{"tile a 0 0\nlayer\naa\na\n", "m.txt:4: the row has 1 cells, the map 2"},
		{"tile a 0 0\nlayer\naa\n\nsolid\n#.\n#.\n", "m.txt:5: the grid has 2 rows, the map 1"},
		{"solid\n#x\n", "m.txt:2: solid cells are '#' or '.', not 'x'"},
		{"tile a 0 0\ntile a 1 1\n", "m.txt:2: legend character 'a' defined twice"},
		{"tile . 0 0\n", "m.txt:1: a legend character must be one character other than '.' and ';'"},
		{"tile a 0 256\n", "m.txt:1: bad sheet row"},
		{"tile a 0\n", "m.txt:1: bad sheet row"},
		{"group 1 2 3 4\n", "m.txt:1: bad group height"},
		{"group 1 2 3 4 5 6\n", "m.txt:1: unexpected '6'"},
		{"solid\n.\n\nsolid\n.\n", "m.txt:4: a second solid grid"},
		{"layer\n\n", "m.txt:1: an empty grid"},
		{"tiles a 0 0\n", "m.txt:1: unknown keyword 'tiles'"},
		{"; nothing\n", "m.txt:1: no grid: a map needs a layer or a solid grid"},
	};
	for (auto &c : cases) {
		try {
			gfx::compile_map_source(c.text, "m.txt");
			// Reached only when the compiler accepts the faulty text.
			ADD_FAILURE() << c.text;
		}
		catch (util::ParseError &e) {
			EXPECT_EQ(e.error_message, std::string("Parse error: ") + c.message) << c.text;
		}
	}
}
