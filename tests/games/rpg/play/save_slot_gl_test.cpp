// The save-slot screen driven by pushed events through the main loop, over save files written in
// the test's own save folder: a new game from the title with its difficulty and battle-mode
// questions beginning in the yard; saving into an empty slot, over a save after "yes", and not
// after "no" or a cancel; erasing a slot's save and autosaves and nothing else; the autosave list
// stopping at the first missing file, with its help notice shown once; loading a save or an
// autosave into play; and a damaged or incomplete save that shows a notice instead of ending the
// game, offered as a save is and never replaced unasked.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/play/area_game.h"
#include "rpg/play/start_exploration.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/save_slot_screen.h"
#include "rpg/screens/title.h"
#include "rpg/shell/area_names.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "rpg_framework/area.h"
#include "rpg_framework/save_container.h"
#include "rpg_framework/save_game.h"
#include "support/test_env.h"
#include "widgets/list.h"
#include "widgets/save_slot.h"

#include <filesystem>
#include <string>

using namespace screens_test;
using bramblet::Multiple_Choice_GUI;
using bramblet::Notification_GUI;
using bramblet::Save_Slot_GUI;
using bramblet::Title_GUI;
using bramblet::Yes_No_GUI;

namespace {

// A save as the game writes it, made in `area` after `play_time` seconds.
std::string save_text(const std::string &area, int play_time, int difficulty)
{
	return "{\"game\": {\"version\": 3, \"gold\": 12, \"play_time\": " + std::to_string(play_time) +
		"}, \"players\": [], \"inventory\": [], \"difficulty\": " + std::to_string(difficulty) + ", \"areas\": {\"" +
		area + "\": {\"visited\": true}, \"start\": {}}}";
}

class Save_Slots : public Screens_Suite {
public:
	void SetUp() override
	{
		Screens_Suite::SetUp();
		std::filesystem::remove_all(bramblet::save_dir());
		bramblet::autosave_help_shown = false;
		bramblet::easy_combos = true;
	}

	static std::string save_path(int slot) { return bramblet::save_filename(slot, "save"); }
	static std::string autosave_path(int slot, int k)
	{
		return bramblet::save_filename(k, bramblet::autosave_prefix(slot));
	}
	static void write_save(const std::string &path, const std::string &area = "village", int play_time = 3725)
	{
		std::filesystem::create_directories(std::filesystem::path(path).parent_path());
		ASSERT_TRUE(trestle::save(save_text(area, play_time, 1), path));
	}
	// A running game in slot `slot`, as the pause menu's save screen finds it: the running game's
	// record and an exploration mode (one that keeps running without a map).
	void run_a_game(int slot)
	{
		auto *running = new bramblet::Globals::Instance(nullptr);
		running->saved_areas["start"] = "\"start\": {}";
		running->play_time = 600;
		globals->instance = running;
		globals->save_slot = slot;
		globals->area_game = new trestle_test::Rec_Area("area", log);
	}
	Save_Slot_GUI *open_slots(bool loading, int focused)
	{
		auto *screen = new Save_Slot_GUI(loading, focused);
		zin::plinth::guis.push_back(screen);
		settle();
		return screen;
	}
	// The rows of the list of the top choice dialog.
	static std::vector<std::string> question_rows()
	{
		auto *question = top<Multiple_Choice_GUI>();
		return question ? question->get_list()->get_items() : std::vector<std::string>{};
	}
	std::string text(int id) const { return globals->translate(id); }

	// The text of a new game saved in the yard `play_time` seconds in at difficulty `difficulty`,
	// as the game writes it: a save that loads into play. Leaves no game running.
	std::string playable_save_text(int play_time, int difficulty)
	{
		auto *game = new bramblet::Globals::Instance(nullptr);
		game->difficulty = difficulty;
		globals->instance = game;
		globals->save_slot = 0;
		bramblet::start_exploration(nullptr);
		game->play_time = play_time;
		const std::string saved = trestle::save();
		restart();
		return saved;
	}
	// From the slot's question: "autosaves", then the newest, whose game starts within two passes.
	void choose_newest_autosave()
	{
		key(globals->key_d);
		key(globals->key_action);
		push(EVENT_KEY_DOWN, globals->key_action);
		push(EVENT_KEY_UP, globals->key_action);
		pass();
		pass();
	}
	// The map the exploration mode plays on; empty without one.
	static std::string playing_in()
	{
		bramblet::Area_Game *mode = bramblet::game_area_game();
		return mode && mode->get_current_area() ? mode->get_current_area()->get_name() : "";
	}
};

} // namespace

