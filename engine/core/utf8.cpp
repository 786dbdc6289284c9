// UTF-8 walking, decoding and encoding (see utf8.h for the rules every function shares).
#include "core/utf8.h"

#include <algorithm>

namespace zin::util {

namespace {

// The length the lead byte announces. A stray continuation byte (0x80 to 0xBF) matches none of the
// tests and counts as 4, like 0xF0 and above. The result is at least 1, so a walk always moves on.
int sequence_length(unsigned char b)
{
	if (b < 0x80) {
		return 1;
	}
	if ((b & 0xE0) == 0xC0) {
		return 2;
	}
	if ((b & 0xF0) == 0xE0) {
		return 3;
	}
	return 4;
}

// The byte at `i`, or 0 past the end.
unsigned int byte_at(const std::string &text, size_t i)
{
	return i < text.length() ? static_cast<unsigned char>(text[i]) : 0u;
}

// Joins the lead byte's payload bits with six from each following byte: C3 A9 gives (0x03 << 6) |
// 0x29 = 0xE9.
unsigned int decode(const std::string &text, size_t i, int length)
{
	unsigned int b = byte_at(text, i);
	switch (length) {
		case 1:
			return b;
		case 2:
			return ((b & 0x1F) << 6) | (byte_at(text, i + 1) & 0x3F);
		case 3:
			return ((b & 0x0F) << 12) | ((byte_at(text, i + 1) & 0x3F) << 6) | (byte_at(text, i + 2) & 0x3F);
		default:
			return ((b & 0x07) << 18) | ((byte_at(text, i + 1) & 0x3F) << 12) |
			       ((byte_at(text, i + 2) & 0x3F) << 6) | (byte_at(text, i + 3) & 0x3F);
	}
}

bool at_end(const std::string &text, size_t i)
{
	return i >= text.length() || text[i] == 0;
}

// Walks up to `limit` code points (all when negative) and answers the bytes walked, never more
// than the text holds.
size_t walk(const std::string &text, int limit, int *walked = nullptr)
{
	size_t i = 0;
	int n = 0;
	while ((limit < 0 || n < limit) && !at_end(text, i)) {
		i += size_t(sequence_length(static_cast<unsigned char>(text[i])));
		n++;
	}
	if (walked) {
		*walked = n;
	}
	// A sequence cut off by the end of the text carries `i` past it: a lone 0xE2 moves it to 3,
	// brought back to 1 here. It still counts as one code point.
	return std::min(i, text.length());
}

} // namespace

int utf8_len(const std::string &text)
{
	int n = 0;
	walk(text, -1, &n);
	return n;
}

int utf8_len_bytes(const std::string &text, int n)
{
	if (text.empty() || n == 0 || n < -1) {
		return 0;
	}
	return int(walk(text, n));
}

unsigned int utf8_char_next(const std::string &text, int &offset)
{
	// A negative offset also answers 0 and moves up by one.
	if (offset < 0 || size_t(offset) >= text.length()) {
		offset++;
		return 0;
	}
	int length = sequence_length(static_cast<unsigned char>(text[size_t(offset)]));
	unsigned int c = decode(text, size_t(offset), length);
	// Not held to the text's length, so a cut-off last sequence can leave the offset beyond it.
	offset += length;
	return c;
}

// `offset` is a copy here, so the caller's own doesn't move.
unsigned int utf8_char_offset(const std::string &text, int offset)
{
	return utf8_char_next(text, offset);
}

unsigned int utf8_char(const std::string &text, int index)
{
	int walked = 0;
	// A negative index reads as 0, since `walk` would take a negative limit as no limit.
	size_t i = walk(text, std::max(index, 0), &walked);
	if (walked < index || at_end(text, i)) {
		return 0;
	}
	return decode(text, i, sequence_length(static_cast<unsigned char>(text[i])));
}

std::string utf8_char_to_string(unsigned int c)
{
	// Four bytes carry 3 + 6 + 6 + 6 = 21 bits; the mask keeps c >> 18 within the lead byte's
	// three.
	c &= 0x1FFFFF;
	std::string s;
	if (c >= 0x10000) {
		s += char(0xF0 | (c >> 18));
		s += char(0x80 | ((c >> 12) & 0x3F));
		s += char(0x80 | ((c >> 6) & 0x3F));
		s += char(0x80 | (c & 0x3F));
	}
	else if (c >= 0x800) {
		s += char(0xE0 | (c >> 12));
		s += char(0x80 | ((c >> 6) & 0x3F));
		s += char(0x80 | (c & 0x3F));
	}
	else if (c >= 0x80) {
		s += char(0xC0 | (c >> 6));
		s += char(0x80 | (c & 0x3F));
	}
	else if (c > 0) {
		s += char(c);
	}
	return s;
}

// Turns both code point counts into bytes, `count` being measured from the cut on: "né!" with
// start 1 and count 1 skips one byte and keeps two, "é". A start below -1 measures 0 bytes and so
// cuts from the beginning.
std::string utf8_substr(const std::string &text, int start, int count)
{
	size_t start_byte = size_t(utf8_len_bytes(text, start));
	if (at_end(text, start_byte)) {
		return "";
	}
	std::string rest = text.substr(start_byte);
	return rest.substr(0, size_t(utf8_len_bytes(rest, count)));
}

} // namespace zin::util
