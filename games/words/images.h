// The game's pictures: packed full-screen images (one bzip2 stream of raw RGBA rows, whatever
// their file names say) kept in a five-entry cache that drops the least recently used, plain
// image files for buttons, and the letter tiles rendered once from the font into an atlas.
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <functional>
#include <string>
#include <vector>

namespace lexiflip {

// Reads a packed image of `width` x `height` pixels. What the file lacks (all of it when it is
// missing or broken) stays opaque black, and the fault is logged. Null only when no bitmap
// could be made at all.
ALLEGRO_BITMAP *load_packed_screen(const std::string &path, int width, int height);
// "small/" + name, through Allegro's image addon; null when missing.
ALLEGRO_BITMAP *load_sized_bitmap(const std::string &name);

class Image_Cache {
public:
	static constexpr size_t capacity = 5; // two screens of two images each during a fade, and one spare

	using Loader = std::function<ALLEGRO_BITMAP *(const std::string &name)>;
	using Destroyer = std::function<void(ALLEGRO_BITMAP *)>;
	using Clock = std::function<double()>;

	// Packed screens from "small/", freed with Allegro, timed with Allegro's clock.
	Image_Cache();
	Image_Cache(Loader loader, Destroyer destroyer, Clock clock);
	~Image_Cache();
	Image_Cache(const Image_Cache &) = delete;
	Image_Cache &operator=(const Image_Cache &) = delete;

	// The image of that name; the cache owns it.
	ALLEGRO_BITMAP *get(const std::string &name);
	// The cached names in their order.
	std::vector<std::string> names() const;

private:
	struct Cached_Image {
		ALLEGRO_BITMAP *image;
		std::string name;
		double last_used;
	};

	Loader loader;
	Destroyer destroyer;
	Clock clock;
	std::vector<Cached_Image> entries;
};

constexpr int cell_size = 60;
constexpr int atlas_columns = 6;

// The 26 letter tiles "A" to "Z", white with a black shadow, from the font at `cell_size` - 10.
ALLEGRO_BITMAP *build_letter_atlas(const std::string &font_path);
// One letter tile centred at (cx, cy); anything but "A" to "Z" draws as "A".
void draw_letter_tile(ALLEGRO_BITMAP *atlas, int letter, float cx, float cy, float scale);

} // namespace lexiflip
