// A player for the real Bramblet program that follows the game through its play trace (the program
// started with "+trace PATH"; the lines are described in games/rpg/shell/trace.h) and plays it with
// real X key events, as a person at the keyboard would:
//
//   Trace            the trace file tailed: every line read so far, and what they tell now (the
//                    area, its walkability grid, the entities on it, the lead's tile and facing,
//                    the player's state, milestones, battles, chests, the party's points).
//   Trace_Player_Test  the fixture (over `Bramblet_Program_Test`, bramblet_program.h):
//     start_program(place, args)     the program with a fresh trace, its title awaited
//     new_game(difficulty, strict)   a new game from the title: the first slot, the difficulty row,
//                                    strict button timing (moves typed) or the easy list
//     load_game(slot)                a saved game loaded from the title
//     wait_until(what, ready, s)     polls the trace until `ready()` holds, for up to `s` seconds;
//                                    fails the test with `what` and the trace's last lines otherwise
//     wait_state(prefix, s)          the state line starts with `prefix`
//     wait_line(kind, words, s)      a line of `kind` (with those first words) after the mark
//     mark()                         remembers where the trace is; `seen_since` / `wait_line` look
//                                    only at later lines
//     read_speech()                  the action key until no speech is open (any that opens in
//                                    the meantime is read too)
//     answer_yes_no(yes), choose(row) answer the question on top
//     settle(s)                      reads speeches, fights battles and waits out fades, scrolls
//                                    and scenes until the lead may walk again (or a question, a
//                                    screen, the credits, the title or a game over is up)
//     walk_to(x, y)                  walks the lead there with the arrow keys, one press a tile,
//                                    planned on the grid (breadth first around solid entities),
//                                    settling whatever interrupts and planning again when a step
//                                    is refused
//     walk_until(x, y, done)         the same, ending early once `done()` holds
//     walk_path({{x,y},...})         the same through each tile in turn
//     step_to_exit(x, y, area)       walks onto an exit tile and waits for the next area
//     activate(x, y)                 walks next to the tile, faces it and presses the action key
//     picture_next_battle(name)      the next fight pictured at its first turn menu, as
//                                    `area_picture` pictures a map
//     fight()                        a battle to its end with real keys: the turn menu's moves,
//                                    the move's buttons typed in time, the first target, the
//                                    after-battle messages; a member who is low is fed (or healed
//                                    with Heal, by a member who knows it), a fallen one given a
//                                    caramel; with `guard_level` set the party guards with Defend
//                                    when the enemies' attacks call for it; a lost battle fails
//                                    the test
//     wear_best_belts()              the pause menu's belts page: each member puts on the belt
//                                    that teaches it the most moves, back to the map
//     buy(row, count)                in a shop's list: `count` of row `row` bought
//     use_items(names, wants)        the pause menu's items page: each member given the first of
//                                    those items the bag holds while `wants` says it needs one
//     fill_up_points()               magic and hit points filled up from the bag before a boss
//     save_in_slot(slot)             the pause menu's save into slot 0..2 (answering the overwrite
//                                    question), back to the map
//     area_picture(name)             a screenshot of the map kept as `name`.png, checked not blank
//                                    and unlike the earlier ones
//     arrived(prefix, area)          the lead is on `area`: its picture as <prefix>_<area>.png
//     open_chest(x, y)               opens the chest there and reads what it gave
//     in_order(got, wanted)          whether milestones came in the story's order
//     use_save(file, slot)           before `start_program`: a save file the game wrote (a fixture)
//                                    put in slot 0..2 of the program's user folder, for `load_game`
//     use_typed_moves()              before `start_program`: the settings of a player who chose
//                                    strict button timing when the game began (a loaded game keeps
//                                    the settings' battle mode; the game's own default is the list)
//     keep_save(slot, name)          copies the save of slot 0..2 to saves/<name>.dat beside the
//                                    screenshots, to be committed as the next part's fixture
//
// The saves each part of the journey ends with are kept under tests/data/bramblet/saves/
// (BRAMBLET_SAVES_DIR in the tests), each the save the part before made and the next part starts
// from: "first_world_end.dat", the party at the first cave's east exit, entered into "cave2_1";
// "second_cave_end.dat", on the third cave's landing after the elevator's arrival;
// "third_cave_end.dat", beside the way out of Bumper's lair to the last hall. (Two more are written
// in process by the game's save code for the scene tests: "third_cave_start.dat", the landing
// before the elevator comes up, and "before_the_last_hall.dat", the lair's way out.) No part
// changes the save it starts from: the party fights with what the game gave it.
//
// A part of the journey as a test (see first_world_e2e_test.cpp):
//   use_save(std::filesystem::path(BRAMBLET_SAVES_DIR) / "first_world_end.dat", 0);
//   start_program(0);                       // its own place on the shared screen, 0..3
//   load_game(0);
//   settle();
//   step_to_exit({23, 6}, "cave2_2");       // battles and speeches on the way are dealt with
//   activate({5, 3});  settle();            // speak to someone, read what is said
//   ASSERT_TRUE(trace.has_milestone(17)) << trace.tail();
//   save_in_slot(1);  keep_save(1, "second_cave_end");
// Read the area's grid in the trace (the test's .trace.txt beside the screenshots) to find tiles.
//
//   Every wait has a time-out and fails with the trace's last lines; `wait_seconds` (from the base
//   fixture) is the default, generous for a loaded machine.
//
// Include gtest first (the X headers' macros would break it).
#pragma once

