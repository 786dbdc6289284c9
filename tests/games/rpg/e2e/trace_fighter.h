// The play trace's fighter (over trace_program.h): a battle fought to its end as the trace tells it,
// with the scripted fighter's keys (scripted_fighter.h), and the waits that settle whatever holds
// the lead (speeches, battles, fades and scenes). Include gtest first (the X headers' macros would
// break it).
#pragma once

#include "games/rpg/e2e/scripted_fighter.h"
#include "games/rpg/e2e/trace_program.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace bramblet_test {

class Trace_Fighter_Test : public Trace_Program_Test {
protected:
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

	// ---- Battles ----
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

	// Fights the running battle to its end and reads its messages. Answers the encounter's name, or
	// "lost" when the party lost on the wall clock (a press the machine delays may cost a move
	// there, and the play checks the outcome by the rules); in lock step a lost fight fails the play.
	std::string fight(int seconds = 600)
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
		auto last_change = test_support::play_now();
		while (!::testing::Test::HasFatalFailure()) {
			trace.poll();
			if (const Trace_Line *end = seen_since("battle-end")) {
				if (end->words.at(0) == "lost") {
					if (!lockstep) {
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
				last_change = test_support::play_now();
			}
			const bool stuck = test_support::play_now() - last_change > std::chrono::seconds(3);
			if (s.rfind("battle list", 0) != 0) {
				list_settled = false;
			}
			if (s.rfind("speech", 0) == 0) {
				hands.read_on();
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
					hands.switch_member();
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
					if (standing_members() > 1 && test_support::play_now() - last_switch > std::chrono::milliseconds(700)) {
						last_switch = test_support::play_now();
						hands.switch_member();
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
					row < want_row ? hands.down() : hands.up();
					test_support::wait_for([&] { return !state_is("battle menu") || trace.state_line.number("row") != row; }, 2);
					continue;
				}
				const std::string before = trace.state;
				hands.confirm();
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
				const size_t entered_at = trace.lines.size();
				hands.enter(m);
				test_support::wait_for([&] { return !state_is("battle entry"); }, 3);
				if (state_is("battle entry")) {
					if (!lockstep) {
						// On the wall clock a press the machine held back past the move's longest gap
						// breaks the entry: it starts again after its error.
						pause_ms(1000);
						continue;
					}
					// In lock step each press lands on the same tick in every run: a move the
					// detector did not take is a fault, never a press to make again.
					std::string refused;
					for (size_t i = entered_at; i < trace.lines.size(); i++) {
						if (trace.lines[i].kind == "entry-refused") {
							refused += "\n  " + trace.lines[i].text();
						}
					}
					fail_now("the move " + m.key + " was not taken in " + name + ": pressed " + buttons_of(m) +
						(refused.empty() ? ", the detector refused nothing" : ", the detector refused:" + refused));
				}
			}
			else if (s.rfind("battle target", 0) == 0) {
				// Aimed at the party: at the member to heal.
				if (trace.state_line.number("enemies") == 0 && !heal_target.empty() &&
					trace.state_line.field("at") != heal_target && ++target_moves < 8) {
					const std::string at = trace.state_line.field("at");
					target_moves <= 4 ? hands.down() : hands.right();
					test_support::wait_for([&] { return !state_is("battle target") || trace.state_line.field("at") != at; }, 2);
					continue;
				}
				target_moves = 0;
				// A move on several targets: the action key marks the one aimed at, the confirm key
				// (Space) sends the move on those marked. On one target the action key sends it.
				if (trace.state_line.number("multi") == 1) {
					hands.confirm();
					pause_ms(200);
					hands.send();
				}
				else {
					hands.confirm();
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
					hands.back();
					test_support::wait_for([&] { return !state_is("battle list"); }, 3);
				}
				else if (row != want) {
					row < want ? hands.down() : hands.up();
					test_support::wait_for([&] { return !state_is("battle list") || trace.state_line.number("row") != row; }, 2);
				}
				else {
					// An item used is the member's action: the next turn menu goes to another.
					last_actor = trace.state_line.number("member");
					switches = 0;
					hands.confirm();
					test_support::wait_for([&] { return !state_is("battle list"); }, 3);
				}
			}
			else if (s.rfind("notice", 0) == 0 || (s.rfind("screen", 0) == 0 && stuck)) {
				hands.confirm();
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

	// The battles this play won: `fixed` at the tests' own seed, which fixes the random battles the
	// steps bring. At another (ZIN_RANDOM_SEED set by hand) the steps bring others, more or fewer,
	// and with them the party's points and the trace change; only the `bosses` stay.
	void expect_battles_won(int fixed, int bosses, const std::string &which)
	{
		if (at_tests_seed()) {
			EXPECT_EQ(battles_won, fixed) << which;
		}
		else {
			EXPECT_GE(battles_won, bosses) << "the boss fights at least, of " << which;
		}
	}

	// A new play in the same test (from the title, at the same seed): the fighter forgets every
	// fight of the one before, as the fixture of a test of its own would start.
	void forget_the_fights()
	{
		heal_target.clear();
		heal_revives = heal_by_move = false;
		last_entry.clear();
		revive_refused = food_refused = magic_refused = false;
		target_moves = 0;
		last_actor = -1;
		switches = 0;
		battles_won = 0;
		enemy_notes.clear();
		guard = 0;
		last_switch = {};
		topping_up = list_settled = false;
		battle_picture.clear();
	}

	// A move's buttons as the trace writes them ("8-5": A, then W).
	static std::string buttons_of(const Move &m)
	{
		std::string out;
		for (int b : m.buttons) {
			out += (out.empty() ? "" : "-") + std::to_string(b);
		}
		return out;
	}

	// The fight's presses, on the keyboard.
	Fighter_Hands hands{window, [this](int button) { pad_press(button); }};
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
	// The next fight's picture, taken at its first turn menu as `area_picture` takes one; set by
	// `picture_next_battle`.
	std::string battle_picture;
	void picture_next_battle(const std::string &name) { battle_picture = name; }
};

} // namespace bramblet_test
