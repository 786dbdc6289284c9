// The engine's JSON reader timed over a whole text (reading and freeing the tree), for the
// benchmarks that measure it.
#pragma once

#include "core/json.h"

#include <benchmark/benchmark.h>

#include <string>

inline void parse_zin(benchmark::State &state, const std::string &text)
{
	for (auto _ : state) {
		SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
		zin::util::JSON json(stream);
		benchmark::DoNotOptimize(json.get_root());
		SDL_RWclose(stream);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
