// The scripted kinds' shared pieces (see scripted_enemy.h).
#include "rpg/enemies/scripted_enemy.h"

#include "rpg/fight/battle_game.h"

#include "rpg_framework/globals.h"

namespace bramblet {

// These are small shared pieces for the scripted kinds: the shadow settings, a clock test, a bare
// action turn and a list of the members still standing.
void Scripted_Enemy::shadow_under(zin::util::Size<int> size)
{
	draw_shadow = true;
	shadow_size = size;
	auto_shadow_pos = true;
}

bool clock_reached(uint32_t time)
{
	// The signed difference keeps the answer right when the 32-bit clock wraps: time 0xFFFFFFF0
	// against ticks 0x10 gives 32, so it counts as reached.
	return int32_t(trestle::Globals::get_ticks() - time) >= 0;
}

trestle::Battle_Game::Turn *new_action_turn(trestle::Battle_Entity *actor, const std::string &name)
{
	auto *turn = new trestle::Battle_Game::Turn();
	turn->actor = actor;
	turn->type = trestle::Battle_Game::TURN_ACTION;
	turn->name = name;
	return turn;
}

std::vector<trestle::Battle_Player *> standing_members(const Battle_Game &battle)
{
	std::vector<trestle::Battle_Player *> standing;
	for (trestle::Battle_Player *player : battle.get_players()) {
		if (player->get_stats() != nullptr && player->get_stats()->hp > 0) {
			standing.push_back(player);
		}
	}
	return standing;
}

} // namespace bramblet
