// The pinned bosses' defeat (see pinned_boss.h).
#include "rpg/enemies/pinned_boss.h"

#include "rpg/fight/battle_enemy.h"
#include "rpg/fight/battle_game.h"

#include "content/sprite.h"
#include "rpg_framework/stats.h"

namespace bramblet {

// Turns a fatal blow into a lasting defeat: hit points jump to `pinned_hp`, the mark `is_pinned`
// tests, and `chilly_dead` follows the given animation with "dead".
bool pin_if_killed(Battle_Enemy *boss, int damage, const char *animation)
{
	trestle::Base_Stats *stats = boss->get_stats();
	// A blow equal to the remaining points is fatal: with 50 left, 50 pins and 49 does not.
	if (stats == nullptr || damage < stats->hp) {
		return false;
	}
	stats->hp = pinned_hp;
	if (zin::gfx::Sprite *s = boss->get_sprite()) {
		s->set_animation(animation, chilly_dead, boss);
	}
	boss->get_battle().drop_entity_turns(boss);
	return true;
}

bool is_pinned(Battle_Enemy *boss)
{
	return boss->get_stats() != nullptr && boss->get_stats()->hp > pinned_hp - 1;
}

void chilly_dead(void *data)
{
	if (auto *boss = static_cast<Battle_Enemy *>(data)) {
		if (zin::gfx::Sprite *s = boss->get_sprite()) {
			s->set_animation("dead");
		}
	}
}

} // namespace bramblet
