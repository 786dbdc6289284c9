// The battle screen's drawing read back by pixels, over two puddles against Pleasant and Tom on
// the real clock of the tests: the battle window with its divider, the enemy count, the party's
// gauges and portraits (the choosing member's row framed), the cursor on the selected target and
// the check boxes of a multi-target choice (both mirrored in a sneak attack), the notifications on
// either side and their removal once their time is over, the simple turn strip, the water line cut
// in window pixels, the intro that shows only the scene, an entry cancelled once no enemy stands,
// a gauge whose maximum is 0, and every frame from the start of the battle showing something.
//
// The party members here never choose a turn, so the state the screen draws is the test's alone.
#include "games/rpg/fight/screen_fight.h"

#include "rpg/fight/battle_drawing.h"
#include "rpg/fight/battle_steps.h"
#include "rpg/fight/combo_drawer.h"
#include "rpg/fight/special_number.h"
#include "rpg/screens/screen_sizes.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"

#include "content/font.h"
#include "core/plinth_state.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/nine_patch.h"
#include "gfx/vertex_cache.h"
#include "gui/gui.h"
#include "rpg_framework/media_steps.h"
#include "widgets/colours.h"

#include <gtest/gtest.h>

using namespace battle_test;
using zin::util::Point;

namespace {

class Battle_Drawing : public Screen_Suite {
protected:
	// A fight for one case of a table: the sneak attack's comes after the other's, in a fresh start.
	Screen_Fight *fight_for_case(bool sneak)
	{
		if (sneak) {
			restart();
		}
		return start_fight(sneak);
	}

	// The frame in the back buffer, read once; colours of logical pixels are 0xRRGGBB.
	struct Frame {
		test_support::Screenshot shot;
		uint32_t at(int x, int y) const { return gl_test::logical_at(shot, x, y); }
	};
	static Frame grab() { return {gl_test::read_window()}; }
	static uint32_t rgb(SDL_Color c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }
	static bool near(uint32_t a, uint32_t b, int tolerance = 6)
	{
		for (int shift : {0, 8, 16}) {
			if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > tolerance) {
				return false;
			}
		}
		return true;
	}
	// How many pixels of `frame`, over the rectangle of `size` at `at`, differ from what `reference`
	// draws there alone; only the pixels it covers wholly count (the same on black and on white).
	// -1 when it covers none.
	static int shows_drawing(const Frame &frame, zin::util::Point<int> at, zin::util::Size<int> size,
		const std::function<void()> &reference)
	{
		const gl_test::Drawn_Alone shown = gl_test::compare_drawn_alone(frame.shot, at, size, reference);
		return shown.covered > 0 ? shown.unlike : -1;
	}
	// An image drawn alone at `at` (with `flags`), as `frame` should show it.
	static int shows_image(const Frame &frame, zin::gfx::Image *image, zin::util::Point<float> at, int flags = 0)
	{
		return shows_drawing(frame, {int(at.x), int(at.y)}, image->size, [&] { image->draw(at, flags); });
	}
	// Pixels of colour `c` in row `y` from `x0` to `x1` (not included).
	static int in_row(const Frame &frame, uint32_t c, int y, int x0, int x1)
	{
		int n = 0;
		for (int x = x0; x < x1; x++) {
			n += near(frame.at(x, y), c, 2);
		}
		return n;
	}
	// The opaque box of a fighter's current picture.
	static void bounds(trestle::Battle_Entity *e, Point<int> &tl, Point<int> &br)
	{
		e->get_sprite()->get_current_image()->get_bounds(tl, br);
	}
	static int font_h() { return zin::plinth::font->get_height(); }
	static zin::gfx::Image *image_of(zin::gfx::Sprite *sprite) { return sprite->get_current_image(); }
	bramblet::Globals *g() const { return bramblet::game_globals(); }
	// The window made `size`, as the video options' restart leaves it.
	static void resize(zin::util::Size<int> size)
	{
		SDL_SetWindowSize(zin::gfx::get_window(), size.w, size.h);
		SDL_PumpEvents();
		zin::gfx::resize_window(size.w, size.h);
	}
	bramblet::Battle_Window_Layout window() const
	{
		return bramblet::battle_window_layout(zin::plinth::screen_size, font_h());
	}
};

} // namespace

