// Drawing Glimmerfall's arena in a real window: enemies lie on top of each other in list order, a
// diamond over a square enemy before it and a square enemy over a diamond before it, with the
// squares of neighbouring square enemies still drawn from one batch.
#include "shooter/arena_draw.h"

#include "arena/arena.h"
#include "arena/view.h"

#include "core/random.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "plinth/plinth.h"
#include "support/clock.h"
#include "support/gl.h"

#include <gtest/gtest.h>

#include <vector>

using namespace glimmerfall;

namespace {

class Arena_Draw : public testing::Test {
protected:
	void SetUp() override
	{
		zin::plinth::window_title = "Glimmerfall arena drawing test";
		zin::plinth::organisation_name = "Ashcombe";
		zin::plinth::game_name = "Glimmerfall";
		gl_test::use_single_threaded_driver();
		ASSERT_TRUE(zin::plinth::static_start_all(0));
		ASSERT_TRUE(zin::plinth::start_all(-1, -1, false, 1280, 720));
		shooter = std::make_unique<Shooter>();
		shooter->square = std::make_unique<zin::gfx::Image>("misc/square.tga");
		zin::util::srand(7);
		create_game(shooter->arena, shooter->clock);
	}
	void TearDown() override
	{
		shooter.reset();
		zin::plinth::end_all();
		zin::plinth::static_end_all();
		gl_test::pin_loaded_libraries();
	}

	// A square enemy of one piece at (x, y) on the field.
	static Game::Enemy square_enemy(float x, float y)
	{
		Game::Enemy e;
		e.type = 1;
		Game::Enemy_Square sq;
		sq.entering = false;
		sq.x = x;
		sq.y = y;
		e.squares.push_back(sq);
		return e;
	}
	// A diamond at (x, y) whose picture is all of one colour.
	static Game::Enemy diamond(float x, float y, SDL_Color colour)
	{
		Game::Enemy e;
		e.type = 6;
		e.x = x;
		e.y = y;
		std::vector<unsigned char> pixels;
		for (int i = 0; i < 16 * 16; i++) {
			pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
		}
		e.barrier = std::make_unique<zin::gfx::Image>(pixels.data(), zin::util::Size<int>(16, 16), false);
		return e;
	}

	// Pixels of `colour` (within 40 on each channel) in the frame's 12 x 12 box around the field
	// point (x, y).
	int drawn_near(float x, float y, uint32_t colour)
	{
		zin::gfx::set_target_backbuffer();
		zin::gfx::clear_buffers();
		draw_arena(*shooter);
		const Game &game = *shooter->arena.game;
		const zin::util::Size<int> window = zin::plinth::real_screen_size;
		const auto p = to_screen({x, y}, window.h, calc_offset(&game, window));
		const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
		return gl_test::read_window().near(colour, px - 6, py - 6, px + 6, py + 6, 40);
	}

	test_support::Test_Clock clock{100000};
	std::unique_ptr<Shooter> shooter;
};

TEST_F(Arena_Draw, EnemiesLieOnTopOfEachOtherInListOrder)
{
	Game &game = *shooter->arena.game;
	// Away from the ship, the crystals and the walls.
	const float x = game.player_x + 0.6f, y = game.player_y;

	constexpr uint32_t blue = 0x0000ff, yellow = 0xffd800;
	game.enemies.clear();
	game.enemies.push_back(square_enemy(x, y));
	game.enemies.push_back(diamond(x, y, SDL_Color{0, 0, 255, 255}));
	EXPECT_EQ(drawn_near(x, y, blue), 144) << "the later diamond on top";
	EXPECT_EQ(drawn_near(x, y, yellow), 0);

	game.enemies.clear();
	game.enemies.push_back(diamond(x, y, SDL_Color{0, 0, 255, 255}));
	game.enemies.push_back(square_enemy(x - 0.2f, y)); // batched with the next one
	game.enemies.push_back(square_enemy(x, y));
	EXPECT_GT(drawn_near(x, y, yellow), 40) << "the later square on top";
	EXPECT_GT(drawn_near(x - 0.2f, y, yellow), 40) << "both squares of the batch drawn";
}

} // namespace
