// Bramblet's battle screen, `Battle_Game`: the framework's timed battle with what makes it
// Bramblet's, and the base of every encounter. The framework keeps the fighters, collects and runs
// their turns and decides the fight; this class adds the party's turn entry (which member chooses,
// move entry through the move detector, the move chosen and the turn handed back), sneak attacks
// (the party attacked from behind: the two sides change places), two timed notifications (one on
// each side), an arrow over each fighter whose turn has just started, battles in water, an optional
// battle tile map, faster magic-point regeneration while the fight goes on, and the bookkeeping of
// moves already paid for, which are performed or paid back.
//
// The turn entry is a small state machine over several ticks: the turn menu (moves, items,
// statistics), then move entry by buttons or the easy move list, or the item list, then target
// selection (keys, mouse, touch, controller; tick boxes for moves that strike several), and the
// finished turn handed to the framework at the active member's next `get_turn`. Its phase
// (`entry_phase`) is named in one place; the tick (`get_turn`) and the input routing (who may act
// on an event: member switching, the pause key, target selection, move entry; battle_input.cpp)
// go by it, and every change of the entry's fields is one of its transitions (turn_entry.cpp).
// Main thread only; the game clock (`trestle::Globals::get_ticks`) times everything but move entry,
// which the detector times on the engine's clock.
#pragma once

#include "rpg/battle/combo_detector.h"
#include "rpg/screens/move_services.h"

#include "rpg_framework/battle_game.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zin::gfx {
class Image;
class Sprite;
class Tilemap;
} // namespace zin::gfx

namespace zin::gui {
class GUI;
}

namespace bramblet {

class Battle_Combo_Drawer_Step;
class Battle_Enemy;
class Battle_Player;

class Battle_Game : public trestle::Battle_Game {
public:
	enum Notification_Position { NOTIFY_ENEMIES = 0, NOTIFY_PARTY = 1 };
	struct Notification {
		Notification_Position position;
		std::string text;
		uint32_t end_time; // game clock
	};

	// The notifications of texts that stay until they are replaced or removed.
	static constexpr int forever_ms = 1000000000;

	// `bg` names the backdrop frames ("battle_bgs/" + bg + n + ".tga"), shown `frame_ms` each (0: the
	// first frame, still). The battle tile map "battle_" + bg + ".tm3" is loaded when there is one.
	Battle_Game(std::string bg, int frame_ms);
	// Closes what the turn entry left open, gives back the moves paid for and never performed and the
	// items reserved for turns that never ran, and frees the tile map, the turn arrows and the
	// detector.
	~Battle_Game() override;

	// The framework's start (the party arrives); then a non-boss battle is a sneak attack one time in
	// twelve: the engine notification text 374, and the party turned round.
	bool start() override;
	// Who may act on an input event: member switching, the pause key, target selection, move entry
	// or the battle's steps (battle_input.cpp). The event may be rewritten in place (a click on a
	// target becomes the action key).
	void handle_event(Lattice_Event *event) override;
	// One battle tick (see battle_game.cpp). Answers false once the battle mode is over.
	bool run() override;
	// The battle's middle pass (battle_drawing.cpp): the backdrop, the tile map, the fighters from
	// the back of the scene to the front; once the intro is over and both sides stand, the targeting
	// cursors and check boxes (handed to the move entry panel), the turn order, the battle window,
	// the notifications (removing those whose time is over), the steps, the simple turn strip and
	// the move-entry feed. Cancels an open turn entry once one side has no fighter left.
	void draw() override;
	// The framework's resize, then the open turn dialog placed again on the new screen; the item
	// list's or the easy move list's rows take `list_width` of it.
	void resize(zin::util::Size<int> new_size) override;

	trestle::Battle_Player *create_player(int index) override;
	// The framework's rumble, then the way into the battle (battle_transitions.h), at whose end the
	// battle becomes the running one and starts. A battle asked for while another runs is dropped.
	void start_transition_in() override;
	// The fight is over and its messages read: the way out, which tells the exploration mode and
	// deletes the battle.
	void start_transition_out() override;
	// In the first sneak attack of a playthrough (easy combos off) the game pauses with the
	// explanation, once.
	void startup() override;
	// A fresh turn arrow over `actor`, unless the simple turn display is chosen.
	void start_turn(trestle::Battle_Entity *actor) override;

