// The ".tm3" tile map file: reading bytes written here, rejecting short and oversized files,
// the save clean-up and the byte-exact writer.
#include "content/tilemap.h"
#include "core/error.h"
#include "tilemap_fixtures.h"

#include "support/test_env.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace zin;
using content_test::Bytes;
using content_test::Fake_Sheet;
using gfx::Tilemap;
using util::Point;

namespace {

Point<int> tile_at(const Tilemap &map, int layer, Point<int> cell)
{
	Point<int> p(-9, -9);
	bool solid = false;
	EXPECT_TRUE(map.get_tile(layer, cell, p, solid));
	return p;
}

std::vector<unsigned char> file_bytes(const std::filesystem::path &path)
{
	std::string s = test_support::read_file(path);
	return {s.begin(), s.end()};
}

// A 2 x 1 map of two layers: cell (0, 0) solid with tile (3, 4) on layer 0 written with presence
// byte 3, cell (1, 0) with solid byte 2 and presence byte 2 (empty, no further bytes); layer 1
// has (255, 7) at (1, 0); two groups.
Bytes quirky_map()
{
	Bytes b;
	b.header(2, 1, 2);
	b.u8(1).u8(2);
	b.u8(3).u8(3).u8(4).u8(9); // sheet number 9 is ignored
	b.u8(2);
	b.u8(0);
	b.u8(1).u8(255).u8(7).u8(0);
	b.u16(2);
	b.u32(uint32_t(-5)).u16(1).u16(0).u16(3).u16(65535);
	b.u32(7).u16(0).u16(0).u16(1).u16(1);
	return b;
}

} // namespace

TEST(TilemapFile, ReadsPresenceSolidAndGroupBytes)
{
	Bytes b = quirky_map();
	Tilemap map(b.data.data(), b.data.size(), "quirky");
	EXPECT_EQ(map.get_size(), util::Size<int>(2, 1));
	EXPECT_EQ(map.get_num_layers(), 2);
	EXPECT_EQ(tile_at(map, 0, {0, 0}), Point<int>(3, 4));
	EXPECT_EQ(tile_at(map, 0, {1, 0}), Point<int>(-1, -1));
	EXPECT_EQ(tile_at(map, 1, {0, 0}), Point<int>(-1, -1));
	EXPECT_EQ(tile_at(map, 1, {1, 0}), Point<int>(255, 7));
	EXPECT_TRUE(map.is_solid(0, {0, 0}));
	EXPECT_FALSE(map.is_solid(0, {1, 0})); // solid byte 2
	std::vector<Tilemap::Group> groups = {{-5, {1, 0}, {3, 65535}}, {7, {0, 0}, {1, 1}}};
	EXPECT_EQ(map.get_groups(), groups);
}

TEST(TilemapFile, WriterUsesOnlyTheTwoRecordShapes)
{
	Bytes b = quirky_map();
	Tilemap map(b.data.data(), b.data.size(), "quirky");
	Bytes expected;
	expected.header(2, 1, 2);
	expected.u8(1).u8(0); // solid byte 2 written back as 0
	expected.u8(1).u8(3).u8(4).u8(0).u8(0);
	expected.u8(0).u8(1).u8(255).u8(7).u8(0);
	expected.u16(2);
	expected.u32(uint32_t(-5)).u16(1).u16(0).u16(3).u16(65535);
	expected.u32(7).u16(0).u16(0).u16(1).u16(1);
	EXPECT_EQ(map.to_bytes(), expected.data);
}

TEST(TilemapFile, SavedMapReloadsIdenticallyFromTheFileSystem)
{
	test_support::Temp_Dir dir;
	Bytes b = quirky_map();
	Tilemap map(b.data.data(), b.data.size(), "quirky");
	std::string path = (dir.path() / "m.tm3").string();
	map.save(path); // no sheet pixels: nothing is cleaned
	Tilemap again(path, true);
	EXPECT_EQ(again.to_bytes(), map.to_bytes());
	EXPECT_EQ(file_bytes(path), map.to_bytes());
	EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

	// Saving over an existing map replaces it.
	map.set_tile(0, {1, 0}, {2, 2}, true);
	map.save(path);
	EXPECT_EQ(file_bytes(path), map.to_bytes());
}

