// The numbers of a battle as plain functions: how a blow is varied, made critical or dodged, how a
// party member's move splits its damage over its targets and how much a Heal gives, the party
// member's multiplier levels and tiers, an enemy's plain blow and its scaled stats, the turn clock
// of an enemy, which side a notification stands on, the water line of a battle in water and the
// ripples a party member leaves in it, and which party member chooses next. The battle screen, the
// party member and the enemies hold state and draw; what they compute is here, with its rounding
// (products in single precision, then truncated toward zero) and its random draws, which come from
// an injected source so that tests can script them.
#pragma once

#include "core/geometry.h"

#include <cstdint>
#include <vector>

namespace bramblet {

// Where the random numbers of the rules come from.
class Random_Source {
public:
	virtual ~Random_Source() = default;
	// A number from `low` to `high`, both included.
	virtual int rand(int low, int high) = 0;
};

// The engine's generator (`zin::util::rand`): whatever decides a fight.
Random_Source &engine_random();
// The engine's looks' stream (`zin::util::looks_rand`): what only changes pixels.
Random_Source &looks_random();

// ---- Blows and floating numbers ----

// How a floating number looks: the regular colours, the strong ones of a critical hit, the
// helpful ones of a dodged blow.
enum class Number_Look { REGULAR, STRONG, HELPFUL };

// The chances in percent that an attack is critical and that it is dodged, from the attacker's
// extra stat 0 minus the target's: a lead of d gives d (1 to 50) critical and 1 dodge; a shortfall
// of d gives 1 critical and d (at most 50) dodge.
struct Blow_Chances {
	int critical;
	int dodge;
};
Blow_Chances blow_chances(int extra_difference);

// The spread of an attack: `amount` x (1 + (s - 5) / 100) for s from 0 to 10, truncated, and at
// least 1.
int spread_amount(int amount, int s);
// A critical hit: `amount` x 1.25 in single precision, truncated.
int critical_amount(int amount);

// What becomes of an amount on its way to a fighter.
struct Blow {
	int amount = 0;
	Number_Look look = Number_Look::REGULAR;
	bool dodged = false;        // the blow missed: the amount is 0 unless the target defends
	bool red_wasp_dodge = false; // the dodge is the red wasp's own, shown and heard whatever the sound flag
	bool hit_sound = false;     // a hit that sounds (with the caller's sound flag)
};
// Works out an amount: not an attack, it stays as it is (regular colours, a hit sound when above
// 0). An attack draws the critical roll and the dodge roll (0 to 99 each), for a target that
// `dodges_often` the dodge roll again (0 to 3, dodging on 0), then the spread (0 to 10); a
// critical hit is never dodged. A target that `defending` takes 1 whatever came before (also
// after a dodge).
Blow work_out_blow(int amount, bool attack, int attacker_extra0, int target_extra0, bool dodges_often,
	bool defending, Random_Source &random);

// Where a floating number `text_w` wide stands: left of a party member drawn at `draw_x`, `draw_y`
// (both truncated), or right of an enemy at `position` whose current picture's opaque pixels run
// from `top_left` to `bottom_right`; `tile` is the tile size. In a sneak attack the x is mirrored
// across the `screen_w` wide screen.
struct Number_Place {
	int x;
	int y;
};
Number_Place party_number_place(float draw_x, float draw_y, int text_w, int tile, bool sneak, int screen_w);
Number_Place enemy_number_place(int position_x, int position_y, int top_left_y, int bottom_right_x, int text_w,
	int tile, bool sneak, int screen_w);
// x of something `width` wide mirrored across a `screen_w` wide screen.
int mirror_x(int x, int width, int screen_w);
// The x of a party member's number (a floating number or its turn numbers): `left_x`, its place
// on the member's left, unless there it would stand on another member's picture or closer to it
// than 2 empty pixels, where it reads as that member's; then `right_x`, its place on the member's
// other side, unless that is no better. The party stands on a diagonal, so a lower member's left
// side is where the member above it stands. `span` is what the number covers with its text at
// x 0 (its width and outline, and the rows it rises through), `others` the other members' opaque
// boxes. All unmirrored: a sneak attack mirrors the answer.
int party_number_x(int left_x, int right_x, zin::util::Rectangle<int> span,
	const std::vector<zin::util::Rectangle<int>> &others);

// ---- The party member's moves ----

// The damage of a move (multiplier `multiplier`, the member's `factor`) on each of `targets`
// targets: the attack's lead over the defence (at least 1) times factor times multiplier,
// truncated, divided by the number of targets and spread by 1.1 over several, truncated.
int strike_damage(int attack, int defence, float factor, float multiplier, int targets);
// The hit points a Heal gives each of `targets` targets: 200 for one, 110 for two, 72 for three.
int heal_amount(int targets);
// The damage of a thrown item: the attack's lead over the defence times `per_point` (100 for the
// axe, 50 for the dagger), or `per_point` when there is no lead; and of a ninja star, a quarter of
// the target's maximum hit points. A target that takes single points gets 1.
int thrown_damage(int attack, int defence, int per_point, bool single_points);
int star_damage(int max_hp, bool single_points);
// How many turns a party member may have queued or running: its extra stat 1 (a missing one, -1,
// counts as 0) plus 2.
int party_max_turns(int extra1);

// The multiplier level of a party member: it rises by one for every press of a successful move
// (2 a move in easy mode), and its factor grows at levels 5, 10 and 15; a hit, a wrong entry or a
// move it can't pay sets it back to nothing.
struct Mult_Level {
	int level = 0;
	float factor = 1.0f;
	int tier = 0; // the last tier reached: 0 none, 1 to 3

