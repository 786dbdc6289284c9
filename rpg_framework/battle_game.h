// The timed battle: a game mode that holds the fighters, collects the turns they want to take into
// a queue, starts a queued turn as soon as no running turn involves the same fighters, runs the
// started turns every logic tick until each says it is over, detects victory, defeat (and game
// over) and running away, and then shows the after-battle messages (gold, the found object, stat
// rewards) one after another before the game's closing transition.
//
// The game derives its battle screen from `Battle_Game` and one class per encounter from that; it
// supplies the party members (`create_player`), the drawing, the closing transition, what happens
// when a fighter's turn starts (`start_turn`) and what a boss leaves behind. The battle lives in
// the global object's `battle_game` slot, where the main loop runs it before any other mode.
// Timing is the game clock (`Globals::get_ticks`), so the mini pause stops the fight.
#pragma once

#include "rpg_framework/globals.h"
#include "rpg_framework/object.h"
#include "rpg_framework/scheduler.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zin::audio {
class MML;
}

namespace zin::gfx {
class Image;
}

namespace trestle {

class Battle_End_Step;
class Battle_Enemy;
class Battle_Entity;
class Battle_Player;

class Battle_Game : public Game {
public:
	// One action of one fighter. The battle owns a turn from the moment it is queued and deletes
	// it when it ends, is dropped or the battle ends.
	struct Turn {
		Battle_Entity *actor = nullptr;
		int type = 1; // one of the turn kinds below
		// The game's move or attack name; for an item turn the decimal index of the inventory slot
		// whose reserved unit the turn uses.
		std::string name;
		std::vector<Battle_Entity *> targets;
		// Set when the turn first runs with its targets confirmed.
		bool started = false;
		// Dialogue turns: what to say, how, and the step to tell when the dialogue closes.
		std::string tag;
		std::string text;
		Dialogue_Type dialogue_type = DIALOGUE_SPEECH;
		Dialogue_Position dialogue_position = DIALOGUE_AUTO;
		Step *step = nullptr;
		// Set by the battle when it collects the turn: true when the first target is not a party
		// member or there is none. Replacement targets come from that side.
		bool enemies_side = false;
	};

	// Turn kinds. An exclusive turn starts only while no other turn runs, and no turn starts while
	// one runs. Dialogue turns target every fighter, so they wait for and block everything too;
	// while one heads the queue or the running list no new turns are collected. An item turn that
	// loses all its targets before it starts gives its reserved inventory unit back.
	static constexpr int TURN_ACTION = 1;
	static constexpr int TURN_ITEM = 2;
	static constexpr int TURN_EXCLUSIVE = 3;
	static constexpr int TURN_DIALOGUE = 4;

	// No fighter acts and no turn is collected for this long after construction.
	static constexpr uint32_t INTRO_MS = 2250;

	// Loads the background frames "battle_bgs/" + `background` + n + ".tga" for n = 1, 2, ... (at
	// most 1000) until one is missing; a battle without any frame is logged and draws none.
	// `frame_delay` is the milliseconds per frame for the game's drawing (0: a still background).
	// The intro ends `INTRO_MS` of game clock from now.
	Battle_Game(std::string background, int frame_delay);
	// Deletes the turns, every fighter, pending enemy and background frame. When a music backup
	// is kept: with an exploration mode present the battle's music stops and the backup plays on
	// (looping); otherwise the backup is deleted. Then seeds the engine's generator for the walk
	// that follows (`zin::util::seed_for_part`, "after " and the battle's `numbers_name`), so that
	// the steps to the next battle don't hang on how many numbers this one drew.
	~Battle_Game() override;

