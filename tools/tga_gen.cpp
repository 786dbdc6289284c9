// tga_gen: turns a text description of images and palettes (see image_source.h) into TGA files
// and GIMP palettes under an output folder. Used by the build to make the games' images.
//   tga_gen <source.txt> <output folder>
#include "image_source.h"

#include "core/data.h"
#include "core/error.h"

#include <cstdio>

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: tga_gen <source.txt> <output folder>\n");
		return 2;
	}
	try {
		std::string text = zin::util::load_text_from_filesystem(argv[1]);
		tools::build_images(text, argv[1], argv[2]);
	}
	catch (const zin::util::Error &e) {
		std::fprintf(stderr, "tga_gen: %s\n", e.error_message.c_str());
		return 1;
	}
	return 0;
}
