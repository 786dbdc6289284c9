// The items, belts, statistics and mini-map pages of the pause menu, opened from the map of a new game and driven by
// pushed keys through the main loop: items used on the member shown with their floating numbers
// read back from the window, the one-time explanation, greyed rows that take no press, the
// selection after the last unit of the last row is used; belts put on and taken off with the moves
// they teach, greyed for a member while every unit is worn by another, the arrows of the stat line
// read back; both list pages once nothing is left to list; the statistics' gauges and the
// mini-map's pictures read back.
#include "pause_menu_fixture.h"

#include "rpg/battle/item_use.h"
#include "rpg/battle/move_table.h"
#include "rpg/screens/armour_menu.h"
#include "rpg/screens/items_menu.h"
#include "rpg/screens/map_menu.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/stats_menu.h"

#include "content/font.h"
#include "core/text.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/media_steps.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"
#include "support/image.h"
#include "widgets/label.h"
#include "widgets/quantity_list.h"

#include <algorithm>

using namespace pause_menu_test;
using bramblet::Armour_Menu_GUI;
using bramblet::Items_Menu_GUI;

namespace {

class Pause_Pages : public Pause_Suite {
public:
	void SetUp() override
	{
		Pause_Suite::SetUp();
		if (game != nullptr) {
			game->inventory.get_all().fill(trestle::Object());
		}
	}

	// The items page, opened with its button (the first).
	Items_Menu_GUI *open_items()
	{
		open_menu();
		key(globals->key_action);
		return top<Items_Menu_GUI>();
	}
	// The belts page, opened with its button (the second).
	Armour_Menu_GUI *open_belts()
	{
		open_menu();
		key(globals->key_d);
		key(globals->key_action);
		return top<Armour_Menu_GUI>();
	}
	// Down or up the list until `row` is selected (at most ten moves).
	void select(Widget_List *list, int row)
	{
		for (int i = 0; i < 10 && list->get_selected() != row; i++) {
			key(list->get_selected() < row ? globals->key_d : globals->key_u);
		}
		ASSERT_EQ(list->get_selected(), row);
	}
	int quantity_in(int slot) const { return game->inventory.get_all()[size_t(slot)].quantity; }
	// The texts of the top screen's labels, in tree order from the last child.
	static std::vector<std::string> label_texts()
	{
		std::vector<std::string> texts;
		std::vector<Lattice_Widget *> open{zin::plinth::guis.back()->gui->get_main_widget()};
		while (!open.empty()) {
			Lattice_Widget *w = open.back();
			open.pop_back();
			if (auto *label = dynamic_cast<Widget_Label *>(w)) {
				texts.push_back(label->get_text());
			}
			for (Lattice_Widget *child : w->get_children()) {
				open.push_back(child);
			}
		}
		return texts;
	}
	static int label_count() { return int(label_texts().size()); }
};

} // namespace

TEST_F(Pause_Pages, ItemsAndKeepsakesAreListedUnusableOnesGreyedAndAGreyedRowTakesNoPress)
{
	game->set_milestone_complete(bramblet::milestone_items_help, true);
	give(trestle::OBJECT_ITEM, 1, 2);   // heals: usable
	give(trestle::OBJECT_ITEM, 5, 1);   // battle only
	give(trestle::OBJECT_WEAPON, 1, 1); // never listed
	give(trestle::OBJECT_ARMOUR, 1, 1); // never listed
	give(trestle::OBJECT_ITEM, 13, 1);  // battle only
	give(trestle::OBJECT_OTHER, 1, 1);  // a keepsake
	Items_Menu_GUI *page = open_items();
	ASSERT_NE(page, nullptr);
	Widget_Quantity_List *list = page->get_list();
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list->get_size(), 4);
	std::vector<bool> greyed;
	for (int r = 0; r < 4; r++) {
		const trestle::Object &o = game->inventory.get_all()[size_t(page->get_slots()[size_t(r)])];
		EXPECT_TRUE(o.type == trestle::OBJECT_ITEM || o.type == trestle::OBJECT_OTHER) << r;
		EXPECT_EQ(list->is_disabled(r), o.type == trestle::OBJECT_OTHER || bramblet::for_use_in_battle(o.id)) << r;
		greyed.push_back(list->is_disabled(r));
	}
	EXPECT_EQ(std::count(greyed.begin(), greyed.end(), true), 3);

	// The action on each greyed row uses nothing and floats nothing: it tells what the object is.
	for (int r = 0; r < 4; r++) {
		if (!list->is_disabled(r)) {
			continue;
		}
		SCOPED_TRACE(r);
		const int slot = page->get_slots()[size_t(r)];
		select(list, r);
		key(globals->key_action);
		EXPECT_NE(top<bramblet::Notification_GUI>(), nullptr) << "the description";
		EXPECT_EQ(quantity_in(slot), 1);
		EXPECT_TRUE(bramblet::steps_of_kind<trestle::Special_Number_Step>(globals->menu_game).empty());
		key(globals->key_action); // OK
		EXPECT_EQ(top<Items_Menu_GUI>(), page);
		EXPECT_EQ(quantity_in(slot), 1);
	}
}