TEST_F(Battle_Drawing, TheBattleWindowShowsTheEnemiesAndThePartysGaugesAndPortraits)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	const bramblet::Battle_Window_Layout l = window();
	party()[1]->get_stats()->hp = 50; // Tom at half his hit points

	draw_battle();
	gl_test::shoot_window("battle_window");
	const Frame shown = grab();
	fight->set_window_shown(false);
	draw_battle();
	const Frame hidden = grab();
	fight->set_window_shown(true);

	// The window lies in its box and covers it: outside it nothing changed.
	int outside = 0, inside = 0;
	for (int y = 0; y < 135; y++) {
		for (int x = 0; x < 240; x++) {
			const bool differs = shown.at(x, y) != hidden.at(x, y);
			const bool in_box = x >= l.at.x && x < l.at.x + l.size.w && y >= l.top() && y < l.bottom();
			(in_box ? inside : outside) += differs;
		}
	}
	EXPECT_EQ(outside, 0);
	EXPECT_GT(inside, l.size.w * l.size.h / 2);

	// The divider in the middle.
	const int mid_y = l.top() + l.size.h / 2;
	EXPECT_TRUE(near(shown.at(l.middle - 1, mid_y), rgb(zin::plinth::palette[25])));
	EXPECT_TRUE(near(shown.at(l.middle, mid_y), rgb(zin::plinth::palette[34])));
	EXPECT_TRUE(near(shown.at(l.middle + 1, mid_y), rgb(zin::plinth::palette[23])));

	// The enemy row: "Puddle" on the left, the count 2 right-aligned at the middle less 5.
	const int fh = font_h();
	int count_ink = 0;
	for (int y = l.row_y - 1; y < l.row_y + fh; y++) {
		for (int x = l.middle - 12; x < l.middle - 4; x++) {
			count_ink += near(shown.at(x, y), 0xffffff, 2);
		}
	}
	EXPECT_GT(count_ink, 3) << "the count";
	EXPECT_EQ(in_row(shown, 0xffffff, l.row_y + 2 * fh, l.at.x + 2, l.middle - 2), 0) << "one row for both puddles";

	// Each member's small portrait at the middle + 5, two pixels below its row's top.
	for (int i = 0; i < 2; i++) {
		SCOPED_TRACE(i);
		zin::gfx::Image *portrait = g()->mini_pics[i == 0 ? "pleasant" : "tom"];
		ASSERT_NE(portrait, nullptr);
		EXPECT_EQ(shows_image(shown, portrait, {float(l.middle + 5), float(l.row_y + i * fh + 2)}), 0);
	}

	// The HP gauges start beside the portraits: Tom's, at half, is shorter than Pleasant's; both in
	// the colour of a gauge more than half full.
	SDL_Color first, second;
	get_gauge_colour(1.0f, first, second);
	const int x1 = l.middle + 5 + 8 + 3;
	const int pleasant = in_row(shown, rgb(first), bramblet::gauge_row(l.row_y, fh), x1, l.middle + 60);
	const int tom = in_row(shown, rgb(first), bramblet::gauge_row(l.row_y + fh, fh), x1, l.middle + 60);
	EXPECT_GT(pleasant, tom);
	EXPECT_GT(tom, 0);
	EXPECT_EQ(in_row(shown, rgb(first), bramblet::gauge_row(l.row_y, fh), l.at.x, x1), 0) << "nothing of it left of its start";
}

