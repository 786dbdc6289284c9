// The battle tests' stand-ins on a running engine: a global object that records the dialogues the
// battle shows and lets the test close them, fighters that follow a script of planned turns, and
// a battle of those fighters over the test background, with a running game to fight for.
#pragma once

#include "trestle_fixture.h"

#include "audio/mml.h"
#include "content/sprite.h"
#include "core/random.h"
#include "gfx/image.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/battle_game.h"
#include "rpg_framework/instance.h"

#include <deque>
#include <functional>
#include <map>

namespace battle_test {

using trestle::Battle_Entity;
using Turn = trestle::Battle_Game::Turn;
using trestle_test::Fake_Clock;
using trestle_test::Log;

using trestle_test::Dialogue;

// Counts the dialogues the battle leaves open.
class Battle_Globals : public trestle_test::Test_Globals {
public:
	void do_dialogue(std::string tag, std::string text, trestle::Dialogue_Type type, trestle::Dialogue_Position position,
		trestle::Step *monitor) override
	{
		Test_Globals::do_dialogue(tag, text, type, position, monitor);
		open_dialogues++;
	}
	// Closes the last dialogue shown, as the game's dialogue step does.
	void dismiss()
	{
		ASSERT_GT(open_dialogues, 0);
		open_dialogues--;
		close_dialogue(dialogues.size() - 1);
	}

	int open_dialogues = 0;
};

// One turn a fighter will ask for.
struct Plan {
	std::vector<Battle_Entity *> targets = {};
	int ticks = 1;        // ticks it runs
	int damage = 0;       // dealt to every target on its last tick
	int type = trestle::Battle_Game::TURN_ACTION;
	std::string name = "hit";
	bool run_away = false; // the actor runs on its first tick and the fight ends on its last
};

// The planned turns of one fighter and the progress of those that run.
class Script {
public:
	Script(std::string who, Log &log) : who(std::move(who)), log(log) {}

	Turn *next_turn(Battle_Entity *self)
	{
		requests++;
		if (plans.empty()) {
			return nullptr;
		}
		auto *turn = new Turn();
		turn->actor = self;
		turn->type = plans.front().type;
		turn->name = plans.front().name;
		turn->targets = plans.front().targets;
		running[turn] = {plans.front(), 0};
		plans.pop_front();
		return turn;
	}

	// One tick of `turn`; the plan is done on its last tick. Turns the test queued itself run
	// one tick.
	bool step(Battle_Entity *self, Turn *turn, bool &run_away_now, bool &fight_over)
	{
		auto found = running.find(turn);
		Plan plan = found == running.end() ? Plan{} : found->second.first;
		const int tick = found == running.end() ? 1 : ++found->second.second;
		run_away_now = plan.run_away && tick == 1;
		if (tick < plan.ticks) {
			return true;
		}
		for (Battle_Entity *target : turn->targets) {
			if (plan.damage) {
				target->take_hit(self, plan.damage);
			}
		}
		log.push_back(who + " " + turn->name + " done");
		if (found != running.end()) {
			running.erase(found);
		}
		fight_over = plan.run_away;
		return false;
	}

	std::string who;
	Log &log;
	std::deque<Plan> plans;
	std::map<Turn *, std::pair<Plan, int>> running;
	int requests = 0;
	int runs = 0;
};

class Fake_Player : public trestle::Battle_Player {
public:
	Fake_Player(std::string name, int index, Log &log) : Battle_Player(name, index), script(name, log) {}

	void handle_event(Lattice_Event *) override {}
	void draw() override
	{
		if (zin::gfx::Image *image = sprite ? sprite->get_current_image() : nullptr) {
			const zin::util::Point<float> at = get_draw_pos();
			image->draw({at.x + run_offset.x, at.y + run_offset.y}, 0);
		}
	}
	void run() override { script.runs++; }
	Turn *get_turn() override { return script.next_turn(this); }
	bool take_turn(Turn *turn) override
	{
		bool run_away_now = false, fight_over = false;
		const bool goes_on = script.step(this, turn, run_away_now, fight_over);
		if (run_away_now) {
			running = true;
		}
		if (fight_over) {
			battle->set_done(true);
		}
		return goes_on;
	}

	trestle::Battle_Game *battle = nullptr;
	Script script;
};

class Fake_Enemy : public trestle::Battle_Enemy {
public:
	Fake_Enemy(std::string name, int hp, zin::util::Point<int> at, Log &log) : Battle_Enemy(name), script(name, log)
	{
		stats = new trestle::Base_Stats();
		stats->hp = hp;
		stats->fixed.max_hp = hp;
		sprite = new zin::gfx::Sprite("test_enemy");
		sprite->set_animation("idle");
		set_position(at);
	}
	void run() override { script.runs++; }
	Turn *get_turn() override { return script.next_turn(this); }
	bool take_turn(Turn *turn) override
	{
		bool run_away_now = false, fight_over = false;
		return script.step(this, turn, run_away_now, fight_over);
	}
	zin::util::Point<int> get_turn_order_display_offset() override { return {0, 0}; }

	// The test's handles on the enemy's settings.
	void set_gold(int amount) { gold = amount; }
	void set_die_sound(zin::audio::MML *sound) { die_sound = sound; }
	void set_use_death_sound(bool on) { use_death_sound_flag = on; }
	void set_shadow(zin::util::Size<int> size)
	{
		draw_shadow = true;
		auto_shadow_pos = true;
		shadow_size = size;
	}
	Script script;
};

// The battle the game would derive, over the test background ("test_field", two frames).
class Fake_Battle : public trestle::Battle_Game {
public:
	Fake_Battle(Log &log, std::string background = "test_field") : Battle_Game(std::move(background), 100), log(log) {}

