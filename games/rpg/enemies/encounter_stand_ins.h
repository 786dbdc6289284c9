// STAND-IN for Bramblet's encounters, which a later piece of work brings: the test battle against
// two red wasps that the exploration mode's debug key starts, the first cave's random battles, and
// the five boss battles whose classes the exploration mode tells apart when a battle ends. Each is
// the battle screen's stand-in (it ends at once) under its encounter's name.
#pragma once

#include "rpg/fight/battle_stand_in.h"

#include <string>

namespace bramblet {

// Two red wasps, on the background frames "battle_bgs/" + `background` + n + ".tga".
class Battle_2RedWasp : public Battle_Game {
public:
	Battle_2RedWasp(std::string background, int frame_delay);
};

// The first cave's random battles, on the backdrop "cave1-": two puddles; three unicorns; two
// coinmen; a coinman and a puddle; two wraths; a wrath and a puddle.
class Battle_2Puddle : public Battle_Game {
public:
	Battle_2Puddle();
};
class Battle_3Unicorn : public Battle_Game {
public:
	Battle_3Unicorn();
};
class Battle_2Coinman : public Battle_Game {
public:
	Battle_2Coinman();
};
class Battle_1Coinman1Puddle : public Battle_Game {
public:
	Battle_1Coinman1Puddle();
};
class Battle_2Wrath : public Battle_Game {
public:
	Battle_2Wrath();
};
class Battle_1Wrath1Puddle : public Battle_Game {
public:
	Battle_1Wrath1Puddle();
};

// The master's tutorial battle in the first cave.
class Battle_Sensei1 : public Battle_Game {
public:
	Battle_Sensei1();
};

// The first boss, the octopus.
class Battle_Octo : public Battle_Game {
public:
	Battle_Octo();
};

// The second boss.
class Battle_Chilly : public Battle_Game {
public:
	Battle_Chilly();
};

// The third boss.
class Battle_Bumper : public Battle_Game {
public:
	Battle_Bumper();
};

// The final boss.
class Battle_BigTuna : public Battle_Game {
public:
	Battle_BigTuna();
};

} // namespace bramblet
