// The first world's data against what its scripts rely on, read from the scripts' own tables
// (rpg/areas/first_world_facts.h) and the built data: every map's layers; every exit inside its map
// on free tiles, arriving on free tiles; every place the scripts put or walk an entity free and
// reachable (or solid where a prop or the chasm stands); the triggers free; every scripted tile
// write inside its map and its layers, naming sheet cells that hold art, with the walkable and
// solid tiles the scenes need afterwards (the raised bridge crossable, the broken one not, the
// debris walkable); the tile animations' cells; every sprite with the animations the scenes play
// and their least frames; every text id; the villagers' dialogue files; the music and sounds the
// scripts load by name. A failure names the map, tile, sprite or text.
#include "bramblet_data.h"
#include "sprite_needs.h"

#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/first_world_facts.h"

#include "content/sprite.h"
#include "content/tile_sheet.h"
#include "content/tilemap.h"
#include "core/error.h"
#include "core/translation.h"
#include "gfx/tga.h"
#include "rpg_framework/dialogue_file.h"
#include "support/gl.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <queue>
#include <set>

using namespace zin;
namespace fw = bramblet::first_world;
using Cell = util::Point<int>;
using namespace bramblet_data;

namespace {

constexpr int tile_size = 16;

bool inside(const gfx::Tilemap &map, Cell c)
{
	return c.x >= 0 && c.y >= 0 && c.x < map.get_size().w && c.y < map.get_size().h;
}

// Free, and inside the map.
bool free_inside(const gfx::Tilemap &map, Cell c)
{
	return inside(map, c) && bramblet_data::free_cell(map, c);
}

// The sheet's pixels, to tell cells with art from empty ones.
class Sheet {
public:
	Sheet()
	{
		gfx::TGA_Read_Options straight;
		straight.premultiply_alpha = false;
		pixels = gfx::read_tga(data_path("gfx/images/tiles/tiles0.tga").string(), size, nullptr, nullptr, nullptr,
			nullptr, true, straight);
	}
	bool loaded() const { return pixels != nullptr; }
	bool has_art(Cell c) const
	{
		const util::Size<int> cells = gfx::sheet_tiles(size, tile_size);
		if (c.x < 0 || c.y < 0 || c.x >= cells.w || c.y >= cells.h) {
			return false;
		}
		const gfx::Tile_Alpha a = gfx::tile_alpha(gfx::Sheet_Pixels{pixels.get(), size}, tile_size, c);
		return a == gfx::Tile_Alpha::opaque || a == gfx::Tile_Alpha::translucent;
	}

private:
	util::Size<int> size{0, 0};
	std::unique_ptr<unsigned char[]> pixels;
};

class First_World_Data : public gl_test::Video_Suite {
protected:
	static void SetUpTestSuite()
	{
		Video_Suite::SetUpTestSuite();
		for (const fw::Map_Need &need : fw::map_needs()) {
			maps[need.area] = load_map(need.area);
		}
	}
	static void TearDownTestSuite()
	{
		maps.clear();
		Video_Suite::TearDownTestSuite();
	}
	// A fresh copy of the built map, to write into.
	static std::unique_ptr<gfx::Tilemap> copy(const std::string &area) { return load_map(area); }
	static gfx::Tilemap *map(const std::string &area)
	{
		auto it = maps.find(area);
		return it == maps.end() ? nullptr : it->second.get();
	}

	static std::map<std::string, std::unique_ptr<gfx::Tilemap>> maps;
};
std::map<std::string, std::unique_ptr<gfx::Tilemap>> First_World_Data::maps;

// Which map each table of writes goes to.
struct Writes {
	std::string area;
	std::string what;
	std::vector<fw::Tile_Write> writes;
};

std::vector<Writes> scripted_writes()
{
	std::vector<Writes> all = {{"start", "the descent", fw::descent_writes()},
		{"cave1_5", "the crack", fw::bridge_crack_writes()}, {"cave1_5", "the break", fw::bridge_break_writes()},
		{"cave1_5", "the broken bridge", fw::bridge_broken_writes()},
		{"cave1_drop", "the debris", fw::drop_debris_writes()}};
	for (int step = 1; step <= fw::bridge_raise_steps; step++) {
		all.push_back({"cave1_boss", "raising step " + std::to_string(step), fw::raise_bridge_writes(step)});
	}
	return all;
}

} // namespace

