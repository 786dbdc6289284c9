// The TGA reader: header checks before anything is allocated, the colour map, uncompressed and
// run-length pixel data, and the conversion of one stored pixel. The stream is read in large
// pieces; a file that ends early or holds a packet running past the image is refused with the
// index of the pixel being read.
#include "gfx/tga.h"

#include "core/data.h"
#include "core/error.h"
#include "core/plinth.h"
#include "core/text.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zin::gfx {

namespace {

constexpr size_t read_piece = 65536;

// Reads ahead of the caller in pieces and hands out views of the bytes.
class Byte_Reader {
public:
	explicit Byte_Reader(SDL_RWops *file) : file(file) {}

	// The next `n` bytes, or null when the stream ends first (then `available` tells how many
	// were left).
	const unsigned char *take(size_t n)
	{
		if (end - pos < n && !fill(n)) {
			return nullptr;
		}
		const unsigned char *p = buffer.data() + pos;
		pos += n;
		return p;
	}

	bool skip(size_t n)
	{
		while (n > 0) {
			size_t piece = std::min(n, read_piece);
			if (take(piece) == nullptr) {
				return false;
			}
			n -= piece;
		}
		return true;
	}

	size_t available() const { return end - pos; }

	// Moves the stream back over the bytes read ahead, so that it ends where the caller stopped.
	void give_back()
	{
		if (end > pos) {
			SDL_RWseek(file, -Sint64(end - pos), RW_SEEK_CUR);
		}
		pos = end = 0;
	}

private:
	bool fill(size_t n)
	{
		if (pos > 0 && end > pos) {
			std::memmove(buffer.data(), buffer.data() + pos, end - pos);
		}
		end -= pos;
		pos = 0;
		size_t want = std::max(n, read_piece);
		if (buffer.size() < want) {
			buffer.resize(want);
		}
		while (end < n) {
			size_t got = SDL_RWread(file, buffer.data() + end, 1, buffer.size() - end);
			if (got == 0) {
				return false;
			}
			end += got;
		}
		return true;
	}

	SDL_RWops *file;
	std::vector<unsigned char> buffer;
	size_t pos = 0;
	size_t end = 0;
};

uint16_t le16(const unsigned char *p)
{
	return uint16_t(p[0] | (p[1] << 8));
}

[[noreturn]] void end_of_file_at(size_t pixel)
{
	throw util::LoadError(util::string_format("unexpected end of file at pixel %zu", pixel));
}

[[noreturn]] void end_of_file_in_header()
{
	throw util::LoadError("unexpected end of file in the header");
}

TGA_Header read_header(Byte_Reader &in)
{
	const unsigned char *b = in.take(18);
	if (b == nullptr) {
		end_of_file_in_header();
	}
	TGA_Header h;
	h.id_length = b[0];
	h.colour_map_type = b[1];
	h.image_type = b[2];
	h.colour_map_first_entry = le16(b + 3);
	h.colour_map_length = le16(b + 5);
	h.colour_map_entry_size = b[7];
	h.x_origin = le16(b + 8);
	h.y_origin = le16(b + 10);
	h.width = int16_t(le16(b + 12));
	h.height = int16_t(le16(b + 14));
	h.pixel_depth = b[16];
	h.image_descriptor = b[17];

	int type = h.image_type & ~8;
	if (type != 1 && type != 2) {
		throw util::LoadError("can only handle image type 1, 2, 9 and 10");
	}
	if (h.pixel_depth != 8 && h.pixel_depth != 16 && h.pixel_depth != 24 && h.pixel_depth != 32) {
		throw util::LoadError("can only handle pixel depths of 8, 16, 24 and 32");
	}
	if (h.colour_map_type > 1) {
		throw util::LoadError("can only handle colour map types of 0 and 1");
	}
	if (h.width <= 0 || h.height <= 0 || h.width > max_tga_side || h.height > max_tga_side) {
		throw util::LoadError(util::string_format(
			"can only handle widths and heights of 1 to %d, not %dx%d", max_tga_side, h.width, h.height));
	}
	return h;
}

// Reads (or skips) the ID field and the colour map that follow the header.
void read_colour_map(Byte_Reader &in, TGA_Header &h)
{
	if (!in.skip(h.id_length)) {
		end_of_file_in_header();
	}
	if (h.colour_map_type == 1) {
		if (h.colour_map_entry_size != 24) {
			throw util::LoadError("can't handle anything but 24 bit palettes");
		}
		if (h.pixel_depth != 8) {
			throw util::LoadError("can only read 8 bpp paletted images");
		}
		for (int k = 0; k < h.colour_map_length; k++) {
			const unsigned char *e = in.take(3);
			if (e == nullptr) {
				end_of_file_in_header();
			}
			int slot = h.colour_map_first_entry + k;
			if (slot < 256) {
				h.palette[slot][0] = e[2];
				h.palette[slot][1] = e[1];
				h.palette[slot][2] = e[0];
			}
		}
	}
	else if (!in.skip(size_t(h.colour_map_length) * (h.colour_map_entry_size / 8))) {
		end_of_file_in_header();
	}
}

// Puts converted pixels where the file order says and keeps the bounds and the transparency
// report.
class Pixel_Sink {
public:
	Pixel_Sink(unsigned char *pixels, const TGA_Header &h, const TGA_Read_Options &options, util::Point<int> *top_left,
		util::Point<int> *bottom_right)
		: pixels(pixels), header(h), options(options), width(h.width), height(h.height),
		  top_first((h.image_descriptor & 0x20) != 0), bytes_per_pixel(h.pixel_depth / 8),
		  top_left(top_left && bottom_right ? top_left : nullptr), bottom_right(bottom_right)
	{
	}

