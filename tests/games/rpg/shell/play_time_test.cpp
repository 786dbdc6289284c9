// Play time between the running game and its files: whole seconds counted once, the part of a
// second carried to the next count, and the manual save brought to the running game's play time
// after a battle even when an autosave moved the mark in between, but never for a game loaded
// from an autosave.
#include "rpg/shell/instance.h"
#include "rpg/shell/save_files.h"

#include "core/error.h"
#include "core/json.h"
#include "plinth/plinth.h"
#include "rpg_framework/save_container.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bramblet;

namespace {

std::unique_ptr<Globals::Instance> loaded_game(int play_time)
{
	const std::string text = "{\"game\": {\"version\": 3, \"play_time\": " + std::to_string(play_time) + "}}";
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	zin::util::JSON doc(stream);
	SDL_RWclose(stream);
	return std::make_unique<Globals::Instance>(doc.get_root());
}

int saved_play_time(const std::string &path)
{
	std::unique_ptr<zin::util::JSON> json(trestle::load_savegame(path));
	return json->get_root()->find("game")->find("play_time")->as_int();
}

} // namespace

TEST(Play_Time_Count, WholeSecondsCountAndTheRestWaitsForTheNextCount)
{
	auto game = loaded_game(100);
	game->play_time_start = 5000;
	EXPECT_EQ(count_play_time(*game, 6999), 1) << "1999 ms are one whole second";
	EXPECT_EQ(game->play_time, 101);
	EXPECT_EQ(game->play_time_start, 6000u) << "the 999 ms left over stay counted from the mark";
	EXPECT_EQ(count_play_time(*game, 7000), 1);
	EXPECT_EQ(game->play_time, 102);
	EXPECT_EQ(count_play_time(*game, 7999), 0);
	EXPECT_EQ(game->play_time, 102);
	// The game clock wraps around like the engine's.
	game->play_time_start = 0xffffff00u;
	EXPECT_EQ(count_play_time(*game, 0x00000400u), 1);
	EXPECT_EQ(game->play_time_start, 0xffffff00u + 1000u);
}

TEST(Play_Time_Count, TheManualSaveGetsEverySecondOnceWhateverMovedTheMark)
{
	test_support::Temp_Dir dir;
	const std::string path = (dir.path() / "save1.dat").string();
	auto game = loaded_game(600);
	game->play_time_start = 10000;
	ASSERT_TRUE(trestle::save("{\"game\": {\"play_time\": 600}, \"difficulty\": 1}", path));

	// An autosave counts 30 s into the running game only.
	count_play_time(*game, 40500);
	EXPECT_EQ(game->play_time, 630);
	// A battle ends 20 s later: the manual save holds all 50 s played since it was made.
	ASSERT_TRUE(add_play_time_to_save(*game, 60600, path));
	EXPECT_EQ(game->play_time, 650);
	EXPECT_EQ(saved_play_time(path), 650);
	// Another battle end right away adds nothing twice.
	ASSERT_TRUE(add_play_time_to_save(*game, 60700, path));
	EXPECT_EQ(saved_play_time(path), 650);

	std::unique_ptr<zin::util::JSON> json(trestle::load_savegame(path));
	EXPECT_EQ(json->get_root()->find("difficulty")->as_int(), 1) << "the rest of the save stays";
}

TEST(Play_Time_Count, AManualSaveThatCannotTakeIt)
{
	test_support::Temp_Dir dir;
	auto game = loaded_game(10);
	game->play_time_start = 0;
	EXPECT_FALSE(add_play_time_to_save(*game, 3000, (dir.path() / "none.dat").string()));
	EXPECT_EQ(game->play_time, 13) << "the running game keeps the seconds";

	const std::string no_time = (dir.path() / "no_time.dat").string();
	ASSERT_TRUE(trestle::save("{\"game\": {}}", no_time));
	EXPECT_FALSE(add_play_time_to_save(*game, 4000, no_time));

	const std::string damaged = (dir.path() / "damaged.dat").string();
	const std::string garbage("\x10\x00\x00\x00garbage", 11);
	test_support::write_file(damaged, garbage);
	EXPECT_THROW(add_play_time_to_save(*game, 5000, damaged), zin::util::LoadError);
	EXPECT_EQ(test_support::read_file(damaged), garbage) << "a damaged save is left as it is";
	EXPECT_EQ(game->play_time, 15);
}

// A game loaded from an autosave is another moment of play than the slot's manual save: the end
// of a battle leaves that file as it was, until the game is saved to it.
TEST(Play_Time_Count, AGameLoadedFromAnAutosaveLeavesTheManualSaveAlone)
{
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home("XDG_DATA_HOME", home.str());
	zin::plinth::game_name = "Bramblet";
	const std::string path = save_filename(1, "save");
	ASSERT_TRUE(trestle::save("{\"game\": {\"play_time\": 600}, \"difficulty\": 1}", path));
	const std::string before = test_support::read_file(path);

	auto game = loaded_game(900);
	game->play_time_start = 0;
	EXPECT_FALSE(save_play_time_to_slot(*game, 1, true, 60000));
	EXPECT_EQ(test_support::read_file(path), before);
	EXPECT_FALSE(save_play_time_to_slot(*game, -1, false, 60000)) << "no slot in use";
	EXPECT_EQ(test_support::read_file(path), before);

	// Saved to its slot since: the battle's time reaches the file.
	EXPECT_TRUE(save_play_time_to_slot(*game, 1, false, 60000));
	EXPECT_EQ(saved_play_time(path), 960);
}
