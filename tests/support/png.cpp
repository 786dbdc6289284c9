// A minimal PNG writer: signature, IHDR, one IDAT of the filtered rows compressed with zlib,
// IEND, each chunk with its CRC.
#include "support/png.h"

#include <zlib.h>

#include <fstream>
#include <string>

namespace test_support {

namespace {

void put_u32(std::string &out, uint32_t v)
{
	for (int shift = 24; shift >= 0; shift -= 8) {
		out.push_back(static_cast<char>((v >> shift) & 0xff));
	}
}

void put_chunk(std::string &out, const char type[4], const std::string &data)
{
	put_u32(out, static_cast<uint32_t>(data.size()));
	const std::string body = std::string(type, 4) + data;
	out += body;
	put_u32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size()))));
}

} // namespace

bool write_png(const std::filesystem::path &path, int width, int height, const std::vector<uint8_t> &rgba)
{
	if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
		return false;
	}
	std::string raw;
	raw.reserve(size_t(height) * (width * 4 + 1));
	for (int y = 0; y < height; y++) {
		raw.push_back(0); // no filter
		raw.append(reinterpret_cast<const char *>(rgba.data()) + size_t(y) * width * 4, size_t(width) * 4);
	}
	uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
	std::string packed(packed_size, '\0');
	if (compress2(reinterpret_cast<Bytef *>(packed.data()), &packed_size, reinterpret_cast<const Bytef *>(raw.data()),
			static_cast<uLong>(raw.size()), 6) != Z_OK) {
		return false;
	}
	packed.resize(packed_size);

	std::string header;
	put_u32(header, static_cast<uint32_t>(width));
	put_u32(header, static_cast<uint32_t>(height));
	header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
	std::string out = "\x89PNG\r\n\x1a\n";
	put_chunk(out, "IHDR", header);
	put_chunk(out, "IDAT", packed);
	put_chunk(out, "IEND", "");

	// A bare file name has no folder to make; a folder that can't be made fails the write below.
	if (path.has_parent_path()) {
		std::error_code ignored;
		std::filesystem::create_directories(path.parent_path(), ignored);
	}
	std::ofstream file(path, std::ios::binary);
	file.write(out.data(), static_cast<std::streamsize>(out.size()));
	return static_cast<bool>(file);
}

} // namespace test_support
