// The play trace's walker (over trace_fighter.h): the lead walked with the arrow keys, one press a
// tile, on a route planned over the area's grid in the trace, settling whatever interrupts; exits
// taken, things activated, chests opened. Include gtest first (the X headers' macros would break
// it).
#pragma once

#include "games/rpg/e2e/trace_fighter.h"
#include "games/rpg/e2e/trace_route.h"

namespace bramblet_test {

class Trace_Walker_Test : public Trace_Fighter_Test {
protected:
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
			std::vector<Tile> path = route(trace, goal, avoid);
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
			std::vector<Tile> p = route(trace, n, {});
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
};

} // namespace bramblet_test
