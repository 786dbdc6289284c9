// font_gen: turns a pixel font description (see font_source.h) into a TrueType file, and on
// request into a picture of its glyphs (the one the README shows), written by the PNG writer of
// the test screenshots.
//   font_gen <source.txt> <font.ttf> [<picture.png> <scale>]
#include "font_source.h"

#include "core/data.h"
#include "core/error.h"
#include "support/png.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char **argv)
{
	if (argc != 3 && argc != 5) {
		std::fprintf(stderr, "usage: font_gen <source.txt> <font.ttf> [<picture.png> <scale>]\n");
		return 2;
	}
	try {
		const tools::Font_Source font =
			tools::read_font_source(zin::util::load_text_from_filesystem(argv[1]), argv[1]);
		const std::vector<uint8_t> file = tools::truetype_font(font);
		std::ofstream out(argv[2], std::ios::binary);
		out.write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
		if (!out.flush()) {
			throw zin::util::Error(std::string("cannot write ") + argv[2]);
		}
		if (argc == 5) {
			const int scale = std::atoi(argv[4]);
			if (scale < 1 || scale > 16) {
				throw zin::util::Error("the picture's scale is 1 to 16");
			}
			int w = 0, h = 0;
			const std::vector<uint8_t> rgba = tools::font_sheet(font, 16, scale, w, h);
			if (!test_support::write_png(argv[3], w, h, rgba)) {
				throw zin::util::Error(std::string("cannot write ") + argv[3]);
			}
		}
	}
	catch (const zin::util::Error &e) {
		std::fprintf(stderr, "font_gen: %s\n", e.error_message.c_str());
		return 1;
	}
	return 0;
}
