// JSON reading speed: the engine configuration and a generated 1 MB document, beside RapidJSON
// parsing the same bytes.
#include "core/config.h"
#include "core/json.h"
#include "core/plinth_state.h"
#include "json_parse.h"

#include "set_up_check.h"

#include <benchmark/benchmark.h>

#if __has_include(<rapidjson/document.h>)
#include <rapidjson/document.h>
#define HAVE_RAPIDJSON 1
#endif

#include <memory>
#include <string>

namespace {

// The engine configuration as the static start leaves it: every key with its default.
const std::string &config_text()
{
	static const std::string text = [] {
		zin::plinth::internal::read_configuration();
		return zin::plinth::plinth_json->get_root()->to_json(0);
	}();
	return text;
}

// Standard JSON that the engine's dialect reads too: objects, arrays, strings, numbers and
// words, about 1 MB.
const std::string &big_text()
{
	static const std::string text = [] {
		std::string s = "{\"records\": [\n";
		for (int i = 0; s.size() < 1000000; i++) {
			if (i > 0) {
				s += ",\n";
			}
			s += "\t{\"id\": " + std::to_string(i) + ", \"name\": \"record number " + std::to_string(i) +
			     "\", \"position\": [" + std::to_string(i % 640) + ", " + std::to_string(i % 360) +
			     "], \"speed\": 1.250000, \"visible\": true, \"tags\": {\"kind\": \"enemy\", \"level\": " +
			     std::to_string(i % 30) + "}}";
		}
		s += "\n]}\n";
		return s;
	}();
	return text;
}

// The same without freeing the tree, to show what the reading itself costs.
void BM_Zin_1MB_ParseOnly(benchmark::State &state)
{
	const std::string &text = big_text();
	for (auto _ : state) {
		SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
		auto json = std::make_unique<zin::util::JSON>(stream);
		state.PauseTiming();
		json.reset();
		SDL_RWclose(stream);
		state.ResumeTiming();
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Zin_1MB_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_Zin_Config(benchmark::State &state)
{
	if (!bench::require(state, config_text().find("\"window_title\"") != std::string::npos, "the configuration with every key")) {
		return;
	}
	parse_zin(state, config_text());
}
BENCHMARK(BM_Zin_Config);

void BM_Zin_1MB(benchmark::State &state)
{
	parse_zin(state, big_text());
}
BENCHMARK(BM_Zin_1MB)->Unit(benchmark::kMillisecond);

#ifdef HAVE_RAPIDJSON
void parse_rapidjson(benchmark::State &state, const std::string &text)
{
	for (auto _ : state) {
		rapidjson::Document doc;
		doc.Parse(text.data(), text.size());
		if (!bench::require(state, !doc.HasParseError(), "RapidJSON reading the text")) {
			break;
		}
		benchmark::DoNotOptimize(doc);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_RapidJSON_Config(benchmark::State &state)
{
	parse_rapidjson(state, config_text());
}
BENCHMARK(BM_RapidJSON_Config);

void BM_RapidJSON_1MB(benchmark::State &state)
{
	parse_rapidjson(state, big_text());
}
BENCHMARK(BM_RapidJSON_1MB)->Unit(benchmark::kMillisecond);
#endif

} // namespace
