// The pause menu's rules as tables, without a window: when the menu mode ends, which main-menu
// buttons may be used, the framed window's band of squares, the items page's rows and selection,
// the belts page's rows, marks and choices, the statistics page's gauges and values, and the
// mini-map's edge fade.
#include "rpg/battle/move_table.h"
#include "rpg/screens/armour_menu.h"
#include "rpg/screens/items_menu.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/map_menu.h"
#include "rpg/screens/menu_screens.h"
#include "rpg/screens/menu_window.h"
#include "rpg/screens/stats_menu.h"
#include "rpg/shell/object_interface.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <tuple>

using namespace bramblet;

namespace {

using Slots = std::array<trestle::Object, trestle::Inventory::SIZE>;

trestle::Object object(trestle::Object_Type type, int id, int quantity, const std::string &name)
{
	trestle::Object o(type, id, quantity);
	o.name = name;
	o.description = name + "!";
	return o;
}

trestle::Object belt(int id, const std::string &name)
{
	return object(trestle::OBJECT_ARMOUR, id, 1, name);
}

// The belt names as a player reading French might see them: every name marked, so matching must
// go through the shown names.
std::string shown(const std::string &english)
{
	return "~" + english;
}

trestle::Player_Stats member(const std::string &name, int belt_id = 0)
{
	trestle::Player_Stats p;
	p.base.set_name(name);
	p.armour.id = belt_id;
	return p;
}

} // namespace

TEST(Pause_Menu_Rules, TheModeLastsWhileTheAreaIsHeldOrAMenuScreenIsOnTop)
{
	EXPECT_TRUE(menu_mode_goes_on(true, true));
	EXPECT_TRUE(menu_mode_goes_on(true, false)) << "an options or save screen over the paused area";
	EXPECT_TRUE(menu_mode_goes_on(false, true)) << "the last menu screen fading out after the pause";
	EXPECT_FALSE(menu_mode_goes_on(false, false));
}

TEST(Pause_Menu_Rules, PracticeNeedsHardCombosAndSavingAPartyTogether)
{
	EXPECT_TRUE(practice_allowed(false));
	EXPECT_FALSE(practice_allowed(true));
	struct Case {
		int size;
		bool following, allowed;
	};
	for (const Case &c : {Case{1, false, true}, Case{1, true, true}, Case{2, true, true}, Case{2, false, false},
			 Case{3, false, false}, Case{3, true, true}, Case{0, false, true}}) {
		EXPECT_EQ(saving_allowed(c.size, c.following), c.allowed) << c.size << " " << c.following;
	}
}

TEST(Pause_Menu_Rules, TheBandHasFiveToEightRowsByTheWindowsHeight)
{
	struct Case {
		int h, rows, band;
	};
	// On a 135-pixel screen three quarters are 101.25 pixels.
	for (const Case &c : {Case{0, 5, 14}, Case{33, 5, 14}, Case{34, 6, 20}, Case{67, 6, 20}, Case{68, 7, 27},
			 Case{101, 7, 27}, Case{102, 8, 35}, Case{135, 8, 35}, Case{1000, 8, 35}}) {
		SCOPED_TRACE(c.h);
		EXPECT_EQ(menu_window_rows(c.h, 135), c.rows);
		EXPECT_EQ(menu_window_band_height(c.rows), c.band);
	}
	EXPECT_LT(menu_window_rows(-200, 135), 2) << "a strongly negative height draws no band";
	std::vector<Menu_Square> squares{{1, 1, 1, {}}};
	menu_window_band(0, 0, 100, -200, 135, {1, 2, 3}, 10, {}, {}, squares);
	EXPECT_TRUE(squares.empty());
}

