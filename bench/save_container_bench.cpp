// Saving and loading a game that holds 36 areas through the save container, beside zlib alone
// compressing and inflating the same text: the framework's own work (reading the built text back,
// printing it canonically, the file steps) should cost no more than the compression.
#include "rpg_framework/inventory.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_text.h"

#include "json_parse.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// One map entity's fragment, about as long as the framework writes one: members each ended by a
// comma.
std::string entity(int area, int i)
{
	using namespace trestle;
	return json_quote("entity_" + std::to_string(i)) + ": {\"type\": \"npc\", \"name\": " +
		json_quote("villager " + std::to_string(area) + "." + std::to_string(i)) + ", \"position\": " +
		integer_point_to_string({i % 40, i / 40 + area}) + ", \"offset\": " + float_point_to_string({0.0f, 0.0f}) +
		", \"direction\": 2, \"speed\": 0.075000, \"visible\": true, \"solid\": true, \"layer\": 2, \"shadow\": true, "
		"\"shadow_layer\": 1, \"shadow_size\": " + integer_size_to_string({12, 6}) +
		", \"movement_type\": 2, \"sprite\": { \"json_filename\": \"gfx/sprites/villager/sprite.json\", "
		"\"image_directory\": \"gfx/sprites/villager\", \"animation\": \"stand_s\" }, \"draw_offset\": " +
		integer_point_to_string({0, -4}) + ", \"jumping\": false, \"wandering\": true, \"stop_at\": " +
		integer_point_to_string({-1, -1}) + ", \"dialogue_name\": \"villager\", \"tag\": \"Villager\", }";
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
			s += (area ? "," : "") + trestle::json_quote("area_" + std::to_string(area)) + ": {\"entities\": {";
			for (int i = 0; i < 20; i++) {
				s += entity(area, i) + ",";
			}
			s += "},\"hook\": \"\"}";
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

// The two steps of the writer that are the framework's own: reading the built text back and
// printing the tree canonically.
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

} // namespace

BENCHMARK(BM_Read_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Stored_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print_Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib_Compress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib_Inflate)->Unit(benchmark::kMillisecond);
