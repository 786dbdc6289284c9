// What follows a battle on the map: the boss is told by the battle's class; each boss's aftermath
// does its work at once (props removed, the party healed, the master shown again) and plays its
// scene beat by beat; an entity the map lacks is left out of the scene instead of being acted on;
// the scenes played by the exploration mode reach their ends; and the autosaves after each boss
// (the third both at once and at the scene's end, the second only at the scene's end, the first
// and the master's none).
#include "games/rpg/exploration_fixture.h"

#include "rpg/areas/scene_callbacks.h"
#include "rpg/enemies/encounter_stand_ins.h"
#include "rpg/shell/aftermath.h"
#include "rpg/shell/area_hooks.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/save_files.h"

#include "rpg_framework/services.h"

#include <filesystem>
#include <memory>

using namespace exploration_test;
using bramblet::Boss;
using bramblet::Scene_Beat;

namespace {

// A beat as "<kind> <details>", the entity by name.
std::string describe(const Scene_Beat &b)
{
	const std::string who = b.entity ? b.entity->get_name() : "?";
	switch (b.kind) {
	case Scene_Beat::SAY:
		return "say " + std::to_string(b.speaker) + " " + std::to_string(b.text) + " " + std::to_string(int(b.position));
	case Scene_Beat::TURN:
		return "turn " + who + " " + std::to_string(int(b.direction));
	case Scene_Beat::ANIMATE:
		return "animate " + who + " " + b.animation;
	case Scene_Beat::RESUME_PRESSES:
		return "resume presses";
	case Scene_Beat::AUTOSAVE:
		return "autosave";
	case Scene_Beat::CALL:
		if (b.callback == bramblet::run_retry) {
			return "call run_retry";
		}
		if (b.callback == bramblet::sensei_leave1) {
			return "call sensei_leave1";
		}
		if (b.callback == bramblet::octo_leave) {
			return "call octo_leave";
		}
		if (b.callback == bramblet::credits) {
			return "call credits";
		}
		if (b.callback == bramblet::set_following) {
			return std::string("call set_following ") + (b.data ? "1" : "null");
		}
		return "call ?";
	}
	return "?";
}

std::vector<std::string> describe(const std::vector<Scene_Beat> &scene)
{
	std::vector<std::string> out;
	for (const Scene_Beat &b : scene) {
		out.push_back(describe(b));
	}
	return out;
}

// Pleasant's name for the lead in the beats.
const std::string lead_name = "Pleasant";

class Aftermath : public Exploration_Suite {
public:
	void SetUp() override
	{
		Exploration_Suite::SetUp();
		std::filesystem::remove_all(bramblet::save_dir());
		mode = new_game(0);
		area = mode->get_current_area();
	}
	void TearDown() override
	{
		bramblet::end_autosave_thread();
		Exploration_Suite::TearDown();
	}
	// Plain props of these names on the yard.
	void place(const std::vector<std::string> &names)
	{
		for (const std::string &name : names) {
			auto *entity = new trestle::Map_Entity(name);
			entity->set_position({3, 3});
			entity->start(area);
			area->add_entity(entity);
		}
	}
	bool on_map(const std::string &name) { return area->find_entity(name) != nullptr; }
	std::vector<trestle::Player_Stats> &party() { return globals->instance->players; }
	int autosaves() const
	{
		int n = 0;
		for (int k = 0; k < 5; k++) {
			n += std::filesystem::exists(bramblet::save_filename(k, bramblet::autosave_prefix(0)));
		}
		return n;
	}

	bramblet::Area_Game *mode = nullptr;
	trestle::Area *area = nullptr;
};

} // namespace

TEST_F(Aftermath, TheBossIsToldByTheBattlesClass)
{
	EXPECT_EQ(bramblet::boss_of(nullptr), Boss::NONE);
	EXPECT_EQ(bramblet::boss_of(std::make_unique<bramblet::Battle_2RedWasp>("cave2-", 0).get()), Boss::NONE);
	EXPECT_EQ(bramblet::boss_of(std::make_unique<bramblet::Battle_Sensei1>().get()), Boss::TUTORIAL);
	EXPECT_EQ(bramblet::boss_of(std::make_unique<bramblet::Battle_Octo>().get()), Boss::FIRST);
	EXPECT_EQ(bramblet::boss_of(std::make_unique<bramblet::Battle_Chilly>().get()), Boss::SECOND);
	EXPECT_EQ(bramblet::boss_of(std::make_unique<bramblet::Battle_Bumper>().get()), Boss::THIRD);
	EXPECT_EQ(bramblet::boss_of(std::make_unique<bramblet::Battle_BigTuna>().get()), Boss::FINAL);
}

