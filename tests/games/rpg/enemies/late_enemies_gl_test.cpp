// The later caves' enemies in running battles: Chilly spits goblins into his two places and is
// beaten only by being pinned, Bumper is pinned and ends his fight the same way, and a goblin or a
// cutie pie killed during its own long turn ends that turn without a blow and leaves cleanly, and
// a goblin's explosion cloud comes from its own generator, the same at the same moment. The
// things a kind shares (the goblin's, the cutie pie's, the flame frog's and the aura's) live from
// the first enemy of the kind to the last. An enemy's turn numbers stand on its body, shifted by
// its kind's offset (the snapper's, against a puddle's none).
#include "games/rpg/fight/screen_fight.h"

#include "rpg/enemies/aura.h"
#include "rpg/enemies/bumper.h"
#include "rpg/enemies/chilly.h"
#include "rpg/enemies/cutiepie.h"
#include "rpg/enemies/encounters.h"
#include "rpg/enemies/flame_frog.h"
#include "rpg/enemies/goblin.h"
#include "rpg/enemies/pinned_boss.h"
#include "rpg/enemies/snapper.h"
#include "rpg/enemies/thirsty.h"

#include "content/font.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "support/gl.h"

#include <gtest/gtest.h>

using namespace battle_test;
using Pixel = zin::util::Point<int>;

namespace {

class Late_Enemies : public Battle_Suite {
protected:
	template <class Fight> Fight *begin_encounter(Fight *encounter)
	{
		// A sneak attack may come (one in twelve), but never the first one's pause: the fight runs.
		game()->saw_sneak = true;
		Fight *fight = begin_battle(encounter);
		// A party that outlasts every blow, so that the fight runs as long as a test needs it.
		if (fight != nullptr) {
			for (trestle::Battle_Player *member : party()) {
				member->get_stats()->fixed.max_hp = 999999;
				member->get_stats()->hp = 999999;
			}
		}
		return fight;
	}
	void kill(trestle::Battle_Enemy *enemy) { enemy->take_hit(nullptr, enemy->get_stats()->hp); }
	template <class Kind> Kind *first_of() const
	{
		for (trestle::Battle_Entity *e : battle()->get_all_entities()) {
			if (auto *k = dynamic_cast<Kind *>(e)) {
				return k;
			}
		}
		return nullptr;
	}
	// Keeps the party standing however long the test runs.
	void heal_party()
	{
		for (trestle::Battle_Player *member : party()) {
			member->get_stats()->hp = member->get_stats()->fixed.max_hp;
		}
	}
	bool run_healed_until(const std::function<bool()> &done, uint32_t ms)
	{
		return run_until(
			[&] {
				heal_party();
				return done();
			},
			ms);
	}
	// A goblin beside the octopus, which takes no turns: the goblin's blows are the only ones, and
	// the fight goes on once it has fallen. Answers the goblin once its throw has begun (null when
	// it never did).
	bramblet::Enemy_Goblin *goblin_throwing()
	{
		auto *fight = begin_encounter(new Two_Puddles(false, 0));
		if (fight == nullptr) {
			return nullptr;
		}
		auto *goblin = new bramblet::Enemy_Goblin(*fight);
		bramblet::Battle_Enemy *const placed[] = {goblin, bramblet::make_enemy("octo", *fight)};
		for (bramblet::Battle_Enemy *enemy : placed) {
			enemy->start();
			enemy->set_position({32, 24});
			fight->add(enemy);
		}
		past_intro();
		// The numbers drawn from here on are fixed, so the goblin's turns come as in every run.
		zin::util::srand(1);
		return run_healed_until([&] { return goblin->is_throwing(); }, 30000) ? goblin : nullptr;
	}
};

} // namespace

