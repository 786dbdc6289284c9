// sprite_gen: turns a text description of sprites (see sprite_source.h) into sprite folders
// (sheets, frame lists and descriptions) under an output folder.
//   sprite_gen <source.txt> <output folder>
#include "sprite_source.h"

#include "core/data.h"
#include "core/error.h"

#include <cstdio>

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: sprite_gen <source.txt> <output folder>\n");
		return 2;
	}
	try {
		tools::build_sprites(zin::util::load_text_from_filesystem(argv[1]), argv[1], argv[2]);
	}
	catch (const zin::util::Error &e) {
		std::fprintf(stderr, "sprite_gen: %s\n", e.error_message.c_str());
		return 1;
	}
	return 0;
}
