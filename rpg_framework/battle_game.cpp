// The battle's life around the fight (see battle_game.h): backgrounds, music switch and restore,
// the party's arrival, the fighter lists, gold, the end of the fight and the after-battle
// messages and rewards. The fighting tick itself is in battle_turns.cpp.
#include "rpg_framework/battle_game.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/error.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "gfx/image.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/found_text.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/services.h"

#include <algorithm>

namespace trestle {

namespace {

constexpr int max_background_frames = 1000;
const char *const battle_music = "music/battle.mml";

// Text ids of the after-battle messages.
constexpr int text_gold_won = 177;      // amount
// The loss is shown without its sign: `show_message` passes a `gold` of -30 as 30.
constexpr int text_gold_lost = 176;     // amount
constexpr int text_inventory_full = 178;
constexpr int text_attack_reward = 276; // amount
constexpr int text_both_rewards = 279;  // attack, then magic
constexpr int text_mp_reward = 280;     // amount

// A new piece of music playing looped at the music volume, or null (logged) when it can't be
// loaded: a battle goes on without its music rather than stopping the game.
zin::audio::MML *play_new_music(const std::string &name)
{
	// Only `zin::util::Error` is caught, from loading or from starting to play.
	try {
		auto *music = new zin::audio::MML(name);
		music->play(float(zin::plinth::music_volume), true);
		return music;
	}
	catch (const zin::util::Error &e) {
		zin::util::errormsg("Battle music %s: %s\n", name.c_str(), e.error_message.c_str());
		return nullptr;
	}
}

} // namespace

// 150 at 7 per cent gives 160.5 and answers 160. On small amounts the truncation can swallow the
// bonus: 10 at 7 per cent stays 10.
int gold_with_bonus(int amount, int percent)
{
	return int(float(amount) * (1.0f + float(percent) / 100.0f));
}

// With 1000 gold the range is 50 to 75. With 13 or less both ends truncate to 0, so a poor party
// loses nothing.
void run_away_loss_range(int party_gold, int &least, int &most)
{
	least = int(float(party_gold) * 0.05f);
	most = int(float(party_gold) * 0.075f);
}

Battle_Game::Battle_Game(std::string background, int frame_delay) : frame_delay(frame_delay), numbers_name(background)
{
	// Frames are numbered from 1 without gaps: with files 1, 2 and 4 present, only the first two
	// load.
	for (int n = 1; n <= max_background_frames; n++) {
		try {
			backgrounds.push_back(new zin::gfx::Image("battle_bgs/" + background + std::to_string(n) + ".tga"));
		}
		catch (const zin::util::Error &) {
			break;
		}
	}
	if (backgrounds.empty()) {
		zin::util::errormsg("Battle background %s has no frames\n", background.c_str());
	}
	earliest_turn_time = Globals::get_ticks() + INTRO_MS;
}

Battle_Game::~Battle_Game()
{
	// Turns hold bare pointers to fighters and own none of them; the fighters are deleted through
	// `entities` and `pending_enemies`. An enemy must never be in both lists, or it would be
	// deleted twice.
	delete_all_turns();
	for (Battle_Entity *entity : entities) {
		delete entity;
	}
	for (Battle_Enemy *enemy : pending_enemies) {
		delete enemy;
	}
	for (zin::gfx::Image *image : backgrounds) {
		delete image;
	}
	if (music_backup) {
		if (globals && globals->area_game) {
			delete zin::plinth::music;
			zin::plinth::music = music_backup;
			music_backup->play(float(zin::plinth::music_volume), true);
		}
		else {
			delete music_backup;
		}
	}
	zin::util::seed_for_part("after " + numbers_name);
}

bool Battle_Game::start()
{
	// Seeding comes before the party is created, so any number drawn from here on belongs to this
	// battle's own sequence. A subclass that changes `numbers_name` must do so before this call.
	zin::util::seed_for_part("battle " + numbers_name);
	Globals::Instance *game = globals ? globals->instance : nullptr;
	if (game) {
		game->step_count = 0;
	}

	const std::string wanted = boss_battle ? boss_music : battle_music;
	zin::audio::MML *current = zin::plinth::music;
	// The pieces are compared by name. When the wanted one is already playing it goes on
	// uninterrupted and no backup is kept; `change_music` handles that case later. When the new
	// piece can't be loaded, the old one also stays in place.
	if (current == nullptr || current->get_name() != wanted) {
		if (zin::audio::MML *music = play_new_music(wanted)) {
			if (current) {
				current->pause();
			}
			// Ownership of the old piece passes from the global slot to the battle here, just
			// before the slot is overwritten.
			set_music_backup(current);
			zin::plinth::music = music;
		}
	}

	const int party_size = game ? int(game->players.size()) : 0;
	for (int i = 0; i < party_size; i++) {
		Battle_Player *player = create_player(i);
		player->start();
		entities.push_back(player);
	}

	auto *system = new System(this);
	auto *task = new Task(system);
	// `show_message` hands this one step to each message's dialogue. Its `done_signal` leads to
	// `battle_end_signal`, which raises `messages_done` and so lets `run_after_battle` go on.
	end_step = new Battle_End_Step(task);
	task->get_steps().push_back(end_step);
	system->get_tasks().push_back(task);
	systems.push_back(system);
	return true;
}

void Battle_Game::lost_device()
{
	Game::lost_device();
	for (Battle_Entity *entity : entities) {
		entity->lost_device();
	}
}

void Battle_Game::found_device()
{
	Game::found_device();
	for (Battle_Entity *entity : entities) {
		entity->found_device();
	}
}

void Battle_Game::resize(zin::util::Size<int> new_size)
{
	Game::resize(new_size);
	for (Battle_Entity *entity : entities) {
		entity->resize(new_size);
	}
}

void Battle_Game::start_transition_in()
{
	rumble(1000);
}

void Battle_Game::startup() {}

Object Battle_Game::get_found_object()
{
	return Object();
}

std::vector<Battle_Player *> Battle_Game::get_players() const
{
	std::vector<Battle_Player *> out;
	for (Battle_Entity *entity : entities) {
		if (entity->get_type() == Battle_Entity::PLAYER) {
			if (auto *player = dynamic_cast<Battle_Player *>(entity)) {
				out.push_back(player);
			}
		}
	}
	return out;
}

std::vector<Battle_Enemy *> Battle_Game::get_enemies() const
{
	std::vector<Battle_Enemy *> out;
	for (Battle_Entity *entity : entities) {
		// An enemy still showing its death fade remains in `entities` but has no hit points left,
		// so it is passed over here and can't be picked by `get_random_enemy`.
		if (entity->get_type() == Battle_Entity::ENEMY && entity->get_stats() && entity->get_stats()->hp > 0) {
			if (auto *enemy = dynamic_cast<Battle_Enemy *>(entity)) {
				out.push_back(enemy);
			}
		}
	}
	return out;
}

Battle_Player *Battle_Game::get_random_player() const
{
	std::vector<Battle_Player *> living;
	for (Battle_Player *player : get_players()) {
		if (player->get_stats()->hp > 0) {
			living.push_back(player);
		}
	}
	if (living.empty()) {
		return nullptr;
	}
	if (living.size() == 1) {
		return living[0];
	}
	return living[size_t(zin::util::rand(0, int(living.size()) - 1))];
}

Battle_Enemy *Battle_Game::get_random_enemy() const
{
	const std::vector<Battle_Enemy *> living = get_enemies();
	if (living.empty()) {
		return nullptr;
	}
	return living[size_t(zin::util::rand(0, int(living.size()) - 1))];
}

void Battle_Game::add_entity(Battle_Entity *entity)
{
	entities.push_back(entity);
}

void Battle_Game::add_enemy(Battle_Enemy *enemy)
{
	pending_enemies.push_back(enemy);
}

void Battle_Game::add_gold(int amount)
{
	// Each call draws its own percentage and truncates separately: two calls with 10 add 20 at
	// most, while one call with 20 at 5 per cent adds 21.
	gold += gold_with_bonus(amount, zin::util::rand(1, 7));
}

void Battle_Game::set_music_backup(zin::audio::MML *music)
{
	// Handing in the piece already kept must not delete it, since the same pointer is stored again
	// below.
	if (music_backup != music) {
		delete music_backup;
	}
	music_backup = music;
}

zin::util::Point<int> Battle_Game::get_offset() const
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	if (backgrounds.empty()) {
		return {0, 0};
	}
	const zin::util::Size<int> size = backgrounds.front()->size;
	// A frame larger than the screen gets a negative offset: 400 pixels on a 320-pixel screen
	// start at -40, cutting both sides equally.
	return {(screen.w - size.w) / 2, (screen.h - size.h) / 2};
}

