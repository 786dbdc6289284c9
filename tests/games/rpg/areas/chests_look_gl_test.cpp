// Every chest the map scripts place, on Bramblet's maps in a real window: each map entered as the
// party walks in, each chest on it has a picture of its own with an open one, and no tile of any
// layer under it draws the closed chest, so that a chest once opened looks open. The yard's chest
// is then opened. Each map and the opened chest are pictured (kept with ZIN_TEST_SHOTS).
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/area_hooks_factory.h"
#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/cave3_facts.h"
#include "rpg/areas/first_world_facts.h"

#include "content/sprite.h"
#include "content/tilemap.h"
#include "gfx/tga.h"
#include "rpg_framework/chest.h"
#include "support/gl.h"

#include <map>
#include <memory>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

constexpr int tile = 16;

// An image of the data folder as straight RGBA, rows top first.
struct Picture {
	zin::util::Size<int> size{0, 0};
	std::unique_ptr<unsigned char[]> rgba;
	// The pixel at (x, y) counted from the top.
	const unsigned char *at(int x, int y) const
	{
		return rgba.get() + (size_t(size.h - 1 - y) * size_t(size.w) + size_t(x)) * 4;
	}
};

Picture read_picture(const std::string &name)
{
	Picture p;
	zin::gfx::TGA_Read_Options straight;
	straight.premultiply_alpha = false;
	p.rgba = zin::gfx::read_tga(name, p.size, nullptr, nullptr, nullptr, nullptr, false, straight);
	return p;
}

// Whether the sheet cell `cell` draws the closed chest: at least half of the chest's opaque pixels
// are there in the same colours (its outline may give way to the ground around it).
bool draws_the_chest(const Picture &sheet, Tile cell, const Picture &chest)
{
	int opaque = 0, same = 0;
	for (int y = 0; y < tile; y++) {
		for (int x = 0; x < tile; x++) {
			const unsigned char *c = chest.at(x, y);
			if (c[3] != 255) {
				continue;
			}
			opaque++;
			const unsigned char *s = sheet.at(cell.x * tile + x, cell.y * tile + y);
			same += s[3] == 255 && s[0] == c[0] && s[1] == c[1] && s[2] == c[2];
		}
	}
	return opaque > 0 && same * 2 >= opaque;
}

class Chests_Look : public Scene_Player_Suite {};

} // namespace

TEST_F(Chests_Look, NoTileUnderAChestDrawsAClosedChestAndEveryChestHasAnOpenPicture)
{
	const Picture sheet = read_picture("gfx/images/tiles/tiles0.tga");
	const Picture chest = read_picture("gfx/sprites/chest/closed.tga");
	ASSERT_EQ(chest.size, (zin::util::Size<int>(tile, tile)));
	ASSERT_GE(sheet.size.w, tile);
	// Where the party walks into each map: the arrival of an exit that leads there.
	std::map<std::string, Tile> arrival;
	for (const auto *table : {&bramblet::first_world::exits(), &bramblet::second_cave::exits(), &bramblet::third_cave::exits()}) {
		for (const bramblet::first_world::Exit &exit : *table) {
			arrival.emplace(exit.destination, exit.arrival);
		}
	}
	arrival.emplace("end", bramblet::third_cave::lair_exit().player_positions.at(0));
	new_game(0);
	settle();
	int chests = 0;
	std::vector<std::string> seen;
	for (const std::string &name : bramblet::area_names()) {
		SCOPED_TRACE(name);
		if (name != "start") {
			ASSERT_TRUE(arrival.count(name)) << "no exit leads there";
			go_to(name, {arrival[name]}, trestle::DIR_S);
		}
		ASSERT_EQ(area_name(), name);
		zin::gfx::Tilemap *map = area()->get_tilemap();
		ASSERT_NE(map, nullptr);
		for (trestle::Map_Entity *entity : area()->get_entities()) {
			if (dynamic_cast<trestle::Chest *>(entity) == nullptr) {
				continue;
			}
			chests++;
			const Tile at = entity->get_position();
			const std::string where = name + " " + entity->get_name() + " at (" + std::to_string(at.x) + ", " +
				std::to_string(at.y) + ")";
			zin::gfx::Sprite *sprite = entity->get_sprite();
			EXPECT_TRUE(sprite != nullptr && sprite->get_animation("open") != nullptr)
				<< where << " has no picture of its own to open";
			for (int layer = 0; layer < map->get_num_layers(); layer++) {
				Tile cell;
				bool solid = false;
				if (map->get_tile(layer, at, cell, solid) && cell.x >= 0) {
					EXPECT_FALSE(draws_the_chest(sheet, cell, chest))
						<< where << ": layer " << layer << " draws a closed chest under it (sheet cell " << cell.x << ", "
						<< cell.y << ")";
				}
			}
		}
		gl_test::shoot_window("chests_" + name);
		seen.push_back(name);
	}
	EXPECT_EQ(seen, bramblet::area_names());
	EXPECT_GE(chests, 28) << "the yard's, the houses', the fruit and every cave's";
}

