// The move entry panel: its geometry and the glyph row as tables (up, up, right is 34 pixels from
// W/2 - 17; an unmapped press is an empty slot), the colour code back to black, the prompt that
// never repeats; then the panel read back by pixels over the game's data: the window and the
// arrows in their slots, drawn above the overlay, hidden 250 ms after the last feed with a new
// prompt once, the recognised move's name instead of the row, the first-move tip until the
// milestone, and cursors drawn only in the frame that supplied them.
#include "fight_fixture.h"

#include "rpg/fight/combo_drawer.h"

#include "content/font.h"
#include "content/sprite.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"

using namespace fight_test;
using bramblet::Battle_Combo_Drawer_Step;
using bramblet::Combo_Event;
using trestle_test::Fake_Clock;

TEST(Combo_Panel, Geometry)
{
	const bramblet::Combo_Panel_Layout l = bramblet::combo_panel_layout({240, 135}, 8);
	EXPECT_EQ(l.box, (zin::util::Rectangle<int>{12, 82, 216, 36}));
	EXPECT_EQ(l.prompt_y, 85);
	EXPECT_EQ(l.presses_y, 96);
	EXPECT_EQ(l.cancel_y, 107);
	EXPECT_EQ(bramblet::combo_panel_layout({240, 135}, 10).box, (zin::util::Rectangle<int>{12, 77, 216, 42}));
}

TEST(Combo_Panel, GlyphRow)
{
	struct Case {
		const char *what;
		std::vector<int> widths;
		std::vector<int> xs;
	};
	const Case cases[] = {
		{"no presses", {}, {}},
		{"one direction", {8}, {116}},
		{"up, up, right: 34 pixels from W/2 - 17", {8, 8, 8}, {103, 116, 129}},
		{"an unmapped press in the middle: an empty slot and its gap", {8, 0, 8}, {107, 120, 125}},
		{"a face button's label", {8, 11}, {108, 121}},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(bramblet::glyph_row(c.widths, 240), c.xs) << c.what;
	}
}

