// Safe writing: a new or replaced file appears whole and nothing else is left in its folder; a
// file that cannot be made or put in place throws and leaves the old one; writers of one file side
// by side each put a whole file in place; the temporary files that killed writers of a file left
// go with its next write, those of living writers and of other files stay; a damaged file set
// aside never replaces an earlier one.
#include "core/error.h"
#include "core/safe_write.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using zin::util::safe_write;

namespace {

std::vector<std::string> folder_names(const fs::path &folder)
{
	std::vector<std::string> names;
	for (const auto &entry : fs::directory_iterator(folder)) {
		names.push_back(entry.path().filename().string());
	}
	std::sort(names.begin(), names.end());
	return names;
}

std::string message_of(const std::string &path)
{
	try {
		safe_write(path, std::string("new"));
	}
	catch (zin::util::Error &e) {
		return e.error_message;
	}
	return "(written)";
}

TEST(Safe_Write, WritesANewFileAndReplacesAnOldOneWhole)
{
	test_support::Temp_Dir dir;
	const std::string path = (dir.path() / "save.dat").string();
	safe_write(path, std::vector<unsigned char>{1, 2, 3});
	EXPECT_EQ(test_support::read_file(path), std::string("\1\2\3"));
	safe_write(path, std::string(100000, 'x'));
	EXPECT_EQ(test_support::read_file(path), std::string(100000, 'x'));
	safe_write(path, "", 0);
	EXPECT_EQ(test_support::read_file(path), "");
	EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"save.dat"});
}

TEST(Safe_Write, AFailedWriteThrowsAndLeavesTheOldFile)
{
	test_support::Temp_Dir dir;
	const std::string no_folder = (dir.path() / "missing" / "save.dat").string();
	EXPECT_EQ(message_of(no_folder), "Couldn't open " + no_folder + " for writing");

	// A folder where the file should go cannot be replaced.
	const fs::path busy = dir.path() / "busy";
	fs::create_directories(busy);
	test_support::write_file(busy / "inside", "kept");
	EXPECT_EQ(message_of(busy.string()), "Write error writing to " + busy.string());
	EXPECT_EQ(test_support::read_file(busy / "inside"), "kept");
	EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"busy"});
}

TEST(Safe_Write, WritersOfOneFileSideBySideEachLeaveItWhole)
{
	test_support::Temp_Dir dir;
	const std::string path = (dir.path() / "shared.dat").string();
	std::vector<std::thread> writers;
	for (char c = 'a'; c < 'i'; c++) {
		writers.emplace_back([&path, c] {
			for (int i = 0; i < 20; i++) {
				safe_write(path, std::string(50000, c));
			}
		});
	}
	for (std::thread &writer : writers) {
		writer.join();
	}
	const std::string last = test_support::read_file(path);
	ASSERT_EQ(last.size(), 50000u);
	EXPECT_EQ(last, std::string(50000, last[0]));
	EXPECT_EQ(folder_names(dir.path()), std::vector<std::string>{"shared.dat"});
}

// The id of a process that has ended (and been reaped): no process has it now.
pid_t ended_process()
{
	const pid_t child = fork();
	if (child == 0) {
		_exit(0);
	}
	int status = 0;
	waitpid(child, &status, 0);
	return child;
}

TEST(Safe_Write, RemovesOnlyTheTemporariesOfItsFileThatEndedWritersLeft)
{
	test_support::Temp_Dir dir;
	const std::string gone = std::to_string(ended_process());
	const std::string living = std::to_string(getppid());
	const std::string mine = std::to_string(getpid());
	const std::vector<std::string> stale = {"config.json." + gone + ".0.tmp", "config.json." + gone + ".17.tmp"};
	// A living writer's file, another file's leftovers, and names that only look alike.
	std::vector<std::string> kept = {"config.json." + living + ".3.tmp", "config.json." + mine + ".999.tmp",
		"config.json.bad." + gone + ".0.tmp", "scores.txt." + gone + ".0.tmp", "config.json." + gone + ".tmp",
		"config.json.x" + gone + ".0.tmp", "config.json." + gone + ".0.tmp.bak", "config.json"};
	for (const std::string &name : stale) {
		test_support::write_file(dir.path() / name, "half");
	}
	for (const std::string &name : kept) {
		test_support::write_file(dir.path() / name, "mine");
	}
	safe_write((dir.path() / "config.json").string(), std::string("{}"));
	std::sort(kept.begin(), kept.end());
	EXPECT_EQ(folder_names(dir.path()), kept);
	EXPECT_EQ(test_support::read_file(dir.path() / "config.json"), "{}");
}

TEST(Safe_Write, SetAsideKeepsEveryEarlierCopy)
{
	test_support::Temp_Dir dir;
	const std::string path = (dir.path() / "config.json").string();
	const std::vector<std::string> expected = {path + ".bad", path + ".1.bad", path + ".2.bad"};
	for (size_t i = 0; i < expected.size(); i++) {
		test_support::write_file(path, "damaged " + std::to_string(i));
		EXPECT_EQ(zin::util::set_aside(path), expected[i]);
		EXPECT_FALSE(fs::exists(path));
	}
	for (size_t i = 0; i < expected.size(); i++) {
		EXPECT_EQ(test_support::read_file(expected[i]), "damaged " + std::to_string(i));
	}
	EXPECT_EQ(zin::util::set_aside(path), "") << "no file to set aside";
}

} // namespace
