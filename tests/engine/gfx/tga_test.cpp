// TGA reading over fixtures built here: every image type and depth in both row orders, the
// colour key, premultiplication, bounds, run-length packets across rows, truncated files and
// hostile headers.
#include "gfx/tga.h"

#include "core/error.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

using namespace zin;
using Bytes = std::vector<unsigned char>;
using RGBA = std::array<unsigned char, 4>;

namespace {

struct Header_Fields {
	int id_length = 0;
	int colour_map_type = 0;
	int image_type = 2;
	int colour_map_first = 0;
	int colour_map_length = 0;
	int colour_map_bits = 0;
	int width = 1;
	int height = 1;
	int depth = 32;
	int descriptor = 0;
};

Bytes header_bytes(const Header_Fields &f)
{
	auto lo = [](int v) { return (unsigned char)(v & 0xff); };
	auto hi = [](int v) { return (unsigned char)((v >> 8) & 0xff); };
	return {lo(f.id_length), lo(f.colour_map_type), lo(f.image_type), lo(f.colour_map_first), hi(f.colour_map_first),
		lo(f.colour_map_length), hi(f.colour_map_length), lo(f.colour_map_bits), 0, 0, 0, 0, lo(f.width), hi(f.width),
		lo(f.height), hi(f.height), lo(f.depth), lo(f.descriptor)};
}

void append(Bytes &to, const Bytes &more)
{
	to.insert(to.end(), more.begin(), more.end());
}

struct Read_Result {
	std::unique_ptr<unsigned char[]> pixels;
	util::Size<int> size;
	util::Point<int> top_left{-1, -1};
	util::Point<int> bottom_right{-1, -1};
	bool partly = false;
	SDL_Color palette[256] = {};

	RGBA at(int i) const { return {pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3]}; }
};

// Reads `file` from a memory stream, or with `from_disk` from a file stream, which the reader
// takes in pieces.
Read_Result read_bytes(const Bytes &file, gfx::TGA_Read_Options options = {}, bool from_disk = false)
{
	Read_Result r;
	test_support::Temp_Dir dir;
	SDL_RWops *rw = nullptr;
	if (from_disk) {
		test_support::write_file(dir.path() / "f.tga", std::string(file.begin(), file.end()));
		rw = SDL_RWFromFile((dir.path() / "f.tga").c_str(), "rb");
	}
	else {
		rw = SDL_RWFromConstMem(file.data(), int(file.size()));
	}
	try {
		r.pixels = gfx::read_tga(rw, r.size, r.palette, &r.top_left, &r.bottom_right, &r.partly, options);
	}
	catch (...) {
		SDL_RWclose(rw);
		throw;
	}
	SDL_RWclose(rw);
	return r;
}

std::string load_error_of(const Bytes &file, bool from_disk = false)
{
	try {
		read_bytes(file, {}, from_disk);
	}
	catch (const util::LoadError &e) {
		return e.error_message;
	}
	return "(no error)";
}

// The stored form of an opaque pixel at each true-colour depth.
Bytes stored(const RGBA &p, int depth)
{
	switch (depth) {
	case 32:
		return {p[2], p[1], p[0], p[3]};
	case 24:
		return {p[2], p[1], p[0]};
	default: {
		int w = 0x8000 | (p[0] / 8) << 10 | (p[1] / 8) << 5 | (p[2] / 8);
		return {(unsigned char)(w & 0xff), (unsigned char)(w >> 8)};
	}
	}
}

// A 3 x 2 picture in file order whose first four pixels are one colour, so that a run packet
// crosses from the first stored row into the second. Channels are multiples of 8 to survive
// 16-bit storage.
const RGBA A{248, 0, 64, 255}, B{0, 128, 8, 255}, C{16, 32, 48, 255};
const std::array<RGBA, 6> picture{A, A, A, A, B, C};
const int picture_index[6] = {1, 1, 1, 1, 2, 3};

