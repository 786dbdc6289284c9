// Log lines: prefixes, routing by level, cutting, and the text forms.
#include "core/log.h"
#include "core/plinth_state.h"

#include "support/plinth_state.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace zin;

namespace {

class Log_Test : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		log_path = dir.path() / "log.txt";
		util::internal::open_log_file(log_path.string());
	}
	void TearDown() override
	{
		util::internal::close_log_file();
	}
	std::string file_text()
	{
		util::internal::flush_log_file();
		return test_support::read_file(log_path);
	}

	test_support::Temp_Dir dir;
	std::filesystem::path log_path;
};

} // namespace

TEST_F(Log_Test, RoutesEachLevelByErrorLevel)
{
	struct Case {
		void (*log)(const std::string &);
		int level;
		bool to_file;
		bool to_stdout;
	} cases[] = {
		{util::errormsg, 0, true, false},
		{util::errormsg, 1, true, true},
		{util::infomsg, 1, true, false},
		{util::infomsg, 2, true, true},
		{util::debugmsg, 2, true, false},
		{util::debugmsg, 3, true, true},
		{util::verbosemsg, 3, false, false},
		{util::verbosemsg, 4, false, true},
	};
	plinth::log_tags = false;
	for (auto &c : cases) {
		plinth::error_level = c.level;
		std::string before = file_text();
		testing::internal::CaptureStdout();
		c.log("line\n");
		std::string out = testing::internal::GetCapturedStdout();
		std::string after = file_text();
		EXPECT_EQ(after.size() > before.size(), c.to_file) << "level " << c.level;
		EXPECT_EQ(out == "line\n", c.to_stdout) << "level " << c.level;
	}
}

TEST_F(Log_Test, TagsUseTheGameNameOrTheBuiltInName)
{
	plinth::error_level = 0;
	plinth::log_tags = true;
	plinth::game_name.clear();
	util::errormsg("boom %d\n", 5);
	plinth::game_name = "Bramblet";
	util::infomsg("hello\n");
	util::debugmsg("dbg\n");
	plinth::log_tags = false;
	util::infomsg("plain\n");
	EXPECT_EQ(file_text(), "Corvane Plinth (ERROR): boom 5\nBramblet (INFO): hello\nBramblet (DEBUG): dbg\nplain\n");
}

TEST_F(Log_Test, ALongGameNameIsNotCutFromTheTag)
{
	plinth::error_level = 0;
	plinth::log_tags = true;
	plinth::game_name = std::string(300, 'n');
	util::infomsg("a %d\n", 1);
	util::infomsg(std::string("b\n"));
	EXPECT_EQ(file_text(), plinth::game_name + " (INFO): a 1\n" + plinth::game_name + " (INFO): b\n");
}

TEST_F(Log_Test, TextFormsPrintPercentSignsAndLinesAreCut)
{
	plinth::error_level = 0;
	plinth::log_tags = false;
	util::infomsg(std::string("100%d done\n"));
	std::string huge(6000, 'y');
	util::infomsg("%s", huge.c_str());
	util::errormsg(huge);
	std::string text = file_text();
	ASSERT_EQ(text.substr(0, 11), "100%d done\n");
	EXPECT_EQ(text.size(), 11u + 4999u + 4999u);
}

TEST_F(Log_Test, PrintGLErrorNeedsDebugAndAPendingError)
{
	static unsigned pending = 0;
	util::internal::gl_error_source = [] { return pending; };
	plinth::error_level = 0;
	plinth::log_tags = false;
	plinth::debug = false;
	pending = 1282;
	util::printGLerror("after %s", "draw");
	plinth::debug = true;
	pending = 0;
	util::printGLerror("quiet");
	pending = 1282;
	util::printGLerror("after %s", "draw");
	plinth::log_tags = true;
	plinth::game_name = "G";
	util::printGLerror("tagged");

	util::internal::gl_error_source = nullptr;
	EXPECT_EQ(file_text(), "after draw.\nG (OPENGL:1282): tagged.\n");
}
