// The exploration mode, in which the player walks the maps: the base the game derives its own
// from. This is the part the main loop relies on: the pause behind the menu or a shop (fading in,
// in force, fading out through the appear effect) and the appear effect itself. The area in play,
// the party and the changes of area build on it.
#pragma once

#include "rpg_framework/scheduler.h"

#include <cstdint>

namespace zin::gfx {
class Image;
}

namespace trestle {

class Area_Game : public Game {
public:
	// Makes the plasma noise of the appear effect (needs the graphics module running).
	Area_Game();
	~Area_Game() override;

	// Releases the plasma noise, then the systems' device resources.
	void lost_device() override;
	// The systems' device resources, then new plasma noise.
	void found_device() override;

	// The pause is fading in (the main loop then runs and draws this mode with the menu or shop).
	bool is_pausing() const { return pausing; }
	// The pause is in force: the menu or shop shows.
	bool is_paused() const { return paused; }
	// The pause has ended and the appear effect runs (the main loop runs and draws this mode).
	bool has_pause_ended() const { return pause_ended; }
	int get_pause_fade_time() const { return pause_fade_time; }
	uint32_t get_pause_end_time() const { return pause_end_time; }

	// While the pause's fade-out runs: the globals' work image (the picture of this mode the game
	// rendered into it) dissolves in over the screen through the engine's appear shader, over
	// `pause_fade_time` ms from `pause_end_time`; the effect ends itself when the time is up.
	virtual void draw_appear_in();

protected:
	int pause_fade_time = 500;     // ms, each way
	uint32_t pause_start_time = 0; // game clock
	uint32_t pause_end_time = 0;   // game clock
	bool pausing = false;
	bool paused = false;
	bool pause_ended = false;
	zin::gfx::Image *plasma = nullptr; // owned

private:
	void make_plasma();
};

} // namespace trestle
