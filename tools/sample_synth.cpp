// sample_synth: turns a text description of sound samples (see sample_source.h) into FLAC files
// under an output folder. Used by the build to make the games' samples.
//   sample_synth <source.txt> <output folder>
#include "sample_source.h"

#include "core/data.h"
#include "core/error.h"

#include <cstdio>

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: sample_synth <source.txt> <output folder>\n");
		return 2;
	}
	try {
		tools::build_samples(zin::util::load_text_from_filesystem(argv[1]), argv[1], argv[2]);
	}
	catch (const zin::util::Error &e) {
		std::fprintf(stderr, "sample_synth: %s\n", e.error_message.c_str());
		return 1;
	}
	return 0;
}