TEST_F(Battle_Drawing, NothingInTheWindowIsCrossedOrCoveredAtAnyOfferedSize)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	const int fh = font_h();
	SDL_Color full, second;
	get_gauge_colour(1.0f, full, second);
	const uint32_t letters = 0xffffff, highlight = rgb(zin::plinth::palette[8]), shadow = rgb(zin::plinth::palette[23]);
	for (const zin::util::Size<int> size : bramblet::window_sizes(6)) {
		const std::string tag = std::to_string(size.w) + "x" + std::to_string(size.h);
		SCOPED_TRACE(tag);
		resize(size);
		const bramblet::Battle_Window_Layout l = window();
		for (int chooser : {-1, 0, 1}) {
			SCOPED_TRACE("choosing " + std::to_string(chooser));
			fight->choose(chooser);
			draw_battle();
			if (chooser == 0) {
				gl_test::shoot_window("battle_window_" + tag);
			}
			const Frame frame = grab();
			for (int i = 0; i < 2; i++) {
				SCOPED_TRACE(i);
				const int row = l.row_y + i * fh;
				// The gauges run only in the row below the letters: none in a row that has letters, and
				// the letters' row below the gauge is the next row's, not this one's.
				int gauge_in_letters = 0, letters_in_row = 0;
				for (int y = row - 1; y < bramblet::gauge_row(row, fh); y++) {
					gauge_in_letters += in_row(frame, rgb(full), y, l.middle + 2, l.at.x + l.size.w - 2);
					letters_in_row += in_row(frame, i == chooser ? highlight : letters, y, l.middle + 2, l.at.x + l.size.w - 2);
				}
				EXPECT_EQ(gauge_in_letters, 0);
				EXPECT_GT(letters_in_row, 20);
				EXPECT_GT(in_row(frame, rgb(full), bramblet::gauge_row(row, fh), l.middle + 2, l.at.x + l.size.w - 2), 10);
				// (right of the portraits and the chooser's ring)
				EXPECT_EQ(in_row(frame, i == chooser ? highlight : letters, bramblet::gauge_row(row, fh), l.middle + 16,
							  l.at.x + l.size.w - 2),
					0);
				// Each portrait whole, two pixels below its row's top, whoever chooses: no ring nor
				// neighbour covers it; the chooser's ring whole around it, at its row's top.
				zin::gfx::Image *portrait = g()->mini_pics[i == 0 ? "pleasant" : "tom"];
				const Point<int> at{l.middle + 5, row + 2};
				EXPECT_EQ(shows_drawing(frame, at, portrait->size, [&] { portrait->draw({float(at.x), float(at.y)}, 0); }), 0);
				if (i == chooser) {
					const Point<int> ring{l.middle + 3, row};
					EXPECT_EQ(shows_drawing(frame, ring, g()->yellow_frame->size, [&] {
						g()->yellow_frame->draw({float(ring.x), float(ring.y)}, 0);
						portrait->draw({float(at.x), float(at.y)}, 0);
					}),
						0)
						<< "the ring";
				}
			}
			// A row of shadow parts the two portraits where neither chooses (a chooser's has none).
			if (chooser < 0) {
				const int between = l.row_y + 2 + g()->mini_pics["pleasant"]->size.h;
				EXPECT_LT(between, l.row_y + fh + 2);
				EXPECT_GT(in_row(frame, shadow, between, l.middle + 6, l.middle + 13), 4);
			}
		}
	}
	resize({960, 540});
}

TEST_F(Battle_Drawing, AMembersNumbersStandBesideItAndOnNoOtherMember)
{
	// The opaque box of a member's current picture on the screen, and how far a pixel is from it.
	struct Box {
		int x0, y0, x1, y1;
		int gap(int x, int y) const { return std::max({x0 - x, x - (x1 - 1), y0 - y, y - (y1 - 1), 0}); }
	};
	const auto box_of = [&](trestle::Battle_Player *member) {
		Point<int> tl, br;
		bounds(member, tl, br);
		const Point<float> at = dynamic_cast<bramblet::Battle_Player *>(member)->get_sprite_pos();
		return Box{int(at.x) + tl.x, int(at.y) + tl.y, int(at.x) + br.x, int(at.y) + br.y};
	};
	// The number's steps in the fight: whether one shows, and the blow's hit picture put aside, so
	// that only the number is looked at.
	const auto number_up = [](Screen_Fight *fight) {
		bool up = false;
		for (trestle::System *system : fight->get_systems()) {
			for (trestle::Task *task : system->get_tasks()) {
				for (trestle::Step *step : task->get_steps()) {
					up = up || dynamic_cast<trestle::Special_Number_Step *>(step) != nullptr;
					if (auto *hit = dynamic_cast<bramblet::Hit_Step *>(step)) {
						hit->set_done();
					}
				}
			}
		}
		return up;
	};
	// Each case brings its number up and answers the frame drawn just before it showed.
	struct Case {
		const char *what;
		std::function<Frame(Screen_Fight *, trestle::Battle_Player *)> show;
		std::function<SDL_Color()> colour; // of its text; its outline is black
	};
	const Case cases[] = {
		{"turn",
			[&](Screen_Fight *fight, trestle::Battle_Player *member) {
				draw_battle();
				Frame before = grab();
				auto *turn = new trestle::Battle_Game::Turn();
				turn->actor = member;
				fight->queued().push_back(turn);
				return before;
			},
			[] { return zin::plinth::palette[36]; }},
		{"blow",
			[&](Screen_Fight *fight, trestle::Battle_Player *member) {
				draw_battle();
				Frame before = grab();
				bramblet::add_special_number(*fight, nullptr, member, 50, false, false);
				number_up(fight);
				return before;
			},
			[] { return trestle::globals->regular_attack_colour; }},
		{"heal", // an apple Pleasant gives, as its turn comes to it
			[&](Screen_Fight *fight, trestle::Battle_Player *member) {
				member->get_stats()->hp = 40;
				throw_at(fight, 1, {member});
				Frame before;
				for (int i = 0; i < 300 && !number_up(fight); i++) {
					draw_battle();
					before = grab();
					pass();
				}
				EXPECT_TRUE(number_up(fight)) << "the apple is given";
				return before;
			},
			[] { return zin::plinth::palette[5]; }},
	};
	bool first = true;
	for (const Case &c : cases) {
		for (size_t m = 0; m < 2; m++) {
			SCOPED_TRACE(std::string(c.what) + " of member " + std::to_string(m));
			// Each in a fight of its own, on the diagonal the party stands on.
			if (!first) {
				restart();
			}
			first = false;
			Screen_Fight *fight = start_fight();
			ASSERT_NE(fight, nullptr);
			past_intro();
			bramblet::simple_turn_display = false;
			const std::vector<trestle::Battle_Player *> members = party();
			ASSERT_EQ(members.size(), 2u);
			ASSERT_GT(box_of(members[1]).y0, box_of(members[0]).y0) << "Tom stands lower";
			ASSERT_GT(box_of(members[1]).x0, box_of(members[0]).x0) << "and further right";
			trestle::Battle_Player *member = members[m], *other = members[1 - m];
			const Frame before = c.show(fight, member);
			const Box own = box_of(member), theirs = box_of(other); // (a blow's pose included)
			const uint32_t text = rgb(c.colour()), outline = rgb(zin::plinth::black);
			// As it appears and as it has risen.
			for (uint32_t age : {0u, 900u}) {
				SCOPED_TRACE("at " + std::to_string(age) + " ms");
				trestle_test::Fake_Clock::now += age;
				draw_battle();
				gl_test::shoot_window(std::string("member_numbers_") + c.what + "_" + std::to_string(m) + "_" + std::to_string(age));
				const Frame after = grab();
				int shown = 0, on_other = 0, nearer_own = 0;
				for (int y = 0; y < window().top(); y++) { // (the window's hit points change too)
					for (int x = 0; x < 240; x++) {
						const uint32_t now = after.at(x, y);
						if (now == before.at(x, y) || (!near(now, text, 2) && !near(now, outline, 2))) {
							continue;
						}
						shown++;
						on_other += theirs.gap(x, y) == 0;
						nearer_own += own.gap(x, y) < theirs.gap(x, y);
					}
				}
				EXPECT_GT(shown, 10) << "the number shows";
				EXPECT_EQ(on_other, 0) << "none of it on the other member";
				EXPECT_EQ(nearer_own, shown) << "all of it nearer its own member";
			}
		}
	}
}