TEST(TilemapFile, ZeroLayersWriteHeaderSolidsAndGroups)
{
	Tilemap map({3, 1}, 0);
	map.set_solid(0, {1, 0}, {1, 1}, true);
	map.add_group({4, {2, 0}, {1, 1}});
	Bytes expected;
	expected.header(3, 1, 0).u8(0).u8(1).u8(0).u16(1).u32(4).u16(2).u16(0).u16(1).u16(1);
	EXPECT_EQ(map.to_bytes(), expected.data);
	Tilemap again(expected.data.data(), expected.data.size(), "zero");
	EXPECT_EQ(again.to_bytes(), expected.data);
}

TEST(TilemapFile, ShortOrOversizedFilesAreRejected)
{
	Bytes whole = quirky_map();
	struct Case {
		const char *what;
		std::vector<unsigned char> bytes;
	};
	std::vector<Case> cases;
	for (size_t n : {size_t(0), size_t(8), size_t(10), size_t(13), size_t(16), size_t(whole.data.size() - 1)}) {
		cases.push_back({"cut", std::vector<unsigned char>(whole.data.begin(), whole.data.begin() + long(n))});
	}
	// A header asking for 65535 x 65535 cells in 255 layers from a few bytes.
	cases.push_back({"huge header", Bytes().header(65535, 65535, 255).u8(0).u8(0).data});
	// Enough solid bytes, but the layers' records are missing.
	cases.push_back({"no records", Bytes().header(2, 2, 3).u8(0).u8(0).u8(0).u8(0).u16(0).data});
	// A present tile whose three bytes run past the end.
	cases.push_back({"cut record", Bytes().header(1, 1, 1).u8(0).u8(1).u8(5).u16(0).data});
	// Group count larger than the groups present.
	cases.push_back({"groups", Bytes().header(1, 1, 0).u8(0).u16(3).u32(1).u16(0).u16(0).u16(1).u16(1).data});
	for (auto &c : cases) {
		EXPECT_THROW(Tilemap(c.bytes.data(), c.bytes.size(), "bad"), util::LoadError) << c.what << " " << c.bytes.size();
	}
	try {
		Tilemap(whole.data.data(), 5, "short.tm3");
		FAIL();
	}
	catch (util::LoadError &e) {
		EXPECT_EQ(e.error_message, "Load error: Truncated tile map: short.tm3");
	}
	// Bytes after the groups are ignored, as is the magic.
	Bytes extra = quirky_map();
	extra.data[0] = 'X';
	extra.u8(42);
	EXPECT_NO_THROW(Tilemap(extra.data.data(), extra.data.size(), "extra"));
}

TEST(TilemapFile, DamagedBytesLoadOrFailCleanly)
{
	// Random damage to a valid map (changed bytes, cuts, inserted bytes) must either load a map
	// that writes back within its own size or fail with LoadError; under the sanitizers this also
	// catches any read outside the bytes.
	Bytes whole = quirky_map();
	std::mt19937 rng(11);
	for (int round = 0; round < 3000; round++) {
		std::vector<unsigned char> bytes = whole.data;
		int edits = 1 + int(rng() % 4);
		for (int e = 0; e < edits && !bytes.empty(); e++) {
			size_t at = rng() % bytes.size();
			switch (rng() % 3) {
			case 0: bytes[at] = static_cast<unsigned char>(rng()); break;
			case 1: bytes.resize(at); break;
			default: bytes.insert(bytes.begin() + long(at), static_cast<unsigned char>(rng())); break;
			}
		}
		try {
			Tilemap map(bytes.data(), bytes.size(), "damaged");
			util::Size<int> size = map.get_size();
			EXPECT_LE(size_t(size.w) * size_t(size.h) * size_t(1 + map.get_num_layers()), bytes.size());
		}
		catch (util::LoadError &) {
		}
	}
}

TEST(TilemapFile, FileSystemAndDataFolderForms)
{
	test_support::Temp_Dir dir;
	Bytes b = quirky_map();
	EXPECT_THROW(Tilemap((dir.path() / "missing.tm3").string(), true), util::FileNotFoundError);
	test_support::write_file(dir.path() / "short.tm3", "TM3!\x02");
	EXPECT_THROW(Tilemap((dir.path() / "short.tm3").string(), true), util::LoadError);

	// The data form reads "misc/maps/" + name from the data folder beside the program.
	char *base = SDL_GetBasePath();
	ASSERT_NE(base, nullptr);
	std::filesystem::path maps = std::filesystem::path(base) / "data" / "misc" / "maps";
	SDL_free(base);
	std::filesystem::create_directories(maps);
	test_support::write_file(maps / "content_test.tm3", std::string(b.data.begin(), b.data.end()));
	Tilemap map("content_test.tm3", false);
	EXPECT_EQ(map.to_bytes(), Tilemap(b.data.data(), b.data.size(), "same").to_bytes());
	std::filesystem::remove(maps / "content_test.tm3");
	EXPECT_THROW(Tilemap("content_test.tm3", false), util::FileNotFoundError);
}

