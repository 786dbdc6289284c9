// The benchmark programs' entry: Google Benchmark's usual one, exiting 1 when a benchmark's
// set-up check failed (set_up_check.h), so a figure measured in the wrong state fails its test.
#include "set_up_check.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
		return 1;
	}
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return bench::set_up_failed ? 1 : 0;
}
