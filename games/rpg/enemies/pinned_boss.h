// What the bosses of the second and third caves share, who cannot be killed: a blow that would
// kill one pins its hit points at 1,000,000 and shows it defeated, and the encounter ends the fight
// once it stands alone so (`Pinned_Boss_Battle`). Main thread only.
#pragma once

namespace bramblet {

class Battle_Enemy;

// The hit points of a defeated boss.
constexpr int pinned_hp = 1000000;

// A defeat that pins a boss: answers whether `damage` would kill `boss`, and pins it then (its
// sprite shows `animation`, then "dead"; its turns are dropped).
bool pin_if_killed(Battle_Enemy *boss, int damage, const char *animation);
// Whether `boss` has been pinned.
bool is_pinned(Battle_Enemy *boss);

// Sprite end callback of a boss's defeat: shows "dead". `data` is the boss.
void chilly_dead(void *data);

} // namespace bramblet