	// ---- Turn entry ----
	// Enemies with this many hit points or more stand out of reach of aimed moves and items while
	// another enemy stands.
	static constexpr int untargetable_hp = 1000000;
	// The next turn of `player`, or null while it is being chosen (see turn_entry.cpp). Only the
	// active member's entry moves on, and only in the wait phase, where nothing of it is open.
	trestle::Battle_Game::Turn *get_turn(Battle_Player *player);
	// The dialogs' answers: the turn menu's row (0 moves, 1 items, 2 statistics, negative none), the
	// item list's and the easy move list's row (negative: cancelled), the multi-target confirmation.
	void set_turn(int choice);
	void set_item(int choice);
	void set_easy(int choice);
	void multi_confirm(bool confirmed);
	// Keeps target selection on a candidate that may still be chosen as fighters die; ends it when
	// none is left or the choosing member has fallen.
	void fixup_selection();
	// What the turn entry shows, for the drawing and the tests.
	bool is_selecting_target() const { return selecting_target; }
	bool is_targeting_enemies() const { return targeting_enemies; }
	bool is_multi_target() const { return multi_target; }
	trestle::Battle_Entity *get_selected_target() const { return selected_target; }
	const std::vector<trestle::Battle_Entity *> &get_multi_targets() const { return multi_targets; }
	// The open dialogs; null when closed.
	zin::gui::GUI *get_turn_gui() const { return turn_gui_closed ? nullptr : turn_gui; }
	zin::gui::GUI *get_item_gui() const { return item_gui; }
	zin::gui::GUI *get_easy_gui() const { return easy_gui; }
	zin::gui::GUI *get_multi_confirm_gui() const { return multi_confirm_gui; }
	zin::gui::GUI *get_stats_gui() const { return stats_gui; }
	int get_turn_gui_selected() const { return turn_gui_selected; }
	// The candidates of target selection among the enemies: the living ones from right to left,
	// without those of 1,000,000 hit points or more when there are two or more.
	std::vector<trestle::Battle_Entity *> enemy_candidates() const;
	// The party runs away: the fight ends, and a little gold is lost.
	void run_away();

	// Shared steps of the turn flow.
	void next_player(int index, bool silent);
	void end_combo();
	// Every way the turn entry is closed from outside (a script, a dialogue, the way out): it stops
	// and both notifications go.
	void close_guis();
	void do_all_dead();
	// The statistics popup has closed itself: the next turn menu starts on its row.
	void null_pstats();

	// ---- The entry phase ----
	// Where the battle stands for the party's input, first match wins: over (the fight is decided),
	// target selection, move entry, a list open (the item list or the easy move list), the turn
	// menu open, the intro (no party yet, or the game clock short of `get_intro_end`), else waiting
	// for a member's turn. The input routing sends events by it, and the play trace tells it.
	enum class Entry_Phase { over, target, move_entry, list, menu, intro, wait };
	Entry_Phase entry_phase() const;

	// ---- Queries and small operations ----
	bool is_detecting_combo() const override { return detecting_combo; }
	bool is_choosing_turn() const { return choosing_turn; }
	bool is_sneak_attack() const { return sneak_attack; }
	int get_active_player() const override { return active_player; }
	bool get_osc_enabled() const { return osc_enabled; }
	bool in_water() const { return water; }
	void set_in_water(bool in) { water = in; }
	float get_water_height() const;
	void set_window_shown(bool shown) { window_shown = shown; }
	void set_player_stats_shown(bool shown) { player_stats_shown = shown; }
	void set_enemy_stats_shown(bool shown) { enemy_stats_shown = shown; }
	// The darkness overlay: whether it is on, its two images (null while there are none) and their
	// scroll offsets.
	bool is_dark() const { return darkness; }
	zin::gfx::Image *get_darkness(int i) const { return darkness_images[i]; }
	zin::util::Point<float> get_darkness_offset(int i) const { return darkness_offsets[i]; }
	bool is_window_shown() const { return window_shown; }
	// Adds exactly `n` to the gold the battle pays.
	void add_gold(int n) { gold += n; }
	int get_gold() const { return gold; }
	// The turns of `entity`, queued and running.
	int get_num_turns(trestle::Battle_Entity *entity) const;
	int get_player_index(Battle_Player *player) const;
	Combo_Detector *get_combo_detector() const { return combo_detector.get(); }
	int get_chosen_combo() const { return chosen_combo; }
	// How many move entries the detector has refused in this battle, and the presses it had taken
	// in for the last of them (the play trace tells both).
	int get_refused_entries() const { return refused_entries; }
	const std::vector<Combo_Detector::Detected> &get_refused_presses() const { return refused_presses; }