TEST_F(First_World_Data, MapsHaveTheLayersTheScriptsWriteAndDrawAfter)
{
	for (const fw::Map_Need &need : fw::map_needs()) {
		if (gfx::Tilemap *m = map(need.area)) {
			EXPECT_GE(m->get_num_layers(), need.layers) << need.area << " has too few layers";
		}
	}
}

TEST_F(First_World_Data, ExitsLieOnFreeTilesAndArriveOnFreeTiles)
{
	for (const fw::Exit &exit : fw::exits()) {
		gfx::Tilemap *from = map(exit.area);
		if (from == nullptr) {
			continue;
		}
		// The descent places the party itself; the second cave's maps are checked with its scripts.
		gfx::Tilemap *to = exit.when == fw::Exit_When::AFTER_TOM_JOINS ? nullptr : map(exit.destination);
		for (int dy = 0; dy < exit.zone.h; dy++) {
			for (int dx = 0; dx < exit.zone.w; dx++) {
				const Cell c(exit.zone.x + dx, exit.zone.y + dy);
				EXPECT_TRUE(free_inside(*from, c)) << exit.area << ": exit " << cell_name(c) << " is solid or outside";
				if (to) {
					const Cell arrival = exit.scroll ? Cell(exit.arrival.x + dx, exit.arrival.y + dy) : exit.arrival;
					EXPECT_TRUE(free_inside(*to, arrival))
						<< exit.destination << ": arrival " << cell_name(arrival) << " from " << exit.area
						<< " is solid or outside";
				}
			}
		}
	}
}

TEST_F(First_World_Data, PlacesAndTriggersStandWhereTheScriptsNeedThem)
{
	std::map<std::string, Cells> seen;
	for (const fw::Place &place : fw::places()) {
		gfx::Tilemap *m = map(place.area);
		if (m == nullptr) {
			continue;
		}
		const std::string where = place.area + ": " + place.what + " at " + cell_name(place.tile);
		EXPECT_TRUE(inside(*m, place.tile)) << where << " lies outside the map";
		if (place.ground == fw::Ground::FREE) {
			if (seen.count(place.area) == 0) {
				seen[place.area] = reachable(*m, place.tile);
			}
			EXPECT_TRUE(free_inside(*m, place.tile)) << where << " is solid";
			EXPECT_TRUE(seen[place.area].count({place.tile.x, place.tile.y})) << where << " cannot be reached";
		}
		else if (place.ground == fw::Ground::SOLID) {
			EXPECT_FALSE(free_inside(*m, place.tile)) << where << " is walkable";
		}
	}
	for (const fw::Place &trigger : fw::triggers()) {
		gfx::Tilemap *m = map(trigger.area);
		if (m && trigger.ground == fw::Ground::FREE) {
			EXPECT_TRUE(free_inside(*m, trigger.tile))
				<< trigger.area << ": " << trigger.what << " at " << cell_name(trigger.tile) << " can't be stepped on";
		}
	}
}

TEST_F(First_World_Data, ScriptedTileWritesFitTheirMapsAndNameCellsWithArt)
{
	Sheet sheet;
	ASSERT_TRUE(sheet.loaded());
	for (const Writes &w : scripted_writes()) {
		gfx::Tilemap *m = map(w.area);
		if (m == nullptr) {
			continue;
		}
		for (const fw::Tile_Write &write : w.writes) {
			const std::string where = w.area + ", " + w.what + ": layer " + std::to_string(write.layer) + " at " +
				cell_name(write.map);
			EXPECT_TRUE(inside(*m, write.map)) << where << " lies outside the map";
			EXPECT_LT(write.layer, m->get_num_layers()) << where << ": the map lacks the layer";
			if (write.sheet != Cell(-1, -1)) {
				EXPECT_TRUE(sheet.has_art(write.sheet)) << where << ": sheet cell " << cell_name(write.sheet) << " is empty";
			}
		}
	}
	for (const fw::Map_Need &need : fw::map_needs()) {
		for (const fw::Tile_Animation &a : fw::tile_animations(need.area)) {
			for (int y = 0; y < a.sheet.h; y++) {
				for (int x = 0; x < a.sheet.w; x++) {
					EXPECT_TRUE(sheet.has_art({a.sheet.x + x, a.sheet.y + y}))
						<< need.area << ": animated sheet cell " << cell_name({a.sheet.x + x, a.sheet.y + y}) << " is empty";
					EXPECT_TRUE(sheet.has_art({a.alternative.x + x, a.alternative.y + y}))
						<< need.area << ": second frame cell "
						<< cell_name({a.alternative.x + x, a.alternative.y + y}) << " is empty";
				}
			}
		}
	}
}