void Battle_Game::set_done(bool now_done)
{
	done = now_done;
	if (done) {
		if (boss_battle) {
			found_object = get_found_object();
		}
		else {
			found_object = Object();
			const int party_gold = globals && globals->instance ? globals->instance->get_gold() : 0;
			int least, most;
			run_away_loss_range(party_gold, least, most);
			// This replaces the gold collected so far instead of reducing it. The amount leaves
			// the party's purse only when `show_message` passes it to the running game.
			gold = -zin::util::rand(least, most);
		}
	}
	// Reopening the fight clears the turns too. A fighter calling this from `take_turn` must not
	// touch its turn afterwards, because it has been deleted.
	delete_all_turns();
}

void Battle_Game::drop_inactive_turns()
{
	for (Turn *turn : turns) {
		delete turn;
	}
	turns.clear();
}

void Battle_Game::drop_entity_turns(Battle_Entity *entity)
{
	// The predicate runs exactly once per element, which makes deleting inside it sound. Turns
	// that merely target `entity` stay queued.
	std::erase_if(turns, [entity](Turn *turn) {
		if (turn->actor != entity) {
			return false;
		}
		delete turn;
		return true;
	});
}

void Battle_Game::do_dialogue(Battle_Entity *actor, std::string tag, std::string text, Dialogue_Type type,
	Dialogue_Position position, Step *step)
{
	auto *turn = new Turn();
	turn->actor = actor;
	turn->type = TURN_DIALOGUE;
	// The list is copied now, so a fighter that joins while the turn waits is not among its
	// targets.
	turn->targets = entities;
	turn->tag = std::move(tag);
	turn->text = std::move(text);
	turn->dialogue_type = type;
	turn->dialogue_position = position;
	turn->step = step;
	turns.push_back(turn);
}

