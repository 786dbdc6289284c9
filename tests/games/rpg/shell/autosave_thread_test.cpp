// The autosave thread with a stand-in writer, in a temporary save folder: the five-place rotation
// after 0 to 6 earlier autosaves and over gaps, a request with no slot, requests in a row, the end
// of an idle thread, and writers that fail or throw, which must leave every earlier autosave as it
// was and still release the requester. The test script runs it under ThreadSanitizer (the writer
// runs on the autosave thread and hands its results to the test's thread), where a race fails it.
#include "rpg/shell/autosave.h"
#include "rpg/shell/save_files.h"

#include "core/error.h"
#include "plinth/plinth.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace bramblet;
namespace fs = std::filesystem;

namespace {

class Autosaves : public testing::Test {
protected:
	void SetUp() override { zin::plinth::game_name = "Bramblet"; }

	// The text of each place of `slot`, newest first; nullopt for an empty place.
	std::vector<std::optional<std::string>> places(int slot = 0) const
	{
		std::vector<std::optional<std::string>> found;
		for (int i = 0; i < 5; i++) {
			const std::string name = save_filename(i, autosave_prefix(slot));
			found.push_back(fs::exists(name) ? std::optional(test_support::read_file(name)) : std::nullopt);
		}
		return found;
	}

	// Every file of the save folder, by name.
	std::vector<std::string> folder() const
	{
		std::vector<std::string> names;
		for (const auto &entry : fs::directory_iterator(save_dir())) {
			names.push_back(entry.path().filename().string());
		}
		std::sort(names.begin(), names.end());
		return names;
	}

	void put(int place, const std::string &text) const
	{
		test_support::write_file(save_filename(place, autosave_prefix(0)), text);
	}

	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home{"XDG_DATA_HOME", home.str()};
};

// A job for slot `slot` whose writer writes "save 1", "save 2" and so on, counting its calls.
Autosave_Job numbered_saves(int slot, int &calls)
{
	return {[slot] { return slot; }, [&calls](const std::string &path) {
				test_support::write_file(path, "save " + std::to_string(++calls));
				return true;
			}};
}

using Places = std::vector<std::optional<std::string>>;

} // namespace

TEST_F(Autosaves, RotationAfterZeroToSixEarlierAutosaves)
{
	const Places table[] = {
		{"save 1", {}, {}, {}, {}},
		{"save 2", "save 1", {}, {}, {}},
		{"save 3", "save 2", "save 1", {}, {}},
		{"save 4", "save 3", "save 2", "save 1", {}},
		{"save 5", "save 4", "save 3", "save 2", "save 1"},
		{"save 6", "save 5", "save 4", "save 3", "save 2"},
		{"save 7", "save 6", "save 5", "save 4", "save 3"},
	};
	int calls = 0;
	Autosave_Thread thread(numbered_saves(0, calls));
	for (int earlier = 0; earlier <= 6; earlier++) {
		// Older times on the earlier files, so the new time shows.
		for (int i = 0; i < 5; i++) {
			const std::string name = save_filename(i, autosave_prefix(0));
			if (fs::exists(name)) {
				fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(48));
			}
		}
		const auto before = fs::file_time_type::clock::now() - std::chrono::seconds(2);
		EXPECT_TRUE(thread.request()) << earlier;
		EXPECT_EQ(places(), table[earlier]) << earlier << " earlier autosaves";
		for (int i = 0; i < 5; i++) {
			const std::string name = save_filename(i, autosave_prefix(0));
			if (fs::exists(name)) {
				EXPECT_GT(fs::last_write_time(name), before) << "every autosave of the slot gets the current time";
			}
		}
	}
	EXPECT_EQ(calls, 7);
	const std::vector<std::string> five{"auto1-1.dat", "auto1-2.dat", "auto1-3.dat", "auto1-4.dat", "auto1-5.dat"};
	EXPECT_EQ(folder(), five)
		<< "nothing but the five autosaves is left";
}

TEST_F(Autosaves, EachPlaceTakesWhatTheNewerOneHeldGapsIncluded)
{
	put(0, "a");
	put(1, "b");
	put(4, "e");
	int calls = 0;
	Autosave_Thread thread(numbered_saves(0, calls));
	ASSERT_TRUE(thread.request());
	EXPECT_EQ(places(), (Places{"save 1", "a", "b", {}, {}})) << "the oldest drops out even behind a gap";
	// Another slot's autosaves are not touched, and its own go to its own names.
	Autosave_Thread other(numbered_saves(2, calls));
	ASSERT_TRUE(other.request());
	EXPECT_EQ(places(2), (Places{"save 2", {}, {}, {}, {}}));
	EXPECT_EQ(places(), (Places{"save 1", "a", "b", {}, {}}));
}