TEST_F(Save_Slots, ANewGameAsksDifficultyAndBattleModeAndHandsOverToPlay)
{
	struct Case {
		int difficulty_downs;
		int battle_mode_downs;
		int difficulty;
		bool easy_combos;
	};
	for (const Case &c : {Case{2, 0, 2, true}, Case{1, 1, 1, false}, Case{0, 1, 0, false}}) {
		SCOPED_TRACE(c.difficulty);
		globals->add_title_gui();
		settle();
		ASSERT_NE(top<Title_GUI>(), nullptr);
		key(globals->key_action); // start
		auto *slots = top<Save_Slot_GUI>();
		ASSERT_NE(slots, nullptr);
		EXPECT_TRUE(slots->is_loading());
		EXPECT_EQ(count_of<Title_GUI>(), 0) << "the title has slid out";

		key(globals->key_d); // the second slot, empty
		key(globals->key_action);
		EXPECT_EQ(question_rows(), (std::vector<std::string>{text(bramblet::text_easy), text(bramblet::text_normal), text(bramblet::text_hard)}));
		for (int i = 0; i < c.difficulty_downs; i++) {
			key(globals->key_d);
		}
		key(globals->key_action);
		EXPECT_EQ(question_rows(), (std::vector<std::string>{text(bramblet::text_relaxed), text(bramblet::text_strict)})) << "relaxed first";
		for (int i = 0; i < c.battle_mode_downs; i++) {
			key(globals->key_d);
		}
		push(EVENT_KEY_DOWN, globals->key_action);
		push(EVENT_KEY_UP, globals->key_action);
		pass();
		pass();

		// Handed over: the new game runs in the second slot at the chosen difficulty.
		auto *running = dynamic_cast<bramblet::Globals::Instance *>(globals->instance);
		ASSERT_NE(running, nullptr);
		EXPECT_EQ(running->difficulty, c.difficulty);
		EXPECT_EQ(running->players.size(), 1u) << "a new game's party";
		EXPECT_EQ(globals->save_slot, 1);
		EXPECT_EQ(bramblet::easy_combos, c.easy_combos);
		EXPECT_TRUE(slots->is_transitioning_out());
		// The slots close over the yard, where the new game begins.
		settle();
		EXPECT_EQ(count_of<Save_Slot_GUI>(), 0);
		EXPECT_EQ(count_of<Title_GUI>(), 0);
		EXPECT_EQ(playing_in(), "start");
		EXPECT_EQ(globals->instance, running);
		restart();
	}
}

TEST_F(Save_Slots, BackingOutOfTheQuestionsReturnsToTheSlotsAndTheBackKeyToTheTitle)
{
	auto *slots = open_slots(true, 0);
	key(globals->key_action);
	ASSERT_NE(top<Multiple_Choice_GUI>(), nullptr);
	key(globals->key_back);
	EXPECT_EQ(top<Save_Slot_GUI>(), slots) << "the difficulty question closes silently";
	EXPECT_EQ(globals->instance, nullptr);
	key(globals->key_back);
	EXPECT_NE(top<Title_GUI>(), nullptr);
	EXPECT_EQ(count_of<Save_Slot_GUI>(), 0);
}

