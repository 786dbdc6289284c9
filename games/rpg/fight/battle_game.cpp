// Bramblet's battle screen (see battle_game.h).
#include "rpg/fight/fight_services.h"
#include "rpg/fight/battle_game.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/fight/battle_enemy.h"
#include "rpg/fight/battle_player.h"
#include "rpg/fight/battle_transitions.h"
#include "rpg/fight/turn_dialogs.h"
#include "rpg/fight/combo_drawer.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/settings.h"

#include "audio/mml.h"
#include "content/notification.h"
#include "content/sprite.h"
#include "content/tilemap.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gui/gui.h"
#include "gui/input.h"
#include "lattice/lattice.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "widgets/list.h"

#include <algorithm>

namespace bramblet {

namespace {

constexpr int text_sneak_attack = 374;
constexpr int mp_regen_per_max_mp = 277;

// The bottom of the opaque pixels of the sprite's current animation (0 without a sprite).
int sprite_bottom(zin::gfx::Sprite *sprite)
{
	if (sprite == nullptr) {
		return 0;
	}
	zin::util::Point<int> top_left, bottom_right;
	sprite->get_bounds(top_left, bottom_right);
	return bottom_right.y;
}

// The right edge of an enemy's opaque pixels relative to its position: the first frame of "idle",
// else its current image.
int enemy_right(trestle::Battle_Entity *entity)
{
	zin::gfx::Sprite *sprite = entity->get_sprite();
	zin::gfx::Image *image = nullptr;
	if (sprite != nullptr) {
		zin::gfx::Sprite::Animation *idle = sprite->get_animation("idle");
		image = idle != nullptr && !idle->frames.empty() ? idle->frames.front().get() : sprite->get_current_image();
	}
	int x = 0;
	if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(entity)) {
		x = enemy->get_position().x;
	}
	if (image == nullptr) {
		return x;
	}
	zin::util::Point<int> top_left, bottom_right;
	image->get_bounds(top_left, bottom_right);
	return x + bottom_right.x;
}

} // namespace

Battle_Game *running_battle()
{
	return trestle::globals != nullptr ? dynamic_cast<Battle_Game *>(trestle::globals->battle_game) : nullptr;
}

void turn_sprite_ended(void *sprite)
{
	if (Battle_Game *battle = running_battle()) {
		battle->turn_sprite_ended(static_cast<zin::gfx::Sprite *>(sprite));
	}
}

int get_y(trestle::Battle_Entity *entity)
{
	if (auto *enemy = dynamic_cast<trestle::Battle_Enemy *>(entity)) {
		return enemy->get_position().y + sprite_bottom(entity->get_sprite());
	}
	if (auto *player = dynamic_cast<trestle::Battle_Player *>(entity)) {
		return int(player->get_draw_pos().y) + sprite_bottom(entity->get_sprite());
	}
	return 0;
}

bool entity_y_compare(trestle::Battle_Entity *a, trestle::Battle_Entity *b)
{
	return get_y(a) < get_y(b);
}

bool enemy_x_compare(trestle::Battle_Entity *a, trestle::Battle_Entity *b)
{
	return enemy_right(a) > enemy_right(b);
}

// ---- Life ----

Battle_Game::Battle_Game(std::string bg, int frame_ms) :
	trestle::Battle_Game(bg, frame_ms),
	osc_enabled(trestle::globals != nullptr && trestle::globals->use_onscreen_controller)
{
	Scene scene(this);
	Scene_Task task = scene.task();
	combo_drawer = new Battle_Combo_Drawer_Step(task.get());
	task.add(combo_drawer);
	scene.play();
	try {
		tilemap = new zin::gfx::Tilemap("battle_" + bg + ".tm3", false);
	}
	catch (const zin::util::Error &) {
		tilemap = nullptr;
	}
}

Battle_Game::~Battle_Game()
{
	close_guis();
	delete tilemap;
	for (auto &[entity, sprite] : turn_arrows) {
		delete sprite;
	}
	turn_arrows.clear();
	// Every move paid for and not yet under way is paid back: the one not handed out yet, and those
	// still waiting (a started one has left the list).
	delete ready_turn;
	for (const Paid_Move &paid : paid_moves) {
		refund(paid);
	}
	paid_moves.clear();
	if (Globals::Instance *game = running_game()) {
		game->inventory.unuse_all();
	}
}

bool Battle_Game::start()
{
	if (!trestle::Battle_Game::start()) {
		return false;
	}
	sneak_attack = !boss_battle && is_sneak_attack_roll(false, engine_random().rand(0, 11));
	if (sneak_attack) {
		zin::gfx::add_notification(trestle::globals->translate(text_sneak_attack));
		for (trestle::Battle_Entity *entity : entities) {
			if (entity->get_type() == trestle::Battle_Entity::PLAYER) {
				entity->set_inverse_x(true);
			}
		}
	}
	return true;
}