Bytes picture_file(int image_type, int depth, bool top_first)
{
	Header_Fields f;
	f.image_type = image_type;
	f.depth = depth;
	f.width = 3;
	f.height = 2;
	f.descriptor = top_first ? 0x20 : 0;
	const bool mapped = (image_type & ~8) == 1;
	if (mapped) {
		f.colour_map_type = 1;
		f.colour_map_length = 4;
		f.colour_map_bits = 24;
	}
	Bytes file = header_bytes(f);
	if (mapped) {
		for (const RGBA &c : {RGBA{9, 9, 9, 255}, A, B, C}) {
			append(file, {c[2], c[1], c[0]});
		}
	}
	auto pixel = [&](int i) { return mapped ? Bytes{(unsigned char)picture_index[i]} : stored(picture[i], depth); };
	if (image_type & 8) {
		file.push_back(0x80 | 3); // four of the first pixel
		append(file, pixel(0));
		file.push_back(1); // two raw pixels
		append(file, pixel(4));
		append(file, pixel(5));
	}
	else {
		for (int i = 0; i < 6; i++) {
			append(file, pixel(i));
		}
	}
	return file;
}

} // namespace

TEST(TGA_Read, EveryTypeAndDepthInBothRowOrders)
{
	struct Case {
		int type, depth;
	} cases[] = {{1, 8}, {9, 8}, {2, 16}, {2, 24}, {2, 32}, {10, 16}, {10, 24}, {10, 32}};
	for (const Case &c : cases) {
		for (bool top_first : {false, true}) {
			SCOPED_TRACE(testing::Message() << "type " << c.type << " depth " << c.depth << " top first " << top_first);
			Read_Result r = read_bytes(picture_file(c.type, c.depth, top_first));
			ASSERT_EQ(r.size, util::Size<int>(3, 2));
			for (int i = 0; i < 6; i++) {
				// The buffer holds the bottom row first whatever the file's order.
				int row = i / 3;
				int buffer_row = top_first ? 1 - row : row;
				EXPECT_EQ(r.at(buffer_row * 3 + i % 3), picture[i]) << "pixel " << i;
			}
			EXPECT_EQ(r.top_left, util::Point<int>(0, 0));
			EXPECT_EQ(r.bottom_right, util::Point<int>(2, 1));
			EXPECT_FALSE(r.partly);
		}
	}
}