TEST_F(Autosaves, AfterACrashBetweenTheMovesTheNextAutosaveGoesOn)
{
	// What a crash leaves after the first move: one save in two places (two names of one file),
	// the new one beside them, and a link name.
	put(0, "a");
	fs::create_hard_link(save_filename(0, autosave_prefix(0)), save_filename(1, autosave_prefix(0)));
	test_support::write_file(save_dir() + "/auto1-new.dat", "never placed");
	test_support::write_file(save_filename(1, autosave_prefix(0)) + ".link", "stale");
	int calls = 0;
	Autosave_Thread thread(numbered_saves(0, calls));
	ASSERT_TRUE(thread.request());
	EXPECT_EQ(places(), (Places{"save 1", "a", "a", {}, {}}));
	ASSERT_TRUE(thread.request());
	EXPECT_EQ(places(), (Places{"save 2", "save 1", "a", "a", {}}));
	EXPECT_EQ(folder().size(), 4u) << "nothing but the autosaves is left";
}

TEST_F(Autosaves, NoSlotReleasesTheRequestAndTouchesNothing)
{
	put(0, "a");
	int calls = 0;
	Autosave_Thread thread(numbered_saves(-1, calls));
	EXPECT_FALSE(thread.request());
	EXPECT_FALSE(thread.request());
	EXPECT_EQ(calls, 0);
	EXPECT_EQ(folder(), (std::vector<std::string>{"auto1-1.dat"}));
	EXPECT_EQ(places()[0], "a");
}

TEST_F(Autosaves, TwoRequestsInARowAreHandledOneAfterTheOther)
{
	int calls = 0;
	Autosave_Thread thread(numbered_saves(1, calls));
	EXPECT_TRUE(thread.request());
	EXPECT_TRUE(thread.request());
	EXPECT_EQ(calls, 2);
	EXPECT_EQ(places(1), (Places{"save 2", "save 1", {}, {}, {}}));
}

TEST_F(Autosaves, AnIdleThreadEndsAtOnceAndLaterRequestsAnswerAtOnce)
{
	int calls = 0;
	for (int round = 0; round < 50; round++) {
		// Ends whether it ever ran a request or not: a lost wake-up would hang here.
		Autosave_Thread thread(numbered_saves(0, calls));
		if (round % 2) {
			thread.request();
		}
		thread.end();
		EXPECT_FALSE(thread.request());
		thread.end();
	}
	EXPECT_EQ(calls, 25);
	// The destructor ends a thread that was never ended.
	{
		Autosave_Thread thread(numbered_saves(0, calls));
	}
}

TEST_F(Autosaves, AFailingWriterLeavesEveryEarlierAutosave)
{
	const Places earlier{"a", "b", "c", "d", "e"};
	for (int i = 0; i < 5; i++) {
		put(i, *earlier[size_t(i)]);
	}
	struct Case {
		const char *name;
		Autosave_Writer write;
	};
	const Case cases[] = {
		{"answers false", [](const std::string &) { return false; }},
		{"writes part and answers false",
			[](const std::string &path) {
				test_support::write_file(path, "half");
				return false;
			}},
		{"claims a file it never wrote", [](const std::string &) { return true; }},
		{"throws an engine error", [](const std::string &) -> bool { throw zin::util::LoadError("bad text"); }},
		{"throws a standard exception", [](const std::string &) -> bool { throw std::runtime_error("disk"); }},
		{"throws anything else", [](const std::string &) -> bool { throw 7; }},
	};
	for (const Case &c : cases) {
		Autosave_Thread thread({[] { return 0; }, c.write});
		for (int attempt = 0; attempt < 6; attempt++) {
			// Comes back every time: the failure is caught and reported on the thread.
			EXPECT_FALSE(thread.request()) << c.name;
		}
		EXPECT_EQ(places(), earlier) << c.name;
		EXPECT_EQ(folder().size(), 5u) << c.name << ": nothing half written is left";
	}
	// A working writer afterwards rotates as usual.
	int calls = 0;
	Autosave_Thread thread(numbered_saves(0, calls));
	EXPECT_TRUE(thread.request());
	EXPECT_EQ(places(), (Places{"save 1", "a", "b", "c", "d"}));
}

TEST_F(Autosaves, TheGamesThreadWithoutARunningGameWritesNothing)
{
	// No global object: no slot, so requests come straight back.
	start_autosave_thread();
	autosave(true);
	autosave(true);
	end_autosave_thread();
	autosave(true);
	EXPECT_TRUE(folder().empty());
}
