// The settings file survives a crash at any moment: a child process writes the settings in a loop
// with the real writer, a changed window width each time, and is killed at a random moment, round
// after round. After every kill "config.json" must read back whole with a width at least the one
// seen before; the next write by a living program removes the temporary files the killed writers
// left beside it.
#include "rpg/shell/settings.h"

#include "core/error.h"
#include "core/json.h"
#include "plinth/plinth.h"

#include "support/kill_test.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

using namespace bramblet;

namespace {

// The width in the settings file; fails the test for a file that does not read back whole.
int saved_width(const std::filesystem::path &path)
{
	try {
		zin::util::JSON json(path.string(), true);
		zin::util::JSON::Node *width = json.get_root() ? json.get_root()->find("gfx>screen_w") : nullptr;
		EXPECT_NE(width, nullptr) << test_support::read_file(path).substr(0, 200);
		EXPECT_NE(json.get_root()->find("future>padding"), nullptr) << "keys the program does not know stay";
		return width ? width->as_int() : -1;
	}
	catch (zin::util::Error &e) {
		ADD_FAILURE() << path << " is damaged: " << e.error_message;
		return -1;
	}
}

// Writes the settings with widths from `first` on, telling `progress` after each write.
[[noreturn]] void write_forever(int first, int progress)
{
	for (int n = first;; n++) {
		screen_w = n;
		save_settings();
		test_support::round_done(progress);
	}
}

} // namespace

TEST(Settings_Kill, TheFileReadsBackWholeAfterAKillAtAnyMoment)
{
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home("XDG_DATA_HOME", home.str());
	zin::plinth::organisation_name = "Corvane";
	zin::plinth::game_name = "Bramblet";
	const std::filesystem::path file = home.path() / "Corvane" / "Bramblet" / "config.json";
	// Enough text that writing it takes a while.
	test_support::write_file(file, "{\"future\": {\"padding\": \"" + std::string(200000, 'x') + "\"}}");
	free_settings();
	ASSERT_TRUE(load_settings());
	std::mt19937 random(std::random_device{}());

	const int rounds = 60;
	int before = -1;
	int next = 1;
	for (int round = 0; round < rounds; round++) {
		const bool wrote = test_support::kill_at_a_random_moment(random, [next](int progress) { write_forever(next, progress); });
		ASSERT_TRUE(wrote) << "round " << round << ": the child ended before it wrote";

		const int now = saved_width(file);
		EXPECT_GE(now, std::max(before, next)) << "round " << round << ": the first write of the round is kept";
		if (testing::Test::HasFailure()) {
			break;
		}
		before = now;
		next = now + 1;
	}

	screen_w = 7;
	ASSERT_TRUE(save_settings());
	std::vector<std::string> left;
	for (const auto &entry : std::filesystem::directory_iterator(file.parent_path())) {
		left.push_back(entry.path().filename().string());
	}
	EXPECT_EQ(left, std::vector<std::string>{"config.json"}) << "no temporary file of a killed writer stays";
	EXPECT_EQ(saved_width(file), 7);
	free_settings();
}
