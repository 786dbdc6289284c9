// Little-endian numbers: what the writer lays down the reader gives back, the byte order on
// disk, and a reader that stops at the end of its bytes with the caller's message.
#include "core/bytes.h"
#include "core/error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace zin::util;

namespace {

TEST(Bytes, TheLowByteComesFirst)
{
	const unsigned char bytes[] = {0x34, 0x12, 0x78, 0x56};
	EXPECT_EQ(le16(bytes), 0x1234);
	EXPECT_EQ(le32(bytes), 0x56781234u);
	Byte_Writer out;
	out.u16(0xbeef);
	out.u32(0x01020304);
	out.u8(0xff);
	EXPECT_EQ(out.bytes, (std::vector<unsigned char>{0xef, 0xbe, 0x04, 0x03, 0x02, 0x01, 0xff}));
}

TEST(Bytes, WhatIsWrittenReadsBack)
{
	const float floats[] = {0.0f, -1.5f, 3.25e-12f, std::numeric_limits<float>::max(), INFINITY};
	Byte_Writer out;
	for (float f : floats) {
		out.f32(f);
		out.u16(65535);
		out.u32(4294967295u);
	}
	out.append("end", 3);
	Byte_Reader in(out.bytes.data(), out.bytes.size(), "short");
	for (float f : floats) {
		EXPECT_EQ(in.f32(), f);
		EXPECT_EQ(in.u16(), 65535);
		EXPECT_EQ(in.u32(), 4294967295u);
	}
	EXPECT_EQ(in.remaining(), 3u);
	EXPECT_EQ(in.here()[0], 'e');
	in.skip(3);
	EXPECT_EQ(in.remaining(), 0u);
}

TEST(Bytes, AReadPastTheEndThrowsAndMovesNothing)
{
	const unsigned char bytes[] = {1, 2, 3};
	Byte_Reader in(bytes, sizeof bytes, "Truncated thing");
	try {
		in.u32();
		FAIL() << "read four bytes of three";
	}
	catch (LoadError &e) {
		EXPECT_EQ(e.error_message, "Load error: Truncated thing");
	}
	EXPECT_THROW(in.skip(4), LoadError);
	EXPECT_EQ(in.remaining(), 3u);
	EXPECT_EQ(in.u16(), 0x0201);
	EXPECT_THROW(in.u16(), LoadError);
	EXPECT_EQ(in.u8(), 3);
	EXPECT_THROW(in.u8(), LoadError);
}

} // namespace