TEST_F(Pause_Pages, UsingTheLastUnitOfTheLastRowTakesTheRowAwayAndSelectsTheOneBefore)
{
	game->set_milestone_complete(bramblet::milestone_items_help, true);
	give(trestle::OBJECT_ITEM, 1, 1);
	give(trestle::OBJECT_ITEM, 2, 2); // magic points
	game->players[0].base.mp = 0;
	Items_Menu_GUI *page = open_items();
	ASSERT_NE(page, nullptr);
	Widget_Quantity_List *list = page->get_list();
	ASSERT_EQ(list->get_size(), 2);
	select(list, 1);
	key(globals->key_action);
	EXPECT_EQ(list->get_size(), 2) << "one unit of two used";
	EXPECT_EQ(list->get_selected(), 1);
	key(globals->key_action);
	EXPECT_EQ(list->get_size(), 1) << "the last unit took its row";
	EXPECT_EQ(list->get_selected(), 0);
	EXPECT_EQ(game->players[0].base.mp, std::min(50, game->players[0].base.fixed.max_mp));

	// The last row of all: the list makes way for the notice for good.
	game->players[0].base.hp = 1;
	key(globals->key_action);
	EXPECT_EQ(page->get_list(), nullptr);
	EXPECT_EQ(label_count(), 1);
	give(trestle::OBJECT_ITEM, 1, 1);
	page->set_text();
	EXPECT_EQ(page->get_list(), nullptr);
}

TEST_F(Pause_Pages, AnItemUsedFloatsItsAmountBesideThePortraitForASecond)
{
	game->set_milestone_complete(bramblet::milestone_items_help, true);
	give(trestle::OBJECT_ITEM, 1, 3);
	party_of({"Tom"});
	game->players[0].base.hp = 10;
	game->players[1].base.hp = 10;
	Items_Menu_GUI *page = open_items();
	ASSERT_NE(page, nullptr);
	const zin::util::Size<int> portrait = bramblet::first_portrait_size();
	const SDL_Color green = zin::plinth::palette[5];
	// Where the number rises: from 11 pixels down beside the portrait, upward.
	const int x0 = portrait.w + 10, x1 = portrait.w + 40;
	const auto number_pixels = [&](const std::string &shot) {
		return count_near(screenshot(shot), green, x0, 0, x1, 24, 8);
	};
	EXPECT_EQ(number_pixels("pause_items_before"), 0);

	// The press lets the number rise for a second after its release.
	push(EVENT_KEY_DOWN, globals->key_action);
	push(EVENT_KEY_UP, globals->key_action);
	run_for(200);
	EXPECT_EQ(game->players[0].base.hp, 60);
	EXPECT_EQ(game->players[1].base.hp, 10) << "the member shown got it";
	EXPECT_EQ(bramblet::steps_of_kind<trestle::Special_Number_Step>(globals->menu_game).size(), 1u);
	EXPECT_GT(number_pixels("pause_items_number"), 10);
	run_for(1100);
	EXPECT_TRUE(bramblet::steps_of_kind<trestle::Special_Number_Step>(globals->menu_game).empty());
	EXPECT_EQ(number_pixels("pause_items_after"), 0);

	// The next member gets the next one; the rows (one shared inventory) stay.
	key(globals->key_switch);
	ASSERT_EQ(page->get_player_index(), 1);
	ASSERT_NE(page->get_list(), nullptr);
	EXPECT_EQ(page->get_list()->get_size(), 1);
	key(globals->key_action);
	EXPECT_EQ(game->players[1].base.hp, 60);
	EXPECT_EQ(game->players[0].base.hp, 60);

	// Back to the main menu while a number rises: it ends at the mode's next tick.
	key(globals->key_action);
	ASSERT_EQ(bramblet::steps_of_kind<trestle::Special_Number_Step>(globals->menu_game).size(), 1u);
	push(EVENT_KEY_DOWN, globals->key_back);
	push(EVENT_KEY_UP, globals->key_back);
	run_for(100);
	EXPECT_TRUE(bramblet::steps_of_kind<trestle::Special_Number_Step>(globals->menu_game).empty());
	settle();
	EXPECT_NE(top<bramblet::Main_Menu_GUI>(), nullptr);
}

