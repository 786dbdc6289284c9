// The harness of the battle's tests, on the scene harness (Bramblet's global object, a new game on
// the first map, the injected clock and real passes of the main loop): a party of Pleasant and
// Tom, move entry by buttons (easy combos off), and an encounter of two puddles placed as the
// first cave places them, whose sneak-attack roll a test may overrule. Helpers start the battle as
// a scene does, run passes until something holds, and press keys as a player does, held for a
// while, through the engine's event queue, and go through the turn menu and target selection as a
// player does.
#pragma once

#include "games/rpg/support/shell/scene_fixture.h"

#include "rpg/fight/battle_enemy.h"
#include "rpg/fight/battle_game.h"
#include "rpg/fight/battle_player.h"
#include "rpg/fight/enemy_puddle.h"
#include "rpg/screens/choice_dialogs.h"
#include "widgets/list.h"
#include "rpg/shell/settings.h"

#include "content/sprite.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/inventory.h"

#include <functional>
#include <optional>

namespace battle_test {

// Two puddles at (64, 40) and (16, 32), their gold paid on victory.
class Two_Puddles : public bramblet::Battle_Game {
public:
	explicit Two_Puddles(std::optional<bool> sneak = false, int puddles = 2) :
		Battle_Game("cave1-", 0), forced_sneak(sneak), puddles(puddles)
	{
	}

	bool start() override
	{
		if (!Battle_Game::start()) {
			return false;
		}
		if (forced_sneak) {
			set_sneak(*forced_sneak);
		}
		const zin::util::Point<int> places[] = {{64, 40}, {16, 32}};
		for (int i = 0; i < puddles && i < 2; i++) {
			const zin::util::Point<int> at = places[i];
			auto *puddle = new bramblet::Enemy_Puddle(*this);
			puddle->start();
			puddle->set_position(at);
			entities.push_back(puddle);
			add_gold(puddle->get_gold());
		}
		if (more) {
			more(*this);
		}
		return true;
	}
	void set_sneak(bool sneak)
	{
		sneak_attack = sneak;
		for (trestle::Battle_Entity *entity : entities) {
			if (entity->get_type() == trestle::Battle_Entity::PLAYER) {
				entity->set_inverse_x(sneak);
			}
		}
	}
	void set_rewards(int attack, int mp)
	{
		attack_reward = attack;
		mp_reward = mp;
	}
	void add(trestle::Battle_Entity *entity) { entities.push_back(entity); }
	std::vector<Turn *> &queued() { return turns; }
	std::vector<Turn *> &running() { return active_turns; }
	void set_ready(Turn *turn) { ready_turn = turn; }

	std::optional<bool> forced_sneak;
	int puddles;
	// Places further enemies as the encounter starts.
	std::function<void(Two_Puddles &)> more;
};

class Battle_Suite : public scene_test::Scene_Suite {
public:
	void SetUp() override
	{
		Scene_Suite::SetUp();
		if (globals == nullptr) {
			return;
		}
		saved_easy = bramblet::easy_combos;
		saved_simple = bramblet::simple_turn_display;
		bramblet::easy_combos = false;
		bramblet::simple_turn_display = false;
		trestle::Player_Stats &tom = game()->players.emplace_back();
		tom.sprite = new zin::gfx::Sprite("tom");
		tom.base.set_name("Tom");
		tom.level = 1;
		tom.base.fixed.max_hp = 100;
		tom.base.fixed.max_mp = 25;
		tom.base.fixed.attack = 25;
		tom.base.fixed.defence = 25;
		tom.base.fixed.set_extra(0, 25);
		tom.base.hp = 100;
		tom.base.mp = 25;
	}
	void TearDown() override
	{
		Scene_Suite::TearDown();
		bramblet::easy_combos = saved_easy;
		bramblet::simple_turn_display = saved_simple;
	}

	bramblet::Globals::Instance *game() const { return dynamic_cast<bramblet::Globals::Instance *>(globals->instance); }
	bramblet::Battle_Game *battle() const { return bramblet::running_battle(); }