TEST(TGA_Read, ColourMapIsReportedAndMagentaIsTheKey)
{
	// Row 0 (bottom): key, opaque; row 1: key, key. The bounds shrink to the opaque pixel.
	Header_Fields f{.colour_map_type = 1, .image_type = 1, .colour_map_length = 2, .colour_map_bits = 24,
		.width = 2, .height = 2, .depth = 8};
	Bytes file = header_bytes(f);
	append(file, {255, 0, 255, /* entry 1 */ 30, 20, 10});
	append(file, {0, 1, 0, 0});
	Read_Result r = read_bytes(file);
	EXPECT_EQ(r.at(0), (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(r.at(1), (RGBA{10, 20, 30, 255}));
	EXPECT_EQ(r.at(2), (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(r.top_left, util::Point<int>(1, 0));
	EXPECT_EQ(r.bottom_right, util::Point<int>(1, 0));
	EXPECT_EQ(r.palette[1].r, 10);
	EXPECT_EQ(r.palette[1].b, 30);
	// Entries the file does not define read as black.
	EXPECT_EQ(r.palette[2].r + r.palette[2].g + r.palette[2].b, 0);
}

TEST(TGA_Read, PremultipliesWhenAskedAndReportsPartialAlpha)
{
	Header_Fields f{.width = 2, .height = 1, .depth = 32};
	Bytes file = header_bytes(f);
	append(file, {200, 100, 50, 128, /* opaque */ 1, 2, 3, 255});
	Read_Result on = read_bytes(file);
	EXPECT_EQ(on.at(0), (RGBA{25, 50, 100, 128}));
	EXPECT_EQ(on.at(1), (RGBA{3, 2, 1, 255}));
	EXPECT_TRUE(on.partly);
	Read_Result off = read_bytes(file, {.premultiply_alpha = false});
	EXPECT_EQ(off.at(0), (RGBA{50, 100, 200, 128}));
}

TEST(TGA_Read, SixteenBitAlphaBitAndZeroAlphaAreTransparent)
{
	Header_Fields f{.width = 3, .height = 1, .depth = 16};
	Bytes file = header_bytes(f);
	// Red without the alpha bit, green with it, blue without it.
	append(file, {0x00, 0x7c, 0xe0, 0x83, 0x1f, 0x00});
	Read_Result r = read_bytes(file);
	EXPECT_EQ(r.at(0), (RGBA{248, 0, 0, 0}));
	EXPECT_EQ(r.at(1), (RGBA{0, 248, 0, 255}));
	EXPECT_EQ(r.at(2), (RGBA{0, 0, 248, 0}));
	EXPECT_EQ(r.top_left, util::Point<int>(1, 0));
	EXPECT_EQ(r.bottom_right, util::Point<int>(1, 0));
}

TEST(TGA_Read, BoundsCountRowsInTheFilesOwnOrder)
{
	// One opaque pixel on the first stored row: the bottom row for one file, the top for the other.
	for (bool top_first : {false, true}) {
		Header_Fields f{.width = 2, .height = 3, .depth = 32, .descriptor = top_first ? 0x20 : 0};
		Bytes file = header_bytes(f);
		append(file, {0, 0, 0, 0, 9, 9, 9, 255});
		file.resize(file.size() + 16, 0);
		Read_Result r = read_bytes(file);
		EXPECT_EQ(r.top_left, util::Point<int>(1, 0));
		EXPECT_EQ(r.bottom_right, util::Point<int>(1, 0));
		EXPECT_EQ(r.at(top_first ? 5 : 1), (RGBA{9, 9, 9, 255}));
	}
}

TEST(TGA_Read, OneByOneRunLengthFileWithOneRawPacket)
{
	Header_Fields f{.image_type = 10, .depth = 24};
	Bytes file = header_bytes(f);
	append(file, {0, 3, 2, 1});
	Read_Result r = read_bytes(file);
	EXPECT_EQ(r.at(0), (RGBA{1, 2, 3, 255}));
}

TEST(TGA_Read, SkipsTheIdFieldAndAColourMapItDoesNotUse)
{
	Header_Fields f{.id_length = 3, .colour_map_length = 2, .colour_map_bits = 16, .depth = 24};
	Bytes file = header_bytes(f);
	append(file, {'a', 'b', 'c', 1, 1, 1, 1, 7, 8, 9});
	EXPECT_EQ(read_bytes(file).at(0), (RGBA{9, 8, 7, 255}));
}

TEST(TGA_Read, TruncatedFilesNameThePixelBeingRead)
{
	struct Case {
		const char *what;
		Bytes file;
		std::string message;
	} cases[] = {
		{"uncompressed, mid row", picture_file(2, 24, false), "Load error: unexpected end of file at pixel 4"},
		{"run-length packet header", picture_file(10, 24, false), "Load error: unexpected end of file at pixel 4"},
		{"run-length raw packet body", picture_file(10, 24, false), "Load error: unexpected end of file at pixel 5"},
		{"header", Bytes(17, 0), "Load error: unexpected end of file in the header"},
		{"colour map", picture_file(1, 8, false), "Load error: unexpected end of file in the header"},
	};
	cases[0].file.resize(18 + 4 * 3 + 2);
	cases[1].file.resize(18 + 4 + 2);  // run packet complete, the next header cut
	cases[2].file.resize(18 + 4 + 4);  // raw packet's first pixel only
	cases[4].file.resize(18 + 5);
	for (const Case &c : cases) {
		for (bool from_disk : {false, true}) {
			EXPECT_EQ(load_error_of(c.file, from_disk), c.message) << c.what << (from_disk ? " from disk" : "");
		}
	}
}

TEST(TGA_Read, FileStreamsReadInPiecesAsMemoryStreamsDo)
{
	// 300 x 300 in groups of a three-pixel run and a two-pixel raw packet: pieces of the read-ahead
	// end inside packets and pixels.
	const int side = 300;
	Header_Fields f{.image_type = 10, .width = side, .height = side, .depth = 32};
	Bytes file = header_bytes(f);
	for (int group = 0; group < side * side / 5; group++) {
		unsigned char v = (unsigned char)group;
		append(file, {0x82, v, 1, 2, 255, 0x01, 3, v, 4, 255, 5, 6, v, 200});
	}
	Read_Result memory = read_bytes(file, {.premultiply_alpha = false});
	Read_Result disk = read_bytes(file, {.premultiply_alpha = false}, true);
	ASSERT_EQ(disk.size, util::Size<int>(side, side));
	EXPECT_EQ(std::memcmp(memory.pixels.get(), disk.pixels.get(), size_t(side) * side * 4), 0);
	EXPECT_EQ(disk.at(5 * 1000 + 2), (RGBA{2, 1, 1000 % 256, 255}));
	EXPECT_EQ(disk.at(5 * 1000 + 4), (RGBA{(1000 % 256), 6, 5, 200}));
	EXPECT_TRUE(disk.partly);
}

TEST(TGA_Read, TheStreamEndsRightAfterThePixels)
{
	// Two files back to back in one stream read one after the other.
	Bytes both = picture_file(10, 32, false);
	append(both, picture_file(2, 24, true));
	test_support::Temp_Dir dir;
	test_support::write_file(dir.path() / "two.tga", std::string(both.begin(), both.end()));
	for (bool from_disk : {false, true}) {
		SDL_RWops *rw = from_disk ? SDL_RWFromFile((dir.path() / "two.tga").c_str(), "rb")
								  : SDL_RWFromConstMem(both.data(), int(both.size()));
		util::Size<int> size;
		auto first = gfx::read_tga(rw, size, nullptr, nullptr, nullptr, nullptr, {});
		auto second = gfx::read_tga(rw, size, nullptr, nullptr, nullptr, nullptr, {});
		EXPECT_EQ(SDL_RWtell(rw), Sint64(both.size())) << from_disk;
		SDL_RWclose(rw);
		EXPECT_EQ(std::memcmp(first.get(), second.get() + 3 * 4, 3 * 4), 0) << from_disk;
	}
}

TEST(TGA_Read, HostileHeadersAreRefusedBeforeAnythingIsAllocated)
{
	auto with = [](auto change) {
		Header_Fields f{.width = 2, .height = 2, .depth = 32};
		change(f);
		Bytes file = header_bytes(f);
		file.resize(file.size() + 16, 0);
		return file;
	};
	struct Case {
		const char *what;
		Bytes file;
		std::string message;
	} cases[] = {
		{"image type 3", with([](Header_Fields &f) { f.image_type = 3; }),
			"can only handle image type 1, 2, 9 and 10"},
		{"depth 15", with([](Header_Fields &f) { f.depth = 15; }), "can only handle pixel depths of 8, 16, 24 and 32"},
		{"colour map type 2", with([](Header_Fields &f) { f.colour_map_type = 2; }),
			"can only handle colour map types of 0 and 1"},
		{"width 0", with([](Header_Fields &f) { f.width = 0; }), "can only handle widths and heights of 1 to 16384, not 0x2"},
		{"height 32768 (negative)", with([](Header_Fields &f) { f.height = 0x8000; }),
			"can only handle widths and heights of 1 to 16384, not 2x-32768"},
		{"width 16385", with([](Header_Fields &f) { f.width = 16385; }),
			"can only handle widths and heights of 1 to 16384, not 16385x2"},
		{"16-bit palette", with([](Header_Fields &f) { f.colour_map_type = 1, f.colour_map_bits = 16; }),
			"can't handle anything but 24 bit palettes"},
		{"palette with 32-bit pixels", with([](Header_Fields &f) { f.colour_map_type = 1, f.colour_map_bits = 24; }),
			"can only read 8 bpp paletted images"},
		{"16384 x 16384 in a few bytes", with([](Header_Fields &f) { f.width = f.height = 16384; }),
			"unexpected end of file at pixel 4"},
		{"run-length 16384 x 16384 in a few bytes",
			with([](Header_Fields &f) { f.width = f.height = 16384, f.image_type = 10; }),
			"file too short for a 16384x16384 image"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(load_error_of(c.file), "Load error: " + c.message) << c.what;
	}
}

TEST(TGA_Read, RunLengthPacketsMayNotRunPastTheImage)
{
	for (unsigned char packet : {0x80 | 4, 4}) {
		Header_Fields f{.image_type = 10, .width = 2, .height = 2, .depth = 24};
		Bytes file = header_bytes(f);
		file.push_back(packet); // five pixels for an image of four
		file.resize(file.size() + 15, 7);
		EXPECT_EQ(load_error_of(file), "Load error: run-length packet runs past the image at pixel 0")
			<< int(packet);
	}
}

TEST(TGA_Read, EightBitPixelsWithoutAColourMapStayZero)
{
	Header_Fields f{.image_type = 1, .width = 2, .depth = 8};
	Bytes file = header_bytes(f);
	append(file, {5, 6});
	Read_Result r = read_bytes(file);
	EXPECT_EQ(r.at(0), (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(r.at(1), (RGBA{0, 0, 0, 0}));
}

TEST(TGA_Read, FromDataFilesAndTheFileSystem)
{
	char *base_path = SDL_GetBasePath();
	std::filesystem::path base(base_path);
	SDL_free(base_path);
	std::filesystem::path dir = base / "data" / "gfx" / "images" / "tga_test";
	std::filesystem::create_directories(dir);
	Bytes file = picture_file(2, 24, false);
	test_support::write_file(dir / "picture.tga", std::string(file.begin(), file.end()));

	util::Size<int> size;
	auto pixels = gfx::read_tga("gfx/images/tga_test/picture.tga", size, nullptr, nullptr, nullptr, nullptr, false, {});
	ASSERT_TRUE(pixels);
	EXPECT_EQ(size, util::Size<int>(3, 2));
	EXPECT_EQ(pixels[4 * 4 + 1], B[1]);

	pixels = gfx::read_tga((dir / "picture.tga").string(), size, nullptr, nullptr, nullptr, nullptr, true, {});
	ASSERT_TRUE(pixels);
	EXPECT_EQ(pixels[5 * 4 + 2], C[2]);

	EXPECT_FALSE(gfx::read_tga((dir / "missing.tga").string(), size, nullptr, nullptr, nullptr, nullptr, true, {}));
	EXPECT_THROW(gfx::read_tga("gfx/images/tga_test/missing.tga", size, nullptr, nullptr, nullptr, nullptr, false, {}),
		util::FileNotFoundError);
	std::filesystem::remove_all(dir);
}

// Mangled copies of every fixture: each read either gives a whole image or a `LoadError`, and
// the sanitizer build watches for any access outside the buffers.
TEST(TGA_Read, MangledFilesFailCleanly)
{
	std::mt19937 random(20261217);
	int read_whole = 0;
	int refused = 0;
	for (int type : {1, 2, 9, 10}) {
		for (int depth : {8, 16, 24, 32}) {
			if (((type & ~8) == 1) != (depth == 8)) {
				continue;
			}
			const Bytes original = picture_file(type, depth, (type + depth) % 3 == 0);
			for (int round = 0; round < 3000; round++) {
				Bytes file = original;
				int changes = 1 + int(random() % 4);
				for (int n = 0; n < changes; n++) {
					size_t at = random() % file.size();
					switch (random() % 4) {
					case 0:
						file[at] = (unsigned char)random();
						break;
					case 1:
						file[at] ^= (unsigned char)(1u << (random() % 8));
						break;
					case 2:
						file.resize(at + 1);
						break;
					default:
						file.insert(file.begin() + long(at), (unsigned char)random());
						break;
					}
				}
				try {
					Read_Result r = read_bytes(file, {.premultiply_alpha = round % 2 == 0, .ignore_palette = round % 3 == 0});
					ASSERT_GT(r.size.w, 0);
					ASSERT_GT(r.size.h, 0);
					read_whole++;
				}
				catch (const util::LoadError &) {
					refused++;
				}
			}
		}
	}
	// Both outcomes occur, so the mangling reaches past the header checks.
	EXPECT_GT(read_whole, 1000);
	EXPECT_GT(refused, 1000);
}

// Whole files are converted in bulk; every pixel must come out as `merge_bytes` makes it, for each
// alpha and channel value, also in the pixels after the last full group of four.
TEST(TGA_Read, BulkConversionAgreesWithMergeBytes)
{
	const int w = 259, h = 256;
	Header_Fields f{.width = w, .height = h, .depth = 32};
	Bytes file = header_bytes(f);
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			append(file, {(unsigned char)(x * 7), (unsigned char)(x * 3 + 1), (unsigned char)x, (unsigned char)y});
		}
	}
	for (bool premultiply : {false, true}) {
		gfx::TGA_Read_Options options{.premultiply_alpha = premultiply};
		Read_Result r = read_bytes(file, options);
		gfx::TGA_Header header;
		header.pixel_depth = 32;
		for (int i = 0; i < w * h; i++) {
			unsigned char expected[4];
			bool partly = false;
			gfx::merge_bytes(expected, &file[18 + size_t(i) * 4], 4, header, &partly, options);
			ASSERT_EQ(r.at(i), (RGBA{expected[0], expected[1], expected[2], expected[3]})) << i << " " << premultiply;
		}
		EXPECT_TRUE(r.partly);
	}
	// Opaque and clear pixels only, with a partial alpha first in the tail of a row and then not.
	for (int alpha : {128, 255}) {
		Header_Fields g{.width = 5, .height = 1, .depth = 32};
		Bytes small = header_bytes(g);
		append(small, {1, 1, 1, 255, 2, 2, 2, 0, 3, 3, 3, 255, 4, 4, 4, 255, 5, 5, 5, (unsigned char)alpha});
		EXPECT_EQ(read_bytes(small).partly, alpha == 128);
	}
}