#include "games/rpg/e2e/menu_program.h"

#include <X11/keysym.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace bramblet_test {

using test_support::pause_ms;

// One line of the trace: its clock, its kind, its words and its key=value fields (unescaped).
struct Trace_Line {
	long ms = 0;
	std::string kind;
	std::vector<std::string> words;
	std::map<std::string, std::string> fields;
	std::string raw;

	std::string field(const std::string &key) const
	{
		auto it = fields.find(key);
		return it == fields.end() ? "" : it->second;
	}
	int number(const std::string &key, int otherwise = -1) const
	{
		const std::string v = field(key);
		return v.empty() ? otherwise : std::atoi(v.c_str());
	}
	// Word `i` as a number (a member line's points), `otherwise` when the line is shorter.
	int word_number(size_t i, int otherwise = 0) const { return i < words.size() ? std::atoi(words[i].c_str()) : otherwise; }
};

// A trace list ("a|b|c", "1,2", "1-3") cut at `at`; empty pieces kept.
inline std::vector<std::string> split_list(const std::string &text, char at)
{
	std::vector<std::string> out;
	std::stringstream in(text);
	for (std::string one; std::getline(in, one, at);) {
		out.push_back(one);
	}
	return out;
}

// The first of `rows` that names `name`; -1 for none.
inline int row_with(const std::vector<std::string> &rows, const std::string &name)
{
	for (size_t r = 0; r < rows.size(); r++) {
		if (rows[r].find(name) != std::string::npos) {
			return int(r);
		}
	}
	return -1;
}

inline std::string trace_unescape(const std::string &word)
{
	std::string out;
	for (size_t i = 0; i < word.size(); i++) {
		if (word[i] == '\\' && i + 1 < word.size()) {
			const char c = word[++i];
			out += c == 's' ? ' ' : c == 'n' ? '\n' : c;
		}
		else {
			out += word[i];
		}
	}
	return out;
}

inline Trace_Line parse_trace_line(const std::string &raw)
{
	Trace_Line line;
	line.raw = raw;
	std::istringstream in(raw);
	in >> line.ms >> line.kind;
	std::string word;
	while (in >> word) {
		const size_t eq = word.find('=');
		if (eq != std::string::npos && eq > 0) {
			line.fields[word.substr(0, eq)] = trace_unescape(word.substr(eq + 1));
		}
		else {
			line.words.push_back(trace_unescape(word));
		}
	}
	// The state's own words: "state battle menu ..." keeps "battle menu" as `words`.
	return line;
}

struct Tile {
	int x = 0, y = 0;
	bool operator==(const Tile &) const = default;
	bool operator<(const Tile &o) const { return y != o.y ? y < o.y : x < o.x; }
};

// The trace file, read as it grows, and what it tells now.
class Trace {
public:
	struct Entity {
		Tile tile;
		bool solid = false;
	};

	std::string path;
	std::vector<Trace_Line> lines;
	std::string area;
	int width = 0, height = 0;
	std::vector<std::string> grid;
	std::map<std::string, Entity> entities;
	std::optional<Tile> lead;
	std::string facing;
	std::string state = "none";
	Trace_Line state_line;
	std::vector<int> milestones;  // in the order they were completed
	std::set<int> had_milestones; // complete when the game began
	std::vector<std::string> areas; // in the order they were entered
	std::map<int, Trace_Line> members;

	// Reads the lines written since the last call.
	void poll()
	{
		std::ifstream in(path, std::ios::binary);
		if (!in) {
			return;
		}
		in.seekg(std::streamoff(offset));
		std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		size_t start = 0;
		for (size_t nl = chunk.find('\n'); nl != std::string::npos; nl = chunk.find('\n', start)) {
			take(parse_trace_line(chunk.substr(start, nl - start)));
			start = nl + 1;
		}
		offset += start;
	}

