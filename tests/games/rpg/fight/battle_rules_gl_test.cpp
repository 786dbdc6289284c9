// The battle screen's own rules in a running battle of two puddles: the faster magic regeneration
// and where it stops, the sneak-attack roll that a boss battle never takes, move entry cancelled
// when the input devices change under it, the multiplier's tiers with their sounds and banners, a
// move the member cannot pay, moves paid for that are given back when the battle goes, clicks on
// the mirrored fighters and tick boxes of a sneak attack, the easy move list's rows, costs, greyed
// rows and tip, and a party member's dialogue turn.
#include "games/rpg/support/fight/battle_fixture.h"
#include "games/rpg/support/fight/input_devices.h"

#include "rpg/fight/battle_steps.h"
#include "rpg/fight/fight_services.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"
#include "widgets/quantity_list.h"

#include "audio/mml.h"
#include "content/notification.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gui/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace battle_test;

namespace {

// Two puddles whose boss flag and done flag a test sets.
class Rule_Battle : public Two_Puddles {
public:
	using Two_Puddles::Two_Puddles;
	void set_boss(bool boss) { boss_battle = boss; }
	void mark_done() { done = true; }
};

// Reads what a list of quantities shows beside its rows and the tips it shows with them.
struct List_Peek : Widget_Quantity_List {
	static const std::vector<int> &quantities_of(const Widget_Quantity_List &list)
	{
		return list.*(&List_Peek::quantities);
	}
	static const std::vector<std::string> &tips_of(const Widget_Quantity_List &list) { return list.*(&List_Peek::tips); }
};

class Battle_Rules : public Battle_Suite {
protected:
	// The easy move list with `moves` for Pleasant, and `mp` magic points of 500.
	void easy_moves(std::vector<std::string> moves, int mp = 500)
	{
		bramblet::easy_combos = true;
		game()->combos[0] = std::move(moves);
		game()->players[0].base.fixed.max_mp = 500;
		game()->players[0].base.mp = mp;
	}
	// Pleasant's easy move list once it is up, else null.
	Widget_Combo_List *open_easy_list()
	{
		if (!choose_from_menu(0) || !run_until([&] { return battle()->get_easy_gui() != nullptr; }, 300)) {
			return nullptr;
		}
		auto *dialog = dynamic_cast<bramblet::Multiple_Choice_GUI *>(battle()->get_easy_gui());
		return dialog != nullptr ? dynamic_cast<Widget_Combo_List *>(dialog->get_list()) : nullptr;
	}
	static Lattice_Event click_at(int x, int y)
	{
		Lattice_Event e;
		e.type = EVENT_MOUSE_DOWN;
		e.mouse.x = float(x);
		e.mouse.y = float(y);
		return e;
	}
	static zin::util::Rectangle<int> opaque(trestle::Battle_Entity *fighter)
	{
		zin::util::Point<int> tl, br;
		fighter->get_sprite()->get_current_image()->get_bounds(tl, br);
		return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
	}
	// The tier banners standing in the battle, in the order they were added.
	std::vector<int> banners() const
	{
		std::vector<int> out;
		for (trestle::System *system : battle()->get_systems()) {
			for (trestle::Task *task : system->get_tasks()) {
				for (trestle::Step *step : task->get_steps()) {
					if (auto *banner = dynamic_cast<bramblet::Multi_Step *>(step)) {
						out.push_back(banner->get_level());
					}
				}
			}
		}
		return out;
	}
	// A seed under which the first draw from 0 to 11 of a battle on the puddles' backdrop (the
	// sneak-attack roll, its numbers seeded from the engine's seed and its name) is 11, or is not.
	static uint32_t seed_rolling(bool eleven)
	{
		for (uint32_t seed = 1;; seed++) {
			zin::util::srand(seed);
			zin::util::seed_for_part("battle cave1-");
			if ((zin::util::rand(0, 11) == 11) == eleven) {
				return seed;
			}
		}
	}
	// Whether a battle, started as the framework starts it after the engine was seeded with `seed`,
	// is a sneak attack.
	bool starts_as_sneak(bool boss, uint32_t seed)
	{
		auto *fight = new Rule_Battle(std::nullopt);
		fight->set_boss(boss);
		zin::util::srand(seed);
		EXPECT_TRUE(fight->start());
		const bool sneak = fight->is_sneak_attack();
		delete fight;
		return sneak;
	}
};

} // namespace

