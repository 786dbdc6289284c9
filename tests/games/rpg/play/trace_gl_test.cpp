// The play trace written while the exploration harness plays: a walk of two tiles west and a
// speech read page by page, each seen in the file as the lines a test of the real program reads.
#include "games/rpg/support/fight/battle_fixture.h"
#include "games/rpg/support/areas/scene_player.h"
#include "games/rpg/support/trace_reader.h"

#include "rpg/fight/battle_game.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/trace.h"

#include "content/notification.h"
#include "content/tilemap.h"

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Play_Trace : public Scene_Player_Suite {
public:
	void SetUp() override
	{
		Scene_Player_Suite::SetUp();
		path = std::filesystem::temp_directory_path() / ("bramblet_trace_" + std::to_string(getpid()) + ".txt");
		std::filesystem::remove(path);
		bramblet::trace::start(path.string());
	}
	void TearDown() override
	{
		bramblet::trace::stop();
		std::filesystem::remove(path);
		Scene_Player_Suite::TearDown();
	}
	// The lines written so far, without their clock; with `kind`, only those of that kind.
	std::vector<std::string> lines(const std::string &kind = "") const
	{
		bramblet_test::Trace trace;
		trace.path = path.string();
		trace.poll();
		std::vector<std::string> out;
		for (const bramblet_test::Trace_Line &line : trace.lines) {
			if (kind.empty() || line.kind == kind) {
				out.push_back(line.text());
			}
		}
		return out;
	}
	// The lines of `kind`, in order.
	std::vector<std::string> of_kind(const std::string &kind) const { return lines(kind); }
	std::filesystem::path path;
};

TEST_F(Play_Trace, AWalkWritesTheAreaItsGridAndEachArrival)
{
	new_game(0);
	settle();
	const Tile start = lead_tile();
	walk(globals->key_l, 2);
	ASSERT_EQ(lead_tile(), Tile(start.x - 2, start.y));
	settle();

	const std::vector<std::string> all = lines();
	zin::gfx::Tilemap *map = area()->get_tilemap();
	const std::string size = std::to_string(map->get_size().w) + " " + std::to_string(map->get_size().h);
	ASSERT_FALSE(all.empty());
	EXPECT_EQ(all.front(), "area start " + size);
	const std::vector<std::string> rows = of_kind("row");
	ASSERT_EQ(int(rows.size()), map->get_size().h);
	for (int y = 0; y < map->get_size().h; y++) {
		std::string cells;
		for (int x = 0; x < map->get_size().w; x++) {
			cells += map->is_solid(-1, {x, y}) ? '#' : '.';
		}
		EXPECT_EQ(rows[size_t(y)], "row " + std::to_string(y) + " " + cells);
	}
	const std::vector<std::string> arrivals = of_kind("lead");
	ASSERT_GE(arrivals.size(), 3u);
	const auto tile = [](Tile t, const char *facing) {
		return "lead " + std::to_string(t.x) + " " + std::to_string(t.y) + " " + facing;
	};
	EXPECT_EQ(arrivals[arrivals.size() - 2], tile({start.x - 1, start.y}, "left"));
	EXPECT_EQ(arrivals.back(), tile({start.x - 2, start.y}, "left"));
	EXPECT_EQ(of_kind("state").back(), "state free");
	EXPECT_FALSE(of_kind("entity").empty()) << "the yard's props";
	EXPECT_EQ(of_kind("member").front().substr(0, 11), "member 0 Pl");
}

TEST_F(Play_Trace, EntitiesGoneInOneTickAreToldByNameAndOneMadeWhereAnotherLivedIsNew)
{
	new_game(0);
	settle();
	trestle::Area *a = area();
	const Tile start = lead_tile();
	const auto put = [&](Tile offset) {
		auto *e = new trestle::Map_Entity("prop");
		e->set_position({start.x + offset.x, start.y + offset.y});
		a->add_entity(e);
		return e;
	};
	// Named against their addresses' order, which the watcher's memory follows.
	trestle::Map_Entity *one = put({0, 3}), *two = put({1, 3});
	(one < two ? one : two)->set_name("zeta");
	(one < two ? two : one)->set_name("alpha");
	run_for(34);
	a->remove_entity(one, true);
	a->remove_entity(two, true);
	run_for(34);
	EXPECT_EQ(of_kind("gone"), (std::vector<std::string>{"gone alpha", "gone zeta"}));

	trestle::Map_Entity *gamma = put({2, 3});
	gamma->set_name("gamma");
	run_for(34);
	a->remove_entity(gamma, true);
	// Made at once, it mostly takes the freed entity's memory: still a new entity, not that one
	// moved.
	put({3, 3})->set_name("beta");
	run_for(34);
	EXPECT_EQ(of_kind("gone").back(), "gone gamma");
	ASSERT_FALSE(of_kind("entity").empty());
	EXPECT_EQ(of_kind("entity").back().substr(0, 12), "entity beta ");
}

