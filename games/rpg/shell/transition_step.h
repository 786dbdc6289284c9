// `Transition_Step`, the base of the battle system's four transitions: into a battle a covering
// one (the map zooms in and spins while it fades to white) and a revealing one (the white fades
// off the battle), out of a battle a covering one to black and a revealing one from black. The
// base owns the timing, the full-screen colour and its curve, the zoom and spin of the map and the
// hold of the finished picture; a subclass decides what happens when its half ends (its
// destructor runs right after the last `run`).
//
// Transitions time themselves on the engine's clock (`zin::util::get_ticks`), not the game clock,
// and a covering one blocks the program for 500 ms at its end (`present_and_hold`). The timing and the curves
// are plain functions beside the step. Main thread only.
#pragma once

#include "rpg_framework/scheduler.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace trestle {
class Map_Entity;
}

namespace bramblet {

// How far a transition has come `elapsed` ms into `duration`: at most 1.
float transition_progress(uint32_t elapsed, int duration);
// The full-screen colour's strength at progress `p`: a covering transition grows as p^2 (into a
// battle only after the first eighth, and then over the rest), a revealing one fades as (1-p)^2.
float transition_alpha(bool covering, bool battle_exists, float p);
// The colour: white into a battle (covering without a battle, revealing with one), black out of
// one.
SDL_Color transition_colour(bool covering, bool battle_exists);
// The map's zoom on the way into a battle: 5 times its size at the first eighth, back to 3 times
// by the first quarter, then 3.
float transition_scale(float p);
// The map's turn in radians: none until the first quarter, then five full turns clockwise (a
// negative angle) over the last three quarters.
float transition_angle(float p);

class alignas(16) Transition_Step : public trestle::Step {
public:
	// A covering transition into a battle lasts this long (no battle mode at construction).
	static constexpr int into_battle_ms = 1500;
	// Every other one.
	static constexpr int other_ms = 500;
	// The finished covering picture is held this long.
	static constexpr uint32_t hold_ms = 500;

	// `covering`: the first half of a pair. Keeps the matrices current now, to draw the map from
	// and to put back at the end.
	Transition_Step(bool covering, trestle::Task *task);
	// Puts the kept matrices back.
	~Transition_Step() override;

	// True until the duration is over. Then a covering transition presents one frame of its
	// finished colour with the overlay's front layer, holds it (`present_and_hold`), and gives the entities
	// it hid their visibility back. False then: the next half may start.
	bool run() override;
	// On the way into a battle, the map's zoom and spin for the map drawn after this pass.
	void draw_back() override;
	// The colour over everything, through the overlay's last hook (above its screen fade). The
	// first drawing of the way into a battle hides the map's entities.
	void draw_fore() override;
	void start() override;

	bool is_covering() const { return covering; }
	int get_duration() const { return duration; }
	// The progress now.
	float progress() const;

protected:
	// Presents the finished frame, which is in the back buffer, and blocks the program for `ms`;
	// tests replace it (reading the frame before it is presented).
	virtual void present_and_hold(uint32_t ms);

	bool covering;
	uint32_t start_time = 0; // engine clock
	int draw_count = 0;
	glm::mat4 saved_modelview{1.0f};
	glm::mat4 saved_projection{1.0f};
	int duration;

private:
	void restore_matrices();
	void hide_entities();
	void show_hidden_entities();

	// The entities this transition hid; given back only while they still stand on the current
	// area.
	std::vector<trestle::Map_Entity *> hidden;
	bool entities_hidden = false;
};

} // namespace bramblet