TEST_F(Battle_Rules, MagicRegenerates277TimesTheLargestMaximumEachTickUntilTheBattleIsDone)
{
	auto *fight = dynamic_cast<Rule_Battle *>(enter(new Rule_Battle()));
	ASSERT_NE(fight, nullptr);
	game()->players[1].base.fixed.max_mp = 40; // Tom's; Pleasant's is lower
	ASSERT_LT(game()->players[0].base.fixed.max_mp, 40);
	game()->mp_regen_points = 0;
	fight->run();
	EXPECT_EQ(game()->mp_regen_points, 277 * 40);
	fight->run();
	EXPECT_EQ(game()->mp_regen_points, 2 * 277 * 40);
	fight->mark_done();
	fight->run();
	EXPECT_EQ(game()->mp_regen_points, 2 * 277 * 40) << "a battle that is over regenerates nothing";
}

TEST_F(Battle_Rules, ABossBattleIsNeverASneakAttackWhateverItsRoll)
{
	const uint32_t eleven = seed_rolling(true);
	EXPECT_TRUE(starts_as_sneak(false, eleven)) << "the roll of 11 makes an ordinary battle a sneak attack";
	EXPECT_FALSE(starts_as_sneak(true, eleven)) << "the same roll leaves a boss battle as it is";
	EXPECT_FALSE(starts_as_sneak(false, seed_rolling(false))) << "another roll: no sneak attack";
}

TEST_F(Battle_Rules, MoveEntryIsCancelledWhenTheKeyboardGoesAndWhenItComesBack)
{
	// The keyboard alone, the suite's controller unplugged; everything is given back at the end.
	Input_Devices devices(pad_id);
	ASSERT_TRUE(devices.unplug_controller([&] { return run_until([] { return !zin::input::is_joystick_connected(); }, 200); }));
	ASSERT_TRUE(zin::input::system_has_keyboard());
	Two_Puddles *fight = begin();
	past_intro();
	// Entered on the keyboard, which then goes.
	ASSERT_TRUE(open_moves());
	pass();
	EXPECT_TRUE(fight->is_detecting_combo()) << "nothing changed: the entry stays";
	Input_Devices::set_keyboard(false);
	pass(); // the tick posts the cancel press
	pass(); // and it arrives
	EXPECT_FALSE(fight->is_detecting_combo()) << "the keyboard went: the entry is cancelled";
	// Entered by touch, and then the keyboard comes back.
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 500));
	pick_row(turn_menu(), 0);
	ASSERT_TRUE(run_until([&] { return fight->is_detecting_combo(); }, 500));
	pass();
	EXPECT_TRUE(fight->is_detecting_combo());
	Input_Devices::set_keyboard(true);
	pass();
	pass();
	EXPECT_FALSE(fight->is_detecting_combo()) << "the keyboard came back: the entry is cancelled";
}

