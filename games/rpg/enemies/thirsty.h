// Thirsty, an enemy kind of the third cave: it strikes the whole party with a tsunami drawn in
// bands between the members. Main thread only.
#pragma once

#include "rpg/enemies/enemy_kit.h"

#include <cstdint>
#include <memory>

namespace zin::audio {
class MML;
}

namespace zin::gfx {
class Sprite;
}

namespace bramblet {

class Enemy_Thirsty : public Kind_Enemy {
public:
	explicit Enemy_Thirsty(Battle_Game &battle);
	~Enemy_Thirsty() override;
	// Sprite "thirsty", 400 hp, attack 42 and defence 32 by the difficulty, 105 gold.
	bool start() override;
	// A tsunami on every living member.
	trestle::Battle_Game::Turn *get_turn() override;
	// The wave sliding over the party in bands, each member standing inside it.
	void draw_fore() override;

	uint32_t get_attack_start() const { return attack_start; }

protected:
	// The tsunami.
	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override;
	void start_action(trestle::Battle_Game::Turn *turn) override;
	bool continue_action(trestle::Battle_Game::Turn *turn) override;

private:
	uint32_t attack_start = 0;
	std::unique_ptr<zin::gfx::Sprite> tsunami;
	std::unique_ptr<zin::audio::MML> tsunami_sound, splash_sound;
	bool wave_started = false;
};

} // namespace bramblet
