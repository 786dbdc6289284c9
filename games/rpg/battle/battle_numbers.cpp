// The numbers of a battle (see battle_numbers.h).
#include "rpg/battle/battle_numbers.h"

#include "core/random.h"

#include <algorithm>
#include <cstdlib>

namespace bramblet {

namespace {

class Engine_Random : public Random_Source {
public:
	int rand(int low, int high) override { return zin::util::rand(low, high); }
};

class Looks_Random : public Random_Source {
public:
	int rand(int low, int high) override { return zin::util::looks_rand(low, high); }
};

// The source draws with both ends included, so 0 to 99 has 100 outcomes and `roll < chance` is
// true in exactly `chance` percent of them.
constexpr int critical_roll_max = 99;
constexpr int dodge_roll_max = 99;
constexpr int often_dodge_roll_max = 3;
constexpr int spread_roll_max = 10;
constexpr int chance_limit = 50;

} // namespace

Random_Source &engine_random()
{
	static Engine_Random random;
	return random;
}

Random_Source &looks_random()
{
	static Looks_Random random;
	return random;
}

// Equal stats give 1 and 1, because the clamp lifts a difference of 0 to 1. A difference of 70
// gives 50 and 1, one of -7 gives 1 and 7. The second return needs no lower bound, as the negated
// difference is at least 1 there.
Blow_Chances blow_chances(int extra_difference)
{
	if (extra_difference >= 0) {
		return {std::clamp(extra_difference, 1, chance_limit), 1};
	}
	return {1, std::min(-extra_difference, chance_limit)};
}

int spread_amount(int amount, int s)
{
	// An `s` of 5 leaves the amount alone, 0 takes 5 percent off and 10 adds 5 percent. The
	// product is rounded to float before it is truncated, so one that falls a hair short of a
	// whole number, such as 105 for 100 and `s` 10, isn't cut to the number below.
	const long double factor = 1.0L + (static_cast<long double>(s) - 5.0L) / 100.0L;
	const int spread = static_cast<int>(static_cast<float>(factor * static_cast<long double>(amount)));
	return std::max(spread, 1);
}

int critical_amount(int amount)
{
	return static_cast<int>(static_cast<float>(amount) * 1.25f);
}

Blow work_out_blow(int amount, bool attack, int attacker_extra0, int target_extra0, bool dodges_often,
	bool defending, Random_Source &random)
{
	Blow blow;
	blow.amount = amount;
	if (!attack) {
		blow.hit_sound = amount > 0;
	}
	else {
		const Blow_Chances chances = blow_chances(attacker_extra0 - target_extra0);
		// The draws are made in a fixed order and number, three or with `dodges_often` four, even
		// when the critical roll already decides the blow. A scripted source depends on this, and
		// so does whatever the same generator yields afterwards.
		const int critical_roll = random.rand(0, critical_roll_max);
		int dodge_roll = random.rand(0, dodge_roll_max);
		int dodge_chance = chances.dodge;
		// The new roll replaces the percentage altogether: such a target dodges one non-critical
		// blow in four, whatever the extra stats say.
		if (dodges_often) {
			dodge_roll = random.rand(0, often_dodge_roll_max);
			dodge_chance = 1;
		}
		blow.amount = spread_amount(amount, random.rand(0, spread_roll_max));
		// The critical factor works on the spread amount: 100 with a spread roll of 10 becomes
		// 105, then 131.25, cut to 131.
		if (critical_roll < chances.critical) {
			blow.amount = critical_amount(blow.amount);
			blow.look = Number_Look::STRONG;
			blow.hit_sound = true;
		}
		else if (dodge_roll < dodge_chance) {
			blow.amount = 0;
			blow.look = Number_Look::HELPFUL;
			blow.dodged = true;
			blow.red_wasp_dodge = dodges_often;
		}
		else {
			blow.hit_sound = true;
		}
	}
	// Only the amount is replaced. The look, the dodge flags and the hit sound stay as worked out
	// above, and an amount that is not an attack becomes 1 as well.
	if (defending) {
		blow.amount = 1;
	}
	return blow;
}

int mirror_x(int x, int width, int screen_w)
{
	return screen_w - x - width;
}

Number_Place party_number_place(float draw_x, float draw_y, int text_w, int tile, bool sneak, int screen_w)
{
	Number_Place place{static_cast<int>(draw_x) - (text_w + 5), static_cast<int>(draw_y) - tile / 4};
	if (sneak) {
		// Mirroring with the text's own width keeps the 5 pixel gap, now on the member's other
		// side.
		place.x = mirror_x(place.x, text_w, screen_w);
	}
	return place;
}

int party_number_x(int left_x, int right_x, zin::util::Rectangle<int> span,
	const std::vector<zin::util::Rectangle<int>> &others)
{
	constexpr int clear = 2; // empty pixels between a number and another member's picture
	// The boxes are half-open and the other's is grown by `clear` on all four sides. For a picture
	// starting at x 50, a number ending at 48 is clear of it and one ending at 49 is not.
	const auto covers_another = [&](int x) {
		return std::any_of(others.begin(), others.end(), [&](const zin::util::Rectangle<int> &o) {
			return x + span.x < o.x + o.w + clear && o.x - clear < x + span.x + span.w && span.y < o.y + o.h + clear &&
				o.y - clear < span.y + span.h;
		});
	};
	return covers_another(left_x) && !covers_another(right_x) ? right_x : left_x;
}

Number_Place enemy_number_place(int position_x, int position_y, int top_left_y, int bottom_right_x, int text_w,
	int tile, bool sneak, int screen_w)
{
	Number_Place place{position_x + bottom_right_x + 5, position_y + top_left_y - tile / 4};
	if (sneak) {
		place.x = mirror_x(place.x, text_w, screen_w);
	}
	return place;
}

int strike_damage(int attack, int defence, float factor, float multiplier, int targets)
{
	// Both truncations count. Attack 30, defence 10, factor 1.25 and multiplier 1.5 on two targets
	// give 37.5, cut to 37, then 37 / 2 x 1.1 = 20.35, cut to 20.
	const int lead = attack > defence ? attack - defence : 1;
	const int base = static_cast<int>(static_cast<float>(lead) * factor * multiplier);
	const int n = std::max(targets, 1);
	const float spread = n > 1 ? 1.1f : 1.0f;
	return static_cast<int>(static_cast<float>(base) / static_cast<float>(n) * spread);
}

int heal_amount(int targets)
{
	const int n = std::max(targets, 1);
	const float spread = n > 1 ? 1.1f : 1.0f;
	// The division is in whole numbers: for three targets 200 / 3 is 66, and 66 x 1.1 = 72.6 is
	// cut to 72.
	return static_cast<int>(static_cast<float>(200 / n) * spread);
}

int thrown_damage(int attack, int defence, int per_point, bool single_points)
{
	if (single_points) {
		return 1;
	}
	return attack > defence ? (attack - defence) * per_point : per_point;
}

int star_damage(int max_hp, bool single_points)
{
	if (single_points) {
		return 1;
	}
	return static_cast<int>(static_cast<float>(max_hp) * 0.25f);
}

int party_max_turns(int extra1)
{
	return std::max(extra1, 0) + 2;
}

int Mult_Level::raise()
{
	// The factor changes only on landing exactly on 5, 10 or 15, so levels must be gained by one
	// call each; adding several to `level` at once could jump over a tier. Past 15 the factor
	// stays at 2.
	level++;
	switch (level) {
		case 5:
			factor = 1.25f;
			tier = 1;
			return 1;
		case 10:
			factor = 1.5f;
			tier = 2;
			return 2;
		case 15:
			factor = 2.0f;
			tier = 3;
			return 3;
		default: return 0;
	}
}

int mult_steps(bool easy_combos, int presses)
{
	return easy_combos ? 2 : std::max(presses, 0);
}

int scaled_stat(int base, float factor)
{
	return static_cast<int>(static_cast<float>(base) * factor);
}

int enemy_blow(int attack, float multiplier, int defence)
{
	const float a = static_cast<float>(attack) * multiplier;
	const float lead = a - static_cast<float>(defence);
	return lead < 1.0f ? 1 : static_cast<int>(lead);
}

int first_turn_delay(bool sneak, int min_delay, int max_delay, Random_Source &random)
{
	// A sneak attack takes no number from the source.
	return sneak ? min_delay : random.rand(min_delay, max_delay);
}

bool is_sneak_attack_roll(bool boss, int roll)
{
	return !boss && roll == 11;
}

int notification_side(int position, bool sneak)
{
	return sneak ? 1 - position : position;
}

bool error_sound_due(uint32_t now, uint32_t last)
{
	// The unsigned difference stays right when the millisecond clock wraps past zero. A gap of
	// exactly 500 passes.
	return now - last > 499u;
}

float water_height(uint32_t now)
{
	return now % 1000u < 500u ? 4.0f : 3.0f;
}

int cycle_target(int current, int count, int direction, bool targeting_enemies, bool sneak)
{
	if (count <= 0) {
		return 0;
	}
	int back_dirs = 0; // left or up in the unmirrored sense
	if (sneak) {
		back_dirs = direction == 2 || direction == 3;
	}
	else {
		back_dirs = direction == 1 || direction == 3;
	}
	// For enemies the back directions go forward in the list, for the party the others do. Left
	// among enemies without a sneak attack: `back_dirs` is 1 and equals 1, so the step is +1.
	const bool next = back_dirs == int(targeting_enemies);
	const int step = next ? 1 : -1;
	// The remainder of a negative number is negative in C++, hence the second round: from 0 one
	// step back among 3, -1 becomes 2.
	return ((current + step) % count + count) % count;
}

Party_Panel party_panel(int w, int h, int fh)
{
	// On a 200 by 100 screen with font height 10, `pad` is 10 and `half` 90, so the panel starts
	// at x 100 and its rows at 100 - 5 - 36 + 3 = 62.
	const int pad = int(w * 0.05);
	const int half = (w - 2 * pad) / 2;
	return {pad + half, h - int(h * 0.05) - (3 * fh + 6) + 3, half, fh};
}

int Party_Panel::row_at(float px, float py) const
{
	// Refusing a row height of 0 or less here also protects the division at the end.
	if (px < float(x) || px >= float(x + width) || py < float(top) || row_h <= 0) {
		return -1;
	}
	if (py >= float(top + 3 * row_h)) {
		return 3;
	}
	return int((py - float(top)) / float(row_h));
}

Next_Player next_player(int index, int current, const std::vector<Member_State> &members, bool silent)
{
	const int count = static_cast<int>(members.size());
	if (count == 0) {
		return {current, false};
	}
	int active = ((index < 0 ? current + 1 : index) % count + count) % count;
	// The loop tests one member fewer than there are and takes the last unseen. Starting after
	// `current`, that last one is `current` itself, so it keeps the choice, without a sound, when
	// nobody else can act.
	for (int tried = 1; tried < count; tried++) {
		const Member_State &member = members[static_cast<size_t>(active)];
		if (member.alive && !member.defending) {
			break;
		}
		active = (active + 1) % count;
	}
	const bool sound = members[static_cast<size_t>(active)].alive && active != current && !silent;
	return {active, sound};
}

bool Ripple_Tracker::update(int cx, int bottom, int line)
{
	// Screen y grows downwards, so the picture touches the water when its bottom is at or below
	// the line. With no `y` stored yet it counts as having touched before.
	const bool touching_now = line <= bottom;
	const bool touching_before = y == -1 || line <= y;
	// Within 3 pixels of the stored x a ripple comes only when touching begins or ends. The stored
	// x is not moved along, so slow drift adds up: from 100, 101 and 102 count as standing still
	// and 103 as a move.
	if (x == -1 || std::abs(cx - x) < 3) {
		if (x == -1) {
			x = cx;
		}
		if (touching_now == touching_before) {
			if (y == -1) {
				y = bottom;
			}
			return false;
		}
		y = bottom;
		return true;
	}
	// After a real move a ripple is made if the picture touches the water now or did before; only
	// a move wholly above the line makes none.
	x = cx;
	if (!touching_before) {
		if (touching_now) {
			y = bottom;
			return true;
		}
		if (y == -1) {
			y = bottom;
		}
		return false;
	}
	if (!touching_now) {
		y = bottom;
		return true;
	}
	if (y == -1) {
		y = bottom;
	}
	return true;
}

} // namespace bramblet
