// The plain enemy kinds (see plain_enemies.h).
#include "rpg/enemies/plain_enemies.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/difficulty.h"
#include "rpg/battle/move_table.h"
#include "rpg/enemies/encounters.h"
#include "rpg/fight/battle_game.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "core/translation.h"
#include "rpg_framework/globals.h"

namespace bramblet {

namespace {

// Builds the simple enemy kinds from rows of numbers. Each constructor hands its row to
// `Plain_Enemy`, whose `start` makes the sprite, stats and gold; a kind's own `start` calls that
// one and adds sounds, a shadow or moves. Tentacle and bot also extend `take_hit`, acting on the
// hit points left after the base's hit. Looping and shared sounds are class-wide, and each enemy
// using one holds a share of it.
std::string text(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

// Answers 1 when no game is running, so stats can still be worked out.
int difficulty()
{
	Globals::Instance *game = running_game();
	return game != nullptr ? game->difficulty : 1;
}

// Names and delays of the kinds.
constexpr int text_tentacle = 267, text_bot = 357, text_red_wasp = 365, text_bone = 509,
			  text_kiddie = 535, text_clone = 514;

const Enemy_Numbers tentacle_numbers{55, 28, 10, 25, 20, "tentacle", 268};
const Enemy_Numbers octo_numbers{999999999, 28, 10, 25, 0, "octo", 0};
const Enemy_Numbers bot_numbers{90, 36, 28, 25, 35, "bot", 358};
const Enemy_Numbers red_wasp_numbers{100, 35, 27, 30, 40, "red_wasp", 367};
const Enemy_Numbers bone1_numbers{150, 38, 35, 35, 52, "bone1", 511};
const Enemy_Numbers bone2_numbers{150, 38, 35, 35, 52, "bone2", 512};
const Enemy_Numbers kiddie_numbers{500, 45, 35, 35, 150, "kiddie", 536};
// The sprite name in this row goes unused, because `Enemy_Clone::start` sets its sprite before the
// base's `start` looks at it.
const Enemy_Numbers clone_numbers{220, 26, 32, 35, 80, "", 0};

} // namespace

Plain_Enemy::Plain_Enemy(Battle_Game &battle, int name_text, int min_delay, int max_delay,
	const Enemy_Numbers &numbers) :
	Kind_Enemy(battle, text(name_text), min_delay, max_delay),
	numbers(numbers)
{
}

bool Plain_Enemy::start()
{
	// A sprite that is already set is kept; the clone relies on this to bring its own picture.
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite(numbers.sprite);
	}
	stats = new trestle::Base_Stats();
	// Maximum and current hit points come from the same number, so each kind starts at full
	// health.
	stats->fixed.max_hp = numbers.hp;
	stats->hp = numbers.hp;
	stats->fixed.attack = scaled_stat(numbers.attack, enemy_attack_mul(difficulty()));
	stats->fixed.defence = scaled_stat(numbers.defence, enemy_defence_mul(difficulty()));
	stats->fixed.set_extra(0, numbers.extra0);
	stats->set_name(name);
	gold = numbers.gold;
	// Kinds with 0 here add no attack name; the octopus never acts, and the clone fills its own
	// list.
	if (numbers.attack_text != 0) {
		attack_names.push_back(text(numbers.attack_text));
	}
	return true;
}

// ---- Tentacle and octopus ----

Enemy_Tentacle::Enemy_Tentacle(Battle_Game &battle) :
	Plain_Enemy(battle, text_tentacle, 3000, 6000, tentacle_numbers)
{
}

bool Enemy_Tentacle::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	// The base's hit comes first so that the test below sees the hit points after the blow.
	const bool answer = Battle_Enemy::take_hit(attacker, damage);
	if (stats != nullptr && stats->hp < 1) {
		// The cast fails in any battle other than the octopus's, where there is no list of
		// tentacles to update.
		if (auto *octo = dynamic_cast<Battle_Octo *>(&battle)) {
			octo->delete_tentacle(this);
		}
	}
	return answer;
}

Enemy_Octo::Enemy_Octo(Battle_Game &battle) : Plain_Enemy(battle, name_octo, 3000, 6000, octo_numbers) {}

// ---- Bot ----

Class_Wide<zin::audio::MML> Enemy_Bot::bot;

void Enemy_Bot::static_start()
{
	bot.reset();
}

Enemy_Bot::Enemy_Bot(Battle_Game &battle) :
	Plain_Enemy(battle, text_bot, 2750, 5500, bot_numbers), loop(bot, [] { return new zin::audio::MML("sfx/bot.mml"); })
{
	// Starts in the constructor, so the loop is heard before `start` has run.
	loop->play(true);
}

Enemy_Bot::~Enemy_Bot() = default;

bool Enemy_Bot::start()
{
	Plain_Enemy::start();
	attack_sound = std::make_unique<zin::audio::MML>("sfx/machine_gun.mml");
	// The list only borrows the pointer; `attack_sound` owns it and must stay in place as long as
	// the list is used.
	attack_sounds = {attack_sound.get()};
	draw_shadow = true;
	shadow_size = {21, 11};
	// The bot gives its shadow a fixed offset, where the wasp and the kiddie have the position
	// worked out.
	shadow_offset = {27, 43};
	return true;
}

