// A benchmark's check of the state it is about to time. A figure measured in the wrong state is
// worse than none, so a failed check marks the benchmark as failed (Google Benchmark's error row)
// and makes the program exit non-zero (bench_main.cpp), which fails the test that runs it.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// Set once any check failed; bench_main.cpp's exit status.
inline bool set_up_failed = false;

// False, with the benchmark marked failed and `what` (the state it needed) as its error, when
// `holds` is false; the benchmark then returns before its timing loop.
inline bool require(benchmark::State &state, bool holds, const std::string &what)
{
	if (!holds) {
		set_up_failed = true;
		state.SkipWithError(("set-up not reached: " + what).c_str());
	}
	return holds;
}

} // namespace bench