TEST(Pause_Menu_Rules, TheBandsSquaresFollowTheRandomTableAndAreTheSameEveryTime)
{
	std::vector<int> table;
	for (int i = 0; i < 2000; i++) {
		table.push_back((i * 7919) % 1000);
	}
	const SDL_Color top{61, 74, 168, 255}, bottom{44, 42, 110, 255};
	std::vector<Menu_Square> first, again;
	menu_window_band(10, 8, 220, 119, 135, table, 999, top, bottom, first);
	menu_window_band(10, 8, 220, 119, 135, table, 999, top, bottom, again);
	ASSERT_EQ(first.size(), again.size());
	for (size_t i = 0; i < first.size(); i++) {
		EXPECT_EQ(std::tie(first[i].x, first[i].y, first[i].side), std::tie(again[i].x, again[i].y, again[i].side));
	}

	// Eight rows on this tall window: per row k, trunc(216 / k x trunc(8k / 8)^2 / 16) squares.
	std::map<int, int> per_side;
	for (const Menu_Square &s : first) {
		per_side[s.side]++;
	}
	EXPECT_EQ(per_side, (std::map<int, int>{{2, 108 * 4 / 16}, {3, 72 * 9 / 16}, {4, 54 * 16 / 16}, {5, 43 * 25 / 16},
							{6, 36 * 36 / 16}, {7, 30 * 49 / 16}, {8, 27 * 64 / 16}}));

	// The first square (side 2, the lowest row) from the first two numbers; the rows climb to the
	// top edge, the largest squares highest and in the top colour.
	const Menu_Square &s = first.front();
	EXPECT_EQ(s.side, 2);
	const int row_2_top = 8 + 35 - 2;
	EXPECT_EQ(s.x, 10 + 2 + int(float(table[1]) / 999.0f * float(220 - 4 + 2)) - 1);
	EXPECT_EQ(s.y, row_2_top + 2 + int(float(table[0]) / 999.0f * 2.0f) - 1);
	const Menu_Square &last = first.back();
	EXPECT_EQ(last.side, 8);
	EXPECT_LE(last.y, 8 + 2 + 8 - 4);
	EXPECT_EQ(last.colour.r, top.r);
	EXPECT_EQ(last.colour.b, top.b);
	// Row 2 lies three quarters of the way to the bottom colour: 61 + (44 - 61) x 0.75.
	EXPECT_EQ(s.colour.r, 48);
	EXPECT_EQ(s.colour.a, 255);

	// Another window of the same size elsewhere is the same pattern moved.
	std::vector<Menu_Square> moved;
	menu_window_band(30, 20, 220, 119, 135, table, 999, top, bottom, moved);
	ASSERT_EQ(moved.size(), first.size());
	EXPECT_EQ(moved[17].x - first[17].x, 20);
	EXPECT_EQ(moved[17].y - first[17].y, 12);
}

TEST(Pause_Menu_Rules, ItemsListItemsAndKeepsakesAndGreyTheUnusable)
{
	Slots slots;
	slots[0] = object(trestle::OBJECT_ITEM, 1, 3, "Apple");
	slots[1] = object(trestle::OBJECT_ARMOUR, 2, 1, "Yellow Belt");
	slots[2] = object(trestle::OBJECT_ITEM, 5, 1, "Smoke");
	slots[3] = object(trestle::OBJECT_WEAPON, 1, 1, "Stick");
	slots[4] = object(trestle::OBJECT_ITEM, 7, 2, "Star");
	slots[5] = object(trestle::OBJECT_OTHER, 1, 1, "Letter");
	slots[6] = object(trestle::OBJECT_ITEM, 13, 1, "Axe");
	slots[8] = object(trestle::OBJECT_ITEM, 2, 9, "Carrot");
	const Item_Rows rows = collect_item_rows(slots);
	EXPECT_EQ(rows.slots, (std::vector<int>{0, 2, 4, 5, 6, 8}));
	EXPECT_EQ(rows.quantities, (std::vector<int>{3, 1, 2, 1, 1, 9}));
	EXPECT_EQ(rows.names, (std::vector<std::string>{"Apple", "Smoke", "Star", "Letter", "Axe", "Carrot"}));
	EXPECT_EQ(rows.descriptions[0], "Apple!");
	EXPECT_EQ(rows.disabled, (std::vector<bool>{false, true, true, true, true, false}));
	EXPECT_TRUE(collect_item_rows(Slots{}).slots.empty());
}