TEST_F(Save_Slots, SavingAsksBeforeItReplacesASaveAndNoKeepsTheSlotInUse)
{
	write_save(save_path(1));
	const std::string before = test_support::read_file(save_path(1));
	run_a_game(0);

	// "No" (and the back key) leave the file alone and the game bound to its own slot.
	for (bool by_back : {false, true}) {
		SCOPED_TRACE(by_back ? "back" : "no");
		auto *slots = open_slots(false, 0);
		key(globals->key_d);
		key(globals->key_action);
		auto *question = top<Yes_No_GUI>();
		ASSERT_NE(question, nullptr);
		EXPECT_EQ(globals->save_slot, 1) << "the chosen slot while the question is open";
		if (by_back) {
			key(globals->key_back);
		}
		else {
			key(globals->key_r);
			key(globals->key_action);
		}
		EXPECT_EQ(top<Save_Slot_GUI>(), slots);
		EXPECT_EQ(globals->save_slot, 0);
		EXPECT_EQ(test_support::read_file(save_path(1)), before);
		key(globals->key_back); // to the pause menu
	}

	// "Yes" writes the running game over it and says so; OK goes back to the pause menu.
	auto *slots = open_slots(false, 0);
	key(globals->key_d);
	key(globals->key_action);
	key(globals->key_action);
	EXPECT_NE(test_support::read_file(save_path(1)), before);
	EXPECT_EQ(globals->save_slot, 1);
	EXPECT_FALSE(globals->autosave_loaded);
	EXPECT_EQ(slots->get_slot(1)->exists(), true);
	ASSERT_NE(top<Notification_GUI>(), nullptr);
	key(globals->key_action);
	EXPECT_EQ(count_of<Save_Slot_GUI>(), 0);
}

TEST_F(Save_Slots, SavingIntoAnEmptySlotNeedsNoQuestion)
{
	run_a_game(0);
	globals->autosave_loaded = true;
	auto *slots = open_slots(false, 0);
	key(globals->key_d);
	key(globals->key_d);
	key(globals->key_action);
	EXPECT_EQ(top<Yes_No_GUI>(), nullptr);
	ASSERT_NE(top<Notification_GUI>(), nullptr);
	EXPECT_TRUE(std::filesystem::exists(save_path(2)));
	EXPECT_TRUE(slots->get_slot(2)->exists());
	EXPECT_EQ(globals->save_slot, 2);
	EXPECT_FALSE(globals->autosave_loaded) << "a manual save clears the autosave mark";
}

TEST_F(Save_Slots, ErasingRemovesTheSlotsSaveAndAutosavesOnly)
{
	write_save(save_path(0));
	for (int k = 0; k < 5; k++) {
		write_save(autosave_path(0, k));
	}
	write_save(save_path(1));
	write_save(autosave_path(1, 0));
	auto *slots = open_slots(true, 0);
	EXPECT_TRUE(slots->get_slot(0)->exists());

	// The first slot with autosaves explains them once; the setting is written at once.
	key(globals->key_action);
	ASSERT_NE(top<Notification_GUI>(), nullptr);
	EXPECT_TRUE(bramblet::autosave_help_shown);
	key(globals->key_action);
	EXPECT_EQ(question_rows(), (std::vector<std::string>{text(bramblet::text_load), text(bramblet::text_autosaves), text(bramblet::text_erase)}));
	EXPECT_EQ(top<Multiple_Choice_GUI>()->get_list()->get_selected(), 0);

	// "No" to erasing comes back to the question with "erase" selected.
	key(globals->key_u); // wraps to "erase"
	key(globals->key_action);
	ASSERT_NE(top<Yes_No_GUI>(), nullptr);
	key(globals->key_r);
	key(globals->key_action);
	ASSERT_NE(top<Multiple_Choice_GUI>(), nullptr);
	EXPECT_EQ(top<Multiple_Choice_GUI>()->get_list()->get_selected(), 2);
	EXPECT_TRUE(std::filesystem::exists(save_path(0)));

	key(globals->key_action);
	key(globals->key_action); // yes
	EXPECT_EQ(top<Save_Slot_GUI>(), slots);
	EXPECT_FALSE(std::filesystem::exists(save_path(0)));
	for (int k = 0; k < 5; k++) {
		EXPECT_FALSE(std::filesystem::exists(autosave_path(0, k))) << k;
	}
	EXPECT_TRUE(std::filesystem::exists(save_path(1)));
	EXPECT_TRUE(std::filesystem::exists(autosave_path(1, 0)));
	EXPECT_FALSE(slots->get_slot(0)->exists()) << "the slot reads as empty";
	EXPECT_TRUE(slots->get_slot(1)->exists());

	// The help notice is not shown again.
	key(globals->key_d);
	key(globals->key_action);
	EXPECT_EQ(top<Notification_GUI>(), nullptr);
	EXPECT_NE(top<Multiple_Choice_GUI>(), nullptr);
}

