// The battle screen's own rules in a running battle of two puddles: the faster magic regeneration
// and where it stops, the sneak-attack roll that a boss battle never takes, move entry cancelled
// when the input devices change under it, the multiplier's tiers with their sounds and banners, a
// move the member cannot pay, and moves paid for that are given back when the battle goes.
#include "games/rpg/fight/battle_fixture.h"

#include "rpg/fight/fight_services.h"
#include "rpg/shell/battle_steps.h"

#include "audio/mml.h"
#include "content/notification.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gui/input.h"
#include "support/controller.h"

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

class Battle_Rules : public Battle_Suite {
protected:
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
	// A seed after which the engine's next draw from 0 to 11 is 11 (the sneak-attack roll), or is not.
	static uint32_t seed_rolling(bool eleven)
	{
		for (uint32_t seed = 1;; seed++) {
			zin::util::srand(seed);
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
	// The suite's controller unplugged (without the pause that asks for it back), so that the
	// keyboard is the only input device; everything is given back at the end.
	struct Devices {
		bool tablet = zin::plinth::force_tablet;
		~Devices()
		{
			zin::plinth::force_tablet = tablet;
			zin::input::internal::override_machine(std::nullopt, std::nullopt);
			const int index = test_support::attach_virtual_controller();
			pad_id = index >= 0 ? SDL_JoystickGetDeviceInstanceID(index) : -1;
		}
	} restore;
	auto set_keyboard = [](bool present) {
		zin::plinth::force_tablet = !present;
		zin::input::internal::override_machine(std::nullopt, !present);
	};
	const auto lost = zin::plinth::joystick_disconnect_callback;
	zin::plinth::joystick_disconnect_callback = nullptr;
	for (int i = 0; i < SDL_NumJoysticks(); i++) {
		if (SDL_JoystickGetDeviceInstanceID(i) == pad_id) {
			SDL_JoystickDetachVirtual(i);
		}
	}
	const bool gone = run_until([] { return !zin::input::is_joystick_connected(); }, 200);
	zin::plinth::joystick_disconnect_callback = lost;
	ASSERT_TRUE(gone);
	ASSERT_TRUE(zin::input::system_has_keyboard());
	Two_Puddles *fight = begin();
	past_intro();
	// Entered on the keyboard, which then goes.
	ASSERT_TRUE(open_moves());
	pass();
	EXPECT_TRUE(fight->is_detecting_combo()) << "nothing changed: the entry stays";
	set_keyboard(false);
	pass(); // the tick posts the cancel press
	pass(); // and it arrives
	EXPECT_FALSE(fight->is_detecting_combo()) << "the keyboard went: the entry is cancelled";
	// Entered by touch, and then the keyboard comes back.
	ASSERT_TRUE(run_until([&] { return turn_menu() != nullptr; }, 500));
	pick_row(turn_menu(), 0);
	ASSERT_TRUE(run_until([&] { return fight->is_detecting_combo(); }, 500));
	pass();
	EXPECT_TRUE(fight->is_detecting_combo());
	set_keyboard(true);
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