TEST_F(Battle_Rules, TheMultiplierReachesItsTiersAtFiveTenAndFifteenWithTheirSoundsAndBanners)
{
	begin();
	auto *pleasant = dynamic_cast<bramblet::Battle_Player *>(party()[0]);
	ASSERT_NE(pleasant, nullptr);
	zin::audio::MML *sounds[3];
	for (int tier = 1; tier <= 3; tier++) {
		sounds[tier - 1] = dynamic_cast<zin::audio::MML *>(bramblet::game_sound("mult" + std::to_string(tier)));
		ASSERT_NE(sounds[tier - 1], nullptr) << "sfx/mult" << tier << ".mml";
	}
	// Each press that reached something: the level then, the newest banner, the factor and which of
	// the three sounds plays.
	struct Reached {
		int level, banner;
		float factor;
		std::vector<bool> playing;
		bool operator==(const Reached &) const = default;
	};
	std::vector<Reached> reached;
	for (int press = 1; press <= 17; press++) {
		for (zin::audio::MML *sound : sounds) {
			sound->stop();
		}
		const size_t before = banners().size();
		pleasant->inc_mult_level();
		const std::vector<int> now = banners();
		const std::vector<bool> playing = {sounds[0]->is_playing(), sounds[1]->is_playing(), sounds[2]->is_playing()};
		if (now.size() != before || playing != std::vector<bool>{false, false, false}) {
			reached.push_back({pleasant->get_mult_level(), now.back(), pleasant->get_mult_factor(), playing});
		}
	}
	for (zin::audio::MML *sound : sounds) {
		sound->stop();
	}
	const std::vector<Reached> want = {{5, 1, 1.25f, {true, false, false}}, {10, 2, 1.5f, {false, true, false}},
		{15, 3, 2.0f, {false, false, true}}};
	ASSERT_EQ(reached.size(), want.size());
	for (size_t i = 0; i < want.size(); i++) {
		EXPECT_EQ(reached[i].level, want[i].level) << "tier " << i + 1;
		EXPECT_EQ(reached[i].banner, want[i].banner) << "tier " << i + 1;
		EXPECT_EQ(reached[i].factor, want[i].factor) << "tier " << i + 1;
		EXPECT_EQ(reached[i].playing, want[i].playing) << "tier " << i + 1;
	}
	EXPECT_EQ(banners(), (std::vector<int>{1, 2, 3}));
	EXPECT_EQ(pleasant->get_mult_level(), 17) << "the level counts on past the last tier";
	EXPECT_EQ(pleasant->get_mult_factor(), 2.0f);
	EXPECT_EQ(pleasant->get_mult_tier(), 3);
}

TEST_F(Battle_Rules, AMoveTheMemberCannotPayNamesItsCostAndLosesTheMultiplier)
{
	game()->combos[0] = {"Fierce Punch"}; // down, then the top face button; 10 magic points
	Two_Puddles *fight = begin();
	past_intro();
	auto *pleasant = dynamic_cast<bramblet::Battle_Player *>(party()[0]);
	ASSERT_NE(pleasant, nullptr);
	for (int i = 0; i < 6; i++) {
		pleasant->inc_mult_level();
	}
	ASSERT_EQ(pleasant->get_mult_tier(), 1);
	ASSERT_TRUE(open_moves());
	pleasant->get_stats()->mp = 3;
	zin::gfx::cancel_all_notifications();
	press(globals->key_d);
	press(SDLK_w);
	EXPECT_FALSE(fight->is_detecting_combo()) << "refused: the entry closed";
	EXPECT_EQ(zin::gfx::get_current_notification(), "Not enough MP! This move needs 10.");
	EXPECT_EQ(pleasant->get_mult_level(), 0);
	EXPECT_EQ(pleasant->get_mult_tier(), 0);
	EXPECT_EQ(pleasant->get_mult_factor(), 1.0f);
	EXPECT_EQ(fight->get_num_turns(pleasant), 0);
}

