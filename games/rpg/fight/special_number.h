// The one path by which a blow or a heal reaches a fighter in battle: `add_special_number` varies
// an attack (spread, critical, dodge; the rules are in rpg/battle/battle_numbers.h), applies it
// through the target's `take_hit`, plays the hit or dodge sound and shows the amount as a floating
// number with a hit effect. Also the end of a dodge animation and the cancelling of the floating
// numbers of a game mode, and where a party member's numbers stand clear of the other members.
// Main thread only.
#pragma once

#include "rpg/battle/battle_numbers.h"

#include "core/geometry.h"

#include <vector>

namespace trestle {
class Battle_Entity;
class Battle_Player;
class Game;
} // namespace trestle

namespace bramblet {

class Battle_Game;
class Random_Source;

// Applies `amount` to `target` from `attacker` in `battle` and shows it there; an `attack` may be
// varied, critical or dodged, anything else is applied unchanged. With `sound` the hit or dodge
// sound plays (the red wasp's dodge is always heard and shown). Answers whether the blow was
// dodged. For a target that is not in the battle, or an attacker that has left it (a blow from a
// fighter already gone strikes nothing), nothing happens and the answer is false. A null attacker
// stands for the battle itself (no extra stats).
bool add_special_number(Battle_Game &battle, trestle::Battle_Entity *attacker, trestle::Battle_Entity *target,
	int amount, bool attack, bool sound);
// The same with the rolls drawn from `random`.
bool add_special_number(Battle_Game &battle, trestle::Battle_Entity *attacker, trestle::Battle_Entity *target,
	int amount, bool attack, bool sound, Random_Source &random);

// The end of a "dodge" animation; `data` is the fighter. Back to "idle" when it still dodges.
void dodge_callback(void *data);

// Ends every floating number of `mode` (may be null).
void cancel_all_special_numbers(trestle::Game *mode);

// The opaque boxes of `battle`'s party members other than `member`, unmirrored: where each one's
// current picture stands.
std::vector<zin::util::Rectangle<int>> other_members_pictures(const Battle_Game &battle,
	const trestle::Battle_Entity *member);
// Where a floating number `text_w` wide stands beside `battle`'s party member `member`: left of it
// as `party_number_place` has it, or on its other side where on the left it would cover another
// member at any height it rises through (`party_number_x`); mirrored in a sneak attack.
Number_Place member_number_place(const Battle_Game &battle, trestle::Battle_Player *member, int text_w);

} // namespace bramblet
