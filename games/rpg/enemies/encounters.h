// Bramblet's thirty encounters: each a battle screen that fixes its backdrop, its music and boss
// status, the enemies it places and where (from the encounters' table, encounter_table.h), the
// prize of a won boss battle and what may be found after an ordinary one. The octopus's, Chilly's
// and Bumper's fights end by their own rule, because those bosses can't be killed the ordinary way.
// Area scripts make them with `new` and hand them to the framework, which starts, runs and deletes
// them. Main thread only.
#pragma once

#include "rpg/enemies/encounter_table.h"
#include "rpg/fight/battle_game.h"

#include <string>
#include <vector>

namespace zin::gfx {
class Image;
}

namespace bramblet {

// A new enemy of `kind` (the table's kind names) for `battle`, not started; null for a kind this
// game doesn't have.
Battle_Enemy *make_enemy(const std::string &kind, Battle_Game &battle);

// The battle of one entry of the encounters' table.
class Encounter_Battle : public Battle_Game {
public:
	// The entry named `name` (it must be in the table); `background` and `frame_time` are the
	// area's choice for the encounters that take one, and ignored by the others.
	Encounter_Battle(const std::string &name, std::string background = "", int frame_time = 0);

	// The battle screen's start, then the enemies in the table's order, started, placed and paying
	// their gold. A kind that can't be made (logged) leaves the battle unstarted: false.
	bool start() override;
	// An ordinary encounter draws for its loot; a boss gives its belt.
	trestle::Object get_found_object() override;

	const Encounter &get_encounter() const { return encounter; }

protected:
	// The boss fights that end by their own rule: the fight is done, the screens close, the window
	// and both sides' numbers hide, every member standing strikes the victory pose and the victory
	// music plays.
	void declare_victory();

	const Encounter &encounter;
};

class Battle_2Puddle : public Encounter_Battle {
public:
	Battle_2Puddle() : Encounter_Battle("Battle_2Puddle") {}
};
class Battle_1Wrath1Puddle : public Encounter_Battle {
public:
	Battle_1Wrath1Puddle() : Encounter_Battle("Battle_1Wrath1Puddle") {}
};
class Battle_2Wrath : public Encounter_Battle {
public:
	Battle_2Wrath() : Encounter_Battle("Battle_2Wrath") {}
};
class Battle_1Coinman1Puddle : public Encounter_Battle {
public:
	Battle_1Coinman1Puddle() : Encounter_Battle("Battle_1Coinman1Puddle") {}
};
class Battle_2Coinman : public Encounter_Battle {
public:
	Battle_2Coinman() : Encounter_Battle("Battle_2Coinman") {}
};
class Battle_3Unicorn : public Encounter_Battle {
public:
	Battle_3Unicorn() : Encounter_Battle("Battle_3Unicorn") {}
};

// The master's tutorial: puts two of item 1 into the inventory, and losing it is no game over.
class Battle_Sensei1 : public Encounter_Battle {
public:
	Battle_Sensei1();
	// The victory's achievement, then the prize.
	trestle::Object get_found_object() override;
};

// The octopus and its eight tentacles, in the dark: won when the last tentacle dies.
class Battle_Octo : public Encounter_Battle {
public:
	Battle_Octo();
	~Battle_Octo() override;

	bool start() override;
	// The victory's two achievements, then the prize.
	trestle::Object get_found_object() override;
	// Once the tentacles are gone, the victory; the darkness drifts every tick.
	bool run() override;
	void lost_device() override;
	void found_device() override;

	std::vector<trestle::Battle_Enemy *> get_tentacles() const { return tentacles; }
	void set_tentacles(std::vector<trestle::Battle_Enemy *> list) { tentacles = std::move(list); }
	// Removes the first entry that is `tentacle`.
	void delete_tentacle(trestle::Battle_Enemy *tentacle);

private:
	void make_darkness();
	void free_darkness();

