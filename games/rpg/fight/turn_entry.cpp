// The party's turn entry on the battle screen (see battle_game.h), a state machine over the entry's
// phase (`entry_phase`) whose every change is made here: the tick's half (`get_turn`) moves it on
// where nothing of it is open, the input's half (battle_input.cpp) and the dialogs' answers where
// something is, each through the transitions below: the turn menu opened and answered, move entry
// started, checked, cancelled and ended, the lists opened and answered, target selection started,
// moved, confirmed, cancelled and kept valid as fighters fall, the move and item turns built and
// handed out, the active member changed, and the entry ended.
//
// Beyond the plain flow, a few things are held firm here: a target selection whose member falls,
// or that is left without any candidate, ends the entry so that the turn menu comes back; a move
// whose magic points were drained while its target was being chosen is refused as at entry; a
// row or slot of the item list that no longer holds a usable item ends the entry without using
// anything; and a member without moves is told so and goes back to the turn menu.
#include "rpg/fight/battle_game.h"

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/move_table.h"
#include "rpg/fight/battle_enemy.h"
#include "rpg/fight/battle_player.h"
#include "rpg/fight/combo_drawer.h"
#include "rpg/fight/fight_services.h"
#include "rpg/fight/turn_dialogs.h"
#include "rpg/screens/battle_popups.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "content/notification.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "core/text.h"
#include "gui/gui.h"
#include "gui/input.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/onscreen_controller.h"

#include <algorithm>

