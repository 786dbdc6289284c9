// The battle's fighting tick (see battle_game.h): the intro, defeat and game over, dead enemies
// leaving, collecting the fighters' turns, starting them under the exclusivity rules, fixing up
// their targets, running them, enemies joining, and victory.
#include "rpg_framework/battle_game.h"

#include "content/sprite.h"
#include "core/log.h"
#include "core/random.h"
#include "content/notification.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/omnipresent.h"

#include <algorithm>
#include <cstdlib>

namespace trestle {

namespace {

constexpr int text_gameover = 12;
// A fast fighter may have this many turns queued or running at once.
constexpr int fast_max_turns = 5;
// Fighters with more hit points than this are never chosen as replacement targets.
constexpr int replacement_hp_limit = 999999;

int hp_of(Battle_Entity *entity)
{
	Base_Stats *stats = entity->get_stats();
	return stats ? stats->hp : 0;
}

bool contains(const std::vector<Battle_Entity *> &list, const Battle_Entity *entity)
{
	return std::find(list.begin(), list.end(), entity) != list.end();
}

bool is_player(Battle_Entity *entity)
{
	return dynamic_cast<Battle_Player *>(entity) != nullptr;
}

// Whether game-clock time `when` has come at `now`; compared as a signed difference, so that the
// clock may wrap.
bool reached(uint32_t now, uint32_t when)
{
	return int32_t(now - when) >= 0;
}

} // namespace

bool Battle_Game::run()
{
	if (done) {
		// A game over that has run its course has nothing left to show.
		return gameover_started ? false : run_after_battle();
	}
	const uint32_t now = Globals::get_ticks();
	if (!reached(now, earliest_turn_time)) {
		Game::run();
		return true;
	}
	if (!startup_called) {
		startup_called = true;
		startup();
	}
	// The list may change while fighters run: read it afresh for each.
	for (size_t i = 0; i < entities.size(); i++) {
		entities[i]->run();
	}

	bool decided = false;
	if (check_defeat(decided)) {
		return false;
	}
	const bool enemy_remains = remove_dead_enemies();
	bool all_enemies_down = true;
	for (Battle_Entity *entity : entities) {
		if (entity->get_type() == Battle_Entity::ENEMY && hp_of(entity) >= 1) {
			all_enemies_down = false;
		}
	}
	for (Battle_Player *player : get_players()) {
		if (player->is_running()) {
			decided = true;
		}
	}
	if (all_enemies_down) {
		decided = true;
	}

	if (decided) {
		drop_inactive_turns();
	}
	else {
		collect_turns();
		start_queued_turns();
	}
	if (!run_active_turns()) {
		Game::run();
		return true;
	}

	const bool had_pending = !pending_enemies.empty();
	merge_pending_enemies();
	if (!had_pending && !enemy_remains && active_turns.empty() && !done) {
		win();
	}
	Game::run();
	return true;
}

bool Battle_Game::check_defeat(bool &decided)
{
	for (Battle_Player *player : get_players()) {
		if (!player->is_dead()) {
			return false;
		}
	}
	decided = true;
	if (!gameover_on_defeat) {
		// Cleared first: ending the fight then gives a boss battle its prize, as any ending of a
		// boss battle does, and takes the usual share of gold from any other.
		found_object = Object();
		set_done(true);
		return false;
	}
	const uint32_t now = Globals::get_ticks();
	if (!gameover_started) {
		gameover_started = true;
		gameover_end = now + uint32_t(globals->gameover_timeout);
		if (globals->omnipresent_game) {
			globals->omnipresent_game->start_fade(globals->gameover_fade_colour,
				globals->gameover_timeout - globals->gameover_fade_time, globals->gameover_fade_time);
		}
		change_music("music/gameover.mml");
		// The fight's notices still waiting their turn would hold the word back past the end of
		// the game over (three seconds each); they no longer matter, as a won fight's don't.
		zin::gfx::cancel_all_notifications();
		zin::gfx::add_notification(globals->translate(text_gameover));
		return false;
	}
	if (!reached(now, gameover_end)) {
		return false;
	}
	done = true;
	delete_all_turns();
	Area_Game *area = globals->area_game;
	globals->area_game = nullptr;
	delete area;
	return true;
}

bool Battle_Game::remove_dead_enemies()
{
	bool enemy_remains = false;
	for (size_t i = 0; i < entities.size();) {
		Battle_Entity *entity = entities[i];
		if (entity->get_type() != Battle_Entity::ENEMY) {
			i++;
			continue;
		}
		// A running turn may still hold the enemy (as its actor or a target): it stays until that
		// turn is over, so no turn ever reaches a deleted fighter.
		if (entity->is_dead() && !in_active_turn(entity)) {
			drop_entity_turns(entity);
			entities.erase(entities.begin() + std::ptrdiff_t(i));
			delete entity;
			continue;
		}
		enemy_remains = true;
		i++;
	}
	return enemy_remains;
}

void Battle_Game::collect_turns()
{
	if ((!turns.empty() && turns.front()->type == TURN_DIALOGUE) ||
		(!active_turns.empty() && active_turns.front()->type == TURN_DIALOGUE)) {
		return;
	}
	const uint32_t now = Globals::get_ticks();
	for (size_t i = 0; i < entities.size(); i++) {
		Battle_Entity *entity = entities[i];
		if (hp_of(entity) <= 0) {
			continue;
		}
		zin::gfx::Sprite *sprite = entity->get_sprite();
		if (sprite && sprite->get_animation() == "attack_defend") {
			continue;
		}
		const int limit = entity->is_fast() ? fast_max_turns : entity->get_max_turns();
		if (turns_of(entity) < limit) {
			if (Turn *turn = entity->get_turn()) {
				turn->enemies_side = turn->targets.empty() || !is_player(turn->targets.front());
				turns.push_back(turn);
			}
		}
		if (entity->is_fast() && (reached(now, entity->get_fast_end()) || entity->get_buff() != Battle_Entity::BUFF_FAST)) {
			entity->set_fast(false, 0);
		}
	}
}

void Battle_Game::start_queued_turns()
{
	while (!turns.empty()) {
		Turn *turn = turns.front();
		if (entities.empty() || !contains(entities, turn->actor) || hp_of(turn->actor) < 1) {
			turns.erase(turns.begin());
			delete turn;
			continue;
		}
		// Turns queued behind a waiting one wait too, so the queue keeps its order.
		if (!can_start_turn(turn)) {
			return;
		}
		turns.erase(turns.begin());
		active_turns.push_back(turn);
		start_turn(turn->actor);
	}
}

bool Battle_Game::run_active_turns()
{
	for (size_t i = 0; i < active_turns.size();) {
		Turn *turn = active_turns[i];
		if (!turn->started) {
			if (fixup_targets(turn->actor, turn->targets, turn->enemies_side, true)) {
				active_turns.erase(active_turns.begin() + std::ptrdiff_t(i));
				if (turn->type == TURN_ITEM && turn->targets.empty()) {
					release_item_reservation(turn);
				}
				if (turn->targets.empty()) {
					delete turn;
				}
				else {
					turns.push_back(turn);
				}
				continue;
			}
			turn->started = true;
		}
		const unsigned cleared_before = turn_lists_cleared;
		const bool goes_on = turn->actor->take_turn(turn);
		if (turn_lists_cleared != cleared_before) {
			// The fighter ended the fight (or reopened it): its turn is gone with the others.
			return !done;
		}
		if (goes_on) {
			i++;
			continue;
		}
		active_turns.erase(std::find(active_turns.begin(), active_turns.end(), turn));
		delete turn;
	}
	return true;
}

void Battle_Game::release_item_reservation(Turn *turn)
{
	Globals::Instance *game = globals ? globals->instance : nullptr;
	char *end = nullptr;
	const long slot = std::strtol(turn->name.c_str(), &end, 10);
	if (game == nullptr || end == turn->name.c_str() || slot < 0 || slot >= Inventory::SIZE) {
		zin::util::errormsg("Item turn names no inventory slot: \"%s\"\n", turn->name.c_str());
		return;
	}
	Object &object = game->inventory.get_all()[size_t(slot)];
	object.used = std::max(0, object.used - 1);
}

void Battle_Game::merge_pending_enemies()
{
	for (Battle_Enemy *enemy : pending_enemies) {
		const int x = enemy->get_position().x;
		auto place = std::find_if(entities.begin(), entities.end(), [x](Battle_Entity *entity) {
			auto *other = dynamic_cast<Battle_Enemy *>(entity);
			return other && other->get_position().x < x;
		});
		entities.insert(place, enemy);
	}
	pending_enemies.clear();
}

void Battle_Game::win()
{
	done = true;
	zin::gfx::cancel_all_notifications();
	drop_inactive_turns();
	for (Battle_Player *player : get_players()) {
		if (hp_of(player) > 0 && player->get_sprite()) {
			player->get_sprite()->set_animation("victory");
		}
	}
	change_music("music/victory.mml");
	found_object = get_found_object();
}

bool Battle_Game::in_active_turn(const Battle_Entity *entity) const
{
	for (const Turn *turn : active_turns) {
		if (turn->actor == entity || contains(turn->targets, entity)) {
			return true;
		}
	}
	return false;
}

int Battle_Game::turns_of(const Battle_Entity *entity) const
{
	auto mine = [entity](const Turn *turn) { return turn->actor == entity; };
	return int(std::count_if(turns.begin(), turns.end(), mine) + std::count_if(active_turns.begin(), active_turns.end(), mine));
}

bool Battle_Game::can_start_turn(Turn *turn) const
{
	if (turn->type == TURN_EXCLUSIVE && !active_turns.empty()) {
		return false;
	}
	for (const Turn *running : active_turns) {
		if (running->type == TURN_EXCLUSIVE) {
			return false;
		}
		auto involved = [running](const Battle_Entity *entity) {
			return running->actor == entity || contains(running->targets, entity);
		};
		if (involved(turn->actor) || std::any_of(turn->targets.begin(), turn->targets.end(), involved)) {
			return false;
		}
	}
	return true;
}

bool Battle_Game::fixup_targets(Battle_Entity *actor, std::vector<Battle_Entity *> &targets, bool enemies_side,
	bool replace)
{
	const bool actor_is_player = actor && contains(entities, actor) && is_player(actor);
	// Membership first: a fighter that left the battle is gone and must not be looked at.
	auto keeps = [&](Battle_Entity *target) {
		if (!contains(entities, target)) {
			return false;
		}
		return hp_of(target) >= 1 || (actor_is_player && is_player(target));
	};

	std::vector<Battle_Entity *> kept;
	int dropped = 0;
	for (Battle_Entity *target : targets) {
		if (keeps(target)) {
			kept.push_back(target);
		}
		else {
			dropped++;
		}
	}
	if (dropped == 0) {
		return false;
	}

	std::vector<Battle_Entity *> replacements;
	if (replace) {
		for (int n = 0; n < dropped; n++) {
			std::vector<Battle_Entity *> candidates;
			if (enemies_side) {
				for (Battle_Enemy *enemy : get_enemies()) {
					candidates.push_back(enemy);
				}
			}
			else {
				for (Battle_Player *player : get_players()) {
					candidates.push_back(player);
				}
			}
			std::erase_if(candidates, [&](Battle_Entity *candidate) { return contains(targets, candidate); });
			if (candidates.empty()) {
				break;
			}
			const int count = int(candidates.size());
			const int first = zin::util::rand(0, count - 1);
			for (int k = 0; k < count; k++) {
				Battle_Entity *candidate = candidates[size_t((first + k) % count)];
				if (hp_of(candidate) <= replacement_hp_limit && !contains(replacements, candidate) && keeps(candidate)) {
					replacements.push_back(candidate);
					break;
				}
			}
		}
	}
	targets = kept;
	targets.insert(targets.end(), replacements.begin(), replacements.end());
	return true;
}

} // namespace trestle