TEST_F(Battle_Drawing, TheChoosingMembersRowIsFramedInYellow)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	const bramblet::Battle_Window_Layout l = window();
	fight->choose(1);
	draw_battle();
	const Frame frame = grab();
	const int y = l.row_y + font_h();
	EXPECT_EQ(shows_drawing(frame, {l.middle + 3, y}, g()->yellow_frame->size, [&] {
		g()->yellow_frame->draw({float(l.middle + 3), float(y)}, 0);
		g()->mini_pics["tom"]->draw({float(l.middle + 5), float(y + 2)}, 0);
	}),
		0);
	// Tom's labels in the highlight colour, Pleasant's white.
	EXPECT_GT(in_row(frame, rgb(zin::plinth::palette[8]), y + 2, l.middle + 16, 240), 2);
	EXPECT_EQ(in_row(frame, rgb(zin::plinth::palette[8]), l.row_y + 2, l.middle + 16, 240), 0);
}

TEST_F(Battle_Drawing, AGaugeWithoutMaximumIsEmpty)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	const bramblet::Battle_Window_Layout l = window();
	trestle::Base_Stats *tom = party()[1]->get_stats();
	tom->fixed.max_hp = 0;
	tom->fixed.max_mp = 0;
	tom->hp = 5;
	tom->mp = 7;
	draw_battle();
	const Frame frame = grab();
	for (int f : {8, 13, 31}) {
		SCOPED_TRACE(f);
		EXPECT_EQ(in_row(frame, rgb(zin::plinth::palette[f]), bramblet::gauge_row(l.row_y + font_h(), font_h()), l.middle + 2, 240), 0);
	}
	// Pleasant's gauges are there as ever.
	SDL_Color first, second;
	get_gauge_colour(1.0f, first, second);
	EXPECT_GT(in_row(frame, rgb(first), bramblet::gauge_row(l.row_y, font_h()), l.middle + 2, 240), 0);
}