TEST_F(Aftermath, EachBossDoesItsWorkAtOnceThenPlaysItsScene)
{
	std::vector<std::string> props = {"sensei", "octo", "bigtuna", "jellybean", "chilly", "kiddie1", "kiddie2",
		"kiddie3", "bumper"};
	for (int i = 0; i < 8; i++) {
		props.push_back("tentacle" + std::to_string(i));
	}
	place(props);
	trestle::Map_Entity *lead = mode->get_player(0);

	// The master's battle lost: shown again, everyone healed, the retry question follows.
	area->find_entity("sensei")->set_visible(false);
	party()[0].base.hp = 0;
	bramblet::Aftermath after = bramblet::begin_aftermath(Boss::TUTORIAL, area, party(), lead);
	EXPECT_TRUE(area->find_entity("sensei")->is_visible());
	EXPECT_EQ(party()[0].base.hp, 100);
	EXPECT_EQ(describe(after.scene), (std::vector<std::string>{"say 193 221 0", "call run_retry"}));
	EXPECT_FALSE(after.then_ambience_and_autosave);
	// Won: the master leaves.
	party()[0].base.hp = 1;
	after = bramblet::begin_aftermath(Boss::TUTORIAL, area, party(), lead);
	EXPECT_EQ(describe(after.scene), (std::vector<std::string>{"say 193 222 0", "call sensei_leave1"}));

	// The octopus: the tentacles go at once.
	after = bramblet::begin_aftermath(Boss::FIRST, area, party(), lead);
	for (int i = 0; i < 8; i++) {
		EXPECT_FALSE(on_map("tentacle" + std::to_string(i))) << i;
	}
	EXPECT_EQ(describe(after.scene), (std::vector<std::string>{"animate octo scared", "say 258 269 0", "say 15 270 0",
										 "animate octo alert", "say 258 271 0", "call octo_leave"}));
	EXPECT_FALSE(after.then_ambience_and_autosave);

	after = bramblet::begin_aftermath(Boss::SECOND, area, party(), lead);
	EXPECT_EQ(describe(after.scene), (std::vector<std::string>{"animate chilly idle", "say 419 422 2", "say 16 423 2",
										 "resume presses", "autosave"}));
	EXPECT_FALSE(after.then_ambience_and_autosave);

	after = bramblet::begin_aftermath(Boss::THIRD, area, party(), lead);
	for (const char *kiddie : {"kiddie1", "kiddie2", "kiddie3"}) {
		EXPECT_FALSE(on_map(kiddie)) << kiddie;
	}
	EXPECT_TRUE(on_map("bumper"));
	EXPECT_EQ(describe(after.scene),
		(std::vector<std::string>{"say 546 545 2", "call set_following 1", "resume presses", "autosave"}));
	EXPECT_TRUE(after.then_ambience_and_autosave);

	// The final battle lost: everyone healed, no ending, the fish stays.
	party()[0].base.hp = -3;
	after = bramblet::begin_aftermath(Boss::FINAL, area, party(), lead);
	EXPECT_EQ(party()[0].base.hp, 100);
	EXPECT_TRUE(after.scene.empty());
	EXPECT_TRUE(on_map("bigtuna"));
	EXPECT_TRUE(after.then_ambience_and_autosave);
	// Won: the ending.
	after = bramblet::begin_aftermath(Boss::FINAL, area, party(), lead);
	EXPECT_FALSE(on_map("bigtuna"));
	EXPECT_EQ(describe(after.scene),
		(std::vector<std::string>{"turn jellybean 2", "turn " + lead_name + " 4", "say 15 574 1", "turn " + lead_name + " 3",
			"say 16 575 1", "say 15 576 1", "say 16 577 1", "call credits"}));
	EXPECT_TRUE(after.then_ambience_and_autosave);

	after = bramblet::begin_aftermath(Boss::NONE, area, party(), lead);
	EXPECT_TRUE(after.scene.empty());
	EXPECT_TRUE(after.then_ambience_and_autosave);
}

