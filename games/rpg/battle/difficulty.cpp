// The difficulty factor tables (see difficulty.h).
#include "rpg/battle/difficulty.h"

namespace bramblet {

namespace {

// Picks one of three constants by difficulty for the four factor functions, each of which passes
// its own row; a difficulty outside 0 to 2 gives 1.0, so whatever the caller multiplies stays as
// it was.
float by_difficulty(int difficulty, float easy, float normal, float hard)
{
	switch (difficulty) {
		case 0: return easy;
		case 1: return normal;
		case 2: return hard;
		default: return 1.0f;
	}
}

} // namespace

float enemy_speed_mul(int difficulty)
{
	return by_difficulty(difficulty, 1.2f, 1.1f, 1.0f);
}

float enemy_attack_mul(int difficulty)
{
	return by_difficulty(difficulty, 0.9f, 1.0f, 1.1f);
}

float enemy_defence_mul(int difficulty)
{
	return by_difficulty(difficulty, 0.9f, 1.0f, 1.1f);
}

float combo_timing_mul(int difficulty)
{
	return by_difficulty(difficulty, 3.0f, 1.0f, 0.8f);
}

} // namespace bramblet