	// Seeds the engine's generator for this battle (`zin::util::seed_for_part` with "battle " and
	// `numbers_name`), so that it draws the same numbers under one seed whatever came before it;
	// zeroes the running game's step count, switches to the battle music (`boss_music` for a boss
	// battle, else "music/battle.mml") keeping the music that played as the backup, creates and
	// starts one party member per member of the running game through `create_player`, and makes
	// the step that counts the after-battle messages. Answers true. Call it once, before the first
	// `run`.
	bool start() override;
	// One battle tick. During the intro only the mode's systems run. Then: `startup` once, every
	// fighter's `run`, defeat (a game over, or the fight ended), dead enemies leaving, new turns
	// collected and queued turns started (unless the fight is decided: the party is down or
	// running, or no enemy stands), running turns performed, joining enemies placed, victory.
	// Once done, the after-battle messages one by one, then `start_transition_out`. Answers false
	// only when a game over has run its course (the exploration mode is deleted by then; the main
	// loop deletes the battle); otherwise the game ends the mode after `start_transition_out`.
	// Needs the global object.
	bool run() override;
	// The game draws the battle (the background, `get_offset`, the fighters' passes).
	void draw() override = 0;
	// The mode's systems, then every fighter in list order.
	void lost_device() override;
	void found_device() override;
	void resize(zin::util::Size<int> new_size) override;

	// ---- What the game supplies ----
	// A new party member for party slot `index` (a `Battle_Player` of the game).
	virtual Battle_Player *create_player(int index) = 0;
	// Rumbles the controllers for 1000 ms.
	virtual void start_transition_in();
	// The game's closing transition; it ends the mode. Called once, after the last after-battle
	// message has been dismissed.
	virtual void start_transition_out() = 0;
	// Called once, when the intro is over and the first turns may start; nothing here.
	virtual void startup();
	// What the battle leaves behind (a boss's prize); the empty object here.
	virtual Object get_found_object();
	// Told that a queued turn of `actor` has just started running.
	virtual void start_turn(Battle_Entity *actor) = 0;
	// The game's turn entry, for the screens and the map beneath the battle: the index in
	// `get_players` of the party member whose turn is being chosen (-1 here: none), and whether a
	// move is being entered with the buttons (false here), which holds the party's direction presses.
	virtual int get_active_player() const { return -1; }
	virtual bool is_detecting_combo() const { return false; }

	// ---- Fighters ----
	std::vector<Battle_Entity *> get_all_entities() const { return entities; }
	// The party members, dead or alive, in list order.
	std::vector<Battle_Player *> get_players() const;
	// The enemies whose hit points are above 0, in list order.
	std::vector<Battle_Enemy *> get_enemies() const;
	// A living party member, null when none lives; with exactly one no random number is drawn.
	Battle_Player *get_random_player() const;
	// A living enemy, null when none lives; a random number is drawn whenever one lives.
	Battle_Enemy *get_random_enemy() const;
	// Appends a fighter the battle then owns; starting it is the caller's.
	void add_entity(Battle_Entity *entity);
	// An enemy joining during the fight; the battle owns it from now on and places it among the
	// fighters at the end of the tick (before the first enemy left of it, else last).
	void add_enemy(Battle_Enemy *enemy);

	// ---- Rewards ----
	// Adds `amount` plus a random bonus of 1 to 7 per cent, truncated.
	void add_gold(int amount);
	// Collected for the game; the framework awards none.
	void add_experience(int amount) { experience += amount; }
	// Deletes the music backup kept so far and keeps `music` instead (the battle owns it).
	void set_music_backup(zin::audio::MML *music);

	// Where the background's top-left goes so that its first frame is centred on the screen;
	// (0, 0) without a frame.
	zin::util::Point<int> get_offset() const;

	// Ends (true) or reopens the fight and deletes every queued and running turn. Ending a boss
	// battle takes its prize from `get_found_object`; ending any other (running away, a defeat
	// that is no game over) loses a random 5 to 7.5 per cent of the party's gold and finds
	// nothing. May be called from a fighter's `take_turn`.
	void set_done(bool done);
	bool is_done() const { return done; }
	// Game clock when the intro ends and the fighters may act.
	uint32_t get_intro_end() const { return earliest_turn_time; }
	bool is_boss_battle() const { return boss_battle; }
	// One after-battle message has been dismissed.
	void battle_end_signal() { messages_done++; }

