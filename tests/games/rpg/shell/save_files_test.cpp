// Save files: their names and folder, the play-time text, and what a slot shows of a file, over
// crafted files: missing, too short, truncated, not zlib, a stated length past the limit, no
// JSON, incomplete saves and a valid one.
#include "rpg/shell/area_names.h"
#include "rpg/shell/save_files.h"

#include "plinth/plinth.h"
#include "rpg_framework/save_container.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace bramblet;
using test_support::write_file;

// Checks save-file helpers against fixed tables and temporary directories. The name tests set the
// environment variables and game name before asking save_dir() for the folder, since its answer
// depends on them. The slot test builds its inputs with container() and le32(), damaging one good
// container in several ways, then writes them out and reads them back through read_save_info().
TEST(Play_Time, TextTable)
{
	// Seconds are dropped, not rounded, and the larger units appear only once reached: 3599 stays
	// "59m", 3600 becomes "1:00", and 90061 (a day, an hour, a minute and a second) becomes
	// "1:01:01".
	const std::pair<int, const char *> cases[] = {{0, "0m"}, {59, "0m"}, {60, "1m"}, {2700, "45m"}, {3599, "59m"},
		{3600, "1:00"}, {3 * 3600 + 7 * 60, "3:07"}, {86399, "23:59"}, {86400, "1:00:00"},
		{86400 + 2 * 3600 + 5 * 60, "1:02:05"}, {90061, "1:01:01"}, {10 * 86400 + 23 * 3600 + 59 * 60 + 59, "10:23:59"}};
	for (auto [seconds, text] : cases) {
		EXPECT_EQ(play_time_to_string(seconds), text) << seconds;
	}
}

TEST(Save_Names, SlotsAndAutosavesInTheGamesSaveFolder)
{
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home("XDG_DATA_HOME", home.str());
	zin::plinth::game_name = "Bramblet";
	const std::string dir = save_dir();
	EXPECT_EQ(dir.rfind(home.str(), 0), 0u) << dir;
	EXPECT_TRUE(std::filesystem::is_directory(dir));
	// Slots count from 0 but file names from 1, so slot 2 is save3; autosave prefixes shift the
	// same way.
	EXPECT_EQ(save_filename(2, "save"), dir + "/save3.dat");
	EXPECT_EQ(save_filename(0, "save"), dir + "/save1.dat");
	EXPECT_EQ(save_filename(4, autosave_prefix(0)), dir + "/auto1-5.dat");
	EXPECT_EQ(save_filename(0, autosave_prefix(2)), dir + "/auto3-1.dat");
}

TEST(Save_Names, NeverTheFileSystemRoot)
{
	// Should the folder come out relative, it is created in here and not in the directory the
	// tests were started from.
	test_support::Temp_Dir cwd;
	test_support::Scoped_Cwd in(cwd.path());
	test_support::Scoped_Env no_home("HOME", std::nullopt);
	test_support::Scoped_Env no_data_home("XDG_DATA_HOME", std::nullopt);
	zin::plinth::game_name = "Bramblet";
	const std::string dir = save_dir();
	EXPECT_NE(dir, "/Bramblet");
	EXPECT_NE(dir.rfind("/Bramblet", 0), 0u) << dir;
	EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;
}

TEST(Area_Names, FriendlyNameTexts)
{
	EXPECT_EQ(friendly_name_id("start"), 53);
	EXPECT_EQ(friendly_name_id("cave3_falls"), 503);
	EXPECT_EQ(friendly_name_id("cave3_5"), 494);
	EXPECT_EQ(friendly_name_id("end"), 548);
	EXPECT_EQ(friendly_name_id("Start"), 0);
	EXPECT_EQ(friendly_name_id(""), 0);
}

namespace {

// A helper that returns a value cannot use ASSERT_TRUE, so a failed packing marks the test as
// failed and still returns.
std::string container(const std::string &text)
{
	std::string bytes;
	EXPECT_TRUE(trestle::pack_savegame(text, bytes));
	return bytes;
}

// Least significant byte first on any host: 20 gives 14 00 00 00. Put before good.substr(4), it
// replaces the length and leaves the compressed data intact.
std::string le32(uint32_t n)
{
	return std::string{char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char(n >> 24)};
}

} // namespace

TEST(Save_Info, WhatASlotShowsOfEachKindOfFile)
{
	test_support::Temp_Dir dir;
	const std::string valid = "{\"game\": {\"version\": 3, \"play_time\": 3720}, \"players\": [], \"difficulty\": 2, "
							  "\"areas\": {\"cave1_3\": {}, \"start\": {}}}";
	const std::string good = container(valid);
	struct Case {
		const char *name;
		std::optional<std::string> bytes; // none: no file
		// The two flags are independent: bytes that cannot be decoded give exists and corrupt,
		// while readable JSON lacking a needed key gives corrupt without exists.
		bool exists, corrupt;
		std::string time, place;
	};
	const Case cases[] = {
		{"missing", std::nullopt, false, false, "text 515", ""},
		{"empty", std::string(), true, true, "text 516", ""},
		{"two bytes", std::string("\x10\x00", 2), true, true, "text 516", ""},
		{"length only", le32(100), true, true, "text 516", ""},
		{"truncated", good.substr(0, good.size() / 2), true, true, "text 516", ""},
		{"not zlib", le32(20) + "this is no zlib data", true, true, "text 516", ""},
		{"huge length", le32(0xfffffff0u) + good.substr(4), true, true, "text 516", ""},
		{"wrong length", le32(5) + good.substr(4), true, true, "text 516", ""},
		{"no JSON", container("this is not { json"), true, true, "text 516", ""},
		{"empty areas", container("{\"game\": {\"play_time\": 60}, \"difficulty\": 1, \"areas\": {}}"), false, true,
			"text 516", ""},
		{"no difficulty", container("{\"game\": {\"play_time\": 60}, \"areas\": {\"start\": {}}}"), false, true,
			"text 516", ""},
		{"no play time", container("{\"game\": {}, \"difficulty\": 1, \"areas\": {\"start\": {}}}"), false, true,
			"text 516", ""},
		{"valid", good, true, false, "1:02", "area cave1_3"},
	};
	// Echoing the id shows which text was asked for: 515 for a missing file, 516 for a corrupt
	// one.
	auto translate = [](int id) { return "text " + std::to_string(id); };
	auto place = [](const std::string &area) { return "area " + area; };
	for (const Case &c : cases) {
		const auto path = dir.path() / (std::string(c.name) + ".dat");
		if (c.bytes) {
			write_file(path, *c.bytes);
		}
		const Save_Info info = read_save_info(path.string(), translate, place);
		EXPECT_EQ(info.exists, c.exists) << c.name;
		EXPECT_EQ(info.corrupt, c.corrupt) << c.name;
		EXPECT_EQ(info.time, c.time) << c.name;
		EXPECT_EQ(info.place, c.place) << c.name;
		if (c.exists && !c.corrupt) {
			EXPECT_EQ(info.difficulty, 2);
		}
	}
}
