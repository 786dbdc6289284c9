// The arithmetic of the arena's picture: view offset, star field, walls and posts, crystal
// segment colours, the health row, impacts, bullets, pickup fade, the ship's fade and the score.
#include "arena/view.h"

#include "core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace glimmerfall;

namespace {

// SDL_Color is a plain C struct with no equality operator, so EXPECT_EQ can't take it; the colour
// checks below compare channel by channel through this.
bool same(SDL_Color a, SDL_Color b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// For failure messages: std::to_string promotes the 8-bit channels to int, so they print as
// numbers and not as raw characters.
std::string text(SDL_Color c)
{
	return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

// The neutral tint: it leaves a segment's colour unchanged, so the expected values can be read as
// plain colours.
const SDL_Color white{255, 255, 255, 255};

} // namespace

TEST(Glimmerfall_View, TheViewFollowsThePlayerAndStopsAtTheBorder)
{
	// One field unit is as many pixels as the window is high, and the offset centres the player:
	// 1.5 * 720 - 640 = 440 across, 1.5 * 720 - 360 = 720 down. The result is held between 0 and
	// the field's size less the window's. At 2.85 the x offset would be 1412 but stops at 3 * 720
	// - 1280 = 880.
	struct Case {
		float x, y;
		int w, h;
		zin::util::Point<float> offset;
	} cases[] = {
	    {1.5f, 1.5f, 1280, 720, {440, 720}},    {0.2f, 0.2f, 1280, 720, {0, 0}},
	    {2.85f, 2.85f, 1280, 720, {880, 1440}}, {1.5f, 1.5f, 1920, 1080, {660, 1080}},
	    {0.9f, 2.0f, 1280, 720, {8, 1080}},
	};
	for (const auto &c : cases) {
		Game game;
		game.player_x = c.x;
		game.player_y = c.y;
		EXPECT_EQ(calc_offset(&game, {c.w, c.h}), c.offset) << c.x << "," << c.y << " at " << c.w << "x" << c.h;
	}
	EXPECT_EQ(calc_offset(nullptr, {1280, 720}), zin::util::Point<float>(0, 0));
	EXPECT_EQ(to_screen({1.5f, 1.5f}, 720, {440, 720}), zin::util::Point<float>(640, 360));
	EXPECT_EQ(layout_unit(720), 72);
	EXPECT_EQ(layout_unit(1080), 108);
	// A tenth of the height is rounded down, 107.9 to 107.
	EXPECT_EQ(layout_unit(1079), 107);
}

TEST(Glimmerfall_View, StarsKeepClearOfTheWallsAndFlashWithinTwoAndAHalfSeconds)
{
	zin::util::srand(7);
	Game game;
	create_stars(game, 5000);
	// The count varies with the seed, so only its bounds are checked.
	EXPECT_GT(game.stars.size(), 120u);
	EXPECT_LE(game.stars.size(), 180u);
	for (const auto &s : game.stars) {
		EXPECT_GE(s.x, 0.15f);
		EXPECT_LE(s.x, 2.85f);
		EXPECT_GE(s.y, 0.15f);
		EXPECT_LE(s.y, 2.85f);
		EXPECT_GE(s.twinkle_start, 5000u);
		EXPECT_LE(s.twinkle_start, 7500u);
		EXPECT_EQ(s.twinkle_end, s.twinkle_start + 15);
		EXPECT_TRUE(same(s.colour, SDL_Color{144, 144, 144, 255}));
	}
	// The same seed draws the same field: x, then y only when x held, then the flash.
	zin::util::srand(7);
	Game again;
	create_stars(again, 5000);
	ASSERT_EQ(again.stars.size(), game.stars.size());
	// Comparing the last star covers the whole sequence of draws: one draw more or less for an
	// earlier star would shift those after it.
	EXPECT_EQ(again.stars.back().x, game.stars.back().x);

	// A field without width has no room between the margins, so it must yield no stars.
	Game empty;
	empty.width = 0;
	create_stars(empty, 0);
	EXPECT_TRUE(empty.stars.empty());

	EXPECT_EQ(star_streak({}, {440, 720}), zin::util::Point<float>(0, 0));
	// The streak runs from the oldest offset, which stands first, to the current one: 440 - 400 =
	// 40 and 720 - 700 = 20. Without a history there is no streak.
	EXPECT_EQ(star_streak({{400, 700}, {420, 710}, {440, 720}}, {440, 720}), zin::util::Point<float>(40, 20));
}

TEST(Glimmerfall_View, WallsLeaveAGateInTheMiddleOfEveryUnitWithPostsBesideIt)
{
	const auto walls = wall_pieces(3, 3);
	// Three gates cut each side into four pieces, and four sides make 16. The order is left,
	// right, top, bottom, so the sides start at 0, 4, 8 and 12.
	ASSERT_EQ(walls.size(), 16u);
	auto near = [](const Arena_Rect &a, const Arena_Rect &b) {
		return std::fabs(a.x1 - b.x1) < 1e-6 && std::fabs(a.y1 - b.y1) < 1e-6 && std::fabs(a.x2 - b.x2) < 1e-6 &&
		       std::fabs(a.y2 - b.y2) < 1e-6;
	};
	const Arena_Rect expected_walls[] = {
	    {0, 0, 0.1f, 0.35f},    {0, 0.65f, 0.1f, 1.35f}, {0, 1.65f, 0.1f, 2.35f}, {0, 2.65f, 0.1f, 3}, // left
	    {2.9f, 0, 3, 0.35f},                                                                      // right...
	};
	for (size_t i = 0; i < std::size(expected_walls); i++) {
		EXPECT_TRUE(near(walls[i], expected_walls[i])) << i;
	}
	EXPECT_TRUE(near(walls[8], Arena_Rect{0, 0, 0.35f, 0.1f})) << "the top side follows both upright sides";
	EXPECT_TRUE(near(walls[15], Arena_Rect{2.65f, 2.9f, 3, 3}));

	const auto posts = gate_posts(3, 3);
	// Two posts for each of three gates on four sides, six in a row per side. A post is centred
	// 0.05 outside its gate's edge, at 0.3 and 0.7 for the gate from 0.35 to 0.65, and stands out
	// 0.015625 on either face of the 0.1 thick wall.
	ASSERT_EQ(posts.size(), 24u);
	EXPECT_TRUE(near(posts[0], Arena_Rect{-0.015625f, 0.234375f, 0.115625f, 0.365625f}));
	EXPECT_TRUE(near(posts[1], Arena_Rect{-0.015625f, 0.634375f, 0.115625f, 0.765625f}));
	EXPECT_TRUE(near(posts[6], Arena_Rect{2.884375f, 0.234375f, 3.015625f, 0.365625f}));
	EXPECT_TRUE(near(posts[23], Arena_Rect{2.634375f, 2.884375f, 2.765625f, 3.015625f}));
	for (const auto &p : posts) {
		EXPECT_NEAR(p.x2 - p.x1, 0.13125f, 1e-6);
		EXPECT_NEAR(p.y2 - p.y1, 0.13125f, 1e-6);
	}
}

TEST(Glimmerfall_View, CrystalSegmentsRunFromCyanToWhiteAfterTheLostRedOnes)
{
	struct Case {
		float health;
		int segments;
	} cases[] = {{1.0f, 7}, {0.8f, 5}, {0.5f, 4}, {0.01f, 1}, {0.0f, 0}, {-0.3f, 0}, {1.2f, 8}};
	for (const auto &c : cases) {
		EXPECT_EQ(crystal_segments(c.health), c.segments) << c.health;
	}
	const SDL_Color whole[6] = {{0, 255, 255, 255},   {51, 255, 255, 255},  {102, 255, 255, 255},
	                            {153, 255, 255, 255}, {204, 255, 255, 255}, {255, 255, 255, 255}};
	// Red climbs by 51 a triangle, from 0 to 255. A triangle is lost when its index is below 6
	// less the segment count, so 7 loses none and 0 loses all.
	for (int i = 0; i < 6; i++) {
		EXPECT_TRUE(same(segment_colour(i, 7, 1, white), whole[i])) << i << ": " << text(segment_colour(i, 7, 1, white));
		EXPECT_TRUE(same(segment_colour(i, 0, 1, white), SDL_Color{216, 0, 0, 255})) << "destroyed, " << i;
	}
	// Health 0.8: the first triangle is red, the rest keep their places in the run.
	EXPECT_TRUE(same(segment_colour(0, 5, 1, white), SDL_Color{216, 0, 0, 255}));
	EXPECT_TRUE(same(segment_colour(1, 5, 1, white), whole[1]));
	// Faded, and tinted by the engine's white.
	EXPECT_TRUE(same(segment_colour(0, 0, 0.5f, white), SDL_Color{108, 0, 0, 127}));
	EXPECT_TRUE(same(segment_colour(5, 7, 0.5f, white), SDL_Color{127, 127, 127, 127}));
	EXPECT_TRUE(same(segment_colour(5, 7, 1, SDL_Color{200, 100, 0, 255}), SDL_Color{200, 100, 0, 255}));
}

TEST(Glimmerfall_View, HealthCrystalsSitTwoRadiiAndFivePixelsApart)
{
	struct Case {
		int s;
		float x[3];
		float y;
	} cases[] = {{72, {90, 131, 172}, 36}, {108, {135, 194, 253}, 54}};
	for (const auto &c : cases) {
		for (int i = 0; i < 3; i++) {
			EXPECT_EQ(health_crystal_centre(i, c.s), zin::util::Point<float>(c.x[i], c.y)) << c.s << ", " << i;
		}
	}
}

TEST(Glimmerfall_View, ImpactsGrowFor250MsThenGo)
{
	const Bullet_Collision small{1, 1, 1000, 0, true};
	const Bullet_Collision big{1, 1, 1000, 2, false};
	EXPECT_FLOAT_EQ(impact_radius(small, 1000, 720), 0);
	EXPECT_FLOAT_EQ(impact_radius(small, 1125, 720), 720 * 0.025f * 1.5f * 0.5f);
	EXPECT_FLOAT_EQ(impact_radius(big, 1250, 720), 720 * 0.05f * 1.5f);
	// An impact is still there at exactly 250 ms, when it has reached its full radius, and goes
	// one millisecond later.
	EXPECT_FALSE(impact_expired(small, 1250));
	EXPECT_TRUE(impact_expired(small, 1251));
	EXPECT_TRUE(same(shot_colour(true), SDL_Color{0, 216, 0, 255}));
	EXPECT_TRUE(same(shot_colour(false), SDL_Color{216, 0, 0, 255}));

	zin::util::Point<float> corners[3];
	// The corners lie at 0, 2 and -2 radians around the centre, 0.02 units out for this bullet and
	// 0.01 for the next.
	bullet_triangle(Bullet{true, 1, 1, 2, 0}, corners);
	EXPECT_NEAR(corners[0].x, 1.02f, 1e-6);
	EXPECT_NEAR(corners[0].y, 1, 1e-6);
	EXPECT_NEAR(corners[1].x, 1 + std::cos(2.0f) * 0.02f, 1e-6);
	EXPECT_NEAR(corners[2].y, 1 + std::sin(-2.0f) * 0.02f, 1e-6);
	bullet_triangle(Bullet{false, 1, 1, 0, 0}, corners);
	EXPECT_NEAR(corners[0].x, 1.01f, 1e-6);
}

TEST(Glimmerfall_View, PickupsFadeOverTheirLastTwoAndAHalfSeconds)
{
	Game::Powerup p;
	p.colour = SDL_Color{0, 192, 192, 192};
	p.spawn_time = 10000;
	struct Case {
		uint32_t age;
		SDL_Color colour;
	} cases[] = {
	    {0, {0, 192, 192, 192}}, {27500, {0, 192, 192, 192}}, {28750, {0, 96, 96, 96}}, {30000, {0, 0, 0, 0}},
	    {31000, {0, 0, 0, 0}},
	};
	for (const auto &c : cases) {
		EXPECT_TRUE(same(pickup_colour(p, p.spawn_time + c.age), c.colour)) << c.age << ": " << text(pickup_colour(p, p.spawn_time + c.age));
	}
	// Half a turn in 1250 ms, with the square turning the opposite way.
	EXPECT_FLOAT_EQ(pickup_angle(1250), std::numbers::pi_v<float>);
	EXPECT_FLOAT_EQ(square_angle(1250), -std::numbers::pi_v<float>);
}

TEST(Glimmerfall_View, TheShipFadesOutOverTheLostGamesLastSeconds)
{
	// While the game isn't lost, the times have no effect on the grey.
	EXPECT_EQ(ship_grey(false, 0, 99999), 192);
	EXPECT_EQ(ship_grey(true, 50000, 50000), 192);
	// The fade is linear over 14650 ms, so half of it leaves 192 / 2 = 96; past the end it is held
	// at 0.
	EXPECT_EQ(ship_grey(true, 50000, 50000 + 7325), 96);
	EXPECT_EQ(ship_grey(true, 50000, 50000 + 14650), 0);
	EXPECT_EQ(ship_grey(true, 50000, 50000 + 20000), 0);
}

TEST(Glimmerfall_View, TheScoreHasEightDigits)
{
	EXPECT_EQ(score_text(123), "00000123");
	EXPECT_EQ(score_text(0), "00000000");
	// Eight is a minimum width: a longer score keeps all its digits.
	EXPECT_EQ(score_text(123456789), "123456789");
}
