// The enemy kinds that need little beyond the enemy base's plain turns: the octopus's tentacles
// (each reports its death to the octopus's encounter) and the octopus itself (it never acts; the
// fight is won by its tentacles), the bot and the red wasp (a looping sound while one of their kind
// is present; the wasp dodges one blow in four), the two bone kinds, the kiddie, and the clone,
// which copies one of three party members with that member's picture and three of its moves. Each
// loads its sprite and stats in `start`, with attack and defence scaled by the difficulty. Main
// thread only.
#pragma once

#include "rpg/enemies/enemy_kit.h"

#include <memory>
#include <string>

namespace zin::audio {
class MML;
class Sample;
} // namespace zin::audio

namespace bramblet {

// The numbers of one plain kind.
struct Enemy_Numbers {
	int hp;
	int attack, defence; // before the difficulty's factors
	int extra0;
	int gold;
	const char *sprite;
	int attack_text; // 0: none
};

// A kind with plain turns made from `Enemy_Numbers`.
class Plain_Enemy : public Kind_Enemy {
public:
	Plain_Enemy(Battle_Game &battle, int name_text, int min_delay, int max_delay, const Enemy_Numbers &numbers);
	// The sprite, the stats, the gold and the attack text. Throws the sprite's load errors.
	bool start() override;

protected:
	Enemy_Numbers numbers;
};

class Enemy_Tentacle : public Plain_Enemy {
public:
	explicit Enemy_Tentacle(Battle_Game &battle);
	// The base's hit; a tentacle left without hit points leaves the octopus's list at once.
	bool take_hit(trestle::Battle_Entity *attacker, int damage) override;
};

class Enemy_Octo : public Plain_Enemy {
public:
	explicit Enemy_Octo(Battle_Game &battle);
	// It never acts.
	trestle::Battle_Game::Turn *get_turn() override { return nullptr; }

protected:
	bool perform_turn(trestle::Battle_Game::Turn *) override { return false; }
};

class Enemy_Bot : public Plain_Enemy {
public:
	// The first bot loads the class-wide loop "sfx/bot.mml"; every bot starts it looping.
	explicit Enemy_Bot(Battle_Game &battle);
	// The last bot frees the loop.
	~Enemy_Bot() override;
	// Its own attack sound "sfx/machine_gun.mml", and a shadow.
	bool start() override;
	// The base's hit; once no living enemy is a bot, the loop stops.
	bool take_hit(trestle::Battle_Entity *attacker, int damage) override;

	static void static_start();

	// The loop "sfx/bot.mml", shared by the bots alive.
	static Class_Wide<zin::audio::MML> bot;

private:
	Class_Wide<zin::audio::MML>::Share loop;
	std::unique_ptr<zin::audio::MML> attack_sound;
};

class Enemy_Red_Wasp : public Plain_Enemy {
public:
	// The first wasp loads the class-wide loop "sfx/red_wasp.mml"; every wasp starts it looping
	// at volume 0.2.
	explicit Enemy_Red_Wasp(Battle_Game &battle);
	~Enemy_Red_Wasp() override;
	bool start() override;
	bool dodges_often() const override { return true; }

	static void static_start();

	// The loop "sfx/red_wasp.mml", shared by the wasps alive.
	static Class_Wide<zin::audio::MML> red_wasp;

private:
	Class_Wide<zin::audio::MML>::Share loop;
};

// One of the two bone kinds, each with its own attack sound ("sfx/bone1.mml", "sfx/bone2.mml").
class Enemy_Bone : public Plain_Enemy {
public:
	Enemy_Bone(Battle_Game &battle, int which);
	~Enemy_Bone() override;
	bool start() override;

private:
	int which;
	std::unique_ptr<zin::audio::MML> attack_sound;
};

class Enemy_Bone1 : public Enemy_Bone {
public:
	explicit Enemy_Bone1(Battle_Game &battle) : Enemy_Bone(battle, 1) {}
};

class Enemy_Bone2 : public Enemy_Bone {
public:
	explicit Enemy_Bone2(Battle_Game &battle) : Enemy_Bone(battle, 2) {}
};

class Enemy_Kiddie : public Plain_Enemy {
public:
	// The first kiddie loads the class-wide "pop.flac", its attack sound.
	explicit Enemy_Kiddie(Battle_Game &battle);
	~Enemy_Kiddie() override;
	bool start() override;

	// "pop.flac", shared by the kiddies alive.
	static Class_Wide<zin::audio::Sample> pop_sfx;

private:
	Class_Wide<zin::audio::Sample>::Share pop;
};

class Enemy_Clone : public Plain_Enemy {
public:
	explicit Enemy_Clone(Battle_Game &battle);
	// Copies party member `rand(0, 2)`: its sprite, drawn black and mirrored as a party member is,
	// and three of its moves, each with its animation, sound and a quarter of its multiplier; the
	// notifications are the moves' names in the current language.
	bool start() override;

	// The member copied (0 Pleasant, 1 Tom, 2 Wit); -1 before `start`.
	int get_copied() const { return copied; }

private:
	int copied = -1;
};

// The three moves the clone copies from party member `member` (0 to 2), by their English names.
const std::vector<std::string> &clone_moves(int member);

} // namespace bramblet
