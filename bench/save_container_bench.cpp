// Saving and loading a game that holds 36 areas of 20 villagers each through the save container,
// beside zlib alone compressing and inflating the same text and the JSON reader alone reading it:
// the framework's own work in a save (the writer's form of the built text made in one pass, the
// file steps) should cost no more than the compression, and making the 720 villagers again from
// a loaded document (each one's dialogue looked for, and missing) no more than the load.
#include "rpg_framework/area.h"
#include "rpg_framework/inventory.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_text.h"
#include "rpg_framework/saved_entity.h"

#include "json_parse.h"

#include "set_up_check.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A villager as a game's kind saves it: its own members in front of the map entity's.
class Villager : public trestle::Map_Entity {
public:
	Villager(int area, int i) : Map_Entity("entity_" + std::to_string(i)), area(area), i(i)
	{
		set_position({i % 40, i / 40 + area});
		set_wanders(true, true, true, true, {i % 40, i / 40 + area}, 2);
		set_shadow(true, {12, 6});
		set_layer(2);
	}
	std::string save() override
	{
		return "\"type\": \"npc\",\"name\": " + trestle::json_quote("villager " + std::to_string(area) + "." + std::to_string(i)) +
			",\"sprite\": { \"json_filename\": \"gfx/sprites/villager/sprite.json\", \"image_directory\": "
			"\"gfx/sprites/villager\", \"animation\": \"stand_s\" },\"dialogue_name\": \"villager\"," + Map_Entity::save();
	}

private:
	int area, i;
};

// One area left behind, saved through an area as the exploration mode saves it.
std::string area_text(int index)
{
	const std::string name = "area_" + std::to_string(index);
	trestle::Area area(name);
	for (int i = 0; i < 20; i++) {
		area.add_entity(new Villager(index, i));
	}
	return trestle::json_quote(name) + ": " + area.save(false);
}

const std::string &game_text()
{
	static const std::string text = [] {
		trestle::Inventory inventory;
		for (int id = 1; id <= 20; id++) {
			inventory.add(trestle::Object(trestle::OBJECT_ITEM, id, id));
		}
		std::string players;
		for (int i = 0; i < 3; i++) {
			trestle::Player_Stats member;
			member.base.name = "member " + std::to_string(i);
			member.base.fixed.extra = {1, 2, 3};
			players += (i ? "," : "") + member.save();
		}
		std::string milestones;
		for (int i = 0; i < 200; i++) {
			milestones += i ? ",false" : "false";
		}
		std::string s = "{\"game\": {\"version\": 3,\"gold\": 1200,\"step_count\": 9000,\"party_following_player\": true,"
						"\"chests_opened\": 40,\"play_time\": 36000},\"players\": [" +
			players + "],\"inventory\": [" + inventory.save() + "],\"milestones\": [" + milestones + "],\"areas\": {";
		for (int area = 0; area < 36; area++) {
			s += (area ? "," : "") + area_text(area);
		}
		return s + "}}";
	}();
	return text;
}

// The save file of this run, in the temporary folder and removed at exit.
const std::string &temp_file()
{
	static const struct Save_File {
		std::string path = (std::filesystem::temp_directory_path() / ("zin_save_bench_" + std::to_string(getpid()) + ".dat")).string();
		~Save_File() { std::remove(path.c_str()); }
	} file;
	return file.path;
}

// The text as the container stores it. Making it also warms the allocator up, which otherwise
// charges its first growth to whichever benchmark runs first.
const std::string &stored_text()
{
	static const std::string text = [] {
		for (int i = 0; i < 3; i++) {
			trestle::save(game_text(), temp_file());
		}
		std::unique_ptr<zin::util::JSON> json(trestle::load_savegame(temp_file()));
		return json->get_root()->to_json(0);
	}();
	return text;
}