	// Converts the stored pixel `src` into pixel `i` (file order) and repeats it `count` times.
	void put(size_t i, const unsigned char *src, size_t count = 1)
	{
		bool partly = false;
		unsigned char rgba[4] = {0, 0, 0, 0};
		bool clear = merge_bytes(rgba, src, bytes_per_pixel, header, &partly, options);
		any_partly_transparent |= partly;
		for (size_t n = 0; n < count; n++, i++) {
			size_t row = i / width;
			size_t column = i % width;
			size_t buffer_row = top_first ? height - 1 - row : row;
			std::memcpy(pixels + (buffer_row * width + column) * 4, rgba, 4);
			if (!clear && top_left) {
				widen(int(column), int(row));
			}
		}
	}

	bool any_partly_transparent = false;

private:
	void widen(int x, int y)
	{
		if (top_left->x < 0 || x < top_left->x) {
			top_left->x = x;
		}
		if (top_left->y < 0 || y < top_left->y) {
			top_left->y = y;
		}
		if (bottom_right->x < 0 || x > bottom_right->x) {
			bottom_right->x = x;
		}
		if (bottom_right->y < 0 || y > bottom_right->y) {
			bottom_right->y = y;
		}
	}

	unsigned char *pixels;
	const TGA_Header &header;
	const TGA_Read_Options &options;
	size_t width;
	size_t height;
	bool top_first;
	int bytes_per_pixel;
	util::Point<int> *top_left;
	util::Point<int> *bottom_right;
};

void read_uncompressed(Byte_Reader &in, Pixel_Sink &sink, size_t width, size_t total, size_t bpp)
{
	for (size_t row_start = 0; row_start < total; row_start += width) {
		const unsigned char *src = in.take(width * bpp);
		if (src == nullptr) {
			end_of_file_at(row_start + in.available() / bpp);
		}
		for (size_t x = 0; x < width; x++) {
			sink.put(row_start + x, src + x * bpp);
		}
	}
}

// Packets may continue across rows but never past the last pixel.
void read_run_length(Byte_Reader &in, Pixel_Sink &sink, size_t total, size_t bpp)
{
	size_t i = 0;
	while (i < total) {
		const unsigned char *packet = in.take(1 + bpp);
		if (packet == nullptr) {
			end_of_file_at(i);
		}
		size_t count = size_t(packet[0] & 0x7f) + 1;
		if (count > total - i) {
			throw util::LoadError(util::string_format("run-length packet runs past the image at pixel %zu", i));
		}
		if (packet[0] & 0x80) {
			sink.put(i, packet + 1, count);
			i += count;
			continue;
		}
		sink.put(i++, packet + 1);
		if (count > 1) {
			const unsigned char *src = in.take((count - 1) * bpp);
			if (src == nullptr) {
				end_of_file_at(i + in.available() / bpp);
			}
			for (size_t n = 0; n + 1 < count; n++) {
				sink.put(i++, src + n * bpp);
			}
		}
	}
}

// Refuses a file too short for the pixels its header promises before the buffer is made, so a
// few hostile bytes cannot claim a gigabyte. Streams of unknown size are left to the read itself.
void check_stream_length(SDL_RWops *file, const Byte_Reader &in, const TGA_Header &h, size_t total, size_t bpp)
{
	Sint64 size = SDL_RWsize(file);
	Sint64 at = SDL_RWtell(file);
	if (size < 0 || at < 0) {
		return;
	}
	size_t left = size_t(std::max<Sint64>(size - at, 0)) + in.available();
	if (h.image_type & 8) {
		size_t fewest_packets = (total + 127) / 128;
		if (left / (1 + bpp) < fewest_packets) {
			throw util::LoadError(util::string_format("file too short for a %dx%d image", h.width, h.height));
		}
	}
	else if (left / bpp < total) {
		end_of_file_at(left / bpp);
	}
}

struct Stream_Closer {
	void operator()(SDL_RWops *file) const { util::close_file(file); }
};

} // namespace