	bool walkable(Tile t) const
	{
		if (t.x < 0 || t.y < 0 || t.x >= width || t.y >= height || size_t(t.y) >= grid.size()) {
			return false;
		}
		return grid[size_t(t.y)][size_t(t.x)] == '.';
	}
	bool entity_blocks(Tile t) const
	{
		for (const auto &[name, e] : entities) {
			if (e.solid && e.tile == t) {
				return true;
			}
		}
		return false;
	}
	bool has_milestone(int n) const
	{
		return had_milestones.count(n) || std::find(milestones.begin(), milestones.end(), n) != milestones.end();
	}

	// The last `n` lines, for failure messages.
	std::string tail(size_t n = 30) const
	{
		std::string out;
		for (size_t i = lines.size() > n ? lines.size() - n : 0; i < lines.size(); i++) {
			if (lines[i].kind != "row") {
				out += lines[i].raw.substr(0, 200) + "\n";
			}
		}
		return out;
	}

private:
	void take(Trace_Line line)
	{
		const std::vector<std::string> &w = line.words;
		if (line.kind == "area" && w.size() >= 3) {
			area = w[0];
			width = std::atoi(w[1].c_str());
			height = std::atoi(w[2].c_str());
			grid.assign(size_t(height), std::string(size_t(width), '#'));
			entities.clear();
			lead.reset();
			areas.push_back(area);
		}
		else if (line.kind == "row" && w.size() >= 2) {
			const int y = std::atoi(w[0].c_str());
			if (y >= 0 && y < height) {
				grid[size_t(y)] = w[1];
			}
		}
		else if (line.kind == "entity" && w.size() >= 4) {
			entities[w[0]] = Entity{{std::atoi(w[1].c_str()), std::atoi(w[2].c_str())}, w[3] == "1"};
		}
		else if (line.kind == "gone" && !w.empty()) {
			entities.erase(w[0]);
		}
		else if (line.kind == "lead" && w.size() >= 3) {
			lead = Tile{std::atoi(w[0].c_str()), std::atoi(w[1].c_str())};
			facing = w[2];
		}
		else if (line.kind == "state") {
			state.clear();
			for (const std::string &word : w) {
				state += (state.empty() ? "" : " ") + word;
			}
			state_line = line;
		}
		else if (line.kind == "milestones") {
			for (const std::string &n : w) {
				had_milestones.insert(std::atoi(n.c_str()));
			}
		}
		else if (line.kind == "milestone" && !w.empty()) {
			milestones.push_back(std::atoi(w[0].c_str()));
		}
		else if (line.kind == "member" && !w.empty()) {
			members[std::atoi(w[0].c_str())] = line;
		}
		lines.push_back(std::move(line));
	}

	size_t offset = 0;
};

class Trace_Player_Test : public Menu_Program_Test {
protected:
	Trace_Player_Test() { wait_seconds = 60; }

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
		for (size_t i = marked; i < trace.lines.size(); i++) {
			const Trace_Line &l = trace.lines[i];
			if (l.kind != kind || l.words.size() < words.size()) {
				continue;
			}
			if (std::equal(words.begin(), words.end(), l.words.begin())) {
				return &l;
			}
		}
		return nullptr;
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

