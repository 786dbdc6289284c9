// The play trace's menu pages (over trace_walker.h): the pause menu's save, its items and belts
// pages for each member in turn, and a shop's list, each worked with the keys as the trace tells
// their rows. Include gtest first (the X headers' macros would break it).
#pragma once

#include "games/rpg/e2e/trace_walker.h"

#include <algorithm>

namespace bramblet_test {

class Trace_Pages_Test : public Trace_Walker_Test {
protected:
	// ---- Saving ----
	// The pause menu's save into `slot` (0..2): the menu (its save button two up from its first),
	// the slot, the overwrite question when the slot is used, the notice; then back to the map.
	void save_in_slot(int slot)
	{
		settle();
		ASSERT_EQ(trace.state, "free") << trace.tail();
		press(XK_Tab, "save_menu", menu_shown);
		move_focus(XK_Up, "save_menu_quit", menu_quit_arrow);
		move_focus(XK_Up, "save_menu_save", menu_save_arrow);
		press(XK_Return, "save_slots", slots_shown);
		focus_slot(slot);
		const std::filesystem::path file = save_folder() / ("save" + std::to_string(slot + 1) + ".dat");
		const auto before = std::filesystem::exists(file) ? std::filesystem::last_write_time(file) : std::filesystem::file_time_type{};
		window.key(XK_Return);
		wait_until("the save's question or notice", [&] { return state_is("yes_no") || state_is("notice"); });
		if (state_is("yes_no")) {
			answer_yes_no(true);
			wait_state("notice");
		}
		wait_until("the save written", [&] {
			return std::filesystem::exists(file) && std::filesystem::last_write_time(file) != before;
		});
		settle_screen();
		press_until(XK_Return, [&] { return !state_is("notice"); }, "the saved notice");
		// Back: the menu, then the map.
		press_until(XK_Escape, [&] { return state_is("free"); }, "the way back to the map");
	}

	// ---- The pause menu's pages ----
	// On the screen whose state starts with `screen`, its focused row (the state's `field`) moved
	// to `want` with the arrow keys.
	void focus_row(const std::string &screen, int want, const std::string &field = "row")
	{
		for (int i = 0; i < 40 && state_is(screen) && trace.state_line.number(field) != want; i++) {
			const int at = trace.state_line.number(field);
			window.key(at < want ? XK_Down : XK_Up);
			test_support::wait_for([&] { return !state_is(screen) || trace.state_line.number(field) != at; }, 2);
		}
		if (trace.state_line.number(field) != want) {
			fail_now("the " + field + " never came to " + std::to_string(want) + " on " + screen);
		}
	}
	// From the map: the pause menu, its page of button `focus` (a `Main_Menu_Focus`, whose state
	// starts with `screen`), `each(n)` for each member n shown on the page in turn, and back to the
	// map.
	void on_pause_page(int focus, const std::string &screen, const std::function<void(int member)> &each)
	{
		settle();
		if (trace.state != "free") {
			fail_now("the pause menu wanted with the lead held");
		}
		press_until(XK_Tab, [&] { return state_is("screen Main_Menu_GUI"); }, "the pause menu");
		settle_screen();
		focus_row("screen Main_Menu_GUI", focus, "focus");
		press_until(XK_Return, [&] { return !state_is("screen Main_Menu_GUI"); }, "the pause menu's page");
		// A page may explain itself on its first visit in a game, once it has come in (about
		// 1.3 s after it opened).
		settle_screen();
		wait_ms([&] { return state_is("notice"); }, 1300);
		while (state_is("notice")) {
			press_until(XK_Return, [&] { return !state_is("notice"); }, "the page's explanation");
			settle_screen();
		}
		wait_state(screen);
		const int members = int(trace.members.size());
		for (int n = 0; n < members; n++) {
			if (trace.state_line.number("member") != n) {
				fail_now("the page shows member " + trace.state_line.field("member") + ", not " + std::to_string(n));
			}
			each(n);
			if (n + 1 < members) {
				press_until(XK_comma, [&] { return state_is(screen) && trace.state_line.number("member") == n + 1; }, "the next member");
			}
		}
		press_until(XK_Escape, [&] { return state_is("screen Main_Menu_GUI"); }, "the way back to the pause menu");
		settle_screen();
		press_until(XK_Escape, [&] { return state_is("free"); }, "the way back to the map");
	}

