// The play trace's fixture for the real Bramblet program, below its walking, fighting and menu
// pages (see trace_player.h, whose fixture the tests use): the program started with a fresh trace
// ("+trace PATH"), new and saved games begun from the title, waits on the trace that fail the test
// with its last lines, speeches read and questions answered, the save slots' focus, pictures of the
// map, saves put in place or kept, and the trace kept beside the screenshots. Include gtest first
// (the X headers' macros would break it).
#pragma once

#include "games/rpg/e2e/menu_program.h"
#include "games/rpg/support/trace_reader.h"

#include <X11/keysym.h>

#include <fstream>
#include <iostream>
#include <stdexcept>

namespace bramblet_test {

using test_support::pause_ms;

class Trace_Program_Test : public Menu_Program_Test {
protected:
	Trace_Program_Test() { wait_seconds = 60; }

	std::string trace_path() const { return (home.path() / "trace.txt").string(); }

	// ---- Starting ----
	void start_program(int place, const std::vector<std::string> &more_args = {})
	{
		std::filesystem::remove(trace_path());
		trace = Trace{};
		trace.path = trace_path();
		std::vector<std::string> args{"+trace", trace_path()};
		args.insert(args.end(), more_args.begin(), more_args.end());
		launch(place, false, args);
		wait_state("title");
	}

	// From the title: start, the first slot (empty), the difficulty (0 easy, 1 normal, 2 hard),
	// then strict button timing (moves typed) or the easy move list. Ends when the new game's map
	// is up.
	void new_game(int difficulty, bool strict_timing = true)
	{
		wait_state("title");
		press_until(XK_Return, [&] { return !state_is("title"); }, "the title's start");
		wait_state("screen", wait_seconds);
		settle_screen();
		press_until(XK_Return, [&] { return state_is("choice"); }, "the difficulty question");
		choose(difficulty);
		wait_state("choice");
		choose(strict_timing ? 1 : 0);
		wait_until("the new game's map", [&] { return !trace.area.empty(); });
	}

	// From the title: start, slot `slot` (0..2), and its question's first answer (load).
	void load_game(int slot)
	{
		wait_state("title");
		press_until(XK_Return, [&] { return !state_is("title"); }, "the title's start");
		wait_state("screen", wait_seconds);
		settle_screen();
		focus_slot(slot);
		press_until(XK_Return, [&] { return state_is("choice") || state_is("yes_no"); }, "the slot's question");
		if (state_is("choice")) {
			choose(0);
		}
		else {
			answer_yes_no(true);
		}
		wait_until("the saved game's map", [&] { return !trace.area.empty() && trace.lead.has_value(); });
	}

	// A save file the game wrote, as slot `slot` (0..2) of the user folder; before `start_program`.
	void use_save(const std::filesystem::path &file, int slot)
	{
		ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
		std::filesystem::create_directories(save_folder());
		std::filesystem::copy_file(file, save_folder() / ("save" + std::to_string(slot + 1) + ".dat"),
			std::filesystem::copy_options::overwrite_existing);
	}
	// The user folder's settings with the battle's moves typed, as a new game with strict button
	// timing leaves them; before `start_program`.
	void use_typed_moves()
	{
		std::filesystem::create_directories(user_folder());
		std::ofstream(user_folder() / "config.json") << "{\"misc\": {\"easy_combos\": false}}\n";
	}
	// The save of slot `slot` copied to saves/`name`.dat beside the screenshots; answers the copy.
	std::filesystem::path keep_save(int slot, const std::string &name)
	{
		const std::filesystem::path from = save_folder() / ("save" + std::to_string(slot + 1) + ".dat");
		const std::filesystem::path to = std::filesystem::path(SCREENSHOT_DIR).parent_path() / "saves" / (name + ".dat");
		std::filesystem::create_directories(to.parent_path());
		std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
		return to;
	}