TEST_F(Late_Enemies, ChillySpitsGoblinsIntoHisTwoPlacesThenIsPinnedAndTheFightEnds)
{
	auto *fight = begin_encounter(new bramblet::Battle_Chilly());
	ASSERT_NE(fight, nullptr);
	auto *chilly = first_of<bramblet::Enemy_Chilly>();
	ASSERT_NE(chilly, nullptr);
	EXPECT_EQ(chilly->get_slot(0), (Pixel{96, 28}));
	EXPECT_EQ(chilly->get_slot(1), (Pixel{100, 52}));
	EXPECT_GE(chilly->get_spit_length(), 1375) << "the spit outlasts the goblin's flight";
	const int gold = fight->get_gold();
	EXPECT_EQ(gold, chilly->get_gold());
	past_intro();

	ASSERT_TRUE(run_healed_until([&] { return enemies().size() == 2; }, 12000)) << "Chilly alone spits";
	ASSERT_NE(first_of<bramblet::Enemy_Goblin>(), nullptr);
	EXPECT_EQ(first_of<bramblet::Enemy_Goblin>()->get_position(), chilly->get_slot(0));
	ASSERT_TRUE(run_healed_until([&] { return enemies().size() == 3; }, 12000)) << "and spits again";
	std::vector<Pixel> places;
	for (trestle::Battle_Enemy *e : enemies()) {
		if (e != chilly) {
			places.push_back(e->get_position());
		}
	}
	EXPECT_EQ(places.size(), 2u);
	EXPECT_NE(std::find(places.begin(), places.end(), chilly->get_slot(1)), places.end()) << "the free place";
	std::unique_ptr<bramblet::Battle_Enemy> goblin(bramblet::make_enemy("goblin", *fight));
	ASSERT_TRUE(goblin->start());
	EXPECT_EQ(fight->get_gold(), gold + 2 * goblin->get_gold()) << "goblins pay too";

	// A blow of exactly his hit points pins him; later blows change nothing.
	EXPECT_FALSE(chilly->take_hit(nullptr, chilly->get_stats()->hp));
	EXPECT_EQ(chilly->get_stats()->hp, bramblet::pinned_hp);
	EXPECT_EQ(chilly->get_sprite()->get_animation(), "dead_anim");
	EXPECT_FALSE(chilly->take_hit(nullptr, 5000));
	EXPECT_EQ(chilly->get_stats()->hp, bramblet::pinned_hp);
	EXPECT_EQ(chilly->get_turn(), nullptr) << "no turn of his starts again";
	pass();
	EXPECT_FALSE(fight->is_done()) << "goblins still stand";
	for (trestle::Battle_Enemy *e : enemies()) {
		if (e != chilly) {
			kill(e);
		}
	}
	ASSERT_TRUE(run_until([&] { return fight->is_done(); }, 3000)) << "he stands alone, pinned";
}

TEST_F(Late_Enemies, BumperIsPinnedAndHisFightEndsOnceHisKiddiesAreGone)
{
	auto *fight = begin_encounter(new bramblet::Battle_Bumper());
	ASSERT_NE(fight, nullptr);
	auto *bumper = first_of<bramblet::Enemy_Bumper>();
	ASSERT_NE(bumper, nullptr);
	past_intro();
	ASSERT_TRUE(run_healed_until([&] { return bumper->is_turn_running(); }, 8000));
	ASSERT_TRUE(run_healed_until([&] { return !bumper->is_turn_running(); }, 8000)) << "his turn ends";

	EXPECT_FALSE(bumper->take_hit(nullptr, bumper->get_stats()->hp + 10));
	EXPECT_EQ(bumper->get_stats()->hp, bramblet::pinned_hp);
	EXPECT_EQ(bumper->get_sprite()->get_animation(), "sit_s");
	EXPECT_EQ(bumper->get_turn(), nullptr);
	pass();
	EXPECT_FALSE(fight->is_done());
	for (trestle::Battle_Enemy *e : enemies()) {
		if (e != bumper) {
			kill(e);
		}
	}
	ASSERT_TRUE(run_until([&] { return fight->is_done(); }, 3000));
}

