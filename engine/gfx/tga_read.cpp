// The TGA reader: header checks before anything is allocated, the colour map, uncompressed and
// run-length pixel data, and the conversion of one stored pixel. The stream is read in large
// pieces; a file that ends early or holds a packet running past the image is refused with the
// index of the pixel being read.
#include "gfx/tga.h"

#include "core/bytes.h"
#include "core/data.h"
#include "core/error.h"
#include "core/plinth_state.h"
#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zin::gfx {

namespace {

constexpr size_t read_piece = 65536;

// Hands out views of the stream's bytes: straight into the data of a memory stream (the data
// archive's files are memory streams), else from pieces read ahead.
class Byte_Reader {
public:
	explicit Byte_Reader(SDL_RWops *file) : file(file)
	{
		if (file->type == SDL_RWOPS_MEMORY || file->type == SDL_RWOPS_MEMORY_RO) {
			in_memory = true;
			data = file->hidden.mem.here;
			end = size_t(file->hidden.mem.stop - file->hidden.mem.here);
		}
	}

	// The next `n` bytes, or null when the stream ends first (then `available` tells how many
	// were left).
	const unsigned char *take(size_t n)
	{
		if (end - pos < n && (in_memory || !fill(n))) {
			return nullptr;
		}
		const unsigned char *p = data + pos;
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

	// Bytes from the caller's place to the end of the stream, or SIZE_MAX when the stream cannot
	// tell.
	size_t bytes_left() const
	{
		if (in_memory) {
			return end - pos;
		}
		Sint64 size = SDL_RWsize(file);
		Sint64 at = SDL_RWtell(file);
		if (size < 0 || at < 0) {
			return SIZE_MAX;
		}
		return size_t(std::max<Sint64>(size - at, 0)) + (end - pos);
	}

	// Leaves the stream where the caller stopped.
	void give_back()
	{
		if (in_memory) {
			file->hidden.mem.here += pos;
		}
		else if (end > pos) {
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
		data = buffer.data();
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
	bool in_memory = false;
	const unsigned char *data = nullptr;
	std::vector<unsigned char> buffer;
	size_t pos = 0;
	size_t end = 0;
};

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
	h.colour_map_first_entry = util::le16(b + 3);
	h.colour_map_length = util::le16(b + 5);
	h.colour_map_entry_size = b[7];
	h.x_origin = util::le16(b + 8);
	h.y_origin = util::le16(b + 10);
	h.width = int16_t(util::le16(b + 12));
	h.height = int16_t(util::le16(b + 14));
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

uint8_t premultiply_channel(uint8_t c, uint8_t a)
{
	return uint8_t(c * (a / 255.0f));
}

using U32x4 = uint32_t __attribute__((vector_size(16)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using F32x4 = float __attribute__((vector_size(16)));

// Stored 32-bit pixels (B, G, R, A) to R, G, B, A, four at a time, with the same single-precision
// steps as `premultiply_channel` when premultiplying. Answers whether any alpha is 1 to 254.
template <bool Premultiply>
bool convert_32_bit(unsigned char *dest, const unsigned char *src, size_t n)
{
	I32x4 partly{};
	size_t i = 0;
	for (; i + 4 <= n; i += 4) {
		U32x4 p;
		std::memcpy(&p, src + i * 4, 16);
		U32x4 a = p >> 24;
		U32x4 r = (p >> 16) & 0xffu;
		U32x4 g = (p >> 8) & 0xffu;
		U32x4 b = p & 0xffu;
		if constexpr (Premultiply) {
			// Through signed lanes, which convert in one instruction; every value is below 256.
			F32x4 f = __builtin_convertvector(I32x4(a), F32x4) / 255.0f;
			auto times_alpha = [f](U32x4 c) {
				return U32x4(__builtin_convertvector(__builtin_convertvector(I32x4(c), F32x4) * f, I32x4));
			};
			r = times_alpha(r);
			g = times_alpha(g);
			b = times_alpha(b);
		}
		U32x4 q = r | (g << 8) | (b << 16) | (a << 24);
		std::memcpy(dest + i * 4, &q, 16);
		partly |= (a - 1u) < 254u;
	}
	bool any = false;
	for (int k = 0; k < 4; k++) {
		any |= partly[k] != 0;
	}
	for (; i < n; i++) {
		const unsigned char *s = src + i * 4;
		unsigned char *d = dest + i * 4;
		const uint8_t a = s[3];
		d[0] = Premultiply ? premultiply_channel(s[2], a) : s[2];
		d[1] = Premultiply ? premultiply_channel(s[1], a) : s[1];
		d[2] = Premultiply ? premultiply_channel(s[0], a) : s[0];
		d[3] = a;
		any |= uint8_t(a - 1) < 254;
	}
	return any;
}

// Converts runs of stored pixels of one format. Colour-mapped pixels go through a table of the 256
// converted entries and 32-bit pixels through a tight loop; the rare formats take `merge_bytes`
// pixel by pixel.
class Span_Converter {
public:
	Span_Converter(const TGA_Header &h, const TGA_Read_Options &options)
		: header(h), options(options), bytes_per_pixel(h.pixel_depth / 8)
	{
		if (h.colour_map_type == 1) {
			kind = Kind::mapped;
			for (int i = 0; i < 256; i++) {
				bool partly = false;
				unsigned char index = uint8_t(i);
				merge_bytes(table[i], &index, 1, h, &partly, options);
			}
		}
		else if (bytes_per_pixel == 4) {
			kind = options.premultiply_alpha ? Kind::premultiplied : Kind::straight;
		}
	}

	// Converts `n` stored pixels into consecutive RGBA pixels; answers whether any of them is
	// partly transparent.
	bool convert(unsigned char *dest, const unsigned char *src, size_t n) const
	{
		unsigned partly = 0;
		switch (kind) {
		case Kind::mapped:
			for (size_t i = 0; i < n; i++) {
				std::memcpy(dest + i * 4, table[src[i]], 4);
			}
			break;
		case Kind::straight:
			return convert_32_bit<false>(dest, src, n);
		case Kind::premultiplied:
			return convert_32_bit<true>(dest, src, n);
		case Kind::other:
			for (size_t i = 0; i < n; i++) {
				bool p = false;
				merge_bytes(dest + i * 4, src + i * bytes_per_pixel, bytes_per_pixel, header, &p, options);
				partly |= p;
			}
			break;
		}
		return partly != 0;
	}

private:
	enum class Kind { mapped, straight, premultiplied, other };

	const TGA_Header &header;
	const TGA_Read_Options &options;
	int bytes_per_pixel;
	Kind kind = Kind::other;
	unsigned char table[256][4] = {};
};

// Puts converted pixels where the file order says: pixel i of the file is column i % width of
// the file's row i / width, and the buffer holds the bottom row first.
class Pixel_Writer {
public:
	Pixel_Writer(unsigned char *pixels, const TGA_Header &h, const TGA_Read_Options &options)
		: converter(h, options), pixels(pixels), width(size_t(h.width)), height(size_t(h.height)),
		  top_first((h.image_descriptor & 0x20) != 0), bytes_per_pixel(h.pixel_depth / 8)
	{
	}

	// `n` stored pixels from file pixel `i` on; they may continue over the following rows.
	void span(size_t i, const unsigned char *src, size_t n)
	{
		while (n > 0) {
			size_t piece = std::min(n, width - i % width);
			partly_transparent |= converter.convert(at(i), src, piece);
			src += piece * size_t(bytes_per_pixel);
			i += piece;
			n -= piece;
		}
	}

	// One stored pixel repeated `n` times from file pixel `i` on.
	void run(size_t i, const unsigned char *src, size_t n)
	{
		unsigned char rgba[4] = {};
		partly_transparent |= converter.convert(rgba, src, 1);
		while (n > 0) {
			size_t piece = std::min(n, width - i % width);
			unsigned char *dest = at(i);
			for (size_t k = 0; k < piece; k++) {
				std::memcpy(dest + k * 4, rgba, 4);
			}
			i += piece;
			n -= piece;
		}
	}

	bool partly_transparent = false;

private:
	unsigned char *at(size_t i) const
	{
		size_t row = i / width;
		return pixels + ((top_first ? height - 1 - row : row) * width + i % width) * 4;
	}

	Span_Converter converter;
	unsigned char *pixels;
	size_t width;
	size_t height;
	bool top_first;
	int bytes_per_pixel;
};

void widen(util::Point<int> &top_left, util::Point<int> &bottom_right, int x, int y)
{
	if (top_left.x < 0 || x < top_left.x) {
		top_left.x = x;
	}
	if (top_left.y < 0 || y < top_left.y) {
		top_left.y = y;
	}
	if (bottom_right.x < 0 || x > bottom_right.x) {
		bottom_right.x = x;
	}
	if (bottom_right.y < 0 || y > bottom_right.y) {
		bottom_right.y = y;
	}
}

// Widens the bounds to every pixel that is not fully transparent, rows counted in file order.
// Converted pixels are fully transparent exactly when their alpha is 0, except the colourless
// 8-bit pixels of a file without a colour map, which all count.
void widen_to_opaque(const unsigned char *pixels, const TGA_Header &h, util::Point<int> &top_left,
	util::Point<int> &bottom_right)
{
	const int w = h.width;
	const int height = h.height;
	if (h.colour_map_type == 0 && h.pixel_depth == 8) {
		widen(top_left, bottom_right, 0, 0);
		widen(top_left, bottom_right, w - 1, height - 1);
		return;
	}
	const bool top_first = (h.image_descriptor & 0x20) != 0;
	for (int y = 0; y < height; y++) {
		const unsigned char *row = pixels + size_t(top_first ? height - 1 - y : y) * size_t(w) * 4;
		int first = 0;
		while (first < w && row[first * 4 + 3] == 0) {
			first++;
		}
		if (first == w) {
			continue;
		}
		int last = w - 1;
		while (row[last * 4 + 3] == 0) {
			last--;
		}
		widen(top_left, bottom_right, first, y);
		widen(top_left, bottom_right, last, y);
	}
}

void read_uncompressed(Byte_Reader &in, Pixel_Writer &out, size_t width, size_t total, size_t bpp)
{
	for (size_t row_start = 0; row_start < total; row_start += width) {
		const unsigned char *src = in.take(width * bpp);
		if (src == nullptr) {
			end_of_file_at(row_start + in.available() / bpp);
		}
		out.span(row_start, src, width);
	}
}

// Packets may continue across rows but never past the last pixel.
void read_run_length(Byte_Reader &in, Pixel_Writer &out, size_t total, size_t bpp)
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
			out.run(i, packet + 1, count);
			i += count;
			continue;
		}
		out.span(i++, packet + 1, 1);
		if (count > 1) {
			const unsigned char *src = in.take((count - 1) * bpp);
			if (src == nullptr) {
				end_of_file_at(i + in.available() / bpp);
			}
			out.span(i, src, count - 1);
			i += count - 1;
		}
	}
}

// Refuses a file too short for the pixels its header promises before the buffer is made, so a
// few hostile bytes cannot claim a gigabyte. Streams of unknown size are left to the read itself.
void check_stream_length(const Byte_Reader &in, const TGA_Header &h, size_t total, size_t bpp)
{
	const size_t left = in.bytes_left();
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
			dest[0] = premultiply_channel(src[2], a);
			dest[1] = premultiply_channel(src[1], a);
			dest[2] = premultiply_channel(src[0], a);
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
		uint16_t w = util::le16(src);
		dest[0] = uint8_t(((w >> 10) & 31) * 8);
		dest[1] = uint8_t(((w >> 5) & 31) * 8);
		dest[2] = uint8_t((w & 31) * 8);
		dest[3] = (w & 0x8000) ? 255 : 0;
		*partly_transparent = false;
		return (w & 0x8000) == 0;
	}
	default:
		// 8-bit pixels without a colour map have no defined colour: they become zeros, yet count as
		// not transparent.
		std::memset(dest, 0, 4);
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
	check_stream_length(in, h, total, bpp);
	// Every pixel is written below before the buffer is handed out, or the read throws.
	std::unique_ptr<unsigned char[]> pixels(new unsigned char[total * 4]);
	Pixel_Writer out(pixels.get(), h, options);
	if (h.image_type & 8) {
		read_run_length(in, out, total, bpp);
	}
	else {
		read_uncompressed(in, out, width, total, bpp);
	}
	in.give_back();

	if (top_left && bottom_right) {
		widen_to_opaque(pixels.get(), h, *top_left, *bottom_right);
	}
	if (partly_transparent && out.partly_transparent) {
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