TEST_F(Battle_Drawing, TheCursorPointsAtTheSelectedTargetOnEitherSide)
{
	for (bool sneak : {false, true}) {
		SCOPED_TRACE(sneak ? "sneak attack" : "as it stands");
		Screen_Fight *fight = fight_for_case(sneak);
		ASSERT_NE(fight, nullptr);
		game()->set_milestone_complete(bramblet::milestone_first_target_tip, true); // no tip
		past_intro();
		zin::gfx::Image *cursor = image_of(globals->cursor_sprite);
		const float t = float(zin::plinth::tile_size);

		trestle::Battle_Enemy *enemy = enemies()[0];
		fight->aim(enemy, true);
		draw_battle();
		Frame frame = grab();
		Point<int> tl, br;
		bounds(enemy, tl, br);
		float x = float(tl.x) + float(enemy->get_position().x) + float(br.x - tl.x) + t * 0.25f;
		const float y = float(tl.y) + float(enemy->get_position().y) - t * 0.25f;
		int flags = zin::gfx::FLIP_H;
		if (sneak) {
			x = 240.0f - x - float(cursor->size.w);
			flags = 0;
		}
		EXPECT_EQ(shows_image(frame, cursor, {x, y}, flags), 0) << "beside the enemy, pointing at it";

		trestle::Battle_Player *member = party()[1];
		fight->aim(member, false);
		draw_battle();
		frame = grab();
		bounds(member, tl, br);
		const Point<float> p = member->get_draw_pos();
		x = float(tl.x) + p.x - float(cursor->size.w) - t * 0.25f;
		flags = 0;
		if (sneak) {
			x = 240.0f - x - float(cursor->size.w);
			flags = zin::gfx::FLIP_H;
		}
		EXPECT_EQ(shows_image(frame, cursor, {x, p.y - t * 0.25f}, flags), 0) << "beside the member, pointing at it";

		// Once targeting ends, the cursor goes with the frame.
		fight->stop_aiming();
		draw_battle();
		EXPECT_NE(shows_image(grab(), cursor, {x, p.y - t * 0.25f}, flags), 0);
	}
}

TEST_F(Battle_Drawing, WhileAScreenIsOpenTheCheckBoxesShowButNoCursor)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	game()->set_milestone_complete(bramblet::milestone_first_target_tip, true);
	past_intro();
	zin::gui::GUI screen; // an engine screen drawing nothing, open over the battle
	zin::plinth::guis.push_back(&screen);
	zin::gfx::Image *cursor = image_of(globals->cursor_sprite);
	trestle::Battle_Enemy *enemy = enemies()[0];
	Point<int> tl, br;
	bounds(enemy, tl, br);
	const Point<float> cursor_at{float(tl.x + enemy->get_position().x + (br.x - tl.x)) + float(zin::plinth::tile_size) * 0.25f,
		float(tl.y + enemy->get_position().y) - float(zin::plinth::tile_size) * 0.25f};
	fight->aim(enemy, true);
	draw_battle();
	EXPECT_NE(shows_image(grab(), cursor, cursor_at, zin::gfx::FLIP_H), 0) << "no cursor over an open screen";

	fight->tick({enemy}, enemy, true);
	draw_battle();
	const Point<float> box_at{cursor_at.x, float(tl.y + enemy->get_position().y - 6)};
	EXPECT_EQ(shows_image(grab(), image_of(g()->multi_check_checked_selected), box_at), 0) << "the check boxes stay";
	zin::plinth::guis.pop_back();
}

TEST_F(Battle_Drawing, TheFirstTargetTipStandsBesideTheCursor)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	ASSERT_FALSE(game()->is_milestone_complete(bramblet::milestone_first_target_tip));
	fight->aim(enemies()[0], true);
	draw_battle();
	gl_test::shoot_window("battle_tip");
	const Frame with_tip = grab();
	game()->set_milestone_complete(bramblet::milestone_first_target_tip, true);
	draw_battle();
	const Frame without = grab();
	zin::gfx::Image *cursor = image_of(globals->cursor_sprite);
	Point<int> tl, br;
	bounds(enemies()[0], tl, br);
	const int cursor_x = tl.x + enemies()[0]->get_position().x + (br.x - tl.x) + zin::plinth::tile_size / 4;
	const int tip_x = cursor->size.w + cursor_x + 10;
	int changed = 0, left_of_it = 0;
	for (int y = 0; y < 100; y++) {
		for (int x = 0; x < 240; x++) {
			if (with_tip.at(x, y) != without.at(x, y)) {
				(x >= tip_x - 8 ? changed : left_of_it)++;
			}
		}
	}
	EXPECT_GT(changed, 100) << "the tip's box and text";
	EXPECT_EQ(left_of_it, 0);
}