TEST_F(Late_Enemies, AGoblinKilledMidThrowEndsItsTurnWithoutABlow)
{
	bramblet::Enemy_Goblin *thrower = goblin_throwing();
	ASSERT_NE(thrower, nullptr);
	Two_Puddles *fight = dynamic_cast<Two_Puddles *>(battle());
	ASSERT_NE(fight, nullptr);
	EXPECT_GE(thrower->get_flight_time(), 750);
	EXPECT_LE(thrower->get_flight_time(), 1250);
	heal_party();
	const int hp_before = party()[0]->get_stats()->hp + party()[1]->get_stats()->hp;
	kill(thrower);
	pass();
	EXPECT_FALSE(thrower->is_throwing()) << "the throw ended with its thrower";
	EXPECT_FALSE(thrower->is_turn_running());
	run_for(4000);
	EXPECT_EQ(first_of<bramblet::Enemy_Goblin>() == thrower, false) << "gone after its fade";
	EXPECT_EQ(party()[0]->get_stats()->hp + party()[1]->get_stats()->hp, hp_before) << "its blow never came";
	EXPECT_FALSE(fight->is_done());
}

TEST_F(Late_Enemies, AGoblinsExplosionDrawsTheSameCloudAndLeavesTheSharedRandomSequenceAlone)
{
	bramblet::Enemy_Goblin *goblin = goblin_throwing();
	ASSERT_NE(goblin, nullptr);
	// Into the explosion: half a second of wind-up, the bomb's flight, then a little of the cloud.
	const uint32_t explosion = 500u + uint32_t(goblin->get_flight_time());
	ASSERT_TRUE(
		run_healed_until([&] { return trestle::Globals::get_ticks() - goblin->get_throw_start() > explosion + 150u; }, 3000));
	ASSERT_TRUE(goblin->is_throwing());
	auto cloud = [&] {
		zin::gfx::set_target_backbuffer();
		zin::gfx::clear(zin::plinth::black);
		goblin->draw_fore();
		return gl_test::read_window();
	};
	zin::util::srand(4321);
	std::vector<int> expected;
	for (int i = 0; i < 8; i++) {
		expected.push_back(zin::util::rand(0, 1000000));
	}
	zin::util::srand(4321);
	const test_support::Screenshot first = cloud();
	const test_support::Screenshot again = cloud();
	std::vector<int> after;
	for (int i = 0; i < 8; i++) {
		after.push_back(zin::util::rand(0, 1000000));
	}
	EXPECT_EQ(after, expected) << "the cloud's draws are its own";
	EXPECT_EQ(first.rgba, again.rgba) << "the same moment, the same cloud";
	int lit = 0;
	for (size_t i = 0; i + 3 < first.rgba.size(); i += 4) {
		lit += (first.rgba[i] | first.rgba[i + 1] | first.rgba[i + 2]) != 0 ? 1 : 0;
	}
	EXPECT_GT(lit, 50) << "the cloud is drawn";
}

TEST_F(Late_Enemies, ACutiePieKilledWhileItsHeartFloatsEndsItsTurn)
{
	auto *fight = begin_encounter(new bramblet::Battle_2CutiePie());
	ASSERT_NE(fight, nullptr);
	past_intro();
	bramblet::Enemy_CutiePie *sender = nullptr;
	ASSERT_TRUE(run_healed_until(
		[&] {
			for (trestle::Battle_Entity *e : battle()->get_all_entities()) {
				auto *c = dynamic_cast<bramblet::Enemy_CutiePie *>(e);
				if (c != nullptr && c->is_turn_running() && c->is_heart_turn()) {
					sender = c;
				}
			}
			return sender != nullptr;
		},
		30000));
	kill(sender);
	pass();
	EXPECT_FALSE(sender->is_turn_running());
	run_for(3000);
	for (trestle::Battle_Entity *e : battle()->get_all_entities()) {
		EXPECT_NE(e, sender) << "gone after its fade";
	}
}

