// Glimmerfall's game clock: the engine's millisecond clock minus every stretch spent paused, so
// that the arena's stored times stay valid across a pause. All arithmetic is unsigned 32-bit and
// wraps. Main thread only.
#pragma once

#include <cstdint>

namespace glimmerfall {

class Game_Clock {
public:
	// Game time in ms; frozen while paused.
	uint32_t get_ticks() const;
	// Callers alternate the two: every pause is ended by one resume.
	void pause_timers();
	void unpause_timers();
	// Running, with no paused time subtracted: a new game's clock reads the engine's clock.
	void reset();

	bool paused = false;
	uint32_t pause_start = 0; // the engine's clock when it froze
	uint32_t paused_time = 0; // all ms spent frozen so far
};

} // namespace glimmerfall