TEST(TilemapFile, SaveToAnUnwritablePlaceThrows)
{
	test_support::Temp_Dir dir;
	Tilemap map({1, 1}, 1);
	EXPECT_THROW(map.save((dir.path() / "no" / "such" / "m.tm3").string()), util::Error);
}

TEST(TilemapAlpha, TilesAreExaminedFromTheTopDespiteBottomFirstRows)
{
	Fake_Sheet sheet;
	struct Case {
		Point<int> tile;
		bool has_alpha, all_clear;
	} cases[] = {
		{{0, 0}, true, true},
		{{1, 0}, false, false},
		{{0, 1}, false, false},
		{{1, 1}, true, false},
		{{2, 0}, true, false},  // the spare column holds no whole tile
		{{0, 2}, true, false},  // below the sheet
		{{-1, 0}, true, false},
		{{255, 255}, true, false},
	};
	for (auto &c : cases) {
		EXPECT_EQ(Tilemap::has_alpha(c.tile.x, c.tile.y), c.has_alpha) << c.tile.x << "," << c.tile.y;
		EXPECT_EQ(Tilemap::all_clear(c.tile.x, c.tile.y), c.all_clear) << c.tile.x << "," << c.tile.y;
	}
}

TEST(TilemapAlpha, NoKeptPixelsMeansUnknown)
{
	test_support::Scoped_Value t(plinth::tile_size, 2);
	EXPECT_TRUE(Tilemap::has_alpha(0, 0));
	EXPECT_FALSE(Tilemap::all_clear(0, 0));
}

TEST(TilemapSave, CleanUpRemovesTransparentAndHiddenTiles)
{
	const Point<int> clear(0, 0), opaque(1, 0), opaque2(0, 1), translucent(1, 1), outside(7, 7), none(-1, -1);
	struct Case {
		const char *what;
		Point<int> before[3]; // layers 0, 1, 2
		Point<int> after[3];
	} cases[] = {
		{"clear tile removed", {clear, none, translucent}, {none, none, translucent}},
		{"opaque on layer 2 hides 0 and 1", {translucent, translucent, opaque}, {none, none, opaque}},
		{"opaque on layer 0 hides nothing", {opaque, translucent, none}, {opaque, translucent, none}},
		{"first opaque from the top hides", {translucent, opaque2, translucent}, {none, opaque2, translucent}},
		{"clear tile on top is removed, not hiding", {opaque, none, clear}, {opaque, none, none}},
		{"outside the sheet: left alone", {translucent, none, outside}, {translucent, none, outside}},
	};
	Fake_Sheet sheet;
	test_support::Temp_Dir dir;
	Tilemap map({int(std::size(cases)), 1}, 3);
	for (int x = 0; x < int(std::size(cases)); x++) {
		for (int l = 0; l < 3; l++) {
			map.set_tile(l, {x, 0}, cases[x].before[l], false);
		}
	}
	std::string path = (dir.path() / "clean.tm3").string();
	map.save(path);
	std::vector<unsigned char> saved = file_bytes(path);
	Tilemap again(saved.data(), saved.size(), path);
	for (int x = 0; x < int(std::size(cases)); x++) {
		for (int l = 0; l < 3; l++) {
			EXPECT_EQ(tile_at(map, l, {x, 0}), cases[x].after[l]) << cases[x].what << " layer " << l;
			EXPECT_EQ(tile_at(again, l, {x, 0}), cases[x].after[l]) << cases[x].what << " layer " << l;
		}
	}
}

TEST(TilemapSave, OneLayerMapsSkipTheHiddenStep)
{
	Fake_Sheet sheet;
	test_support::Temp_Dir dir;
	Tilemap map({2, 1}, 1);
	map.set_tile(0, {0, 0}, {1, 0}, false);
	map.set_tile(0, {1, 0}, {0, 0}, false);
	map.save((dir.path() / "one.tm3").string());
	EXPECT_EQ(tile_at(map, 0, {0, 0}), Point<int>(1, 0));
	EXPECT_EQ(tile_at(map, 0, {1, 0}), Point<int>(-1, -1));
}
