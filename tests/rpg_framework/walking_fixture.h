// The harness of the walking tests, on the area tests' harness: a party whose members live (10 of
// 150 hit points) and follow the player, a map script whose exits, slopes and battles each test
// sets, an exploration mode whose scripts are those and which holds its after-fade delay on the
// injected clock, and helpers that run logic ticks and send input the way the main loop does.
#pragma once

#include "area_fixture.h"

#include "core/random.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/area_hooks.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/tile_movement.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace trestle_test {

// A map script whose tables the test fills; it counts what the walking asks of it.
class Walk_Hooks : public trestle::Area_Hooks {
public:
	explicit Walk_Hooks(trestle::Area *area) : Area_Hooks(area) {}
	bool started_and_moved() override
	{
		started_and_moved_asked++;
		return started_and_moved_answer;
	}
	bool has_battles() override { return battles; }
	trestle::Battle_Game *get_random_battle() override
	{
		battle_steps.push_back(trestle::globals->instance->step_count);
		return nullptr;
	}
	bool is_corner_portal(zin::util::Point<int> tile) override
	{
		return std::find(corner_portals.begin(), corner_portals.end(), tile) != corner_portals.end();
	}
	bool on_tile(trestle::Map_Entity *entity) override
	{
		arrivals.push_back(entity->get_name() + " " + std::to_string(entity->get_position().x) + "," +
			std::to_string(entity->get_position().y));
		return hold_every_tile || Area_Hooks::on_tile(entity);
	}
	std::string save() override { return state; }
	bool start(bool, bool, std::string text) override
	{
		state = text;
		return true;
	}

	int started_and_moved_asked = 0;
	bool started_and_moved_answer = false;
	bool battles = false;
	bool hold_every_tile = false;
	std::vector<int> battle_steps;                     // the step count at each battle asked for
	std::vector<std::string> arrivals;                 // "<name> <x>,<y>"
	std::vector<zin::util::Point<int>> corner_portals;
	std::string state;
};

// Scripts by area name: each new area's hooks get the tables `scripts` gives for its name.
class Walk_Exploration : public Test_Exploration {
public:
	using Test_Exploration::Test_Exploration;
	trestle::Area_Hooks *get_area_hooks(const std::string &name, trestle::Area *area) override
	{
		auto *hooks = new Walk_Hooks(area);
		auto found = scripts.find(name);
		if (found != scripts.end()) {
			found->second(*hooks);
		}
		hooks_by_area[name] = hooks;
		return hooks;
	}
	Walk_Hooks *hooks_of(const std::string &name) { return hooks_by_area[name]; }
	// The mode's own fields, for the tests' reading.
	zin::util::Point<float> scroll() const { return scroll_offset; }
	uint32_t fade_start() const { return fade_start_time; }

	std::map<std::string, std::function<void(Walk_Hooks &)>> scripts;
	std::map<std::string, Walk_Hooks *> hooks_by_area;
	std::vector<uint32_t> held_frames;

protected:
	// The held frame passes on the injected clock instead of the real one.
	void hold_frame(uint32_t ms) override
	{
		held_frames.push_back(ms);
		Fake_Clock::now += ms;
	}
};

class Walk_Suite : public Area_Suite {
protected:
	void SetUp() override
	{
		Area_Suite::SetUp();
		Fake_Clock::now = 50000;
		zin::util::srand(1234);
		delete exploration;
		walk = new Walk_Exploration(log);
		exploration = walk;
		globals->area_game = walk;
		party_of(1);
	}

	// The running game's party: the first `count` of Ann, Bo and Cy, alive, following the player.
	void party_of(size_t count)
	{
		globals->instance->players.resize(count);
		for (trestle::Player_Stats &member : globals->instance->players) {
			member.base.hp = 10;
			member.base.fixed.max_hp = 150;
		}
		globals->instance->party_following_player = true;
	}

	// A new game on the start map (20 x 11, walled round, the party from (3, 5) westwards), its
	// walk-in question settled.
	trestle::Area *begin()
	{
		trestle::Area *area = start_new_game();
		walk->hooks_of("start")->set_done_started_and_moved(true);
		return area;
	}

	trestle::Map_Entity *lead() { return walk->get_player(0); }
	trestle::Map_Entity_Input_Step *input(trestle::Map_Entity *entity = nullptr)
	{
		return (entity ? entity : lead())->get_input_step();
	}
	trestle::Tile_Movement_Step *movement(trestle::Map_Entity *entity = nullptr)
	{
		return input(entity)->get_movement_step();
	}

	// One logic tick of the exploration mode, 16 ms of game clock after the last.
	bool tick()
	{
		Fake_Clock::now += 16;
		return walk->run();
	}
	void ticks(int n)
	{
		for (int i = 0; i < n; i++) {
			tick();
		}
	}
	// Ticks until `done` holds, at most `limit`; answers how many ran, or -1.
	int ticks_until(const std::function<bool()> &done, int limit = 400)
	{
		for (int i = 1; i <= limit; i++) {
			tick();
			if (done()) {
				return i;
			}
		}
		return -1;
	}

	// A key event as the main loop routes it to the exploration mode.
	void key(int code, bool down, bool repeat = false, bool simulated = false)
	{
		Lattice_Event event;
		event.type = down ? EVENT_KEY_DOWN : EVENT_KEY_UP;
		event.keyboard.code = code;
		event.keyboard.is_repeat = repeat;
		event.keyboard.simulated = simulated;
		walk->handle_event(&event);
	}
	void press(int code) { key(code, true); }
	void release(int code) { key(code, false); }
	void button(int which, bool down)
	{
		Lattice_Event event;
		event.type = down ? EVENT_JOY_DOWN : EVENT_JOY_UP;
		event.joystick.button = which;
		event.joystick.axis = -1;
		event.joystick.is_repeat = false;
		walk->handle_event(&event);
	}
	// The sprite's animation name, or "".
	static std::string animation(trestle::Map_Entity *entity)
	{
		return entity->get_sprite() ? entity->get_sprite()->get_animation() : std::string();
	}

	Fake_Clock clock;
	Walk_Exploration *walk = nullptr;
};

} // namespace trestle_test