TEST_F(Save_Slots, TheAutosaveListStopsAtTheFirstMissingFile)
{
	write_save(save_path(2));
	write_save(autosave_path(2, 0), "village", 7200);
	write_save(autosave_path(2, 1), "start", 60);
	write_save(autosave_path(2, 3), "toms", 30); // the third is missing
	bramblet::autosave_help_shown = true;

	const auto listed = bramblet::list_autosaves(2);
	ASSERT_EQ(listed.size(), 2u);
	EXPECT_EQ(listed[0].time, "2:00");
	EXPECT_EQ(listed[0].place, bramblet::get_friendly_name("village"));
	EXPECT_EQ(listed[1].time, "1m");
	EXPECT_TRUE(bramblet::list_autosaves(0).empty());

	open_slots(true, 2);
	key(globals->key_action);
	key(globals->key_d);
	key(globals->key_action);
	EXPECT_EQ(question_rows(), (std::vector<std::string>{"2:00", "1m"}));
	// Backing out of the list returns to the question with "autosaves" selected.
	key(globals->key_back);
	ASSERT_NE(top<Multiple_Choice_GUI>(), nullptr);
	EXPECT_EQ(top<Multiple_Choice_GUI>()->get_list()->get_selected(), 1);

	// A slot without autosaves says so and comes back to the same question.
	std::filesystem::remove(autosave_path(2, 0));
	key(globals->key_action);
	ASSERT_NE(top<Notification_GUI>(), nullptr);
	key(globals->key_action);
	EXPECT_EQ(top<Multiple_Choice_GUI>()->get_list()->get_selected(), 1);
}

TEST_F(Save_Slots, LoadingStartsTheSavedGameOrAnAutosave)
{
	const std::string save = playable_save_text(3725, 2);
	const std::string autosave = playable_save_text(4000, 2);
	std::filesystem::create_directories(bramblet::save_dir());
	ASSERT_TRUE(trestle::save(save, save_path(0)));
	ASSERT_TRUE(trestle::save(autosave, autosave_path(0, 0)));
	bramblet::autosave_help_shown = true;

	open_slots(true, 0);
	key(globals->key_action);
	push(EVENT_KEY_DOWN, globals->key_action); // load
	push(EVENT_KEY_UP, globals->key_action);
	pass();
	pass();
	auto *running = dynamic_cast<bramblet::Globals::Instance *>(globals->instance);
	ASSERT_NE(running, nullptr);
	EXPECT_EQ(running->play_time, 3725);
	EXPECT_EQ(running->difficulty, 2);
	EXPECT_EQ(globals->save_slot, 0);
	EXPECT_FALSE(globals->autosave_loaded);
	settle();
	EXPECT_EQ(count_of<Save_Slot_GUI>(), 0);
	EXPECT_EQ(playing_in(), "start") << "handed over to play on the saved map";

	open_slots(true, 0);
	key(globals->key_action);
	choose_newest_autosave();
	running = dynamic_cast<bramblet::Globals::Instance *>(globals->instance);
	ASSERT_NE(running, nullptr);
	EXPECT_EQ(running->play_time, 4000);
	EXPECT_EQ(globals->save_slot, 0);
	EXPECT_TRUE(globals->autosave_loaded);
	settle();
	EXPECT_EQ(playing_in(), "start");
}

TEST_F(Save_Slots, ADamagedSaveShowsANoticeAndTheScreenStays)
{
	// A file that fails to read still counts as a save: "load" is offered and must not end the game.
	test_support::write_file(save_path(0), std::string("\x10\x00\x00\x00not a zlib stream", 21));
	auto *slots = open_slots(true, 0);
	EXPECT_TRUE(slots->get_slot(0)->exists());
	EXPECT_TRUE(slots->get_slot(0)->is_corrupt());
	key(globals->key_action);
	key(globals->key_action); // load
	auto *notice = top<Notification_GUI>();
	ASSERT_NE(notice, nullptr);
	EXPECT_EQ(globals->instance, nullptr);
	EXPECT_EQ(globals->save_slot, -1);
	key(globals->key_action);
	EXPECT_EQ(top<Save_Slot_GUI>(), slots);

	// Erasing is still offered and clears it.
	key(globals->key_action);
	key(globals->key_u);
	key(globals->key_action);
	key(globals->key_action);
	EXPECT_FALSE(std::filesystem::exists(save_path(0)));
	EXPECT_FALSE(slots->get_slot(0)->is_corrupt());

	// A save that reads but names no area of the game is damaged too.
	write_save(save_path(1), "../../somewhere");
	slots->set_text();
	key(globals->key_d);
	key(globals->key_action);
	key(globals->key_action); // load
	EXPECT_NE(top<Notification_GUI>(), nullptr);
	EXPECT_EQ(globals->instance, nullptr);
	key(globals->key_action);
	EXPECT_EQ(top<Save_Slot_GUI>(), slots);
}

