// Glimmerfall's settings and score files: what the readers make of real, hand-edited and damaged
// files, what the writers write, and how a new score enters the table.
#include "shooter/files.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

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
	parse_scores("ABCDEF=123\r\nXY=130000\n", t);
	EXPECT_EQ(entries(t), (std::vector<std::pair<std::string, int>>{
							  {"ABC", 123}, {"XY", 130000}, {"AAA", 150000}, {"AAA", 175000}, {"AAA", 200000}}));

	// A hand-edited file out of order: the lowest still comes first, so the game-over gate and the
	// table read it right.
	t = default_scores();
	parse_scores("TOP=900\nLOW=5\nMID=50\nBIG=1000\nONE=1\nSIX=6\n", t);
	EXPECT_EQ(entries(t), (std::vector<std::pair<std::string, int>>{
							  {"ONE", 1}, {"LOW", 5}, {"MID", 50}, {"TOP", 900}, {"BIG", 1000}}));

	t = default_scores();
	parse_scores("", t);
	EXPECT_EQ(entries(t), entries(default_scores()));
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