	void add_notification(Notification_Position position, std::string text, int ms);
	void remove_notification(Notification_Position position);
	// The notifications still showing at `now`; the ones past their end go.
	const std::vector<Notification> &get_notifications(uint32_t now);
	const std::vector<std::pair<trestle::Battle_Entity *, zin::gfx::Sprite *>> &get_turn_arrows() const
	{
		return turn_arrows;
	}
	void turn_sprite_ended(zin::gfx::Sprite *sprite);

	// Whether `entity` is one of the battle's fighters now (compares pointers only: safe for one that
	// has been deleted).
	bool holds(const trestle::Battle_Entity *entity) const;
	// A move paid for at `cost` magic points is on its way as `turn`; the cost is given back to its
	// actor unless the turn starts running.
	void add_paid_turn(trestle::Battle_Game::Turn *turn, int cost);
	// `turn` has started running: what was paid is spent.
	void paid_turn_started(trestle::Battle_Game::Turn *turn);
	// Gives back the cost of every paid move that is neither waiting nor running any longer.
	void refund_dropped_moves();

protected:
	// ---- The entry's transitions (turn_entry.cpp) ----
	// The wait phase of the active member `player`'s entry: the ready turn handed out; else, with
	// nothing chosen, the turn menu opened; else what the menu chose opened (move entry, the easy
	// move list or the item list), or the move chosen aimed, or the item chosen used.
	trestle::Battle_Game::Turn *next_step(Battle_Player *player);
	// The turn menu, the item list and the easy move list of `player`.
	void open_turn_menu();
	void open_item_list();
	void open_easy_list(Battle_Player *player);
	// Starts move entry for the active member.
	void start_combo_entry(Battle_Player *player);
	// The move-entry check after an event or a tick.
	void check_combo();
	// The cancel key in move entry: the entry ends, and the next turn menu starts on the moves.
	void cancel_move_entry();
	// A move of `cost` that `member` cannot pay: its multiplier back to nothing, the error sound,
	// the cost shown (text 230) and the turn dialogs closed. Answers whether it was refused.
	bool refuse_unpaid(Battle_Player *member, int cost);
	// The chosen move of `player` (from move entry or the easy list): Defend, or target selection.
	void choose_move_target(Battle_Player *player);
	// The inventory slot of the chosen item's row; -1 when the row or the slot is gone.
	int chosen_slot() const;
	// The chosen item of `player`: a turn at once (null when none), or target selection.
	trestle::Battle_Game::Turn *use_item(Battle_Player *player);
	// `target` (null: none) confirmed in target selection: the turn built on it alone, or in a
	// multi-target selection its tick set or taken away.
	void confirm_target(trestle::Battle_Entity *target);
	// The focus moved in `direction` during target selection: the next candidate is aimed at.
	void move_selection(int direction);
	// Target selection abandoned (the back key, the confirmation backed out of): back to the menu on
	// the row of what was chosen.
	void cancel_selection();
	// The chosen move of `acting_player` on `targets`, ready for its next `get_turn`; paid for now.
	void build_move_turn(std::vector<trestle::Battle_Entity *> targets);
	// The chosen item of `acting_player` on `targets`; its use is reserved now.
	void build_item_turn(std::vector<trestle::Battle_Entity *> targets);
	// Which notifications go with a turn entry that stops: none, the party's (the move or item
	// chosen), or both sides'.
	enum class Notices_Dropped { none, party, both };
	// The turn entry stops: the dialogs close, move entry ends (also when none ran: the pause key
	// comes back), nothing stays chosen or aimed at, and the notifications `dropped` names go.
	void end_turn_entry(Notices_Dropped dropped);
	// An input event is over: the dialogs that closed in it no longer keep the pause key from it.
	void forget_closed_dialogs();

	// The parts of the input routing, given the entry's phase where it decides the way: move entry
	// takes what the others leave.
	void party_touch(Lattice_Event *event);
	void switch_player(Lattice_Event *event, Entry_Phase phase);
	void party_panel_touch(Lattice_Event *event, Entry_Phase phase);
	void pause_check(Lattice_Event *event, Entry_Phase phase);
	void entry_or_pass_on(Lattice_Event *event, Entry_Phase phase);
	void move_entry_input(Lattice_Event *event);
	void target_selection(Lattice_Event *event);
	// Whether the active member may hand the turn entry on: it defends, its turn menu is up, or it
	// has all the turns it may have.
	bool may_switch_player();
	// The zone a press on `target` hits (and in a multi-target selection its tick box), mirrored in
	// a sneak attack.
	bool press_hits(trestle::Battle_Entity *target, int px, int py) const;