TEST_F(Aftermath, AnEntityTheMapLacksIsLeftOutOfTheScene)
{
	// Nothing of the bosses' lairs on the yard, and no lead (no map at all for the master).
	EXPECT_EQ(describe(bramblet::begin_aftermath(Boss::FIRST, area, party(), mode->get_player(0)).scene),
		(std::vector<std::string>{"say 258 269 0", "say 15 270 0", "say 258 271 0", "call octo_leave"}));
	EXPECT_EQ(describe(bramblet::begin_aftermath(Boss::SECOND, area, party(), nullptr).scene),
		(std::vector<std::string>{"say 419 422 2", "say 16 423 2", "resume presses", "autosave"}));
	EXPECT_EQ(describe(bramblet::begin_aftermath(Boss::FINAL, area, party(), nullptr).scene),
		(std::vector<std::string>{"say 15 574 1", "say 16 575 1", "say 15 576 1", "say 16 577 1", "call credits"}));
	EXPECT_EQ(bramblet::begin_aftermath(Boss::THIRD, area, party(), nullptr).scene.size(), 4u);
	EXPECT_EQ(bramblet::begin_aftermath(Boss::TUTORIAL, nullptr, party(), nullptr).scene.size(), 2u);
	// Without a party nobody stood: the master's retry, and no ending after the final battle.
	std::vector<trestle::Player_Stats> nobody;
	EXPECT_EQ(describe(bramblet::begin_aftermath(Boss::TUTORIAL, area, nobody, nullptr).scene),
		(std::vector<std::string>{"say 193 221 0", "call run_retry"}));
	EXPECT_TRUE(bramblet::begin_aftermath(Boss::FINAL, area, nobody, nullptr).scene.empty());
}

TEST_F(Aftermath, TheScenesPlayInTheMapAndTheAutosavesFollowEachBoss)
{
	bramblet::start_autosave_thread();
	place({"jellybean", "chilly", "bumper"});
	settle();
	const size_t systems = mode->get_systems().size();

	// The master's and the octopus's aftermaths autosave nothing.
	for (trestle::Battle_Game *battle : std::initializer_list<trestle::Battle_Game *>{new bramblet::Battle_Sensei1(),
			 new bramblet::Battle_Octo()}) {
		mode->battle_ended(battle);
		delete battle;
		EXPECT_EQ(mode->get_systems().size(), systems + 1) << "the scene's system";
		run_for(200);
		EXPECT_EQ(mode->get_systems().size(), systems) << "played through";
	}
	EXPECT_EQ(autosaves(), 0);

	// The second boss: only its scene's autosave, once the scene has resumed the presses.
	trestle::pause_presses(true, false);
	auto chilly = std::make_unique<bramblet::Battle_Chilly>();
	mode->battle_ended(chilly.get());
	EXPECT_EQ(autosaves(), 0);
	run_for(200);
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_EQ(autosaves(), 1);

	// The third: at once, and again at its scene's end; the party follows the lead again.
	globals->instance->party_following_player = false;
	auto bumper = std::make_unique<bramblet::Battle_Bumper>();
	mode->battle_ended(bumper.get());
	EXPECT_EQ(autosaves(), 2);
	run_for(200);
	EXPECT_EQ(autosaves(), 3);
	EXPECT_TRUE(globals->instance->party_following_player);

	// The final one, won: the jellybean and the lead turn; the credits' stand-in leaves the map.
	auto tuna = std::make_unique<bramblet::Battle_BigTuna>();
	mode->battle_ended(tuna.get());
	run_for(300);
	EXPECT_EQ(area->find_entity("jellybean")->get_direction(), trestle::DIR_E);
	EXPECT_EQ(mode->get_player(0)->get_direction(), trestle::DIR_S);
	EXPECT_EQ(mode->get_systems().size(), systems);
	EXPECT_EQ(autosaves(), 4) << "after the final battle the map autosaves at once";
}
