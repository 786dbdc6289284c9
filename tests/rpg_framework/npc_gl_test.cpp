// Non-player characters on the tests' start map: the first text whose milestones are complete,
// turning to face the player and back when the speech window closes, the area told afterwards,
// silent dialogue files, broken ones that still load, the speaker's name, and an NPC saved and read back.
#include "area_fixture.h"

#include "content/sprite.h"
#include "core/data.h"
#include "core/error.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/npc.h"
#include "rpg_framework/saved_entity.h"
#include "rpg_framework/script_steps.h"

#include <memory>

using namespace trestle_test;
using trestle::Area;
using trestle::Map_Entity;
using trestle::NPC;

namespace {

class NPC_Suite : public Area_Suite {
protected:
	void SetUp() override
	{
		Area_Suite::SetUp();
		use_translation(zin::util::load_text("text/English.utf8") + "100:Lovely weather.\n101:Hello there.\n300:Nell\n");
		area = start_new_game();
		ann = exploration->get_player(0);
		take();
	}
	// `text` becomes the current and the English table.
	void use_translation(const std::string &text)
	{
		delete globals->translation;
		delete globals->english_translation;
		globals->translation = new zin::util::Translation(text);
		globals->english_translation = new zin::util::Translation(text);
	}
	// Nell, who says the villager's lines, placed on `tile` facing south.
	NPC *nell(zin::util::Point<int> tile, const std::string &sprite = "walker")
	{
		auto *npc = new NPC("Nell", "Nell", sprite, "villager");
		npc->set_position(tile);
		npc->set_movement_type(Map_Entity::MOVEMENT_NONE);
		npc->start(area);
		area->add_entity(npc);
		if (sprite == "walker") {
			npc->set_direction(trestle::DIR_S, true, false);
		}
		return npc;
	}

