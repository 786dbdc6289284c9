// Chilly (see chilly.h).
#include "rpg/enemies/chilly.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/enemies/enemy_kit.h"
#include "rpg/enemies/enemy_rules.h"
#include "rpg/enemies/goblin.h"
#include "rpg/enemies/pinned_boss.h"
#include "rpg/fight/battle_game.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "audio/sample.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"
#include "rpg_framework/stats.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bramblet {

namespace {

// Runs a boss whose turns are timed by clock stamps. get_turn() picks a spit, a blow or a rage and
// names the turn; start_action() reads that name, resets the kind's flags and stamps its start;
// continue_action() then measures elapsed time on each call, returning true until finish_turn()
// ends the turn. draw_fore() works from the same stamps and flags, so the timings in the two
// methods have to agree. The static callbacks chain his animations and take the enemy itself as
// `data`.
constexpr float pi = std::numbers::pi_v<float>;
constexpr int text_chilly_attack = 249, text_spit = 420, text_rage = 421;
// Chilly's rage: the icicles start falling 1900 ms in and land 500 ms later.
constexpr uint32_t icicle_start_ms = 1900, icicle_fall_ms = 500;

// The attack a turn of his names.
int kind_of(const trestle::Battle_Game::Turn *turn)
{
	// A name that is neither "spit" nor "rage" counts as the plain attack.
	return turn->name == "spit" ? Enemy_Chilly::SPIT : turn->name == "rage" ? Enemy_Chilly::RAGE : Enemy_Chilly::ATTACK;
}

void chilly_spit2(void *data)
{
	if (auto *chilly = static_cast<Enemy_Chilly *>(data)) {
		chilly->get_sprite()->set_animation("idle");
	}
}

void chilly_spit1(void *data)
{
	if (auto *chilly = static_cast<Enemy_Chilly *>(data)) {
		chilly->get_sprite()->set_animation("turn_e_s", chilly_spit2, chilly);
	}
}

// First link of the spit's chain, run when "turn_e" ends: "spit", then "turn_e_s" through
// chilly_spit1, then "idle" through chilly_spit2. Each link passes the enemy on as `data` for the
// next.
void chilly_spit0(void *data)
{
	if (auto *chilly = static_cast<Enemy_Chilly *>(data)) {
		chilly->get_sprite()->set_animation("spit", chilly_spit1, chilly);
		chilly->play_spit_sound();
	}
}

void chilly_rage(void *data)
{
	chilly_spit2(data);
}

// Runs when the icicle's "impact" animation ends; the fade and the last wait of the rage count
// from here.
void chilly_impact(void *data)
{
	if (auto *chilly = static_cast<Enemy_Chilly *>(data)) {
		chilly->set_impact_done();
	}
}

void chilly_shake(void *)
{
	zin::gfx::screen_shake(0.75f, 350);
}

// `data` is the battle.
void chilly_rage_rumble(void *data)
{
	zin::gfx::screen_shake(1.0f, 500);
	append_battle_task(*static_cast<Battle_Game *>(data),
		[](trestle::Task *task) { task->get_steps().push_back(new trestle::Rumble_Step(500, task)); });
}

} // namespace

Enemy_Chilly::Enemy_Chilly(Battle_Game &battle) : Kind_Enemy(battle, enemy_text(name_chilly), 2750, 5500)
{
	thud_sample = std::make_unique<zin::audio::Sample>("chilly_thud.flac");
	spit_sample = std::make_unique<zin::audio::Sample>("chilly_spit.flac");
	groan_sample = std::make_unique<zin::audio::Sample>("chilly_groan.flac");
	impact_sound = std::make_unique<zin::audio::MML>("sfx/icicle_impact.mml");
	icicle = std::make_unique<zin::gfx::Sprite>("icicle");
	goblin_image = std::make_unique<zin::gfx::Image>("misc/goblin.tga");
	// The slots are in tiles, truncated to whole pixels: with a 16-pixel tile they would be (96,
	// 28) and (100, 52).
	const int t = zin::plinth::tile_size;
	goblin_slot1 = {6 * t, int(1.75f * float(t))};
	goblin_slot2 = {int(6.25 * double(t)), int(3.25f * float(t))};
	draw_shadow = true;
	shadow_size = {48, 24};
	shadow_offset = {43, 76};
}

// Defaulted here because the header only forward-declares the types its unique_ptrs hold, and
// deleting them needs the full definitions.
Enemy_Chilly::~Enemy_Chilly() = default;