	// The pause menu's items page: for each member in turn, the first of `names` the bag holds,
	// used on it while `wants(member line)` holds (the member's points as the trace tells them) and
	// the bag has one; then back to the map.
	void use_items(const std::vector<std::string> &names, const std::function<bool(const Trace_Line &member)> &wants)
	{
		on_pause_page(0, "screen Items_Menu_GUI", [&](int n) {
			for (int uses = 0; uses < 5 && trace.members.count(n) && wants(trace.members[n]); uses++) {
				const std::vector<std::string> rows = split_list(trace.state_line.field("rows"), '|');
				int want = -1;
				for (size_t k = 0; k < names.size() && want < 0; k++) {
					want = row_with(rows, names[k]);
				}
				if (want < 0) {
					return;
				}
				focus_row("screen Items_Menu_GUI", want);
				const std::string before = trace.members[n].raw;
				press_until(XK_Return, [&] { return trace.members[n].raw != before; }, "the item used");
				pause_ms(300);
			}
		});
	}

	// Before a hard fight: from the pause menu's items page every member's magic points filled up
	// with drinks and its hit points with food, as far as the bag allows.
	void fill_up_points()
	{
		use_items({"Mushroom", "Radish", "Golden Carrot", "Carrot"}, [](const Trace_Line &m) { return m.word_number(4) < m.word_number(5) - 40; });
		use_items({"Plum", "Melon", "Rice Ball", "Apple"}, [](const Trace_Line &m) { return m.word_number(2) <= m.word_number(3) - 50; });
	}

	// ---- Shops ----
	// In a shop's list of goods: `count` of row `row` bought (the how-many slider moved up to it,
	// the price confirmed, the notice read); ends back in the list.
	void buy(int row, int count)
	{
		wait_state("screen Shop_GUI");
		settle_screen();
		focus_row("screen Shop_GUI", row);
		press_until(XK_Return, [&] { return state_is("screen Get_Number_GUI"); }, "the how-many question");
		settle_screen();
		for (int i = 0; i < 4 * count && state_is("screen Get_Number_GUI") && trace.state_line.number("value") != count; i++) {
			const int value = trace.state_line.number("value");
			window.key(value < count ? XK_Right : XK_Left);
			test_support::wait_for([&] { return !state_is("screen Get_Number_GUI") || trace.state_line.number("value") != value; }, 2);
		}
		ASSERT_EQ(trace.state_line.number("value"), count) << trace.tail();
		window.key(XK_Return);
		wait_state("yes_no");
		answer_yes_no(true);
		wait_until("back in the shop", [&] { return state_is("screen Shop_GUI") || state_is("notice"); });
		if (state_is("notice")) {
			settle_screen();
			press_until(XK_Return, [&] { return !state_is("notice"); }, "the purchase's notice");
		}
		wait_state("screen Shop_GUI");
	}

	// ---- Belts ----
	// The pause menu's belts page: each member in turn puts on the belt that teaches it the most
	// moves (of those the others don't wear; the higher rank where two teach as many), as a player
	// does when belts come; then back to the map. Nothing is changed for a member already wearing
	// the best it can have.
	void wear_best_belts()
	{
		on_pause_page(1, "screen Armour_Menu_GUI", [&](int) { choose_best_belt(); });
	}
	// On the belts page: the best row for the member shown put on.
	void choose_best_belt()
	{
		const auto numbers = [](const std::string &list) {
			std::vector<int> out;
			for (const std::string &one : split_list(list, ',')) {
				out.push_back(std::atoi(one.c_str()));
			}
			return out;
		};
		const std::vector<int> teaches = numbers(trace.state_line.field("teaches"));
		const std::vector<int> greyed = numbers(trace.state_line.field("greyed"));
		int best = -1;
		for (int r = 0; r < int(teaches.size()); r++) {
			if (std::find(greyed.begin(), greyed.end(), r) == greyed.end() && (best < 0 || teaches[size_t(r)] >= teaches[size_t(best)])) {
				best = r;
			}
		}
		const int worn = trace.state_line.number("worn");
		if (best < 0 || best == worn || (worn >= 0 && teaches[size_t(worn)] >= teaches[size_t(best)])) {
			return;
		}
		focus_row("screen Armour_Menu_GUI", best);
		press_until(XK_Return, [&] { return trace.state_line.number("worn") == best; }, "the belt put on");
	}
};

} // namespace bramblet_test
