// Saves survive a crash at any moment: a child process writes numbered saves in a loop with the
// real writers (the autosave rotation over the save container, and the manual save) and is killed
// at a random moment, round after round. After every kill each save file must read back whole,
// the autosaves must still be the newest ones in order, and nothing that was on disk may be lost.
#include "rpg/shell/autosave.h"
#include "rpg/shell/save_files.h"

#include "core/error.h"
#include "plinth/plinth.h"
#include "rpg_framework/save_container.h"

#include "support/kill_test.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

using namespace bramblet;

namespace {

// A document with its number and enough text that writing it takes a while.
std::string document(int n)
{
	return "{\"n\": " + std::to_string(n) + ", \"padding\": \"" + std::string(4000, 'x') + "\"}";
}

// The number in the save at `path`; -1 when there is no file. Fails the test for a file that does
// not read back whole.
int saved_number(const std::string &path)
{
	if (!std::filesystem::exists(path)) {
		return -1;
	}
	try {
		std::unique_ptr<zin::util::JSON> json(trestle::load_savegame(path));
		zin::util::JSON::Node *n = json->get_root() ? json->get_root()->find("n") : nullptr;
		EXPECT_NE(n, nullptr) << path;
		return n ? n->as_int() : -1;
	}
	catch (zin::util::Error &e) {
		ADD_FAILURE() << path << " is damaged: " << e.error_message;
		return -1;
	}
}

// Saves numbered from `first` on, telling `progress` after each whole round of saving.
[[noreturn]] void save_forever(int first, int progress)
{
	for (int n = first;; n++) {
		const std::string text = document(n);
		write_autosave(0, [&text](const std::string &path) { return trestle::save(text, path); });
		trestle::save(text, save_filename(0, "save"));
		test_support::round_done(progress);
	}
}

} // namespace

TEST(Autosave_Kill, EverySaveReadsBackWholeAfterAKillAtAnyMoment)
{
	test_support::Temp_Dir home;
	test_support::Scoped_Env data_home("XDG_DATA_HOME", home.str());
	zin::plinth::game_name = "Bramblet";
	std::mt19937 random(std::random_device{}());

	const int rounds = 100;
	std::vector<int> before(5, -1);
	int next = 1;
	for (int round = 0; round < rounds; round++) {
		const bool saved = test_support::kill_at_a_random_moment(random, [next](int progress) { save_forever(next, progress); });
		ASSERT_TRUE(saved) << "round " << round << ": the child ended before it saved";

		std::vector<int> now(5);
		for (int i = 0; i < 5; i++) {
			now[size_t(i)] = saved_number(save_filename(i, autosave_prefix(0)));
		}
		const int manual = saved_number(save_filename(0, "save"));
		for (int i = 0; i < 5; i++) {
			// Each place holds its earlier save or a newer one, never nothing once it held one.
			EXPECT_GE(now[size_t(i)], before[size_t(i)]) << "round " << round << ", place " << i + 1;
			if (i > 0 && now[size_t(i)] >= 0) {
				// Newest first, one save apart, or the same save in two places after a kill
				// between the moves.
				const int gap = now[size_t(i - 1)] - now[size_t(i)];
				EXPECT_TRUE(gap == 0 || gap == 1) << "round " << round << ", places " << i << " and " << i + 1;
			}
		}
		EXPECT_GE(manual, next) << "round " << round << ": the first save of the round is kept";
		EXPECT_GE(now[0], next) << "round " << round;
		if (testing::Test::HasFailure()) {
			break;
		}
		before = now;
		next = std::max(now[0], manual) + 1;
	}
	EXPECT_GE(before.back(), 0) << "all five places filled over the rounds";
}