void Battle_Game::startup()
{
	Globals::Instance *game = running_game();
	if (sneak_attack && game != nullptr && !game->saw_sneak && !easy_combos) {
		game->saw_sneak = true;
		trestle::globals->mini_pause(false, true);
	}
}

void Battle_Game::start_transition_in()
{
	trestle::Battle_Game::start_transition_in();
	// The transition makes this the running battle and starts it under the held white (or deletes
	// it when no map runs or another battle does).
	begin_battle_transition_in(this);
}

void Battle_Game::start_transition_out()
{
	begin_battle_transition_out(this);
}

trestle::Battle_Player *Battle_Game::create_player(int index)
{
	return new Battle_Player(*this, index);
}

void Battle_Game::start_turn(trestle::Battle_Entity *actor)
{
	if (simple_turn_display) {
		return;
	}
	for (auto it = turn_arrows.begin(); it != turn_arrows.end(); ++it) {
		if (it->first == actor) {
			std::erase(ended_turn_arrows, it->second);
			delete it->second;
			turn_arrows.erase(it);
			break;
		}
	}
	zin::gfx::Sprite *arrow = nullptr;
	try {
		arrow = new zin::gfx::Sprite("turn_arrow");
	}
	catch (const zin::util::Error &e) {
		zin::util::errormsg("Turn arrow: %s\n", e.error_message.c_str());
		return;
	}
	arrow->set_animation("only", bramblet::turn_sprite_ended, arrow);
	turn_arrows.emplace_back(actor, arrow);
}

void Battle_Game::turn_sprite_ended(zin::gfx::Sprite *sprite)
{
	ended_turn_arrows.push_back(sprite);
}

void Battle_Game::remove_ended_turn_arrows()
{
	for (zin::gfx::Sprite *sprite : ended_turn_arrows) {
		auto it = std::find_if(turn_arrows.begin(), turn_arrows.end(), [sprite](const auto &entry) { return entry.second == sprite; });
		if (it != turn_arrows.end()) {
			delete it->second;
			turn_arrows.erase(it);
		}
	}
	ended_turn_arrows.clear();
}

// ---- Notifications ----

void Battle_Game::add_notification(Notification_Position position, std::string text, int ms)
{
	const auto side = Notification_Position(notification_side(position, sneak_attack));
	std::erase_if(notifications, [side](const Notification &n) { return n.position == side; });
	notifications.push_back({side, std::move(text), trestle::Globals::get_ticks() + uint32_t(ms)});
}

void Battle_Game::remove_notification(Notification_Position position)
{
	const auto side = Notification_Position(notification_side(position, sneak_attack));
	std::erase_if(notifications, [side](const Notification &n) { return n.position == side; });
}

const std::vector<Battle_Game::Notification> &Battle_Game::get_notifications(uint32_t now)
{
	std::erase_if(notifications, [now](const Notification &n) { return int32_t(now - n.end_time) > 0; });
	return notifications;
}

// ---- Queries ----

Battle_Game::Entry_Phase Battle_Game::entry_phase() const
{
	if (done) {
		return Entry_Phase::over;
	}
	if (selecting_target) {
		return Entry_Phase::target;
	}
	if (detecting_combo) {
		return Entry_Phase::move_entry;
	}
	if (item_gui != nullptr || easy_gui != nullptr) {
		return Entry_Phase::list;
	}
	if (get_turn_gui() != nullptr) {
		return Entry_Phase::menu;
	}
	if (get_players().empty() || int32_t(trestle::Globals::get_ticks() - get_intro_end()) < 0) {
		return Entry_Phase::intro;
	}
	return Entry_Phase::wait;
}

float Battle_Game::get_water_height() const
{
	return water_height(trestle::Globals::get_ticks());
}

int Battle_Game::get_num_turns(trestle::Battle_Entity *entity) const
{
	auto mine = [entity](const Turn *turn) { return turn->actor == entity; };
	return int(std::count_if(turns.begin(), turns.end(), mine) + std::count_if(active_turns.begin(), active_turns.end(), mine));
}

int Battle_Game::get_player_index(Battle_Player *player) const
{
	const std::vector<trestle::Battle_Player *> players = get_players();
	auto it = std::find(players.begin(), players.end(), player);
	return it == players.end() ? 0 : int(it - players.begin());
}

