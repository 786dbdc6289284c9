// The exploration harness on the whole game's own mode: the running mode as Bramblet's, and a new
// game on a mode whose framework state the test reads and sets.
#pragma once

#include "games/rpg/support/areas/exploration_fixture.h"

#include "rpg/play/area_game.h"

namespace exploration_test {

// Bramblet's exploration mode with its framework state open to the tests.
class Open_Area_Game : public bramblet::Area_Game {
public:
	void begin_fade(uint32_t start)
	{
		fading = true;
		fade_start_time = start;
	}
	void end_fade() { fading = false; }
	void begin_pause(uint32_t start, bool for_menu)
	{
		pausing = true;
		pause_for_menu = for_menu;
		pause_start_time = start;
	}
	void end_pause_effects()
	{
		pausing = false;
		pause_ended = false;
	}
	// Where a scroll under way stands, in tiles.
	void set_scroll_fraction(zin::util::Point<float> fraction) { scroll_offset = fraction; }
	zin::util::Point<float> get_scroll_increment() const { return scroll_increment; }
};

// The running exploration mode, Bramblet's whole one (null without it).
inline bramblet::Area_Game *play_mode()
{
	return bramblet::game_area_game();
}

// A new game on an exploration mode whose state the test reads and sets (the opening watched), as
// the running mode of `globals`.
inline Open_Area_Game *new_open_game(bramblet::Globals *globals)
{
	globals->instance = new bramblet::Globals::Instance(nullptr);
	globals->instance->set_milestone_complete(bramblet::milestone_opening, true);
	globals->save_slot = 0;
	auto *mode = new Open_Area_Game();
	globals->area_game = mode;
	mode->start_area(nullptr);
	return mode;
}

} // namespace exploration_test
