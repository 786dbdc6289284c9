// The third cave beyond the falls against what its scripts rely on, read from the scripts' own
// table (rpg/areas/cave3_facts.h) and the built data: every map's layers; the chests on free tiles
// the party can reach; the landing's shaft with its rim drawn on the two layers it swaps,
// and the ways the arrival walks still open once the hole is closed; puddles where the ceiling's
// drops fall on every map of the cave; every sprite with the animations the scenes play; every
// text id in English and French; the music and sounds. A failure names the map, tile, sprite or
// text.
#include "bramblet_data.h"
#include "sprite_needs.h"

#include "rpg/areas/cave3_facts.h"
#include "rpg/areas/water_family.h"

#include "content/sprite.h"
#include "content/tilemap.h"
#include "core/error.h"
#include "core/translation.h"
#include "support/gl.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace zin;
namespace tc = bramblet::third_cave;
using Cell = util::Point<int>;
using namespace bramblet_data;

namespace {

using Third_Cave_Data = gl_test::Video_Suite;

bool inside(const gfx::Tilemap &map, Cell c)
{
	return c.x >= 0 && c.y >= 0 && c.x < map.get_size().w && c.y < map.get_size().h;
}

Cell sheet_cell(const gfx::Tilemap &map, int layer, Cell c)
{
	Cell sheet(-1, -1);
	bool solid = false;
	map.get_tile(layer, c, sheet, solid);
	return sheet;
}

} // namespace

TEST_F(Third_Cave_Data, MapsHaveTheirLayersAndChestsStandWhereThePartyReaches)
{
	for (const bramblet::first_world::Map_Need &need : tc::map_needs()) {
		std::unique_ptr<gfx::Tilemap> map = load_map(need.area);
		ASSERT_NE(map, nullptr) << need.area;
		EXPECT_GE(map->get_num_layers(), need.layers) << need.area << " has too few layers";
	}
	for (const tc::Chest_Place &chest : tc::chests()) {
		std::unique_ptr<gfx::Tilemap> map = load_map(chest.area);
		const std::string where = chest.area + ": " + chest.name + " at " + cell_name(chest.tile);
		ASSERT_TRUE(map && inside(*map, chest.tile)) << where;
		EXPECT_TRUE(free_cell(*map, chest.tile)) << where << " is solid";
		Cell arrival(-1, -1);
		for (const bramblet::first_world::Exit &exit : tc::exits()) {
			if (exit.destination == chest.area) {
				arrival = exit.arrival;
			}
		}
		ASSERT_NE(arrival, Cell(-1, -1)) << chest.area;
		EXPECT_TRUE(reachable(*map, arrival).count({chest.tile.x, chest.tile.y})) << where << " cannot be reached";
	}
}

TEST_F(Third_Cave_Data, TheLandingsShaftClosesOverItsRimAndLeavesTheWaysOpen)
{
	std::unique_ptr<gfx::Tilemap> landing = load_map("cave3_1");
	ASSERT_NE(landing, nullptr);
	ASSERT_GT(landing->get_num_layers(), tc::shaft_rim_layer_above);
	// The rim runs along the shaft's south side: a whole row of it on one of the two layers.
	int rim_cells = 0;
	for (int y = tc::shaft_rim.y; y < tc::shaft_rim.y + tc::shaft_rim.h; y++) {
		for (int x = tc::shaft_rim.x; x < tc::shaft_rim.x + tc::shaft_rim.w; x++) {
			const bool below = sheet_cell(*landing, tc::shaft_rim_layer_below, {x, y}) != Cell(-1, -1);
			const bool above = sheet_cell(*landing, tc::shaft_rim_layer_above, {x, y}) != Cell(-1, -1);
			rim_cells += below || above;
		}
	}
	EXPECT_GE(rim_cells, tc::shaft_rim.w) << "cave3_1: the shaft's rim is drawn on neither swapped layer";
	// The riders stand on the platform's tiles while it rises.
	for (Cell c : {Cell(4, 6), Cell(3, 6), Cell(5, 6), Cell(4, 5)}) {
		EXPECT_TRUE(inside(*landing, c)) << cell_name(c);
	}
	landing->set_solid(0, tc::corner(tc::shaft_hole), tc::extent(tc::shaft_hole), true);
	landing->swap_tiles(tc::shaft_rim_layer_below, tc::shaft_rim_layer_above, tc::corner(tc::shaft_rim),
		tc::extent(tc::shaft_rim));
	const Cells ways = reachable(*landing, {5, 8});
	for (Cell c : {Cell(4, 8), Cell(5, 4), Cell(8, 4), Cell(11, 4), Cell(12, 4), Cell(6, 5), Cell(6, 4), Cell(22, 6),
			 Cell(24, 6)}) {
		EXPECT_TRUE(ways.count({c.x, c.y})) << "cave3_1: " << cell_name(c) << " after the hole closed";
	}
	EXPECT_FALSE(ways.count({4, 6})) << "cave3_1: the hole is solid";
}

TEST_F(Third_Cave_Data, DropsHavePuddlesToFallOnInEveryMapOfTheCave)
{
	for (const char *area : {"cave3_1", "cave3_2", "cave3_3", "cave3_4", "cave3_5", "cave3_6", "cave3_7", "cave3_8",
			 "cave3_boss"}) {
		std::unique_ptr<gfx::Tilemap> map = load_map(area);
		ASSERT_NE(map, nullptr) << area;
		int puddles = 0;
		for (int y = 0; y < map->get_size().h; y++) {
			for (int x = 0; x < map->get_size().w; x++) {
				puddles += bramblet::is_drop_spot(*map, {x, y}, {}) && free_cell(*map, {x, y});
			}
		}
		EXPECT_GE(puddles, 2) << area << ": no puddle for the drops";
	}
}

TEST_F(Third_Cave_Data, SpritesPlayEveryAnimationTheScenesName)
{
	check_sprites(tc::sprites());
	// Bumper's charge is played to its end three times before the battle: it must end.
	gfx::Sprite bumper("bumper");
	ASSERT_TRUE(bumper.set_animation("attack"));
	EXPECT_GT(bumper.get_length(), 0u);
}

TEST_F(Third_Cave_Data, TextsInBothLanguagesAndSoundsAreThere)
{
	for (const char *language : {"English", "French"}) {
		const std::string table = test_support::read_file(data_path(std::string("text/") + language + ".utf8"));
		ASSERT_FALSE(table.empty()) << language;
		util::Translation texts(table);
		for (int id : tc::text_ids()) {
			EXPECT_NE(texts.translate(id), "X") << language << ": text " << id << " is missing";
		}
	}
	for (const std::string &sound : tc::sound_files()) {
		const auto path = data_path("audio/" + sound);
		EXPECT_TRUE(std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) << sound;
	}
}