bool Enemy_Chilly::start()
{
	// A second start keeps the sprite it already has.
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("chilly");
	}
	stats = kind_stats(name, 650, 42, 32, 25);
	gold = 130;
	// Sums the three animations of the spit by switching to each in turn; one that set_animation()
	// refuses adds nothing. Starting from 0 keeps a repeated start from doubling the sum.
	spit_length = 0;
	for (const char *animation : {"turn_e", "spit", "turn_e_s"}) {
		if (sprite->set_animation(animation)) {
			spit_length += int(sprite->get_length());
		}
	}
	// Measuring left the sprite on the last animation tried, so it goes back to "idle"; the icicle
	// likewise ends on "falling" after its impact is measured.
	sprite->set_animation("idle");
	icicle->set_animation("impact");
	impact_length = int(icicle->get_length());
	icicle->set_animation("falling");
	attacks = {"attack"};
	attack_names = {enemy_text(text_chilly_attack)};
	attack_sounds = {nullptr};
	attack_multipliers = {1.0f};
	return true;
}

trestle::Battle_Game::Turn *Enemy_Chilly::get_turn()
{
	if (!turn_due() || is_pinned(this)) {
		return nullptr;
	}
	auto *turn = new_turn();
	const std::vector<trestle::Battle_Enemy *> living = battle.get_enemies();
	// Three or more standing enemies leave no call for another goblin, so the spit is out and a
	// coin flip picks between blow and rage.
	if (living.size() > 2) {
		if (engine_random().rand(0, 1) == 0) {
			attack_kind = ATTACK;
			turn->name = "attack";
			if (trestle::Battle_Player *target = battle.get_random_player()) {
				turn->targets.push_back(target);
			}
		}
		else {
			attack_kind = RAGE;
			turn->name = "rage";
			for (trestle::Battle_Player *member : battle.get_players()) {
				// Each living member gets a coin flip of their own, so a rage can hit everyone or
				// no one: with three living, all are spared one time in eight. The turn is
				// returned even with no targets.
				if (member->get_stats() != nullptr && member->get_stats()->hp > 0 && engine_random().rand(0, 1) == 0) {
					turn->targets.push_back(member);
				}
			}
			rage_targets = turn->targets;
		}
		return turn;
	}
	attack_kind = SPIT;
	turn->name = "spit";
	// A spit hurts nobody, so the turn's only target is Chilly himself.
	turn->targets.push_back(this);
	// Stays -1 when no goblin stands; otherwise it is the height of the first one found, which
	// tells which place is taken.
	int goblin_y = -1;
	for (trestle::Battle_Enemy *enemy : living) {
		if (dynamic_cast<Enemy_Goblin *>(enemy) != nullptr) {
			goblin_y = enemy->get_position().y;
			break;
		}
	}
	// The bramblet:: is needed: inside the class the plain name means the bool member, which hides
	// the free function.
	spit_to_second_slot = bramblet::spit_to_second_slot(int(living.size()), goblin_y, goblin_slot1.y);
	return turn;
}

void Enemy_Chilly::play_spit_sound()
{
	// The sound step gets a bare pointer to a sample this enemy owns, so the sample has to outlive
	// the task.
	zin::audio::Sample *sample = spit_sample.get();
	append_battle_task(battle, [sample](trestle::Task *task) {
		task->get_steps().push_back(new trestle::Delay_Step(250, task));
		task->get_steps().push_back(new trestle::Play_Sound_Step(sample, false, false, task));
	});
}

void Enemy_Chilly::set_impact_done()
{
	// Reached from the animation callback, or straight from land_icicles() when there is no
	// animation to wait for. impact_time starts both the 250 ms fade in draw_fore() and the
	// closing wait in continue_action().
	impact_done = true;
	impact_time = now();
}

bool Enemy_Chilly::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	// Only dialogue is left to the base class.
	return turn->type != trestle::Battle_Game::TURN_DIALOGUE;
}