bool merge_bytes(unsigned char *dest, const unsigned char *src, int bytes_per_pixel, const TGA_Header &header,
	bool *partly_transparent, const TGA_Read_Options &options)
{
	if (header.colour_map_type == 1) {
		const SDL_Color &engine = plinth::palette[src[0]];
		const uint8_t *own = header.palette[src[0]];
		uint8_t r = options.ignore_palette ? engine.r : own[0];
		uint8_t g = options.ignore_palette ? engine.g : own[1];
		uint8_t b = options.ignore_palette ? engine.b : own[2];
		if (r == 255 && g == 0 && b == 255) {
			std::memset(dest, 0, 4);
			return true;
		}
		dest[0] = r;
		dest[1] = g;
		dest[2] = b;
		dest[3] = 255;
		*partly_transparent = false;
		return false;
	}
	switch (bytes_per_pixel) {
	case 4: {
		uint8_t a = src[3];
		if (options.premultiply_alpha) {
			float f = a / 255.0f;
			dest[0] = uint8_t(src[2] * f);
			dest[1] = uint8_t(src[1] * f);
			dest[2] = uint8_t(src[0] * f);
		}
		else {
			dest[0] = src[2];
			dest[1] = src[1];
			dest[2] = src[0];
		}
		dest[3] = a;
		*partly_transparent = a > 0 && a < 255;
		return a == 0;
	}
	case 3:
		dest[0] = src[2];
		dest[1] = src[1];
		dest[2] = src[0];
		dest[3] = 255;
		*partly_transparent = false;
		return false;
	case 2: {
		uint16_t w = le16(src);
		dest[0] = uint8_t(((w >> 10) & 31) * 8);
		dest[1] = uint8_t(((w >> 5) & 31) * 8);
		dest[2] = uint8_t((w & 31) * 8);
		dest[3] = (w & 0x8000) ? 255 : 0;
		*partly_transparent = false;
		return (w & 0x8000) == 0;
	}
	default:
		// 8-bit pixels without a colour map have no defined colour; the buffer keeps its zeros.
		return false;
	}
}

std::unique_ptr<unsigned char[]> read_tga(SDL_RWops *file, util::Size<int> &size, SDL_Color *palette,
	util::Point<int> *top_left, util::Point<int> *bottom_right, bool *partly_transparent,
	const TGA_Read_Options &options)
{
	Byte_Reader in(file);
	TGA_Header h = read_header(in);
	size = util::Size<int>(h.width, h.height);
	if (partly_transparent) {
		*partly_transparent = false;
	}
	read_colour_map(in, h);

	size_t width = size_t(h.width);
	size_t total = width * size_t(h.height);
	size_t bpp = h.pixel_depth / 8;
	check_stream_length(file, in, h, total, bpp);
	std::unique_ptr<unsigned char[]> pixels(new unsigned char[total * 4]());
	Pixel_Sink sink(pixels.get(), h, options, top_left, bottom_right);
	if (h.image_type & 8) {
		read_run_length(in, sink, total, bpp);
	}
	else {
		read_uncompressed(in, sink, width, total, bpp);
	}
	in.give_back();

	if (partly_transparent && sink.any_partly_transparent) {
		*partly_transparent = true;
	}
	if (palette) {
		for (int i = 0; i < 256; i++) {
			palette[i] = SDL_Color{h.palette[i][0], h.palette[i][1], h.palette[i][2], 255};
		}
	}
	return pixels;
}

std::unique_ptr<unsigned char[]> read_tga(const std::string &filename, util::Size<int> &size, SDL_Color *palette,
	util::Point<int> *top_left, util::Point<int> *bottom_right, bool *partly_transparent, bool from_filesystem,
	const TGA_Read_Options &options)
{
	std::unique_ptr<SDL_RWops, Stream_Closer> file(
		from_filesystem ? SDL_RWFromFile(filename.c_str(), "rb") : util::open_file(filename));
	if (!file) {
		return nullptr;
	}
	return read_tga(file.get(), size, palette, top_left, bottom_right, partly_transparent, options);
}

} // namespace zin::gfx
