// TGA decoding speed for a 1024 x 1024 32-bit picture, uncompressed and run-length encoded, in
// decoded bytes a second; beside stb_image decoding the same bytes when it is installed.
#include "gfx/tga.h"

#include "set_up_check.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#ifdef ZIN_HAVE_STB_IMAGE
#include <stb_image.h>
#endif

namespace {

constexpr int side = 1024;

// A sprite-sheet-like picture: rectangles of flat colour (runs) over noisy stretches (raw
// packets), with clear areas between them. Pixels are stored blue, green, red, alpha.
std::vector<uint32_t> picture()
{
	// The fixed seed gives the same picture on every call, so all the decoders and both encodings
	// are timed on equal pixels.
	std::mt19937 random(7);
	std::vector<uint32_t> pixels(size_t(side) * side, 0);
	for (int n = 0; n < 400; n++) {
		int x = int(random() % side), y = int(random() % side);
		int w = 8 + int(random() % 64), h = 8 + int(random() % 64);
		uint32_t colour = random() | 0xff000000u;
		bool noisy = n % 3 == 0;
		// Rectangles that reach past the right or bottom edge are cut off there; later ones paint
		// over earlier ones.
		for (int j = y; j < std::min(y + h, side); j++) {
			for (int i = x; i < std::min(x + w, side); i++) {
				pixels[size_t(j) * side + size_t(i)] = noisy ? (random() | 0xff000000u) : colour;
			}
		}
	}
	return pixels;
}

std::vector<unsigned char> tga_file(bool rle)
{
	std::vector<uint32_t> pixels = picture();
	// The 18-byte header: type 10 is run-length encoded true colour, 2 uncompressed. Width and
	// height are stored low byte first, so 1024 becomes 0, 4; then come 32 bits a pixel, 8 of them
	// alpha.
	std::vector<unsigned char> file{0, 0, (unsigned char)(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0,
		side & 0xff, side >> 8, side & 0xff, side >> 8, 32, 8};
	auto put = [&file](uint32_t p) {
		// Low byte first, so the 0xff in a pixel's top byte lands last, as alpha.
		for (int k = 0; k < 4; k++) {
			file.push_back((unsigned char)(p >> (8 * k)));
		}
	};
	if (!rle) {
		for (uint32_t p : pixels) {
			put(p);
		}
		return file;
	}
	size_t i = 0;
	while (i < pixels.size()) {
		size_t run = 1;
		// A packet's count has seven bits and holds the length less one, hence the limit of 128.
		// Runs may carry on from one row into the next.
		while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) {
			run++;
		}
		if (run >= 2) {
			file.push_back((unsigned char)(0x80 | (run - 1)));
			put(pixels[i]);
			i += run;
			continue;
		}
		// A raw packet stops before a pixel that equals its successor, leaving that pair to start
		// a run. A B C C C becomes a raw packet of 2 (header 0x01) and a run of 3 (header 0x82).
		// The picture's last pixel has no successor and is taken as it is.
		size_t raw = 1;
		while (i + raw < pixels.size() && raw < 128 &&
			(i + raw + 1 >= pixels.size() || pixels[i + raw] != pixels[i + raw + 1])) {
			raw++;
		}
		file.push_back((unsigned char)(raw - 1));
		for (size_t n = 0; n < raw; n++) {
			put(pixels[i + n]);
		}
		i += raw;
	}
	return file;
}

void decode_engine(benchmark::State &state, bool rle, bool premultiply)
{
	std::vector<unsigned char> file = tga_file(rle);
	zin::gfx::TGA_Read_Options options{.premultiply_alpha = premultiply};
	auto decode = [&file, &options](zin::util::Size<int> &size) {
		// Each decode needs a stream of its own, since reading moves the position on.
		SDL_RWops *rw = SDL_RWFromConstMem(file.data(), int(file.size()));
		auto pixels = zin::gfx::read_tga(rw, size, nullptr, nullptr, nullptr, nullptr, options);
		SDL_RWclose(rw);
		return pixels;
	};
	zin::util::Size<int> decoded;
	const bool whole = decode(decoded) != nullptr && decoded == zin::util::Size<int>(side, side);
	if (!bench::require(state, whole, "the 1024 x 1024 picture decoded")) {
		return;
	}
	for (auto _ : state) {
		zin::util::Size<int> size;
		auto pixels = decode(size);
		benchmark::DoNotOptimize(pixels.get());
	}
	// Counts decoded bytes, 4,194,304 an iteration, not file bytes, so the rates of the two
	// encodings can be compared.
	state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
	state.counters["file_bytes"] = double(file.size());
}

} // namespace

BENCHMARK_CAPTURE(decode_engine, uncompressed, false, false);
BENCHMARK_CAPTURE(decode_engine, rle, true, false);
BENCHMARK_CAPTURE(decode_engine, uncompressed_premultiplied, false, true);
BENCHMARK_CAPTURE(decode_engine, rle_premultiplied, true, true);

#ifdef ZIN_HAVE_STB_IMAGE
namespace {

void decode_stb(benchmark::State &state, bool rle)
{
	std::vector<unsigned char> file = tga_file(rle);
	int w = 0, h = 0, n = 0;
	// The final 4 asks for four channels whatever the file holds, which matches the four bytes a
	// pixel counted below.
	unsigned char *decoded = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
	stbi_image_free(decoded);
	if (!bench::require(state, decoded != nullptr && w == side && h == side, "the 1024 x 1024 picture decoded")) {
		return;
	}
	for (auto _ : state) {
		unsigned char *pixels = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &n, 4);
		benchmark::DoNotOptimize(pixels);
		stbi_image_free(pixels);
	}
	state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 4);
}

} // namespace

BENCHMARK_CAPTURE(decode_stb, uncompressed, false);
BENCHMARK_CAPTURE(decode_stb, rle, true);
#endif
