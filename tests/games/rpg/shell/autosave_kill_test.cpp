// Saves survive a crash at any moment: a child process writes numbered saves in a loop with the
// real writers (the autosave rotation over the save container, and the manual save) and is killed
// at a random moment, round after round. After every kill each save file must read back whole,
// the autosaves must still be the newest ones in order, and nothing that was on disk may be lost.
#include "rpg/shell/autosave.h"
#include "rpg/shell/save_files.h"

#include "core/error.h"
#include "plinth/plinth.h"
#include "rpg_framework/save_container.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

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

// Saves numbered from `first` on, telling `progress` a byte after each whole round of saving.
[[noreturn]] void save_forever(int first, int progress)
{
	for (int n = first;; n++) {
		const std::string text = document(n);
		write_autosave(0, [&text](const std::string &path) { return trestle::save(text, path); });
		trestle::save(text, save_filename(0, "save"));
		const char done = 1;
		if (write(progress, &done, 1) != 1) {
			_exit(1);
		}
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
		int progress[2];
		ASSERT_EQ(pipe(progress), 0);
		const auto start = std::chrono::steady_clock::now();
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			close(progress[0]);
			save_forever(next, progress[1]);
		}
		close(progress[1]);
		// One whole round of saving first, so every round gets on; then the kill falls at a
		// random point of the next one, however fast this machine saves.
		char done = 0;
		const bool saved = read(progress[0], &done, 1) == 1;
		const auto one_round = std::chrono::steady_clock::now() - start;
		if (saved) {
			using std::chrono::microseconds;
			std::uniform_int_distribution<long long> at(0, std::chrono::duration_cast<microseconds>(one_round).count());
			usleep(useconds_t(at(random)));
		}
		kill(child, SIGKILL);
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		close(progress[0]);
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
