// Nine-patch frames as the image drawer receives them.
#include "gfx/nine_patch.h"

#include "support/font.h"

#include <gtest/gtest.h>

using namespace font_test;

// Draws a frame into a recorder instead of the screen and checks the list of calls: a batch start,
// four corners, four edges, the centre and a batch end.
TEST(NinePatch, CornersKeepTheirSizeAndTheRestStretches)
{
	Recorder r;
	auto image = fake_image(24, 24);
	const SDL_Color tint = {200, 100, 50, 255};
	zin::gfx::draw_9patch_tinted(tint, image.get(), {10, 20}, {100, 40});
	ASSERT_EQ(r.draws.size(), 11u);
	EXPECT_EQ(r.draws.front().kind, Draw::start_batch);
	EXPECT_EQ(r.draws.back().kind, Draw::end_batch);
	struct Piece {
		Draw::Kind kind;
		Rectangle<float> source;
		Point<float> position;
		Size<float> size;
	} pieces[] = {
		{Draw::region, {0, 0, 8, 8}, {10, 20}, {8, 8}},
		{Draw::region, {16, 0, 8, 8}, {102, 20}, {8, 8}},
		{Draw::region, {16, 16, 8, 8}, {102, 52}, {8, 8}},
		{Draw::region, {0, 16, 8, 8}, {10, 52}, {8, 8}},
		{Draw::stretch, {8, 0, 8, 8}, {18, 20}, {84, 8}},
		{Draw::stretch, {0, 8, 8, 8}, {10, 28}, {8, 24}},
		{Draw::stretch, {16, 8, 8, 8}, {102, 28}, {8, 24}},
		{Draw::stretch, {8, 16, 8, 8}, {18, 52}, {84, 8}},
		{Draw::stretch, {8, 8, 8, 8}, {18, 28}, {84, 24}},
	};
	// Entry 0 is the batch start, hence i + 1. A third of 24 is 8, so the right corners sit at 10
	// + 100 - 8 = 102 and the top edge stretches to 100 - 16 = 84.
	for (int i = 0; i < 9; i++) {
		const Draw &d = r.draws[size_t(i + 1)];
		EXPECT_EQ(d.kind, pieces[i].kind) << i;
		EXPECT_EQ(d.source, pieces[i].source) << i;
		EXPECT_EQ(d.position, pieces[i].position) << i;
		EXPECT_EQ(d.size, pieces[i].size) << i;
		EXPECT_EQ(d.target, image.get());
		EXPECT_TRUE(same_colour(d.colour, tint));
	}

	// An image not a multiple of 3: pieces of a third, the left-over middle never drawn.
	r.draws.clear();
	auto odd = fake_image(10, 7);
	zin::gfx::draw_9patch(odd.get(), {0, 0}, {30, 30});
	// Thirds round down to 3 and 2, and the far pieces are measured from the far edge: 10 - 3 = 7.
	// Column 6 and row 4 of the image are therefore skipped.
	EXPECT_EQ(r.draws[2].source, (Rectangle<float>{7, 0, 3, 2}));
	EXPECT_EQ(r.draws[9].source, (Rectangle<float>{3, 2, 3, 2}));
}
