// Per-user folders, standard folders, listings, file dates, opening documents, the user's
// language and the achievement stand-ins, each in a throw-away home folder.
#include "core/crashdump.h"
#include "core/platform.h"
#include "core/plinth_state.h"
#include "core/util_start.h"

#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

using namespace zin;
namespace fs = std::filesystem;
using test_support::Scoped_Env;

namespace {

class Folders : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		plinth::organisation_name = "Corvane";
		plinth::game_name = "Bramblet";
		fs::create_directories(home());
	}
	void TearDown() override
	{
		util::internal::clear_appdata_override();
	}
	fs::path home() const { return dir.path() / "home"; }
	fs::path data() const { return dir.path() / "data"; }

	test_support::Temp_Dir dir;
	Scoped_Env home_env{"HOME", (dir.path() / "home").string()};
	Scoped_Env data_env{"XDG_DATA_HOME", (dir.path() / "data").string()};
	Scoped_Env config_env{"XDG_CONFIG_HOME", std::nullopt};
};

} // namespace

TEST_F(Folders, AppdataDirIsBuiltFromTheNamesAndCreated)
{
	struct Case {
		const char *org, *game;
		std::string expected;
	} cases[] = {
		{"Corvane", "Bramblet", "/Corvane/Bramblet"},
		{"", "Bramblet", "/Bramblet"},
		{"Corvane", "", "/Corvane/Corvane Plinth"},
	};
	for (auto &c : cases) {
		plinth::organisation_name = c.org;
		plinth::game_name = c.game;
		std::string path = util::get_appdata_dir();
		EXPECT_EQ(path, data().string() + c.expected);
		EXPECT_TRUE(fs::is_directory(path)) << path;
	}
	EXPECT_EQ(util::internal::appdata_dir(false), data().string() + "/Corvane/Corvane Plinth");
}

TEST_F(Folders, AppdataBaseFallsBackToHomeAndNeverToTheRoot)
{
	struct Case {
		std::optional<std::string> xdg_data, home;
		std::string base; // "" for the working directory
	} cases[] = {
		{std::nullopt, (dir.path() / "home").string(), (dir.path() / "home/.local/share").string()},
		{"", (dir.path() / "home").string(), (dir.path() / "home/.local/share").string()},
		{"relative/data", (dir.path() / "home").string(), (dir.path() / "home/.local/share").string()},
		{std::nullopt, std::nullopt, ""},
		{"", "", ""},
	};
	fs::path work = dir.path() / "work";
	fs::create_directories(work);
	test_support::Scoped_Cwd cwd(work);
	for (auto &c : cases) {
		Scoped_Env xdg("XDG_DATA_HOME", c.xdg_data);
		Scoped_Env home_var("HOME", c.home);
		std::string base = c.base.empty() ? fs::current_path().string() : c.base;
		std::string path = util::get_appdata_dir();
		EXPECT_EQ(path, base + "/Corvane/Bramblet");
		EXPECT_TRUE(fs::is_directory(path)) << path;
	}
	EXPECT_FALSE(fs::exists("/Corvane"));
}

TEST_F(Folders, OverrideIsAnsweredUnchangedUntilCleared)
{
	std::string folder = (dir.path() / "custom/deeper/").string();
	util::set_appdata_dir(folder, true);
	EXPECT_TRUE(fs::is_directory(dir.path() / "custom/deeper"));
	EXPECT_EQ(util::get_appdata_dir(), folder);
	EXPECT_EQ(util::internal::crashdump_path(), folder + "/crashdump.dmp");

	std::string uncreated = (dir.path() / "other/leaf").string();
	util::set_appdata_dir(uncreated, false);
	EXPECT_EQ(util::get_appdata_dir(), uncreated);
	EXPECT_FALSE(fs::exists(dir.path() / "other"));

	util::set_appdata_dir(uncreated, true); // the last component is made only after a slash
	EXPECT_TRUE(fs::is_directory(dir.path() / "other"));
	EXPECT_FALSE(fs::exists(uncreated));

	// The next engine start forgets the override.
	util::basic_start();
	util::static_end();
	EXPECT_EQ(util::get_appdata_dir(), data().string() + "/Corvane/Bramblet");
}