TEST_F(Late_Enemies, AFlameFrogCroaksExactly256ParticlesInItsPalettesColours)
{
	auto *fight = begin_encounter(new bramblet::Battle_3FlameFrog("cave2-", 0));
	ASSERT_NE(fight, nullptr);
	ASSERT_NE(bramblet::Enemy_Flame_Frog::shared.get(), nullptr);
	ASSERT_FALSE(bramblet::Enemy_Flame_Frog::shared.get()->palette.empty());
	past_intro();
	bramblet::Enemy_Flame_Frog *croaker = nullptr;
	size_t most = 0;
	ASSERT_TRUE(run_healed_until(
		[&] {
			for (trestle::Battle_Entity *e : battle()->get_all_entities()) {
				auto *f = dynamic_cast<bramblet::Enemy_Flame_Frog *>(e);
				if (f != nullptr && f->get_particles_emitted() > 0) {
					croaker = f;
				}
			}
			return croaker != nullptr;
		},
		30000));
	const int frames = bramblet::Enemy_Flame_Frog::shared.get()->particle->get_num_frames();
	const int colours = int(bramblet::Enemy_Flame_Frog::shared.get()->palette.size());
	ASSERT_TRUE(run_until(
		[&] {
			most = std::max(most, croaker->get_particles().size());
			for (const auto &p : croaker->get_particles()) {
				const auto look = bramblet::particle_look(
					float(trestle::Globals::get_ticks() - p.start) / float(p.life), frames, colours);
				EXPECT_LT(look.colour, colours);
				EXPECT_LT(look.frame, frames);
				EXPECT_GE(p.life, 512u);
				EXPECT_LE(p.life, 1024u);
			}
			return !croaker->is_turn_running();
		},
		5000))
		<< "the turn ends once the last particle is gone";
	EXPECT_EQ(croaker->get_particles_emitted(), 256);
	EXPECT_TRUE(croaker->get_particles().empty());
	EXPECT_GT(most, 100u);
}

TEST_F(Late_Enemies, AFlameFrogKilledMidCroakEndsItsTurnAndDropsItsParticles)
{
	auto *fight = begin_encounter(new bramblet::Battle_3FlameFrog("cave2-", 0));
	ASSERT_NE(fight, nullptr);
	past_intro();
	bramblet::Enemy_Flame_Frog *croaker = nullptr;
	ASSERT_TRUE(run_healed_until(
		[&] {
			for (trestle::Battle_Entity *e : battle()->get_all_entities()) {
				auto *f = dynamic_cast<bramblet::Enemy_Flame_Frog *>(e);
				if (f != nullptr && f->get_particles_emitted() > 10) {
					croaker = f;
				}
			}
			return croaker != nullptr;
		},
		30000));
	kill(croaker);
	pass();
	EXPECT_FALSE(croaker->is_turn_running());
	EXPECT_TRUE(croaker->get_particles().empty());
	run_for(3000);
	for (trestle::Battle_Entity *e : battle()->get_all_entities()) {
		EXPECT_NE(e, croaker) << "gone after its fade";
	}
}

TEST_F(Late_Enemies, SnappersLeaveOneRippleEachAsTheirPicturesDipInAndOut)
{
	auto *fight = begin_encounter(new bramblet::Battle_4Snapper());
	ASSERT_NE(fight, nullptr);
	ASSERT_TRUE(fight->in_water());
	past_intro();
	bool rippled = false;
	run_healed_until(
		[&] {
			for (trestle::Battle_Entity *e : battle()->get_all_entities()) {
				if (auto *s = dynamic_cast<bramblet::Enemy_Snapper *>(e)) {
					EXPECT_LE(s->ripples_on_water(), 1) << "at most one ripple of its own";
					rippled = rippled || s->ripples_on_water() == 1;
				}
			}
			return rippled;
		},
		30000);
	EXPECT_TRUE(rippled) << "a bite lifts the snapper out of the water";
	int live = 0;
	for (const auto &[sprite, info] : bramblet::Enemy_Snapper::water_ripples) {
		live += info.owner != nullptr ? 1 : 0;
	}
	EXPECT_LE(live, 4);
}

