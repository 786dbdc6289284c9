// Sprite frame rules without images: which frame shows when, the CSV frame list and its numbers.
#include "content/sprite_frames.h"

#include <gtest/gtest.h>

using namespace zin;
using gfx::Sprite_Frame;

namespace {

TEST(Sprite_Frame_Choice, ZeroDurationFramesNeverShowAndReverseStartsAtTheLast)
{
	const std::vector<uint32_t> times{100, 0, 50};
	const uint32_t length = gfx::sum_frame_times(times);
	ASSERT_EQ(length, 150u);
	struct Case {
		uint32_t elapsed;
		int forward, reverse;
	} cases[] = {
		{0, 0, 2}, {49, 0, 2}, {50, 0, 0}, {99, 0, 0}, {100, 2, 0}, {149, 2, 0}, {150, 0, 2}, {250, 2, 0},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(gfx::choose_frame(times, length, c.elapsed, false), c.forward) << c.elapsed;
		EXPECT_EQ(gfx::choose_frame(times, length, c.elapsed, true), c.reverse) << c.elapsed;
	}
	EXPECT_EQ(gfx::choose_frame({0, 0}, 0, 77, false), 0);
	EXPECT_EQ(gfx::choose_frame({}, 0, 5, true), 0);
}

TEST(Sprite_Frame_Choice, LengthsWrapAt32Bits)
{
	EXPECT_EQ(gfx::sum_frame_times({0xFFFFFFFFu, 2}), 1u);
}

TEST(Sprite_Frame_Numbers, ReadLikeDecimalPrefixes)
{
	struct Case {
		const char *text;
		int value;
	} cases[] = {
		{"16", 16}, {"  -4", -4}, {"+7", 7}, {"12px", 12}, {"\"12\"", 0}, {"", 0}, {"x", 0},
		{"99999999999999", 2147483647}, {"-99999999999999", -2147483647 - 1},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(gfx::read_frame_number(c.text), c.value) << c.text;
	}
}

TEST(Sprite_Csv_Frames, TableOfLists)
{
	struct Case {
		const char *text;
		std::vector<Sprite_Frame> frames;
	} cases[] = {
		// Later lines take the first line's size.
		{"duration,x,y,w,h\n100,0,0,16,16\n100,16,0,1,1\n",
			{{100, {0, 0, 16, 16}}, {100, {16, 0, 16, 16}}}},
		// Empty w and h end the list.
		{"d,x,y,w,h\n100,0,0,16,16\n100,16,0,,\n100,32,0,16,16\n", {{100, {0, 0, 16, 16}}}},
		// Quoted fields, white space around the line, fields beyond five, CR line ends.
		{"h\n  \"40\",\"1\",2,\"3\",4,extra  \r\n50,5,6,7,8\r\n", {{40, {1, 2, 3, 4}}, {50, {5, 6, 3, 4}}}},
		// A header alone, and an empty line ending the list.
		{"duration,x,y,w,h\n", {}},
		{"duration,x,y,w,h\n10,0,0,2,2\n\n10,2,0,2,2\n", {{10, {0, 0, 2, 2}}}},
		// Fewer than five fields.
		{"h\n10,0,0,2\n", {}},
	};
	for (const Case &c : cases) {
		std::vector<Sprite_Frame> frames = gfx::parse_csv_frames(c.text);
		ASSERT_EQ(frames.size(), c.frames.size()) << c.text;
		for (size_t i = 0; i < frames.size(); i++) {
			EXPECT_EQ(frames[i].duration, c.frames[i].duration) << c.text;
			EXPECT_EQ(frames[i].rect, c.frames[i].rect) << c.text;
		}
	}
}

} // namespace