TEST_F(First_World_Data, TheWritesLeaveTheWaysTheScenesNeed)
{
	// The raised bridge is crossed to the east shore; before it, the shore can't be reached.
	if (auto lair = copy("cave1_boss")) {
		EXPECT_FALSE(reachable(*lair, {0, 12}).count({31, 12})) << "cave1_boss: the east shore before the bridge";
		fw::apply(*lair, fw::raise_bridge_writes(fw::bridge_raise_steps));
		const Cells over = reachable(*lair, {0, 12});
		for (Cell c : {Cell(25, 12), Cell(31, 12), Cell(36, 12)}) {
			EXPECT_TRUE(over.count({c.x, c.y})) << "cave1_boss: " << cell_name(c) << " is not reached over the bridge";
		}
	}
	// The broken bridge is crossed no more; the west bank still leads back.
	if (auto bridge = copy("cave1_5")) {
		EXPECT_TRUE(reachable(*bridge, {0, 9}).count({27, 9})) << "cave1_5: the bridge can't be crossed whole";
		fw::apply(*bridge, fw::bridge_broken_writes());
		EXPECT_FALSE(reachable(*bridge, {0, 9}).count({27, 9})) << "cave1_5: the broken bridge can still be crossed";
	}
	// Jellybean is met on the one tile the way east from the pool passes.
	if (auto wake = copy("cave1_start")) {
		EXPECT_TRUE(reachable(*wake, {7, 10}).count({22, 12})) << "cave1_start: the way east";
		EXPECT_FALSE(reachable(*wake, {7, 10}, {{11, 10}}).count({22, 12})) << "cave1_start: Jellybean's tile can be walked around";
	}
	// The party lands on the debris and walks on.
	if (auto drop = copy("cave1_drop")) {
		fw::apply(*drop, fw::drop_debris_writes());
		const Cells ways = reachable(*drop, {10, 9});
		for (Cell c : {Cell(11, 9), Cell(10, 10), Cell(11, 10), Cell(17, 9)}) {
			EXPECT_TRUE(ways.count({c.x, c.y})) << "cave1_drop: " << cell_name(c) << " after the landing";
		}
	}
}

// The scenes that must happen on the way can't be walked around: with their tiles blocked the way
// on is lost (the master's tile, Jellybean's turn, the bridge's breaking tile from either end, the
// octopus's column and Jellybean's over the risen bridge, the last hall's row before the altar).
TEST_F(First_World_Data, TheScenesOnTheWayCannotBeWalkedAround)
{
	auto cells = [](std::initializer_list<Cell> list) {
		Cells out;
		for (Cell c : list) {
			out.insert({c.x, c.y});
		}
		return out;
	};
	auto column = [](int x, int rows) {
		Cells out;
		for (int y = 0; y < rows; y++) {
			out.insert({x, y});
		}
		return out;
	};
	auto row = [](int y, int columns) {
		Cells out;
		for (int x = 0; x < columns; x++) {
			out.insert({x, y});
		}
		return out;
	};
	const struct {
		const char *area;
		Cell from, to;
		Cells scene;
		bool bridge_raised = false;
	} unavoidable[] = {{"cave1_battletut", {0, 8}, {9, 17}, cells({{6, 8}})},
		{"cave1_3", {9, 0}, {19, 8}, cells({{9, 5}})}, {"cave1_5", {0, 9}, {27, 9}, cells({{15, 8}})},
		{"cave1_5", {27, 9}, {0, 9}, cells({{14, 8}})}, {"cave1_boss", {0, 12}, {36, 12}, column(13, 40), true},
		{"cave1_boss", {0, 12}, {36, 12}, column(25, 40), true}, {"end", {8, 30}, {8, 10}, row(19, 40)}};
	for (const auto &u : unavoidable) {
		std::unique_ptr<gfx::Tilemap> m = copy(u.area);
		ASSERT_NE(m, nullptr) << u.area;
		if (u.bridge_raised) {
			fw::apply(*m, fw::raise_bridge_writes(fw::bridge_raise_steps));
		}
		const std::string way = std::string(u.area) + ": " + cell_name(u.to) + " from " + cell_name(u.from);
		EXPECT_TRUE(reachable(*m, u.from).count({u.to.x, u.to.y})) << way << " unreachable";
		EXPECT_FALSE(reachable(*m, u.from, u.scene).count({u.to.x, u.to.y})) << way << " can be reached around the scene";
	}
}