TEST_F(Late_Enemies, TheTurnNumbersStandOnTheEnemiesShiftedByTheirKindsOffset)
{
	// A puddle beside a snapper, against a party that never chooses: the turn list is the test's.
	auto *encounter = new Screen_Fight(false, 1);
	encounter->more = [](Two_Puddles &f) {
		bramblet::Battle_Enemy *snapper = bramblet::make_enemy("snapper", f);
		snapper->start();
		snapper->set_position({112, 24});
		f.add(snapper);
	};
	Screen_Fight *fight = begin_battle(encounter);
	ASSERT_NE(fight, nullptr);
	zin::gfx::cancel_all_notifications();
	past_intro();
	ASSERT_TRUE(fight->running().empty());
	ASSERT_TRUE(fight->queued().empty());
	const std::vector<trestle::Battle_Enemy *> foes = enemies();
	ASSERT_EQ(foes.size(), 2u);
	for (trestle::Battle_Enemy *actor : foes) {
		auto *turn = new trestle::Battle_Game::Turn();
		turn->actor = actor;
		fight->queued().push_back(turn);
	}
	// The snapper's kind moves its numbers; the puddle's moves nothing.
	for (trestle::Battle_Enemy *enemy : foes) {
		const Pixel o = enemy->get_turn_order_display_offset();
		const bool snapper = dynamic_cast<bramblet::Enemy_Snapper *>(enemy) != nullptr;
		EXPECT_EQ(o.x, snapper ? 15 : 0);
		EXPECT_EQ(o.y, snapper ? -5 : 0);
	}
	trestle::internal::compose_frame();
	gl_test::shoot_window("enemy_turn_numbers");
	const test_support::Screenshot frame = gl_test::read_window();

	// Each number as the frame shows it against the number drawn alone there, in its colour and
	// outline: across the enemy's middle and a little below its half height, moved by the kind's
	// offset.
	zin::gfx::Font *font = zin::plinth::font;
	const int fh = font->get_height();
	for (size_t i = 0; i < foes.size(); i++) {
		trestle::Battle_Enemy *enemy = foes[i];
		const std::string text = std::to_string(i + 1);
		SCOPED_TRACE("number " + text);
		Pixel tl, br;
		enemy->get_sprite()->get_current_image()->get_bounds(tl, br);
		const Pixel p = enemy->get_position(), o = enemy->get_turn_order_display_offset();
		const int tw = font->get_text_width(text, true, true);
		const Pixel at{tl.x + p.x + int(float(br.x - tl.x) * 0.5f) - tw / 2 + o.x,
			tl.y + p.y + int(float(br.y - tl.y) * 0.5f) - fh / 2 + 4 + o.y};
		const gl_test::Drawn_Alone shown = gl_test::compare_drawn_alone(frame, {at.x - 1, at.y - 1}, {tw + 2, fh + 2}, [&] {
			font->enable_shadow(zin::plinth::black, zin::gfx::Font::FULL_SHADOW);
			font->draw(zin::plinth::palette[36], text, {float(at.x), float(at.y)}, true, false, true, false);
			font->disable_shadow();
		});
		EXPECT_GT(shown.covered, 10);
		EXPECT_EQ(shown.unlike, 0);
	}
}