	trestle::Battle_Player *create_player(int index) override
	{
		static const char *const names[] = {"P0", "P1", "P2", "P3"};
		auto *player = new Fake_Player(names[index % 4], index, log);
		player->battle = this;
		return player;
	}
	void start_transition_out() override { log.push_back("transition out"); }
	void startup() override
	{
		startups++;
		log.push_back("startup");
	}
	void start_turn(Battle_Entity *actor) override { log.push_back("start " + actor->get_name()); }
	trestle::Object get_found_object() override { return prize; }
	// The game's closing transition ends the mode at the next tick.
	bool run() override
	{
		if (transition_out_started) {
			return false;
		}
		return Battle_Game::run();
	}
	void draw() override
	{
		if (!backgrounds.empty()) {
			const zin::util::Point<int> at = get_offset();
			backgrounds.front()->draw({float(at.x), float(at.y)}, 0);
		}
		for (Battle_Entity *entity : entities) {
			entity->draw_back();
		}
		for (Battle_Entity *entity : entities) {
			entity->draw();
		}
	}

	Fake_Player *player(int i) { return dynamic_cast<Fake_Player *>(get_players().at(size_t(i))); }
	Fake_Enemy *add_test_enemy(std::string name, int hp, int x)
	{
		auto *enemy = new Fake_Enemy(std::move(name), hp, {x, 40}, log);
		enemy->start();
		add_entity(enemy);
		return enemy;
	}
	// Queues a turn as a fighter would have asked for it.
	Turn *queue(Battle_Entity *actor, std::vector<Battle_Entity *> targets, int type = TURN_ACTION, std::string name = "hit")
	{
		auto *turn = new Turn();
		turn->actor = actor;
		turn->type = type;
		turn->name = std::move(name);
		turn->targets = std::move(targets);
		turn->enemies_side = turn->targets.empty() || dynamic_cast<trestle::Battle_Player *>(turn->targets.front()) == nullptr;
		turns.push_back(turn);
		return turn;
	}

	using Battle_Game::active_turns;
	using Battle_Game::attack_reward;
	using Battle_Game::backgrounds;
	using Battle_Game::boss_battle;
	using Battle_Game::earliest_turn_time;
	using Battle_Game::entities;
	using Battle_Game::experience;
	using Battle_Game::found_object;
	using Battle_Game::gameover_on_defeat;
	using Battle_Game::gold;
	using Battle_Game::mp_reward;
	using Battle_Game::music_backup;
	using Battle_Game::transition_out_started;
	using Battle_Game::turns;

	Log &log;
	trestle::Object prize;
	int startups = 0;
};

// A battle in the global object's slot with a running game of party members of the given hit
// points, the test's clock and a fixed random seed.
class Battle_Suite : public trestle_test::Framework_Suite {
protected:
	void SetUp() override
	{
		Fake_Clock::now = 100000;
		Framework_Suite::SetUp();
		delete trestle::globals;
		battle_globals = new Battle_Globals();
		trestle::globals = globals = battle_globals;
		battle_globals->log = &log;
		battle_globals->load_translation();
		battle_globals->omnipresent_game = new trestle::Omnipresent_Game();
		// Music a test left playing must not decide whether the next battle switches its own.
		delete zin::plinth::music;
		zin::plinth::music = nullptr;
		zin::util::srand(1234);
	}
	void TearDown() override
	{
		Framework_Suite::TearDown();
		delete zin::plinth::music;
		zin::plinth::music = nullptr;
	}

	void start_game(std::vector<int> hit_points, int gold = 0)
	{
		auto *game = new trestle_test::Test_Instance();
		for (int hp : hit_points) {
			trestle::Player_Stats member;
			member.base.hp = hp;
			member.base.fixed.max_hp = 100;
			member.sprite = new zin::gfx::Sprite("test_fighter");
			game->players.push_back(member);
		}
		game->gold = gold;
		globals->instance = game;
	}
	// A started battle in the global slot.
	Fake_Battle *start_battle(std::vector<int> hit_points, int gold = 0)
	{
		start_game(std::move(hit_points), gold);
		auto *battle = new Fake_Battle(log);
		globals->battle_game = battle;
		EXPECT_TRUE(battle->start());
		return battle;
	}
	Fake_Battle *battle() { return dynamic_cast<Fake_Battle *>(globals->battle_game); }
	// Deletes the battle and the running game and forgets the dialogues, for the next case.
	void end_battle()
	{
		delete globals->battle_game;
		globals->battle_game = nullptr;
		delete globals->instance;
		globals->instance = nullptr;
		battle_globals->dialogues.clear();
		battle_globals->open_dialogues = 0;
	}
	// One logic tick `ms` of game clock later; false when the battle ended.
	bool tick(int ms = 16)
	{
		Fake_Clock::now += uint32_t(ms);
		return battle()->run();
	}
	void past_intro()
	{
		Fake_Clock::now = battle()->earliest_turn_time;
		battle()->run();
	}
	int ticks_until(const std::function<bool()> &done, int limit = 2000)
	{
		for (int n = 0; n < limit; n++) {
			if (done()) {
				return n;
			}
			tick();
		}
		ADD_FAILURE() << "never happened";
		return limit;
	}

	Battle_Globals *battle_globals = nullptr;
	Fake_Clock clock;
};

} // namespace battle_test