	bool window_shown = true;
	bool player_stats_shown = true;
	bool enemy_stats_shown = true;
	int active_player = 0;
	bool choosing_turn = false;
	int turn_choice = 0; // 0 nothing yet, 1 moves, 2 items
	zin::gui::GUI *turn_gui = nullptr;
	bool selecting_target = false;
	bool targeting_enemies = false;
	bool multi_target = false;
	trestle::Battle_Entity *selected_target = nullptr;
	Battle_Player *acting_player = nullptr;
	trestle::Battle_Game::Turn *ready_turn = nullptr; // owned until handed out
	bool detecting_combo = false;
	std::vector<std::vector<Combo_Event>> detector_combos;
	std::unique_ptr<Combo_Detector> combo_detector;
	int refused_entries = 0;
	std::vector<Combo_Detector::Detected> refused_presses;
	Game_Move_Services move_services;
	int chosen_combo = -1;
	std::vector<int> item_slots;
	zin::gui::GUI *item_gui = nullptr;
	zin::gui::GUI *easy_gui = nullptr;
	zin::gui::GUI *multi_confirm_gui = nullptr;
	int chosen_item = -1;
	int turn_gui_selected = 0;
	int turn_gui_top = 0;
	bool turn_gui_closed = true;
	zin::gui::GUI *stats_gui = nullptr;
	std::vector<Notification> notifications;
	zin::gfx::Tilemap *tilemap = nullptr; // owned
	bool darkness = false;
	zin::gfx::Image *darkness_images[2] = {nullptr, nullptr}; // the dark encounter's, which makes, drifts and frees them
	zin::util::Point<float> darkness_offsets[2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
	bool item_gui_just_closed = false;
	bool easy_gui_just_closed = false;
	bool multi_confirm_just_closed = false;
	bool stats_gui_just_closed = false;
	bool osc_enabled = false;
	bool sneak_attack = false;
	bool touch_entry = false;
	std::vector<trestle::Battle_Entity *> multi_targets;
	std::vector<std::pair<trestle::Battle_Entity *, zin::gfx::Sprite *>> turn_arrows; // sprites owned
	std::vector<zin::gfx::Sprite *> ended_turn_arrows;
	bool water = false;
	Battle_Combo_Drawer_Step *combo_drawer = nullptr; // the move entry panel, its task's

	// ---- Drawing pieces (battle_drawing.cpp) ----
	// The turns shown in the turn order: the running ones, then the queue, without those whose
	// actor has left the battle.
	std::vector<trestle::Battle_Game::Turn *> turn_list() const;
	void draw_darkness();
	// The check boxes of a multi-target selection, or the cursor on the selected target (with the
	// first-use tip), handed to the move entry panel for this frame.
	void draw_targets();
	void draw_target_tip(zin::util::Point<float> cursor_at, zin::util::Size<int> cursor);
	void draw_turn_order();
	void draw_battle_window();
	// A stats gauge at (`x`, `y`) for `value` of `max`, as long as the label, the maximum and 2.
	void draw_gauge(int x, int y, int value, int max, int label_w);
	void draw_notifications(uint32_t now);
	void draw_turn_strip();

private:
	struct Paid_Move {
		trestle::Battle_Game::Turn *turn;
		trestle::Battle_Entity *actor;
		int cost;
	};
	bool turn_alive(const trestle::Battle_Game::Turn *turn) const;
	void refund(const Paid_Move &paid);
	void remove_ended_turn_arrows();

	std::vector<Paid_Move> paid_moves;
};

// The dialogs' callbacks; the record's datum is the battle.
void turn_callback(void *result);
void item_callback(void *result);
void easy_callback(void *result);
void multi_callback(void *result);
void stats_callback(void *result);
// The turn name of a move: "attack_" and its name lower case, its first apostrophe dropped and its
// spaces made underscores ("Limbs a Flailin'" gives attack_limbs_a_flailin).
std::string move_turn_name(const std::string &move);

// The running battle when it is Bramblet's; null otherwise.
Battle_Game *running_battle();

// The sprite end callback of the turn arrows: `sprite` is the arrow.
void turn_sprite_ended(void *sprite);
// The screen row of the lowest opaque pixel of a fighter (not null).
int get_y(trestle::Battle_Entity *entity);
// Back of the scene before front.
bool entity_y_compare(trestle::Battle_Entity *a, trestle::Battle_Entity *b);
// Whose opaque right edge is further right (the first frame of "idle", else the current one):
// sorting with it orders enemies from right to left.
bool enemy_x_compare(trestle::Battle_Entity *a, trestle::Battle_Entity *b);

} // namespace bramblet
