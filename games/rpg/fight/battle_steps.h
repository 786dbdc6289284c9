// Three small steps of battles: `Start_Battle_Step`, with which a scene starts a scripted battle;
// `Hit_Step`, the "hit" flash over a fighter that takes damage; and `Multi_Step`, the banner that
// grows and fades when the party's combo multiplier rises a level. Main thread only.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"

#include <cstdint>

namespace zin::gfx {
class Sprite;
}

namespace trestle {
class Battle_Entity;
class Battle_Game;
} // namespace trestle

namespace bramblet {

class Start_Battle_Step : public trestle::Step {
public:
	// `battle` is owned until the step runs; then it registers itself when its transition in has
	// covered the screen.
	Start_Battle_Step(trestle::Battle_Game *battle, trestle::Task *task);
	// A battle never started (the scene was thrown away first) is deleted.
	~Start_Battle_Step() override;

	// Starts the battle's transition in, signals done and ends.
	bool run() override;

private:
	trestle::Battle_Game *battle;
};

// Where the hit picture's top-left goes: centred on the fighter's opaque pixels (`top_left` to
// `bottom_right` of its current frame, drawn at `fighter`), 2 pixels lower; a mirrored fighter
// puts the centre at the other side of a `screen_w` wide screen. The picture itself is never
// mirrored. Halves are truncated.
zin::util::Point<float> hit_position(zin::util::Point<float> fighter, zin::util::Point<int> top_left,
	zin::util::Point<int> bottom_right, bool mirrored, int screen_w, zin::util::Size<int> hit_size);

class Hit_Step : public trestle::Step {
public:
	// `fighter` is not owned and must outlive the step; `unused` has no effect.
	Hit_Step(trestle::Battle_Entity *fighter, int unused, trestle::Task *task);
	~Hit_Step() override;

	// Starts the "hit" animation, whose end ends the step.
	void start() override;
	// After the animation: signals done and ends.
	bool run() override;
	// The picture over the fighter, in the battle's main pass.
	void draw() override;
	// Ends the step at its next run.
	void set_done() { done = true; }

	zin::util::Point<float> get_position() const { return position; }

private:
	static void animation_ended(void *data);

	trestle::Battle_Entity *fighter;
	zin::gfx::Sprite *sprite; // owned
	bool done = false;
	zin::util::Point<float> position;
};

// The banner's size factor at game-clock `ms` into its life: from 0.5 it grows by 0.75, 1 or
// 1.5 (levels 1, 2, 3) over 1500 ms; other levels don't grow.
float multi_banner_scale(int level, uint32_t ms);
// Its strength: 1 - m^2 with m = min(1, ms / 1500).
float multi_banner_alpha(uint32_t ms);

class Multi_Step : public trestle::Step {
public:
	static constexpr uint32_t life_ms = 1500;

	// `level` 1, 2 or 3: the banner says text 393, 394 or 395.
	Multi_Step(int level, trestle::Task *task);

	void start() override;
	// True for 1500 ms of game clock.
	bool run() override;
	// Every frame in the task's front pass: the text outlined in the level's colour in the work
	// image, then stretched onto the screen below the party's small portraits.
	void draw_fore() override;

	int get_level() const { return level; }

private:
	uint32_t start_time = 0;
	int level;
};

} // namespace bramblet
