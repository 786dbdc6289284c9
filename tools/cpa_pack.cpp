// cpa_pack <folder> <archive.cpa>: packs every file below a folder into a data archive, named
// relative to the folder, so that the engine reads the archive exactly as it reads the folder.
#include "cpa_writer.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: %s <folder> <archive.cpa>\n", argv[0]);
		return 2;
	}
	try {
		zin_tools::pack_folder(argv[1], argv[2]);
	}
	catch (const std::exception &e) {
		std::fprintf(stderr, "cpa_pack: %s\n", e.what());
		return 1;
	}
	return 0;
}
