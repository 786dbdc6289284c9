// Glimmerfall's settings and score files: what the readers make of real, hand-edited and damaged
// files, what the writers write, and how a new score enters the table.
#include "shooter/files.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

using namespace glimmerfall;
using test_support::read_file;
using test_support::Temp_Dir;
using test_support::write_file;

namespace {

std::vector<std::pair<std::string, int>> entries(const Score_Table &t)
{
	std::vector<std::pair<std::string, int>> out;
	for (const Score &s : t) {
		out.emplace_back(s.name, s.score);
	}
	return out;
}

} // namespace

TEST(Glimmerfall_Files, SettingsLinesAreReadByExactKeyTheLastOneWinning)
{
	struct Case {
		const char *text;
		double music, sfx;
		bool fullscreen, rumble;
	};
	const Case cases[] = {
		{"music=0\nmusic=1\n", 1, 1, false, true},
		{"Music=0\nmusic0=0\n", 1, 1, false, true},
		{"music=0\r\nsfx=0\r\nfullscreen=1\r\nrumble=0\r\n", 0, 0, true, false}, // CRLF
		{"music=0\n\nsfx=0\n", 0, 1, false, true},                                  // a blank line ends it
		{"fullscreen=7\nrumble\nsfx=junk\n", 1, 0, true, false},                    // no digits read as 0
		{"colour=3\nfullscreen=1", 1, 1, true, true},                               // no final line feed
	};
	for (const Case &c : cases) {
		Settings s;
		parse_settings(c.text, s);
		EXPECT_EQ(s.music_volume, c.music) << c.text;
		EXPECT_EQ(s.sfx_volume, c.sfx) << c.text;
		EXPECT_EQ(s.fullscreen, c.fullscreen) << c.text;
		EXPECT_EQ(s.rumble, c.rumble) << c.text;
	}
}

TEST(Glimmerfall_Files, SettingsAreWrittenAsFourLinesWithTheWindowsState)
{
	Settings s;
	s.music_volume = 0.5; // anything but 0 is on
	s.sfx_volume = 0;
	s.fullscreen = false;
	s.rumble = true;
	EXPECT_EQ(settings_text(s, true), "music=1\nsfx=0\nfullscreen=1\nrumble=1\n");
}

TEST(Glimmerfall_Files, ScoreLinesFillTheTableInOrderAndAreSortedAfterwards)
{
	Score_Table t = default_scores();
	EXPECT_TRUE(parse_scores("ABCDEF=123\r\nXY=130000\n", t));
	EXPECT_EQ(entries(t), (std::vector<std::pair<std::string, int>>{
							  {"ABC", 123}, {"XYA", 130000}, {"AAA", 150000}, {"AAA", 175000}, {"AAA", 200000}}));

	// A hand-edited file out of order: the lowest still comes first, so the game-over gate and the
	// table read it right.
	t = default_scores();
	parse_scores("TOP=900\nLOW=5\nMID=50\nBIG=1000\nONE=1\nSIX=6\n", t);
	EXPECT_EQ(entries(t), (std::vector<std::pair<std::string, int>>{
							  {"ONE", 1}, {"LOW", 5}, {"MID", 50}, {"TOP", 900}, {"BIG", 1000}}));

	t = default_scores();
	EXPECT_FALSE(parse_scores("", t));
	EXPECT_EQ(entries(t), entries(default_scores()));
}

TEST(Glimmerfall_Files, NamesAreReadAsTheInitialsScreenMakesThem)
{
	struct Case {
		const char *key, *initials;
	};
	const Case cases[] = {
		{"Z09", "Z09"},
		{"ABCDEF", "ABC"},
		{"XY", "XYA"},           // short names are filled up
		{"", "AAA"},
		{"ab1", "AA1"},          // only capitals and digits
		{"|FF", "AFF"},          // no colour code reaches the drawing
		{"A\\B", "AAB"},       // a backslash is one character like any other
		{"\x01\x7f\t", "AAA"}, // control bytes are never written back
		{"\xc3\x84\xc3\x96Z", "AAZ"}, // two-byte characters count once and are never cut in two
		{"\xe2\x82\xacQQQ", "AQQ"},
		{"\xc3", "AAA"},        // a sequence cut short
		{"\xc3" "B", "ABA"},
		{"\xff\xfe" "B", "AAB"},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(initials_from(c.key), c.initials) << c.key;
	}
}