TEST_F(Late_Enemies, ThirstysTsunamiStrikesAt2000MsAndEndsWithThirstyKilled)
{
	auto *fight = begin_encounter(new bramblet::Battle_1Thirsty());
	ASSERT_NE(fight, nullptr);
	auto *thirsty = first_of<bramblet::Enemy_Thirsty>();
	ASSERT_NE(thirsty, nullptr);
	past_intro();
	ASSERT_TRUE(run_healed_until([&] { return thirsty->is_turn_running(); }, 12000));
	const int before = party()[0]->get_stats()->hp + party()[1]->get_stats()->hp;
	uint32_t changed_at = 0;
	ASSERT_TRUE(run_until(
		[&] {
			const int hp = party()[0]->get_stats()->hp + party()[1]->get_stats()->hp;
			if (changed_at == 0 && hp != before) {
				changed_at = trestle::Globals::get_ticks();
			}
			return !thirsty->is_turn_running();
		},
		4000));
	ASSERT_NE(changed_at, 0u) << "the tsunami struck";
	EXPECT_GE(changed_at - thirsty->get_attack_start(), 2000u);
	EXPECT_LE(changed_at - thirsty->get_attack_start(), 2000u + 2 * 17);

	heal_party();
	ASSERT_TRUE(run_healed_until([&] { return thirsty->is_turn_running(); }, 12000));
	run_for(500);
	const int whole = party()[0]->get_stats()->hp + party()[1]->get_stats()->hp;
	kill(thirsty);
	pass();
	EXPECT_FALSE(thirsty->is_turn_running());
	run_for(2500); // Thirsty is gone after its fade: only the party is looked at now
	EXPECT_EQ(party()[0]->get_stats()->hp + party()[1]->get_stats()->hp, whole) << "no blow from the dead";
	EXPECT_TRUE(fight->is_done());
}

TEST_F(Late_Enemies, AnAurasBallsBurstOnTheGameClockWithoutAFrameDrawn)
{
	auto *fight = begin_encounter(new bramblet::Battle_2Aura("cave3-", 0));
	ASSERT_NE(fight, nullptr);
	ASSERT_NE(bramblet::Enemy_Aura::glow_images.get(), nullptr) << "the glow's images are made with the first aura";
	EXPECT_EQ(bramblet::Enemy_Aura::glow_images.objects(), 2);
	past_intro();
	bramblet::Enemy_Aura *caster = nullptr;
	ASSERT_TRUE(run_healed_until(
		[&] {
			for (trestle::Battle_Entity *e : battle()->get_all_entities()) {
				auto *a = dynamic_cast<bramblet::Enemy_Aura *>(e);
				if (a != nullptr && a->is_turn_running()) {
					caster = a;
				}
			}
			return caster != nullptr;
		},
		30000));
	// From here only logic ticks run: the loop draws nothing.
	uint32_t burst_at = 0;
	for (int i = 0; i < 400 && caster->is_turn_running(); i++) {
		trestle_test::Fake_Clock::now += 17;
		heal_party();
		fight->run();
		zin::gfx::Sprite::update_all();
		if (burst_at == 0 && caster->is_damage_dealt()) {
			burst_at = trestle::Globals::get_ticks();
		}
	}
	EXPECT_NE(burst_at, 0u) << "the balls burst undrawn";
	EXPECT_GE(burst_at - caster->get_attack_start(), 1967u);
	EXPECT_LT(burst_at - caster->get_attack_start(), 1967u + 40u);
	EXPECT_FALSE(caster->is_turn_running()) << "and the turn ended after its length";

	// An aura killed while its balls fly ends its turn without a blow.
	ASSERT_TRUE(run_healed_until([&] { return caster->is_turn_running(); }, 30000));
	run_for(600);
	kill(caster);
	pass();
	EXPECT_FALSE(caster->is_turn_running());
	EXPECT_FALSE(caster->is_damage_dealt());
	run_for(2000);
	EXPECT_EQ(bramblet::Enemy_Aura::glow_images.objects(), 1) << "the dead aura gave up its share";
	EXPECT_NE(bramblet::Enemy_Aura::glow_images.get(), nullptr);
}

