// The unicorn, a first-cave enemy whose single attack is dressed with a rainbow: while its attack
// animation plays, an arc of rainbow images grows from its horn to the target's feet, fading in
// and out, with a cluster of twinkling six-pointed stars at the arc's start and one riding its
// head. The star clusters come from a private generator with a fixed seed, so every cluster has
// the same twelve stars and the game's shared random sequence is left alone. Main thread only.
#pragma once

#include "rpg/enemies/scripted_enemy.h"

#include "core/geometry.h"

#include <SDL2/SDL_pixels.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zin::audio {
class MML;
}
namespace zin::gfx {
class Image;
}

namespace bramblet {

class Enemy_Unicorn : public Scripted_Enemy {
public:
	struct Tri {
		float x = 0, y = 0; // offset from the cluster's point, -4..4 and -9..9
		float scale = 1;    // 1 to 3
		int scale_dir = 1;
		float angle = 0;
		int angle_dir = 1;
		SDL_Color colour{255, 255, 255, 255};
	};
	// The arc from start to end: its circle, the angles it runs between and how it is flattened.
	struct Arc {
		float cx = 0, cy = 0, r = 0;
		float theta0 = 0, theta1 = 0;
		float k = 0;
		bool start_above = true; // the start is level with or above the end
		// The vertical scale at `theta`.
		float scale_at(float theta) const;
	};

	// The first unicorn loads "misc/rainbow.tga"; loads "sfx/rainbow.mml", its attack sound.
	explicit Enemy_Unicorn(Battle_Game &battle);
	// The last unicorn frees the rainbow.
	~Enemy_Unicorn() override;
	bool start() override;
	void draw_fore() override;

	// The twelve stars of a cluster, from the private generator seeded with 0.
	static void init_tris(std::vector<Tri> &cluster);
	// One tick of twinkling: scale between 1 and 3, turning.
	static void update_tris(std::vector<Tri> &cluster);
	// The circle through `s` and `e` (bounded search).
	static Arc fit_arc(zin::util::Point<float> s, zin::util::Point<float> e);
	// The rainbow's fade at `ms` after the attack began, and how far the arc has grown (0 to 1).
	static float alpha_at(uint32_t ms);
	static float progress_at(uint32_t ms);

	bool is_rainbow_active() const { return rainbow_active; }
	const std::vector<Tri> &get_start_stars() const { return start_stars; }
	const std::vector<Tri> &get_head_stars() const { return head_stars; }

	// "misc/rainbow.tga", shared by the unicorns alive.
	static Class_Wide<zin::gfx::Image> rainbow;
	static void static_start();

protected:
	// Its attack, under the rainbow.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void draw_tris(const std::vector<Tri> &cluster, zin::util::Point<float> p, float a0, float alpha);

	uint32_t attack_start = 0;
	bool rainbow_active = false;
	trestle::Battle_Entity *rainbow_target = nullptr;
	std::vector<Tri> start_stars;
	std::vector<Tri> head_stars;
	std::unique_ptr<zin::audio::MML> rainbow_sound;
	Class_Wide<zin::gfx::Image>::Share rainbow_share;
};

} // namespace bramblet
