// Little-endian reads and writes (see bytes.h).
#include "core/bytes.h"

#include "core/error.h"

#include <cstring>

namespace zin::util {

uint16_t le16(const unsigned char *p)
{
	return uint16_t(p[0] | p[1] << 8);
}

uint32_t le32(const unsigned char *p)
{
	// Each byte is widened before shifting; as an int, a top byte of 128 or more would overflow
	// into the sign.
	return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put_le16(std::vector<unsigned char> &out, uint16_t value)
{
	out.push_back(uint8_t(value));
	out.push_back(uint8_t(value >> 8));
}

void put_le32(std::vector<unsigned char> &out, uint32_t value)
{
	// The low half goes first, so 0x12345678 is written as 78 56 34 12.
	put_le16(out, uint16_t(value));
	put_le16(out, uint16_t(value >> 16));
}

// The bytes are not copied, so the caller's buffer must outlive the reader.
Byte_Reader::Byte_Reader(const unsigned char *bytes, size_t size, std::string truncated)
	: p(bytes), left(size), truncated(std::move(truncated))
{
}

void Byte_Reader::need(size_t n) const
{
	if (left < n) {
		throw LoadError(truncated);
	}
}

uint8_t Byte_Reader::u8()
{
	need(1);
	left--;
	return *p++;
}

uint16_t Byte_Reader::u16()
{
	// The check must precede le16, since the one inside skip comes after the bytes are read.
	need(2);
	const uint16_t value = le16(p);
	skip(2);
	return value;
}

uint32_t Byte_Reader::u32()
{
	need(4);
	const uint32_t value = le32(p);
	skip(4);
	return value;
}

float Byte_Reader::f32()
{
	const uint32_t bits = u32();
	float value;
	// Copying the bits keeps the exact float pattern without breaking aliasing rules.
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

void Byte_Reader::skip(size_t n)
{
	need(n);
	p += n;
	left -= n;
}

void Byte_Writer::f32(float value)
{
	uint32_t bits;
	std::memcpy(&bits, &value, sizeof bits);
	u32(bits);
}

void Byte_Writer::append(const void *data, size_t size)
{
	const auto *first = static_cast<const unsigned char *>(data);
	// The source must not lie inside this writer's own buffer, which may move as it grows.
	bytes.insert(bytes.end(), first, first + size);
}

} // namespace zin::util
