// What follows a battle on the map: the boss is told by the battle's class; each boss's aftermath
// does its work at once (props removed, the party healed, the master shown again) and plays its
// scene step by step; an entity the map lacks is left out of the scene instead of being acted on;
// the scenes played by the exploration mode hold at each speech until the player has read it
// page by page, and then reach their ends; and the autosaves after each boss (the second's and
// the third's at their scenes' ends, none while a scene's speech waits, the master's and the
// first's at the end of the scene they hand over to, the lost final battle's at once).
#include "games/rpg/support/areas/exploration_fixture.h"

#include "rpg/areas/aftermath.h"
#include "rpg/areas/scene_callbacks.h"
#include "rpg/enemies/encounters.h"
#include "rpg/scenes/scene_area_game.h"
#include "rpg/scenes/scene_script.h"
#include "rpg/shell/area_hooks.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "content/ttf.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/script_steps.h"
#include "rpg_framework/services.h"

#include <filesystem>
#include <memory>

using namespace exploration_test;
using bramblet::Boss;

namespace {

// A step of an aftermath's scene as "<kind> <details>", the entity by name.
std::string describe(trestle::Step *step)
{
	const auto who = [](trestle::Map_Entity *entity) { return entity ? entity->get_name() : std::string("?"); };
	if (auto *speech = dynamic_cast<bramblet::Dialogue_Step *>(step)) {
		return "say " + speech->get_tag() + "|" + speech->get_text() + " " + std::to_string(int(speech->get_position()));
	}
	if (auto *turn = dynamic_cast<trestle::Set_Direction_Step *>(step)) {
		return "turn " + who(turn->get_entity()) + " " + std::to_string(int(turn->get_direction()));
	}
	if (auto *animate = dynamic_cast<trestle::Set_Animation_Step *>(step)) {
		return "animate " + who(animate->get_entity()) + " " + animate->get_animation();
	}
	if (dynamic_cast<trestle::Pause_Presses_Step *>(step)) {
		return "resume presses";
	}
	if (dynamic_cast<bramblet::Autosave_Step *>(step)) {
		return "autosave";
	}
	if (auto *call = dynamic_cast<trestle::Generic_Immediate_Callback_Step *>(step)) {
		if (call->get_callback() == bramblet::run_retry) {
			return "call run_retry";
		}
		if (call->get_callback() == bramblet::sensei_leave1) {
			return "call sensei_leave1";
		}
		if (call->get_callback() == bramblet::octo_leave) {
			return "call octo_leave";
		}
		if (call->get_callback() == bramblet::credits) {
			return "call credits";
		}
		if (call->get_callback() == bramblet::set_following) {
			return std::string("call set_following ") + (call->get_data() ? "1" : "null");
		}
		return "call ?";
	}
	return "?";
}

// A speech as `describe` tells it: `speaker` says `text` (text ids) at `position`.
std::string say(int speaker, int text, int position)
{
	return "say " + trestle::globals->translate(speaker) + trestle::globals->tag_end() + "|" +
		trestle::globals->translate(text) + " " + std::to_string(position);
}

// What an aftermath wrote: its scene's steps told, and whether the ambience and an autosave follow
// at once.
struct Written {
	std::vector<std::string> scene;
	bool then_ambience_and_autosave = true;
};

// Pleasant's name for the lead in the beats.
const std::string lead_name = "Pleasant";

class Aftermath : public Exploration_Suite {
public:
	void SetUp() override
	{
		Exploration_Suite::SetUp();
		std::filesystem::remove_all(bramblet::save_dir());
		new_game(0);
		mode = bramblet::scene_area_game();
		area = mode->get_current_area();
		// A plain yard: the props of a new game go.
		for (const char *prop : {"jellybean", "stick"}) {
			if (trestle::Map_Entity *entity = area->find_entity(prop)) {
				area->remove_entity(entity, true);
			}
		}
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

	// The speech open on the map (started, not fading out), or null; speeches queued behind it
	// in the scene don't count.
	bramblet::Dialogue_Step *open_speech() const
	{
		for (bramblet::Dialogue_Step *d : bramblet::active_dialogues(mode)) {
			if (d->is_initialised() && !d->is_done()) {
				return d;
			}
		}
		return nullptr;
	}
	// Reads the open speech to its end as a player does: a press of the action key completes the
	// page being typed, the next one turns it. Answers the speech's text.
	std::string read_speech()
	{
		bramblet::Dialogue_Step *speech = open_speech();
		if (speech == nullptr) {
			ADD_FAILURE() << "no speech is open";
			return "";
		}
		const std::string text = speech->get_text();
		for (int presses = 0; presses < 20 && open_speech() == speech; presses++) {
			key(globals->key_action);
		}
		EXPECT_NE(open_speech(), speech) << "still open after 20 presses";
		return text;
	}

	// The aftermath of `boss`, its scene written into a scene of the mode that is never played (it
	// goes with its steps).
	Written aftermath(Boss boss, trestle::Area *on, std::vector<trestle::Player_Stats> &members,
		trestle::Map_Entity *lead)
	{
		bramblet::Scene scene(mode);
		bramblet::Scene_Task task = scene.task();
		Written written;
		written.then_ambience_and_autosave = bramblet::begin_aftermath(boss, on, members, lead, task);
		for (trestle::Step *step : task.get()->get_steps()) {
			written.scene.push_back(describe(step));
		}
		return written;
	}

	bramblet::Scene_Area_Game *mode = nullptr;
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
	Written after = aftermath(Boss::TUTORIAL, area, party(), lead);
	EXPECT_TRUE(area->find_entity("sensei")->is_visible());
	EXPECT_EQ(party()[0].base.hp, 100);
	EXPECT_EQ(after.scene, (std::vector<std::string>{say(193, 221, 0), "call run_retry"}));
	EXPECT_FALSE(after.then_ambience_and_autosave);
	// Won: the master leaves.
	party()[0].base.hp = 1;
	after = aftermath(Boss::TUTORIAL, area, party(), lead);
	EXPECT_EQ(after.scene, (std::vector<std::string>{say(193, 222, 0), "call sensei_leave1"}));

	// The octopus: the tentacles go at once.
	after = aftermath(Boss::FIRST, area, party(), lead);
	for (int i = 0; i < 8; i++) {
		EXPECT_FALSE(on_map("tentacle" + std::to_string(i))) << i;
	}
	EXPECT_EQ(after.scene, (std::vector<std::string>{"animate octo scared", say(258, 269, 0), say(15, 270, 0),
										 "animate octo alert", say(258, 271, 0), "call octo_leave"}));
	EXPECT_FALSE(after.then_ambience_and_autosave);

	after = aftermath(Boss::SECOND, area, party(), lead);
	EXPECT_EQ(after.scene, (std::vector<std::string>{"animate chilly idle", say(419, 422, 2), say(16, 423, 2),
										 "resume presses", "autosave"}));
	EXPECT_FALSE(after.then_ambience_and_autosave);

	after = aftermath(Boss::THIRD, area, party(), lead);
	for (const char *kiddie : {"kiddie1", "kiddie2", "kiddie3"}) {
		EXPECT_FALSE(on_map(kiddie)) << kiddie;
	}
	EXPECT_TRUE(on_map("bumper"));
	EXPECT_EQ(after.scene,
		(std::vector<std::string>{say(546, 545, 2), "call set_following 1", "resume presses", "autosave"}));
	EXPECT_TRUE(after.then_ambience_and_autosave);

	// The final battle lost: everyone healed, no ending, the fish stays.
	party()[0].base.hp = -3;
	after = aftermath(Boss::FINAL, area, party(), lead);
	EXPECT_EQ(party()[0].base.hp, 100);
	EXPECT_TRUE(after.scene.empty());
	EXPECT_TRUE(on_map("bigtuna"));
	EXPECT_TRUE(after.then_ambience_and_autosave);
	// Won: the ending.
	after = aftermath(Boss::FINAL, area, party(), lead);
	EXPECT_FALSE(on_map("bigtuna"));
	EXPECT_EQ(after.scene,
		(std::vector<std::string>{"turn jellybean 2", "turn " + lead_name + " 4", say(15, 574, 1), "turn " + lead_name + " 3",
			say(16, 575, 1), say(15, 576, 1), say(16, 577, 1), "call credits"}));
	EXPECT_TRUE(after.then_ambience_and_autosave);

	after = aftermath(Boss::NONE, area, party(), lead);
	EXPECT_TRUE(after.scene.empty());
	EXPECT_TRUE(after.then_ambience_and_autosave);
}

TEST_F(Aftermath, AnEntityTheMapLacksIsLeftOutOfTheScene)
{
	// Nothing of the bosses' lairs on the yard, and no lead (no map at all for the master).
	EXPECT_EQ(aftermath(Boss::FIRST, area, party(), mode->get_player(0)).scene,
		(std::vector<std::string>{say(258, 269, 0), say(15, 270, 0), say(258, 271, 0), "call octo_leave"}));
	EXPECT_EQ(aftermath(Boss::SECOND, area, party(), nullptr).scene,
		(std::vector<std::string>{say(419, 422, 2), say(16, 423, 2), "resume presses", "autosave"}));
	EXPECT_EQ(aftermath(Boss::FINAL, area, party(), nullptr).scene,
		(std::vector<std::string>{say(15, 574, 1), say(16, 575, 1), say(15, 576, 1), say(16, 577, 1), "call credits"}));
	EXPECT_EQ(aftermath(Boss::THIRD, area, party(), nullptr).scene.size(), 4u);
	EXPECT_EQ(aftermath(Boss::TUTORIAL, nullptr, party(), nullptr).scene.size(), 2u);
	// Without a party nobody stood: the master's retry, and no ending after the final battle.
	std::vector<trestle::Player_Stats> nobody;
	EXPECT_EQ(aftermath(Boss::TUTORIAL, area, nobody, nullptr).scene,
		(std::vector<std::string>{say(193, 221, 0), "call run_retry"}));
	EXPECT_TRUE(aftermath(Boss::FINAL, area, nobody, nullptr).scene.empty());
}

TEST_F(Aftermath, TheScenesPlayInTheMapAndTheAutosavesFollowEachBoss)
{
	bramblet::start_autosave_thread();
	place({"jellybean", "chilly", "bumper"});
	settle();
	const size_t systems = mode->get_systems().size();
	const auto text = [this](int id) { return globals->translate(id); };

	// The master's (won) and the octopus's aftermaths: each speech holds the scene until it is
	// read; the aftermath itself autosaves nothing, the scene it hands over to (the master's
	// departure, the bridge rising) autosaves once at its end.
	struct Scene {
		trestle::Battle_Game *battle;
		std::vector<int> speeches;
	};
	int expected_autosaves = 0;
	// (Pleasant alone: Tom's line of the departure is left out.)
	for (const Scene &scene : {Scene{new bramblet::Battle_Sensei1(), {222, 223}},
			 Scene{new bramblet::Battle_Octo(), {269, 270, 271}}}) {
		mode->battle_ended(scene.battle);
		delete scene.battle;
		for (int id : scene.speeches) {
			run_for(3000);
			EXPECT_EQ(autosaves(), expected_autosaves) << "no autosave while speech " << id << " waits";
			EXPECT_EQ(mode->get_systems().size(), systems + 1) << "the scene waits for speech " << id;
			EXPECT_EQ(read_speech(), text(id));
		}
		run_for(3000);
		EXPECT_EQ(mode->get_systems().size(), systems) << "played through";
		EXPECT_EQ(autosaves(), ++expected_autosaves);
	}

	// The second boss: only its scene's autosave, once both speeches are read and the scene has
	// resumed the presses.
	trestle::pause_presses(true, false);
	auto chilly = std::make_unique<bramblet::Battle_Chilly>();
	mode->battle_ended(chilly.get());
	run_for(3000);
	bramblet::Dialogue_Step *speech = open_speech();
	ASSERT_NE(speech, nullptr);
	EXPECT_EQ(speech->get_position(), trestle::DIALOGUE_BOTTOM);
	// The window at the bottom, the speaker's name tagging the page.
	draw_mode();
	mode->draw_fore(); // the speech hooks itself into the overlay's front pass
	globals->omnipresent_game->draw_fore();
	const bramblet::Dialogue_Layout l =
		bramblet::dialogue_layout(zin::plinth::screen_size, zin::plinth::font->get_height(), trestle::DIALOGUE_BOTTOM);
	const int tag_w = globals->bold_font->get_text_width(text(bramblet::name_chilly) + globals->tag_end(), true, true);
	EXPECT_GT(count(zin::plinth::palette[39], l.text.x, l.text.y, l.text.x + tag_w, l.text.y + l.line_height), 10);
	EXPECT_EQ(read_speech(), text(bramblet::text_brrr_im_all));
	run_for(3000);
	EXPECT_EQ(autosaves(), 2) << "the second speech holds the scene";
	EXPECT_TRUE(trestle::are_presses_paused());
	EXPECT_EQ(read_speech(), text(bramblet::text_told_you_wed));
	run_for(200);
	EXPECT_FALSE(trestle::are_presses_paused());
	EXPECT_EQ(autosaves(), 3);

	// The third: the speech queued in its scene holds the autosave at once; the scene's own
	// follows the speech, and the party follows the lead again.
	globals->instance->party_following_player = false;
	auto bumper = std::make_unique<bramblet::Battle_Bumper>();
	mode->battle_ended(bumper.get());
	EXPECT_EQ(autosaves(), 3) << "no autosave while a speech waits";
	run_for(3000);
	EXPECT_FALSE(globals->instance->party_following_player) << "the speech holds the scene";
	EXPECT_EQ(autosaves(), 3);
	EXPECT_EQ(read_speech(), text(bramblet::text_okay_okay_no));
	run_for(200);
	EXPECT_EQ(autosaves(), 4);
	EXPECT_TRUE(globals->instance->party_following_player);

	// The final one, won: the jellybean and the lead turn, the lead turns again after the first
	// speech; the credits follow in a scene of their own, the screen fading to their colour. The
	// ending's speeches hold the autosave.
	auto tuna = std::make_unique<bramblet::Battle_BigTuna>();
	mode->battle_ended(tuna.get());
	run_for(3000);
	EXPECT_EQ(area->find_entity("jellybean")->get_direction(), trestle::DIR_E);
	EXPECT_EQ(mode->get_player(0)->get_direction(), trestle::DIR_W);
	ASSERT_NE(open_speech(), nullptr);
	EXPECT_EQ(open_speech()->get_position(), trestle::DIALOGUE_TOP);
	EXPECT_EQ(read_speech(), text(bramblet::text_the_big_tuna_is_beaten));
	EXPECT_EQ(mode->get_player(0)->get_direction(), trestle::DIR_S);
	for (int id : {575, 576, 577}) {
		EXPECT_EQ(read_speech(), text(id));
	}
	run_for(300);
	EXPECT_EQ(mode->get_systems().size(), systems + 1) << "the credits' scene";
	EXPECT_TRUE(globals->omnipresent_game->is_fading());
	EXPECT_EQ(autosaves(), 4);
	// Lost: no scene, so the map autosaves at once.
	for (trestle::Player_Stats &member : party()) {
		member.base.hp = 0;
	}
	mode->battle_ended(tuna.get());
	EXPECT_EQ(mode->get_systems().size(), systems + 1) << "no scene of its own";
	EXPECT_EQ(autosaves(), 5) << "after the final battle, lost, the map autosaves at once";
}