TEST_F(Battle_Drawing, CheckBoxesMarkTheChosenTargets)
{
	for (bool sneak : {false, true}) {
		SCOPED_TRACE(sneak ? "sneak attack" : "as it stands");
		Screen_Fight *fight = fight_for_case(sneak);
		ASSERT_NE(fight, nullptr);
		past_intro();
		trestle::Battle_Enemy *chosen = enemies()[0];
		trestle::Battle_Enemy *other = enemies()[1];
		fight->tick({chosen}, other, true);
		draw_battle();
		gl_test::shoot_window(sneak ? "battle_checks_sneak" : "battle_checks");
		const Frame frame = grab();
		const float c = float(image_of(g()->multi_check_checked)->size.w);
		const auto place = [&](trestle::Battle_Enemy *e) {
			Point<int> tl, br;
			bounds(e, tl, br);
			float x = float(tl.x + e->get_position().x + (br.x - tl.x)) + float(zin::plinth::tile_size) * 0.25f;
			if (sneak) {
				x = 240.0f - x - c;
			}
			return Point<float>{x, float(tl.y + e->get_position().y - 6)};
		};
		EXPECT_EQ(shows_image(frame, image_of(g()->multi_check_checked), place(chosen)), 0);
		EXPECT_EQ(shows_image(frame, image_of(g()->multi_check_unchecked_selected), place(other)), 0);

		// The party's side, the first member chosen and under the cursor.
		fight->tick({party()[0]}, party()[0], false);
		draw_battle();
		const Frame party_frame = grab();
		for (int i = 0; i < 2; i++) {
			trestle::Battle_Player *m = party()[size_t(i)];
			Point<int> tl, br;
			bounds(m, tl, br);
			float x = float(tl.x) + m->get_draw_pos().x - c - float(zin::plinth::tile_size) * 0.25f;
			if (sneak) {
				x = 240.0f - x - c;
			}
			zin::gfx::Sprite *sprite = i == 0 ? g()->multi_check_checked_selected : g()->multi_check_unchecked;
			EXPECT_EQ(shows_image(party_frame, image_of(sprite), {x, m->get_draw_pos().y - 6.0f}), 0) << i;
		}
	}
}

TEST_F(Battle_Drawing, NotificationsStandOnTheirSidesUntilTheirTimeIsOver)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	fight->add_notification(bramblet::Battle_Game::NOTIFY_ENEMIES, "Puddle attacks", 100);
	fight->add_notification(bramblet::Battle_Game::NOTIFY_PARTY, "Punch", 200);
	const auto boxes = [&] {
		const Frame frame = grab();
		const int fh = font_h();
		std::vector<int> shown;
		for (const std::string &text : {std::string("Puddle attacks"), std::string("Punch")}) {
			const int w = zin::plinth::font->get_text_width(text, true, true) + 10;
			const int x = text == "Punch" ? int(240.0f - 240.0f * 0.03f - float(w)) : 7;
			shown.push_back(shows_drawing(frame, {x, 4}, {w, fh + 6}, [&] {
				zin::gfx::draw_9patch(g()->gui_window, {x, 4}, {w, fh + 6});
				zin::plinth::font->draw(zin::plinth::white, text, {float(x + 5), 7.0f}, true, false, true, false);
			}));
		}
		return shown;
	};
	draw_battle();
	gl_test::shoot_window("battle_notifications");
	EXPECT_EQ(boxes(), (std::vector<int>{0, 0}));

	// The enemies' one is drawn once more in the frame in which its time passes, then it is gone.
	screens_test::Fake_Clock::now += 101;
	draw_battle();
	EXPECT_EQ(boxes(), (std::vector<int>{0, 0}));
	draw_battle();
	const std::vector<int> later = boxes();
	EXPECT_NE(later[0], 0);
	EXPECT_EQ(later[1], 0);
	ASSERT_EQ(fight->get_notifications(trestle::Globals::get_ticks()).size(), 1u);
}

