// The direction check of the test command: this source tree passes it, and a small tree with an
// include of each kind it must refuse (a module above, one on the same floor, an engine module the
// CMake file does not link, a game from the widget set, one of Bramblet's libraries reaching up to
// a higher one) fails it with one line for each, while the includes down Bramblet's floors pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Check_Run {
	int status = -1;
	std::string output;
};

Check_Run check(const std::string &root)
{
	const std::string command = "bash '" CHECK_SCRIPT "' '" + root + "' 2>&1";
	Check_Run run;
	FILE *pipe = popen(command.c_str(), "r");
	if (pipe == nullptr) {
		return run;
	}
	char buffer[4096];
	size_t n;
	while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
		run.output.append(buffer, n);
	}
	const int status = pclose(pipe);
	run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
}

TEST(Direction_Check, TheSourceTreeDependsOneWay)
{
	const Check_Run run = check(SOURCE_ROOT);
	EXPECT_EQ(run.status, 0) << run.output;
	EXPECT_EQ(run.output, "");
}

TEST(Direction_Check, EveryIncludeAgainstTheDirectionFailsTheCheck)
{
	const Check_Run run = check(FIXTURE_ROOT);
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.output,
		"engine/core/reader.cpp:3: includes \"gfx/image.h\" of engine/gfx, which is not below engine/core\n"
		"engine/gfx/image.cpp:5: includes \"lattice/event.h\" of engine/lattice, which "
		"engine/gfx/CMakeLists.txt does not link\n"
		"engine/gfx/image.cpp:6: includes \"audio/mixer.h\" of engine/audio, which is not below engine/gfx\n"
		"widgets/button.cpp:3: includes \"words/board.h\" of games/words, which is not below widgets\n"
		"games/rpg/fight/battle_game.cpp:4: includes \"rpg/play/area_game.h\" of games/rpg/play, which is not "
		"below games/rpg/fight\n"
		"5 include(s) against the direction of the modules\n");
}

} // namespace