void Enemy_Chilly::start_action(trestle::Battle_Game::Turn *turn)
{
	// Taken from the turn's name, not from what get_turn() last stored, because draw_fore() goes
	// by attack_kind while this turn runs.
	attack_kind = kind_of(turn);
	if (attack_kind == SPIT) {
		spit_start = now();
		goblin_spawned = false;
		// If "turn_e" cannot start, the callback chain never runs and the sound would be lost, so
		// it is queued here. The goblin comes by the clock either way.
		if (!sprite->set_animation("turn_e", chilly_spit0, this)) {
			play_spit_sound();
		}
		battle.add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_spit), 1000);
	}
	else if (attack_kind == ATTACK) {
		attack_hit = false;
		play_game_sound("jump");
		append_battle_task(battle, [](trestle::Task *task) {
			task->get_steps().push_back(new trestle::Delay_Step(450, task));
			task->get_steps().push_back(new trestle::Generic_Immediate_Callback_Step(chilly_shake, nullptr, task));
		});
		start_attack(turn);
	}
	else {
		impact_done = false;
		impact_sounds_played = false;
		icicle->set_animation("falling");
		sprite->set_animation("rage", chilly_rage, this);
		play_game_sound("jump");
		thud_sample->play(false);
		append_battle_task(battle, [this](trestle::Task *task) {
			// The delays add up, giving rumbles at about 550, 1100 and 1650 ms, all before the
			// first icicle shows at 1900.
			for (int i = 0; i < 3; i++) {
				task->get_steps().push_back(new trestle::Delay_Step(550, task));
				task->get_steps().push_back(
					new trestle::Generic_Immediate_Callback_Step(chilly_rage_rumble, &battle, task));
			}
		});
		rage_start = now();
		fall_sounds_played = false;
		rage_damage_dealt = false;
		// Taken afresh from the turn, then thinned: a member may have fallen between the choice of
		// the turn and its start, and gets no icicle.
		rage_targets = turn->targets;
		std::erase_if(rage_targets, [](trestle::Battle_Entity *member) {
			return member->get_stats() == nullptr || member->get_stats()->hp < 1;
		});
		battle.add_notification(Battle_Game::NOTIFY_ENEMIES, enemy_text(text_rage), 1000);
	}
}

bool Enemy_Chilly::continue_action(trestle::Battle_Game::Turn *turn)
{
	const int kind = kind_of(turn);
	if (kind == SPIT) {
		const uint32_t e = since(now(), spit_start);
		// 1375 ms is where the flight drawn in draw_fore() ends (1225 + 150), so the real goblin
		// takes over from the flying picture.
		if (!goblin_spawned && e > 1374) {
			spawn_goblin();
		}
		// The turn lasts at least 1375 ms even if the animations are shorter, so the goblin is out
		// before it ends. A late call at 3000 ms still spawns it first and then finishes.
		if (e < uint32_t(std::max(spit_length, 1375))) {
			return true;
		}
		return finish_turn();
	}
	if (kind == ATTACK) {
		if (!attack_hit) {
			// Frame 3 is the blow; an "attack" that ends sooner strikes at its end.
			if (sprite->get_current_frame() < 3 && !attack_done) {
				return true;
			}
			attack_hit = true;
			attack_hit_time = now();
			for (trestle::Battle_Entity *target : turn->targets) {
				set_sprite(target, "hit");
			}
			play_game_sound("thud.flac");
			return true;
		}
		// After the blow lands, the targets bounce for 500 ms; the damage waits until they are
		// down.
		const uint32_t d = since(now(), attack_hit_time);
		if (d <= 500) {
			for (trestle::Battle_Entity *target : turn->targets) {
				set_hop(target, hop_offset(d));
			}
			return true;
		}
		for (trestle::Battle_Entity *target : turn->targets) {
			// The last hop drawn need not have ended at ground level, so it is zeroed before the
			// sprite goes back and the damage is dealt.
			set_hop(target, 0.0f);
			back_to_previous(target);
			strike(target, 1.1f);
		}
		return finish_turn();
	}
	// The rage: the icicles land on the game clock, drawn or not.
	if (!rage_damage_dealt && since(now(), rage_start) >= icicle_start_ms + icicle_fall_ms) {
		land_icicles();
	}
	// Waits for the impact's end plus its length and 250 ms more: with a 300 ms impact, 550 ms
	// after impact_time, by when the fade is over. The max() keeps a negative length from turning
	// into a huge unsigned wait.
	if (rage_damage_dealt && impact_done && since(now(), impact_time) >= uint32_t(std::max(impact_length, 0) + 250)) {
		return finish_turn();
	}
	return true;
}

void Enemy_Chilly::land_icicles()
{
	// Set first, so continue_action() lands the icicles once per rage.
	rage_damage_dealt = true;
	// Without the animation its callback would never come, and the rage would wait for impact_done
	// forever.
	if (!icicle->set_animation("impact", chilly_impact, this)) {
		set_impact_done();
	}
	for (trestle::Battle_Entity *target : rage_targets) {
		// A target can leave the battle during the 2400 ms before landing; holds() is asked before
		// the pointer is used.
		if (!battle.holds(target)) {
			continue;
		}
		strike(target, 1.0f);
		impact_sound->play(false);
	}
}

void Enemy_Chilly::spawn_goblin()
{
	// Stops continue_action() from spawning again and draw_fore() from drawing the flying goblin.
	// The new enemy is started before it is placed and its gold read; after add_enemy() nothing
	// here keeps the pointer.
	goblin_spawned = true;
	auto *goblin = new Enemy_Goblin(battle);
	goblin->start();
	goblin->set_position(spit_to_second_slot ? goblin_slot2 : goblin_slot1);
	battle.add_gold(goblin->get_gold());
	battle.add_enemy(goblin);
}

