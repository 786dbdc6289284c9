// Compiling the text form of a tile map (see map_source.h).
#include "content/map_source.h"

#include "core/error.h"

#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace zin::gfx {

namespace {

// Compiles map text in two passes: the first collects the legend, groups and grids from the lines,
// the second checks the grid sizes and writes the cells into a new Tilemap. Legend characters are
// looked up only in the second pass, so a tile line may follow the grids that use it. Rows keep
// their line numbers so that faults found late still name the right line. Faults throw, so no
// half-filled map is returned.
struct Grid {
	bool is_solid;
	int line; // the keyword's line
	std::vector<std::string> rows;
	std::vector<int> row_lines;
};

bool is_keyword(const std::string &word)
{
	return word == "tile" || word == "layer" || word == "solid" || word == "group";
}

// A grid runs up to a blank line, a comment or the next keyword line.
bool is_grid_row(const std::string &line)
{
	std::istringstream words(line);
	std::string first;
	// A line of nothing but spaces counts as a row, since no word can be read from it. A row whose
	// cells spell a keyword, such as "tile", ends the grid.
	return !line.empty() && line[0] != ';' && !(words >> first && is_keyword(first));
}

class Source_Reader {
public:
	Source_Reader(const std::string &text, const std::string &source) : source(source)
	{
		std::istringstream in(text);
		std::string line;
		while (std::getline(in, line)) {
			// With CRLF line ends each row would otherwise be one cell too wide.
			if (!line.empty() && line.back() == '\r') {
				line.pop_back();
			}
			lines.push_back(line);
		}
	}

	[[noreturn]] void fail(int line, const std::string &message) const
	{
		throw util::ParseError(source + ":" + std::to_string(line) + ": " + message);
	}

	// A whole number in [lo, hi] read from `words`, or a failure naming `what`.
	long number(std::istringstream &words, int line, const char *what, long lo, long hi) const
	{
		long v;
		// A value too big for a long fails the stream too. From "12ab" this takes 12 and leaves
		// "ab" to the trailing-word check in parse.
		if (!(words >> v) || v < lo || v > hi) {
			fail(line, std::string("bad ") + what);
		}
		return v;
	}

	void parse()
	{
		for (size_t i = 0; i < lines.size(); i++) {
			int line = int(i) + 1;
			std::istringstream words(lines[i]);
			std::string keyword;
			if (!(words >> keyword) || keyword[0] == ';') {
				continue;
			}
			if (keyword == "tile") {
				std::string c;
				// The size counts bytes, so a character that takes several in UTF-8 is refused;
				// grid cells are single bytes too.
				if (!(words >> c) || c.size() != 1 || c == "." || c == ";") {
					fail(line, "a legend character must be one character other than '.' and ';'");
				}
				if (legend.count(c[0])) {
					fail(line, "legend character '" + c + "' defined twice");
				}
				int x = int(number(words, line, "sheet column", 0, 255));
				int y = int(number(words, line, "sheet row", 0, 255));
				legend[c[0]] = {x, y};
			}
			else if (keyword == "group") {
				Tilemap::Group g;
				g.type = int(number(words, line, "group type", INT32_MIN, INT32_MAX));
				g.position.x = int(number(words, line, "group x", 0, 65535));
				g.position.y = int(number(words, line, "group y", 0, 65535));
				g.size.w = int(number(words, line, "group width", 0, 65535));
				g.size.h = int(number(words, line, "group height", 0, 65535));
				groups.push_back(g);
			}
			else if (keyword == "layer" || keyword == "solid") {
				if (keyword == "solid" && solid_grid) {
					fail(line, "a second solid grid");
				}
				Grid grid{keyword == "solid", line, {}, {}};
				while (i + 1 < lines.size() && is_grid_row(lines[i + 1])) {
					i++;
					grid.rows.push_back(lines[i]);
					grid.row_lines.push_back(int(i) + 1);
				}
				if (grid.rows.empty()) {
					fail(line, "an empty grid");
				}
				grids.push_back(grid);
				if (grid.is_solid) {
					solid_grid = true;
				}
			}
			else {
				fail(line, "unknown keyword '" + keyword + "'");
			}
			std::string rest;
			// Even after a grid, words still holds the keyword's own line, where a comment may
			// follow the values.
			if (words >> rest && rest[0] != ';') {
				fail(line, "unexpected '" + rest + "'");
			}
		}
	}

	std::unique_ptr<Tilemap> build() const
	{
		if (grids.empty()) {
			fail(int(lines.size()), "no grid: a map needs a layer or a solid grid");
		}
		// The first row exists and is not empty, because parse refuses a grid without rows and an
		// empty line is no row.
		util::Size<int> size(int(grids[0].rows[0].size()), int(grids[0].rows.size()));
		for (auto &g : grids) {
			if (int(g.rows.size()) != size.h) {
				fail(g.line, "the grid has " + std::to_string(g.rows.size()) + " rows, the map " + std::to_string(size.h));
			}
			for (size_t r = 0; r < g.rows.size(); r++) {
				if (int(g.rows[r].size()) != size.w) {
					fail(g.row_lines[r], "the row has " + std::to_string(g.rows[r].size()) + " cells, the map " +
						std::to_string(size.w));
				}
			}
		}
		int num_layers = 0;
		for (auto &g : grids) {
			num_layers += g.is_solid ? 0 : 1;
		}
		if (size.w > 65535 || size.h > 65535 || num_layers > 255) {
			fail(grids[0].line, "the map is larger than a map file holds");
		}
		auto map = std::make_unique<Tilemap>(size, num_layers);
		// Only layer grids move this on: for layer, solid, layer the two layers get 0 and 1.
		int layer = 0;
		for (auto &g : grids) {
			for (int y = 0; y < size.h; y++) {
				for (int x = 0; x < size.w; x++) {
					fill_cell(*map, g, layer, {x, y});
				}
			}
			layer += g.is_solid ? 0 : 1;
		}
		for (auto &g : groups) {
			map->add_group(g);
		}
		return map;
	}

private:
	// Sets one cell of `map` from grid `g`: a tile of layer `layer`, or the cell's solid flag.
	void fill_cell(Tilemap &map, const Grid &g, int layer, util::Point<int> cell) const
	{
		char c = g.rows[size_t(cell.y)][size_t(cell.x)];
		int line = g.row_lines[size_t(cell.y)];
		if (g.is_solid) {
			if (c != '#' && c != '.') {
				fail(line, std::string("solid cells are '#' or '.', not '") + c + "'");
			}
			map.set_solid(0, cell, {1, 1}, c == '#');
			return;
		}
		util::Point<int> tile(-1, -1);
		if (c != '.') {
			auto found = legend.find(c);
			if (found == legend.end()) {
				fail(line, std::string("no legend entry for '") + c + "'");
			}
			tile = found->second;
		}
		util::Point<int> unused;
		bool solid = false;
		// set_tile takes the solid flag along with the tile, so the current flag is read first and
		// handed back; a solid grid may come before this layer.
		map.get_tile(layer, cell, unused, solid);
		map.set_tile(layer, cell, tile, solid);
	}

	// A reference, so the caller's string must outlive the reader.
	const std::string &source;
	std::vector<std::string> lines;
	std::map<char, util::Point<int>> legend;
	std::vector<Grid> grids;
	std::vector<Tilemap::Group> groups;
	bool solid_grid = false;
};

} // namespace

std::unique_ptr<Tilemap> compile_map_source(const std::string &text, const std::string &source)
{
	Source_Reader reader(text, source);
	reader.parse();
	return reader.build();
}

} // namespace zin::gfx