	std::vector<trestle::Battle_Enemy *> tentacles; // the battle owns them
};

class Battle_3FlameFrog : public Encounter_Battle {
public:
	Battle_3FlameFrog(std::string background, int frame_time) :
		Encounter_Battle("Battle_3FlameFrog", std::move(background), frame_time)
	{
	}
};
class Battle_2Bot : public Encounter_Battle {
public:
	Battle_2Bot(std::string background, int frame_time) :
		Encounter_Battle("Battle_2Bot", std::move(background), frame_time)
	{
	}
};
class Battle_1FlameFrog1Bot : public Encounter_Battle {
public:
	Battle_1FlameFrog1Bot(std::string background, int frame_time) :
		Encounter_Battle("Battle_1FlameFrog1Bot", std::move(background), frame_time)
	{
	}
};
class Battle_3Goblin : public Encounter_Battle {
public:
	Battle_3Goblin(std::string background, int frame_time) :
		Encounter_Battle("Battle_3Goblin", std::move(background), frame_time)
	{
	}
};
class Battle_4Goblin : public Encounter_Battle {
public:
	Battle_4Goblin(std::string background, int frame_time) :
		Encounter_Battle("Battle_4Goblin", std::move(background), frame_time)
	{
	}
};
class Battle_2RedWasp : public Encounter_Battle {
public:
	Battle_2RedWasp(std::string background, int frame_time) :
		Encounter_Battle("Battle_2RedWasp", std::move(background), frame_time)
	{
	}
};
class Battle_1RedWasp2Goblin : public Encounter_Battle {
public:
	Battle_1RedWasp2Goblin(std::string background, int frame_time) :
		Encounter_Battle("Battle_1RedWasp2Goblin", std::move(background), frame_time)
	{
	}
};

// Chilly's and Bumper's fights end once the boss is the only one left and has marked its defeat
// with hit points above 999,999.
class Pinned_Boss_Battle : public Encounter_Battle {
public:
	using Encounter_Battle::Encounter_Battle;
	bool run() override;
};

class Battle_Chilly : public Pinned_Boss_Battle {
public:
	Battle_Chilly() : Pinned_Boss_Battle("Battle_Chilly") {}
};

class Battle_6Snapper : public Encounter_Battle {
public:
	Battle_6Snapper() : Encounter_Battle("Battle_6Snapper") {}
};
class Battle_4Snapper : public Encounter_Battle {
public:
	Battle_4Snapper() : Encounter_Battle("Battle_4Snapper") {}
};
class Battle_1Aura2Snapper : public Encounter_Battle {
public:
	Battle_1Aura2Snapper() : Encounter_Battle("Battle_1Aura2Snapper") {}
};
class Battle_1Thirsty : public Encounter_Battle {
public:
	Battle_1Thirsty() : Encounter_Battle("Battle_1Thirsty") {}
};
class Battle_2Aura : public Encounter_Battle {
public:
	Battle_2Aura(std::string background, int frame_time) :
		Encounter_Battle("Battle_2Aura", std::move(background), frame_time)
	{
	}
};
class Battle_3Bone : public Encounter_Battle {
public:
	Battle_3Bone() : Encounter_Battle("Battle_3Bone") {}
};
class Battle_2Bone : public Encounter_Battle {
public:
	Battle_2Bone() : Encounter_Battle("Battle_2Bone") {}
};
class Battle_1Clone2Bone : public Encounter_Battle {
public:
	Battle_1Clone2Bone() : Encounter_Battle("Battle_1Clone2Bone") {}
};
class Battle_1Aura1Bone : public Encounter_Battle {
public:
	Battle_1Aura1Bone() : Encounter_Battle("Battle_1Aura1Bone") {}
};
class Battle_1CutiePie1Bone : public Encounter_Battle {
public:
	Battle_1CutiePie1Bone() : Encounter_Battle("Battle_1CutiePie1Bone") {}
};
class Battle_2CutiePie : public Encounter_Battle {
public:
	Battle_2CutiePie() : Encounter_Battle("Battle_2CutiePie") {}
};
class Battle_1CutiePie1Clone : public Encounter_Battle {
public:
	Battle_1CutiePie1Clone() : Encounter_Battle("Battle_1CutiePie1Clone") {}
};

class Battle_Bumper : public Pinned_Boss_Battle {
public:
	Battle_Bumper() : Pinned_Boss_Battle("Battle_Bumper") {}
};

class Battle_BigTuna : public Encounter_Battle {
public:
	Battle_BigTuna() : Encounter_Battle("Battle_BigTuna") {}
};

// A new encounter of class `name`, made as an area makes it (`background` and `frame_time` for
// those that take them); null for a name that is no encounter.
Encounter_Battle *make_encounter(const std::string &name, const std::string &background = "", int frame_time = 0);

} // namespace bramblet
