// The encounters (see encounters.h).
#include "rpg/enemies/encounters.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/enemies/aura.h"
#include "rpg/enemies/bigtuna.h"
#include "rpg/enemies/bumper.h"
#include "rpg/enemies/chilly.h"
#include "rpg/enemies/coinman.h"
#include "rpg/enemies/cutiepie.h"
#include "rpg/enemies/flame_frog.h"
#include "rpg/enemies/goblin.h"
#include "rpg/enemies/plain_enemies.h"
#include "rpg/enemies/sensei1.h"
#include "rpg/enemies/snapper.h"
#include "rpg/enemies/thirsty.h"
#include "rpg/enemies/unicorn.h"
#include "rpg/enemies/wrath.h"
#include "rpg/fight/enemy_puddle.h"

#include "content/sprite.h"
#include "core/error.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/window_services.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"

#include <functional>
#include <map>

namespace bramblet {

namespace {

// The enemy kinds by the table's names.
const std::map<std::string, std::function<Battle_Enemy *(Battle_Game &)>> &enemy_builders()
{
	// Built once, on the first call. The keys must match the kind strings of the encounter table
	// letter for letter. Each builder returns a new enemy that the caller has to take over.
	static const std::map<std::string, std::function<Battle_Enemy *(Battle_Game &)>> builders = {
		{"puddle", [](Battle_Game &battle) { return new Enemy_Puddle(battle); }},
		{"tentacle", [](Battle_Game &battle) { return new Enemy_Tentacle(battle); }},
		{"octo", [](Battle_Game &battle) { return new Enemy_Octo(battle); }},
		{"bot", [](Battle_Game &battle) { return new Enemy_Bot(battle); }},
		{"red_wasp", [](Battle_Game &battle) { return new Enemy_Red_Wasp(battle); }},
		// One of the two bone kinds, drawn for each bone.
		{"bone", [](Battle_Game &battle) -> Battle_Enemy * {
			 // Drawn anew on each call, so one battle can mix both kinds. The two returns have
			 // different pointer types, which is why this lambda has to spell out its return type.
			 if (engine_random().rand(0, 1) == 0) {
				 return new Enemy_Bone1(battle);
			 }
			 return new Enemy_Bone2(battle);
		 }},
		{"kiddie", [](Battle_Game &battle) { return new Enemy_Kiddie(battle); }},
		{"clone", [](Battle_Game &battle) { return new Enemy_Clone(battle); }},
		{"wrath", [](Battle_Game &battle) { return new Enemy_Wrath(battle); }},
		{"coinman", [](Battle_Game &battle) { return new Enemy_Coinman(battle); }},
		{"sensei1", [](Battle_Game &battle) { return new Enemy_Sensei1(battle); }},
		{"bigtuna", [](Battle_Game &battle) { return new Enemy_BigTuna(battle); }},
		{"unicorn", [](Battle_Game &battle) { return new Enemy_Unicorn(battle); }},
		{"chilly", [](Battle_Game &battle) { return new Enemy_Chilly(battle); }},
		{"bumper", [](Battle_Game &battle) { return new Enemy_Bumper(battle); }},
		{"goblin", [](Battle_Game &battle) { return new Enemy_Goblin(battle); }},
		{"cutie_pie", [](Battle_Game &battle) { return new Enemy_CutiePie(battle); }},
		{"flame_frog", [](Battle_Game &battle) { return new Enemy_Flame_Frog(battle); }},
		{"snapper", [](Battle_Game &battle) { return new Enemy_Snapper(battle); }},
		{"thirsty", [](Battle_Game &battle) { return new Enemy_Thirsty(battle); }},
		{"aura", [](Battle_Game &battle) { return new Enemy_Aura(battle); }},
	};
	return builders;
}

const Encounter &entry(const std::string &name)
{
	// Throws instead of returning null because the constructor below uses the result at once in
	// its initialisers, where there is no room for a check.
	const Encounter *e = find_encounter(name);
	if (e == nullptr) {
		throw zin::util::Error("No encounter is named " + name);
	}
	return *e;
}

// Achievements of the boss victories.
int achievement_sensei = 1, achievement_octo = 2, achievement_octo_dark = 3;

} // namespace

Battle_Enemy *make_enemy(const std::string &kind, Battle_Game &battle)
{
	const auto &builders = enemy_builders();
	// An unknown kind gives null, which Encounter_Battle::start turns into a failed start.
	const auto it = builders.find(kind);
	return it == builders.end() ? nullptr : it->second(battle);
}

// ---- The encounter battle ----

Encounter_Battle::Encounter_Battle(const std::string &name, std::string background, int frame_time) :
	Battle_Game(entry(name).takes_background ? background : entry(name).background,
		entry(name).takes_background ? frame_time : entry(name).frame_time),
	encounter(entry(name))
{
	// The base class is initialised before the encounter member, so the initialisers above look
	// the entry up by name each time instead of reading a member that is not set yet.
	numbers_name = encounter.name;
	boss_battle = encounter.boss;
	// Ordinary encounters leave the base's value alone.
	if (encounter.boss) {
		boss_music = encounter.music;
	}
	attack_reward = encounter.attack_reward;
	mp_reward = encounter.magic_reward;
	gameover_on_defeat = encounter.game_over_on_defeat;
	darkness = encounter.darkness;
	// The initialisers only copied the background, so it still holds the area's choice here. The
	// water must be judged by the backdrop really used: the two auras stand in water on
	// "cave3water-" and on dry ground elsewhere.
	set_in_water(bramblet::in_water(encounter, encounter.takes_background ? background : encounter.background));
}

bool Encounter_Battle::start()
{
	if (!Battle_Game::start()) {
		return false;
	}
	// The table's order becomes the order in entities.
	for (const Enemy_Place &place : encounter.enemies) {
		Battle_Enemy *enemy = make_enemy(place.kind, *this);
		// A kind without a builder fails the whole start; enemies made before it stay in entities.
		if (enemy == nullptr) {
			zin::util::errormsg("%s: no enemy of the kind %s in this game\n", encounter.name.c_str(), place.kind.c_str());
			return false;
		}
		// Must come before the gold is read, because an enemy may set its gold in start, as the
		// cutie pie does with its 65.
		enemy->start();
		enemy->set_position(place_position(encounter, place, zin::plinth::tile_size));
		entities.push_back(enemy);
		if (encounter.pays_gold) {
			add_gold(enemy->get_gold());
		}
	}
	return true;
}

trestle::Object Encounter_Battle::get_found_object()
{
	trestle::Object_Interface *catalogue = trestle::globals ? trestle::globals->object_interface : nullptr;
	if (catalogue == nullptr) {
		return trestle::Object();
	}
	// A boss battle ends in this branch whatever its loot says, and a belt of 0, as for the final
	// boss, yields the empty object.
	if (encounter.boss) {
		if (encounter.belt == 0) {
			return trestle::Object();
		}
		return catalogue->make_object(trestle::OBJECT_ARMOUR, encounter.belt, encounter.belt_quantity);
	}
	// The table code knows no random source, so the engine's is passed in. Each chance tried uses
	// up one draw.
	const int item = draw_found_item(encounter, [](int low, int high) { return engine_random().rand(low, high); });
	return item == 0 ? trestle::Object() : catalogue->make_object(trestle::OBJECT_ITEM, item, 1);
}

void Encounter_Battle::declare_victory()
{
	// Used by battles that are won while an enemy still stands, such as the octopus's. It marks
	// the battle as done first, then clears the screen of windows and stats.
	set_done(true);
	close_guis();
	set_window_shown(false);
	set_player_stats_shown(false);
	set_enemy_stats_shown(false);
	for (trestle::Battle_Player *player : get_players()) {
		// Fallen members keep their pose; only those with hp left cheer.
		if (player->get_stats() != nullptr && player->get_stats()->hp > 0 && player->get_sprite() != nullptr) {
			player->get_sprite()->set_animation("victory");
		}
	}
	change_music("music/victory.mml");
}

// ---- The tutorial ----

Battle_Sensei1::Battle_Sensei1() : Encounter_Battle("Battle_Sensei1")
{
	// The gift of two of item 1 is made on construction, before the battle starts, so merely
	// creating this object changes the inventory. Without globals, a catalogue or an instance
	// nothing is given.
	trestle::Globals *g = trestle::globals;
	if (g != nullptr && g->object_interface != nullptr && g->instance != nullptr) {
		g->instance->inventory.add(g->object_interface->make_object(trestle::OBJECT_ITEM, 1, 2));
	}
}

trestle::Object Battle_Sensei1::get_found_object()
{
	// The achievement is tied to asking for the prize, so this call does more than return an
	// object.
	zin::util::achieve(&achievement_sensei);
	return Encounter_Battle::get_found_object();
}

// ---- The octopus ----

Battle_Octo::Battle_Octo() : Encounter_Battle("Battle_Octo")
{
	// Starts the second layer away from the first, so that the two patterns do not begin at the
	// same offset.
	darkness_offsets[1] = {128.0f, 64.0f};
	make_darkness();
}

Battle_Octo::~Battle_Octo()
{
	free_darkness();
}

bool Battle_Octo::start()
{
	if (!Encounter_Battle::start()) {
		return false;
	}
	// Runs after the base has filled entities. The list holds borrowed pointers beside that one,
	// and delete_tentacle has to take each tentacle out again, or the battle never sees it empty.
	for (trestle::Battle_Entity *entity : entities) {
		if (auto *tentacle = dynamic_cast<Enemy_Tentacle *>(entity)) {
			tentacles.push_back(tentacle);
		}
	}
	return true;
}

bool Battle_Octo::run()
{
	// The check on done keeps the victory from being declared again on later calls, as
	// declare_victory sets it.
	if (!done && tentacles.empty()) {
		// Only the octopus is left: it flees in fright.
		for (trestle::Battle_Enemy *enemy : get_enemies()) {
			if (enemy->get_sprite() != nullptr) {
				enemy->get_sprite()->set_animation("scared");
			}
		}
		declare_victory();
	}
	// The layers drift in opposite directions by a fixed step per call, not by elapsed time: after
	// 100 calls they have moved 8 apart in x and 4 in y. This goes on after the victory as well.
	darkness_offsets[0].x += 0.04f;
	darkness_offsets[0].y += 0.02f;
	darkness_offsets[1].x -= 0.04f;
	darkness_offsets[1].y -= 0.02f;
	return Encounter_Battle::run();
}

trestle::Object Battle_Octo::get_found_object()
{
	zin::util::achieve(&achievement_octo);
	zin::util::achieve(&achievement_octo_dark);
	return Encounter_Battle::get_found_object();
}

void Battle_Octo::delete_tentacle(trestle::Battle_Enemy *tentacle)
{
	// Compares addresses only. It must return right after the erase, which invalidates the
	// iterator; a pointer that is not listed changes nothing.
	for (auto it = tentacles.begin(); it != tentacles.end(); ++it) {
		if (*it == tentacle) {
			tentacles.erase(it);
			return;
		}
	}
}

void Battle_Octo::lost_device()
{
	Encounter_Battle::lost_device();
	free_darkness();
}

void Battle_Octo::found_device()
{
	// The base handles the device's return first, and only then are new images made.
	Encounter_Battle::found_device();
	make_darkness();
}

void Battle_Octo::make_darkness()
{
	// Frees first, so calling this while images exist does not leak them. The constructor and
	// found_device both come through here.
	free_darkness();
	darkness_images[0] = zin::gfx::gen_plasma(1, 0.0f, 0.0f, zin::plinth::white);
	darkness_images[1] = zin::gfx::gen_plasma(2, 0.0f, 0.0f, zin::plinth::white);
}

void Battle_Octo::free_darkness()
{
	// The loop variable is a reference to the slot itself, so the null is stored in the array. A
	// second call, such as the destructor's after lost_device, then deletes null, which does
	// nothing.
	for (zin::gfx::Image *&image : darkness_images) {
		delete image;
		image = nullptr;
	}
}

// ---- Chilly and Bumper ----

bool Pinned_Boss_Battle::run()
{
	if (!done) {
		const std::vector<trestle::Battle_Enemy *> left = get_enemies();
		int alive = 0;
		trestle::Battle_Enemy *last = nullptr;
		for (trestle::Battle_Enemy *enemy : left) {
			if (enemy->get_stats() != nullptr && enemy->get_stats()->hp > 0) {
				alive++;
				last = enemy;
			}
		}
		// Won when exactly one enemy lives and its hp is at least 1000000; 999999 is not enough.
		// The count of 1 also guarantees that last is set. In a battle with a single enemy the
		// count is met from the start, so its hp alone decides.
		if (alive == 1 && last->get_stats()->hp > 999999) {
			declare_victory();
		}
	}
	return Encounter_Battle::run();
}

// ---- Made by name ----

Encounter_Battle *make_encounter(const std::string &name, const std::string &background, int frame_time)
{
	// The builders that pass on the backdrop and time are those whose table entry has
	// takes_background; the others ignore both arguments. A name listed here but absent from the
	// table makes the constructor throw.
	static const std::map<std::string, std::function<Encounter_Battle *(const std::string &, int)>> classes = {
		{"Battle_2Puddle", [](const std::string &, int) { return new Battle_2Puddle(); }},
		{"Battle_1Wrath1Puddle", [](const std::string &, int) { return new Battle_1Wrath1Puddle(); }},
		{"Battle_2Wrath", [](const std::string &, int) { return new Battle_2Wrath(); }},
		{"Battle_1Coinman1Puddle", [](const std::string &, int) { return new Battle_1Coinman1Puddle(); }},
		{"Battle_2Coinman", [](const std::string &, int) { return new Battle_2Coinman(); }},
		{"Battle_3Unicorn", [](const std::string &, int) { return new Battle_3Unicorn(); }},
		{"Battle_Sensei1", [](const std::string &, int) { return new Battle_Sensei1(); }},
		{"Battle_Octo", [](const std::string &, int) { return new Battle_Octo(); }},
		{"Battle_3FlameFrog", [](const std::string &bg, int t) { return new Battle_3FlameFrog(bg, t); }},
		{"Battle_2Bot", [](const std::string &bg, int t) { return new Battle_2Bot(bg, t); }},
		{"Battle_1FlameFrog1Bot", [](const std::string &bg, int t) { return new Battle_1FlameFrog1Bot(bg, t); }},
		{"Battle_3Goblin", [](const std::string &bg, int t) { return new Battle_3Goblin(bg, t); }},
		{"Battle_4Goblin", [](const std::string &bg, int t) { return new Battle_4Goblin(bg, t); }},
		{"Battle_2RedWasp", [](const std::string &bg, int t) { return new Battle_2RedWasp(bg, t); }},
		{"Battle_1RedWasp2Goblin", [](const std::string &bg, int t) { return new Battle_1RedWasp2Goblin(bg, t); }},
		{"Battle_Chilly", [](const std::string &, int) { return new Battle_Chilly(); }},
		{"Battle_6Snapper", [](const std::string &, int) { return new Battle_6Snapper(); }},
		{"Battle_4Snapper", [](const std::string &, int) { return new Battle_4Snapper(); }},
		{"Battle_1Aura2Snapper", [](const std::string &, int) { return new Battle_1Aura2Snapper(); }},
		{"Battle_1Thirsty", [](const std::string &, int) { return new Battle_1Thirsty(); }},
		{"Battle_2Aura", [](const std::string &bg, int t) { return new Battle_2Aura(bg, t); }},
		{"Battle_3Bone", [](const std::string &, int) { return new Battle_3Bone(); }},
		{"Battle_2Bone", [](const std::string &, int) { return new Battle_2Bone(); }},
		{"Battle_1Clone2Bone", [](const std::string &, int) { return new Battle_1Clone2Bone(); }},
		{"Battle_1Aura1Bone", [](const std::string &, int) { return new Battle_1Aura1Bone(); }},
		{"Battle_1CutiePie1Bone", [](const std::string &, int) { return new Battle_1CutiePie1Bone(); }},
		{"Battle_2CutiePie", [](const std::string &, int) { return new Battle_2CutiePie(); }},
		{"Battle_1CutiePie1Clone", [](const std::string &, int) { return new Battle_1CutiePie1Clone(); }},
		{"Battle_Bumper", [](const std::string &, int) { return new Battle_Bumper(); }},
		{"Battle_BigTuna", [](const std::string &, int) { return new Battle_BigTuna(); }},
	};
	const auto it = classes.find(name);
	// An unknown name gives null here, unlike entry, which throws. Otherwise the caller receives a
	// new battle, built but not yet started.
	return it == classes.end() ? nullptr : it->second(background, frame_time);
}

} // namespace bramblet
