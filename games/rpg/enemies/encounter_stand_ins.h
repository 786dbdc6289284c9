// STAND-IN for Bramblet's encounters, which a later piece of work brings: the test battle against
// two red wasps that the exploration mode's debug key starts, and the five boss battles whose
// classes the exploration mode tells apart when a battle ends. Each is the battle screen under its
// encounter's name with no enemy placed yet: the fight is won as soon as its intro is over.
#pragma once

#include "rpg/fight/battle_game.h"

#include <string>

namespace bramblet {

// Two red wasps, on the background frames "battle_bgs/" + `background` + n + ".tga".
class Battle_2RedWasp : public Battle_Game {
public:
	Battle_2RedWasp(std::string background, int frame_delay);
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