TEST_F(Pause_Pages, TheItemsPageExplainsItselfOnceAPlaythroughAndNotWhileItHasNothing)
{
	ASSERT_FALSE(game->is_milestone_complete(bramblet::milestone_items_help));
	// Nothing to list: the notice, and no explanation.
	Items_Menu_GUI *page = open_items();
	ASSERT_NE(page, nullptr);
	EXPECT_EQ(page->get_list(), nullptr);
	EXPECT_EQ(label_count(), 1);
	EXPECT_EQ(label_texts(), std::vector<std::string>{"You have no items."}) << "words that fit this page and the shop";
	EXPECT_FALSE(game->is_milestone_complete(bramblet::milestone_items_help));
	key(globals->key_back);
	ASSERT_NE(top<bramblet::Main_Menu_GUI>(), nullptr);

	give(trestle::OBJECT_ITEM, 1, 1);
	key(globals->key_action);
	run_for(100); // the page's first tick after it has appeared
	auto *help = top<bramblet::Notification_GUI>();
	ASSERT_NE(help, nullptr) << "the first visit with something listed";
	EXPECT_TRUE(game->is_milestone_complete(bramblet::milestone_items_help));
	EXPECT_EQ(count_of<Items_Menu_GUI>(), 1);
	settle(); // the notice appears
	key(globals->key_action); // OK
	EXPECT_NE(top<Items_Menu_GUI>(), nullptr);
	EXPECT_EQ(count_of<bramblet::Notification_GUI>(), 0);
	EXPECT_EQ(quantity_in(top<Items_Menu_GUI>()->get_slots()[0]), 1) << "the OK used no item";

	key(globals->key_back);
	key(globals->key_action);
	run_for(100);
	EXPECT_NE(top<Items_Menu_GUI>(), nullptr);
	EXPECT_EQ(count_of<bramblet::Notification_GUI>(), 0) << "once a playthrough";
}

TEST_F(Pause_Pages, ABeltIsPutOnTakenOffAndSwappedWithTheMovesItTeaches)
{
	give(trestle::OBJECT_ARMOUR, 2, 1); // yellow
	give(trestle::OBJECT_ARMOUR, 1, 1); // white
	give(trestle::OBJECT_ARMOUR, 1, 1); // white again: still one row
	game->combos[0] = {"Own move"};
	const std::string name = game->players[0].base.get_name();
	const std::vector<std::string> white = bramblet::get_belt_moves(name, 1), yellow = bramblet::get_belt_moves(name, 2);
	ASSERT_FALSE(white.empty());
	ASSERT_GT(yellow.size(), white.size());

	Armour_Menu_GUI *page = open_belts();
	ASSERT_NE(page, nullptr);
	Widget_Quantity_List *list = page->get_list();
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list->get_size(), 2);
	EXPECT_EQ(list->get_item(0), bramblet::shown_belt_name("White Belt")) << "in rank order";
	EXPECT_EQ(list->get_item(1), bramblet::shown_belt_name("Yellow Belt"));

	// White on.
	key(globals->key_action);
	EXPECT_EQ(game->players[0].armour.id, 1);
	std::vector<std::string> want{"Own move"};
	want.insert(want.end(), white.begin(), white.end());
	EXPECT_EQ(game->combos[0], want);
	EXPECT_TRUE(list->is_highlighted(0));
	EXPECT_FALSE(list->is_disabled(1));

	// Yellow in its place: white's moves go, yellow's come after the member's own.
	select(list, 1);
	key(globals->key_action);
	EXPECT_EQ(game->players[0].armour.id, 2);
	want = {"Own move"};
	want.insert(want.end(), yellow.begin(), yellow.end());
	EXPECT_EQ(game->combos[0], want);
	EXPECT_FALSE(list->is_highlighted(0));
	EXPECT_TRUE(list->is_highlighted(1));

	// The worn belt chosen again comes off.
	key(globals->key_action);
	EXPECT_EQ(game->players[0].armour.id, 0);
	EXPECT_EQ(game->combos[0], std::vector<std::string>{"Own move"});
	EXPECT_FALSE(list->is_highlighted(1));

	key(globals->key_back);
	auto *main = top<bramblet::Main_Menu_GUI>();
	ASSERT_NE(main, nullptr);
	EXPECT_EQ(focus(), main->get_button(bramblet::FOCUS_ARMOUR));
}