TEST_F(Battle_Drawing, TheSimpleStripShowsWhoActsNext)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	bramblet::simple_turn_display = true;
	// One turn running (Pleasant's), four waiting.
	std::vector<trestle::Battle_Entity *> order = {party()[0], enemies()[0], party()[1], enemies()[1], enemies()[0]};
	for (size_t i = 0; i < order.size(); i++) {
		auto *turn = new trestle::Battle_Game::Turn();
		turn->actor = order[i];
		(i == 0 ? fight->running() : fight->queued()).push_back(turn);
	}
	draw_battle();
	gl_test::shoot_window("battle_strip");
	const Frame frame = grab();
	zin::gfx::Image *plain = g()->mini_frame, *active = g()->active_frame;
	const int f = plain->size.w;
	const int y = int(135.0f * 0.05f);
	const std::vector<bramblet::Strip_Frame> strip = bramblet::simple_strip(5, f, 240);
	const int x0 = strip.back().x; // turn 0
	EXPECT_EQ(shows_drawing(frame, {x0, y}, active->size, [&] {
		active->draw({float(x0), float(y)}, 0);
		g()->mini_pics["pleasant"]->draw({float(x0 + 2), float(y + 2)}, 0);
	}),
		0) << "the running turn: Pleasant in the lit frame";
	// (its left 2 columns lie under the second turn's frame, drawn over it)
	EXPECT_EQ(shows_drawing(frame, {x0 + 2 * (f - 2) + 2, y}, {f - 2, f}, [&] {
		plain->draw({float(x0 + 2 * (f - 2)), float(y)}, 0);
		g()->mini_pics["tom"]->draw({float(x0 + 2 * (f - 2) + 2), float(y + 2)}, 0);
	}),
		0) << "Tom's turn third";
	// The enemy's turn shows its initial in white inside a plain frame.
	int white = 0;
	for (int yy = y + 2; yy < y + f - 2; yy++) {
		for (int x = x0 + f - 2 + 2; x < x0 + 2 * (f - 2); x++) {
			white += near(frame.at(x, yy), 0xffffff, 2);
		}
	}
	EXPECT_GT(white, 3);
	// The fourth and fifth peek out 2 pixels apart at the right end: their last two columns show.
	for (int turn : {3, 4}) {
		const int right = strip[size_t(4 - turn)].x;
		EXPECT_EQ(shows_drawing(frame, {right - 2, y}, {2, f}, [&] { plain->draw({float(right - f), float(y)}, 0); }), 0)
			<< "turn " << turn;
	}
	// No turn numbers in the simple display.
	bramblet::simple_turn_display = false;
	draw_battle();
	const Frame full = grab();
	bool numbers = false;
	for (int yy = 20; yy < 95 && !numbers; yy++) {
		for (int x = 0; x < 240 && !numbers; x++) {
			numbers = near(full.at(x, yy), rgb(zin::plinth::palette[36]), 1) && !near(frame.at(x, yy), full.at(x, yy), 1);
		}
	}
	EXPECT_TRUE(numbers) << "the full display numbers the turns instead";
}

TEST_F(Battle_Drawing, InWaterTheMemberIsCutAtTheWaterLineInWindowPixels)
{
	Screen_Fight *fight = start_fight(false, true);
	ASSERT_NE(fight, nullptr);
	past_intro();
	trestle::Battle_Player *pleasant = party()[0];
	draw_battle();
	const Frame wet = grab();
	const float line = float(zin::plinth::tile_size) + pleasant->get_draw_pos().y - fight->get_water_height();
	// The same frame without her.
	std::vector<trestle::Battle_Entity *> &all = fight->all();
	const auto at = std::find(all.begin(), all.end(), pleasant);
	ASSERT_NE(at, all.end());
	const size_t index = size_t(at - all.begin());
	all.erase(at);
	draw_battle();
	const Frame without = grab();
	all.insert(all.begin() + ptrdiff_t(index), pleasant);

	int above = 0, below = 0;
	const int x0 = int(pleasant->get_draw_pos().x) - 8, x1 = x0 + 32;
	for (int y = int(line) - 10; y < int(line) + 10; y++) {
		for (int x = x0; x < x1; x++) {
			(float(y) < line ? above : below) += wet.at(x, y) != without.at(x, y);
		}
	}
	EXPECT_GT(above, 10) << "she shows above the water";
	EXPECT_EQ(below, 0) << "and nothing of her below it";

	// Out of the water she stands whole.
	fight->set_in_water(false);
	draw_battle();
	const Frame dry = grab();
	int dry_below = 0;
	for (int y = int(line); y < int(line) + 4; y++) {
		for (int x = x0; x < x1; x++) {
			dry_below += dry.at(x, y) != without.at(x, y);
		}
	}
	EXPECT_GT(dry_below, 0);
}