TEST_F(Battle_Rules, MovesPaidForAndStillWaitingWhenTheBattleGoesArePaidBack)
{
	Two_Puddles *fight = begin();
	past_intro();
	trestle::Battle_Entity *pleasant = party()[0];
	trestle::Battle_Entity *tom = party()[1];
	pleasant->get_stats()->mp = 5;
	tom->get_stats()->mp = 20;
	// Pleasant's queued, Tom's not handed out yet: neither has started when the battle goes.
	auto *queued = new trestle::Battle_Game::Turn();
	queued->actor = pleasant;
	queued->name = "attack_fierce_punch";
	queued->targets.push_back(enemies().front());
	fight->add_paid_turn(queued, 10);
	fight->queued().push_back(queued);
	auto *ready = new trestle::Battle_Game::Turn();
	ready->actor = tom;
	ready->name = "attack_fierce_punch";
	ready->targets.push_back(enemies().front());
	fight->add_paid_turn(ready, 10);
	fight->set_ready(ready);
	delete globals->battle_game;
	globals->battle_game = nullptr;
	EXPECT_EQ(game()->players[0].base.mp, 15);
	EXPECT_EQ(game()->players[1].base.mp, 25) << "paid back up to the maximum only";
}

TEST_F(Battle_Rules, InASneakAttackClicksFindTheMirroredEnemiesAndTheirTickBoxes)
{
	game()->saw_sneak = true;
	easy_moves({"Punch", "Seering Slap"});
	Two_Puddles *fight = begin(true);
	past_intro();
	Widget_Combo_List *list = open_easy_list();
	ASSERT_NE(list, nullptr);
	pick_row(battle()->get_easy_gui(), 1);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	ASSERT_TRUE(fight->is_multi_target());
	const int w = zin::plinth::screen_size.w;
	const int quarter = zin::plinth::tile_size / 4;
	zin::gfx::Image *box = bramblet::game_globals()->multi_check_checked->get_current_image();
	const std::vector<trestle::Battle_Enemy *> foes = enemies();
	ASSERT_EQ(foes.size(), 2u);
	// The tick box beside each puddle's opaque pixels, and its middle as a sneak attack mirrors it.
	auto box_middle = [&](trestle::Battle_Enemy *foe, bool mirrored) {
		const zin::util::Rectangle<int> o = opaque(foe);
		const int x = o.x + foe->get_position().x + o.w + quarter;
		const int y = foe->get_position().y + o.y - quarter;
		return zin::util::Point<int>((mirrored ? w - x - box->size.w : x) + box->size.w / 2, y + box->size.h / 2);
	};
	zin::util::Point<int> at = box_middle(foes[1], true);
	Lattice_Event e = click_at(at.x, at.y);
	fight->handle_event(&e);
	EXPECT_EQ(fight->get_multi_targets(), std::vector<trestle::Battle_Entity *>{foes[1]}) << "its mirrored tick box";
	at = box_middle(foes[0], false);
	e = click_at(at.x, at.y);
	fight->handle_event(&e);
	EXPECT_EQ(fight->get_multi_targets().size(), 1u) << "where the tick box would stand unmirrored: nothing";
	// The puddle itself, mirrored.
	const zin::util::Rectangle<int> o = opaque(foes[0]);
	const int middle_x = foes[0]->get_position().x + o.x + o.w / 2;
	e = click_at(w - middle_x, foes[0]->get_position().y + o.y + o.h / 2);
	fight->handle_event(&e);
	EXPECT_EQ(fight->get_multi_targets(), (std::vector<trestle::Battle_Entity *>{foes[1], foes[0]}));
	e = click_at(middle_x, foes[0]->get_position().y + o.y + o.h / 2);
	fight->handle_event(&e);
	EXPECT_EQ(fight->get_multi_targets().size(), 2u) << "the unmirrored place: nothing unticked";
}

