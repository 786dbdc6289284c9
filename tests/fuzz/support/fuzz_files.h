// A private temporary folder for the fuzz targets that save what they read and load it back,
// made once per process and removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline std::string temp_path(const std::string &file)
{
	static const std::string folder = [] {
		std::string pattern = (std::filesystem::temp_directory_path() / "zin_fuzz.XXXXXX").string();
		if (mkdtemp(pattern.data()) == nullptr) {
			std::abort();
		}
		static struct Remover {
			std::string path;
			~Remover()
			{
				std::error_code ec;
				std::filesystem::remove_all(path, ec);
			}
		} remover{pattern};
		return pattern;
	}();
	return folder + "/" + file;
}

} // namespace fuzz