TEST(Pause_Menu_Rules, TheSelectionMovesUpOnlyWhenItsRowIsGone)
{
	struct Case {
		int selected, rows, want;
	};
	for (const Case &c : {Case{2, 3, 2}, Case{3, 3, 2}, Case{0, 1, 0}, Case{1, 1, 0}, Case{0, 5, 0}, Case{-1, 4, -1}}) {
		EXPECT_EQ(selection_after_refill(c.selected, c.rows), c.want) << c.selected << " of " << c.rows;
	}
}

TEST(Pause_Menu_Rules, EachBeltKindIsOneRowInRankOrderAtItsFirstSlot)
{
	Slots slots;
	slots[0] = belt(5, shown("Green Belt"));
	slots[1] = object(trestle::OBJECT_ITEM, 1, 3, "Apple");
	slots[2] = belt(1, shown("White Belt"));
	slots[3] = belt(5, shown("Green Belt"));
	slots[4] = belt(10, shown("Black Belt"));
	slots[5] = belt(11, shown("Tartan Belt"));
	slots[6] = belt(3, "Gold Belt"); // named as no rank is shown in this language
	const Belt_Rows rows = collect_belt_rows(slots, shown);
	EXPECT_EQ(rows.slots, (std::vector<int>{2, 0, 4}));
	EXPECT_EQ(rows.names, (std::vector<std::string>{shown("White Belt"), shown("Green Belt"), shown("Black Belt")}));
	EXPECT_EQ(rows.quantities, (std::vector<int>{1, 1, 1}));

	// `push_belt` keeps the input order of every match and appends.
	Belt_Rows out{{9}, {1}, {"x"}};
	push_belt("b", out, Belt_Rows{{1, 2, 3}, {4, 5, 6}, {"b", "c", "b"}});
	EXPECT_EQ(out.slots, (std::vector<int>{9, 1, 3}));
	EXPECT_EQ(out.quantities, (std::vector<int>{1, 4, 6}));
}

TEST(Pause_Menu_Rules, ABeltIsGreyedWhenEverySlotOfItIsWornBySomebody)
{
	Slots slots;
	slots[0] = belt(2, "Yellow Belt");
	slots[1] = belt(2, "Yellow Belt");
	slots[2] = belt(4, "Orange Belt");
	struct Case {
		std::vector<trestle::Player_Stats> party;
		int shown_member, belt_id;
		bool worn, disabled;
	};
	const Case cases[] = {
		// Two slots of yellow: greyed only once two members wear it.
		{{member("Pleasant"), member("Tom", 2)}, 0, 2, false, false},
		{{member("Pleasant"), member("Tom", 2), member("Tik", 2)}, 0, 2, false, true},
		// One orange, worn by another: greyed here, highlighted for its wearer.
		{{member("Pleasant"), member("Tom", 4)}, 0, 4, false, true},
		{{member("Pleasant"), member("Tom", 4)}, 1, 4, true, false},
		{{member("Pleasant", 4)}, 0, 4, true, false},
		{{member("Pleasant")}, 0, 4, false, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.party.size()) + " members, belt " + std::to_string(c.belt_id));
		const Belt_Mark mark = mark_belt(c.belt_id, c.shown_member, c.party, slots);
		EXPECT_EQ(mark.worn, c.worn);
		EXPECT_EQ(mark.disabled, c.disabled);
	}
	// Slots are counted, not units: one slot holding three units still counts once.
	Slots stacked;
	stacked[0] = object(trestle::OBJECT_ARMOUR, 6, 3, "Blue Belt");
	EXPECT_TRUE(mark_belt(6, 0, {member("Pleasant"), member("Tom", 6)}, stacked).disabled);
}

