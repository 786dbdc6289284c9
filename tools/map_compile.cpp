// Map compiler: turns the text form of a tile map (a legend, one character grid per layer, a
// solid grid and groups; the format is described in engine/content/map_source.h) into a ".tm3"
// file written by the engine's own map writer.
//
// Usage: map_compile <source.txt> <output.tm3>
#include "content/map_source.h"
#include "core/data.h"
#include "core/error.h"

#include <cstdio>

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: %s <source.txt> <output.tm3>\n", argv[0]);
		return 2;
	}
	try {
		std::string text = zin::util::load_text_from_filesystem(argv[1]);
		zin::gfx::compile_map_source(text, argv[1])->save(argv[2]);
	}
	catch (zin::util::Error &e) {
		std::fprintf(stderr, "%s\n", e.error_message.c_str());
		return 1;
	}
	return 0;
}