// A save that reads but lacks what every save holds (here "difficulty") is listed as damaged, and
// is never taken for an empty slot: choosing it offers load, autosaves and erase, loading says it
// is damaged, its whole autosave loads, and saving over it asks first.
TEST_F(Save_Slots, AnIncompleteSaveOffersWhatASaveOffersAndIsNeverReplacedUnasked)
{
	const std::string autosave = playable_save_text(4000, 1);
	std::filesystem::create_directories(bramblet::save_dir());
	ASSERT_TRUE(trestle::save("{\"game\": {\"version\": 3, \"play_time\": 60}, \"players\": [], \"areas\": {\"start\": {}}}",
		save_path(0)));
	const std::string damaged = test_support::read_file(save_path(0));
	ASSERT_TRUE(trestle::save(autosave, autosave_path(0, 0)));
	bramblet::autosave_help_shown = true;

	auto *slots = open_slots(true, 0);
	EXPECT_FALSE(slots->get_slot(0)->exists());
	EXPECT_TRUE(slots->get_slot(0)->is_corrupt());
	key(globals->key_action);
	EXPECT_EQ(question_rows(), (std::vector<std::string>{text(bramblet::text_load), text(bramblet::text_autosaves), text(bramblet::text_erase)})) << "not the difficulty question";
	key(globals->key_action); // load
	ASSERT_NE(top<Notification_GUI>(), nullptr);
	EXPECT_EQ(globals->instance, nullptr);
	key(globals->key_action);
	EXPECT_EQ(top<Save_Slot_GUI>(), slots);
	EXPECT_EQ(test_support::read_file(save_path(0)), damaged);

	// Its autosave is whole and loads.
	key(globals->key_action);
	choose_newest_autosave();
	auto *running = dynamic_cast<bramblet::Globals::Instance *>(globals->instance);
	ASSERT_NE(running, nullptr);
	EXPECT_EQ(running->play_time, 4000);
	EXPECT_TRUE(globals->autosave_loaded);
	settle();
	EXPECT_EQ(test_support::read_file(save_path(0)), damaged);

	// Saving into it from the running game asks before it writes; "no" keeps the file.
	open_slots(false, 0);
	key(globals->key_action);
	ASSERT_NE(top<Yes_No_GUI>(), nullptr) << "the damaged file is not replaced unasked";
	key(globals->key_r);
	key(globals->key_action);
	EXPECT_EQ(test_support::read_file(save_path(0)), damaged);
}

TEST_F(Save_Slots, ASlotIsChosenWithTheMouseOrTheController)
{
	auto *slots = open_slots(true, 0);
	click(middle_of(slots->get_slot(2)));
	EXPECT_EQ(slots->get_selected_number(), 2);
	ASSERT_NE(top<Multiple_Choice_GUI>(), nullptr);
	key(globals->key_back);

	EXPECT_EQ(slots->gui->get_focus(), slots->get_slot(2)) << "the click moved the focus";
	button(SDL_CONTROLLER_BUTTON_DPAD_UP);
	EXPECT_EQ(slots->gui->get_focus(), slots->get_slot(1));
	button(globals->joy_action);
	EXPECT_EQ(slots->get_selected_number(), 1);
	ASSERT_NE(top<Multiple_Choice_GUI>(), nullptr);
	button(globals->joy_back);
	EXPECT_EQ(top<Save_Slot_GUI>(), slots);
	button(globals->joy_back);
	EXPECT_NE(top<Title_GUI>(), nullptr);
}
