// The aura, an enemy kind of the third cave: it glows (a ring and a turning hexagon composed in
// two shared 128 x 128 images), hums while any aura exists, and sends a ball at each of one to
// three members; the balls burst on the game clock, drawn or not. Main thread only.
#pragma once

#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zin::audio {
class MML;
class Sample;
} // namespace zin::audio

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace bramblet {

class Enemy_Aura : public Kind_Enemy {
public:
	// The two images the glow is composed in, shared by the auras whose device is in place.
	struct Glow_Images {
		Glow_Images();
		~Glow_Images();
		std::unique_ptr<zin::gfx::Image> work1, work2;
	};

	// The first aura loads the hum and plays it looping; every aura takes its share of the glow
	// images (`found_device`).
	explicit Enemy_Aura(Battle_Game &battle);
	// Gives up its share of the images; the last aura ends the hum.
	~Enemy_Aura() override;
	// Sprite "aura", 180 hp, attack 40 and defence 36 by the difficulty, 52 gold, a shadow.
	bool start() override;
	// The shadow, then its glow behind it.
	void draw_back() override;
	// The aura, then its balls with their glows (drawing only: the balls burst on the game clock).
	void draw() override;
	void lost_device() override;
	void found_device() override;
	// One ball at each of one to three distinct members.
	trestle::Battle_Game::Turn *get_turn() override;

	const Glow &get_main_glow() const { return main_glow; }
	bool is_damage_dealt() const { return damage_dealt; }
	int get_attack_length() const { return attack_length; }
	uint32_t get_attack_start() const { return attack_start; }

	static void static_start();
	static Class_Wide<zin::audio::MML> hum;
	static Class_Wide<Glow_Images> glow_images;

protected:
	// The balls.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;
	void abandon_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void burst(trestle::Battle_Game::Turn *turn);
	void draw_glow(float alpha, const Glow &glow, zin::util::Point<float> centre);

	Glow main_glow;
	uint32_t attack_start = 0;
	int attack_length = 0;
	std::unique_ptr<zin::gfx::Sprite> ball;
	bool balls_active = false;
	std::vector<Glow> ball_glows;
	Glow_Range ball_range{};
	// The targets of the balls in flight, kept apart from the turn, which the battle may delete first.
	std::vector<trestle::Battle_Entity *> ball_targets;
	Class_Wide<zin::audio::MML>::Share hum_share;
	std::optional<Class_Wide<Glow_Images>::Share> images; // while the device is in place
	bool damage_dealt = false;
	std::unique_ptr<zin::audio::Sample> appear_sample;
	std::unique_ptr<zin::audio::MML> hit_sound;
	bool appear_played = false;
};

} // namespace bramblet
