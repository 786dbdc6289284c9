// GIMP palette reading. Lines are taken at up to 1,000 bytes (a longer line goes on as the next
// one); a colour line is three whole numbers, each kept to its low eight bits.
#include "gfx/palette.h"

#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zin::gfx {

namespace {

constexpr unsigned int max_line = 1000;

bool is_comment(const char *line)
{
	while (*line && std::isspace(static_cast<unsigned char>(*line))) {
		line++;
	}
	return *line == '#';
}

// Reads three whole numbers separated by optional white space, as "%d %d %d" would.
bool parse_colour(const char *line, SDL_Color &colour)
{
	long v[3];
	const char *p = line;
	for (long &value : v) {
		char *end;
		value = std::strtol(p, &end, 10);
		if (end == p) {
			return false;
		}
		p = end;
	}
	colour = SDL_Color{uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), 255};
	return true;
}

struct Stream_Closer {
	void operator()(SDL_RWops *file) const { util::close_file(file); }
};

} // namespace

int read_palette(SDL_RWops *file, int size, const std::string &path, SDL_Color *colours, int n)
{
	char line[max_line + 1];
	if (util::SDL_fgets(file, line, max_line) == nullptr || std::strncmp(line, "GIMP Palette", 12) != 0) {
		throw util::LoadError("not a GIMP palette: " + path);
	}
	long consumed = long(std::strlen(line));
	int count = 0;
	int line_number = 1;
	while (consumed < size && count < n) {
		if (util::SDL_fgets(file, line, max_line) == nullptr) {
			break;
		}
		line_number++;
		consumed += long(std::strlen(line));
		if (is_comment(line)) {
			continue;
		}
		if (parse_colour(line, colours[count])) {
			count++;
		}
		else {
			util::infomsg("Syntax error on line %d of %s.\n", line_number, path.c_str());
		}
	}
	return count;
}

int load_palette(const std::string &name, SDL_Color *colours, int n)
{
	const std::string path = "gfx/palettes/" + name;
	int size = 0;
	std::unique_ptr<SDL_RWops, Stream_Closer> file(util::open_file(path, &size));
	return read_palette(file.get(), size, path, colours, n);
}

int load_default_palette()
{
	return load_palette("palette.gpl", plinth::palette, 256);
}

} // namespace zin::gfx
