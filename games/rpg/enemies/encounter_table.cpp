// The encounters' table (see encounter_table.h).
#include "rpg/enemies/encounter_table.h"

namespace bramblet {

namespace {

using P = Enemy_Place;

// Items found after battles.
constexpr int item_1 = 1, item_3 = 3, item_4 = 4, item_7 = 7, item_9 = 9, item_11 = 11, item_12 = 12;

// The base of every entry: chosen and boss start from it too. What it leaves alone keeps the
// struct's defaults, so the result is dry, still, no boss battle, pays gold and ends the game on
// defeat unless a caller changes it.
Encounter plain(std::string name, std::string background, std::vector<Enemy_Place> enemies, std::vector<Loot_Draw> loot)
{
	Encounter e;
	e.name = std::move(name);
	e.background = std::move(background);
	e.enemies = std::move(enemies);
	e.loot = std::move(loot);
	return e;
}

// An encounter whose backdrop and frame time the area gives.
Encounter chosen(std::string name, std::vector<Enemy_Place> enemies, std::vector<Loot_Draw> loot)
{
	// The backdrop stays empty because Encounter_Battle takes the area's value instead whenever
	// takes_background is set.
	Encounter e = plain(std::move(name), "", std::move(enemies), std::move(loot));
	e.takes_background = true;
	return e;
}

// Takes and returns the entry by value, so it can be wrapped around plain inside the list. The
// overload with two arguments further down asks about water; this one sets it.
Encounter in_water(Encounter e)
{
	e.water = Encounter::IN_WATER;
	return e;
}

Encounter boss(std::string name, std::string background, int frame_time, std::vector<Enemy_Place> enemies,
	int attack_reward, int magic_reward, int belt, int belt_quantity)
{
	// The loot list is left empty, since a boss battle pays its belt and never draws from the
	// list. A belt of 0 means no prize.
	Encounter e = plain(std::move(name), std::move(background), std::move(enemies), {});
	e.frame_time = frame_time;
	e.boss = true;
	e.music = "music/boss.mml";
	e.attack_reward = attack_reward;
	e.magic_reward = magic_reward;
	e.belt = belt;
	e.belt_quantity = belt_quantity;
	return e;
}

std::vector<Encounter> make_encounters()
{
	// The order inside an entry matters: enemies are created in the order listed, and loot chances
	// are tried in the order listed. Each name must also have its class in make_encounter, and
	// each kind its builder in make_enemy.
	std::vector<Encounter> all;
	// The first cave.
	all.push_back(plain("Battle_2Puddle", "cave1-", {P{"puddle", 4, 2.5f}, P{"puddle", 1, 2}}, {{5, item_1}}));
	all.push_back(
		plain("Battle_1Wrath1Puddle", "cave1-", {P{"puddle", 5.25f, 2.5f}, P{"wrath", 0.75f, 2}}, {{15, item_1}}));
	all.push_back(plain("Battle_2Wrath", "cave1-", {P{"wrath", 4.25f, 2.5f}, P{"wrath", 1, 2}}, {{10, item_3}}));
	all.push_back(
		plain("Battle_1Coinman1Puddle", "cave1-", {P{"puddle", 5, 2.5f}, P{"coinman", 1, 2}}, {{15, item_1}}));
	all.push_back(plain("Battle_2Coinman", "cave1-", {P{"coinman", 4, 1.5f}, P{"coinman", 1, 2}}, {{15, item_4}}));
	all.push_back(plain("Battle_3Unicorn", "cave1-",
		{P{"unicorn", 5.5f, 2}, P{"unicorn", 3.5f, 3.5f}, P{"unicorn", 1.5f, 2.25f}}, {{10, item_1}}));
	{
		Encounter e = boss("Battle_Sensei1", "cave1-", 0, {P{"sensei1", 2.5f, 2.75f}}, 0, 0, 1, 2);
		// A boss entry by its flags, with three of the boss defaults replaced: its own music, no
		// game over on defeat and no gold.
		e.music = "music/sensei.mml";
		e.game_over_on_defeat = false;
		e.pays_gold = false;
		all.push_back(e);
	}
	{
		// Eight tentacles and the octopus around (100, 20).
		Encounter e = boss("Battle_Octo", "boss1-", 0,
			{P{"tentacle", 0, 0}, P{"tentacle", -1, -0.9f}, P{"tentacle", -2.5f, -1.65f}, P{"tentacle", -4.5f, -1.5f},
				P{"tentacle", -6.25f, 0.2f}, P{"tentacle", -1.1f, 1}, P{"tentacle", -2.3f, 1.8f},
				P{"tentacle", -4.6f, 1.6f}, P{"octo", -4, -0.75f}},
			15, 25, 3, 2);
		e.darkness = true;
		// The places above are offsets from this point, which is why most are negative. With 16
		// pixel tiles the octopus at (-4, -0.75) stands at (100 - 64, 20 - 12) = (36, 8).
		e.origin = {100, 20};
		all.push_back(e);
	}
	// The second cave.
	all.push_back(chosen("Battle_3FlameFrog",
		{P{"flame_frog", 5, 1}, P{"flame_frog", 3, 2.5f}, P{"flame_frog", 1, 1.25f}}, {{15, item_9}}));
	all.push_back(chosen("Battle_2Bot", {P{"bot", 3.5f, 1.25f}, P{"bot", 0.5f, 1.75f}}, {{15, item_9}}));
	all.push_back(chosen("Battle_1FlameFrog1Bot", {P{"bot", 3.75f, 1}, P{"flame_frog", 1, 2}}, {{15, item_9}}));
	all.push_back(chosen("Battle_3Goblin", {P{"goblin", 4.5f, 2}, P{"goblin", 2.75f, 3.5f}, P{"goblin", 1, 2.25f}},
		{{35, item_7}}));
	all.push_back(chosen("Battle_4Goblin",
		{P{"goblin", 5, 1.75f}, P{"goblin", 3.5f, 3.25f}, P{"goblin", 2.5f, 1.75f}, P{"goblin", 1, 3.25f}},
		{{25, item_7}}));
	all.push_back(chosen("Battle_2RedWasp", {P{"red_wasp", 4.5f, 1.25f}, P{"red_wasp", 1, 0.75f}}, {{10, item_4}}));
	all.push_back(chosen("Battle_1RedWasp2Goblin",
		{P{"goblin", 5.75f, 1.75f}, P{"goblin", 4.75f, 3.25f}, P{"red_wasp", 1, 1}}, {{10, item_4}}));
	// Chilly stands at a third of a tile.
	all.push_back(boss("Battle_Chilly", "lavaboss-", 500, {P{"chilly", 1.0f / 3, 1.0f / 3}}, 10, 50, 6, 3));
	// The third cave.
	all.push_back(in_water(plain("Battle_6Snapper", "cave3water-",
		{P{"snapper", 5.25f, 2}, P{"snapper", 4.75f, 0.25f}, P{"snapper", 3.25f, 1.25f}, P{"snapper", 3, -0.25f},
			P{"snapper", 1.75f, 2.25f}, P{"snapper", 1, 0.75f}},
		{{10, item_9}, {10, item_11}})));
	all.push_back(in_water(plain("Battle_4Snapper", "cave3water-",
		{P{"snapper", 4.25f, 0.75f}, P{"snapper", 3, 2.25f}, P{"snapper", 2.5f, 0.25f}, P{"snapper", 1, 1.25f}},
		{{20, item_4}})));
	all.push_back(in_water(plain("Battle_1Aura2Snapper", "cave3water-",
		{P{"snapper", 5.5f, 1}, P{"snapper", 4, -0.25f}, P{"aura", 1, 1.75f}}, {{10, item_9}})));
	all.push_back(in_water(plain("Battle_1Thirsty", "cave3water-", {P{"thirsty", 1.5f, 1.75f}}, {{10, item_11}})));
	{
		Encounter e = chosen("Battle_2Aura", {P{"aura", 4.5f, 1.25f}, P{"aura", 1, 1.75f}}, {{12, item_4}});
		// The area picks the backdrop here, so whether the battle is wet can only be settled once
		// that backdrop is known.
		e.water = Encounter::IN_WATER_IN_CAVE3WATER;
		all.push_back(e);
	}
	all.push_back(plain("Battle_3Bone", "cave3-", {P{"bone", 5, 1.5f}, P{"bone", 3, 0.75f}, P{"bone", 1, 2}},
		{{10, item_9}, {12, item_3}}));
	all.push_back(plain("Battle_2Bone", "cave3-", {P{"bone", 4, 1.5f}, P{"bone", 1.5f, 0.75f}}, {{15, item_4}}));
	all.push_back(plain("Battle_1Clone2Bone", "cave3-", {P{"clone", 5.5f, 2.5f}, P{"bone", 3, 0.75f}, P{"bone", 1, 2}},
		{{12, item_11}}));
	all.push_back(plain("Battle_1Aura1Bone", "cave3-", {P{"bone", 4.75f, 1}, P{"aura", 1, 1.75f}}, {{8, item_4}}));
	all.push_back(
		plain("Battle_1CutiePie1Bone", "cave3-", {P{"bone", 4.75f, 1}, P{"cutie_pie", 1.25f, 2.75f}}, {{15, item_3}}));
	all.push_back(
		plain("Battle_2CutiePie", "cave3-", {P{"cutie_pie", 4.25f, 2.75f}, P{"cutie_pie", 1, 2}}, {{8, item_12}}));
	all.push_back(
		plain("Battle_1CutiePie1Clone", "cave3-", {P{"cutie_pie", 3.25f, 3}, P{"clone", 1.25f, 2}}, {{10, item_12}}));
	all.push_back(boss("Battle_Bumper", "cave3-", 0,
		{P{"bumper", 1, 2}, P{"kiddie", 3.5f, 0.75f}, P{"kiddie", 5.5f, 1.25f}, P{"kiddie", 4.5f, 2.75f}}, 15, 50, 9, 3));
	// The final hall.
	all.push_back(boss("Battle_BigTuna", "endboss-", 500, {P{"bigtuna", 1.5f, 1}}, 0, 0, 0, 0));
	return all;
}

} // namespace

const std::vector<Encounter> &encounters()
{
	// Built on the first call and kept until the program ends, so the references and pointers
	// handed out from it stay valid.
	static const std::vector<Encounter> all = make_encounters();
	return all;
}

const Encounter *find_encounter(const std::string &name)
{
	// An exact, case-sensitive match; an unknown or empty name falls through to null.
	for (const Encounter &e : encounters()) {
		if (e.name == name) {
			return &e;
		}
	}
	return nullptr;
}

bool in_water(const Encounter &encounter, const std::string &background)
{
	switch (encounter.water) {
		case Encounter::IN_WATER: return true;
		case Encounter::IN_WATER_IN_CAVE3WATER: return background == "cave3water-";
		default: return false;
	}
}

zin::util::Point<int> place_position(const Encounter &encounter, const Enemy_Place &place, int tile)
{
	// The origin is added before the cut to whole pixels, so the sum is truncated, not the offset.
	// With 16 pixel tiles the tentacle at y -1.65 gives 20 - 26.4 = -6.4, which becomes -6, not
	// -7.
	const float t = float(tile);
	return zin::util::Point<int>(int(encounter.origin.x + place.x * t), int(encounter.origin.y + place.y * t));
}

int draw_found_item(const Encounter &encounter, const std::function<int(int, int)> &draw)
{
	// Later chances count only when the earlier ones fail. With two draws of 1 in 10 the first
	// item comes in 10% of battles, the second in 9% and nothing in 81%. An empty list makes no
	// draw at all.
	for (const Loot_Draw &chance : encounter.loot) {
		if (draw(1, chance.one_in) == 1) {
			return chance.item;
		}
	}
	return 0;
}

} // namespace bramblet
