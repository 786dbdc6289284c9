// The tutorial master (see sensei1.h).
//
// `get_turn`, the script, in order: nothing before `next_turn`; his hit points never fall below
// the floor; a pending fire is thrown once its announcement has closed; before stage 2 (reached at
// the floor) the damage reminder; in stage 2 the both-members reminder until each member has dealt
// 50, the revive reminder while one is down, then the fire announcement; after the fire the eat
// reminder until every member has more than 1 hit point, and then the closing words.
#include "rpg/enemies/sensei1.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/difficulty.h"
#include "rpg/enemies/bigtuna.h"
#include "rpg/enemies/scripted_enemy.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/fire_step.h"
#include "rpg/fight/guarded_step.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gui/input.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/object.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/script_steps.h"

#include <SDL2/SDL_keycode.h>

#include <cstdio>
#include <functional>

namespace bramblet {

namespace {

// The texts said here, named by their words.
constexpr int text_ho_ho_show = 213;
constexpr int text_press_to_switch = 214;
constexpr int text_well_done_both = 215;
constexpr int text_splendid_keep_practising = 216;
constexpr int text_you_are_hurt = 217;
constexpr int text_tap_your_friends = 218;
constexpr int text_attack_me_punches = 219;
constexpr int text_both_of_you_attack = 227;
constexpr int text_both_of_you_attack_tap = 228;
constexpr int text_one_of_you_has_fallen = 229;
constexpr int text_press_to_punch = 404;
constexpr int text_belts_teach_moves = 406;
constexpr int text_splendid_keep_choosing = 441;
constexpr int text_attack_me_choose = 442;
constexpr int text_moves_listed_in_menu = 518;
constexpr int text_opens_it_try = 519;
constexpr int text_opens_it_see = 521;

constexpr int text_punch = 112, text_kick = 110;
constexpr int apple_id = 1, caramel_id = 3;

// Signed difference of two clock values, so it holds across a wrap of the clock. At exactly `time`
// the answer is already false. A timer still at its initial 0 therefore counts as due at once,
// unless the clock has run past half its range.
bool before(uint32_t time)
{
	return int32_t(now() - time) < 0;
}

std::string text(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

std::string format(int id, std::initializer_list<zin::util::Format_Arg> args)
{
	return trestle::globals != nullptr ? trestle::globals->format_translation(id, args) : std::string();
}

// Without a running game the stats in `start` are scaled as for difficulty 1.
int difficulty()
{
	Globals::Instance *game = running_game();
	return game != nullptr ? game->difficulty : 1;
}

// "|" and the index of the first black palette entry: text after it returns to that colour.
std::string reset_code()
{
	for (int i = 0; i < 256; i++) {
		const SDL_Color c = zin::plinth::palette[i];
		if (c.r == 0 && c.g == 0 && c.b == 0) {
			// Room for two hex digits and the terminator: index 10 becomes "0A" and the result
			// "|0A".
			char code[4];
			std::snprintf(code, sizeof code, "%02X", i);
			return std::string("|") + code;
		}
	}
	return "|00";
}

// The colour code comes first and the reset code last, so only the button's name is coloured and
// the words after it return to black.
std::string button_text(int button)
{
	return zin::input::get_joystick_button_colour_code(button) + zin::input::get_joystick_button_name(button) +
		reset_code();
}

int units_of(int id)
{
	trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->instance == nullptr) {
		return 0;
	}
	int units = 0;
	// One item can fill several slots, so the quantities of all matching slots are summed: slots
	// of 2 and 1 units answer 3.
	for (const trestle::Object &slot : g->instance->inventory.get_all()) {
		if (slot.type == trestle::OBJECT_ITEM && slot.id == id) {
			units += slot.quantity;
		}
	}
	return units;
}

// How many of the two members of `battle` (players 0 and 1) have `hp` or fewer hit points.
int members_at_most(const Battle_Game &battle, int hp)
{
	int n = 0;
	const std::vector<trestle::Battle_Player *> players = battle.get_players();
	for (size_t i = 0; i < players.size() && i < 2; i++) {
		// Members who are down count too: with hit points 0 and 1 the answer is 2 for `hp` 1 and 1
		// for `hp` 0. A member without stats is not counted.
		if (players[i]->get_stats() != nullptr && players[i]->get_stats()->hp <= hp) {
			n++;
		}
	}
	return n;
}

// A new system of `battle` with one task holding a step that calls `callback(data)` when it is
// told (the close of a dialogue); answers the step.
trestle::Step *callback_on_signal(Battle_Game &battle, void (*callback)(void *), void *data)
{
	// The step sits alone in its own scene, which is set playing before the step is returned. The
	// caller then hands the step to the dialogue, which signals it on closing.
	Scene scene(&battle);
	Scene_Task task = scene.task();
	trestle::Step *step = task.add(new trestle::Generic_Callback_Step(callback, data, task.get()));
	scene.play();
	return step;
}

// Zero and negative quantities give nothing, so callers may pass the plain difference of needed
// and held units.
void give(int id, int quantity)
{
	trestle::Globals *g = trestle::globals;
	if (quantity > 0 && g != nullptr && g->instance != nullptr && g->object_interface != nullptr) {
		g->instance->inventory.add(g->object_interface->make_object(trestle::OBJECT_ITEM, id, quantity));
	}
}

} // namespace

Enemy_Sensei1::Enemy_Sensei1(Battle_Game &battle) :
	Kind_Enemy(battle, text(name_sensei), 1500, 3000),
	next_damage_reminder(now() + reminder_ms)
{
	attacks = {"punch", "kick"};
	attack_names = {text(text_punch), text(text_kick)};
	Globals *g = game_globals();
	attack_sounds = {g != nullptr ? g->sound("laugh.flac") : nullptr};
	attack_multipliers = {1.0f};
	click_zone_inc = 5;
	draw_shadow = true;
	shadow_size = {12, 6};
	auto_shadow_pos = true;
	// Must come before `opening_text`, which puts these button names into his words.
	set_button_strings();
	remind(bramblet::adjust_next_damage_reminder, opening_text(), false);
}

bool Enemy_Sensei1::start()
{
	gold = 20;
	if (sprite == nullptr) {
		sprite = new zin::gfx::Sprite("sensei");
		sprite->set_animation("idle");
	}
	stats = new trestle::Base_Stats();
	// This is 200 above `hp_floor`, so 200 points of damage bring him to the floor and open stage
	// 2.
	stats->fixed.max_hp = 1000000000;
	stats->hp = 1000000000;
	stats->fixed.attack = scaled_stat(30, enemy_attack_mul(difficulty()));
	stats->fixed.defence = scaled_stat(10, enemy_defence_mul(difficulty()));
	stats->fixed.set_extra(0, 25);
	stats->set_name(name);
	return true;
}

bool Enemy_Sensei1::osc_on()
{
	// While the battle is detecting a combo its own flag decides; at other times the framework's
	// setting does.
	if (battle.is_detecting_combo()) {
		return battle.get_osc_enabled();
	}
	return trestle::is_onscreen_controller_enabled();
}

void Enemy_Sensei1::set_button_strings()
{
	// Everything is reset first, since this runs again before later reminders and names from an
	// earlier input device must not remain.
	touch_only = false;
	punch_button_text.clear();
	kick_button_text.clear();
	switch_button_text.clear();
	trestle::Globals *g = trestle::globals;
	const bool joystick = zin::input::is_joystick_connected();
	// The on-screen buttons win over a connected joystick, and the joystick wins over the
	// keyboard. With easy combos a forced tablet mode alone does not select the on-screen names.
	if ((zin::plinth::force_tablet && !easy_combos) || osc_on()) {
		punch_button_text = button_text(2);
		kick_button_text = button_text(0);
	}
	else if (joystick && g != nullptr) {
		punch_button_text = button_text(g->joy_b3);
		kick_button_text = button_text(g->joy_b1);
	}
	else if (g != nullptr) {
		punch_button_text = get_key_name(g->key_b3);
		kick_button_text = get_key_name(g->key_b1);
	}
	// The switch button is chosen separately from punch and kick: on-screen controls may name
	// those two while a joystick or keyboard still names the switch. With neither device,
	// `touch_only` makes the hints speak of touch instead.
	if (joystick || zin::input::system_has_keyboard()) {
		if (g != nullptr) {
			switch_button_text = joystick ? button_text(g->joy_switch) : get_key_name(g->key_switch);
		}
	}
	else {
		touch_only = true;
	}
}

// Relies on `touch_only` and `switch_button_text` from the last `set_button_strings`, so that call
// has to come first. With touch only, the on-screen controller gets the name of the right key, and
// without it the player is told to tap.
std::string Enemy_Sensei1::switch_hint()
{
	if (!touch_only) {
		return format(text_press_to_switch, {switch_button_text});
	}
	if (osc_on()) {
		return format(text_press_to_switch, {get_key_name(SDLK_RIGHT)});
	}
	return text(text_tap_your_friends);
}

std::string Enemy_Sensei1::hint_219()
{
	return format(text_attack_me_punches, {punch_button_text, kick_button_text});
}

std::string Enemy_Sensei1::opening_text()
{
	return text(text_ho_ho_show) +
		(easy_combos ? text(text_in_a_fight) : format(text_press_to_punch, {punch_button_text, kick_button_text})) +
		format(text_belts_teach_moves, {punch_button_text, kick_button_text}) + switch_hint();
}

std::string Enemy_Sensei1::closing_text()
{
	std::string a = text(text_tip_before), b = text(text_tip_after), m;
	// The same choice of device as for the punch and kick names. For on-screen controls the words
	// around the menu key are cleared, so only the back text stands between the two sentences.
	if ((zin::plinth::force_tablet && !easy_combos) || osc_on()) {
		m = text(text_back);
		a.clear();
		b.clear();
	}
	else if (zin::input::is_joystick_connected() && trestle::globals != nullptr) {
		m = button_text(trestle::globals->joy_menu);
	}
	else if (trestle::globals != nullptr) {
		m = get_key_name(trestle::globals->key_menu);
	}
	return text(easy_combos ? text_splendid_keep_choosing : text_splendid_keep_practising) + text(text_moves_listed_in_menu) +
		" " + a + m + b + " " + text(easy_combos ? text_opens_it_see : text_opens_it_try);
}

// `step` is signalled when the dialogue closes; null means that nothing waits for the close.
void Enemy_Sensei1::say(const std::string &words, trestle::Step *step)
{
	const std::string tag = text(name_sensei) + (trestle::globals ? trestle::globals->tag_end() : std::string(": "));
	battle.do_dialogue(this, tag, words, trestle::DIALOGUE_SPEECH, trestle::DIALOGUE_BOTTOM, step);
}

void Enemy_Sensei1::remind(void (*callback)(void *), const std::string &words, bool drop)
{
	// Made before the words are queued, because `say` needs the step to pass on.
	trestle::Step *step = callback_on_signal(battle, callback, this);
	if (drop) {
		// The queued turns give way to his words; moves already paid for are paid back.
		battle.drop_inactive_turns();
		battle.refund_dropped_moves();
	}
	say(words, step);
}

// The timer is taken by reference so that stages 1 and 2 can share this code with a timer each.
// Only the wait before the reminder can yield a turn; showing the words answers null, so he never
// speaks and attacks in one call.
trestle::Battle_Game::Turn *Enemy_Sensei1::remind_when_due(uint32_t &next_reminder, void (*callback)(void *),
	const std::function<std::string()> &hint, bool drop)
{
	if (dialogue_busy()) {
		next_reminder = now() + reminder_ms;
		return nullptr;
	}
	if (before(next_reminder)) {
		return attack();
	}
	std::string words;
	if (member_down()) {
		// The caramels are in the inventory before the words that ask for them appear.
		add_caramels();
		words = text(text_one_of_you_has_fallen);
	}
	else {
		// The device may have changed since the last reminder, so the names are refreshed before
		// `hint` builds its words from them.
		set_button_strings();
		words = hint();
	}
	remind(callback, words, drop);
	// A first restart from now; the callback restarts the timer again on closing, so the full 30
	// seconds run from the end of the dialogue.
	next_reminder = now() + reminder_ms;
	return nullptr;
}

bool Enemy_Sensei1::dialogue_busy()
{
	return trestle::globals != nullptr && trestle::globals->dialogue_active(&battle, false, true);
}

bool Enemy_Sensei1::member_down()
{
	return members_at_most(battle, 0) > 0;
}

trestle::Battle_Game::Turn *Enemy_Sensei1::attack()
{
	// Set with the fire announcement and not cleared afterwards, so from then on every call
	// answers null, those of stage 3 included.
	if (no_attacks) {
		return nullptr;
	}
	// The plain attack on a random living member.
	trestle::Battle_Game::Turn *turn = Battle_Enemy::get_turn();
	// The base class is called directly because the override of `get_turn` is the script itself,
	// which calls this method.
	if (turn != nullptr) {
		draw_next_turn();
	}
	return turn;
}

trestle::Battle_Game::Turn *Enemy_Sensei1::get_turn()
{
	if (before(next_turn)) {
		return nullptr;
	}
	// Lifting him to exactly the floor is what lets the equality test for stage 2 succeed: after
	// 250 damage he has 999,999,750 and is set to 999,999,800.
	if (stats != nullptr && stats->hp < hp_floor) {
		stats->hp = hp_floor;
	}
	if (fire_pending) {
		// `fire_time` lies 100 ms after the announcement, so the throw comes 101 ms after it at
		// the earliest, and only with no dialogue showing. Until then the null answer below keeps
		// the rest of the script from running.
		if (!before(fire_time + 1) && !dialogue_busy()) {
			throw_fire();
			// The fire is already playing as its own scene; this turn only occupies him until it
			// ends. Its name must match the one tested in `is_own_action`, and its single target
			// does not limit the fire, which `throw_fire` aims by itself.
			trestle::Battle_Game::Turn *turn = new_action_turn(this, "fireball");
			if (trestle::Battle_Player *target = battle.get_random_player()) {
				turn->targets.push_back(target);
			}
			return turn;
		}
		return nullptr;
	}
	if (!stage2) {
		if (stats != nullptr && stats->hp == hp_floor) {
			// Stage 2 starts with the next call. Its timer is still 0, so the request that both
			// attack is normally due at once.
			stage2 = true;
			return nullptr;
		}
		// Stage 1: the damage reminder.
		return remind_when_due(next_damage_reminder, bramblet::adjust_next_damage_reminder,
			[this] { return (easy_combos ? text(text_attack_me_choose) : hint_219()) + switch_hint(); }, true);
	}
	if (fire_done) {
		// Stage 3.
		bool all_fed = true;
		for (trestle::Battle_Player *player : battle.get_players()) {
			// Being revived or left at 1 hit point is not enough; each member with stats needs at
			// least 2.
			if (player->get_stats() != nullptr && player->get_stats()->hp <= 1) {
				all_fed = false;
			}
		}
		if (all_fed) {
			// The battle is not ended here but by `end_sensei1_battle`, once the closing words
			// have been dismissed.
			say(closing_text(), callback_on_signal(battle, end_sensei1_battle, this));
			next_item_reminder = now() + reminder_ms;
			return nullptr;
		}
		if (dialogue_busy()) {
			next_item_reminder = now() + reminder_ms;
			return nullptr;
		}
		if (before(next_item_reminder)) {
			return attack();
		}
		// A member who is down counts for both items: the caramel for the fall and the apple for
		// the low hit points.
		add_apples();
		add_caramels();
		next_item_reminder = now() + reminder_ms;
		remind(bramblet::adjust_next_item_reminder, text(text_you_are_hurt), false);
		return nullptr;
	}
	// Reached between the throw and `end_hadouken`, when the fire is neither pending nor done. It
	// keeps the stage 2 checks below from running and announcing the fire a second time.
	if (fire_started) {
		return attack();
	}
	// Both totals must reach 50. They count from the start of the battle, so a member who dealt 60
	// in stage 1 has already done his share.
	if (damage_by_first < 50 || damage_by_second < 50) {
		return remind_when_due(next_both_reminder, bramblet::adjust_next_both_reminder, [this] {
			std::string words;
			if (!touch_only) {
				words = format(text_both_of_you_attack, {switch_button_text});
			}
			else if (osc_on()) {
				words = format(text_both_of_you_attack, {get_key_name(SDLK_RIGHT)});
			}
			else {
				words = text(text_both_of_you_attack_tap);
			}
			return easy_combos ? words : words + hint_219();
		}, false);
	}
	if (member_down()) {
		// The fire waits until nobody is down. This timer also starts at 0, so the first request
		// to revive comes without the half-minute wait.
		if (dialogue_busy()) {
			next_revive_reminder = now() + reminder_ms;
		}
		else if (!before(next_revive_reminder)) {
			add_caramels();
			remind(bramblet::adjust_next_both_reminder, text(text_one_of_you_has_fallen), false);
			next_revive_reminder = now() + reminder_ms;
		}
		return nullptr;
	}
	// The announcement.
	battle.drop_inactive_turns();
	battle.refund_dropped_moves();
	// No step is passed: the `fire_pending` branch watches for the close of this dialogue itself.
	say(text(text_well_done_both), nullptr);
	fire_pending = true;
	no_attacks = true;
	fire_started = true;
	fire_time = now() + 100;
	return nullptr;
}

// Builds one task that holds a grunt and a fire throw for each standing member among the first
// two, followed by the callback that ends the fire.
void Enemy_Sensei1::throw_fire()
{
	fire_pending = false;
	next_item_reminder = now() + reminder_ms;
	Scene scene(&battle);
	trestle::Task *task = scene.task().get();
	zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr;
	const int image_w = image != nullptr ? image->size.w : 0, image_h = image != nullptr ? image->size.h : 0;
	// The fire leaves from his right edge at half height, cut to whole pixels: position (40, 80)
	// with a 24 by 48 picture gives (64, 104). Without a picture it leaves from his position.
	const zin::util::Point<float> from{float(int(position.x + float(image_w))), float(int(position.y + float(image_h) / 2))};
	const SDL_Color colours[3] = {zin::plinth::palette[8], zin::plinth::palette[28], zin::plinth::palette[22]};
	Globals *g = game_globals();
	const std::vector<trestle::Battle_Player *> players = battle.get_players();
	for (size_t i = 0; i < players.size() && i < 2; i++) {
		trestle::Battle_Player *player = players[i];
		// Members who are down are passed over, so the fire does not touch them.
		if (player->get_stats() == nullptr || player->get_stats()->hp <= 0) {
			continue;
		}
		if (g != nullptr && g->sound("grunt.flac") != nullptr) {
			task->get_steps().push_back(new Guarded_Step(
				this, new trestle::Play_Sound_Step(g->sound("grunt.flac"), false, false, task, 1.0f), task));
		}
		append_fire_throw(this, task, "hadouken", player, from, colours, false);
	}
	// Added after all the throws. Without this step `fire_done` and `fireball_finished` would stay
	// false, and neither stage 3 nor the end of his turn would come.
	task->get_steps().push_back(
		new Guarded_Step(this, new trestle::Generic_Immediate_Callback_Step(bramblet::end_hadouken, this, task), task));
	scene.play();
}

bool Enemy_Sensei1::is_own_action(const trestle::Battle_Game::Turn *turn) const
{
	return turn->type == trestle::Battle_Game::TURN_ACTION && turn->name == "fireball";
}

bool Enemy_Sensei1::continue_action(trestle::Battle_Game::Turn *)
{
	// `end_hadouken` sets this flag from the fire's own task; until then true keeps the turn
	// going.
	if (!fireball_finished) {
		return true;
	}
	turn_running = false;
	return false;
}

bool Enemy_Sensei1::take_hit(trestle::Battle_Entity *attacker, int damage)
{
	const std::vector<trestle::Battle_Player *> players = battle.get_players();
	// Only player 0 is told apart; any other attacker adds to the second total. The full damage is
	// counted, whatever the floor later restores.
	if (!players.empty() && attacker == players[0]) {
		damage_by_first += damage;
	}
	else {
		damage_by_second += damage;
	}
	return Battle_Enemy::take_hit(attacker, damage);
}

void Enemy_Sensei1::add_apples()
{
	const int need = members_at_most(battle, 1);
	const int held = units_of(apple_id);
	// Aims at no more than two apples in the bag: none held allows 2, one allows 1, more allow
	// none. Two members in need with one apple held get min(2, 1) = 1.
	const int limit = held == 0 ? 2 : held == 1 ? 1 : 0;
	give(apple_id, std::min(need, limit));
}

void Enemy_Sensei1::add_caramels()
{
	// One caramel per member down, less those held: two down and one held give 1, none down and
	// two held make -2, which `give` ignores.
	give(caramel_id, members_at_most(battle, 0) - units_of(caramel_id));
}

// Runs as the last step of the fire's task. It opens stage 3, draws his next turn, hands out the
// first apples and releases the turn held by `continue_action`.
void Enemy_Sensei1::end_hadouken()
{
	fire_done = true;
	draw_next_turn();
	add_apples();
	fireball_finished = true;
}

// Runs as the dialogue closes, so neither the reminder's wait nor his next turn is measured from
// before the player finished reading.
void Enemy_Sensei1::adjust_next_damage_reminder()
{
	next_damage_reminder = now() + reminder_ms;
	draw_next_turn();
}

void Enemy_Sensei1::adjust_next_item_reminder()
{
	next_item_reminder = now() + reminder_ms;
	draw_next_turn();
}

void Enemy_Sensei1::adjust_next_both_reminder()
{
	next_both_reminder = now() + reminder_ms;
	draw_next_turn();
}

// These free functions fit the steps' plain callback type. `data` must have been passed as an
// `Enemy_Sensei1 *`, as `this` is above, since the cast back from `void *` is not checked.
void end_hadouken(void *data)
{
	static_cast<Enemy_Sensei1 *>(data)->end_hadouken();
}

void adjust_next_damage_reminder(void *data)
{
	static_cast<Enemy_Sensei1 *>(data)->adjust_next_damage_reminder();
}

void adjust_next_item_reminder(void *data)
{
	static_cast<Enemy_Sensei1 *>(data)->adjust_next_item_reminder();
}

void adjust_next_both_reminder(void *data)
{
	static_cast<Enemy_Sensei1 *>(data)->adjust_next_both_reminder();
}

void end_sensei1_battle(void *data)
{
	static_cast<Enemy_Sensei1 *>(data)->get_battle().set_done(true);
}

} // namespace bramblet