	// ---- Waiting ----
	bool state_is(const std::string &prefix)
	{
		trace.poll();
		return trace.state.rfind(prefix, 0) == 0;
	}
	void wait_until(const std::string &what, const std::function<bool()> &ready, int seconds = -1)
	{
		const bool seen = test_support::wait_for(
			[&] {
				trace.poll();
				if (game && !game->running()) {
					return false;
				}
				return ready();
			},
			seconds < 0 ? wait_seconds : seconds);
		if (!seen) {
			fail_now(what);
		}
	}
	void wait_state(const std::string &prefix, int seconds = -1)
	{
		wait_until("the state " + prefix, [&] { return trace.state.rfind(prefix, 0) == 0; }, seconds);
	}
	size_t mark()
	{
		trace.poll();
		marked = trace.lines.size();
		return marked;
	}
	// A line of `kind` whose first words are `words`, after the mark.
	const Trace_Line *seen_since(const std::string &kind, const std::vector<std::string> &words = {})
	{
		trace.poll();
		const size_t i = trace.find(kind, words, marked);
		return i < trace.lines.size() ? &trace.lines[i] : nullptr;
	}
	const Trace_Line &wait_line(const std::string &kind, const std::vector<std::string> &words = {}, int seconds = -1)
	{
		const Trace_Line *found = nullptr;
		std::string what = kind;
		for (const std::string &w : words) {
			what += " " + w;
		}
		wait_until("the line " + what, [&] { return (found = seen_since(kind, words)) != nullptr; }, seconds);
		static const Trace_Line none;
		return found ? *found : none;
	}
	// Presses `key` until `done`, once a second at most, for up to `wait_seconds`.
	void press_until(KeySym key, const std::function<bool()> &done, const std::string &what)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds);
		while (std::chrono::steady_clock::now() < deadline) {
			window.key(key);
			for (int i = 0; i < 10; i++) {
				trace.poll();
				if (done()) {
					return;
				}
				pause_ms(100);
			}
		}
		fail_now(what + " never answered the key");
	}

	// A screen's opening transition ignores input: wait until it has stood a moment.
	void settle_screen() { pause_ms(1200); }

	// ---- Speech and questions ----
	void read_speech(int seconds = -1)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds < 0 ? wait_seconds : seconds);
		while (state_is("speech")) {
			if (std::chrono::steady_clock::now() > deadline) {
				fail_now("a speech that never closed");
			}
			const std::string before = trace.state;
			window.key(XK_Return);
			// The next page, the end, or (in a speech's first moments) nothing yet.
			wait_ms([&] { return !state_is("speech") || trace.state != before; }, 700);
		}
	}
	// Polls `ready` every 50 ms for up to `ms`; answers whether it held.
	bool wait_ms(const std::function<bool()> &ready, int ms)
	{
		for (int t = 0; t < ms; t += 50) {
			if (ready()) {
				return true;
			}
			pause_ms(50);
		}
		return ready();
	}
	void answer_yes_no(bool yes)
	{
		wait_state("yes_no");
		settle_screen();
		const std::string want = yes ? "1" : "2";
		for (int i = 0; i < 6 && state_is("yes_no") && trace.state_line.field("focus") != want; i++) {
			window.key(yes ? XK_Left : XK_Right);
			test_support::wait_for([&] { return !state_is("yes_no") || trace.state_line.field("focus") == want; }, 2);
		}
		press_until(XK_Return, [&] { return !state_is("yes_no"); }, "the yes/no question");
	}
	void choose(int row)
	{
		wait_state("choice");
		settle_screen();
		for (int i = 0; i < 20 && state_is("choice") && trace.state_line.number("row") != row; i++) {
			const KeySym key = trace.state_line.number("row") < row ? XK_Down : XK_Up;
			window.key(key);
			test_support::wait_for([&] { return !state_is("choice") || trace.state_line.number("row") == row; }, 2);
		}
		ASSERT_EQ(trace.state_line.number("row"), row) << trace.tail();
		const size_t before = trace.lines.size();
		press_until(XK_Return, [&] { return trace.lines.size() > before; }, "the list");
	}

	// On the save slots: the focus arrow moved down to slot `slot` (0..2), seen in the picture.
	void focus_slot(int slot)
	{
		for (int i = 0; i < 3 && !arrow_at(shoot(), slot_arrow[slot]); i++) {
			window.key(XK_Down);
			pause_ms(500);
		}
		wait_for_picture("slot_focused", [&](const Screenshot &s) { return arrow_at(s, slot_arrow[slot]); });
	}

	// ---- Pictures ----
	// The area's picture, as "<prefix>_<area>".png, once the lead may walk there; fails when the
	// lead is elsewhere.
	void arrived(const std::string &prefix, const std::string &area)
	{
		ASSERT_EQ(trace.area, area) << trace.tail();
		area_picture(prefix + "_" + area);
	}
	// A picture of the map as `name`.png; it must not be blank and must differ from every earlier
	// one taken this way.
	void area_picture(const std::string &name)
	{
		const Screenshot shot = wait_for_settled_picture(name, [](const Screenshot &s) {
			const auto [colour, share] = s.dominant();
			return share < 0.9;
		});
		for (const auto &[other_name, other] : area_pictures) {
			EXPECT_GT(differing_pixels(shot, other), shot.w * shot.h / 20) << name << " looks like " << other_name;
		}
		area_pictures.emplace_back(name, shot);
	}

	// The trace is kept beside the screenshots as <suite>.<test>.trace.txt.
	void TearDown() override
	{
		// Before the trace's last lines are told on a failure: leaving lock step is one.
		check_lockstep_log();
		if (std::filesystem::exists(trace_path())) {
			std::filesystem::create_directories(SCREENSHOT_DIR);
			std::error_code ignored;
			std::filesystem::copy_file(trace_path(), std::filesystem::path(SCREENSHOT_DIR) / (test_name() + ".trace.txt"),
				std::filesystem::copy_options::overwrite_existing, ignored);
		}
		if (HasFailure() && !tail_told) {
			trace.poll();
			std::cerr << "last trace lines:\n" << trace.tail() << "\n";
		}
		Menu_Program_Test::TearDown();
	}

	Trace trace;
	size_t marked = 0;
	std::vector<std::pair<std::string, Screenshot>> area_pictures;
	bool tail_told = false; // a failure has shown the trace's last lines

	// Fails the test with `what`, the state and the trace's last lines, and stops the play: the
	// exception ends the test body (Google Test reports it too). The window's picture is kept.
	[[noreturn]] void fail_now(const std::string &what)
	{
		trace.poll();
		// What the window showed, kept as <suite>.<test>.failure.png.
		save_picture(test_name() + ".failure", shoot());
		tail_told = true;
		ADD_FAILURE() << what << "\nstate: " << trace.state << "\nlast trace lines:\n" << trace.tail()
					  << "\nthe program said: " << errors();
		throw std::runtime_error("the play stopped: " + what);
	}
};

} // namespace bramblet_test