TEST_F(Pause_Pages, ABeltWornByAnotherMemberIsGreyedUntilThatMemberIsShown)
{
	party_of({"Tom"});
	give(trestle::OBJECT_ARMOUR, 1, 1);
	Armour_Menu_GUI *page = open_belts();
	ASSERT_NE(page, nullptr);
	Widget_Quantity_List *list = page->get_list();
	key(globals->key_action);
	ASSERT_EQ(game->players[0].armour.id, 1);

	key(globals->key_switch);
	ASSERT_EQ(page->get_player_index(), 1);
	EXPECT_TRUE(list->is_disabled(0));
	EXPECT_FALSE(list->is_highlighted(0));
	key(globals->key_action);
	EXPECT_EQ(game->players[1].armour.id, 0) << "a greyed row takes no press";
	EXPECT_EQ(top<Armour_Menu_GUI>(), page) << "and shows no empty description";
	EXPECT_EQ(game->players[0].armour.id, 1);

	// A second white belt frees the row for Tom.
	give(trestle::OBJECT_ARMOUR, 1, 1);
	page->set_text();
	EXPECT_FALSE(list->is_disabled(0));

	key(globals->key_switch);
	EXPECT_EQ(page->get_player_index(), 0);
	EXPECT_TRUE(list->is_highlighted(0));
	EXPECT_FALSE(list->is_disabled(0));
}

TEST_F(Pause_Pages, TheStatLineShowsAnArrowTheWayTheSelectedBeltMovesDefence)
{
	give(trestle::OBJECT_ARMOUR, 1, 1);
	give(trestle::OBJECT_ARMOUR, 2, 1);
	give(trestle::OBJECT_ARMOUR, 3, 1);
	Armour_Menu_GUI *page = open_belts();
	ASSERT_NE(page, nullptr);
	Widget_Quantity_List *list = page->get_list();
	select(list, 1);
	key(globals->key_action); // yellow on
	ASSERT_EQ(game->players[0].armour.id, 2);

	const zin::util::Size<int> portrait = bramblet::first_portrait_size();
	const int w = zin::plinth::screen_size.w;
	const trestle::Base_Stats &own = game->players[0].base;
	const std::string attack = globals->translate(bramblet::text_attack) + ": " + std::to_string(own.fixed.attack);
	const std::string defence = globals->translate(bramblet::text_defence) + ": ";
	struct Case {
		int row;
		std::string suffix;
		SDL_Color arrow;
	};
	const Case cases[] = {{0, "|0D@03|21", zin::plinth::palette[0x0D]}, {1, "", {}}, {2, "|05@02|21", zin::plinth::palette[5]}};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.row);
		select(list, c.row);
		EXPECT_EQ(page->stat_line(), attack + "  " + defence + std::to_string(own.fixed.defence + 10) + c.suffix)
			<< "the attack has no arrow: belts leave it alone";
		const test_support::Screenshot shot = screenshot("pause_belts_row_" + std::to_string(c.row));
		const int up = count_near(shot, zin::plinth::palette[5], portrait.w + 16, 8, w - 12, portrait.h + 8, 8);
		const int down = count_near(shot, zin::plinth::palette[0x0D], portrait.w + 16, 8, w - 12, portrait.h + 8, 8);
		EXPECT_EQ(up > 0, c.row == 2) << up;
		EXPECT_EQ(down > 0, c.row == 0) << down;
	}
}

TEST_F(Pause_Pages, WithoutBeltsThePageSaysSoForEveryMember)
{
	party_of({"Tom"});
	Armour_Menu_GUI *page = open_belts();
	ASSERT_NE(page, nullptr);
	EXPECT_EQ(page->get_list(), nullptr);
	EXPECT_EQ(label_count(), 1);
	screenshot("pause_belts_none");
	give(trestle::OBJECT_ARMOUR, 1, 1);
	key(globals->key_switch);
	EXPECT_EQ(page->get_player_index(), 1);
	EXPECT_EQ(page->get_list(), nullptr);
	EXPECT_EQ(label_count(), 1);
	EXPECT_EQ(page->stat_line().find('@'), std::string::npos);
	key(globals->key_menu);
	EXPECT_EQ(count_of<bramblet::Main_Menu_GUI>(), 0);
}