	// The battle starts as a scene starts it (the start-battle step's call) and runs once its way in
	// has covered the map.
	Two_Puddles *begin(std::optional<bool> sneak = false, int puddles = 2)
	{
		return enter(new Two_Puddles(sneak, puddles));
	}
	Two_Puddles *enter(Two_Puddles *fight)
	{
		fight->start_transition_in();
		EXPECT_TRUE(run_until([&] { return globals->battle_game == fight; }, 4000)) << "the battle runs";
		return fight;
	}
	// `fight` started as a scene starts it; answers it once its way in has covered the map and it
	// runs, or null when it never came to run (a battle refused is deleted: only its address is
	// compared).
	template <class Battle> Battle *begin_battle(Battle *fight)
	{
		fight->start_transition_in();
		run_until([&] { return globals->battle_game == fight; }, 4000);
		return dynamic_cast<Battle *>(battle());
	}
	// Passes until `done` holds, at most `ms` of clock; answers whether it held.
	bool run_until(const std::function<bool()> &done, uint32_t ms)
	{
		for (uint32_t t = 0; t <= ms; t += 17) {
			if (done()) {
				return true;
			}
			pass();
		}
		return done();
	}
	// The intro over (it counts from the battle's making, before its way in): the fighters act from
	// now on.
	void past_intro()
	{
		bramblet::Battle_Game *fight = battle();
		ASSERT_NE(fight, nullptr);
		run_until([&] { return int32_t(trestle::Globals::get_ticks() - fight->get_intro_end()) >= 17; }, 3000);
	}
	// A key held for `hold_ms` and let go, each edge taken in by a pass as the main loop takes it.
	void press(int code, uint32_t hold_ms = 68)
	{
		push(EVENT_KEY_DOWN, code);
		pass();
		for (uint32_t t = 17; t < hold_ms; t += 17) {
			pass();
		}
		push(EVENT_KEY_UP, code);
		pass();
	}
	// The turn menu while it is up, else null.
	bramblet::Positioned_Multiple_Choice_GUI *turn_menu() const
	{
		return battle() ? dynamic_cast<bramblet::Positioned_Multiple_Choice_GUI *>(battle()->get_turn_gui()) : nullptr;
	}
	// The row the list of an open dialog has selected; -1 without one.
	static int selected_row(zin::gui::GUI *dialog)
	{
		auto *choice = dynamic_cast<bramblet::Multiple_Choice_GUI *>(dialog);
		return choice != nullptr ? choice->get_list()->get_selected() : -1;
	}
	// Picks `row` of an open list dialog as a player does: down or up to it, then the action key.
	void pick_row(zin::gui::GUI *dialog, int row)
	{
		for (int i = 0; i < 6 && dialog != nullptr && selected_row(dialog) != row; i++) {
			press(selected_row(dialog) < row ? globals->key_d : globals->key_u);
		}
		EXPECT_EQ(selected_row(dialog), row);
		press(globals->key_action);
	}
	// Waits for the active member's turn menu and picks `row` of it (0 moves, 1 items, 2 stats).
	bool choose_from_menu(int row, uint32_t ms = 5000)
	{
		run_until([&] { return battle() == nullptr || turn_menu() != nullptr || battle()->get_enemies().empty(); }, ms);
		if (turn_menu() == nullptr) {
			return false;
		}
		pick_row(turn_menu(), row);
		return true;
	}
	// The turn menu's moves, then move entry open; answers whether it opened (with `ms` to wait for
	// the menu).
	bool open_moves(uint32_t ms = 5000)
	{
		if (!choose_from_menu(0, ms)) {
			return false;
		}
		return run_until([&] { return battle() == nullptr || battle()->is_detecting_combo(); }, 500) && battle() != nullptr;
	}
	// Once target selection runs, the action key takes the target under the cursor (the first
	// candidate unless moved).
	bool confirm_target(uint32_t ms = 500)
	{
		if (!run_until([&] { return battle() == nullptr || battle()->is_selecting_target(); }, ms) || battle() == nullptr) {
			return false;
		}
		press(globals->key_action);
		return true;
	}
	std::vector<trestle::Battle_Player *> party() const { return battle()->get_players(); }
	std::vector<trestle::Battle_Enemy *> enemies() const { return battle()->get_enemies(); }
	// Pleasant's turn throwing item `id` (one of 3 put in the inventory, one of them reserved as the
	// turn entry reserves it) at `targets`, queued in `fight`, which opens its queue as
	// `Two_Puddles` does; `slot` is then the item's inventory slot.
	template <class Fight>
	trestle::Battle_Game::Turn *throw_at(Fight *fight, int id, std::vector<trestle::Battle_Entity *> targets)
	{
		trestle::Inventory &inventory = game()->inventory;
		inventory.add(trestle::Object(trestle::OBJECT_ITEM, id, 3));
		slot = inventory.find(trestle::Object(trestle::OBJECT_ITEM, id, 1));
		EXPECT_GE(slot, 0);
		inventory.get_all()[size_t(slot)].used++;
		auto *turn = new trestle::Battle_Game::Turn();
		turn->actor = party()[0];
		turn->type = trestle::Battle_Game::TURN_ITEM;
		turn->name = std::to_string(slot);
		turn->targets = std::move(targets);
		fight->queued().push_back(turn);
		return turn;
	}
	// Units of the thrown item left, and whether the fight runs no turn and has none waiting.
	int units() const { return game()->inventory.get_all()[size_t(slot)].quantity; }
	template <class Fight> static bool turn_over(Fight *fight)
	{
		return fight->running().empty() && fight->queued().empty();
	}

	int slot = -1;

	bool saved_easy = true;
	bool saved_simple = false;
};

} // namespace battle_test
