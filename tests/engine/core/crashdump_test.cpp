// Crash dumps, each provoked in a forked child: the report file, the log lines, and the process
// still dying of its signal.
#include "core/crashdump.h"
#include "core/log.h"
#include "core/platform.h"
#include "core/plinth_state.h"
#include "core/util_start.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

using namespace zin;
namespace fs = std::filesystem;

namespace {

// Runs crashing callables inside EXPECT_EXIT, so a child process dies while the parent checks the
// signal and then reads the dump and log from a temporary data folder. The fixture points
// XDG_DATA_HOME at that folder and fills the plinth globals before the fork, so the child inherits
// both. In the child the utility module must start before the crash, or its handlers would not be
// there to write anything. The last test needs no child: it compares the SIGSEGV handlers around
// start and end.
void throw_error()
{
	throw std::runtime_error("unhandled");
}

// The exception cannot leave: std::terminate, then abort.
void throw_through_noexcept() noexcept
{
	// The volatile pointer hides the target from the compiler, so it cannot build the code around
	// a throw that is certain to hit the noexcept boundary.
	void (*volatile thrower)() = throw_error;
	thrower();
}

void fault()
{
	// Address 16 lies in the unmapped first page, and being nonzero it shows that the report
	// prints the real fault address: 16 appears as 0x10.
	volatile uintptr_t address = 16;
	*reinterpret_cast<volatile int *>(address) = 1;
}

class Crash_Dump : public testing::Test {
protected:
	void SetUp() override
	{
		// The fast style forks without running the binary afresh. A re-executed child would set up
		// its own fixture and Temp_Dir, and the parent would then read the wrong folder.
		GTEST_FLAG_SET(death_test_style, "fast");
		plinth::organisation_name = "Corvane";
		plinth::game_name = "Crashy";
		plinth::logging = true;
		plinth::log_tags = false;
		folder = dir.path() / "Corvane" / "Crashy";
	}

	// Starts the engine's utility module in the child and runs `crash` there.
	template <typename F>
	static void start_and(F crash)
	{
		util::basic_start();
		util::static_start();
		crash();
	}

	std::string dump() { return test_support::read_file(folder / "crashdump.dmp"); }
	std::string log() { return test_support::read_file(folder / "log.txt"); }

	test_support::Temp_Dir dir;
	// Declared after dir because members are initialised in order and this one needs the folder's
	// path.
	test_support::Scoped_Env data_env{"XDG_DATA_HOME", dir.str()};
	fs::path folder;
};

} // namespace

TEST_F(Crash_Dump, EachFatalSignalLeavesAReportAndTheLogLines)
{
	struct Case {
		const char *name;
		void (*crash)();
		int sig;
		const char *report_line;
	} cases[] = {
		{"fault", fault, SIGSEGV, "signal: 11 (SIGSEGV)\naddress: 0x10\n"},
		{"raise", [] { raise(SIGBUS); }, SIGBUS, "signal: 7 (SIGBUS)\n"},
		{"fpe", [] { raise(SIGFPE); }, SIGFPE, "signal: 8 (SIGFPE)\n"},
		{"abort", [] { abort(); }, SIGABRT, "signal: 6 (SIGABRT)\n"},
		{"uncaught exception", throw_through_noexcept, SIGABRT, "signal: 6 (SIGABRT)\n"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.name);
		// Without the previous case's files, whatever is read below must come from this child; the
		// log is compared whole.
		fs::remove_all(folder);
		EXPECT_EXIT(start_and(c.crash), testing::KilledBySignal(c.sig), "");
		std::string report = dump();
		EXPECT_EQ(report.rfind("Crash report\n", 0), 0u) << report;
		EXPECT_NE(report.find(c.report_line), std::string::npos) << report;
		EXPECT_NE(report.find("backtrace:\n"), std::string::npos);
		EXPECT_GT(std::count(report.begin(), report.end(), '\n'), 5) << "a few frames at least";
		std::string path = (folder / "crashdump.dmp").string();
		EXPECT_EQ(log(), "Generating crash dump...\nCrash dump written to " + path + ".\n");
	}
}

TEST_F(Crash_Dump, LogLinesCarryTheTagWhenTagsAreOn)
{
	plinth::log_tags = true;
	EXPECT_EXIT(start_and([] { raise(SIGSEGV); }), testing::KilledBySignal(SIGSEGV), "");
	std::string path = (folder / "crashdump.dmp").string();
	EXPECT_EQ(log(), "Crashy (ERROR): Generating crash dump...\nCrashy (ERROR): Crash dump written to " + path + ".\n");
}

TEST_F(Crash_Dump, LinesWrittenBeforeTheCrashReachTheLog)
{
	EXPECT_EXIT(start_and([] {
		util::infomsg("last words\n");
		// This text must not appear between the info line and the dump message, which the check
		// expects back to back.
		util::debugmsg("half a line");
		raise(SIGSEGV);
	}),
		testing::KilledBySignal(SIGSEGV), "");
	EXPECT_EQ(log().rfind("last words\nGenerating crash dump...\n", 0), 0u) << log();
}

TEST_F(Crash_Dump, AFolderThatCannotBeWrittenLeavesOnlyTheFirstLine)
{
	fs::path missing = dir.path() / "no" / "such";
	EXPECT_EXIT(
		[&] {
			util::basic_start();
			util::static_start();
			// Called after the start, so the log stays in the fixture's folder while the dump is
			// aimed at a folder that does not exist.
			util::set_appdata_dir(missing.string(), false);
			raise(SIGSEGV);
		}(),
		testing::KilledBySignal(SIGSEGV), "");
	EXPECT_FALSE(fs::exists(missing));
	EXPECT_EQ(log(), "Generating crash dump...\n");
}

TEST_F(Crash_Dump, EndPutsThePreviousHandlerBack)
{
	struct sigaction before{}, during{}, after{};
	// A null new action only queries the current one.
	sigaction(SIGSEGV, nullptr, &before);
	util::start_crashdumps();
	sigaction(SIGSEGV, nullptr, &during);
	util::end_crashdumps();
	sigaction(SIGSEGV, nullptr, &after);
	EXPECT_NE(reinterpret_cast<void *>(during.sa_sigaction), reinterpret_cast<void *>(before.sa_sigaction));
	EXPECT_EQ(reinterpret_cast<void *>(after.sa_sigaction), reinterpret_cast<void *>(before.sa_sigaction));
	// On an alternate stack the handler can still run when the crash was a stack overflow.
	EXPECT_TRUE(during.sa_flags & SA_ONSTACK);
}
