// Tile maps: a grid of cells with any number of layers of tiles from the shared tile sheet, one
// solid flag per cell, typed group rectangles from the file and tile animations added at run
// time. Maps are read from and written to the ".tm3" format (tilemap_file.cpp); the tile sheets
// are class-wide and shared by every map (tilemap_sheets.cpp).
//
// Every tile is drawn from sheet 0; a cell holds the column and row of its tile on that sheet,
// or (-1, -1) for no tile. Cells are addressed (x, y), x the column from the left, y the row
// from the top; layer 0 is the bottom layer.
#pragma once

#include "content/tile_sheet.h"
#include "content/tilemap_view.h"
#include "core/geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zin::gfx {

class Image;

// The tile sheets, element N read from "tiles/tiles" + N + ".tga". Empty until the first map is
// constructed; maps never hold pointers to them, so they may be rebuilt at any time.
extern std::vector<Image *> sheets;

class Tilemap {
public:
	struct Group {
		int type = 0; // its meaning belongs to whoever made the map
		util::Point<int> position;
		util::Size<int> size;
		bool operator==(const Group &) const = default;
	};

	// Covers the sheet positions x <= px < x + w, y <= py < y + h; frame 0 is the block itself,
	// `frames` hold the top-left sheet positions of frames 1 to n. Each frame shows for `delay`
	// milliseconds.
	struct Animation_Data {
		int x = 0, y = 0;
		int w = 0, h = 0;
		int delay = 0;
		std::vector<util::Point<int>> frames;
	};

	// The kept pixels of sheet 0, which the save clean-up and the alpha tests examine. The default
	// answers from the sheet registry; tests install pixels of their own.
	static Sheet_Pixels (*sheet_pixels)();

	// The tile animation clock in milliseconds, shared by every map.
	static float elapsed;

	// Loads "misc/maps/" + name from the data archive or folder, or with `from_filesystem` the
	// path `name` as it is. Throws FileNotFoundError when the file cannot be opened and
	// LoadError when it is not a whole map.
	Tilemap(const std::string &name, bool from_filesystem);
	// Reads a map from the bytes of a ".tm3" file; `source` names it in errors.
	Tilemap(const unsigned char *bytes, size_t size, const std::string &source);
	// A blank map: no tiles, nothing solid, no groups. Sizes must fit the file format (width and
	// height up to 65535, up to 255 layers), else Error.
	Tilemap(util::Size<int> size, int num_layers);
	~Tilemap() = default;
	Tilemap(const Tilemap &) = delete;
	Tilemap &operator=(const Tilemap &) = delete;

	int get_num_layers() const { return num_layers; }
	util::Size<int> get_size() const { return {width, height}; }
	const std::vector<Group> &get_groups() const { return groups; }
	void add_group(const Group &group) { groups.push_back(group); }

	// Writes the map to a file-system path after removing, in memory as well, tiles that are fully
	// transparent and tiles hidden under a fully opaque tile of a higher layer (only when sheet
	// 0's pixels are known). Throws Error when the file cannot be written; an existing file is
	// replaced only by a complete new one.
	void save(const std::string &path);
	// The ".tm3" bytes of the map as it is now (no clean-up).
	std::vector<unsigned char> to_bytes() const;

	// Whether the tile at that sheet position has a pixel that is not fully opaque; true when the
	// pixels are unknown or the position is outside the sheet.
	static bool has_alpha(int sheet_x, int sheet_y);
	// Whether every pixel of the tile is fully transparent; false when the pixels are unknown or
	// the position is outside the sheet.
	static bool all_clear(int sheet_x, int sheet_y);

	// Forgets the sheets without deleting them and restarts the animation clock.
	static void static_start();
	// Deletes the sheets (device loss, end of video).
	static void release_sheets();
	// Appends sheets 0, 1, ... up to the first that cannot be read: from the data they are rebuilt
	// padded for drawing, from the file system kept plain (for the save clean-up).
	static void reload_sheets(bool from_filesystem);
	// Null for an index without a sheet.
	static Image *get_sheet(int index);
	// Advances the animation clock by one logic tick.
	static void update_all();

	// Draws layers `first_layer` to `last_layer` with the map's top-left cell at `offset` screen
	// pixels, from sheet 0 in one batch. With `clip`, a map smaller than the screen never draws
	// outside its centred area.
	void draw(int first_layer, int last_layer, util::Point<float> offset, bool clip);
	void draw(int layer, util::Point<float> offset, bool clip);
	// The tile regions `draw` hands to the sheet, in drawing order, for a tile size and screen.
	std::vector<Tile_Quad> tile_quads(int first_layer, int last_layer, util::Point<float> offset,
		bool clip, int tile_size, util::Size<int> screen) const;

	// Throws Error for a delay below 1.
	void add_animation_data(const Animation_Data &data);
	// The first animation covering the sheet position, or null.
	const Animation_Data *get_animation_data(util::Point<int> sheet_position) const;
	// The sheet position to draw for `sheet_position` at the current clock.
	util::Point<int> get_animated_tile(util::Point<int> sheet_position) const;

	// Cells outside the map count as solid. The layer arguments are not used: one flag per cell.
	bool is_solid(int, util::Point<int> cell) const { return !in_map(cell) || solid[index(cell)] != 0; }
	void set_solid(int layer, util::Point<int> top_left, util::Size<int> size, bool solid);
	// Whether a solid cell lies under the pixel rectangle; outside the map the nearest edge
	// cells are tested instead.
	bool collides(int layer, util::Point<int> top_left, util::Point<int> bottom_right) const;

	// False, outputs untouched, for a layer or cell outside the map.
	bool get_tile(int layer, util::Point<int> cell, util::Point<int> &sheet_position, bool &solid) const;
	// Also sets the cell's solid flag, shared by every layer.
	bool set_tile(int layer, util::Point<int> cell, util::Point<int> sheet_position, bool solid);
	// Exchanges the tiles of two layers over the cells of the rectangle inside the map.
	void swap_tiles(int layer_a, int layer_b, util::Point<int> top_left, util::Size<int> size);

private:
	struct Layer {
		std::vector<util::Point<int>> tiles; // sheet positions, row by row
	};

	void read(const unsigned char *bytes, size_t size, const std::string &source);
	void clean_up_for_save();
	bool in_map(util::Point<int> cell) const
	{
		return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height;
	}
	// The cells of a rectangle that lie inside the map.
	Cell_Range cells_inside(util::Point<int> top_left, util::Size<int> size) const;
	size_t index(util::Point<int> cell) const { return size_t(cell.y) * size_t(width) + size_t(cell.x); }

	std::vector<uint8_t> solid;
	int width = 0;
	int height = 0;
	int num_layers = 0;
	std::vector<Layer> layers;
	std::vector<Animation_Data> animation_data;
	std::vector<Group> groups;
};

} // namespace zin::gfx
