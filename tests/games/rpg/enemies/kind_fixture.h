// The harness of the enemy kinds' tests, on the battle harness: an encounter begun without the
// first sneak attack's pause, the first enemy of a kind, the party kept standing and its hit
// points summed, the running battle's systems counted and its dialogues read away.
#pragma once

#include "games/rpg/support/fight/battle_fixture.h"

#include "rpg/enemies/encounters.h"

namespace battle_test {

using bramblet::Encounter_Battle;

class Kind_Suite : public Battle_Suite {
protected:
	Encounter_Battle *begin_encounter(Encounter_Battle *encounter)
	{
		// A sneak attack (one in twelve) still plays out here, but without its first-time pause,
		// which would stop the clock.
		game()->saw_sneak = true;
		return begin_battle(encounter);
	}
	template <class Kind> Kind *first_of() const
	{
		for (trestle::Battle_Enemy *enemy : enemies()) {
			if (auto *kind = dynamic_cast<Kind *>(enemy)) {
				return kind;
			}
		}
		return nullptr;
	}
	// Every member back to full health (long fights in tests outlast the party).
	void heal_party()
	{
		for (trestle::Battle_Player *player : party()) {
			player->get_stats()->hp = player->get_stats()->fixed.max_hp;
		}
	}
	int party_hp() const
	{
		int hp = 0;
		for (trestle::Battle_Player *player : party()) {
			hp += player->get_stats()->hp;
		}
		return hp;
	}
	size_t systems() const { return battle()->get_systems().size(); }
	void close_dialogues()
	{
		for (int i = 0; i < 60 && !dialogues(battle()).empty(); i++) {
			confirm();
			run_for(120);
		}
	}
};

} // namespace battle_test
