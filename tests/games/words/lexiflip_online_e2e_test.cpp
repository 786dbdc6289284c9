// The real Lexiflip against the test server on 127.0.0.1: a refused word list ends the program
// with status 1 and leaves its configuration alone; with a willing server, the word list is
// fetched at start-up and a whole internet game is clicked through to the internet table.
// gtest before the X headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include "lexiflip_program.h"
#include "lexiflip_test_server.h"
#include "support/test_env.h"

using namespace lexiflip_test;
using namespace test_support;

namespace {

const std::string config_text =
    "<cfg>\n\t<sound>0</sound>\n\t<0>\n\t\t<name>KEEPA</name>\n\t\t<score>9</score>\n\t</0>\n</cfg>\n";

class Lexiflip_Online_Program : public ::testing::Test {
protected:
	Display *dpy = nullptr;
	Temp_Dir home;
	std::filesystem::path config_path = home.path() / "Lexiflip" / "Lexiflip.cfg";
	std::string log = (home.path() / "stderr.txt").string();

	void SetUp() override
	{
		dpy = XOpenDisplay(nullptr);
		if (!dpy) {
			GTEST_SKIP() << "no X display";
		}
		XSetErrorHandler(ignore_x_error);
		std::filesystem::create_directories(config_path.parent_path());
		write_file(config_path, config_text);
	}

	void TearDown() override
	{
		if (dpy) {
			XCloseDisplay(dpy);
		}
	}
};

} // namespace

TEST_F(Lexiflip_Online_Program, ARefusedWordListEndsWithStatusOneAndKeepsTheConfiguration)
{
	Server_Config config;
	config.faults[0] = Fault::send("NO");
	Test_Server server(config);
	Scoped_Env xdg("XDG_CONFIG_HOME", home.str());
	Scoped_Env address("LEXIFLIP_SERVER", server.address());
	Game_Process game(LEXIFLIP_DIR, LEXIFLIP_EXE, log);
	// Three seconds of the error screen, then the end.
	EXPECT_EQ(game.wait_for_exit(30), 1);
	EXPECT_EQ(server.transcript(), std::vector<std::string>{"w\n"});
	EXPECT_EQ(read_file(config_path), config_text);
}

TEST_F(Lexiflip_Online_Program, PlaysAnInternetGameToTheInternetTable)
{
	Server_Config config;
	config.words = {"CAT", "TOE", "ZEE"};
	config.letters = "QZCEAETO";
	config.lifetime_ms = 120000;
	Test_Server server(config);
	Scoped_Env xdg("XDG_CONFIG_HOME", home.str());
	Scoped_Env address("LEXIFLIP_SERVER", server.address());
	Scoped_Env timeout("LEXIFLIP_SERVER_TIMEOUT_MS", "3000");
	Game_Process game(LEXIFLIP_DIR, LEXIFLIP_EXE, log);
	Window_Driver w(dpy);
	ASSERT_TRUE(w.find("Lexiflip", game, 1, 20)) << "the window never appeared";
	pause_ms(1500);

	// Internet; the first letter skipped, slot 6 placed with the right column.
	EXPECT_TRUE(play_to_the_table(w, 166, 357, true, {1, 0, 3, 2, 6, 4, 5}));
	back_and_close(w);
	EXPECT_EQ(game.wait_for_exit(20), 0);

	EXPECT_EQ(server.transcript(), (std::vector<std::string>{"w\n", "g\n3\n2\n0\n2\n0\n2\n1\n1\nZEBRA\n", "s\n"}));
	EXPECT_EQ(server.table()[4].name, "ZEBRA");
	EXPECT_EQ(server.table()[4].score, 19);
	std::string errors = read_file(log);
	EXPECT_EQ(errors.find("(ERROR): cannot"), std::string::npos) << errors;
	EXPECT_EQ(errors.find("LEXIFLIP_SERVER"), std::string::npos) << errors;
}