bool Battle_Game::holds(const trestle::Battle_Entity *entity) const
{
	return std::find(entities.begin(), entities.end(), entity) != entities.end();
}

// ---- Moves paid for ----

bool Battle_Game::turn_alive(const Turn *turn) const
{
	return turn == ready_turn || std::find(turns.begin(), turns.end(), turn) != turns.end() ||
		std::find(active_turns.begin(), active_turns.end(), turn) != active_turns.end();
}

void Battle_Game::add_paid_turn(Turn *turn, int cost)
{
	// Settle first, so that an entry never outlives its turn into a new one at the same address.
	refund_dropped_moves();
	paid_moves.push_back({turn, turn->actor, cost});
}

void Battle_Game::paid_turn_started(Turn *turn)
{
	std::erase_if(paid_moves, [turn](const Paid_Move &paid) { return paid.turn == turn && paid.actor == turn->actor; });
}

void Battle_Game::refund(const Paid_Move &paid)
{
	// Only a member still in the battle is paid back (members never leave, but a pointer is all
	// the entry has).
	if (holds(paid.actor) && paid.actor->get_stats() != nullptr) {
		trestle::Base_Stats *s = paid.actor->get_stats();
		s->mp = std::max(s->mp, std::min(s->mp + paid.cost, s->fixed.max_mp));
	}
}

void Battle_Game::refund_dropped_moves()
{
	for (auto it = paid_moves.begin(); it != paid_moves.end();) {
		if (turn_alive(it->turn)) {
			++it;
			continue;
		}
		refund(*it);
		it = paid_moves.erase(it);
	}
}

// ---- The tick and input ----

bool Battle_Game::run()
{
	// 1. Move entry follows the input devices, and is checked every tick.
	if (detecting_combo) {
		const bool devices = zin::input::is_joystick_connected() || zin::input::system_has_keyboard();
		if (touch_entry == devices) {
			for (Lattice_Event_Type type : {EVENT_KEY_DOWN, EVENT_KEY_UP}) {
				Lattice_Event event;
				event.type = type;
				event.keyboard.code = trestle::globals->key_cancel;
				event.keyboard.simulated = true;
				zin::plinth::push_event(event);
			}
		}
		check_combo();
	}
	// 2. Faster magic-point regeneration.
	if (!done) {
		if (Globals::Instance *game = running_game()) {
			int most = 0;
			for (const trestle::Player_Stats &member : game->players) {
				most = std::max(most, member.base.fixed.max_mp);
			}
			game->mp_regen_points += mp_regen_per_max_mp * most;
		}
	}
	// 3. One side down.
	const std::vector<trestle::Battle_Player *> players = get_players();
	const bool party_down = std::none_of(players.begin(), players.end(), is_alive);
	// A fight ended by a script closes the entry too: move entry would otherwise keep the keys that
	// read the after-battle messages.
	if ((get_enemies().empty() || party_down || done) && choosing_turn) {
		do_all_dead();
	}
	// 4. The framework's tick.
	if (!trestle::Battle_Game::run()) {
		save_play_time();
		return false;
	}
	refund_dropped_moves();
	// 5, 6. The target still there; the entry of a member that died, or with no enemy left to face.
	if (selecting_target) {
		fixup_selection();
	}
	else if (choosing_turn && (turn_choice == 0 || detecting_combo || item_gui || easy_gui || multi_confirm_gui)) {
		const std::vector<trestle::Battle_Player *> now_players = get_players();
		const bool active_dead = active_player < int(now_players.size()) && !is_alive(now_players[size_t(active_player)]);
		if (active_dead) {
			next_player(-1, true);
			end_turn_entry(Notices_Dropped::party);
		}
		else if (get_enemies().empty()) {
			end_turn_entry(Notices_Dropped::none);
		}
	}
	// 7.
	remove_ended_turn_arrows();
	return true;
}

void Battle_Game::resize(zin::util::Size<int> new_size)
{
	trestle::Battle_Game::resize(new_size);
	// The open list (or the turn menu) keeps its corner and width on the new screen.
	const int pad_x = int(new_size.w * 0.05);
	const int pad_y = int(new_size.h * 0.05);
	zin::gui::GUI *open = item_gui != nullptr ? item_gui : easy_gui != nullptr ? easy_gui : turn_gui_closed ? nullptr : turn_gui;
	if (auto *dialog = dynamic_cast<Positioned_Multiple_Choice_GUI *>(open)) {
		dialog->set_padding(pad_x, 0, 0, pad_y);
		dialog->resize(new_size);
		if (open != turn_gui) {
			dialog->get_list()->set_width(list_width(new_size.w));
			dialog->gui->layout();
		}
	}
}

} // namespace bramblet
