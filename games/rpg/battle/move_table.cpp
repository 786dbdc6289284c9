// The move and belt tables and their lookups (see move_table.h).
#include "rpg/battle/move_table.h"

#include "rpg/battle/difficulty.h"
#include "core/text.h"

#include <algorithm>
#include <array>

namespace bramblet {

namespace {

// Holds the moves and belt lines as fixed tables and answers questions about them by name. Move
// lookups go through find_move, which scans the table and returns the row or null; each caller
// then supplies its own neutral answer for null. Some functions expect the display name and others
// the action key, so passing the wrong spelling quietly gives the neutral answer. Belt lines hold
// display names and are matched exactly, without that normalising.
struct Move {
	const char *name; // display name
	// In press order, numbered as get_combo_button does: directions 1 to 4, face buttons 5 to 8.
	std::vector<int32_t> buttons;
	int cost;
	float multiplier;
	bool multi;
	bool friendly;
	const char *sfx; // effect name: "sfx/" + name + ".mml"
	// Empty for a move that shakes nothing.
	std::optional<Combo_Shake> shake;
};

// Every press may be held this long at difficulty 1.
constexpr uint32_t base_longest_hold = 500;

const std::vector<Move> &moves()
{
	// Built on the first call and never changed afterwards, so the pointers find_move hands out
	// stay valid for the rest of the run.
	static const std::vector<Move> table = {
		{"Punch", {8}, 0, 1.0f, false, false, "melee", {}},
		{"Kick", {7}, 0, 1.0f, false, false, "melee", {}},
		{"Roundhouse", {2, 4, 7}, 5, 2.0f, false, false, "melee2", {}},
		{"Uppercut", {3, 1, 8}, 5, 2.0f, false, false, "melee2", {}},
		{"Fierce Punch", {3, 5}, 10, 4.0f, false, false, "melee2", {}},
		{"Fierce Kick", {2, 6}, 10, 4.0f, false, false, "melee2", {}},
		{"Combo Punch", {3, 8, 3, 8, 3, 8}, 15, 6.0f, false, false, "melee_combo", {}},
		{"Windmill", {2, 2, 2, 8}, 25, 8.25f, false, false, "windmill", Combo_Shake{1250, 1.0f, 500}},
		{"Combo Kick", {2, 7, 2, 7, 2, 7}, 15, 6.0f, false, false, "melee_combo", {}},
		{"Fast", {4, 4, 4}, 15, 1.0f, false, true, "fast", {}},
		{"Stomp", {1, 3, 7}, 10, 4.25f, false, false, "stomp", {}},
		{"Cannonball", {1, 2, 3, 4, 1}, 15, 6.25f, false, false, "cannonball", {}},
		{"Headbutt", {1, 4}, 0, 1.25f, false, false, "melee", {}},
		{"Axe Hammer", {1, 8, 3, 8}, 20, 7.5f, false, false, "melee_wrestling", Combo_Shake{900, 0.75f, 350}},
		{"Dropkick", {2, 7, 4, 7}, 20, 7.5f, false, false, "melee_wrestling", Combo_Shake{800, 0.75f, 350}},
		{"Elbow Drop", {1, 1, 3, 3, 8}, 20, 7.5f, false, false, "melee_wrestling", Combo_Shake{850, 0.75f, 350}},
		{"Cyclone", {1, 4, 8}, 25, 8.0f, false, false, "melee_spin", {}},
		{"Spin Kick", {3, 4, 7}, 25, 8.0f, false, false, "melee_spin", {}},
		{"Bellyflop", {3, 1, 3}, 25, 8.25f, false, false, "bellyflop", Combo_Shake{1000, 1.0f, 400}},
		{"Dive Bomb", {1, 1, 1, 3, 3, 3}, 30, 9.0f, true, false, "dive_bomb", Combo_Shake{1100, 1.0f, 500}},
		{"Seering Slap", {2, 4, 5}, 40, 9.0f, true, false, "seering_slap", {}},
		{"Burning Boot", {3, 1, 6}, 40, 9.0f, true, false, "seering_slap", {}},
		{"Karate Chop", {1, 1, 8}, 0, 2.0f, false, false, "melee", {}},
		{"Thunderclap", {4, 4, 8}, 10, 4.25f, false, false, "thunderclap", {}},
		{"Cartwheel", {1, 4, 3, 2, 1, 8}, 15, 6.25f, false, false, "cartwheel", {}},
		{"Beatdown", {1, 8, 4, 8, 3, 8}, 20, 7.5f, false, false, "beatdown", Combo_Shake{575, 0.75f, 1000}},
		{"The Claw", {2, 4, 2, 4, 8}, 30, 9.25f, false, false, "the_claw", Combo_Shake{200, 1.0f, 550}},
		{"Heal", {1, 1, 1}, 40, 1.0f, true, true, "heal", {}},
		{"Trout Slap", {1, 4, 5}, 50, 10.0f, true, false, "trout_slap", Combo_Shake{1675, 1.0f, 600}},
		{"Twister", {4, 2, 4, 2, 4}, 50, 10.0f, true, false, "twister", Combo_Shake{450, 1.0f, 1200}},
		{"Kick Flip", {3, 4, 1, 6}, 50, 10.0f, true, false, "kick_flip", Combo_Shake{575, 1.0f, 500}},
		{"Big Stomp", {1, 1, 1, 3, 6}, 60, 11.0f, true, false, "big_stomp", Combo_Shake{975, 1.0f, 750}},
		{"Nose Breaker", {2, 2, 2, 4, 5}, 60, 11.0f, true, false, "nose_breaker", Combo_Shake{542, 1.0f, 600}},
		{"Timberrr", {1, 4, 3, 2, 1, 4, 3, 2, 1}, 60, 11.0f, true, false, "timber", Combo_Shake{500, 1.0f, 1000}},
		{"Limbs a Flailin'", {4, 5, 2, 5, 4, 5, 2, 6, 4, 6, 2, 6}, 75, 12.0f, true, false, "limbs_a_flailin",
			Combo_Shake{264, 1.0f, 1500}},
		{"Defend", {3, 3, 3}, 100, 1.0f, false, false, "defend", Combo_Shake{0, 2.0f, 250}},
	};
	return table;
}

// The belt lines in belt order; a line may be shorter than the ten belts.
struct Belt_Line {
	const char *character;
	std::vector<const char *> moves;
};

// The order within a line matters: a belt's number is how many moves are taken from the front.
// Names are spelled as in the move table so that they can be looked up there.
const std::array<Belt_Line, 4> belt_lines = {{
	{"Pleasant", {"Uppercut", "Fierce Punch", "Combo Punch", "Axe Hammer", "Cyclone", "Seering Slap", "Trout Slap",
		"Nose Breaker", "Limbs a Flailin'", "Defend"}},
	{"Tom", {"Roundhouse", "Fierce Kick", "Combo Kick", "Dropkick", "Spin Kick", "Burning Boot", "Kick Flip", "Big Stomp",
		"Limbs a Flailin'", "Defend"}},
	{"Tik", {"Stomp", "Cannonball", "Fast", "Elbow Drop", "Bellyflop", "Dive Bomb"}},
	{"Wit", {"Thunderclap", "Cartwheel", "Beatdown", "Windmill", "The Claw", "Heal", "Twister", "Timberrr",
		"Limbs a Flailin'", "Defend"}},
}};

constexpr int highest_belt = 10;

// Lower case, first apostrophe dropped: the form every key and every argument is compared in.
std::string normalise(const std::string &name)
{
	std::string s = zin::util::lowercase(name);
	const size_t apostrophe = s.find('\'');
	// Most names have no apostrophe, and erase would throw out_of_range if given npos.
	if (apostrophe != std::string::npos) {
		s.erase(apostrophe, 1);
	}
	return s;
}

// Display names are used for sequence, cost and multi; action keys for multiplier, sound and
// shake. The friendly lookup takes both.
enum class Spelling { display_name, action_key };

// The first matching row wins. The argument is only normalised, so its spaces stay: as an action
// key "Karate Chop" becomes "karate chop" and misses "karate_chop", while a one-word name such as
// "Punch" is found in either spelling.
const Move *find_move(const std::string &name, Spelling spelling)
{
	const std::string wanted = normalise(name);
	for (const Move &m : moves()) {
		const std::string key = spelling == Spelling::display_name ? normalise(m.name) : get_combo_action_key(m.name);
		if (key == wanted) {
			return &m;
		}
	}
	return nullptr;
}

} // namespace

std::vector<std::string> get_combo_names()
{
	std::vector<std::string> names;
	for (const Move &m : moves()) {
		names.push_back(m.name);
	}
	return names;
}

// "Limbs a Flailin'" becomes "limbs_a_flailin"; a name already in that form comes back unchanged.
std::string get_combo_action_key(std::string name)
{
	std::string key = normalise(name);
	std::replace(key.begin(), key.end(), ' ', '_');
	return key;
}

// Every press of a move gets the same longest hold. "Uppercut" at difficulty 0 gives buttons 3, 1,
// 8 with 500 x 3.0 = 1500 ms each; at difficulty 2 the hold is 400 ms. An unlisted name gives an
// empty sequence.
std::vector<Combo_Event> get_combo(std::string name, int difficulty)
{
	std::vector<Combo_Event> sequence;
	const Move *m = find_move(name, Spelling::display_name);
	if (m == nullptr) {
		return sequence;
	}
	// Scaled in single precision and truncated, as the detector's gap is.
	const auto longest = static_cast<uint32_t>(static_cast<float>(base_longest_hold) * combo_timing_mul(difficulty));
	for (int32_t button : m->buttons) {
		sequence.push_back({0, longest, button});
	}
	return sequence;
}

int get_combo_cost(std::string name)
{
	const Move *m = find_move(name, Spelling::display_name);
	// 0 is also the cost of listed moves such as Punch, so it does not show that a name is
	// unknown.
	return m ? m->cost : 0;
}

bool get_combo_multi(std::string name)
{
	const Move *m = find_move(name, Spelling::display_name);
	return m ? m->multi : false;
}

bool get_combo_friendly(std::string name)
{
	const Move *m = find_move(name, Spelling::display_name);
	// Callers may hold either spelling: "Heal" is found by the first search, "karate_chop" only by
	// this second one.
	if (m == nullptr) {
		m = find_move(name, Spelling::action_key);
	}
	return m ? m->friendly : false;
}

float get_combo_multiplier(std::string key)
{
	const Move *m = find_move(key, Spelling::action_key);
	// 1.0 leaves a multiplied value unchanged for an unlisted key.
	return m ? m->multiplier : 1.0f;
}

std::string get_combo_sfx_name(std::string key)
{
	const Move *m = find_move(key, Spelling::action_key);
	return m ? m->sfx : "";
}

// Goes from key to file name to map entry, so "punch" and "kick" both reach the sound stored under
// "melee". The pointer is the map's own, and a name absent from the map gives null.
zin::audio::Sound *get_combo_sfx(std::string key, const std::map<std::string, zin::audio::Sound *> &sounds)
{
	const auto it = sounds.find(get_combo_sfx_name(key));
	return it == sounds.end() ? nullptr : it->second;
}

// An empty answer means either an unlisted key or a move without a shake.
std::optional<Combo_Shake> get_combo_shake(std::string key)
{
	const Move *m = find_move(key, Spelling::action_key);
	return m ? m->shake : std::nullopt;
}

void do_combo_screen_shake(std::string key, const std::function<void(const Combo_Shake &)> &schedule)
{
	// Tests whether a shake is present, not its values, so Defend, whose first value is 0, is
	// still scheduled. The callback runs at most once, before this function returns.
	if (const std::optional<Combo_Shake> shake = get_combo_shake(key)) {
		schedule(*shake);
	}
}

std::vector<std::string> get_belt_moves(std::string character, int belt)
{
	for (const Belt_Line &line : belt_lines) {
		// Compared exactly, unlike move names: "Tom" matches and "tom" does not.
		if (character != line.character) {
			continue;
		}
		// Must come before the iterator arithmetic, which would otherwise run outside the line. A
		// belt past the end of a short line gives nothing, not the whole line: Tik has six moves,
		// so belt 7 is empty.
		if (belt < 1 || belt > highest_belt || belt > static_cast<int>(line.moves.size())) {
			return {};
		}
		// Belts accumulate: Tom at belt 3 gets Roundhouse, Fierce Kick and Combo Kick.
		return {line.moves.begin(), line.moves.begin() + belt};
	}
	return {};
}

void remove_belt(std::vector<std::string> &learned, const std::vector<std::string> &names)
{
	// Removes every copy of each listed name and keeps the order of the rest. The comparison is
	// exact, so an action key does not remove a move stored by display name.
	std::erase_if(learned, [&](const std::string &move) {
		return std::find(names.begin(), names.end(), move) != names.end();
	});
}

} // namespace bramblet
