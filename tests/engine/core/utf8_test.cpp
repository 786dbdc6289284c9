// UTF-8 counting, walking, decoding, encoding and cutting by code points, including cut and
// malformed sequences.
#include "core/utf8.h"

#include <gtest/gtest.h>

using namespace zin::util;

namespace {

// These take two, three and four bytes, so the tests cover each multi-byte sequence length.
const std::string e_acute = "\xC3\xA9";
const std::string euro = "\xE2\x82\xAC";
const std::string clef = "\xF0\x9D\x84\x9E"; // U+1D11E

} // namespace

TEST(Utf8, CountsCodePointsAndBytes)
{
	// bytes_of_2 is the byte length of the first two code points and bytes_all that of the whole
	// text, asked for with -1. For the euro, clef and "z" these are 3 + 4 = 7 and 8.
	struct Case {
		std::string text;
		int len;
		int bytes_of_2;
		int bytes_all;
	} cases[] = {
		{"ab" + e_acute, 3, 2, 4},
		{"", 0, 0, 0},
		{euro + clef + "z", 3, 7, 8},
		{"a" + euro.substr(0, 2), 2, 3, 3},       // cut short at the end: one code point, no further
		{std::string("ab\0cd", 5), 2, 2, 2},    // a NUL ends the text
		{"\x80xyz", 1, 4, 4},                   // a stray continuation byte opens a 4-byte sequence
	};
	for (const Case &c : cases) {
		EXPECT_EQ(utf8_len(c.text), c.len) << c.text;
		EXPECT_EQ(utf8_len_bytes(c.text, 2), c.bytes_of_2) << c.text;
		EXPECT_EQ(utf8_len_bytes(c.text, -1), c.bytes_all) << c.text;
	}
	EXPECT_EQ(utf8_len_bytes("abc", 0), 0);
	// Of the negative counts tried here, -1 means the whole text while -2 gives nothing.
	EXPECT_EQ(utf8_len_bytes("abc", -2), 0);
}

TEST(Utf8, DecodesByIndexAndByOffset)
{
	std::string text = "a" + e_acute + euro + clef;
	EXPECT_EQ(utf8_char(text, 0), 0x61u);
	EXPECT_EQ(utf8_char(text, 1), 0xE9u);
	EXPECT_EQ(utf8_char(text, 2), 0x20ACu);
	EXPECT_EQ(utf8_char(text, 3), 0x1D11Eu);
	// An index at or past the end decodes as 0, and a negative one as the first code point.
	EXPECT_EQ(utf8_char(text, 4), 0u);
	EXPECT_EQ(utf8_char(text, 9), 0u);
	EXPECT_EQ(utf8_char(text, -3), 0x61u);

	std::vector<unsigned> walked;
	int offset = 0;
	// The offset moves by the length of each sequence, here to 1, 3, 6 and 10. The loop has to
	// compare it with the size, because reading at the end still advances it by one.
	while (offset < int(text.size())) {
		walked.push_back(utf8_char_next(text, offset));
	}
	EXPECT_EQ(walked, (std::vector<unsigned>{0x61, 0xE9, 0x20AC, 0x1D11E}));
	EXPECT_EQ(offset, int(text.size()));
	EXPECT_EQ(utf8_char_next(text, offset), 0u);
	EXPECT_EQ(offset, int(text.size()) + 1);
	// The 1 is a byte offset here, not a code point index.
	EXPECT_EQ(utf8_char_offset(text, 1), 0xE9u);

	// Bytes past the end of a cut sequence decode as 0.
	std::string cut = euro.substr(0, 2);
	offset = 0;
	// The euro's bytes E2 82 give 0x2000 + 0x80 = 0x2080 with the third byte taken as 0. The
	// offset still moves by the full three, one past the end of the two-byte text.
	EXPECT_EQ(utf8_char_next(cut, offset), (0x2u << 12) | (0x02u << 6));
	EXPECT_EQ(offset, 3);
}

TEST(Utf8, EncodesTheLow21Bits)
{
	EXPECT_EQ(utf8_char_to_string(0x41), "A");
	EXPECT_EQ(utf8_char_to_string(0xE9), e_acute);
	EXPECT_EQ(utf8_char_to_string(0x20AC), euro);
	EXPECT_EQ(utf8_char_to_string(0x10000), "\xF0\x90\x80\x80");
	EXPECT_EQ(utf8_char_to_string(0x1D11E), clef);
	// Code point 0 gives no bytes at all, not a string holding a NUL.
	EXPECT_EQ(utf8_char_to_string(0), "");
	// Bit 21 is dropped before encoding, which leaves 0x41. The next line takes 0x7FF, the largest
	// value that fits two bytes.
	EXPECT_EQ(utf8_char_to_string(0x41 | (1u << 21)), "A");
	EXPECT_EQ(utf8_char_to_string(0x7FF), "\xDF\xBF");
}

TEST(Utf8, CutsByCodePoints)
{
	// Start and count are in code points, and a count of -1 runs to the end. The text has four
	// code points, so starting at 4 or beyond gives an empty string, as does a negative start.
	std::string text = "a" + e_acute + euro + "b";
	EXPECT_EQ(utf8_substr(text, 1, 2), e_acute + euro);
	EXPECT_EQ(utf8_substr(text, 2, -1), euro + "b");
	EXPECT_EQ(utf8_substr(text, 0, 1), "a");
	EXPECT_EQ(utf8_substr(text, -1, 2), "");
	EXPECT_EQ(utf8_substr(text, 4, 1), "");
	EXPECT_EQ(utf8_substr(text, 9, -1), "");
	EXPECT_EQ(utf8_substr(text, 1, 0), "");
}