// Each kind's shared bundle: loaded once by its first enemy, kept while any holds it, freed with
// the last and loaded again for the next (the sanitizer run finds a double free or a leak).
TEST_F(Late_Enemies, EachKindsSharedThingsLiveFromItsFirstEnemyToItsLast)
{
	// The enemies are made for a battle that never runs.
	bramblet::Battle_Game host("cave1-", 0);
	auto check = [](const char *kind, auto make, auto &wide) {
		SCOPED_TRACE(kind);
		ASSERT_EQ(wide.objects(), 0);
		auto first = make();
		const auto *loaded = wide.get();
		ASSERT_NE(loaded, nullptr);
		{
			auto second = make();
			EXPECT_EQ(wide.get(), loaded) << "loaded once";
			EXPECT_EQ(wide.objects(), 2);
		}
		EXPECT_EQ(wide.get(), loaded) << "one enemy still holds them";
		first.reset();
		EXPECT_EQ(wide.get(), nullptr) << "the last one freed them";
		EXPECT_EQ(wide.objects(), 0);
		auto again = make();
		EXPECT_NE(wide.get(), nullptr) << "loaded again for the next";
	};
	check("goblin", [&] { return std::make_unique<bramblet::Enemy_Goblin>(host); }, bramblet::Enemy_Goblin::shared);
	check("cutie pie", [&] { return std::make_unique<bramblet::Enemy_CutiePie>(host); },
		bramblet::Enemy_CutiePie::shared);
	check("flame frog", [&] { return std::make_unique<bramblet::Enemy_Flame_Frog>(host); },
		bramblet::Enemy_Flame_Frog::shared);
	check("aura's hum", [&] { return std::make_unique<bramblet::Enemy_Aura>(host); }, bramblet::Enemy_Aura::hum);
	check("aura's glow images", [&] { return std::make_unique<bramblet::Enemy_Aura>(host); },
		bramblet::Enemy_Aura::glow_images);

	const bramblet::Enemy_Goblin::Shared *goblins = nullptr;
	{
		bramblet::Enemy_Goblin goblin(host);
		goblins = bramblet::Enemy_Goblin::shared.get();
		for (const auto &picture : goblins->particles) {
			EXPECT_NE(picture, nullptr) << "all three explosion pictures";
		}
		EXPECT_NE(goblins->bomb, nullptr);
		EXPECT_FALSE(goblins->palette.empty());
	}

	// The glow images go with the device, the hum stays with the aura.
	bramblet::Enemy_Aura a(host), b(host);
	a.lost_device();
	a.lost_device();
	EXPECT_EQ(bramblet::Enemy_Aura::glow_images.objects(), 1) << "given back once";
	b.lost_device();
	EXPECT_EQ(bramblet::Enemy_Aura::glow_images.get(), nullptr) << "no device, no images";
	EXPECT_EQ(bramblet::Enemy_Aura::hum.objects(), 2);
	a.found_device();
	a.found_device();
	EXPECT_EQ(bramblet::Enemy_Aura::glow_images.objects(), 1) << "taken once";
	EXPECT_NE(bramblet::Enemy_Aura::glow_images.get(), nullptr);
}

TEST_F(Late_Enemies, ASnapperInWaterIsDrawnOnlyAboveTheWaterLine)
{
	auto *fight = begin_encounter(new bramblet::Battle_4Snapper());
	ASSERT_NE(fight, nullptr);
	run_for(200);
	auto *snapper = first_of<bramblet::Enemy_Snapper>();
	ASSERT_NE(snapper, nullptr);
	// Its ripples aside, so that only its own picture is looked at.
	for (auto it = bramblet::Enemy_Snapper::water_ripples.begin(); it != bramblet::Enemy_Snapper::water_ripples.end();) {
		delete it->first;
		it = bramblet::Enemy_Snapper::water_ripples.erase(it);
	}
	zin::gfx::Image *image = snapper->get_sprite()->get_current_image();
	ASSERT_NE(image, nullptr);
	const Pixel at = snapper->get_position();
	const int w = image->size.w, h = image->size.h;
	const int left = fight->is_sneak_attack() ? zin::plinth::screen_size.w - at.x - w : at.x;
	// Picture pixels (anything but the cleared black) in rows [y0, y1) of the snapper's columns.
	const auto drawn = [&](int y0, int y1) {
		int n = 0;
		for (int y = std::max(y0, 0); y < y1; y++) {
			for (int x = std::max(left, 0); x < left + w && x < zin::plinth::screen_size.w; x++) {
				n += shows(pixel(x, y), zin::plinth::black, 0) ? 0 : 1;
			}
		}
		return n;
	};
	const int line = int(float(h + at.y) - fight->get_water_height());
	zin::gfx::clear_buffers();
	snapper->draw();
	EXPECT_GT(drawn(at.y, line), 0) << "its shell and head above the water";
	EXPECT_EQ(drawn(line, at.y + h), 0) << "nothing below the line";

	fight->set_in_water(false);
	zin::gfx::clear_buffers();
	snapper->draw();
	EXPECT_GT(drawn(line, at.y + h), 0) << "on dry ground it is drawn whole";
	fight->set_in_water(true);
	gl_test::shoot_window("snapper_in_water");
}

