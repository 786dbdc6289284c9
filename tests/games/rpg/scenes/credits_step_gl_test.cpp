// The credits step run and drawn the way the main loop does, one logic tick then one frame, in a
// real window with Bramblet's global object: at 60 ticks a second the pages last 453, 453, 453,
// 453 and 156 ticks and the step ends on the 62nd tick of the last page, telling whoever waits;
// Jellybean walks east and west in turn; as it comes to the front the overlay's fade ends and the
// credits' song replaces the music; the pages are drawn over the whole screen in the credits'
// colour with the logo and its line centred on the fifth and nothing on the last; and a logic
// rate of 0 (or above 1000) still counts whole ticks.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/scenes/credits_step.h"
#include "rpg/shell/globals.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "rpg_framework/omnipresent.h"

using namespace screens_test;

namespace {

// Keeps the done signals it is sent.
class Waiter : public trestle::Step {
public:
	Waiter() : trestle::Step(nullptr) {}
	void done_signal(trestle::Step *) override { told++; }
	int told = 0;
};

class Credits : public Screens_Suite {
public:
	void TearDown() override
	{
		zin::plinth::logic_rate = 60;
		Screens_Suite::TearDown();
	}
	bramblet::Globals *game() const { return bramblet::game_globals(); }

	// Ticks and frames until the step ends (or `limit` ticks); answers the ticks each page lasted
	// and the walker's animation on each page. With `every_tick` a frame follows each tick, else
	// only the ticks that end a page (the page turns as it is drawn).
	struct Played {
		std::vector<int> ticks;
		std::vector<std::string> walks;
		int ticks_of_last_page = 0;
		bool ended = false;
	};
	Played play(bramblet::Credits_Step &step, int limit = 5000, bool every_tick = true)
	{
		Played out;
		step.start();
		int page = -1;
		int on_page = 0;
		for (int tick = 0; tick < limit; tick++) {
			if (step.get_page() != page) {
				if (page >= 0) {
					out.ticks.push_back(on_page);
				}
				page = step.get_page();
				on_page = 0;
				out.walks.push_back(game()->jellybean->get_animation());
			}
			on_page++;
			if (!step.run()) {
				out.ended = true;
				out.ticks_of_last_page = on_page;
				return out;
			}
			if (every_tick || step.get_ticks() >= bramblet::credits_page_ticks(page, zin::plinth::logic_rate)) {
				zin::gfx::set_target_backbuffer();
				zin::gfx::clear_buffers();
				step.draw_fore();
			}
		}
		return out;
	}
};

} // namespace

TEST_F(Credits, AtSixtyTicksASecondThePagesKeepTheirLengthsAndTheStepEndsOnTime)
{
	ASSERT_NE(game(), nullptr);
	ASSERT_NE(game()->jellybean, nullptr);
	zin::plinth::logic_rate = 60;
	bramblet::Credits_Step step(nullptr);
	Waiter waiter;
	step.add_monitor(&waiter);
	const Played played = play(step);
	ASSERT_TRUE(played.ended);
	EXPECT_EQ(played.ticks, (std::vector<int>{453, 453, 453, 453, 156}));
	EXPECT_EQ(played.ticks_of_last_page, 62) << "the step answers false on the 62nd tick of page 5";
	EXPECT_EQ(step.get_page(), 5);
	EXPECT_TRUE(step.is_done());
	EXPECT_EQ(waiter.told, 1);
	EXPECT_EQ(played.walks, (std::vector<std::string>{"walk_e", "walk_w", "walk_e", "walk_w", "walk_e", "walk_w"}));
	step.remove_monitors();
}

TEST_F(Credits, TheFadeEndsAndTheCreditsSongReplacesTheMusicAsTheyBegin)
{
	zin::audio::play_music("music/town.mml");
	ASSERT_NE(zin::plinth::music, nullptr);
	globals->omnipresent_game->start_fade(zin::plinth::palette[38], 0, 2500);
	ASSERT_TRUE(globals->omnipresent_game->is_fading());
	bramblet::Credits_Step step(nullptr);
	step.start();
	EXPECT_FALSE(globals->omnipresent_game->is_fading());
	EXPECT_FALSE(zin::plinth::music->is_playing());
	EXPECT_TRUE(game()->credits_music->is_playing());
	EXPECT_EQ(game()->jellybean->get_animation(), "walk_e");
	game()->credits_music->stop();
}

TEST_F(Credits, PagesCoverTheScreenInTheirColourTheLogoStillOnTheFifthNothingOnTheLast)
{
	const SDL_Color background = zin::plinth::palette[38];
	const int whole = 240 * 135;
	bramblet::Credits_Step step(nullptr);
	step.start();
	// Page 0's start: Jellybean and the lines are still off screen; only the background shows.
	zin::gfx::set_target_backbuffer();
	zin::gfx::clear_buffers();
	step.draw_fore();
	EXPECT_EQ(count(background, 0, 0, 240, 135), whole);
	// Half-way through page 0: Jellybean in the middle row, the lines behind him to the west.
	for (int i = 0; i < 226; i++) {
		step.run();
	}
	zin::gfx::clear_buffers();
	step.draw_fore();
	gl_test::shoot_window("credits_page0");
	EXPECT_LT(count(background, 0, 59, 240, 75), 240 * 16) << "Jellybean crosses the middle";
	EXPECT_LT(count(background, 0, 54, 120, 80), 120 * 26) << "the lines follow him";
	// Into page 4: the logo and its line, centred and still.
	while (step.get_page() < 4) {
		step.run();
		zin::gfx::clear_buffers();
		step.draw_fore();
	}
	step.run();
	zin::gfx::clear_buffers();
	step.draw_fore();
	gl_test::shoot_window("credits_page4");
	const int logo_y = 67 - (8 + 42) / 2;
	EXPECT_LT(count(background, 104, logo_y, 136, logo_y + 32), 32 * 32 / 2) << "the logo";
	EXPECT_EQ(count(background, 0, 0, 90, 135), 90 * 135) << "nothing left of the logo";
	EXPECT_EQ(count(background, 140, 0, 240, logo_y + 40), 100 * (logo_y + 40)) << "nothing right of it";
	EXPECT_LT(count(background, 90, logo_y + 42, 150, logo_y + 50), 60 * 8) << "its line";
	while (step.get_page() < 5) {
		step.run();
		zin::gfx::clear_buffers();
		step.draw_fore();
	}
	zin::gfx::clear_buffers();
	step.draw_fore();
	EXPECT_EQ(count(background, 0, 0, 240, 135), whole) << "the last page is empty";
	game()->credits_music->stop();
}

TEST_F(Credits, ARateOfZeroOrAboveAThousandStillCountsWholeTicks)
{
	struct Case {
		int rate;
		std::vector<int> pages;
		int last;
	};
	const Case cases[] = {{0, {7, 7, 7, 7, 2}, 1}, {2000, {7250, 7250, 7250, 7250, 2500}, 1000}};
	for (const Case &c : cases) {
		zin::plinth::logic_rate = c.rate;
		bramblet::Credits_Step step(nullptr);
		const Played played = play(step, 40000, false);
		ASSERT_TRUE(played.ended) << c.rate;
		EXPECT_EQ(played.ticks, c.pages) << c.rate;
		EXPECT_EQ(played.ticks_of_last_page, c.last) << c.rate;
	}
	game()->credits_music->stop();
}
