// Fuzz target for the TGA reader. The first byte chooses the read options (bit 0: premultiply,
// bit 1: ignore the palette), whether the opaque bounds are asked for (bit 2), whether the bytes
// come as a memory stream or through a stream that hands out a few bytes per read (bit 3), and
// whether an image read is saved as 32-bit and read back (bit 4). Any bytes give an image of
// width x height x 4 bytes with bounds inside it, or an Error; a saved image reads back equal.
#include "gfx/tga.h"
#include "core/error.h"
#include "support/fuzz_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Every byte of an image read is summed into it, so the sanitizer sees a short buffer.
volatile unsigned pixel_sum;

struct Trickle {
	const uint8_t *data;
	size_t size;
	size_t pos;
};

// A stream of unknown size whose reads answer at most 7 bytes, as a slow file might.
SDL_RWops *trickle_stream(Trickle &source)
{
	SDL_RWops *stream = SDL_AllocRW();
	stream->type = SDL_RWOPS_UNKNOWN;
	stream->hidden.unknown.data1 = &source;
	stream->size = [](SDL_RWops *) -> Sint64 { return -1; };
	stream->seek = [](SDL_RWops *s, Sint64 offset, int whence) -> Sint64 {
		Trickle &t = *static_cast<Trickle *>(s->hidden.unknown.data1);
		Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(t.pos) : Sint64(t.size);
		if (base + offset < 0 || base + offset > Sint64(t.size)) {
			return -1;
		}
		t.pos = size_t(base + offset);
		return Sint64(t.pos);
	};
	stream->read = [](SDL_RWops *s, void *out, size_t size, size_t count) -> size_t {
		Trickle &t = *static_cast<Trickle *>(s->hidden.unknown.data1);
		size_t n = std::min({size * count, t.size - t.pos, size_t(7)});
		std::memcpy(out, t.data + t.pos, n);
		t.pos += n;
		return size ? n / size : 0;
	};
	stream->write = [](SDL_RWops *, const void *, size_t, size_t) -> size_t { return 0; };
	stream->close = [](SDL_RWops *s) -> int {
		SDL_FreeRW(s);
		return 0;
	};
	return stream;
}

void check_bounds(zin::util::Point<int> top_left, zin::util::Point<int> bottom_right, zin::util::Size<int> size)
{
	if (top_left.x < 0) {
		if (top_left.y >= 0 || bottom_right.x >= 0 || bottom_right.y >= 0) {
			std::abort();
		}
		return;
	}
	if (top_left.x > bottom_right.x || top_left.y > bottom_right.y || bottom_right.x >= size.w ||
		bottom_right.y >= size.h || top_left.y < 0) {
		std::abort();
	}
}

void round_trip(const unsigned char *pixels, zin::util::Size<int> size)
{
	const std::string path = fuzz::temp_path("image.tga");
	zin::gfx::TGA_Write_Options write;
	write.save_rgba = true;
	zin::gfx::save_tga(path, pixels, size, true, write);
	zin::gfx::TGA_Read_Options read;
	read.premultiply_alpha = false;
	zin::util::Size<int> back_size;
	auto back = zin::gfx::read_tga(path, back_size, nullptr, nullptr, nullptr, nullptr, true, read);
	if (!back || back_size.w != size.w || back_size.h != size.h ||
		std::memcmp(back.get(), pixels, size_t(size.w) * size_t(size.h) * 4) != 0) {
		std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (size < 2) {
		return 0;
	}
	const uint8_t mode = data[0];
	zin::gfx::TGA_Read_Options options;
	options.premultiply_alpha = mode & 1;
	options.ignore_palette = mode & 2;
	Trickle source{data + 1, size - 1, 0};
	SDL_RWops *stream = (mode & 8) ? trickle_stream(source) : SDL_RWFromConstMem(data + 1, int(size - 1));
	zin::util::Size<int> image_size;
	zin::util::Point<int> top_left(-1, -1), bottom_right(-1, -1);
	SDL_Color palette[256];
	bool partly = false;
	try {
		const bool bounds = mode & 4;
		auto pixels = zin::gfx::read_tga(stream, image_size, palette, bounds ? &top_left : nullptr,
			bounds ? &bottom_right : nullptr, &partly, options);
		if (!pixels || image_size.w < 1 || image_size.h < 1 || image_size.w > zin::gfx::max_tga_side ||
			image_size.h > zin::gfx::max_tga_side) {
			std::abort();
		}
		unsigned sum = 0;
		const size_t bytes = size_t(image_size.w) * size_t(image_size.h) * 4;
		for (size_t i = 0; i < bytes; i++) {
			sum += pixels[i];
		}
		if (bounds) {
			check_bounds(top_left, bottom_right, image_size);
		}
		pixel_sum = sum;
		if (mode & 16) {
			round_trip(pixels.get(), image_size);
		}
	}
	catch (zin::util::Error &) {
	}
	SDL_RWclose(stream);
	return 0;
}
