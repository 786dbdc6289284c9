// The encounters' stand-ins (see encounter_stand_ins.h).
#include "rpg/enemies/encounter_stand_ins.h"

namespace bramblet {

// Gives each encounter class its backdrop prefix and frame time by passing both to the Battle_Game
// constructor, and adds nothing of its own; the red wasp battle takes the two values from its
// caller, while the others fix the prefix here and pass a frame time of 0.
Battle_2RedWasp::Battle_2RedWasp(std::string background, int frame_delay) :
	Battle_Game(std::move(background), frame_delay)
{
}

Battle_2Puddle::Battle_2Puddle() : Battle_Game("cave1-", 0) {}
Battle_3Unicorn::Battle_3Unicorn() : Battle_Game("cave1-", 0) {}
Battle_2Coinman::Battle_2Coinman() : Battle_Game("cave1-", 0) {}
Battle_1Coinman1Puddle::Battle_1Coinman1Puddle() : Battle_Game("cave1-", 0) {}
Battle_2Wrath::Battle_2Wrath() : Battle_Game("cave1-", 0) {}
Battle_1Wrath1Puddle::Battle_1Wrath1Puddle() : Battle_Game("cave1-", 0) {}
Battle_Sensei1::Battle_Sensei1() : Battle_Game("cave1-", 0) {}

Battle_Octo::Battle_Octo() : Battle_Game("cave1-", 0) {}

Battle_Chilly::Battle_Chilly() : Battle_Game("cave2-", 0) {}

Battle_Bumper::Battle_Bumper() : Battle_Game("cave3-", 0) {}

Battle_BigTuna::Battle_BigTuna() : Battle_Game("end-", 0) {}

} // namespace bramblet