TEST(Combo_Panel, BlackCodeAndBob)
{
	SDL_Color palette[4] = {{224, 78, 110, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {9, 9, 9, 255}};
	EXPECT_EQ(bramblet::black_colour_code(palette, 4), "|01");
	EXPECT_EQ(bramblet::black_colour_code(palette, 1), "|00") << "none: entry 0";
	std::vector<SDL_Color> big(200, SDL_Color{5, 5, 5, 255});
	big[171] = {0, 0, 0, 255};
	EXPECT_EQ(bramblet::black_colour_code(big.data(), 200), "|AB");
	EXPECT_EQ(bramblet::tip_bob(3000), 1);
	EXPECT_EQ(bramblet::tip_bob(3499), 1);
	EXPECT_EQ(bramblet::tip_bob(3500), 0);
}

namespace {

class Combo_Drawer : public Fight_Suite {
public:
	// A frame: the battle's front pass registers the step, the overlay's draws it.
	void draw(Battle_Combo_Drawer_Step &step)
	{
		zin::gfx::clear_buffers();
		step.draw_fore();
		globals->omnipresent_game->draw_fore();
	}
	// Pixels of [x0, x1) x [y0, y1) that are not the cleared black.
	static int lit(int x0, int y0, int x1, int y1)
	{
		return (x1 - x0) * (y1 - y0) - count(zin::plinth::black, x0, y0, x1, y1);
	}
	static std::vector<Combo_Event> presses(std::vector<int> buttons)
	{
		std::vector<Combo_Event> list;
		for (int b : buttons) {
			list.push_back({0, 0, b});
		}
		return list;
	}
	void complete_first_target(bool complete)
	{
		globals->instance->set_milestone_complete(bramblet::milestone_first_target_tip, complete);
	}
};

} // namespace

TEST_F(Combo_Drawer, TheArrowsStandInTheirSlotsInsideThePanel)
{
	complete_first_target(true);
	Battle_Combo_Drawer_Step step(nullptr);
	EXPECT_FALSE(step.is_shown());
	draw(step);
	EXPECT_EQ(lit(0, 0, 240, 135), 0) << "nothing before the first feed";

	step.set(presses({1, 1, 2}));
	EXPECT_TRUE(step.is_shown());
	draw(step);
	const int fh = zin::plinth::font->get_height();
	const bramblet::Combo_Panel_Layout l = bramblet::combo_panel_layout({240, 135}, fh);
	EXPECT_GT(lit(l.box.x, l.box.y, l.box.x + l.box.w, l.box.y + l.box.h), l.box.w * l.box.h * 3 / 4)
		<< "the window fills its box";
	EXPECT_EQ(lit(0, 0, 240, l.box.y), 0) << "nothing above it";
	const SDL_Color glyph = zin::plinth::palette[5];
	int in_slots = 0;
	for (int slot : {103, 116, 129}) {
		const int seen = count(glyph, slot, l.presses_y, slot + 8, l.presses_y + 8);
		EXPECT_GE(seen, 5) << "an arrow at " << slot;
		in_slots += seen;
	}
	EXPECT_EQ(count(glyph, 70, l.presses_y, 240 - 70, l.presses_y + 8), in_slots) << "and no glyph colour between";
}

TEST_F(Combo_Drawer, ThePanelIsTintedToNineTenthsSoATenthOfTheGroundShows)
{
	complete_first_target(true);
	Battle_Combo_Drawer_Step step(nullptr);
	step.set(presses({1}));
	const int fh = zin::plinth::font->get_height();
	const bramblet::Combo_Panel_Layout l = bramblet::combo_panel_layout({240, 135}, fh);
	// The same panel over black and over white: where the window's picture is opaque, white
	// behind it adds a tenth of 255 to each channel.
	std::vector<gl_test::Pixel> over[2];
	for (int ground = 0; ground < 2; ground++) {
		zin::gfx::clear(ground == 0 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, 255, 255, 255});
		step.draw_fore();
		globals->omnipresent_game->draw_fore();
		if (ground == 1) {
			gl_test::shoot_window("combo_panel_over_white");
		}
		for (int y = l.box.y + 3; y < l.box.y + l.box.h - 3; y++) {
			for (int x = l.box.x + 3; x < l.box.x + l.box.w - 3; x++) {
				over[ground].push_back(pixel(x, y));
			}
		}
	}
	const int w = l.box.w - 6;
	int tenth = 0, margin = 0, margin_tenth = 0;
	for (size_t i = 0; i < over[0].size(); i++) {
		const gl_test::Pixel &b = over[0][i], &c = over[1][i];
		const bool shows_tenth = std::abs(c.r - b.r - 25) <= 2 && std::abs(c.g - b.g - 25) <= 2 && std::abs(c.b - b.b - 25) <= 2;
		tenth += shows_tenth;
		// The panel's left end, left of every centred line: nothing but the window there.
		if (int(i) % w < 12) {
			margin++;
			margin_tenth += shows_tenth;
		}
	}
	EXPECT_EQ(margin_tenth, margin);
	EXPECT_GT(tenth, int(over[0].size()) / 2) << "the window, between its texts";
}

TEST_F(Combo_Drawer, ThePanelHides250MsAfterTheLastFeedAndTheNextPromptIsNewOnce)
{
	complete_first_target(true);
	Battle_Combo_Drawer_Step step(nullptr);
	const int first = step.get_caption_id();
	EXPECT_GE(first, 186);
	EXPECT_LE(first, 190);
	EXPECT_FALSE(step.get_caption().empty());

	step.set(presses({3}));
	Fake_Clock::now += 249;
	draw(step);
	EXPECT_GT(lit(0, 0, 240, 135), 1000);
	EXPECT_EQ(step.get_caption_id(), first);
	Fake_Clock::now += 1;
	draw(step);
	EXPECT_EQ(lit(0, 0, 240, 135), 0);
	const int second = step.get_caption_id();
	EXPECT_NE(second, first) << "a new prompt once hidden";
	draw(step);
	EXPECT_EQ(step.get_caption_id(), second) << "chosen once, not every frame";

	// Over many choices, never the one shown last.
	int last = second;
	for (int i = 0; i < 200; i++) {
		step.next_caption();
		EXPECT_NE(step.get_caption_id(), last);
		last = step.get_caption_id();
	}

	step.set(presses({3}));
	step.end_now();
	draw(step);
	EXPECT_EQ(lit(0, 0, 240, 135), 0) << "hidden at once when the entry ends";
}