TEST_F(Pause_Pages, TheCaptionTheHintAndTheNoticeStandInTheirPlaces)
{
	party_of({"Tom"});
	Armour_Menu_GUI *page = open_belts();
	ASSERT_NE(page, nullptr);
	const test_support::Screenshot shot = screenshot("pause_belts_frames");
	const int w = zin::plinth::screen_size.w, h = zin::plinth::screen_size.h;
	zin::gfx::Font *bold = bramblet::bold_font();
	ASSERT_NE(bold, nullptr);
	const int f = bold->get_height();
	// The text as it stands in the shot against the text drawn alone there, in white with a drop
	// shadow of palette colour 23 (its shadow's row and column included).
	const auto alone = [&](const std::string &text, zin::util::Point<int> place) {
		return gl_test::compare_drawn_alone(shot, {place.x - 1, place.y - 1},
			{bold->get_text_width(text, true, true) + 2, f + 2}, [&] {
				bold->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::DROP_SHADOW);
				bold->draw(zin::plinth::white, text, {float(place.x), float(place.y)}, true, false, true, false);
				bold->disable_shadow();
			});
	};
	// The caption centred along the top edge on the member window's frame line (row 8): its
	// middle row at 8, measured before upper-casing.
	const std::string caption = page->get_caption();
	const gl_test::Drawn_Alone shown_caption =
		alone(zin::util::uppercase(caption), {w / 2 - bold->get_text_width(caption, true, true) / 2, 8 - f / 2});
	EXPECT_GT(shown_caption.covered, 20);
	EXPECT_EQ(shown_caption.unlike, 0) << "the caption";
	// The switch hint at the left, its middle row 10 pixels above the screen's bottom.
	const gl_test::Drawn_Alone shown_hint =
		alone(Armour_Menu_GUI::get_switch_text() + globals->translate(137), {15, h - f / 2 - 10});
	EXPECT_GT(shown_hint.covered, 20);
	EXPECT_EQ(shown_hint.unlike, 0) << "the hint";
	// The notice starts the portrait's height and 9 pixels below the page's top margin.
	const Widget_Label *notice = nullptr;
	std::vector<Lattice_Widget *> open{page->gui->get_main_widget()};
	while (!open.empty()) {
		Lattice_Widget *widget = open.back();
		open.pop_back();
		if (auto *label = dynamic_cast<Widget_Label *>(widget)) {
			notice = label;
		}
		for (Lattice_Widget *child : widget->get_children()) {
			open.push_back(child);
		}
	}
	ASSERT_NE(notice, nullptr);
	EXPECT_EQ(notice->get_y(), 8 + bramblet::first_portrait_size().h + 9);
	EXPECT_GT(count_near(shot, zin::plinth::white, 20, notice->get_y(), w - 20, notice->get_y() + f, 8), 10)
		<< "the notice shows there";
}

TEST_F(Pause_Pages, TheHitPointGaugeFillsByTheShareOfItsHundredPixels)
{
	open_menu();
	key(globals->key_d);
	key(globals->key_d);
	key(globals->key_action);
	ASSERT_NE(top<bramblet::Stats_Menu_GUI>(), nullptr);
	trestle::Base_Stats &member = game->players[0].base;
	const int p0 = bramblet::first_portrait_size().h;
	const int left = zin::plinth::font->get_text_width(globals->translate(bramblet::text_hp) + ": ", true, true) + 18;
	for (int hp : {member.fixed.max_hp, member.fixed.max_hp / 2, 0}) {
		SCOPED_TRACE(hp);
		member.hp = hp;
		const test_support::Screenshot shot = screenshot("pause_stats_" + std::to_string(hp));
		const int fill = bramblet::gauge_fill(hp, member.fixed.max_hp, 100);
		// The first fill line, one pixel inside the frame.
		const int y = p0 + 21;
		int lit = 0;
		for (int x = left + 1; x < left + 101; x++) {
			const bool black = at(shot, x, y) == rgb(zin::plinth::black);
			lit += !black;
			EXPECT_EQ(!black, x < left + 1 + fill) << x << "," << y;
		}
		EXPECT_EQ(lit, fill);
		EXPECT_EQ(at(shot, left, p0 + 21), rgb(zin::plinth::black)) << "the frame";
		EXPECT_EQ(at(shot, left + 101, p0 + 22), rgb(zin::plinth::black));
		// Nothing is written over the gauge: its second fill line is as lit as the first, and its
		// bottom edge is frame from end to end.
		for (int x = left + 1; x < left + 101; x++) {
			EXPECT_EQ(at(shot, x, p0 + 22) == rgb(zin::plinth::black), x >= left + 1 + fill) << x << " second line";
			EXPECT_EQ(at(shot, x, p0 + 23), rgb(zin::plinth::black)) << x << " bottom edge";
		}
		// The value follows the gauge on its line.
		int value_ink = 0;
		for (int y = p0 + 16; y < p0 + 26; y++) {
			for (int x = left + bramblet::gauge_value_gap(100); x < left + bramblet::gauge_value_gap(100) + 30; x++) {
				value_ink += at(shot, x, y) == rgb(zin::plinth::palette[34]);
			}
		}
		EXPECT_GT(value_ink, 20) << "the value is drawn right of the gauge";
	}
}