	// ---- Settling ----
	// Until the lead may walk: speeches read, battles fought, fades, scrolls and scenes waited out.
	// Stops at a question, a screen, the title, the credits or a game over (the caller's to answer).
	void settle(int seconds = -1)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds < 0 ? wait_seconds * 3 : seconds);
		for (;;) {
			trace.poll();
			if (::testing::Test::HasFatalFailure()) {
				return;
			}
			if (std::chrono::steady_clock::now() > deadline) {
				fail_now("the game never let the lead walk");
			}
			if (game && !game->running()) {
				fail_now("the program ended");
			}
			const std::string &s = trace.state;
			if (s == "free") {
				return;
			}
			if (s.rfind("speech", 0) == 0) {
				read_speech();
			}
			else if (s.rfind("battle", 0) == 0) {
				fight();
			}
			else if (s.rfind("gameover", 0) == 0) {
				fail_now("game over");
			}
			else if (s.rfind("yes_no", 0) == 0 || s.rfind("choice", 0) == 0 || s.rfind("notice", 0) == 0 ||
				s.rfind("screen", 0) == 0 || s == "title" || s == "credits" || s == "menu" || s == "shop") {
				return;
			}
			else {
				pause_ms(100);
			}
		}
	}

	// ---- Walking ----
	static KeySym arrow_to(Tile from, Tile to)
	{
		if (to.x > from.x) {
			return XK_Right;
		}
		if (to.x < from.x) {
			return XK_Left;
		}
		return to.y > from.y ? XK_Down : XK_Up;
	}
	static const char *facing_of(KeySym key)
	{
		return key == XK_Right ? "right" : key == XK_Left ? "left" : key == XK_Up ? "up" : "down";
	}

	// The tiles from the lead to `goal` (goal last, the lead's own tile not included); empty when
	// there is no way. `avoid`: tiles found blocked on the way.
	std::vector<Tile> plan(Tile goal, const std::set<Tile> &avoid) const
	{
		if (!trace.lead) {
			return {};
		}
		const Tile start = *trace.lead;
		std::map<Tile, Tile> came;
		std::deque<Tile> open{start};
		came[start] = start;
		while (!open.empty()) {
			const Tile t = open.front();
			open.pop_front();
			if (t == goal) {
				break;
			}
			for (const Tile d : {Tile{1, 0}, Tile{-1, 0}, Tile{0, 1}, Tile{0, -1}}) {
				const Tile n{t.x + d.x, t.y + d.y};
				if (came.count(n) || avoid.count(n) || !trace.walkable(n) || (trace.entity_blocks(n) && !(n == goal))) {
					continue;
				}
				came[n] = t;
				open.push_back(n);
			}
		}
		if (!came.count(goal)) {
			return {};
		}
		std::vector<Tile> path;
		for (Tile t = goal; !(t == start); t = came[t]) {
			path.push_back(t);
		}
		std::reverse(path.begin(), path.end());
		return path;
	}

	// One press of the arrow towards the neighbouring tile `to`. Answers whether the lead stands
	// there now; false when the step was refused or something else took over (see `settle`).
	bool step(Tile to)
	{
		const Tile from = *trace.lead;
		const KeySym key = arrow_to(from, to);
		const std::string area = trace.area;
		const size_t areas = trace.areas.size();
		window.key(key);
		const bool moved = test_support::wait_for(
			[&] {
				trace.poll();
				return trace.areas.size() != areas || (trace.lead && !(*trace.lead == from)) || trace.state != "free";
			},
			2);
		if (!moved) {
			return false;
		}
		// A tile left: wait for the arrival (the lead line comes once it stands).
		test_support::wait_for(
			[&] {
				trace.poll();
				return trace.areas.size() != areas || trace.state != "free" || (trace.lead && *trace.lead == to);
			},
			3);
		return trace.area == area && trace.lead && *trace.lead == to;
	}

	// Walks the lead to `goal` on the current area. Battles and speeches on the way are dealt with.
	// With `may_leave` the walk ends, without failing, when the party leaves the area (an exit).
	void walk_to(Tile goal, bool may_leave = false, int seconds = -1) { walk_until(goal, nullptr, may_leave, seconds); }
	// The same, ending early (without failing) once `done` holds: a scene a tile on the way starts.
	void walk_until(Tile goal, const std::function<bool()> &done, bool may_leave = false, int seconds = -1)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds < 0 ? wait_seconds * 4 : seconds);
		std::set<Tile> avoid;
		const std::string area = trace.area;
		int refusals = 0;
		while (!::testing::Test::HasFatalFailure()) {
			settle();
			if (::testing::Test::HasFatalFailure() || trace.state != "free") {
				return;
			}
			if (trace.area != area) {
				if (may_leave) {
					return;
				}
				fail_now("walking to (" + std::to_string(goal.x) + ", " + std::to_string(goal.y) + ") on " + area +
					", the party left for " + trace.area);
			}
			if ((trace.lead && *trace.lead == goal) || (done && done())) {
				return;
			}
			if (std::chrono::steady_clock::now() > deadline) {
				fail_now("the lead never reached (" + std::to_string(goal.x) + ", " + std::to_string(goal.y) + ")");
			}
			std::vector<Tile> path = plan(goal, avoid);
			if (path.empty()) {
				if (!avoid.empty()) {
					avoid.clear();
					pause_ms(500);
					continue;
				}
				fail_now("no way to (" + std::to_string(goal.x) + ", " + std::to_string(goal.y) + ") on " + area);
			}
			for (const Tile &t : path) {
				if (!step(t)) {
					trace.poll();
					if (trace.state == "free" && trace.area == area && trace.lead && !(*trace.lead == t)) {
						// Refused: something stands there now.
						avoid.insert(t);
						if (++refusals > 20) {
							avoid.clear();
							refusals = 0;
						}
					}
					break;
				}
			}
		}
	}
	void walk_path(const std::vector<Tile> &tiles)
	{
		for (const Tile &t : tiles) {
			walk_to(t);
			if (::testing::Test::HasFatalFailure()) {
				return;
			}
		}
	}

	// Walks onto the exit tile `exit` and waits until the area `next` is entered (after any areas
	// a scene takes the party through) and the lead may walk there.
	void step_to_exit(Tile exit, const std::string &next)
	{
		const size_t areas = trace.areas.size();
		walk_to(exit, true);
		trace.poll();
		if (trace.areas.size() == areas) {
			fail_now("the exit (" + std::to_string(exit.x) + ", " + std::to_string(exit.y) + ") led nowhere");
		}
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wait_seconds * 4);
		for (;;) {
			settle();
			if (trace.area == next && trace.lead.has_value() && trace.state == "free") {
				return;
			}
			if (std::chrono::steady_clock::now() > deadline) {
				fail_now("the area " + next + " never came");
			}
			pause_ms(100);
		}
	}
	// Off the map's edge from the tile `edge` in direction `key` (a scroll out of the map).
	void leave_by(Tile edge, KeySym key, const std::string &next)
	{
		walk_to(edge);
		if (::testing::Test::HasFatalFailure()) {
			return;
		}
		const size_t areas = trace.areas.size();
		press_until(key, [&] { return trace.areas.size() != areas; }, "the way out to " + next);
		wait_until("the area " + next, [&] { return trace.area == next && trace.lead.has_value(); });
		settle();
	}

	// Walks next to `target`, faces it and presses the action key.
	void activate(Tile target)
	{
		std::vector<Tile> best;
		Tile stand{};
		for (const Tile d : {Tile{0, 1}, Tile{-1, 0}, Tile{1, 0}, Tile{0, -1}}) {
			const Tile n{target.x + d.x, target.y + d.y};
			if (!trace.walkable(n) || trace.entity_blocks(n)) {
				continue;
			}
			if (trace.lead && *trace.lead == n) {
				best = {n};
				stand = n;
				break;
			}
			std::vector<Tile> p = plan(n, {});
			if (!p.empty() && (best.empty() || p.size() < best.size())) {
				best = p;
				stand = n;
			}
		}
		if (best.empty()) {
			fail_now("nowhere to stand next to (" + std::to_string(target.x) + ", " + std::to_string(target.y) + ")");
		}
		walk_to(stand);
		if (::testing::Test::HasFatalFailure()) {
			return;
		}
		const KeySym key = arrow_to(stand, target);
		if (trace.facing != facing_of(key)) {
			window.key(key);
			test_support::wait_for([&] { trace.poll(); return trace.facing == facing_of(key) || trace.state != "free"; }, 2);
		}
		if (trace.state == "free") {
			press_until(XK_Return, [&] { return trace.state != "free"; }, "the action key");
		}
	}

	// ---- Battles ----
	// The key of a move button (1 up, 2 right, 3 down, 4 left, 5..8 W D S A).
	static KeySym move_key(int button)
	{
		static const KeySym keys[] = {XK_Up, XK_Right, XK_Down, XK_Left, XK_w, XK_d, XK_s, XK_a};
		return button >= 1 && button <= 8 ? keys[button - 1] : XK_Return;
	}
	struct Move {
		std::string key;
		int cost = 0;
		std::vector<int> buttons;
	};
	static std::vector<Move> moves_of(const Trace_Line &entry)
	{
		std::vector<Move> moves;
		for (const std::string &item : split_list(entry.field("moves"), ',')) {
			const std::vector<std::string> parts = split_list(item, ':');
			Move m;
			m.key = parts.size() > 0 ? parts[0] : "";
			m.cost = parts.size() > 1 ? std::atoi(parts[1].c_str()) : 0;
			for (const std::string &one : split_list(parts.size() > 2 ? parts[2] : "", '-')) {
				m.buttons.push_back(std::atoi(one.c_str()));
			}
			moves.push_back(m);
		}
		return moves;
	}
	// The member's move of action key `key`; no buttons when it knows none.
	static Move known_move(const Trace_Line &entry, const std::string &key)
	{
		for (const Move &m : moves_of(entry)) {
			if (m.key == key) {
				return m;
			}
		}
		return {};
	}
	// The strongest move the member can pay for: the most magic points, else the longest.
	static Move pick_move(const Trace_Line &entry)
	{
		const int mp = entry.number("mp", 0);
		Move best;
		for (const Move &m : moves_of(entry)) {
			if (m.cost > mp || m.buttons.empty() || m.key == "defend" || m.key == "heal" || m.key == "fast") {
				continue;
			}
			if (best.buttons.empty() || m.cost > best.cost || (m.cost == best.cost && m.buttons.size() > best.buttons.size())) {
				best = m;
			}
		}
		return best;
	}
	int standing_members() const
	{
		int n = 0;
		for (const auto &[index, line] : trace.members) {
			n += line.word_number(2) > 0;
		}
		return n;
	}
	// The name of the member who should eat something (down, or at a third of its points or
	// less), the lowest first; empty when nobody. A member the bag has nothing for (no caramel for
	// one who is down, no food for one who is low, as the item list showed in this fight) is left
	// out, unless `by_move` (the member at the turn menu can heal it with its own move).
	std::string needs_healing(bool by_move = false)
	{
		std::string who;
		double lowest = 2.0;
		for (const auto &[index, line] : trace.members) {
			if (line.words.size() < 4) {
				continue;
			}
			const int hp = line.word_number(2), max = line.word_number(3);
			const double share = max > 0 ? double(hp) / max : 1.0;
			const bool nothing_for_it = hp == 0 ? revive_refused : (food_refused && !by_move);
			if ((hp <= 1 || share <= 1.0 / 3.0) && share < lowest && !nothing_for_it) {
				lowest = share;
				who = line.words[1];
				heal_revives = hp == 0;
			}
		}
		return who;
	}
	// The member who guards the party when the fight calls for it: of the standing members who
	// know Defend and have its points, the one with the most hit points (the last of equals).
	int warden()
	{
		int best = -1, best_hp = -1;
		for (const auto &[index, line] : trace.members) {
			if (line.words.size() < 6 || !last_entry.count(index)) {
				continue;
			}
			const Move defend = known_move(last_entry[index], "defend");
			const int hp = line.word_number(2), mp = line.word_number(4);
			if (hp > 0 && !defend.buttons.empty() && mp >= defend.cost && hp >= best_hp) {
				best = index;
				best_hp = hp;
			}
		}
		return best;
	}
	// The row of the item list (rows joined with '|') to use on `heal_target`: a caramel for a
	// member who is down, a drink of magic points (the strongest there is) for a member topping up,
	// else a food that gives hit points back (not a weapon to throw); -1 for none.
	int item_row(const std::string &rows) const
	{
		static const char *const foods[] = {"Apple", "Plum", "Melon", "Rice Ball"};
		static const char *const drinks[] = {"Golden Carrot", "Mushroom", "Radish", "Carrot"};
		const std::vector<std::string> items = split_list(rows, '|');
		if (topping_up) {
			for (const char *drink : drinks) {
				if (const int row = row_with(items, drink); row >= 0) {
					return row;
				}
			}
			return -1;
		}
		if (heal_revives) {
			return row_with(items, "Caramel");
		}
		for (size_t row = 0; row < items.size(); row++) {
			if (std::any_of(std::begin(foods), std::end(foods), [&](const char *name) { return items[row].find(name) != std::string::npos; })) {
				return int(row);
			}
		}
		return -1;
	}
	void type_move(const Move &m)
	{
		for (int b : m.buttons) {
			window.key(move_key(b));
		}
	}

	// Fights the running battle to its end and reads its messages; fails if the party loses, unless
	// `may_lose` (then answers "lost" once the game is over). Answers the encounter's name.
	std::string fight(int seconds = 600, bool may_lose = false)
	{
		// From the battle's start on (it may have started before the call).
		wait_until("a battle", [&] {
			for (size_t i = trace.lines.size(); i-- > 0;) {
				if (trace.lines[i].kind == "battle-end") {
					return false;
				}
				if (trace.lines[i].kind == "battle-start") {
					marked = i;
					return true;
				}
			}
			return false;
		});
		const std::string name = trace.lines[marked].words.at(0);
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
		size_t notes_seen = marked;
		enemy_notes.clear();
		guard = 0;
		magic_refused = revive_refused = food_refused = false;
		std::string last_state;
		auto last_change = std::chrono::steady_clock::now();
		while (!::testing::Test::HasFatalFailure()) {
			trace.poll();
			if (const Trace_Line *end = seen_since("battle-end")) {
				if (end->words.at(0) == "lost") {
					if (may_lose) {
						return "lost";
					}
					fail_now("the party lost the battle " + name);
				}
				battles_won += end->words.at(0) == "won";
				break;
			}
			if (std::chrono::steady_clock::now() > deadline) {
				fail_now("the battle " + name + " never ended");
			}
			if (game && !game->running()) {
				fail_now("the program ended in the battle " + name);
			}
			// What the enemies have done so far tells whether the guard is called for.
			for (; notes_seen < trace.lines.size(); notes_seen++) {
				const Trace_Line &l = trace.lines[notes_seen];
				if (l.kind == "notification" && !l.words.empty() && l.words[0] == "enemies") {
					enemy_notes.push_back(l.field("text"));
				}
			}
			guard = guard_level ? guard_level(enemy_notes) : 0;
			const std::string s = trace.state;
			if (s != last_state) {
				last_state = s;
				last_change = std::chrono::steady_clock::now();
			}
			const bool stuck = std::chrono::steady_clock::now() - last_change > std::chrono::seconds(3);
			if (s.rfind("battle list", 0) != 0) {
				list_settled = false;
			}
			if (s.rfind("speech", 0) == 0) {
				window.key(XK_Return);
				pause_ms(300);
			}
			else if (s.rfind("battle menu", 0) == 0) {
				pause_ms(500); // the menu's opening
				if (!state_is("battle menu")) {
					continue;
				}
				if (!battle_picture.empty()) {
					area_picture(battle_picture);
					battle_picture.clear();
				}
				// Each member in turn: the switch key hands the entry to the other one.
				const int member = trace.state_line.number("member");
				if (member == last_actor && switches < 1 && standing_members() > 1) {
					switches++;
					window.key(XK_comma);
					test_support::wait_for([&] { return !state_is("battle menu") || trace.state_line.number("member") != member; }, 2);
					continue;
				}
				// What the member knows (from its last entry) and has.
				const int mp = trace.members.count(member) ? trace.members[member].word_number(4) : 0;
				const Move heal = last_entry.count(member) ? known_move(last_entry[member], "heal") : Move{};
				const Move defend = last_entry.count(member) ? known_move(last_entry[member], "defend") : Move{};
				const bool guards = !defend.buttons.empty() && mp >= defend.cost;
				const bool idle = trace.state_line.number("turns") == 0;
				const bool short_of_magic = guard_level && !defend.buttons.empty() && mp < defend.cost;
				// The guard coming, the warden (one member who can guard) queues nothing more, so
				// that it stands idle to guard when the enemies' attack comes: it hands the turn menu
				// on. Every member idle when the guard is due guards.
				if (guards && guard >= 1 && !(guard == 2 && idle) && member == warden()) {
					if (standing_members() > 1 && std::chrono::steady_clock::now() - last_switch > std::chrono::milliseconds(700)) {
						last_switch = std::chrono::steady_clock::now();
						window.key(XK_comma);
					}
					pause_ms(100);
					continue;
				}
				const bool guard_now = guards && guard == 2 && idle;
				// A member who knows Heal and has the points heals with it; the others eat.
				const bool can_heal = !heal.buttons.empty() && mp >= heal.cost;
				heal_target = guard_now ? "" : needs_healing(can_heal);
				heal_by_move = !heal_target.empty() && !heal_revives && can_heal;
				// Too few points left for the guard: a drink that gives magic points, for itself.
				topping_up = false;
				if (heal_target.empty() && !guard_now && short_of_magic && !magic_refused && trace.members.count(member)) {
					heal_target = trace.members[member].words.at(1);
					heal_revives = false;
					topping_up = true;
				}
				const bool item = !heal_target.empty() && !heal_by_move;
				const int want_row = item ? 1 : 0;
				const int row = trace.state_line.number("row");
				if (row != want_row) {
					window.key(row < want_row ? XK_Down : XK_Up);
					test_support::wait_for([&] { return !state_is("battle menu") || trace.state_line.number("row") != row; }, 2);
					continue;
				}
				const std::string before = trace.state;
				window.key(XK_Return);
				test_support::wait_for([&] { return trace.poll(), trace.state != before; }, 3);
			}
			else if (s.rfind("battle entry", 0) == 0) {
				last_actor = trace.state_line.number("member");
				switches = 0;
				last_entry[last_actor] = trace.state_line;
				const Move defend = known_move(trace.state_line, "defend");
				const bool can_defend = !defend.buttons.empty() && defend.cost <= trace.state_line.number("mp", 0);
				const Move heal = known_move(trace.state_line, "heal");
				Move m;
				if (guard == 2 && can_defend && trace.state_line.number("turns") == 0) {
					m = defend;
				}
				else if (heal_by_move && !heal.buttons.empty() && heal.cost <= trace.state_line.number("mp", 0)) {
					m = heal;
				}
				else {
					// The strongest move it can pay for (with the guard called for, a member left
					// short of its points drinks some at its next turn).
					m = pick_move(trace.state_line);
				}
				heal_by_move = false;
				if (m.buttons.empty()) {
					fail_now("no move to enter in " + name);
				}
				type_move(m);
				test_support::wait_for([&] { return !state_is("battle entry"); }, 3);
				if (state_is("battle entry")) {
					// A press gone wrong: the entry starts again after its error.
					pause_ms(1000);
				}
			}
			else if (s.rfind("battle target", 0) == 0) {
				// Aimed at the party: at the member to heal.
				if (trace.state_line.number("enemies") == 0 && !heal_target.empty() &&
					trace.state_line.field("at") != heal_target && ++target_moves < 8) {
					const std::string at = trace.state_line.field("at");
					window.key(target_moves <= 4 ? XK_Down : XK_Right);
					test_support::wait_for([&] { return !state_is("battle target") || trace.state_line.field("at") != at; }, 2);
					continue;
				}
				target_moves = 0;
				// A move on several targets: the action key marks the one aimed at, the confirm key
				// (Space) sends the move on those marked. On one target the action key sends it.
				if (trace.state_line.number("multi") == 1) {
					window.key(XK_Return);
					pause_ms(200);
					window.key(XK_space);
				}
				else {
					window.key(XK_Return);
				}
				test_support::wait_for([&] { return !state_is("battle target"); }, 3);
			}
			else if (s.rfind("battle list", 0) == 0) {
				// The list takes keys once its opening is over; then one row a key.
				if (!list_settled) {
					settle_screen();
					list_settled = true;
				}
				if (!state_is("battle list")) {
					continue;
				}
				const int want = item_row(trace.state_line.field("rows"));
				const int row = trace.state_line.number("row");
				if (want < 0) {
					(topping_up ? magic_refused : heal_revives ? revive_refused : food_refused) = true;
					window.key(XK_Escape);
					test_support::wait_for([&] { return !state_is("battle list"); }, 3);
				}
				else if (row != want) {
					window.key(row < want ? XK_Down : XK_Up);
					test_support::wait_for([&] { return !state_is("battle list") || trace.state_line.number("row") != row; }, 2);
				}
				else {
					// An item used is the member's action: the next turn menu goes to another.
					last_actor = trace.state_line.number("member");
					switches = 0;
					window.key(XK_Return);
					test_support::wait_for([&] { return !state_is("battle list"); }, 3);
				}
			}
			else if (s.rfind("notice", 0) == 0 || (s.rfind("screen", 0) == 0 && stuck)) {
				window.key(XK_Return);
				pause_ms(500);
			}
			else {
				pause_ms(100);
			}
		}
		// The way out, then the map.
		wait_until("the map after the battle " + name, [&] { return !state_is("battle"); });
		return name;
	}

	// Opens the chest on `tile` (the lead beside it) and reads what it gave.
	void open_chest(Tile tile)
	{
		mark();
		activate(tile);
		wait_line("chest", {std::to_string(tile.x), std::to_string(tile.y)});
		settle();
	}
	// Whether `wanted` comes in `got` in this order (other numbers may come between): milestones
	// in the story's order.
	static bool in_order(const std::vector<int> &got, const std::vector<int> &wanted)
	{
		size_t i = 0;
		for (int m : got) {
			if (i < wanted.size() && m == wanted[i]) {
				i++;
			}
		}
		return i == wanted.size();
	}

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
		// A page may explain itself on its first visit in a game.
		settle_screen();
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
		const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
		if (info && std::filesystem::exists(trace_path())) {
			std::filesystem::create_directories(SCREENSHOT_DIR);
			std::error_code ignored;
			std::filesystem::copy_file(trace_path(),
				std::filesystem::path(SCREENSHOT_DIR) / (std::string(info->test_suite_name()) + "." + info->name() + ".trace.txt"),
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
	// The turn entry's healing: who, whether a caramel is wanted, and whether the item list had
	// nothing for it since the party's points last changed.
	std::string heal_target;
	bool heal_revives = false;
	bool heal_by_move = false;          // the member at the turn menu heals with its own move
	std::map<int, Trace_Line> last_entry; // each member's last move entry: the moves it knows
	bool revive_refused = false; // the item list had no caramel this fight
	bool food_refused = false;   // nor food
	int target_moves = 0;
	int last_actor = -1; // the member who entered the last move or used the last item
	int switches = 0;    // switch presses since
	int battles_won = 0;
	// The next fight's picture, taken at its first turn menu as `area_picture` takes one; set by
	// `picture_next_battle`.
	std::string battle_picture;
	void picture_next_battle(const std::string &name) { battle_picture = name; }
	// Told the texts of a fight's enemy notifications so far, answers whether the party guards: 0
	// not, 1 soon (the warden, a member who knows Defend and has its points, queues no move, so
	// that it stands idle), 2 now (every such member that is idle defends, the warden too). While it
	// is set, a member short of the guard's points drinks some at its turn.
	std::function<int(const std::vector<std::string> &texts)> guard_level;
	std::vector<std::string> enemy_notes;
	int guard = 0;
	std::chrono::steady_clock::time_point last_switch;
	bool topping_up = false;     // the member at the turn menu drinks magic points
	bool list_settled = false;   // the battle's item list has finished opening
	bool magic_refused = false;  // the item list had no such drink this fight
	std::vector<std::pair<std::string, Screenshot>> area_pictures;
	bool tail_told = false; // a failure has shown the trace's last lines

	// Fails the test with `what`, the state and the trace's last lines, and stops the play: the
	// exception ends the test body (Google Test reports it too). The window's picture is kept.
	[[noreturn]] void fail_now(const std::string &what)
	{
		trace.poll();
		// What the window showed, kept as <suite>.<test>.failure.png.
		if (const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info()) {
			save_picture(std::string(info->test_suite_name()) + "." + info->name() + ".failure", shoot());
		}
		tail_told = true;
		ADD_FAILURE() << what << "\nstate: " << trace.state << "\nlast trace lines:\n" << trace.tail()
					  << "\nthe program said: " << errors();
		throw std::runtime_error("the play stopped: " + what);
	}
};

} // namespace bramblet_test