TEST_F(Combo_Drawer, ARecognisedMoveShowsItsNameAndAMoveOfSeveralTargetsHidesThePanel)
{
	complete_first_target(true);
	Battle_Combo_Drawer_Step step(nullptr);
	const int fh = zin::plinth::font->get_height();
	const bramblet::Combo_Panel_Layout l = bramblet::combo_panel_layout({240, 135}, fh);
	const SDL_Color glyph = zin::plinth::palette[5];

	step.set(presses({4, 4}));
	step.set(std::string("Punch"));
	EXPECT_EQ(step.get_move_name(), "Punch");
	draw(step);
	// The name is wider than two arrows and stands centred on the middle.
	const int name = count(glyph, 80, l.presses_y, 160, l.presses_y + fh);
	EXPECT_GT(name, 10);
	EXPECT_EQ(count(glyph, 80, l.presses_y, 120, l.presses_y + fh) > 0, count(glyph, 120, l.presses_y, 160, l.presses_y + fh) > 0);

	// After 250 ms the name goes; fed again the row shows.
	Fake_Clock::now += 250;
	step.set(presses({4, 4}));
	draw(step);
	EXPECT_TRUE(step.get_move_name().empty());
	draw(step);
	EXPECT_GE(count(glyph, 108, l.presses_y, 116, l.presses_y + 8), 5) << "the first of two arrows";

	// A move of several targets hides the panel: the check boxes take over.
	step.set(std::string("Dive Bomb"));
	draw(step);
	EXPECT_EQ(lit(0, 0, 240, 135), 0);
}

TEST_F(Combo_Drawer, TheFirstMoveTipShowsUntilAMoveTargetWasConfirmedOnce)
{
	Battle_Combo_Drawer_Step step(nullptr);
	const int fh = zin::plinth::font->get_height();
	const bramblet::Combo_Panel_Layout l = bramblet::combo_panel_layout({240, 135}, fh);
	// The tip's window ends 10 pixels before the glyph row's left side, 20 before the middle; its
	// text is black. Both stay inside the panel's rows.
	const auto black_in_tip = [&] { return count(zin::plinth::black, 20, l.presses_y, 98, l.presses_y + fh); };
	const auto frame = [&] {
		step.set(presses({2}));
		draw(step);
	};

	complete_first_target(false);
	frame();
	gl_test::shoot_window("move_entry_panel_with_tip");
	const int tip_black = black_in_tip();
	EXPECT_GT(tip_black, 10) << "the tip's text";
	EXPECT_EQ(lit(0, 0, 240, l.box.y), 0);
	EXPECT_EQ(lit(0, l.box.y + l.box.h, 240, 135), 0);

	complete_first_target(true);
	frame();
	EXPECT_EQ(black_in_tip(), 0) << "gone for good once a target was confirmed";
}

TEST_F(Combo_Drawer, CursorsAndCheckBoxesAreDrawnOnlyInTheFrameThatSuppliedThem)
{
	ASSERT_NE(globals->cursor_sprite, nullptr);
	Battle_Combo_Drawer_Step step(nullptr);
	zin::gfx::Sprite box("multi_check_checked");
	step.set_cursors({{{30.0f, 40.0f}, 0}});
	step.set_multi_checkboxes({{{150.0f, 20.0f}, &box}});
	draw(step);
	EXPECT_GT(lit(30, 40, 46, 56), 0) << "the cursor, though the panel is hidden";
	EXPECT_GT(lit(150, 20, 159, 29), 0) << "the check box";
	draw(step);
	EXPECT_EQ(lit(0, 0, 240, 135), 0) << "not again without being supplied";
}
