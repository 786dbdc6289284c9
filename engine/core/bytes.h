// Little-endian numbers in bytes, as the engine's binary files store them (tile maps, binary
// models, TGA images, the archive): single reads and writes at a place, a reader over bytes in
// memory that never passes their end, and a writer that appends to a growing buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zin::util {

uint16_t le16(const unsigned char *p);
uint32_t le32(const unsigned char *p);
void put_le16(std::vector<unsigned char> &out, uint16_t value);
void put_le32(std::vector<unsigned char> &out, uint32_t value);

// Reads numbers from `size` bytes at `bytes`, which must outlive it. A read past the end throws
// `zin::util::LoadError` with `truncated` as its text and moves nothing.
class Byte_Reader {
public:
	Byte_Reader(const unsigned char *bytes, size_t size, std::string truncated);

	// Throws unless `n` more bytes are there.
	void need(size_t n) const;
	size_t remaining() const { return left; }
	// The next unread byte.
	const unsigned char *here() const { return p; }

	uint8_t u8();
	uint16_t u16();
	uint32_t u32();
	// A float stored as the bit pattern of its 32 bits.
	float f32();
	void skip(size_t n);

private:
	const unsigned char *p;
	size_t left;
	std::string truncated;
};

// Appends numbers to `bytes`.
class Byte_Writer {
public:
	void u8(uint8_t value) { bytes.push_back(value); }
	void u16(uint16_t value) { put_le16(bytes, value); }
	void u32(uint32_t value) { put_le32(bytes, value); }
	void f32(float value);
	void append(const void *data, size_t size);

	std::vector<unsigned char> bytes;
};

} // namespace zin::util