TEST(Glimmerfall_Files, ScoresOutOfRangeAreClampedAndKeepTheirLine)
{
	struct Case {
		const char *text;
		std::string name;
		int score;
	};
	const Case cases[] = {
		{"AB\\=50\n", "ABA", 50},             // a name ending in a backslash keeps its score
		{"NEG=-5\n", "NEG", 0},                 // no negative scores
		{"BIG=2147483647\n", "BIG", 2147483647},
		{"TOP=2147483648\n", "TOP", 2147483647}, // beyond an int: the highest, never a wrap
		{"LOW=-2147483649\n", "LOW", 0},         // below an int: not the top of the table
		{"HUG=99999999999999999999999\n", "HUG", 2147483647},
		{"PAD=  +42xyz\r\n", "PAD", 42},        // atoi's reading otherwise
		{"TWO=7=9\n", "TWO", 7},
	};
	for (const Case &c : cases) {
		Score_Table t = default_scores();
		ASSERT_TRUE(parse_scores(c.text, t)) << c.text;
		const auto found = std::find_if(t.begin(), t.end(), [&](const Score &s) { return s.name == c.name; });
		ASSERT_NE(found, t.end()) << c.text;
		EXPECT_EQ(found->score, c.score) << c.text;
	}
}

TEST(Glimmerfall_Files, AFileWithoutOneValidLineIsDamaged)
{
	// No line with a key, '=' and digits: the table stays as it was.
	for (const char *damaged : {"garbage\n", "\n\nAAA=1\n", "=5\nX=\nY=z\n", "\x89PNG\r\n\x1a\n\0\0", "   "}) {
		Score_Table t = default_scores();
		EXPECT_FALSE(parse_scores(damaged, t)) << damaged;
		EXPECT_EQ(entries(t), entries(default_scores())) << damaged;
	}
	// One valid line is enough: the others fill their entries as lines without a value do.
	Score_Table t = default_scores();
	EXPECT_TRUE(parse_scores("JUNK\nOK=5\n", t));
	EXPECT_EQ(t[0].name, "JUN");
	EXPECT_EQ(t[0].score, 0);
	EXPECT_EQ(t[1].name, "OKA");
	EXPECT_EQ(t[1].score, 5);
}

TEST(Glimmerfall_Files, SettingsBeyondTheRangeOfAnIntKeepTheirValue)
{
	Settings s;
	s.music_volume = 0;
	parse_settings("rumble=4294967296\nmusic=99999999999\nsfx=-2147483649\nfullscreen=2147483647\n", s);
	EXPECT_TRUE(s.rumble);
	EXPECT_EQ(s.music_volume, 0);
	EXPECT_EQ(s.sfx_volume, 1);
	EXPECT_TRUE(s.fullscreen);
	parse_settings("rumble=-2147483648\n", s);
	EXPECT_TRUE(s.rumble);
	parse_settings("rumble=0000000000000000000000000\n", s);
	EXPECT_FALSE(s.rumble);
}