TEST_F(Pause_Pages, TheMiniMapShowsTheLeaderSolidTilesFadingToTheEdgesAndTheLegend)
{
	// Nothing opens it: it takes the main menu's place here as a page would.
	bramblet::Main_Menu_GUI *opener = open_menu();
	ASSERT_NE(opener, nullptr);
	auto *page = new bramblet::Map_Menu_GUI();
	zin::plinth::guis.push_back(page);
	opener->exit();
	settle();
	const int w = zin::plinth::screen_size.w / 2, h = zin::plinth::screen_size.h / 2;
	const auto read = [](zin::gfx::Image *image) {
		std::unique_ptr<unsigned char[]> pixels(zin::gfx::Image::read_texture(image));
		return image_test::Picture(pixels.get(), image->size);
	};
	const auto rgb_of = [](gl_test::Pixel p) { return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | uint32_t(p.b); };
	const image_test::Picture walls = read(page->get_walls_image());
	const image_test::Picture exits = read(page->get_exits_image());

	// The leader's tile in the middle, in gold.
	EXPECT_EQ(rgb_of(walls.get(w / 2, h / 2)), rgb(zin::plinth::palette[8]));
	// Solid tiles in white, never seen on the border, fully from eight pixels in.
	int solid = 0, inner = 0;
	for (int y = 0; y < h; y++) {
		for (int x = 0; x < w; x++) {
			const gl_test::Pixel p = walls.get(x, y);
			if (p.a == 0 || (x == w / 2 && y == h / 2)) {
				continue;
			}
			solid++;
			const int d = std::min({x, w - 1 - x, y, h - 1 - y});
			EXPECT_GT(d, 0) << x << "," << y;
			if (d >= 8) {
				inner++;
				EXPECT_EQ(p.a, 255) << x << "," << y;
				EXPECT_EQ(rgb_of(p), rgb(zin::plinth::white)) << x << "," << y;
			}
		}
	}
	EXPECT_GT(inner, 20) << "the start area has walls around the leader";
	EXPECT_GE(solid, inner);
	// The legend's keys: gold for the leader, magenta for the exits.
	const int f = zin::plinth::font->get_height(), s = f / 2;
	for (auto [text, colour, line_y] : {std::tuple{15, zin::plinth::palette[8], h + 5},
			 std::tuple{184, zin::plinth::magenta, h + 5 + f}}) {
		const int tw = zin::plinth::font->get_text_width(globals->translate(text), true, true);
		const int x0 = w / 2 - (s + 2 + tw) / 2;
		EXPECT_EQ(rgb_of(walls.get(x0 + s / 2, line_y + f / 2 - s / 2 + s / 2)), rgb(colour)) << text;
		EXPECT_EQ(rgb_of(exits.get(x0 + s / 2, line_y + f / 2 - s / 2 + s / 2)), rgb(colour)) << text;
	}
	// The exits picture holds no leader.
	EXPECT_NE(rgb_of(exits.get(w / 2, h / 2)), rgb(zin::plinth::palette[8]));

	// The device lost and found: both pictures are drawn again alike.
	page->lost_device();
	EXPECT_EQ(page->get_walls_image(), nullptr);
	page->found_device();
	ASSERT_NE(page->get_walls_image(), nullptr);
	EXPECT_EQ(read(page->get_walls_image()).rgba, walls.rgba);
	EXPECT_EQ(read(page->get_exits_image()).rgba, exits.rgba);

	// Back: the main menu with its first button focused.
	key(globals->key_back);
	auto *main = top<bramblet::Main_Menu_GUI>();
	ASSERT_NE(main, nullptr);
	EXPECT_EQ(focus(), main->get_button(bramblet::FOCUS_ITEMS));
}