void BM_Save(benchmark::State &state)
{
	stored_text();
	const std::string &text = game_text();
	for (auto _ : state) {
		benchmark::DoNotOptimize(trestle::save(text, temp_file()));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored_text().size()));
}

void BM_Load(benchmark::State &state)
{
	stored_text();
	for (auto _ : state) {
		std::unique_ptr<zin::util::JSON> json(trestle::load_savegame(temp_file()));
		benchmark::DoNotOptimize(json->get_root());
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored_text().size()));
}

void BM_Zlib_Compress(benchmark::State &state)
{
	const std::string &text = stored_text();
	std::string out(compressBound(uLong(text.size())), '\0');
	for (auto _ : state) {
		uLongf size = uLongf(out.size());
		compress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(text.data()), uLong(text.size()));
		benchmark::DoNotOptimize(size);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_Zlib_Inflate(benchmark::State &state)
{
	const std::string &text = stored_text();
	std::string packed(compressBound(uLong(text.size())), '\0');
	uLongf packed_size = uLongf(packed.size());
	compress(reinterpret_cast<Bytef *>(packed.data()), &packed_size, reinterpret_cast<const Bytef *>(text.data()), uLong(text.size()));
	std::string out(text.size(), '\0');
	for (auto _ : state) {
		uLongf size = uLongf(out.size());
		uncompress(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(packed.data()), packed_size);
		benchmark::DoNotOptimize(size);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

// The JSON reader alone, on the built text and on the stored one, and the tree's printing: what
// the writer's form cost when it was made by reading the text and printing the tree.
void read_text(benchmark::State &state, const std::string &text)
{
	stored_text();
	parse_zin(state, text);
}

void BM_Read_Text(benchmark::State &state)
{
	read_text(state, game_text());
}

void BM_Read_Stored_Text(benchmark::State &state)
{
	read_text(state, stored_text());
}

void BM_Print_Text(benchmark::State &state)
{
	stored_text();
	const std::string &text = game_text();
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	zin::util::JSON json(stream);
	SDL_RWclose(stream);
	for (auto _ : state) {
		benchmark::DoNotOptimize(json.get_root()->to_json(0));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored_text().size()));
}

// The writer's form of the built text, in one pass: the framework's own step in a save.
void BM_Canonical_Text(benchmark::State &state)
{
	stored_text();
	const std::string &text = game_text();
	for (auto _ : state) {
		benchmark::DoNotOptimize(zin::util::JSON::canonical_text(text));
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stored_text().size()));
}

// Every saved villager made again from the loaded document: a non-player character each, as its
// saved type says, whose dialogue file the data folder beside the benchmark doesn't hold. Its
// sprite is left out: this measures the reading of the members and the data lookups, not the
// loading of images.
void BM_Restore_Entities(benchmark::State &state)
{
	std::string text = stored_text();
	for (size_t at = text.find("\"sprite\""); at != std::string::npos; at = text.find("\"sprite\"", at + 1)) {
		text[at + 1] = 'S'; // an unknown member
	}
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	zin::util::JSON json(stream);
	SDL_RWclose(stream);
	// The entities made from one pass over the document.
	auto restore_all = [&json] {
		size_t made = 0;
		for (zin::util::JSON::Node *area : json.get_root()->find("areas")->children) {
			for (zin::util::JSON::Node *entry : area->find("entities")->children) {
				std::unique_ptr<trestle::Map_Entity> entity(trestle::make_saved_entity(trestle::saved_entity_type(entry), entry));
				benchmark::DoNotOptimize(entity.get());
				made += entity != nullptr;
			}
		}
		return made;
	};
	if (!bench::require(state, restore_all() == 720, "the 720 villagers made again")) {
		return;
	}
	size_t count = 0;
	for (auto _ : state) {
		count += restore_all();
	}
	state.counters["entities"] = double(count) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_Read_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Stored_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Canonical_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib_Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib_Inflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore_Entities)->Unit(benchmark::kMillisecond);
