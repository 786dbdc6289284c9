// Packed-image reader, screen-image cache and letter atlas.
#include "words/images.h"

#include "words/board.h"
#include "words/log.h"

#include <allegro5/allegro_color.h>
#include <allegro5/allegro_ttf.h>
#include <bzlib.h>

#include <cstdio>
#include <cstring>

namespace lexiflip {

namespace {

// Supplies the bitmaps that the screens are drawn from. Full-window pictures are unpacked from
// bzip2 files of raw four-byte pixels, straight into a locked bitmap, and rows that could not be
// read are filled with opaque black. Image_Cache loads such pictures on demand by name and drops
// the one unused for longest when it is full. The letter tiles come from an atlas rendered once
// from a font and are later copied out cell by cell.
void fill_rows_black(ALLEGRO_LOCKED_REGION *region, int first_row, int width, int height)
{
	for (int y = first_row; y < height; y++) {
		auto *row = static_cast<unsigned char *>(region->data) + y * region->pitch;
		for (int x = 0; x < width; x++) {
			row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
			row[x * 4 + 3] = 255;
		}
	}
}

// Reads whole rows into the locked bitmap; the number of complete rows read.
int read_rows(const std::string &path, ALLEGRO_LOCKED_REGION *region, int width, int height)
{
	FILE *file = std::fopen(path.c_str(), "rb");
	if (!file) {
		log_error("cannot open the image %s; it shows black\n", path.c_str());
		return 0;
	}
	int error = BZ_OK;
	BZFILE *bz = BZ2_bzReadOpen(&error, file, 0, 0, nullptr, 0);
	int rows = 0;
	if (error == BZ_OK) {
		const int row_bytes = width * 4;
		for (; rows < height; rows++) {
			// Rows are found through the pitch, which can be larger than the row's bytes or even
			// negative; counting on width * 4 would misplace them.
			auto *row = static_cast<unsigned char *>(region->data) + rows * region->pitch;
			int got = BZ2_bzRead(&error, bz, row, row_bytes);
			// A row that was read in part is not counted, so fill_rows_black later overwrites its
			// leftover pixels.
			if ((error != BZ_OK && error != BZ_STREAM_END) || got != row_bytes) {
				break;
			}
			if (error == BZ_STREAM_END && rows + 1 < height) {
				// The row just read is complete, but break skips the loop's own increment. If the
				// data ends with row index 99, the result is 100 and black starts there. Reading
				// on after the end of the stream would be an error.
				rows++;
				break;
			}
		}
	}
	if (rows < height) {
		log_error("the image %s is damaged or short (%d of %d rows); the rest shows black\n", path.c_str(), rows, height);
	}
	int ignored;
	// This frees the decompressor only; the FILE remains ours to close. After a failed open bz is
	// null and the call does nothing.
	BZ2_bzReadClose(&ignored, bz);
	std::fclose(file);
	return rows;
}

} // namespace

ALLEGRO_BITMAP *load_packed_screen(const std::string &path, int width, int height)
{
	ALLEGRO_BITMAP *bitmap = al_create_bitmap(width, height);
	if (!bitmap) {
		log_error("cannot make a %dx%d bitmap for %s\n", width, height, path.c_str());
		return nullptr;
	}
	// This format puts the bytes in the order red, green, blue, alpha, as fill_rows_black writes
	// them. A write-only lock does not preserve the old contents, so every row has to be written,
	// either from the file or in black.
	ALLEGRO_LOCKED_REGION *region = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
	if (!region) {
		log_error("cannot write the pixels of %s\n", path.c_str());
		return bitmap;
	}
	int rows = read_rows(path, region, width, height);
	fill_rows_black(region, rows, width, height);
	al_unlock_bitmap(bitmap);
	return bitmap;
}

ALLEGRO_BITMAP *load_sized_bitmap(const std::string &name)
{
	std::string path = "small/" + name;
	ALLEGRO_BITMAP *bitmap = al_load_bitmap(path.c_str());
	if (!bitmap) {
		log_error("cannot load the image %s\n", path.c_str());
	}
	return bitmap;
}

Image_Cache::Image_Cache()
    : Image_Cache([](const std::string &name) { return load_packed_screen("small/" + name, screen_width, screen_height); },
                  [](ALLEGRO_BITMAP *b) { al_destroy_bitmap(b); }, [] { return al_get_time(); })
{
}

// The three callables are the cache's only link to loading, freeing and time. The destroyer must
// match the loader, since the cache owns what the loader returns.
Image_Cache::Image_Cache(Loader loader, Destroyer destroyer, Clock clock)
    : loader(std::move(loader)), destroyer(std::move(destroyer)), clock(std::move(clock))
{
}

Image_Cache::~Image_Cache()
{
	for (auto &entry : entries) {
		if (entry.image) {
			destroyer(entry.image);
		}
	}
}

// The cache keeps ownership, and the pointer is good only until a later call evicts that entry. A
// null from the loader is stored as well, so a failed picture is not tried again on each frame,
// only after its entry has been dropped.
ALLEGRO_BITMAP *Image_Cache::get(const std::string &name)
{
	double now = clock();
	for (auto &entry : entries) {
		if (entry.name == name) {
			entry.last_used = now;
			return entry.image;
		}
	}
	if (entries.size() >= capacity) {
		size_t oldest = 0;
		for (size_t i = 1; i < entries.size(); i++) {
			// With last uses of 5, 2 and 9 the second entry goes; on a tie the earlier one does.
			if (entries[i].last_used < entries[oldest].last_used) {
				oldest = i;
			}
		}
		if (entries[oldest].image) {
			destroyer(entries[oldest].image);
		}
		// Making room before loading means the cache never holds more than capacity pictures at
		// once.
		entries.erase(entries.begin() + long(oldest));
	}
	ALLEGRO_BITMAP *image = loader(name);
	entries.push_back({image, name, now});
	return image;
}

std::vector<std::string> Image_Cache::names() const
{
	std::vector<std::string> list;
	for (const auto &entry : entries) {
		list.push_back(entry.name);
	}
	return list;
}

// The caller owns the atlas. Without the font it is still created but stays fully transparent, so
// tiles draw as nothing.
ALLEGRO_BITMAP *build_letter_atlas(const std::string &font_path)
{
	ALLEGRO_FONT *font = al_load_ttf_font(font_path.c_str(), cell_size - 10, 0);
	if (!font) {
		log_error("cannot load the font %s; letters show blank\n", font_path.c_str());
	}
	ALLEGRO_BITMAP *atlas = al_create_bitmap(512, 512);
	if (!atlas) {
		if (font) {
			al_destroy_font(font);
		}
		return nullptr;
	}
	// Rendering redirects Allegro's target bitmap, so the earlier one is put back at the end;
	// otherwise later drawing would land in the atlas.
	ALLEGRO_BITMAP *previous = al_get_target_bitmap();
	al_set_target_bitmap(atlas);
	al_clear_to_color(al_map_rgba(0, 0, 0, 0));
	if (font) {
		int h = al_get_font_line_height(font);
		for (int i = 0; i < 26; i++) {
			char text[2] = {char('A' + i), 0};
			int w = al_get_text_width(font, text);
			// Each letter is centred in its cell by its measured width, and the font is 10 smaller
			// than the cell to leave room for the shadow.
			float x = float(cell_size * (i % atlas_columns) + (cell_size - w) / 2);
			float y = float(cell_size * (i / atlas_columns) + (cell_size - h) / 2);
			ALLEGRO_COLOR black = al_color_name("black");
			al_draw_text(font, black, x - 2, y + 2, 0, text);
			al_draw_text(font, black, x, y + 2, 0, text);
			al_draw_text(font, black, x + 2, y + 2, 0, text);
			al_draw_text(font, al_color_name("white"), x, y, 0, text);
		}
		al_destroy_font(font);
	}
	if (previous) {
		al_set_target_bitmap(previous);
	}
	return atlas;
}

void draw_letter_tile(ALLEGRO_BITMAP *atlas, int letter, float cx, float cy, float scale)
{
	if (!atlas) {
		return;
	}
	// Any code outside A to Z falls back to cell 0, which keeps the source rectangle inside the
	// atlas. Callers skip empty slots themselves.
	int i = letter >= 'A' && letter <= 'Z' ? letter - 'A' : 0;
	// The centre (cx, cy) stays fixed while the tile grows: at scale 1.5 it reaches three quarters
	// of a cell to each side.
	float half = cell_size / 2.0f * scale;
	al_draw_scaled_bitmap(atlas, float(cell_size * (i % atlas_columns)), float(cell_size * (i / atlas_columns)), cell_size, cell_size,
	                      cx - half, cy - half, cell_size * scale, cell_size * scale, 0);
}

} // namespace lexiflip