TEST_F(Battle_Rules, InASneakAttackAClickOnAMirroredMemberAimsTheItemAtIt)
{
	game()->saw_sneak = true;
	for (trestle::Object &o : game()->inventory.get_all()) {
		o = trestle::Object();
	}
	game()->inventory.add(globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, 1)); // an apple
	Two_Puddles *fight = begin(true);
	past_intro();
	ASSERT_TRUE(choose_from_menu(1));
	ASSERT_TRUE(run_until([&] { return fight->get_item_gui() != nullptr; }, 300));
	pick_row(fight->get_item_gui(), 0);
	ASSERT_TRUE(run_until([&] { return fight->is_selecting_target(); }, 300));
	trestle::Battle_Player *tom = party()[1];
	const zin::util::Point<float> pos = tom->get_draw_pos();
	zin::gfx::Image *image = tom->get_sprite()->get_current_image();
	const zin::util::Rectangle<int> o = opaque(tom);
	const int x = zin::plinth::screen_size.w - int(pos.x) - image->size.w; // the mirrored picture's left edge
	// The mirrored picture's opaque middle: its columns are the unmirrored ones read from the right.
	Lattice_Event e = click_at(x + image->size.w - (o.x + o.w / 2), int(pos.y) + o.y + o.h / 2);
	fight->handle_event(&e);
	EXPECT_FALSE(fight->is_selecting_target()) << "a member was picked";
	ASSERT_TRUE(run_until([&] { return fight->get_num_turns(party()[0]) > 0; }, 300));
	trestle::Battle_Game::Turn *turn = !fight->running().empty() ? fight->running().front() : fight->queued().front();
	EXPECT_EQ(turn->targets, std::vector<trestle::Battle_Entity *>{tom});
}

TEST_F(Battle_Rules, TheEasyMoveListShowsEveryMoveWithItsCostAndGreysWhatCannotBePaid)
{
	easy_moves({"Punch", "Fierce Punch", "Seering Slap"}, 12);
	game()->set_milestone_complete(bramblet::milestone_first_target_tip, false);
	begin();
	past_intro();
	Widget_Combo_List *list = open_easy_list();
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->get_items(), (std::vector<std::string>{"Punch", "Fierce Punch", "Seering Slap"}));
	EXPECT_EQ(List_Peek::quantities_of(*list), (std::vector<int>{0, 10, 40}));
	EXPECT_EQ(List_Peek::tips_of(*list), std::vector<std::string>{"Its MP cost is to its left."})
		<< "until a move has been aimed once";
	pass();
	list->update_affordable(widgets::config().party_magic());
	EXPECT_FALSE(list->is_disabled(0));
	EXPECT_FALSE(list->is_disabled(1)) << "10 of 12";
	EXPECT_TRUE(list->is_disabled(2)) << "40 of 12";
	// Once a move has been aimed, no tip.
	battle()->close_guis();
	game()->set_milestone_complete(bramblet::milestone_first_target_tip, true);
	list = open_easy_list();
	ASSERT_NE(list, nullptr);
	EXPECT_TRUE(List_Peek::tips_of(*list).empty());
}

TEST_F(Battle_Rules, AMembersDialogueTurnLastsUntilItsDialogueCloses)
{
	Two_Puddles *fight = begin();
	past_intro();
	auto *pleasant = dynamic_cast<bramblet::Battle_Player *>(party()[0]);
	ASSERT_NE(pleasant, nullptr);
	trestle::Battle_Game::Turn turn;
	turn.actor = pleasant;
	turn.type = trestle::Battle_Game::TURN_DIALOGUE;
	turn.tag = "Pleasant: ";
	turn.text = "We can do this!";
	turn.dialogue_type = trestle::DIALOGUE_SPEECH;
	turn.dialogue_position = trestle::DIALOGUE_BOTTOM;
	EXPECT_TRUE(pleasant->take_turn(&turn));
	ASSERT_TRUE(run_until([&] { return only_dialogue(fight) != nullptr; }, 500)) << "the dialogue shows";
	run_for(1500); // the text has come out
	EXPECT_TRUE(pleasant->take_turn(&turn)) << "while it shows";
	confirm();
	ASSERT_TRUE(run_until([&] { return only_dialogue(fight) == nullptr; }, 3000));
	EXPECT_FALSE(pleasant->take_turn(&turn)) << "closed: the turn ends";
}