void Enemy_Chilly::abandon_turn(trestle::Battle_Game::Turn *turn)
{
	for (trestle::Battle_Entity *target : turn->targets) {
		// A turn cut off in mid-bounce would leave its targets in the air. Emptying rage_targets
		// also leaves no icicles to draw.
		set_hop(target, 0.0f);
	}
	rage_targets.clear();
	Battle_Enemy::abandon_turn(turn);
}

bool Enemy_Chilly::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	// Asked first, so that blows on a pinned Chilly neither groan again nor reach the base class.
	if (is_pinned(this)) {
		return false;
	}
	if (pin_if_killed(this, damage, "dead_anim")) {
		groan_sample->play(false);
		return false;
	}
	return Battle_Enemy::take_hit(attacker, damage);
}

void Enemy_Chilly::draw_fore()
{
	Battle_Enemy::draw_fore();
	if (!turn_running) {
		return;
	}
	const int t = zin::plinth::tile_size;
	const int w = zin::plinth::screen_size.w;
	if (attack_kind == SPIT && !goblin_spawned) {
		const uint32_t e = since(now(), spit_start);
		if (e <= 1224) {
			return;
		}
		// Runs from 0 to 1 between 1225 and 1375 ms: at 1300 ms p is 0.5, half the way and half a
		// turn. The return above keeps the unsigned e from going below 1225 and wrapping round.
		const float p = std::min(float(e - 1225) / 150.0f, 1.0f);
		const zin::util::Point<int> slot = spit_to_second_slot ? goblin_slot2 : goblin_slot1;
		const zin::util::Point<float> from{float(position.x + 70), float(position.y + 48)};
		const zin::util::Point<float> to{float(slot.x + t / 2), float(slot.y + t / 2)};
		zin::util::Point<float> at{from.x + float(int(p * (to.x - from.x))), from.y + float(int(p * (to.y - from.y)))};
		if (battle.is_sneak_attack()) {
			// In a sneak attack the picture is mirrored; `at` is the goblin's centre, so no width
			// is subtracted, unlike the icicles below, which are placed by their left edge.
			at.x = float(w) - at.x;
		}
		const zin::util::Size<int> size = goblin_image->size;
		goblin_image->draw_rotated({float(size.w) / 2.0f, float(size.h) / 2.0f}, at, p * 2.0f * pi, 0);
		return;
	}
	if (attack_kind != RAGE) {
		return;
	}
	const uint32_t since_rage = since(now(), rage_start);
	if (since_rage < icicle_start_ms) {
		return;
	}
	if (!fall_sounds_played) {
		// One sound per target, on the first frame drawn after the icicles start.
		fall_sounds_played = true;
		for (size_t i = 0; i < rage_targets.size(); i++) {
			play_game_sound("fall");
		}
	}
	zin::gfx::Image *image = icicle->get_current_image();
	if (image == nullptr) {
		return;
	}
	const uint32_t e = since_rage - icicle_start_ms;
	for (trestle::Battle_Entity *target : rage_targets) {
		if (!battle.holds(target)) {
			continue;
		}
		const zin::util::Point<float> dp = target_draw_pos(target);
		const int px = int(dp.x), py = int(dp.y);
		// Lines up the icicle's right and bottom edges with the target's tile: with a 16-pixel
		// tile and a 24-pixel-wide image, px = 100 gives x = 92.
		float x = float(px + t - image->size.w);
		float y = float(py + t - image->size.h);
		if (battle.is_sneak_attack()) {
			x = float(w - int(x) - image->size.w);
		}
		if (e < icicle_fall_ms && !rage_damage_dealt) {
			// Starts 160 pixels up and comes down evenly: at e = 250 it is 80 pixels above its
			// place.
			y -= (1.0f - float(e) / 500.0f) * 160.0f;
			image->draw({x, y}, 0);
			continue;
		}
		if (!impact_done) {
			image->draw_tinted(zin::plinth::white, {x, y}, 0);
			continue;
		}
		// Holds the last impact frame and scales all four channels down together: 125 ms after
		// impact_time, fade is 0.5 and v is 127.
		zin::gfx::Image *last = icicle->get_image(icicle->get_num_frames() - 1);
		const float fade = 1.0f - std::min(float(since(now(), impact_time)) / 250.0f, 1.0f);
		const Uint8 v = Uint8(255.0f * fade);
		if (last != nullptr) {
			last->draw_tinted(SDL_Color{v, v, v, v}, {x, y}, 0);
		}
	}
}

} // namespace bramblet