	// Deletes every queued turn; running turns go on.
	void drop_inactive_turns();
	// Deletes the queued turns of `entity`.
	void drop_entity_turns(Battle_Entity *entity);
	// Queues a dialogue turn of `actor` targeting every fighter; `step` (may be null) is told when
	// the dialogue closes.
	void do_dialogue(Battle_Entity *actor, std::string tag, std::string text, Dialogue_Type type,
		Dialogue_Position position, Step *step);
	// Whether `turn` may start now: it shares no fighter (actor or target) with a running turn, no
	// running turn is exclusive, and an exclusive turn needs the running list empty.
	bool can_start_turn(Turn *turn) const;
	// Drops from `targets` each fighter that has left the battle or is dead (a dead party member
	// stays when the actor is a party member too: it can be revived); with `replace`, each
	// dropped one is replaced by a fighter of that side (`enemies_side`: a living enemy, else a
	// party member) that the list doesn't hold yet and that would itself be kept, searched from a
	// random start once round. Replacements go after the kept targets. Answers whether the list
	// changed.
	bool fixup_targets(Battle_Entity *actor, std::vector<Battle_Entity *> &targets, bool enemies_side, bool replace);

protected:
	// Every fighter, owned: the party first (in party order), enemies as the game adds them.
	std::vector<Battle_Entity *> entities;
	std::vector<zin::gfx::Image *> backgrounds; // owned
	int frame_delay;
	int gold = 0;       // won (negative: lost)
	int experience = 0;
	bool boss_battle = false;
	// The battle's name among the run's repeatable parts: the background unless the game names it.
	std::string numbers_name;
	zin::audio::MML *music_backup = nullptr; // owned
	std::vector<Turn *> turns;        // queued, oldest first
	std::vector<Turn *> active_turns; // running, in start order
	bool done = false;
	uint32_t earliest_turn_time;
	bool gameover_started = false;
	uint32_t gameover_end = 0;
	Object found_object;
	int messages_done = 0;
	bool transition_out_started = false;
	Battle_End_Step *end_step = nullptr;
	int messages_shown = 0;
	std::string boss_music = "music/boss.mml";
	bool gameover_on_defeat = true;
	int attack_reward = 0; // added to every party member's attack on victory
	int mp_reward = 0;     // added to every party member's maximum magic points on victory
	bool startup_called = false;
	std::vector<Battle_Enemy *> pending_enemies; // owned until merged into `entities`

	// Replaces the playing music by `name` (victory, game over), keeping a backup as the start
	// does when it has none yet.
	void change_music(const std::string &name);

private:
	enum class Message { GOLD, OBJECT, REWARDS };

	// The parts of one fighting tick.
	// Sets `decided` when the whole party is down: a defeat ends the fight, or a game over starts
	// or goes on. Answers true when the game over has run its course (the map is deleted then).
	bool check_defeat(bool &decided);
	// Deletes the enemies whose death has faded out (unless a running turn still holds them);
	// answers whether an enemy remains.
	bool remove_dead_enemies();
	void collect_turns();
	void start_queued_turns();
	// Runs the started turns; false when the fight ended meanwhile (the tick is over).
	bool run_active_turns();
	// Gives back the inventory unit an item turn reserved (its name is the slot).
	void release_item_reservation(Turn *turn);
	void merge_pending_enemies();
	void win();
	// The after-battle tick.
	bool run_after_battle();
	std::vector<Message> after_battle_messages() const;
	void show_message(Message message);
	std::string found_object_text();

	// Whether a running turn names `entity` as actor or target.
	bool in_active_turn(const Battle_Entity *entity) const;
	int turns_of(const Battle_Entity *entity) const;
	void delete_all_turns();
	// Grows every time both turn lists are emptied, so a pass over them can tell that the turn it
	// holds is gone.
	unsigned turn_lists_cleared = 0;
};

// The step that receives the after-battle messages' done signals and counts them for the battle
// whose mode it runs in. It never finishes by itself.
class Battle_End_Step : public Step {
public:
	explicit Battle_End_Step(Task *task);

	bool run() override { return true; }
	// Counts the signal and tells the battle (`battle_end_signal`).
	void done_signal(Step *sender) override;

	int get_signals() const { return signals; }

private:
	int signals = 0;
};

// The random bonus `add_gold` gives: `amount` × (1 + `percent` / 100) in single precision,
// truncated.
int gold_with_bonus(int amount, int percent);
// The least and the most gold running away loses from `party_gold`: 5 and 7.5 per cent, each in
// single precision, truncated.
void run_away_loss_range(int party_gold, int &least, int &most);

} // namespace trestle
