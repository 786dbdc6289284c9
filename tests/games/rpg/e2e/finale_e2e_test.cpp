// The last part of the journey played in the real program as a player plays it, followed through
// the program's play trace (trace_player.h): the save the third cave's play made (Bumper's lair
// beside its way out, tests/data/bramblet/saves/third_cave_end.dat, with moves typed) loaded from
// the title; up the steps into the last hall, where tok, Tik and the master meet the party and the
// master hands out a black belt each, which the party puts on; tok's shop (rice balls, caramels and
// golden carrots bought for the last fight); Tik spoken to; the party's points filled up from
// the bag; up the carpet until the confrontation on the rune row walks the party to the altar; the
// big tuna fought with real keys to the end, guarding against its fireballs; the scene after the
// win; the credits page by page (their background, Jellybean on the first, the logo on the fifth,
// checked by pixels) and the title back; the hall's autosave after the meeting holds the master's
// belts, and a save in the second slot after the shop shows the purchases. Every map on the way
// and the last battle are pictured (kept under screenshots/), and how long each part took on the
// program's own clock is printed.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "games/rpg/e2e/saved_game.h"
#include "games/rpg/e2e/trace_player.h"

#include "rpg/shell/milestones.h"
#include "rpg_framework/save_container.h"

#include "core/json.h"

#include <SDL2/SDL.h>

#include <iostream>

using namespace test_support;
using namespace bramblet_test;

namespace {

constexpr int scale = 4; // the window's pixels to a logical pixel (960 x 540 over 240 x 135)

class Play_Finale : public Trace_Player_Test {
protected:
	// The program's clock at the newest trace line.
	long clock_now()
	{
		trace.poll();
		return trace.lines.empty() ? 0 : trace.lines.back().ms;
	}
	// The index of the first line of `kind` (with those first words) from index `from` on; the
	// number of lines when there is none.
	size_t line_of(const std::string &kind, const std::vector<std::string> &words = {}, size_t from = 0)
	{
		trace.poll();
		return trace.find(kind, words, from);
	}
	// The clock of that line; -1 when there is none.
	long clock_of(const std::string &kind, const std::vector<std::string> &words = {}, size_t from = 0)
	{
		const size_t i = line_of(kind, words, from);
		return i < trace.lines.size() ? trace.lines[i].ms : -1;
	}
	// Notes a part's length on the program's clock, from `since`, under `what`.
	void part(const std::string &what, long since)
	{
		const long now = clock_now();
		parts.emplace_back(what, now - since);
	}
	// Until the lead may walk: `settle`, with the notices read too.
	void play_on()
	{
		for (int rounds = 0; rounds < 50; rounds++) {
			settle();
			if (trace.state == "free") {
				return;
			}
			if (!state_is("notice")) {
				fail_now("the lead never came back; stopped at " + trace.state);
			}
			settle_screen();
			press_until(XK_Return, [&] { return !state_is("notice"); }, "the notice");
		}
		fail_now("notice after notice");
	}
	// The number of milestone lines for `n`.
	int milestone_lines(int n)
	{
		return int(std::count(trace.milestones.begin(), trace.milestones.end(), n));
	}
	// The speeches read one page at a time until `done` holds on a complete page (or no speech is
	// open and `done` holds).
	void read_until(const std::string &what, const std::function<bool()> &done)
	{
		wait_until(what, [&] {
			if (done()) {
				return true;
			}
			if (state_is("speech")) {
				// A press completes the page being typed, the next turns it.
				const std::string before = trace.state;
				window.key(XK_Return);
				wait_ms([&] { return !state_is("speech") || trace.state != before; }, 700);
			}
			return false;
		}, wait_seconds * 2);
	}
	// The credits' page on the screen: -1 when they are not rolling.
	int credits_page()
	{
		return state_is("credits") ? trace.state_line.number("page") : -1;
	}