TEST(Pause_Menu_Rules, WearingABeltTeachesItsMovesAndTakingItOffForgetsThem)
{
	using Moves = std::vector<std::string>;
	Object_Interface catalogue(nullptr, nullptr);
	trestle::Player_Stats pleasant = member("Pleasant");
	ASSERT_EQ(get_belt_moves("Pleasant", 2), (Moves{"Uppercut", "Fierce Punch"}));
	Moves learned{"Punch"};

	choose_belt(pleasant, learned, 2, catalogue, get_belt_moves);
	EXPECT_EQ(pleasant.armour.id, 2);
	EXPECT_EQ(pleasant.armour.stats.defence, 10);
	EXPECT_EQ(learned, (Moves{"Punch", "Uppercut", "Fierce Punch"}));

	// Another belt: the old one's moves go (every copy), the new one's come at the end.
	learned.push_back("Kick");
	learned.push_back("Uppercut");
	choose_belt(pleasant, learned, 1, catalogue, get_belt_moves);
	EXPECT_EQ(pleasant.armour.id, 1);
	EXPECT_EQ(pleasant.armour.stats.defence, 5);
	EXPECT_EQ(learned, (Moves{"Punch", "Kick", "Uppercut"}));

	// The worn belt chosen again comes off with its moves.
	choose_belt(pleasant, learned, 1, catalogue, get_belt_moves);
	EXPECT_EQ(pleasant.armour.id, 0);
	EXPECT_EQ(pleasant.armour.stats.defence, 0);
	EXPECT_EQ(learned, (Moves{"Punch", "Kick"}));

	// Each member learns from its own line.
	trestle::Player_Stats tom = member("Tom");
	Moves toms;
	choose_belt(tom, toms, 1, catalogue, get_belt_moves);
	EXPECT_EQ(toms, (Moves{"Roundhouse"}));
}

TEST(Pause_Menu_Rules, StatArrowsPointTheWayTheSelectedBeltWouldMoveAStat)
{
	EXPECT_EQ(stat_change_suffix(25, 30), "|05@02|21");
	EXPECT_EQ(stat_change_suffix(30, 25), "|0D@03|21");
	EXPECT_EQ(stat_change_suffix(25, 25), "");
}

TEST(Pause_Menu_Rules, GaugesFillByTheShareAndStayInsideTheirFrame)
{
	struct Case {
		int value, maximum, want;
	};
	for (const Case &c : {Case{100, 100, 100}, Case{0, 100, 0}, Case{50, 100, 50}, Case{1, 3, 33}, Case{99, 100, 99},
			 Case{150, 100, 100}, Case{-5, 100, 0}, Case{5, 0, 0}, Case{0, 0, 0}}) {
		EXPECT_EQ(gauge_fill(c.value, c.maximum, 100), c.want) << c.value << "/" << c.maximum;
	}
}

TEST(Pause_Menu_Rules, StatisticsShowOwnAttackDefenceWithTheBeltAndLuck)
{
	trestle::Player_Stats m = member("Pleasant");
	m.base.fixed.attack = 25;
	m.base.fixed.defence = 20;
	m.armour.stats.attack = 7;
	m.armour.stats.defence = 15;
	m.base.fixed.set_extra(0, 31);
	Stats_Values v = member_stats_values(m);
	EXPECT_EQ(v.attack, 25) << "the belt's attack is not counted";
	EXPECT_EQ(v.defence, 35);
	EXPECT_EQ(v.luck, 31);
	m.base.fixed.extra.clear();
	EXPECT_EQ(member_stats_values(m).luck, -1);
}

TEST(Pause_Menu_Rules, TheMiniMapFadesOverItsOuterEightPixels)
{
	EXPECT_FLOAT_EQ(map_edge_fade(0, 30, 120, 67), 0.0f);
	EXPECT_FLOAT_EQ(map_edge_fade(119, 30, 120, 67), 0.0f);
	EXPECT_FLOAT_EQ(map_edge_fade(4, 30, 120, 67), 0.5f);
	EXPECT_FLOAT_EQ(map_edge_fade(60, 66, 120, 67), 0.0f);
	EXPECT_FLOAT_EQ(map_edge_fade(8, 30, 120, 67), 1.0f);
	EXPECT_FLOAT_EQ(map_edge_fade(60, 33, 120, 67), 1.0f);
}

TEST(Pause_Menu_Rules, CaptionsFrameTheTitleInBrackets)
{
	EXPECT_EQ(menu_caption("Menu"), "|16[|08Menu|16]");
}
