// The framework's party member in battle (see battle_entity.h): bound to a slot of the running
// game's party, hit with rumble and shake, and placed by its slot.
#include "rpg_framework/battle_entity.h"

#include "content/sprite.h"
#include "core/error.h"
#include "plinth/plinth.h"
#include "gfx/present.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/services.h"

namespace trestle {

namespace {

// Binds a fighter to one slot of the running game's party. The constructor looks the slot up,
// which throws when there is no game or no such member, and points the fighter's stats and sprite
// at that member's own instead of copying them. Those pointers reach into the game's player list,
// so its elements must stay in place while the fighter lives. A hit goes through the base class
// first, and the hit points left then choose the feedback.
Player_Stats *party_member(int index)
{
	Globals::Instance *game = globals ? globals->instance : nullptr;
	if (game == nullptr || index < 0 || index >= int(game->players.size())) {
		throw zin::util::Error("No party member " + std::to_string(index) + " for the battle");
	}
	return &game->players[size_t(index)];
}

} // namespace

zin::util::Point<float> party_draw_pos(int index, int party_size, int tile, zin::util::Size<int> screen)
{
	const float w = float(screen.w);
	const float h = float(screen.h);
	const float t = float(tile);
	// The last slot stands furthest right and each earlier one a tile further left: with a 320
	// wide screen, tiles of 16 and three members, slot 0 gets x 240 and slot 2 gets 272.
	const int x = int(w - w * 0.05f - 2.0f * t - float(party_size - 1 - index) * t);
	int y = int(float(index * (tile + tile / 8)) + h * 0.05f);
	y = int(float(y) + (party_size > 2 ? 1.5f * t : 2.0f * t));
	return {float(x), float(y)};
}

Battle_Player::Battle_Player(std::string name, int index)
	: Battle_Entity(PLAYER, std::move(name)), index(index), player_stats(party_member(index))
{
	stats = &player_stats->base;
	sprite = player_stats->sprite;
	if (sprite) {
		sprite->set_animation(stats->hp < 1 ? "dead" : "stand_w");
	}
}

bool Battle_Player::start()
{
	return Battle_Entity::start();
}

void Battle_Player::draw_fore() {}

bool Battle_Player::is_dead()
{
	return stats->hp < 1;
}

bool Battle_Player::take_hit(Battle_Entity *attacker, int damage)
{
	// The base class must handle the hit first, because the test below reads the hit points it
	// leaves.
	const bool killed = Battle_Entity::take_hit(attacker, damage);
	if (stats->hp < 1) {
		rumble(1000);
		zin::gfx::screen_shake(1.0f, 500);
		if (sprite) {
			sprite->set_animation("dead");
		}
	}
	else {
		rumble(333);
	}
	return killed;
}

zin::util::Point<float> Battle_Player::get_draw_pos()
{
	// Without a running game the fighter counts as the last of its party, which makes the sideways
	// shift 0.
	const int party_size = globals && globals->instance ? int(globals->instance->players.size()) : index + 1;
	return party_draw_pos(index, party_size, zin::plinth::tile_size, zin::plinth::screen_size);
}

} // namespace trestle
