// Thousands of randomly damaged frame lists in both forms: each gives frames or the engine's Error,
// never a crash or an out-of-bounds read (the sanitizer build runs this too), and every frame
// that passes the sheet check lies inside the sheet.
#include "content/sprite_frames.h"
#include "core/error.h"

#include <gtest/gtest.h>

#include <random>

using namespace zin;

namespace {

const std::string json_seed = R"({ "frames": [
	{ "frame": { "x": 0, "y": 0, "w": 16, "h": 16 }, "duration": 100 },
	{ "frame": { "x": 16, "y": 0, "w": 16, "h": 16 }, "duration": 50 }
] })";
const std::string csv_seed = "duration,x,y,w,h\n100,0,0,16,16\n\"50\",16,0,16,16\n";
const std::vector<std::string> pieces = {"{", "}", "[", "]", ",", ":", "\"", "\n", "\\", " ", "-", "0", "9",
	"99999999999", "-2147483648", "\"frame\"", "\"x\"", "\"duration\"", "\"frames\"", "\r\n"};

std::string damage(std::string s, std::mt19937 &rng)
{
	const int edits = 1 + int(rng() % 4);
	for (int e = 0; e < edits; e++) {
		const size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
		switch (rng() % 3) {
			case 0:
				s.insert(at, pieces[rng() % pieces.size()]);
				break;
			case 1:
				s.erase(at, 1 + rng() % 8);
				break;
			default:
				if (at < s.size()) {
					s[at] = char(rng() % 256);
				}
		}
	}
	return s;
}

void check(const std::vector<gfx::Sprite_Frame> &frames)
{
	const util::Size<int> sheet(32, 16);
	for (const gfx::Sprite_Frame &f : frames) {
		if (gfx::frame_fits(f.rect, sheet)) {
			ASSERT_GE(f.rect.x, 0);
			ASSERT_GE(f.rect.y, 0);
			ASSERT_LE(int64_t(f.rect.x) + f.rect.w, sheet.w);
			ASSERT_LE(int64_t(f.rect.y) + f.rect.h, sheet.h);
		}
	}
}

TEST(Sprite_Frames_Fuzz, DamagedListsGiveFramesOrErrors)
{
	std::mt19937 rng(1234);
	for (int i = 0; i < 3000; i++) {
		check(gfx::parse_csv_frames(damage(csv_seed, rng)));
		const std::string text = damage(json_seed, rng);
		SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
		if (stream == nullptr) { // SDL refuses an empty block
			continue;
		}
		try {
			util::JSON json(stream);
			check(gfx::parse_json_frames(json.get_root()));
		}
		catch (util::Error &) {
		}
		SDL_RWclose(stream);
	}
}

TEST(Sprite_Frames_Fuzz, FramesOutsideTheSheetOrEmptyAreRefused)
{
	const util::Size<int> sheet(32, 16);
	EXPECT_TRUE(gfx::frame_fits({16, 0, 16, 16}, sheet));
	for (util::Rectangle<int> r : {util::Rectangle<int>{17, 0, 16, 16}, {0, 1, 16, 16}, {-1, 0, 4, 4}, {0, 0, 0, 4},
			 {0, 0, 4, -4}, {2147483647, 0, 2, 2}, {0, 0, 2147483647, 1}}) {
		EXPECT_FALSE(gfx::frame_fits(r, sheet)) << r.x << "," << r.y << "," << r.w << "," << r.h;
	}
}

} // namespace
