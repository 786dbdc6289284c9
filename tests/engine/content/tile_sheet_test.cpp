// Tile sheet layout: the nine copies per tile build a padded sheet whose frames repeat each tile's
// edges, checked by carrying the copies out on a plain pixel grid.
#include "content/tile_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace zin;
using util::Point;
using util::Size;

TEST(TileSheet, PaddedFramesRepeatTheTileEdges)
{
	for (int t : {1, 3, 16}) {
		// Two whole tiles across and down, plus a remainder of pixels that holds no tile.
		int spare = t > 1 ? t - 1 : 0;
		Size<int> plain(2 * t + spare, 2 * t + spare);
		Size<int> tiles = gfx::sheet_tiles(plain, t);
		ASSERT_EQ(tiles, Size<int>(2, 2)) << t;
		Size<int> padded = gfx::padded_sheet_size(plain, t);
		ASSERT_EQ(padded, Size<int>(2 * (t + 2), 2 * (t + 2)));

		auto plain_value = [&](int x, int y) { return y * plain.w + x; };
		std::vector<int> out(size_t(padded.w * padded.h), -1);
		for (int r = 0; r < tiles.h; r++) {
			for (int c = 0; c < tiles.w; c++) {
				for (auto &copy : gfx::padded_tile_copies({c, r}, t)) {
					for (int j = 0; j < copy.source.h; j++) {
						for (int i = 0; i < copy.source.w; i++) {
							int dx = copy.dest.x + i, dy = copy.dest.y + j;
							ASSERT_TRUE(dx >= 0 && dy >= 0 && dx < padded.w && dy < padded.h);
							out[size_t(dy * padded.w + dx)] = plain_value(copy.source.x + i, copy.source.y + j);
						}
					}
				}
			}
		}
		// Every padded pixel shows the nearest pixel of its own tile.
		for (int y = 0; y < padded.h; y++) {
			for (int x = 0; x < padded.w; x++) {
				int c = x / (t + 2), r = y / (t + 2);
				int i = std::clamp(x % (t + 2) - 1, 0, t - 1), j = std::clamp(y % (t + 2) - 1, 0, t - 1);
				ASSERT_EQ(out[size_t(y * padded.w + x)], plain_value(c * t + i, r * t + j)) << t << " " << x << "," << y;
			}
		}
		EXPECT_EQ(gfx::padded_tile_origin({1, 1}, t), Point<int>(t + 3, t + 3));
	}
}

TEST(TileSheet, AlphaOfATile)
{
	// One 2 x 2 tile per case, stored bottom row first: only the alpha bytes matter.
	struct Case {
		unsigned char alpha[4];
		gfx::Tile_Alpha expected;
	} cases[] = {
		{{0, 0, 0, 0}, gfx::Tile_Alpha::clear},
		{{255, 255, 255, 255}, gfx::Tile_Alpha::opaque},
		{{255, 0, 255, 255}, gfx::Tile_Alpha::translucent},
		{{255, 255, 254, 255}, gfx::Tile_Alpha::translucent},
		{{1, 0, 0, 0}, gfx::Tile_Alpha::translucent},
	};
	for (auto &c : cases) {
		std::vector<unsigned char> rgba(16, 77);
		for (int k = 0; k < 4; k++) {
			rgba[size_t(k * 4 + 3)] = c.alpha[k];
		}
		gfx::Sheet_Pixels pixels{rgba.data(), {2, 2}};
		EXPECT_EQ(gfx::tile_alpha(pixels, 2, {0, 0}), c.expected) << int(c.alpha[0]) << int(c.alpha[1]);
		EXPECT_EQ(gfx::tile_alpha(pixels, 2, {1, 0}), gfx::Tile_Alpha::unknown);
		EXPECT_EQ(gfx::tile_alpha(pixels, 0, {0, 0}), gfx::Tile_Alpha::unknown);
		EXPECT_EQ(gfx::tile_alpha({nullptr, {2, 2}}, 2, {0, 0}), gfx::Tile_Alpha::unknown);
	}
}