void Battle_Game::delete_all_turns()
{
	for (Turn *turn : active_turns) {
		delete turn;
	}
	active_turns.clear();
	drop_inactive_turns();
	turn_lists_cleared++;
}

void Battle_Game::change_music(const std::string &name)
{
	if (music_backup == nullptr) {
		// The battle kept the music that played before (it was already the battle's): it waits
		// as the backup, silent, rather than playing under the new piece.
		music_backup = zin::plinth::music;
		if (music_backup) {
			music_backup->pause();
		}
	}
	else {
		// With a backup already kept, the playing piece is the battle's own and is deleted before
		// its pointer is overwritten.
		delete zin::plinth::music;
	}
	// If loading fails the slot becomes null and the battle is silent, unlike in `start`, where
	// the old piece plays on.
	zin::plinth::music = play_new_music(name);
}

// ---- After the fight ----

std::vector<Battle_Game::Message> Battle_Game::after_battle_messages() const
{
	// `run_after_battle` rebuilds this list every tick and indexes it by `messages_shown`, so the
	// values tested here must not change between messages. If `gold` were zeroed after its
	// message, a list of gold and object would shrink to one entry and the object would never be
	// announced.
	std::vector<Message> out;
	if (gold != 0) {
		out.push_back(Message::GOLD);
	}
	if (found_object.type != OBJECT_NONE) {
		out.push_back(Message::OBJECT);
	}
	if (attack_reward != 0 || mp_reward != 0) {
		out.push_back(Message::REWARDS);
	}
	return out;
}