TEST(Glimmerfall_Files, ADamagedScoreFileIsKeptAsideAndEarlierCopiesStay)
{
	Temp_Dir dir;
	write_file(dir.path() / "scores.txt", "first garbage\n");
	Score_Table t = default_scores();
	t[4].score = 7; // what the table held stays
	load_scores(dir.str(), t);
	EXPECT_EQ(t[4].score, 7);
	EXPECT_FALSE(std::filesystem::exists(dir.path() / "scores.txt"));
	EXPECT_EQ(read_file(dir.path() / "scores.txt.bad"), "first garbage\n");

	write_file(dir.path() / "scores.txt", "second garbage\n");
	load_scores(dir.str(), t);
	write_file(dir.path() / "scores.txt", "third garbage\n");
	load_scores(dir.str(), t);
	EXPECT_EQ(read_file(dir.path() / "scores.txt.bad"), "first garbage\n");
	EXPECT_EQ(read_file(dir.path() / "scores.txt.1.bad"), "second garbage\n");
	EXPECT_EQ(read_file(dir.path() / "scores.txt.2.bad"), "third garbage\n");

	// A file with a valid line stays where it is.
	write_file(dir.path() / "scores.txt", "GUD=5\n");
	load_scores(dir.str(), t);
	EXPECT_EQ(read_file(dir.path() / "scores.txt"), "GUD=5\n");
	EXPECT_FALSE(std::filesystem::exists(dir.path() / "scores.txt.3.bad"));
}

TEST(Glimmerfall_Files, ANewScoreReplacesTheLowestAndStandsAfterEqualOlderOnes)
{
	Score_Table t = default_scores();
	record_score(t, "NEW", 150000);
	EXPECT_EQ(entries(t), (std::vector<std::pair<std::string, int>>{
							  {"AAA", 125000}, {"AAA", 150000}, {"NEW", 150000}, {"AAA", 175000}, {"AAA", 200000}}));

	// Equal to the lowest: the old lowest, which stands first, goes.
	t = default_scores();
	t[0].name = "OLD";
	record_score(t, "EQL", 100000);
	EXPECT_EQ(t[0].name, "EQL");
	EXPECT_EQ(t.size(), 5u);
}

TEST(Glimmerfall_Files, BothFilesRoundTripThroughTheFolderAndMissingFilesChangeNothing)
{
	Temp_Dir dir;
	Settings s;
	s.music_volume = 0;
	s.rumble = false;
	Score_Table t = default_scores();
	load_settings(dir.str(), s); // nothing there yet
	load_scores(dir.str(), t);
	EXPECT_EQ(s.music_volume, 0);
	EXPECT_EQ(entries(t), entries(default_scores()));

	save_settings(dir.str(), s, false);
	record_score(t, "ZED", 300000);
	save_scores(dir.str(), t);
	EXPECT_EQ(read_file(dir.path() / "config.txt"), "music=0\nsfx=1\nfullscreen=0\nrumble=0\n");
	EXPECT_EQ(read_file(dir.path() / "scores.txt"),
		"AAA=125000\nAAA=150000\nAAA=175000\nAAA=200000\nZED=300000\n");
	EXPECT_FALSE(std::filesystem::exists(dir.path() / "scores.txt.new"));

	Settings back;
	Score_Table back_table = default_scores();
	load_settings(dir.str(), back);
	load_scores(dir.str(), back_table);
	EXPECT_EQ(back.music_volume, 0);
	EXPECT_FALSE(back.rumble);
	EXPECT_EQ(entries(back_table), entries(t));

	// An empty file is a missing one.
	write_file(dir.path() / "config.txt", "");
	Settings untouched;
	untouched.sfx_volume = 0;
	load_settings(dir.str(), untouched);
	EXPECT_EQ(untouched.sfx_volume, 0);
}

TEST(Glimmerfall_Files, AFailedWriteIsLoggedAndLeavesTheOldFileWhole)
{
	Temp_Dir dir;
	write_file(dir.path() / "scores.txt", "OLD=1\n");
	// No file beside scores.txt can be made in a folder that is not there, and one beyond the
	// process's file-size limit can't be written: both are logged, not thrown.
	save_scores((dir.path() / "nowhere").string(), default_scores());
	rlimit saved{}, small{};
	getrlimit(RLIMIT_FSIZE, &saved);
	small = saved;
	small.rlim_cur = 4;
	signal(SIGXFSZ, SIG_IGN);
	setrlimit(RLIMIT_FSIZE, &small);
	save_scores(dir.str(), default_scores());
	setrlimit(RLIMIT_FSIZE, &saved);
	EXPECT_EQ(read_file(dir.path() / "scores.txt"), "OLD=1\n");
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "nothing left behind";
}