TEST_F(First_World_Data, SpritesPlayEveryAnimationTheScenesName)
{
	check_sprites(fw::sprites());
}

TEST_F(First_World_Data, TextsDialoguesAndSoundsAreThere)
{
	const std::string text = test_support::read_file(data_path("text/English.utf8"));
	ASSERT_FALSE(text.empty());
	util::Translation english(text);
	for (int id : fw::text_ids()) {
		EXPECT_NE(english.translate(id), "X") << "text " << id << " is missing";
	}
	for (const std::string &name : fw::dialogue_files()) {
		const std::string file = trestle::dialogue_path(name);
		const std::string lines = test_support::read_file(data_path(file));
		EXPECT_FALSE(lines.empty()) << file;
		const trestle::Dialogue_File read = trestle::parse_dialogue(lines, file, 34);
		EXPECT_TRUE(read.faults.empty()) << file << ": " << (read.faults.empty() ? "" : read.faults.front());
		const std::vector<trestle::Dialogue_Text> &alternatives = read.texts;
		ASSERT_FALSE(alternatives.empty()) << file;
		EXPECT_TRUE(alternatives.back().milestones.empty()) << file << ": the last line must always be said";
		for (const trestle::Dialogue_Text &alternative : alternatives) {
			EXPECT_NE(english.translate(alternative.text_id), "X") << file << ": text " << alternative.text_id;
		}
	}
	for (const std::string &sound : fw::sound_files()) {
		const auto path = data_path("audio/" + sound);
		EXPECT_TRUE(std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) << sound;
	}
}

// What Pleasant says when the lead inspects the well, the scarecrow and the cat is shown under her
// name, so it is her own remark in both languages: it never speaks to the player as a narrator
// would ("The cat ignores you").
TEST_F(First_World_Data, PleasantsRemarksOnWhatTheLeadInspectsAreHerOwnWords)
{
	const struct {
		int id;
		const char *what;
	} remarks[] = {{24, "the well"}, {26, "the scarecrow"}, {31, "the cat"}};
	const std::set<std::string> to_the_player = {"you", "your", "yours", "vous", "votre", "vos", "tu", "toi", "ton", "ta", "tes"};
	for (const char *language : {"English", "French"}) {
		util::Translation table(test_support::read_file(data_path(std::string("text/") + language + ".utf8")));
		for (const auto &remark : remarks) {
			const std::string text = table.translate(remark.id);
			ASSERT_NE(text, "X") << language << " text " << remark.id;
			std::string word;
			for (size_t i = 0; i <= text.size(); i++) {
				const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
				if (std::isalpha(c)) {
					word += char(std::tolower(c));
					continue;
				}
				EXPECT_FALSE(to_the_player.count(word)) << language << ", " << remark.what << ": \"" << text << "\" speaks to the player";
				word.clear();
			}
		}
	}
}

