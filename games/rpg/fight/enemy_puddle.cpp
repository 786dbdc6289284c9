// The puddle (see enemy_puddle.h).
#include "rpg/fight/fight_services.h"
#include "rpg/fight/enemy_puddle.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/difficulty.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/text_ids.h"

#include "content/sprite.h"
#include "rpg_framework/globals.h"

namespace bramblet {

namespace {

// Sets up a plain enemy as data and leaves its turns to `Battle_Enemy`. The constructor passes on
// only the name and the two turn times; sprite, stats, gold and attack text exist once `start` has
// run.
constexpr int text_splash = 182;

} // namespace

Enemy_Puddle::Enemy_Puddle(Battle_Game &battle) : Battle_Enemy(battle, game_text(text_puddle), 3000, 6000) {}

bool Enemy_Puddle::start()
{
	sprite = new zin::gfx::Sprite("puddle");
	Globals::Instance *game = running_game();
	// Without a running game the scaling still needs a value, so difficulty 1 is used.
	const int difficulty = game != nullptr ? game->difficulty : 1;
	stats = new trestle::Base_Stats();
	// Maximum and current hit points are set alike so it enters at full health; difficulty changes
	// neither these nor the gold.
	stats->fixed.max_hp = 50;
	stats->hp = 50;
	stats->fixed.attack = scaled_stat(28, enemy_attack_mul(difficulty));
	stats->fixed.defence = scaled_stat(10, enemy_defence_mul(difficulty));
	stats->fixed.set_extra(0, 20);
	stats->set_name(name);
	gold = 20;
	attack_names.push_back(game_text(text_splash));
	return true;
}

} // namespace bramblet