namespace bramblet {

namespace {

// Turns a member's choices into a turn, one step per tick. The dialogs' answers mostly just record
// a choice in `turn_choice`, `chosen_combo` or `chosen_item`; `next_step` reads these on a later
// tick and opens the next list, starts move entry or begins target selection. A confirmed target
// goes to `build_move_turn` or `build_item_turn`, which charge the cost and leave the result in
// `ready_turn` for `next_step` to hand out. Clearing `choosing_turn` is the way back to the turn
// menu, and `end_turn_entry` is the common clean-up when an entry is broken off.
constexpr int star_max_hp = 1999;
constexpr int defend_cost = 100;
constexpr int item_star = 13;     // thrown at one random enemy
constexpr int item_all = 5;       // strikes every enemy
constexpr int item_aimed = 7;     // one enemy, chosen

// An empty party counts as down too, since `none_of` is true for an empty range.
bool party_all_down(const std::vector<trestle::Battle_Player *> &players)
{
	return std::none_of(players.begin(), players.end(), [](trestle::Battle_Player *p) { return is_alive(p); });
}

} // namespace

std::string move_turn_name(const std::string &move)
{
	return "attack_" + get_combo_action_key(move);
}

// ---- The dialogs' callbacks ----

void turn_callback(void *result)
{
	// The datum is the battle that `open_turn_menu` passed as `this`; the other callbacks get back
	// to their battle in the same way.
	auto *r = static_cast<Choice_Result *>(result);
	static_cast<Battle_Game *>(r->data)->set_turn(r->choice);
}

void item_callback(void *result)
{
	auto *r = static_cast<Choice_Result *>(result);
	static_cast<Battle_Game *>(r->data)->set_item(r->choice);
}

void easy_callback(void *result)
{
	auto *r = static_cast<Choice_Result *>(result);
	static_cast<Battle_Game *>(r->data)->set_easy(r->choice);
}

void multi_callback(void *result)
{
	auto *r = static_cast<Flag_Result *>(result);
	static_cast<Battle_Game *>(r->data)->multi_confirm(r->flag);
}

void stats_callback(void *result)
{
	static_cast<Battle_Game *>(static_cast<Flag_Result *>(result)->data)->null_pstats();
}

// ---- Candidates ----

std::vector<trestle::Battle_Entity *> Battle_Game::enemy_candidates() const
{
	std::vector<trestle::Battle_Entity *> candidates;
	for (trestle::Battle_Enemy *enemy : get_enemies()) {
		candidates.push_back(enemy);
	}
	// This order is also the one `move_selection` steps through; the stable sort keeps enemies
	// that compare equal in battle order.
	std::stable_sort(candidates.begin(), candidates.end(), enemy_x_compare);
	// Enemies at or above `untargetable_hp` are left out only when there are at least two, so a
	// lone one can still be aimed at. If several are present and all are that high, the list comes
	// back empty, and callers must cope with that.
	if (candidates.size() >= 2) {
		std::erase_if(candidates, [](trestle::Battle_Entity *e) { return e->get_stats()->hp >= untargetable_hp; });
	}
	return candidates;
}

// ---- The dialogs ----

void Battle_Game::open_turn_menu()
{
	choosing_turn = true;
	enemy_stats_shown = false;
	turn_choice = 0;
	// The remembered row and scroll position serve for one opening. They are zeroed right after,
	// so the menu starts at the top again unless a cancelled step sets a row first.
	turn_gui = show_turn_menu(turn_callback, this, turn_gui_selected, turn_gui_top);
	turn_gui_selected = 0;
	turn_gui_top = 0;
	// `end_turn_entry` closes the menu only while this is false, so it has to be cleared with
	// every opening.
	turn_gui_closed = false;
}

void Battle_Game::open_item_list()
{
	player_stats_shown = enemy_stats_shown = false;
	// Maps list rows to inventory slots, as unusable slots are skipped: with usable items in slots
	// 0 and 4 only, row 1 means slot 4. `chosen_slot` reads it back.
	item_slots.clear();
	std::vector<int> quantities;
	std::vector<std::string> names;
	if (Globals::Instance *game = running_game()) {
		const auto &slots = game->inventory.get_all();
		for (int i = 0; i < int(slots.size()); i++) {
			const trestle::Object &o = slots[size_t(i)];
			if (o.type == trestle::OBJECT_ITEM && o.used < o.quantity) {
				item_slots.push_back(i);
				// What is left is the quantity less the used ones: 5 held with 2 used shows 3.
				quantities.push_back(o.quantity - o.used);
				names.push_back(o.name);
			}
		}
	}
	if (item_slots.empty()) {
		// Ends this attempt, so the next tick finds no choice under way and opens the turn menu
		// again.
		choosing_turn = false;
		zin::gfx::add_notification(game_text(text_no_items));
		play_error();
		player_stats_shown = enemy_stats_shown = true;
		return;
	}
	item_gui = show_item_list(item_callback, this, names, quantities);
}

void Battle_Game::open_easy_list(Battle_Player *player)
{
	player_stats_shown = enemy_stats_shown = false;
	std::vector<int> costs;
	std::vector<std::string> labels;
	// No move is skipped, so a row number is directly an index into `moves_of`, and `set_easy` can
	// store it in `chosen_combo` as it is.
	for (const std::string &name : moves_of(get_player_index(player))) {
		costs.push_back(get_combo_cost(name));
		labels.push_back(move_label(name));
	}
	if (labels.empty()) {
		choosing_turn = false;
		zin::gfx::add_notification(game_text(text_no_moves));
		play_error();
		player_stats_shown = enemy_stats_shown = true;
		return;
	}
	easy_gui = show_easy_list(easy_callback, this, labels, costs);
}

// ---- get_turn ----

trestle::Battle_Game::Turn *Battle_Game::get_turn(Battle_Player *player)
{
	if (is_defending(player) || trestle::Globals::is_mini_paused()) {
		return nullptr;
	}
	const std::vector<trestle::Battle_Player *> players = get_players();
	// Tested before the active member is looked at, because with everybody down there is nobody to
	// pass the entry to.
	if (party_all_down(players)) {
		if (choosing_turn) {
			end_turn_entry(Notices_Dropped::party);
		}
		return nullptr;
	}
	const int index = get_player_index(player);
	// The active member has fallen or the index is past the party: the entry passes on without a
	// sound, and whatever was open for the old member is closed.
	if (active_player >= int(players.size()) || !is_alive(players[size_t(active_player)])) {
		next_player(-1, true);
		end_turn_entry(Notices_Dropped::party);
		return nullptr;
	}
	// Called for a member who is not the active one, this yields nothing; the entry belongs to one
	// member at a time.
	if (index != active_player) {
		return nullptr;
	}
	switch (entry_phase()) {
	case Entry_Phase::wait:
		return next_step(player);
	case Entry_Phase::over:
	case Entry_Phase::target:
	case Entry_Phase::move_entry:
	case Entry_Phase::list:
	case Entry_Phase::menu:
	case Entry_Phase::intro:
		// What is open moves on by the player's input (battle_input.cpp, the dialogs' answers).
		break;
	}
	return nullptr;
}

trestle::Battle_Game::Turn *Battle_Game::next_step(Battle_Player *player)
{
	// A finished turn goes out before anything else is considered. The pointer is cleared so that
	// the turn is handed over once and a later `delete ready_turn` cannot hit it.
	if (ready_turn != nullptr) {
		Turn *turn = ready_turn;
		ready_turn = nullptr;
		choosing_turn = false;
		return turn;
	}
	if (!choosing_turn) {
		open_turn_menu();
		return nullptr;
	}
	if (turn_choice == 1) {
		// The order matters: a move already chosen goes on to its target, and only without one is
		// the list opened or the move entry started.
		if (chosen_combo >= 0) {
			choose_move_target(player);
		}
		else if (easy_combos) {
			open_easy_list(player);
		}
		else if (moves_of(get_player_index(player)).empty()) {
			// Nothing to enter: told so, and back to the turn menu.
			choosing_turn = false;
			zin::gfx::add_notification(game_text(text_no_moves));
			play_error();
		}
		else {
			start_combo_entry(player);
		}
		return nullptr;
	}
	if (turn_choice == 2) {
		if (chosen_item >= 0) {
			return use_item(player);
		}
		open_item_list();
	}
	// Nothing chosen yet: the statistics popup is over the entry.
	return nullptr;
}

void Battle_Game::choose_move_target(Battle_Player *player)
{
	if (selecting_target) {
		return;
	}
	// Gives the keys and the on-screen controller back before target selection needs them.
	if (detecting_combo) {
		end_combo();
	}
	acting_player = player;
	const std::vector<std::string> moves = moves_of(get_player_index(player));
	// The move list is read afresh, so an index that no longer fits ends the entry instead of
	// reading past the end.
	if (chosen_combo >= int(moves.size())) {
		end_turn_entry(Notices_Dropped::none);
		return;
	}
	const std::string name = moves[size_t(chosen_combo)];
	// Defending has no target and builds no turn: the animation is set and the magic points are
	// taken on the spot. It is refused while the member still has turns waiting.
	if (zin::util::lowercase(name) == "defend") {
		choosing_turn = false;
		if (get_num_turns(player) > 0) {
			play_error();
			zin::gfx::add_notification(game_text(text_already_acting));
		}
		else {
			play_once(game_sound("defend"));
			if (player->get_sprite() != nullptr) {
				player->get_sprite()->set_animation("attack_defend");
			}
			player->get_stats()->mp -= defend_cost;
		}
		chosen_combo = -1;
		return;
	}
	std::vector<trestle::Battle_Entity *> candidates;
	if (!get_combo_friendly(name)) {
		targeting_enemies = true;
		candidates = enemy_candidates();
	}
	else {
		targeting_enemies = false;
		// Fallen members are not filtered out, so a friendly move can be aimed at them.
		for (trestle::Battle_Player *member : get_players()) {
			candidates.push_back(member);
		}
	}
	// May be null when there is no candidate; for enemies `fixup_selection` then ends the entry.
	selected_target = candidates.empty() ? nullptr : candidates.front();
	selecting_target = true;
	multi_target = get_combo_multi(name);
	// Targets of a multi-target move are ticked one by one through `confirm_target`; this dialog's
	// answer, in `multi_confirm`, builds the turn.
	if (multi_target) {
		if (trestle::is_onscreen_controller_enabled()) {
			trestle::set_onscreen_controller_b3_enabled(true, trestle::globals->key_confirm);
		}
		auto *confirm = new Battle_Multi_Confirm_GUI(multi_callback, this);
		confirm->resize(zin::plinth::screen_size);
		zin::plinth::guis.push_back(confirm);
		multi_confirm_gui = confirm;
	}
}

// The inventory slot behind the chosen row, or -1 when no game runs, the row is out of range or
// the slot has no item left. It is worked out anew at each call, so an item used up after the list
// was opened is noticed.
int Battle_Game::chosen_slot() const
{
	Globals::Instance *game = running_game();
	if (game == nullptr || chosen_item < 0 || chosen_item >= int(item_slots.size())) {
		return -1;
	}
	const int slot = item_slots[size_t(chosen_item)];
	if (slot < 0 || slot >= trestle::Inventory::SIZE) {
		return -1;
	}
	const trestle::Object &o = game->inventory.get_all()[size_t(slot)];
	return o.type == trestle::OBJECT_ITEM && o.used < o.quantity ? slot : -1;
}

// Either returns a finished turn at once, for items that need no aiming, or starts a target
// selection and returns null. In the second case the item is not counted as used until
// `build_item_turn` runs.
trestle::Battle_Game::Turn *Battle_Game::use_item(Battle_Player *player)
{
	if (selecting_target) {
		return nullptr;
	}
	const int slot = chosen_slot();
	if (slot < 0) {
		// The row no longer holds a usable item: nothing is used.
		choosing_turn = false;
		chosen_item = -1;
		remove_notification(NOTIFY_PARTY);
		return nullptr;
	}
	trestle::Object &object = running_game()->inventory.get_all()[size_t(slot)];
	auto item_turn = [&](std::vector<trestle::Battle_Entity *> targets) {
		// The item counts as used when the turn is built, not when it is carried out, so the next
		// item list already shows one less.
		object.used++;
		auto *turn = new Turn();
		turn->actor = player;
		turn->type = TURN_ITEM;
		// An item turn carries its inventory slot as text: slot 4 becomes the name "4".
		turn->name = zin::util::itos(slot);
		turn->targets = std::move(targets);
		add_notification(NOTIFY_PARTY, object.name, 1000);
		choosing_turn = false;
		chosen_item = -1;
		return turn;
	};
	std::vector<trestle::Battle_Entity *> enemies;
	for (trestle::Battle_Enemy *enemy : get_enemies()) {
		enemies.push_back(enemy);
	}
	std::stable_sort(enemies.begin(), enemies.end(), enemy_x_compare);
	switch (object.id) {
	case item_star: {
		// Drops the enemies too strong for this item by maximum, not current, hit points: 1999
		// stays, 2000 goes. An enemy whose `star_target_at_any_hp` is true stays regardless.
		std::erase_if(enemies, [](trestle::Battle_Entity *e) {
			auto *mine = dynamic_cast<Battle_Enemy *>(e);
			return e->get_stats()->fixed.max_hp > star_max_hp && !(mine != nullptr && mine->star_target_at_any_hp());
		});
		// Must come before the random pick, whose range would otherwise end at -1. Nothing has
		// been counted as used yet, so the item is kept.
		if (enemies.empty()) {
			choosing_turn = false;
			chosen_item = -1;
			remove_notification(NOTIFY_PARTY);
			return nullptr;
		}
		trestle::Battle_Entity *target = enemies[size_t(engine_random().rand(0, int(enemies.size()) - 1))];
		return item_turn({target});
	}
	case item_all:
		std::erase_if(enemies, [](trestle::Battle_Entity *e) { return e->get_stats()->hp >= untargetable_hp; });
		return item_turn(enemies);
	case item_aimed: {
		const std::vector<trestle::Battle_Entity *> candidates = enemy_candidates();
		selecting_target = true;
		targeting_enemies = true;
		multi_target = false;
		selected_target = candidates.empty() ? nullptr : candidates.front();
		acting_player = player;
		return nullptr;
	}
	// Any other item is meant for the party: the first member is preselected, and fallen ones can
	// be chosen too.
	default: {
		const std::vector<trestle::Battle_Player *> members = get_players();
		selecting_target = true;
		targeting_enemies = false;
		multi_target = false;
		selected_target = members.empty() ? nullptr : members.front();
		acting_player = player;
		return nullptr;
	}
	}
}

// ---- Building turns ----

void Battle_Game::build_move_turn(std::vector<trestle::Battle_Entity *> targets)
{
	Battle_Player *player = acting_player;
	// A null acting player gives an empty move list, so the range check below covers that case as
	// well as a stale choice.
	const std::vector<std::string> moves = player != nullptr ? moves_of(get_player_index(player)) : std::vector<std::string>();
	if (chosen_combo < 0 || chosen_combo >= int(moves.size())) {
		close_guis();
		return;
	}
	const std::string name = moves[size_t(chosen_combo)];
	const int cost = get_combo_cost(name);
	if (refuse_unpaid(player, cost)) {
		return; // drained while the target was being chosen: refused as at entry
	}
	trestle::Base_Stats *s = player->get_stats();
	Globals::Instance *game = running_game();
	// Completing this milestone also stops the tips of the turn menu and the easy move list, which
	// ask for the same one.
	if (game != nullptr && !game->is_milestone_complete(milestone_first_target_tip)) {
		zin::gfx::add_notification(game_text(text_first_move));
		game->set_milestone_complete(milestone_first_target_tip, true);
	}
	auto *turn = new Turn();
	turn->actor = player;
	turn->type = TURN_ACTION;
	turn->name = move_turn_name(name);
	turn->targets = std::move(targets);
	s->mp -= cost;
	add_notification(NOTIFY_PARTY, move_label(name), 1000);
	chosen_combo = -1;
	// A turn still waiting here is replaced, so it is freed first; there is at most one at a time.
	delete ready_turn;
	ready_turn = turn;
	// `choosing_turn` stays set on purpose: the entry is still under way until `next_step` hands
	// the turn out and clears it.
	selecting_target = false;
	play_once(trestle::globals->button_sfx);
	// Keeps the cost together with the turn, so that a move dropped before it is carried out can
	// be paid back, as `run_away` does.
	add_paid_turn(turn, cost);
}

// The counterpart of `build_move_turn` for an aimed item. The slot is checked again because time
// has passed since the row was chosen; if it holds nothing usable, the entry is closed and nothing
// is used.
void Battle_Game::build_item_turn(std::vector<trestle::Battle_Entity *> targets)
{
	const int slot = chosen_slot();
	if (acting_player == nullptr || slot < 0) {
		close_guis();
		return;
	}
	trestle::Object &object = running_game()->inventory.get_all()[size_t(slot)];
	object.used++;
	auto *turn = new Turn();
	turn->actor = acting_player;
	turn->type = TURN_ITEM;
	turn->name = zin::util::itos(slot);
	turn->targets = std::move(targets);
	add_notification(NOTIFY_PARTY, object.name, 1000);
	delete ready_turn;
	ready_turn = turn;
	selecting_target = false;
	play_once(trestle::globals->button_sfx);
	chosen_item = -1;
}

// ---- The dialogs' answers ----

void Battle_Game::set_turn(int choice)
{
	player_stats_shown = enemy_stats_shown = true;
	// The menu has answered, so it is marked closed and forgotten; otherwise `end_turn_entry`
	// would try to close it a second time.
	turn_gui_closed = true;
	turn_gui = nullptr;
	if (party_all_down(get_players())) {
		choosing_turn = false;
		return;
	}
	// The menu's rows are one lower than `turn_choice`: row 0 (moves) becomes 1 and row 1 (items)
	// becomes 2. Backing out gives a negative choice and simply lets the menu open again.
	if (choice < 0) {
		choosing_turn = false;
	}
	else if (choice == 0) {
		turn_choice = 1;
	}
	else if (choice == 1) {
		turn_choice = 2;
	}
	else {
		// `turn_choice` stays 0 here, so `next_step` has nothing to do until `null_pstats` clears
		// `choosing_turn`.
		auto *stats = new Player_Stats_GUI(active_player, stats_callback, this);
		zin::plinth::guis.push_back(stats);
		stats_gui = stats;
		trestle::globals->pause_key_enabled = false;
	}
}

void Battle_Game::set_item(int choice)
{
	player_stats_shown = enemy_stats_shown = true;
	item_gui = nullptr;
	if (party_all_down(get_players())) {
		choosing_turn = false;
		return;
	}
	if (choice < 0) {
		item_gui_just_closed = true;
		choosing_turn = false;
		// Has the turn menu come back on the items row, where the player left it.
		turn_gui_selected = 1;
		return;
	}
	chosen_item = choice;
	if (const int slot = chosen_slot(); slot >= 0) {
		// The name stays up while the target is chosen; building the turn replaces it with a
		// notice of 1000 ms, and cancelling removes it.
		add_notification(NOTIFY_PARTY, running_game()->inventory.get_all()[size_t(slot)].name, forever_ms);
	}
}

void Battle_Game::set_easy(int choice)
{
	player_stats_shown = enemy_stats_shown = true;
	easy_gui = nullptr;
	if (party_all_down(get_players())) {
		choosing_turn = false;
		return;
	}
	if (choice < 0) {
		easy_gui_just_closed = true;
		choosing_turn = false;
		turn_gui_selected = 0;
		return;
	}
	const std::vector<trestle::Battle_Player *> players = get_players();
	auto *active = active_player < int(players.size()) ? dynamic_cast<Battle_Player *>(players[size_t(active_player)]) : nullptr;
	const std::vector<std::string> moves = moves_of(active_player);
	// The party or its moves may no longer match the row picked, so both are checked before the
	// index is used.
	if (active == nullptr || choice >= int(moves.size())) {
		close_guis();
		return;
	}
	// Stored before the cost is checked; a refusal resets it to -1 through `close_guis`.
	chosen_combo = choice;
	const std::string &name = moves[size_t(choice)];
	if (refuse_unpaid(active, get_combo_cost(name))) {
		return;
	}
	play_once(trestle::globals->button_sfx);
	const bool defend = zin::util::lowercase(name) == "defend";
	// Defending leads to no target selection that would later replace the notice, so it gets a
	// limited time.
	add_notification(NOTIFY_PARTY, move_label(name), defend ? 1000 : forever_ms);
}

// Answers true when the move cannot be paid for. The whole entry has then been closed already, so
// the caller must return at once. Exactly enough is enough: with a cost of 40, 40 points pass and
// 39 are refused.
bool Battle_Game::refuse_unpaid(Battle_Player *member, int cost)
{
	if (member->get_stats()->mp >= cost) {
		return false;
	}
	member->reset_mult_level();
	play_error();
	zin::gfx::add_notification(trestle::globals->format_translation(text_not_enough_mp, {cost}));
	close_guis();
	return true;
}

void Battle_Game::cancel_selection()
{
	selecting_target = false;
	choosing_turn = false;
	play_once(trestle::globals->button_sfx);
	item_gui = nullptr;
	easy_gui = nullptr;
	// Back to the row the selection came from: moves (1) to row 0, items (2) to row 1.
	turn_gui_selected = turn_choice != 1 ? 1 : 0;
	chosen_item = -1;
	chosen_combo = -1;
	remove_notification(NOTIFY_PARTY);
	// The confirmation of a multi-target selection answers the back key itself before the battle
	// sees it: it is only forgotten.
	multi_confirm_gui = nullptr;
	onscreen_confirm_off();
}

void Battle_Game::multi_confirm(bool confirmed)
{
	// Done before the emptiness test, so that the decision rests on the targets as they are now
	// rather than as they were ticked.
	fixup_targets(acting_player, multi_targets, targeting_enemies, false);
	if (multi_targets.empty() || !confirmed || !selecting_target) {
		cancel_selection();
		multi_confirm_just_closed = true;
	}
	else if (turn_choice == 2) {
		build_item_turn(multi_targets);
	}
	else {
		build_move_turn(multi_targets);
	}
	multi_confirm_gui = nullptr;
	// The turn was given its own copy of the list, so clearing it here does not touch the turn.
	multi_targets.clear();
	onscreen_confirm_off();
}

void Battle_Game::null_pstats()
{
	stats_gui = nullptr;
	// The statistics row, so that the menu reopens where the popup was called from.
	turn_gui_selected = 2;
	turn_gui_top = 0;
	choosing_turn = false;
	stats_gui_just_closed = true;
	if (trestle::globals) {
		trestle::globals->pause_key_enabled = true;
	}
}

// ---- Keeping the selection valid ----

void Battle_Game::fixup_selection()
{
	if (!selecting_target) {
		return;
	}
	const std::vector<trestle::Battle_Player *> players = get_players();
	// The member who is aiming has to be alive; if not, the entry passes to another and the
	// selection is closed.
	if (active_player >= int(players.size()) || !is_alive(players[size_t(active_player)])) {
		next_player(-1, false);
		end_turn_entry(Notices_Dropped::party);
		return;
	}
	if (!targeting_enemies) {
		return; // dead members stay selectable: they may be revived
	}
	const std::vector<trestle::Battle_Entity *> candidates = enemy_candidates();
	if (candidates.empty()) {
		// Nothing left to aim at: the entry ends, and the turn menu comes back.
		end_turn_entry(Notices_Dropped::party);
		turn_choice = 0;
		return;
	}
	// A target no longer among the candidates is only compared by address and not dereferenced;
	// the first candidate takes its place.
	auto it = std::find(candidates.begin(), candidates.end(), selected_target);
	if (it == candidates.end()) {
		selected_target = candidates.front();
	}
	else if (!is_alive(selected_target)) {
		// The selected enemy is still listed but has fallen, so the first living one is taken. Hit
		// points are tested here as well because `enemy_candidates` lets a lone untargetable enemy
		// through.
		auto next = std::find_if(candidates.begin(), candidates.end(), [this](trestle::Battle_Entity *e) {
			return e != selected_target && is_alive(e) && e->get_stats()->hp < untargetable_hp;
		});
		if (next == candidates.end()) {
			end_turn_entry(Notices_Dropped::party);
			turn_choice = 0;
			return;
		}
		selected_target = *next;
		onscreen_confirm_off();
	}
	// Ticked targets that have left are dropped.
	std::erase_if(multi_targets, [this](trestle::Battle_Entity *e) { return !holds(e); });
}

// ---- Move entry ----

void Battle_Game::start_combo_entry(Battle_Player *player)
{
	detecting_combo = true;
	// While a move is being entered, directions are part of its key sequence and must not move the
	// focus. `end_combo` turns this back on.
	zin::plinth::convert_directions_to_focus_events = false;
	trestle::Globals *g = trestle::globals;
	g->pause_key_enabled = false;
	g->back_is_cancel = true;
	// The player's setting is saved before it is overwritten below, and `end_combo` restores it.
	osc_enabled = g->use_onscreen_controller;
	// With a joystick or keyboard at hand the on-screen controller is hidden; otherwise it is
	// forced on, as there would be no other way to enter the move.
	if (zin::input::is_joystick_connected() || zin::input::system_has_keyboard()) {
		g->use_onscreen_controller = false;
		touch_entry = false;
	}
	else {
		g->use_onscreen_controller = true;
		touch_entry = true;
	}
	trestle::set_onscreen_controller_generates_b1_b2(true);
	trestle::set_onscreen_controller_b2_enabled(true);
	trestle::set_onscreen_controller_b3_enabled(true, g->key_b3);
	trestle::set_onscreen_controller_b4_enabled(true, g->key_b4);
	Globals::Instance *game = running_game();
	// Filled in the order of `moves_of`, so the index the detector reports is also the index of
	// the move.
	detector_combos.clear();
	for (const std::string &name : moves_of(get_player_index(player))) {
		detector_combos.push_back(get_combo(name, game ? game->difficulty : 1));
	}
	combo_detector = std::make_unique<Combo_Detector>(detector_combos, move_services, sneak_attack);
}

void Battle_Game::check_combo()
{
	if (!detecting_combo || combo_detector == nullptr) {
		return;
	}
	const std::vector<trestle::Battle_Player *> players = get_players();
	auto *active = players.empty() ? nullptr : dynamic_cast<Battle_Player *>(players[size_t(active_player) % players.size()]);
	combo_detector->check();
	if (combo_detector->error()) {
		refused_entries++;
		// Read before the detector is reset further down, which starts the entry over.
		refused_presses = combo_detector->get_entered();
		if (active != nullptr) {
			active->reset_mult_level();
		}
		chosen_combo = -1;
		Globals *g = game_globals();
		const uint32_t now = trestle::Globals::get_ticks();
		// Limits how often the error sound starts, so that quick wrong presses do not set it off
		// each time.
		if (g != nullptr && error_sound_due(now, g->last_error_sfx_time)) {
			play_error();
			g->last_error_sfx_time = now;
		}
		combo_detector->reset();
		combo_drawer->next_caption();
		return;
	}
	// Negative means that no move is complete yet, and the entry simply goes on.
	const int good = combo_detector->good();
	if (good < 0) {
		return;
	}
	const std::vector<std::string> moves = moves_of(active_player);
	if (good >= int(moves.size()) || active == nullptr) {
		combo_detector->reset();
		return;
	}
	chosen_combo = good;
	const std::string &name = moves[size_t(good)];
	// Has to come before the cost check: a refusal runs through `close_guis` to `end_combo`, which
	// destroys the detector.
	combo_detector->reset();
	if (refuse_unpaid(active, get_combo_cost(name))) {
		return;
	}
	if (Globals *g = game_globals(); g != nullptr && g->error_sfx != nullptr) {
		// Cuts off an error sound left over from an earlier wrong entry, so that it does not run
		// into the success sound.
		g->error_sfx->stop();
	}
	play_once(game_sound("combo"));
	end_combo();
	play_once(trestle::globals->button_sfx);
	combo_drawer->set(name);
	add_notification(NOTIFY_PARTY, move_label(name), forever_ms);
}

void Battle_Game::cancel_move_entry()
{
	end_combo();
	// `chosen_combo` is still negative here, so with this cleared the next tick opens the turn
	// menu, on the moves row.
	choosing_turn = false;
	play_once(trestle::globals->button_sfx);
	combo_drawer->end_now();
	turn_gui_selected = 0;
	remove_notification(NOTIFY_PARTY);
}

// Undoes what `start_combo_entry` set up: focus movement, pause and back keys, on-screen
// controller and buttons. The detector goes last, after which `check_combo` returns at once.
void Battle_Game::end_combo()
{
	detecting_combo = false;
	zin::plinth::convert_directions_to_focus_events = true;
	if (trestle::globals) {
		trestle::globals->pause_key_enabled = true;
		trestle::globals->back_is_cancel = false;
		trestle::globals->use_onscreen_controller = osc_enabled;
	}
	trestle::set_onscreen_controller_generates_b1_b2(false);
	trestle::set_onscreen_controller_b2_enabled(false);
	trestle::set_onscreen_controller_b3_enabled(false, 0);
	trestle::set_onscreen_controller_b4_enabled(false, 0);
	combo_detector.reset();
}

// ---- Target selection's answers to the input ----

void Battle_Game::confirm_target(trestle::Battle_Entity *target)
{
	selected_target = target;
	// With a single target the confirmation builds the turn straight away; a null target does
	// nothing.
	if (!multi_target) {
		if (selected_target != nullptr) {
			if (turn_choice == 1) {
				build_move_turn({selected_target});
			}
			else if (turn_choice == 2) {
				build_item_turn({selected_target});
			}
		}
		return;
	}
	if (selected_target != nullptr) {
		// Confirming a target a second time takes it off again: confirming A, B and A leaves only
		// B.
		auto it = std::find(multi_targets.begin(), multi_targets.end(), selected_target);
		if (it == multi_targets.end()) {
			multi_targets.push_back(selected_target);
		}
		else {
			multi_targets.erase(it);
		}
		play_once(trestle::globals->button_sfx);
	}
}

void Battle_Game::move_selection(int direction)
{
	std::vector<trestle::Battle_Entity *> list;
	if (targeting_enemies) {
		list = enemy_candidates();
	}
	else {
		for (trestle::Battle_Player *member : get_players()) {
			list.push_back(member);
		}
	}
	auto it = std::find(list.begin(), list.end(), selected_target);
	// A selection that is no longer in the list counts as the first entry, so the step starts from
	// there.
	const int current = it == list.end() ? 0 : int(it - list.begin());
	if (!list.empty()) {
		selected_target = list[size_t(cycle_target(current, int(list.size()), direction, targeting_enemies, sneak_attack))];
	}
	if (zin::plinth::widget_sfx != nullptr) {
		zin::plinth::widget_sfx->play(false);
	}
}

// ---- The active member and the end of the entry ----

void Battle_Game::next_player(int index, bool silent)
{
	std::vector<Member_State> members;
	for (trestle::Battle_Player *player : get_players()) {
		members.push_back({is_alive(player), is_defending(player)});
	}
	// The member function hides the free one of the same name, hence the qualified call. The free
	// function decides from the snapshot of who is alive and who defends; this one stores the
	// result and plays the sound.
	const Next_Player next = bramblet::next_player(index, active_player, members, silent);
	active_player = next.index;
	if (next.sound && zin::plinth::widget_sfx != nullptr) {
		zin::plinth::widget_sfx->play(false);
	}
}

void Battle_Game::end_turn_entry(Notices_Dropped dropped)
{
	choosing_turn = false;
	// `turn_gui` is only closed while its own flag says it is open; the other dialogs' pointers
	// are set to null when they answer.
	if (!turn_gui_closed) {
		close_screen(turn_gui);
		turn_gui_closed = true;
	}
	player_stats_shown = enemy_stats_shown = true;
	close_screen(item_gui);
	close_screen(easy_gui);
	close_screen(multi_confirm_gui);
	close_screen(stats_gui);
	// Ended whether or not a move was being entered: the statistics popup took the pause key away
	// too, and this gives it back.
	end_combo();
	chosen_combo = -1;
	// A target selection under way goes with the entry: nothing is left to build a turn for a
	// member who can no longer act.
	chosen_item = -1;
	selecting_target = false;
	multi_targets.clear();
	onscreen_confirm_off();
	if (dropped == Notices_Dropped::both) {
		remove_notification(NOTIFY_ENEMIES);
	}
	// `none` keeps both notices, `party` removes the party's and `both` removes the enemies' as
	// well.
	if (dropped != Notices_Dropped::none) {
		remove_notification(NOTIFY_PARTY);
	}
}

void Battle_Game::close_guis()
{
	end_turn_entry(Notices_Dropped::both);
}

void Battle_Game::do_all_dead()
{
	// Without an entry under way there is nothing to close, and the notices stay as they are.
	if (!choosing_turn) {
		return;
	}
	end_turn_entry(Notices_Dropped::party);
}

void Battle_Game::run_away()
{
	close_guis();
	// A move chosen and paid for but not handed out yet goes with the rest, and is paid back.
	delete ready_turn;
	ready_turn = nullptr;
	set_done(true);
	// The costs were recorded by `add_paid_turn` when each move turn was built.
	refund_dropped_moves();
}

void Battle_Game::forget_closed_dialogs()
{
	// These flags record that a dialog has closed since the last call here; the dialogs' answers
	// set them.
	item_gui_just_closed = easy_gui_just_closed = multi_confirm_just_closed = stats_gui_just_closed = false;
}

} // namespace bramblet