	// One level up; answers the tier reached with it (1 at level 5, 2 at 10, 3 at 15), else 0.
	int raise();
	void reset() { *this = Mult_Level(); }
};
// The number of levels a successful move raises: 2 in easy mode, else the number of its presses.
int mult_steps(bool easy_combos, int presses);

// ---- The enemies ----

// A stat of an enemy kind scaled by a difficulty factor: single precision, truncated.
int scaled_stat(int base, float factor);
// An enemy's plain blow before the damage rules: its attack times `multiplier` (single precision)
// minus the target's defence, truncated, and at least 1.
int enemy_blow(int attack, float multiplier, int defence);
// The delay before an enemy's first turn: the shortest in a sneak attack, else a random one from
// the shortest to the longest.
int first_turn_delay(bool sneak, int min_delay, int max_delay, Random_Source &random);
// A non-boss battle is a sneak attack when the roll from 0 to 11 gives 11; a boss battle never is.
bool is_sneak_attack_roll(bool boss, int roll);

// ---- The battle screen ----

// The notification sides: 0 the enemies' (left), 1 the party's (right). A sneak attack swaps them.
int notification_side(int position, bool sneak);
// Whether a wrong entry's error sound may play at `now` after one at `last`: 500 ms apart.
bool error_sound_due(uint32_t now, uint32_t last);
// The water line of a battle in water: 4 pixels during the first half of each second of game
// clock, 3 during the second.
float water_height(uint32_t now);

// What a party member is to the choice of the next one.
struct Member_State {
	bool alive;
	bool defending;
};
// The member that chooses next: from `index` (or the one after `current` when `index` is
// negative), the first one that is alive and not defending, trying each once; when none is, the
// last one tried. `sound` tells whether the change deserves the widget sound (a living member
// other than `current`, unless `silent`). An empty party keeps `current`.
struct Next_Player {
	int index;
	bool sound;
};
Next_Player next_player(int index, int current, const std::vector<Member_State> &members, bool silent);

// Target selection: the candidate a focus move (1 left, 2 right, 3 up, 4 down) makes selected, from
// `current` among `count` (0 answers 0). Without a sneak attack left and up go to the next entry
// among enemies (sorted from right to left) and to the previous one among the party; right and down
// the other way. A sneak attack swaps left and right. The ends wrap round.
int cycle_target(int current, int count, int direction, bool targeting_enemies, bool sneak);

// The party half of the battle window on a screen of `w` by `h` with font height `fh`: rows from
// `top`, one member a row, `x` to `x + width`; below the three rows lies the strip that belongs to
// the pause key.
struct Party_Panel {
	int x, top, width, row_h;

	// The row under (px, py): 0 to 2 on a member's row, -1 beside the panel or above it, 3 below the
	// rows.
	int row_at(float px, float py) const;
};
Party_Panel party_panel(int w, int h, int fh);

// A party member's ripples on the water: where its picture last touched the surface, and whether
// a new ripple is made as it moves. `x` and `y` are -1 until first set.
struct Ripple_Tracker {
	int x = -1;
	int y = -1;

	// One tick: the picture's centre `cx`, the bottom of its opaque pixels `bottom` and the water
	// line `line`. Answers whether a new ripple is made at (x, the picture's bottom).
	bool update(int cx, int bottom, int line);
};

} // namespace bramblet