	std::vector<std::pair<std::string, long>> parts;
};

// The gold, and how many items of an id, in a save.
int gold(const Saved_Game &save)
{
	const zin::util::JSON::Node *node = save.find("game>gold");
	return node ? std::atoi(node->value.c_str()) : -1;
}
int items(const Saved_Game &save, int id)
{
	int n = 0;
	for (zin::util::JSON::Node *slot : save.find("inventory")->children) {
		if (slot->find("type") && slot->find("type")->value == "1" && slot->find("id") &&
			slot->find("id")->value == std::to_string(id)) {
			n += std::atoi(slot->find("quantity")->value.c_str());
		}
	}
	return n;
}
constexpr int rice_ball = 12, caramel = 3, golden_carrot = 15;

TEST_F(Play_Finale, FromTheLairThroughTheLastHallAndTheCreditsBackToTheTitle)
{
	// The player chose moves typed when the game began: the setting is the program's, kept in
	// its settings file.
	std::filesystem::create_directories(user_folder());
	write_file(user_folder() / "config.json", "{\"misc\": {\"easy_combos\": false}}");
	use_save(std::filesystem::path(BRAMBLET_SAVES_DIR) / "third_cave_end.dat", 0);
	const Saved_Game loaded(save_folder() / "save1.dat");
	start_program(0);
	const auto wall_start = std::chrono::steady_clock::now();
	load_game(0);
	settle();
	ASSERT_EQ(trace.area, "cave3_boss") << trace.tail();
	ASSERT_EQ(*trace.lead, (Tile{24, 5})) << trace.tail();
	area_picture("finale_lair");
	const size_t loaded_at = trace.lines.size();
	const long start = clock_now();

	// Up the steps: the last hall, whose arrival scene takes the lead five tiles in; tok and Tik
	// come up behind, then the master with a belt for each member, who leaves again.
	walk_to({24, 4}, true);
	wait_until("the last hall", [&] { return trace.area == "end"; });
	// (The walk may have read the arrival's speeches already: the parts are timed by the trace.)
	const size_t hall = line_of("area", {"end"}, loaded_at);
	const long arrival = clock_of("area", {"end"}, loaded_at);
	parts.emplace_back("the way out of the lair", arrival - start);
	ASSERT_TRUE(trace.lead.has_value());
	wait_line("milestone", {std::to_string(bramblet::milestone_end_arrival)});
	play_on();
	parts.emplace_back("the arrival scene in the last hall", clock_of("state", {"free"}, hall) - arrival);
	ASSERT_EQ(*trace.lead, (Tile{8, 25})) << trace.tail();
	ASSERT_TRUE(trace.entities.count("tok") && trace.entities.count("Tik")) << trace.tail();
	EXPECT_EQ(trace.entities["tok"].tile, (Tile{7, 25}));
	EXPECT_EQ(trace.entities["Tik"].tile, (Tile{7, 26}));
	EXPECT_TRUE(trace.entities["tok"].solid && trace.entities["Tik"].solid);
	EXPECT_EQ(trace.entities.count("sensei"), 0u) << "the master has left";
	area_picture("finale_end_after_meeting");
	// The master's black belts put on: each member's whole line of moves, Defend the last.
	wear_best_belts();

	// tok's shop, "buy": for the last fight rice balls that fill a member's hit points (50 gold
	// each), caramels that bring a fallen member back (100 each) and golden carrots full of magic
	// points (150 each), as far as the party's gold goes; then out.
	const long shop = clock_now();
	activate({7, 25});
	// His question, read to its end, brings its answers.
	press_until(XK_Return, [&] { return state_is("choice"); }, "tok's question");
	choose(0);
	wait_until("the shop", [&] {
		if (state_is("speech")) {
			read_speech();
		}
		return state_is("screen Shop_GUI");
	});
	buy(0, 9);
	buy(1, 6);
	buy(2, 14);
	settle_screen();
	press_until(XK_Escape, [&] { return !state_is("screen Shop_GUI") && !state_is("shop"); }, "the shop's way out");
	play_on();
	part("tok's shop", shop);
	// Saved in the second slot: the gold paid, the goods in the bag.
	save_in_slot(1);
	{
		const Saved_Game saved(save_folder() / "save2.dat");
		EXPECT_EQ(gold(saved), gold(loaded) - 9 * 50 - 6 * 100 - 14 * 150) << saved.text;
		EXPECT_EQ(items(saved, rice_ball), items(loaded, rice_ball) + 9);
		EXPECT_EQ(items(saved, caramel), items(loaded, caramel) + 6);
		EXPECT_EQ(items(saved, golden_carrot), items(loaded, golden_carrot) + 14);
	}

	// Tik has a word of his own.
	mark();
	activate({7, 26});
	play_on();
	EXPECT_NE(seen_since("state", {"speech"}), nullptr) << "Tik spoke";

	// The big tuna, fought with the keys; its picture at the first turn menu. Four blows (a
	// staff jab or a tail sweep each), then it bangs its staff and, after a long wind-up that holds
	// every turn queued after its own, throws a fireball at each member that takes all of its
	// points. From its third blow on one member (the warden) queues nothing more, so that it can
	// guard; from its fourth every member that stands idle guards; the fallen are given caramels.
	guard_level = [&](const std::vector<std::string> &texts) {
		int blows = 0, throws = 0;
		bool volley = false;
		for (const std::string &text : texts) {
			if (text == "Fireball!") {
				throws += volley;
				volley = true;
			}
			else if (volley) {
				volley = false;
				blows = 1;
				throws = 0;
			}
			else {
				blows++;
			}
		}
		if (volley) {
			return throws < int(trace.members.size()) ? 2 : 0;
		}
		return blows >= 4 ? 2 : blows == 3 ? 1 : 0;
	};
	picture_next_battle("finale_big_tuna_battle");
	// Ready for the last fight (its points filled up from the bag), up to the runes, the
	// confrontation, the fight. The play runs in lock step under a fixed seed, so the fight is the
	// same in every run: the scripted party must win it (a lost fight is a fault to look into).
	fill_up_points();

	// North along the carpet: the hall's upper half, then the rune row, which starts the
	// confrontation for the lead.
	const long walk = clock_now();
	walk_to({8, 20});
	area_picture("finale_end_by_the_runes");
	part("up the hall to the runes", walk);
	const long confrontation = clock_now();
	mark();
	window.key(XK_Up);
	wait_line("milestone", {std::to_string(bramblet::milestone_end_confrontation)});
	// The party before the altar, Jellybean back between them and the big tuna for the last
	// words.
	read_until("Jellybean back before the altar", [&] {
		const auto j = trace.entities.find("jellybean");
		return j != trace.entities.end() && j->second.tile == Tile{7, 10} && state_is("speech") &&
			trace.state_line.field("typing") == "0";
	});
	EXPECT_EQ(*trace.lead, (Tile{8, 10})) << trace.tail();
	area_picture("finale_end_confrontation");
	read_until("the last battle", [&] { return seen_since("battle-start") != nullptr; });
	const Trace_Line *battle_start = seen_since("battle-start");
	ASSERT_NE(battle_start, nullptr);
	EXPECT_EQ(battle_start->words.at(0), "Battle_BigTuna") << battle_start->raw;
	EXPECT_EQ(battle_start->field("boss"), "1") << battle_start->raw;
	part("the confrontation", confrontation);
	const long battle = clock_now();
	fight(900);
	guard_level = nullptr;
	const long battle_end = clock_of("battle-end", {"won"}, loaded_at);
	ASSERT_GE(battle_end, 0) << trace.tail();
	parts.emplace_back("the battle with the big tuna", battle_end - battle);

	// The scene after the win, read until the credits roll.
	read_until("the credits", [&] { return state_is("credits"); });
	const long credits = clock_of("state", {"credits"}, loaded_at);
	parts.emplace_back("the scene after the win", credits - battle_end);

	// The credits: each page in turn, on the background's colour; Jellybean crossing the first,
	// the logo and its line alone on the fifth.
	std::optional<Screenshot> walker_page, logo_page;
	wait_until("the credits' end", [&] {
		const int page = credits_page();
		if (page == 0 && !walker_page && clock_now() - credits > 3000) {
			walker_page = wait_for_picture("finale_credits_walker", [](const Screenshot &s) { return s.dominant().second > 0.7; });
		}
		if (page == 4 && !logo_page) {
			// The logo page once it shows its logo and line alone (the checks below say what that
			// means; a frame on its way from the page before may still hold something else).
			logo_page = wait_for_settled_picture("finale_credits_logo", [](const Screenshot &s) {
				const uint32_t background = s.dominant().first;
				return s.dominant().second > 0.8 && s.other_than(background, 104 * scale, 42 * scale, 136 * scale, 74 * scale) > 0 &&
					s.other_than(background, 0, 0, s.w, 30 * scale) == 0 && s.other_than(background, 0, 0, 50 * scale, s.h) == 0 &&
					s.other_than(background, 190 * scale, 0, s.w, s.h) == 0;
			});
		}
		return state_is("title");
	}, 120);
	std::vector<int> pages;
	for (size_t i = loaded_at; i < trace.lines.size(); i++) {
		const Trace_Line &l = trace.lines[i];
		if (l.kind == "state" && !l.words.empty() && l.words[0] == "credits" && (pages.empty() || pages.back() != l.number("page"))) {
			pages.push_back(l.number("page"));
		}
	}
	EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3, 4, 5})) << trace.tail();
	ASSERT_TRUE(walker_page && logo_page);
	{
		const Screenshot &s = *logo_page;
		const uint32_t background = s.dominant().first;
		EXPECT_EQ(walker_page->dominant().first, background) << "the pages share their colour";
		// The logo, 32 pixels wide, centred above the middle; its line below it; nothing else.
		EXPECT_GT(s.other_than(background, 104 * scale, 42 * scale, 136 * scale, 74 * scale), 32 * 32 * scale * scale / 4);
		EXPECT_GT(s.other_than(background, 60 * scale, 84 * scale, 180 * scale, 94 * scale), 0) << "the logo's line";
		EXPECT_EQ(s.other_than(background, 0, 0, s.w, 30 * scale), 0) << "nothing above the logo\n" << trace.tail();
		EXPECT_EQ(s.other_than(background, 0, 0, 50 * scale, s.h), 0) << "nobody walking";
		EXPECT_EQ(s.other_than(background, 190 * scale, 0, s.w, s.h), 0) << "nobody walking";
		// Jellybean on the first page: something that is not the background beside the middle.
		EXPECT_GT(walker_page->other_than(background, 0, 59 * scale, s.w, 77 * scale), 16 * 16 * scale);
	}
	part("the credits", credits);

	// The title is back. The game's last autosave is the one after the master's farewell, in the
	// hall with his belts: the confrontation holds the presses through the battle and the ending,
	// so the autosave after a battle is not taken after the last one.
	const Screenshot title = wait_for_settled_picture("finale_title", [](const Screenshot &s) { return s.dominant().second < 0.9; });
	EXPECT_GT(differing_pixels(title, *logo_page), title.w * title.h / 4);
	const std::filesystem::path autosave = save_folder() / "auto1-1.dat";
	ASSERT_TRUE(std::filesystem::exists(autosave)) << "the autosave after the meeting";
	EXPECT_FALSE(std::filesystem::exists(save_folder() / "auto1-2.dat")) << "one autosave in the hall";
	const Saved_Game last(autosave);
	ASSERT_NE(last.find("milestones"), nullptr) << last.text;
	const auto &milestones = last.find("milestones")->children;
	ASSERT_GE(milestones.size(), 34u);
	EXPECT_EQ(milestones[bramblet::milestone_end_arrival]->value, "true");
	EXPECT_EQ(milestones[bramblet::milestone_end_confrontation]->value, "false");
	ASSERT_NE(last.find("areas"), nullptr) << last.text;
	ASSERT_FALSE(last.find("areas")->children.empty());
	EXPECT_EQ(last.find("areas")->children.front()->key, "end");
	int black_belts = 0;
	for (zin::util::JSON::Node *slot : last.find("inventory")->children) {
		black_belts += slot->find("type") && slot->find("type")->value == "3" && slot->find("id") &&
			slot->find("id")->value == "10";
	}
	EXPECT_EQ(black_belts, 3) << "the master's belts";

	// The milestones of this part, in the story's order and once each: the meeting, then the
	// confrontation. (The items page's explanation, shown on its first visit in a game, may come
	// between them.)
	std::vector<int> here;
	for (size_t i = loaded_at; i < trace.lines.size(); i++) {
		const int m = trace.lines[i].kind == "milestone" ? std::atoi(trace.lines[i].words.at(0).c_str()) : -1;
		if (m >= 0 && m != bramblet::milestone_items_help) {
			here.push_back(m);
		}
	}
	const std::vector<int> story{bramblet::milestone_end_arrival, bramblet::milestone_end_confrontation};
	EXPECT_EQ(here, story) << trace.tail(200);
	EXPECT_EQ(milestone_lines(bramblet::milestone_end_arrival), 1);

	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
	long total = 0;
	for (const auto &[what, ms] : parts) {
		std::cerr << "part: " << what << ": " << ms / 1000.0 << " s\n";
		total += ms;
	}
	std::cerr << "the last part on the program's clock: " << (clock_now() - start) / 1000.0 << " s (parts " << total / 1000.0
			  << " s); on the wall clock " << wall << " s; battles won " << battles_won << "\n";
	window.close();
	EXPECT_EQ(exit_status(), 0) << errors();
}

} // namespace
