// The harness of the exploration tests: the screens' harness (Bramblet's test engine, its global
// object, the widget look, an overlay, an injected clock, input played through real passes of the
// main loop) with a new game or a loaded one started on Bramblet's maps (or a slot's save loaded
// as the title screen loads it) through the global object's hand-over to play, walking by keys,
// the autosaves counted, and the picture drawn once and read back. The hand-over starts the mode
// of the floor under test: the whole game's (support/play/) or the map scripts' stand-in
// (support/areas/area_globals.cpp).
#pragma once

#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/scenes/scene_area_game.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"

#include "gfx/draw_state.h"
#include "rpg_framework/area.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/save_game.h"
#include "rpg_framework/services.h"
#include "rpg_framework/tile_movement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace exploration_test {

using trestle_test::Fake_Clock;

class Exploration_Suite : public screens_test::Screens_Suite {
public:
	// A new game in slot `slot`, in the yard, through the save-slot screen's hand-over; the
	// opening scene plays only `with_opening` (otherwise it counts as watched, the lead free).
	bramblet::Scene_Area_Game *new_game(int slot = 0, bool with_opening = false)
	{
		globals->instance = new bramblet::Globals::Instance(nullptr);
		globals->instance->set_milestone_complete(bramblet::milestone_opening, !with_opening);
		globals->save_slot = slot;
		globals->start_exploration(nullptr);
		return bramblet::scene_area_game();
	}
	bramblet::Globals::Instance *running() const
	{
		return dynamic_cast<bramblet::Globals::Instance *>(globals->instance);
	}
	// Ends the running game as quitting to the title does, then loads slot `slot`'s save.
	void load_slot(int slot)
	{
		trestle::quit_all();
		delete globals->instance;
		globals->instance = nullptr;
		std::unique_ptr<zin::util::JSON> document(bramblet::load_savegame(slot, "save"));
		auto *game = new bramblet::Globals::Instance(document->get_root());
		globals->instance = game;
		globals->save_slot = slot;
		zin::util::JSON::Node *saved_in = trestle::load_saved_areas(document->get_root(), *game);
		ASSERT_NE(saved_in, nullptr);
		globals->start_exploration(saved_in);
	}
	// How many of slot 0's autosaves exist.
	static int autosaves()
	{
		int n = 0;
		for (int k = 0; k < 5; k++) {
			n += std::filesystem::exists(bramblet::save_filename(k, bramblet::autosave_prefix(0)));
		}
		return n;
	}

	static trestle::Map_Entity *lead() { return trestle::globals->area_game->get_player(0); }
	static std::string area_name()
	{
		trestle::Area *area = trestle::globals->area_game ? trestle::globals->area_game->get_current_area() : nullptr;
		return area ? area->get_name() : "";
	}
	static zin::util::Point<int> lead_tile() { return lead()->get_position(); }

	// Passes until `done` or `ms` of game time have gone; answers `done`.
	bool passes_until(const std::function<bool()> &done, uint32_t ms = 5000)
	{
		for (uint32_t t = 0; t < ms; t += 17) {
			if (done()) {
				return true;
			}
			pass();
		}
		return done();
	}
	// Holds `key` until the lead has finished `tiles` steps (or can't go on), then lets it go.
	void walk(int key, int tiles)
	{
		push(EVENT_KEY_DOWN, key);
		int steps = 0;
		zin::util::Point<int> last = lead_tile();
		std::string in_area = area_name();
		passes_until([&] {
			if (area_name() != in_area) {
				return true;
			}
			if (lead_tile() != last) {
				last = lead_tile();
				steps++;
			}
			return steps >= tiles;
		});
		push(EVENT_KEY_UP, key);
		// The step under way ends.
		passes_until([&] { return !lead()->is_moving(); }, 1000);
	}

	// One picture of the exploration mode alone, left in the back buffer.
	static void draw_mode()
	{
		zin::gfx::set_target_backbuffer();
		zin::gfx::clear_buffers();
		trestle::globals->area_game->draw();
	}
};

} // namespace exploration_test