TEST_F(Late_Enemies, EveryEncounterWithTheseKindsIsFoughtToItsEnd)
{
	const std::vector<std::string> ours = {"chilly", "bumper", "flame_frog", "snapper", "thirsty", "aura", "goblin",
		"cutie_pie"};
	int fought = 0;
	// The probes are made for a battle that never runs.
	bramblet::Battle_Game host("cave1-", 0);
	for (const bramblet::Encounter &e : bramblet::encounters()) {
		bool mine = false, makeable = true;
		for (const bramblet::Enemy_Place &place : e.enemies) {
			mine = mine || std::find(ours.begin(), ours.end(), place.kind) != ours.end();
			std::unique_ptr<bramblet::Battle_Enemy> probe(bramblet::make_enemy(place.kind, host));
			makeable = makeable && probe != nullptr;
		}
		if (!mine || !makeable) {
			continue;
		}
		SCOPED_TRACE(e.name);
		restart();
		auto *fight = begin_encounter(bramblet::make_encounter(e.name, "cave2-", 0));
		ASSERT_NE(fight, nullptr);
		past_intro();
		run_healed_until([] { return false; }, 3000); // the enemies take their first turns
		// Every enemy beaten as it comes: the bosses are pinned, the rest killed (Chilly's goblins too).
		ASSERT_TRUE(run_healed_until(
			[&] {
				for (trestle::Battle_Enemy *enemy : enemies()) {
					if (enemy->get_stats()->hp < bramblet::pinned_hp) {
						kill(enemy);
					}
				}
				return fight->is_done();
			},
			15000))
			<< "the fight ends";
		fought++;
	}
	EXPECT_GE(fought, 15);
}

TEST_F(Late_Enemies, HeartsAndBallsInFlightOutliveTheirTurnsWhenTheFightEnds)
{
	// The fight ends (here as a defeat would end it) while a heart or a ball flies: the battle
	// deletes the running turns, and the frames drawn afterwards touch none of them.
	for (const char *name : {"Battle_2CutiePie", "Battle_2Aura"}) {
		SCOPED_TRACE(name);
		restart();
		auto *fight = begin_encounter(bramblet::make_encounter(name, "cave3-", 0));
		ASSERT_NE(fight, nullptr);
		past_intro();
		ASSERT_TRUE(run_healed_until(
			[&] {
				for (trestle::Battle_Enemy *e : enemies()) {
					auto *pie = dynamic_cast<bramblet::Enemy_CutiePie *>(e);
					auto *aura = dynamic_cast<bramblet::Enemy_Aura *>(e);
					if ((pie != nullptr && pie->is_turn_running() && pie->is_heart_turn()) ||
						(aura != nullptr && aura->is_turn_running())) {
						return true;
					}
				}
				return false;
			},
			30000));
		run_for(700); // in flight
		fight->set_done(true);
		EXPECT_TRUE(fight->is_done());
		// Frames drawn and ticks run on to the battle's close (the battle itself may be gone then).
		run_for(600);
	}
}