bool Enemy_Bot::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	const bool answer = Battle_Enemy::take_hit(attacker, damage);
	// The whole enemy list is scanned, this bot included, because the loop is shared: of two bots,
	// the first to fall leaves it playing. Hit points are tested as well, since a beaten bot may
	// still be listed.
	bool bot_alive = false;
	for (trestle::Battle_Enemy *enemy : battle.get_enemies()) {
		if (dynamic_cast<Enemy_Bot *>(enemy) != nullptr && enemy->get_stats() != nullptr &&
			enemy->get_stats()->hp > 0) {
			bot_alive = true;
		}
	}
	if (!bot_alive && bot.get() != nullptr) {
		bot.get()->stop();
	}
	return answer;
}

// ---- Red wasp ----

Class_Wide<zin::audio::MML> Enemy_Red_Wasp::red_wasp;

void Enemy_Red_Wasp::static_start()
{
	red_wasp.reset();
}

Enemy_Red_Wasp::Enemy_Red_Wasp(Battle_Game &battle) :
	Plain_Enemy(battle, text_red_wasp, 2750, 5500, red_wasp_numbers),
	loop(red_wasp, [] { return new zin::audio::MML("sfx/red_wasp.mml"); })
{
	loop->play(0.2f, true);
}

Enemy_Red_Wasp::~Enemy_Red_Wasp() = default;

bool Enemy_Red_Wasp::start()
{
	Plain_Enemy::start();
	draw_shadow = true;
	shadow_size = {26, 13};
	auto_shadow_pos = true;
	return true;
}

// ---- Bones ----

Enemy_Bone::Enemy_Bone(Battle_Game &battle, int which) :
	Plain_Enemy(battle, text_bone, 2500, 5000, which == 1 ? bone1_numbers : bone2_numbers),
	which(which)
{
}

Enemy_Bone::~Enemy_Bone() = default;

bool Enemy_Bone::start()
{
	Plain_Enemy::start();
	attack_sound = std::make_unique<zin::audio::MML>(which == 1 ? "sfx/bone1.mml" : "sfx/bone2.mml");
	attack_sounds = {attack_sound.get()};
	return true;
}

// ---- Kiddie ----

Class_Wide<zin::audio::Sample> Enemy_Kiddie::pop_sfx;

Enemy_Kiddie::Enemy_Kiddie(Battle_Game &battle) :
	Plain_Enemy(battle, text_kiddie, 2500, 5000, kiddie_numbers),
	pop(pop_sfx, [] { return new zin::audio::Sample("pop.flac"); })
{
}

Enemy_Kiddie::~Enemy_Kiddie() = default;

bool Enemy_Kiddie::start()
{
	Plain_Enemy::start();
	// Borrowed from the class-wide sample, which this enemy's `pop` share keeps loaded.
	attack_sounds = {pop.get()};
	draw_shadow = true;
	shadow_size = {20, 10};
	auto_shadow_pos = true;
	return true;
}

// ---- Clone ----

const std::vector<std::string> &clone_moves(int member)
{
	// The table is static, so the returned reference stays valid after the call.
	static const std::vector<std::string> moves[3] = {{"Combo Punch", "Axe Hammer", "Cyclone"},
		{"Combo Kick", "Dropkick", "Spin Kick"}, {"Beatdown", "Windmill", "The Claw"}};
	// An index outside 0 to 2 falls back to member 0: both -1 and 3 give "Combo Punch", "Axe
	// Hammer" and "Cyclone".
	return moves[member < 0 || member > 2 ? 0 : member];
}

Enemy_Clone::Enemy_Clone(Battle_Game &battle) : Plain_Enemy(battle, text_clone, 2500, 5000, clone_numbers) {}

bool Enemy_Clone::start()
{
	static const char *const sprites[3] = {"pleasant", "tom", "wit"};
	// Chosen before the base's `start`, which would otherwise load a sprite from the number row.
	copied = engine_random().rand(0, 2);
	sprite = new zin::gfx::Sprite(sprites[copied]);
	Plain_Enemy::start();
	// The four lists run in parallel, entry i of each describing the same move. They are emptied
	// together and each pass below adds one entry to each, a null sound included, so the indices
	// stay matched.
	attacks.clear();
	attack_names.clear();
	attack_sounds.clear();
	attack_multipliers.clear();
	trestle::Globals *g = trestle::globals;
	for (const std::string &move : clone_moves(copied)) {
		// The move's key comes from its English name, whatever the language: only the notification
		// is translated.
		const std::string key = get_combo_action_key(move);
		// Without globals or an English translation the id is -1, and the English name itself is
		// shown.
		const int id = g && g->english_translation ? g->english_translation->get_id(move) : -1;
		attack_names.push_back(id >= 0 ? text(id) : move);
		attacks.push_back("attack_" + key);
		attack_sounds.push_back(g ? get_combo_sfx(key, g->named_sounds) : nullptr);
		// A move with a multiplier of 2.0 hits at 0.5 when the clone uses it.
		attack_multipliers.push_back(get_combo_multiplier(key) * 0.25f);
	}
	sprite->set_animation("idle");
	tint = zin::plinth::black;
	mirrored = true;
	draw_as_player = true;
	draw_shadow = true;
	shadow_size = {12, 6};
	return true;
}

} // namespace bramblet
