// The flung coin: its motion per tick and its fade as tables, then a coin of the game's data drawn
// where it flies (mirrored in a sneak attack), fading, and gone after 333 ms of game clock.
#include "fight_fixture.h"

#include "rpg/fight/coin_step.h"

using namespace fight_test;
using bramblet::Coin_Motion;
using trestle_test::Fake_Clock;

TEST(Coin_Motion, RisesForSevenTicksAndSlowsSideways)
{
	Coin_Motion m{100.0f, 50.0f, 1.5f, -1.0f};
	const float side_steps[] = {1.5f, 1.425f, 1.35375f};
	const float rise_steps[] = {-1.0f, -0.85f, -0.7f, -0.55f, -0.4f, -0.25f, -0.1f, 0.05f};
	for (int tick = 0; tick < 8; tick++) {
		SCOPED_TRACE(tick);
		const Coin_Motion next = bramblet::coin_tick(m);
		if (tick < 3) {
			EXPECT_NEAR(next.x - m.x, side_steps[tick], 1e-5f);
		}
		EXPECT_NEAR(next.y - m.y, rise_steps[tick], 1e-5f);
		m = next;
	}
}

TEST(Coin_Motion, FadesOverItsLastThird)
{
	struct Case {
		uint32_t ms;
		float alpha;
	};
	const Case cases[] = {{0, 1.0f}, {221, 1.0f}, {222, 1.0f}, {277, 1.0f - 55.0f / 111.0f}, {333, 0.0f}, {900, 0.0f}};
	for (const Case &c : cases) {
		EXPECT_NEAR(bramblet::coin_alpha(c.ms), c.alpha, 1e-5f) << c.ms;
	}
}

namespace {

class Coin : public Fight_Suite {
public:
	// Lit pixels (not the cleared black) in the logical rectangle [x0, x1) x [y0, y1).
	static int lit(int x0, int y0, int x1, int y1)
	{
		int n = 0;
		for (int y = y0; y < y1; y++) {
			for (int x = x0; x < x1; x++) {
				const gl_test::Pixel p = pixel(x, y);
				n += p.r + p.g + p.b > 60;
			}
		}
		return n;
	}
	static void draw(bramblet::Coin_Step &coin)
	{
		zin::gfx::clear_buffers();
		coin.draw_fore();
	}
};

} // namespace

TEST_F(Coin, IsDrawnWhereItFliesMirroredInASneakAttackAndLivesAThirdOfASecond)
{
	for (bool mirrored : {false, true}) {
		SCOPED_TRACE(mirrored ? "mirrored" : "as it stands");
		bramblet::Coin_Step coin({100.0f, 60.0f}, nullptr, mirrored);
		coin.start();
		draw(coin);
		const int x = mirrored ? 240 - 100 - 7 : 100;
		EXPECT_GE(lit(x, 60, x + 7, 67), 5) << "the coin shows (edge-on in its thinnest frame)";
		EXPECT_EQ(lit(0, 0, 240, 135), lit(x, 60, x + 7, 67)) << "and nothing else";

		int ticks = 0;
		const uint32_t start = Fake_Clock::now;
		bool alive = true;
		while (alive && ticks < 100) {
			Fake_Clock::now += 17;
			alive = coin.run();
			ticks++;
			if (Fake_Clock::now - start == 17 * 16) { // 272 ms: fading
				draw(coin);
				const bramblet::Coin_Motion m = coin.get_motion();
				const int at = mirrored ? int(240.0f - m.x - 7.0f) : int(m.x);
				const gl_test::Pixel p = pixel(at + 3, int(m.y) + 3);
				EXPECT_LT(p.r + p.g + p.b, 3 * 200) << "dimmer while it fades";
			}
		}
		EXPECT_EQ(ticks, 20) << "332 ms of 17-ms ticks, then it ends";
	}
}