TEST_F(Battle_Drawing, TheHourglassAndTheShieldStandBesideTheMember)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	trestle::Battle_Player *pleasant = party()[0];
	const int most = pleasant->get_max_turns();
	for (int i = 0; i < most; i++) {
		auto *turn = new trestle::Battle_Game::Turn();
		turn->actor = pleasant;
		fight->queued().push_back(turn);
	}
	const auto icon_at = [&] {
		zin::gfx::Image *image = pleasant->get_sprite()->get_current_image();
		const int t = zin::plinth::tile_size;
		const Point<float> p = pleasant->get_draw_pos();
		const int x = int(float((t - image->size.w) / 2) + p.x);
		const int y = int(float(t - image->size.h) + p.y);
		Point<int> tl, br;
		pleasant->get_sprite()->get_bounds(tl, br);
		return Point<float>{float(x + br.x + 11), float(y + (image->size.h - t) - t / 4)};
	};
	draw_battle();
	EXPECT_EQ(shows_image(grab(), g()->hourglass, icon_at()), 0) << "no more turns may be queued";

	// On guard, the shield stands there too (over the hourglass).
	ASSERT_TRUE(pleasant->get_sprite()->set_animation("attack_defend"));
	draw_battle();
	gl_test::shoot_window("battle_icons");
	EXPECT_EQ(shows_image(grab(), g()->defend_image, icon_at()), 0);

	// With a turn fewer queued and no guard, neither shows.
	delete fight->queued().back();
	fight->queued().pop_back();
	pleasant->get_sprite()->set_animation("stand_w");
	draw_battle();
	const Frame calm = grab();
	EXPECT_NE(shows_image(calm, g()->hourglass, icon_at()), 0);
	EXPECT_NE(shows_image(calm, g()->defend_image, icon_at()), 0);
}

TEST_F(Battle_Drawing, TheIntroShowsTheSceneAloneAndAFightWithoutEnemiesEndsTheEntry)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	ASSERT_TRUE(fight->in_intro());
	fight->add_notification(bramblet::Battle_Game::NOTIFY_ENEMIES, "Soon", 100000);
	draw_battle();
	const Frame intro = grab();
	fight->set_window_shown(false);
	fight->remove_notification(bramblet::Battle_Game::NOTIFY_ENEMIES);
	draw_battle();
	const Frame bare = grab();
	int differ = 0;
	for (int y = 0; y < 135; y++) {
		for (int x = 0; x < 240; x++) {
			differ += intro.at(x, y) != bare.at(x, y);
		}
	}
	EXPECT_EQ(differ, 0) << "no window, no notification during the intro";
	fight->set_window_shown(true);

	past_intro();
	fight->choose(0);
	for (trestle::Battle_Enemy *e : enemies()) {
		e->get_stats()->hp = 0;
	}
	ASSERT_TRUE(enemies().empty());
	draw_battle();
	EXPECT_FALSE(fight->is_choosing_turn()) << "the open entry is cancelled by the drawing";
	const Frame after = grab();
	const bramblet::Battle_Window_Layout l = window();
	EXPECT_TRUE(near(after.at(l.middle, l.top() + l.size.h / 2), bare.at(l.middle, l.top() + l.size.h / 2), 40) ||
		!near(after.at(l.middle, l.top() + l.size.h / 2), rgb(zin::plinth::palette[34]), 2))
		<< "no window once a side is down";
}

TEST_F(Battle_Drawing, AFightWithoutBackdropStandsOnTheNightColour)
{
	Screen_Fight *fight = start_fight();
	ASSERT_NE(fight, nullptr);
	past_intro();
	std::vector<zin::gfx::Image *> frames;
	std::swap(frames, fight->backdrops());
	draw_battle();
	const Frame frame = grab();
	std::swap(frames, fight->backdrops());
	// The top rows hold nothing but the backdrop (the notifications aside, and there are none).
	int night = 0;
	for (int x = 0; x < 240; x++) {
		night += near(frame.at(x, 1), rgb(zin::plinth::palette[18]), 2);
	}
	EXPECT_EQ(night, 240);
}

TEST_F(Battle_Drawing, EveryFrameFromTheWayInToTheFightShowsAPicture)
{
	auto *fight = new Screen_Fight(false);
	fight->start_transition_in();
	int frames = 0, battle_frames = 0;
	for (uint32_t t = 0; t < 5000; t += 17) {
		pass();
		battle_frames += globals->battle_game != nullptr;
		draw_battle();
		const Frame frame = grab();
		int lit = 0, n = 0;
		for (int y = 2; y < 135; y += 6) {
			for (int x = 2; x < 240; x += 6) {
				lit += frame.at(x, y) != 0;
				n++;
			}
		}
		EXPECT_GT(lit, n / 2) << "frame " << frames << " at " << t << " ms";
		frames++;
	}
	EXPECT_GT(battle_frames, 100);
	EXPECT_EQ(battle(), fight);
}