TEST_F(Folders, StandardPaths)
{
	struct Case {
		int kind;
		std::string expected;
	} cases[] = {
		{util::PATH_DOCUMENTS, (home() / "Documents").string()},
		{util::PATH_APPDATA, data().string()},
		{util::PATH_PROFILE, home().string()},
		{util::PATH_SAVED_GAMES, (data() / "saved-games").string()},
		{0, ""},
		{7, ""},
	};
	for (auto &c : cases) {
		EXPECT_EQ(util::get_standard_path(util::Path_Type(c.kind), false), c.expected) << c.kind;
	}
	EXPECT_FALSE(fs::exists(data()));
	EXPECT_EQ(util::get_standard_path(util::PATH_SAVED_GAMES, true), (data() / "saved-games").string());
	EXPECT_TRUE(fs::is_directory(data() / "saved-games")); // parents made too

	Scoped_Env no_home("HOME", std::nullopt);
	Scoped_Env no_data("XDG_DATA_HOME", std::nullopt);
	for (int kind = 1; kind <= 4; kind++) {
		EXPECT_EQ(util::get_standard_path(util::Path_Type(kind), true), "") << kind;
	}
}

TEST_F(Folders, DocumentsFromTheUserDirsFile)
{
	fs::path config = dir.path() / "config";
	fs::create_directories(config);
	Scoped_Env config_var("XDG_CONFIG_HOME", config.string());
	struct Case {
		std::string file;
		std::string expected;
	} cases[] = {
		{"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n", (home() / "Papers").string()},
		{"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
		{"XDG_DOCUMENTS_DIR=\"relative\"\n", (home() / "Documents").string()},
		{"", (home() / "Documents").string()},
	};
	for (auto &c : cases) {
		test_support::write_file(config / "user-dirs.dirs", c.file);
		EXPECT_EQ(util::get_standard_path(util::PATH_DOCUMENTS, false), c.expected) << c.file;
	}
}

TEST_F(Folders, MkdirAnswersZeroOnceThenMinusOne)
{
	std::string path = (dir.path() / "made").string();
	EXPECT_EQ(util::mkdir(path), 0);
	EXPECT_EQ(util::mkdir(path), -1);
	EXPECT_EQ(util::mkdir((dir.path() / "missing/child").string()), -1);
}

TEST_F(Folders, ListDirectoryMatchesThePattern)
{
	fs::path folder = dir.path() / "list";
	fs::create_directories(folder / "sub.txt.d");
	for (const char *name : {"a.txt", "b.txt", "c.png", "A.TXT"}) {
		test_support::write_file(folder / name, "x");
	}
	auto list = [](const std::string &pattern) {
		std::set<std::string> names;
		util::List_Directory listing(pattern);
		for (std::string name = listing.next(); !name.empty(); name = listing.next()) {
			names.insert(name);
		}
		EXPECT_EQ(listing.next(), "") << "the listing stays over";
		return names;
	};
	std::string base = folder.string();
	EXPECT_EQ(list(base + "/*.txt"), (std::set<std::string>{"a.txt", "b.txt"}));
	EXPECT_EQ(list(base + "/*"), (std::set<std::string>{".", "..", "a.txt", "b.txt", "c.png", "A.TXT", "sub.txt.d"}));
	EXPECT_EQ(list(base + "/*.wav"), std::set<std::string>{});
	EXPECT_EQ(list(base + "/missing/*"), std::set<std::string>{});
	test_support::Scoped_Cwd cwd(folder);
	EXPECT_EQ(list("c.*"), std::set<std::string>{"c.png"});
}

TEST_F(Folders, FileDate)
{
	std::time_t before = std::time(nullptr);
	fs::path file = dir.path() / "dated";
	test_support::write_file(file, "x");
	int64_t date = util::file_date(file.string());
	EXPECT_GE(date, int64_t(before) - 2);
	EXPECT_LE(date, int64_t(std::time(nullptr)) + 2);
	EXPECT_EQ(util::file_date((dir.path() / "absent").string()), -1);
}

TEST(Language, FromLocaleNames)
{
	struct Case {
		const char *locale, *expected;
	} cases[] = {
		{"de_DE.UTF-8", "german"}, {"de_AT", "german"}, {"el_GR.UTF-8", "greek"}, {"es_MX.UTF-8", "spanish"},
		{"fr_CA.UTF-8", "french"}, {"fr_FR@euro", "french"}, {"ko_KR.UTF-8", "korean"}, {"nl_BE", "dutch"},
		{"pl_PL.UTF-8", "polish"}, {"pt_BR.UTF-8", "brazilian"}, {"pt_PT.UTF-8", "portuguese"},
		{"pt", "portuguese"}, {"ru_RU.UTF-8", "russian"}, {"it_IT.UTF-8", "english"}, {"en_GB.UTF-8", "english"},
		{"C", "english"}, {"C.UTF-8", "english"}, {"POSIX", "english"}, {"", "english"},
	};
	for (auto &c : cases) {
		EXPECT_EQ(util::internal::language_from_locale(c.locale), c.expected) << c.locale;
	}
}

TEST(Language, FromLocaleIds)
{
	struct Case {
		uint32_t lcid;
		const char *expected;
	} cases[] = {
		{0x0407, "german"}, {0x1407, "german"}, {0x0408, "greek"}, {0x040A, "spanish"}, {0x500A, "spanish"},
		{0x040C, "french"}, {0x140C, "french"}, {0x0412, "korean"}, {0x0813, "dutch"}, {0x0415, "polish"},
		{0x0416, "brazilian"}, {0x0419, "russian"}, {0x0816, "portuguese"}, {0x0409, "english"},
		{0x0410, "english"}, {0x540A, "english"}, {0, "english"},
	};
	for (auto &c : cases) {
		EXPECT_EQ(util::internal::language_from_lcid(c.lcid), c.expected) << std::hex << c.lcid;
	}
}

TEST(Language, FirstSetLocaleVariableWins)
{
	struct Case {
		std::optional<std::string> lc_all, lc_messages, lang;
		const char *expected;
	} cases[] = {
		{"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "german"},
		{"", "fr_FR.UTF-8", "ru_RU.UTF-8", "french"},
		{std::nullopt, std::nullopt, "ru_RU.UTF-8", "russian"},
		{std::nullopt, std::nullopt, std::nullopt, "english"},
	};
	for (auto &c : cases) {
		Scoped_Env a("LC_ALL", c.lc_all), m("LC_MESSAGES", c.lc_messages), l("LANG", c.lang);
		EXPECT_EQ(util::get_system_language(), c.expected);
	}
}

TEST(System, AchievementsAnswerFalse)
{
	int id = 5;
	EXPECT_FALSE(util::achieve(&id));
	EXPECT_FALSE(util::achieve(nullptr));
	EXPECT_FALSE(util::show_achievements());
	EXPECT_EQ(id, 5);
}

TEST(System, OpenWithSystemPassesTheNameAsOneArgumentWithoutAShell)
{
	test_support::Temp_Dir dir;
	fs::path out = dir.path() / "calls.txt";
	// A stand-in opener that records each argument it was given on a line of its own.
	test_support::write_file(dir.path() / "xdg-open",
		"#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$ZIN_TEST_OUT\"; done\n");
	fs::permissions(dir.path() / "xdg-open", fs::perms::owner_all);
	Scoped_Env path("PATH", dir.path().string() + ":/usr/bin:/bin");
	Scoped_Env target("ZIN_TEST_OUT", out.string());
	bool hook_called = false;
	static bool *hook_flag = nullptr;
	hook_flag = &hook_called;
	util::internal::before_open_with_system = [] { *hook_flag = true; };

	{
		Scoped_Env off("ZIN_NO_OPEN", "1");
		util::open_with_system("ignored.html");
	}
	EXPECT_FALSE(hook_called);
	Scoped_Env on("ZIN_NO_OPEN", std::nullopt);
	std::string tricky = "notes $(touch " + (dir.path() / "pwned").string() + "); x.html";
	util::open_with_system(tricky);
	util::open_with_system("-v");
	util::internal::before_open_with_system = nullptr;
	EXPECT_TRUE(hook_called);

	// The opener runs detached; give it a moment to finish writing.
	std::string text;
	for (int i = 0; i < 500 && std::count(text.begin(), text.end(), '\n') < 2; i++) {
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
		text = test_support::read_file(out);
	}
	EXPECT_NE(text.find("[" + tricky + "]\n"), std::string::npos) << text;
	EXPECT_NE(text.find("[./-v]\n"), std::string::npos) << text;
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
	EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}