TEST_F(Play_Trace, ASpeechIsTypingThenCompleteThenGone)
{
	new_game(0);
	settle();
	globals->do_dialogue("", "One two three four five six seven eight nine ten eleven twelve", trestle::DIALOGUE_SPEECH,
		trestle::DIALOGUE_AUTO, nullptr);
	run_for(100);
	ASSERT_FALSE(of_kind("state").empty());
	EXPECT_EQ(of_kind("state").back(),
		"state speech where=map typing=1 end=1 text=One\\stwo\\sthree\\sfour\\sfive\\ssix\\sseven\\seight\\snine\\sten\\seleven\\stwelve");
	key(globals->key_action);
	EXPECT_NE(of_kind("state").back().find("typing=0"), std::string::npos) << of_kind("state").back();
	key(globals->key_action);
	run_for(500);
	EXPECT_EQ(of_kind("state").back(), "state free");
}

TEST_F(Play_Trace, TheLeadIsFreeOrHeldAsTheExplorationModeAnswers)
{
	new_game(0);
	settle();
	ASSERT_TRUE(mode()->is_lead_free());
	EXPECT_EQ(of_kind("state").back(), "state free");
	struct Hold {
		const char *what;
		std::function<void(bool)> set;
	};
	const Hold holds[] = {
		{"presses paused", [](bool on) { trestle::pause_presses(on, false); }},
		{"movement input paused", [](bool on) { trestle::pause_player_input(on); }},
		{"the input task held", [this](bool on) { member(0)->get_input_step()->get_task()->set_paused(on); }},
	};
	for (const Hold &h : holds) {
		SCOPED_TRACE(h.what);
		h.set(true);
		run_for(34);
		ASSERT_FALSE(mode()->is_lead_free());
		EXPECT_EQ(of_kind("state").back(), "state held");
		h.set(false);
		run_for(34);
		ASSERT_TRUE(mode()->is_lead_free());
		EXPECT_EQ(of_kind("state").back(), "state free");
	}
}

TEST_F(Play_Trace, ThePauseMenuTellsItsFocusAndTheBeltsPageWhatEachBeltDoesForTheMemberShown)
{
	new_game(0);
	settle();
	for (int belt : {1, 3}) {
		ASSERT_EQ(running()->inventory.add(globals->object_interface->make_object(trestle::OBJECT_ARMOUR, belt, 1)), 1);
	}
	key(globals->key_menu);
	run_for(1500);
	EXPECT_EQ(of_kind("state").back(), "state screen Main_Menu_GUI focus=0");
	key(globals->key_d);
	EXPECT_EQ(of_kind("state").back(), "state screen Main_Menu_GUI focus=1");
	key(globals->key_action);
	run_for(1500);
	// The white belt teaches the lead one move, the gold one three; neither is worn.
	EXPECT_EQ(of_kind("state").back(),
		"state screen Armour_Menu_GUI member=0 row=0 worn=-1 greyed= teaches=1,3 rows=White\\sBelt|Gold\\sBelt");
	key(globals->key_d);
	key(globals->key_action);
	EXPECT_EQ(of_kind("state").back(),
		"state screen Armour_Menu_GUI member=0 row=1 worn=1 greyed= teaches=1,3 rows=White\\sBelt|Gold\\sBelt");
	EXPECT_EQ(running()->players[0].armour.id, 3);
}

TEST_F(Play_Trace, ABattleAndTheEngineTellEachNotificationAsItComesUp)
{
	new_game(0);
	settle();
	// Never a sneak attack, which would swap the notifications' sides and add its own note.
	auto *battle = new battle_test::Two_Puddles(false);
	battle->start_transition_in();
	ASSERT_TRUE(passes_until([&] { return trestle::globals->battle_game == battle; }, 10000));
	run_for(100);
	battle->add_notification(bramblet::Battle_Game::NOTIFY_ENEMIES, "Fireball!", 1000);
	run_for(100);
	battle->add_notification(bramblet::Battle_Game::NOTIFY_PARTY, "Punch", 1000);
	run_for(100);
	const std::vector<std::string> notes = of_kind("notification");
	EXPECT_EQ(notes, (std::vector<std::string>{"notification enemies text=Fireball!", "notification party text=Punch"}));
	// The same text again once the first has gone is another notification.
	run_for(1200);
	battle->add_notification(bramblet::Battle_Game::NOTIFY_ENEMIES, "Fireball!", 1000);
	run_for(100);
	EXPECT_EQ(of_kind("notification").size(), 3u);
	// The engine's own notifications in the window's corner, one line as each comes to the front
	// (after whatever the battle's start put up: its sneak-attack roll is overruled only after it
	// told its note).
	zin::gfx::cancel_all_notifications();
	run_for(100);
	const size_t earlier = of_kind("note").size();
	zin::gfx::add_notification("Not enough MP");
	zin::gfx::add_notification("Already acting");
	run_for(100);
	const std::vector<std::string> corner = of_kind("note");
	EXPECT_EQ(std::vector<std::string>(corner.begin() + std::ptrdiff_t(earlier), corner.end()),
		(std::vector<std::string>{"note text=Not\\senough\\sMP"}));
	zin::gfx::cancel_current_notification();
	run_for(100);
	EXPECT_EQ(of_kind("note").back(), "note text=Already\\sacting");
}

