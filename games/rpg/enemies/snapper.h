// The snapper, an enemy kind of the third cave: it bobs in the water, drawn only above the water
// line and leaving ripples as its picture dips in and out (the party members' ripple rule), and
// bites with a chomp and a splash at fixed frames. Main thread only.
#pragma once

#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"

#include <map>
#include <memory>

namespace zin::audio {
class MML;
class Sample;
} // namespace zin::audio

namespace zin::gfx {
class Sprite;
}

namespace bramblet {

class Enemy_Snapper : public Kind_Enemy {
public:
	struct Ripple_Info {
		int x;          // centre of the ripple
		int y;          // bottom of the snapper's frame when it was made
		Enemy_Snapper *owner;
	};

	// Loads its chomp and its splash (the attack's sound).
	explicit Enemy_Snapper(Battle_Game &battle);
	// Deletes its own ripples.
	~Enemy_Snapper() override;
	// Sprite "snapper", 95 hp, attack 32 and defence 32 by the difficulty, 32 gold; text 510.
	bool start() override;
	// In a water battle, a ripple whenever its picture dips into or out of the water or moves
	// sideways while touching it (the party members' rule, `Ripple_Tracker`).
	void run() override;
	// In a water battle its ripples, then the snapper only above the water line.
	void draw() override;
	zin::util::Point<int> get_turn_order_display_offset() override { return {15, -5}; }

	const Ripple_Tracker &get_ripples() const { return ripples; }
	// How many ripples of this snapper are on the water.
	int ripples_on_water() const;

	// Every snapper's ripples, the sprites owned by the map.
	static std::map<zin::gfx::Sprite *, Ripple_Info> water_ripples;
	static void static_start();
	// End callback of a ripple (`data` is its sprite): it leaves the water at the next tick.
	static void end_water_ripple(void *data);

protected:
	bool perform_turn(trestle::Battle_Game::Turn *turn) override;

private:
	void make_ripple(int bottom);

	Ripple_Tracker ripples;
	bool chomp_played = false;
	bool splash_played = false;
	std::unique_ptr<zin::audio::Sample> chomp_sample;
	std::unique_ptr<zin::audio::MML> splash_sound;
};

} // namespace bramblet