	Area *area = nullptr;
	Map_Entity *ann = nullptr;
};

TEST_F(NPC_Suite, SaysTheFirstTextWhoseMilestonesAreComplete)
{
	NPC *npc = nell({3, 4});
	ASSERT_EQ(npc->get_texts().size(), 2u);
	const size_t systems = exploration->get_systems().size();

	ann->set_direction(trestle::DIR_N, false, false);
	EXPECT_TRUE(area->activate_with(ann)) << "Ann at (3, 5) faces Nell";
	ASSERT_EQ(globals->dialogues.size(), 1u);
	const Dialogue &first = globals->dialogues[0];
	EXPECT_EQ(first.tag, "Nell: ");
	EXPECT_EQ(first.text, "Hello there.") << "milestone 3 is not complete yet";
	EXPECT_EQ(first.type, trestle::DIALOGUE_SPEECH);
	EXPECT_EQ(first.position, trestle::DIALOGUE_AUTO);
	EXPECT_NE(dynamic_cast<trestle::Generic_Callback_Step *>(first.monitor), nullptr);
	EXPECT_EQ(exploration->get_systems().size(), systems + 1) << "the step waiting for the end runs on its own";

	globals->instance->set_milestone_complete(3, true);
	npc->activate(ann);
	EXPECT_EQ(globals->texts(), (std::vector<std::string>{"Hello there.", "Lovely weather."}));
}

TEST_F(NPC_Suite, TurnsToFaceThePlayerAndBackWhenTheWindowCloses)
{
	struct Case {
		const char *where;
		zin::util::Point<int> player;
		trestle::Direction facing;
	};
	// Nell stands on (5, 5).
	const Case cases[] = {
		{"left", {4, 5}, trestle::DIR_W},
		{"right", {6, 5}, trestle::DIR_E},
		{"above", {5, 4}, trestle::DIR_N},
		{"below", {5, 6}, trestle::DIR_S},
		{"diagonally below-left: the columns decide", {4, 6}, trestle::DIR_W},
		{"on the same tile: as she was", {5, 5}, trestle::DIR_S},
	};
	NPC *npc = nell({5, 5});
	for (const Case &c : cases) {
		npc->set_direction(trestle::DIR_S, true, false);
		ann->set_position(c.player);
		npc->activate(ann);
		EXPECT_EQ(npc->get_direction(), c.facing) << c.where;
		EXPECT_EQ(npc->get_sprite()->get_animation(), "stand_" + trestle::direction_to_string(c.facing)) << c.where;
		EXPECT_TRUE(npc->changed_anim());
		globals->close_dialogue(globals->dialogues.size() - 1);
		EXPECT_EQ(npc->get_direction(), trestle::DIR_S) << c.where;
		EXPECT_EQ(npc->get_sprite()->get_animation(), "stand_s") << c.where;
	}
	EXPECT_EQ(take(), Log(std::size(cases), "dialogue done Nell")) << "the area's script hears of each end";

	// A walking NPC stops to talk and walks on afterwards.
	npc->set_moving(true);
	npc->set_direction(trestle::DIR_E, true, true);
	ann->set_position({5, 4});
	npc->activate(ann);
	EXPECT_EQ(npc->get_sprite()->get_animation(), "stand_n");
	EXPECT_TRUE(npc->get_was_moving());
	EXPECT_EQ(npc->get_previous_direction(), trestle::DIR_E);
	globals->close_dialogue(globals->dialogues.size() - 1);
	EXPECT_EQ(npc->get_sprite()->get_animation(), "walk_e");

	// The steps that waited for the ends are gone with the next run of the mode.
	const size_t systems = exploration->get_systems().size();
	exploration->run();
	EXPECT_EQ(exploration->get_systems().size(), systems - std::size(cases) - 1);
}

TEST_F(NPC_Suite, OnlyStandingAndWalkingNPCsTurn)
{
	NPC *npc = nell({5, 5}, "chest");
	npc->get_sprite()->set_animation("closed");
	npc->set_direction(trestle::DIR_S, false, false);
	ann->set_position({4, 5});
	npc->activate(ann);
	EXPECT_FALSE(npc->changed_anim());
	EXPECT_EQ(npc->get_direction(), trestle::DIR_S);
	globals->close_dialogue(0);
	EXPECT_EQ(npc->get_sprite()->get_animation(), "closed");
	EXPECT_EQ(take(), Log{"dialogue done Nell"});
}

TEST_F(NPC_Suite, AnNPCWithoutDialogueSaysNothing)
{
	auto *npc = new NPC("Mute", "Nell", "walker", "nobody");
	area->add_entity(npc);
	EXPECT_TRUE(npc->get_texts().empty());
	const size_t systems = exploration->get_systems().size();
	EXPECT_TRUE(npc->activate(ann));
	EXPECT_TRUE(globals->dialogues.empty());
	EXPECT_EQ(exploration->get_systems().size(), systems);
}

TEST_F(NPC_Suite, AnNPCTakenAwayWhileSpeakingIsLeftAlone)
{
	NPC *npc = nell({5, 5});
	ann->set_position({4, 5});
	npc->activate(ann);
	area->remove_entity(npc, true);
	take();
	globals->close_dialogue(0);
	EXPECT_TRUE(take().empty()) << "nothing reaches the deleted NPC, and the area hears of nothing";
}

TEST_F(NPC_Suite, TheSpeakersNameComesFromTheTranslation)
{
	NPC *npc = nell({5, 5});
	globals->language = "French";
	delete globals->translation;
	globals->translation = new zin::util::Translation("101:Bonjour.\n300:Nelle\n");
	npc->activate(ann);
	EXPECT_EQ(globals->dialogues.back().tag, "Nelle : ");
	EXPECT_EQ(globals->dialogues.back().text, "Bonjour.");

	// A speaker without an English text is shown as it is written.
	auto *stranger = new NPC("Stranger", "Wanderer", "walker", "villager");
	area->add_entity(stranger);
	stranger->activate(ann);
	EXPECT_EQ(globals->dialogues.back().tag, "Wanderer : ");
}

TEST_F(NPC_Suite, ABrokenDialogueFileStillLetsTheAreaLoad)
{
	// Line 2's "x" reads as milestone 0: the NPC says what its lines say once 1 and 0 are done.
	std::unique_ptr<NPC> bad;
	ASSERT_NO_THROW(bad = std::make_unique<NPC>("Bad", "Nell", "walker", "broken"));
	ASSERT_EQ(bad->get_texts().size(), 2u);
	EXPECT_EQ(bad->get_texts()[1].milestones, (std::vector<int>{1, 0}));
	EXPECT_EQ(bad->get_texts()[1].text_id, 101);

	// The villager's milestone 3 is beyond a game of two milestones: that line can never be said
	// and is left out, and the plain line still speaks.
	delete globals->instance;
	globals->instance = new Test_Instance(nullptr, 2);
	std::unique_ptr<NPC> villager;
	ASSERT_NO_THROW(villager = std::make_unique<NPC>("Nell", "Nell", "walker", "villager"));
	ASSERT_EQ(villager->get_texts().size(), 1u);
	EXPECT_EQ(villager->get_texts()[0].text_id, 101);
}

TEST_F(NPC_Suite, SavedAndReadBack)
{
	NPC *npc = nell({5, 5});
	const std::string saved = npc->save();
	EXPECT_EQ(saved.rfind("\"type\": \"npc\",\"tag\": \"Nell\",\"dialogue_name\": \"villager\",\"position\": ", 0), 0u)
		<< saved;

	auto json = read_json("{\"Nell\": {" + saved + "}}");
	zin::util::JSON::Node *entry = json->get_root()->find("Nell");
	std::unique_ptr<Map_Entity> back(trestle::make_saved_entity(trestle::saved_entity_type(entry), entry));
	auto *read = dynamic_cast<NPC *>(back.get());
	ASSERT_NE(read, nullptr);
	EXPECT_EQ(read->get_name(), "Nell");
	EXPECT_EQ(read->get_tag(), "Nell");
	EXPECT_EQ(read->get_dialogue_name(), "villager");
	EXPECT_EQ(read->get_texts().size(), 2u) << "the texts come from the file again";
	EXPECT_EQ(read->get_position().x, 5);
	EXPECT_EQ(read->get_direction(), trestle::DIR_S);
	EXPECT_EQ(read->get_sprite()->get_animation(), "stand_s");
	EXPECT_EQ(read->save(), saved);

	// A saved dialogue name can't lead out of the dialogue folder.
	auto bad = read_json("{\"Nell\": {\"type\": \"npc\",\"dialogue_name\": \"../../../etc\",}}");
	EXPECT_THROW(NPC(bad->get_root()->find("Nell")), zin::util::LoadError);
}

} // namespace