TEST_F(Chests_Look, TheYardsChestLooksOpenOnceOpened)
{
	new_game(0);
	settle();
	trestle::Map_Entity *chest = area()->find_entity("chest");
	ASSERT_NE(chest, nullptr);
	ASSERT_NE(chest->get_sprite(), nullptr);
	EXPECT_EQ(chest->get_sprite()->get_animation(), "closed");
	lead()->set_position({5, 12});
	lead()->set_direction(trestle::DIR_N, true, false);
	key(globals->key_action);
	ASSERT_TRUE(play_until([this] { return open_speech() == nullptr; }, 5000));
	settle();
	EXPECT_EQ(chest->get_sprite()->get_animation(), "open");
	gl_test::shoot_window("yard_chest_opened");
}

TEST_F(Chests_Look, AChestSavedWithoutAPictureOfItsOwnComesBackWithOneOpenAsItWas)
{
	// Saves made before the yard's and the houses' chests had pictures keep them without one, and
	// the ground under them no longer draws a chest: restored, each is given its picture.
	std::map<std::string, Tile> arrival;
	for (const bramblet::first_world::Exit &exit : bramblet::first_world::exits()) {
		arrival.emplace(exit.destination, exit.arrival);
	}
	ASSERT_TRUE(arrival.count("village") && arrival.count("start") && arrival.count("toms"));
	new_game(0);
	settle();
	trestle::Map_Entity *chest = area()->find_entity("chest");
	ASSERT_NE(chest, nullptr);
	lead()->set_position({5, 12});
	lead()->set_direction(trestle::DIR_N, true, false);
	key(globals->key_action);
	ASSERT_TRUE(play_until([this] { return open_speech() == nullptr; }, 5000));
	settle();
	ASSERT_TRUE(dynamic_cast<trestle::Chest *>(chest)->is_open());
	delete chest->get_sprite();
	chest->set_sprite(nullptr);
	go_to("village", {arrival["village"]}, trestle::DIR_S);
	go_to("toms", {arrival["toms"]}, trestle::DIR_N);
	trestle::Map_Entity *house_chest = area()->find_entity("chest");
	ASSERT_NE(house_chest, nullptr);
	delete house_chest->get_sprite();
	house_chest->set_sprite(nullptr);
	go_to("village", {arrival["village"]}, trestle::DIR_S);
	go_to("toms", {arrival["toms"]}, trestle::DIR_N);
	house_chest = area()->find_entity("chest");
	ASSERT_NE(house_chest, nullptr);
	ASSERT_NE(house_chest->get_sprite(), nullptr) << "Tom's house's chest";
	EXPECT_EQ(house_chest->get_sprite()->get_animation(), "closed");
	go_to("start", {arrival["start"]}, trestle::DIR_S);
	chest = area()->find_entity("chest");
	ASSERT_NE(chest, nullptr);
	ASSERT_NE(chest->get_sprite(), nullptr) << "the yard's chest";
	EXPECT_EQ(chest->get_sprite()->get_animation(), "open");
}
