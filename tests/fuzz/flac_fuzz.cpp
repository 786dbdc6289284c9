// Fuzz target for FLAC samples: the bytes are a ".flac" file that loads as a sample and plays, or
// fails with an Error (see support/sample_fuzz.h).
#include "support/sample_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	fuzz::start_headless_audio();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size > 1 << 20) {
		return 0;
	}
	fuzz::fuzz_sample(data, size, ".flac");
	return 0;
}