std::string Battle_Game::found_object_text()
{
	Globals::Instance *game = globals->instance;
	if (game == nullptr) {
		return globals->translate(text_inventory_full);
	}
	Object object = found_object;
	// Making the text also stores the find, so this must run once per battle. With 5 found and an
	// answer of 3, the second `add` asks for exactly 3.
	const int added = game->inventory.add(object);
	if (added != object.quantity) {
		// What fits is taken; the rest of a battle's find can't wait anywhere.
		object.quantity = added;
		if (added > 0) {
			game->inventory.add(object);
		}
		return globals->translate(text_inventory_full);
	}
	// The qualifier is needed: inside the class the plain name means this member function, which
	// takes no arguments.
	return trestle::found_object_text(object.name, added);
}

void Battle_Game::show_message(Message message)
{
	Globals::Instance *game = globals->instance;
	std::string text;
	switch (message) {
	case Message::GOLD:
		text = gold < 0 ? globals->format_translation(text_gold_lost, {-gold})
		                : globals->format_translation(text_gold_won, {gold});
		if (game) {
			// `gold` is passed with its sign, so a loss goes through the same call.
			game->add_gold(gold);
		}
		break;
	case Message::OBJECT:
		text = found_object_text();
		break;
	case Message::REWARDS:
		if (mp_reward == 0) {
			text = globals->format_translation(text_attack_reward, {attack_reward});
		}
		else if (attack_reward == 0) {
			text = globals->format_translation(text_mp_reward, {mp_reward});
		}
		else {
			text = globals->format_translation(text_both_rewards, {attack_reward, mp_reward});
		}
		for (Battle_Player *player : get_players()) {
			// Dead members are rewarded too. The stats are the running game's own, used in place,
			// so the increase outlasts the battle.
			Fixed_Stats &fixed = player->get_stats()->fixed;
			fixed.attack += attack_reward;
			fixed.max_mp += mp_reward;
		}
		if (globals->levelup_sfx) {
			globals->levelup_sfx->play(false);
		}
		break;
	}
	messages_shown++;
	globals->do_dialogue("", text, DIALOGUE_MESSAGE, DIALOGUE_BOTTOM, end_step);
}

bool Battle_Game::run_after_battle()
{
	for (Battle_Player *player : get_players()) {
		player->run();
	}
	const std::vector<Message> messages = after_battle_messages();
	// The counters are equal only while no message is open. With two messages: 0 and 0 shows the
	// first, 1 shown and 0 done waits, 1 and 1 shows the second, and 2 done starts the transition.
	// Without messages the transition starts on the first tick.
	if (messages_done == messages_shown && messages_shown < int(messages.size())) {
		show_message(messages[size_t(messages_shown)]);
	}
	if (messages_done >= int(messages.size()) && !transition_out_started) {
		transition_out_started = true;
		start_transition_out();
	}
	Game::run();
	return true;
}

// ---- Battle_End_Step ----

Battle_End_Step::Battle_End_Step(Task *task) : Step(task) {}

void Battle_End_Step::done_signal(Step *)
{
	signals++;
	// The battle is sought through the step's own system first, then in the global slot. If
	// neither yields one, the signal is counted only in `signals`.
	Game *mode = task && task->get_system() ? task->get_system()->get_game() : nullptr;
	auto *battle = dynamic_cast<Battle_Game *>(mode);
	if (battle == nullptr && globals) {
		battle = dynamic_cast<Battle_Game *>(globals->battle_game);
	}
	if (battle) {
		battle->battle_end_signal();
	}
}

} // namespace trestle