TEST_F(Play_Trace, ABattlesStateIsTheEntryPhaseTheBattleAnswers)
{
	using Phase = bramblet::Battle_Game::Entry_Phase;
	const std::map<Phase, std::string> words = {{Phase::over, "over"}, {Phase::target, "target"},
		{Phase::move_entry, "entry"}, {Phase::list, "list"}, {Phase::menu, "menu"}, {Phase::intro, "intro"},
		{Phase::wait, "wait"}};
	const bool saved_easy = bramblet::easy_combos;
	bramblet::easy_combos = false;
	new_game(0);
	settle();
	running()->inventory.add(globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, 1));
	auto *battle = new battle_test::Two_Puddles(false);
	battle->start_transition_in();
	ASSERT_TRUE(passes_until([&] { return trestle::globals->battle_game == battle; }, 10000));
	std::set<Phase> told;
	// The state the trace wrote last names the phase the battle answers now.
	const auto tells = [&](Phase phase) {
		run_for(34);
		ASSERT_EQ(battle->entry_phase(), phase) << words.at(phase);
		const std::string state = of_kind("state").back();
		EXPECT_EQ(state.substr(0, state.find(' ', 13)), "state battle " + words.at(phase));
		told.insert(phase);
	};
	const auto reaches = [&](Phase phase) { return passes_until([&] { return battle->entry_phase() == phase; }, 5000); };
	tells(Phase::intro);
	ASSERT_TRUE(reaches(Phase::menu));
	tells(Phase::menu);
	key(globals->key_d);
	key(globals->key_action);
	tells(Phase::list);
	key(globals->key_action);
	tells(Phase::target);
	key(globals->key_back);
	ASSERT_TRUE(reaches(Phase::menu));
	key(globals->key_u);
	key(globals->key_action);
	tells(Phase::move_entry);
	key(globals->key_cancel);
	ASSERT_TRUE(reaches(Phase::menu));
	key(globals->key_d);
	key(globals->key_d);
	key(globals->key_action);
	tells(Phase::wait);
	battle->run_away();
	tells(Phase::over);
	EXPECT_EQ(told.size(), words.size());
	bramblet::easy_combos = saved_easy;
}

TEST_F(Play_Trace, AMoveEntryTheDetectorRefusesIsToldWithThePressesItTookIn)
{
	const bool saved_easy = bramblet::easy_combos;
	bramblet::easy_combos = false;
	new_game(0);
	settle();
	auto *battle = new battle_test::Two_Puddles(false);
	battle->start_transition_in();
	ASSERT_TRUE(passes_until([&] { return trestle::globals->battle_game == battle; }, 10000));
	ASSERT_TRUE(passes_until([&] { return battle->entry_phase() == bramblet::Battle_Game::Entry_Phase::menu; }, 5000));
	key(globals->key_u);
	key(globals->key_action);
	ASSERT_EQ(battle->entry_phase(), bramblet::Battle_Game::Entry_Phase::move_entry);
	EXPECT_TRUE(of_kind("entry-refused").empty()) << "nothing refused yet";
	// The lead's moves start with a face key: the up key begins none, and is refused as soon as it
	// is down. Each refusal is told, with the press the detector took in (button 1, its press time,
	// and 0: still held).
	for (size_t refused = 1; refused <= 2; refused++) {
		key(globals->key_u);
		run_for(100);
		ASSERT_EQ(battle->entry_phase(), bramblet::Battle_Game::Entry_Phase::move_entry) << "entry goes on after a refusal";
		const std::vector<std::string> told = of_kind("entry-refused");
		ASSERT_EQ(told.size(), refused);
		const std::vector<bramblet::Combo_Detector::Detected> &presses = battle->get_refused_presses();
		ASSERT_EQ(presses.size(), 1u);
		EXPECT_EQ(presses[0].button, 1);
		EXPECT_EQ(presses[0].release_time, 0u);
		EXPECT_EQ(told.back(), "entry-refused 1@" + std::to_string(presses[0].press_time) + "-0");
	}
	bramblet::easy_combos = saved_easy;
}

TEST_F(Play_Trace, NothingIsWrittenWithoutAFile)
{
	bramblet::trace::stop();
	EXPECT_FALSE(bramblet::trace::on());
	new_game(0);
	settle();
	EXPECT_TRUE(!std::filesystem::exists(path) || std::filesystem::file_size(path) == 0);
}

TEST(Trace_Escape, SpacesBreaksAndBackslashesBecomeOneWord)
{
	EXPECT_EQ(bramblet::trace::escape("a b\nc\\d"), "a\\sb\\nc\\\\d");
	EXPECT_EQ(bramblet::trace::escape(""), "");
}

} // namespace