// The second cave's tables against its built maps, sprites, texts and sounds, by the same rules.
TEST_F(First_World_Data, TheSecondCaveHasWhatItsScriptsNeed)
{
	namespace sc = bramblet::second_cave;
	std::map<std::string, std::unique_ptr<gfx::Tilemap>> cave;
	for (const fw::Map_Need &need : sc::map_needs()) {
		cave[need.area] = load_map(need.area);
		ASSERT_TRUE(cave[need.area]) << need.area;
		EXPECT_GE(cave[need.area]->get_num_layers(), need.layers) << need.area << " has too few layers";
	}
	for (const fw::Exit &exit : sc::exits()) {
		auto from = cave.find(exit.area);
		ASSERT_NE(from, cave.end()) << exit.area;
		for (int dy = 0; dy < exit.zone.h; dy++) {
			for (int dx = 0; dx < exit.zone.w; dx++) {
				const Cell c(exit.zone.x + dx, exit.zone.y + dy);
				EXPECT_TRUE(free_inside(*from->second, c)) << exit.area << ": exit " << cell_name(c) << " is solid or outside";
				auto to = cave.find(exit.destination);
				std::unique_ptr<gfx::Tilemap> outside = to == cave.end() ? load_map(exit.destination) : nullptr;
				gfx::Tilemap *destination = outside ? outside.get() : to->second.get();
				const Cell arrival = exit.scroll ? Cell(exit.arrival.x + dx, exit.arrival.y + dy) : exit.arrival;
				ASSERT_TRUE(destination) << exit.destination;
				EXPECT_TRUE(free_inside(*destination, arrival))
					<< exit.destination << ": arrival " << cell_name(arrival) << " from " << exit.area << " is solid or outside";
			}
		}
	}
	// The scenes that must happen on the way can't be walked around: with their tiles blocked the
	// way on is lost (Tik's joining, the channel's crossing, Chilly before the elevator).
	auto blocked = [](std::vector<Cell> cells) {
		Cells out;
		for (Cell c : cells) {
			out.insert({c.x, c.y});
		}
		return out;
	};
	std::vector<Cell> channel, column14, column26;
	for (int y = 0; y < 46; y++) {
		for (int x = 10; x <= 12; x++) {
			channel.push_back({x, y});
		}
	}
	for (int y = 0; y < 30; y++) {
		column14.push_back({14, y});
		column26.push_back({26, y});
	}
	const struct {
		const char *area;
		Cell from, to;
		std::vector<Cell> cells;
	} unavoidable[] = {{"cave2_1", {1, 6}, {23, 11}, {{11, 11}}}, {"cave2_4", {0, 29}, {26, 45}, channel},
		{"cave2_boss", {0, 10}, {26, 11}, column14}, {"cave2_boss", {0, 10}, {32, 10}, column26}};
	for (const auto &u : unavoidable) {
		gfx::Tilemap &m = *cave.at(u.area);
		EXPECT_TRUE(reachable(m, u.from).count({u.to.x, u.to.y})) << u.area << ": " << cell_name(u.to) << " unreachable";
		EXPECT_FALSE(reachable(m, u.from, blocked(u.cells)).count({u.to.x, u.to.y}))
			<< u.area << ": " << cell_name(u.to) << " can be reached around the scene";
	}
	std::map<std::string, Cells> seen;
	for (const std::vector<fw::Place> *table : {&sc::places(), &sc::triggers()}) {
		for (const fw::Place &place : *table) {
			gfx::Tilemap &m = *cave.at(place.area);
			const std::string where = place.area + ": " + place.what + " at " + cell_name(place.tile);
			EXPECT_TRUE(inside(m, place.tile)) << where << " lies outside the map";
			if (place.ground == fw::Ground::FREE) {
				if (seen.count(place.area) == 0) {
					seen[place.area] = reachable(m, place.tile);
				}
				EXPECT_TRUE(free_inside(m, place.tile)) << where << " is solid";
				EXPECT_TRUE(seen[place.area].count({place.tile.x, place.tile.y})) << where << " cannot be reached";
			}
		}
	}
	check_sprites(sc::sprites());
	for (const char *language : {"English", "French"}) {
		util::Translation table(test_support::read_file(data_path(std::string("text/") + language + ".utf8")));
		for (int id : sc::text_ids()) {
			EXPECT_NE(table.translate(id), "X") << language << " text " << id << " is missing";
		}
	}
	for (const std::string &sound : sc::sound_files()) {
		const auto path = data_path("audio/" + sound);
		EXPECT_TRUE(std::filesystem::exists(path) && std::filesystem::file_size(path) > 0) << sound;
	}
}
