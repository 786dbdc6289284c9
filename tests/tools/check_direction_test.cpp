// The direction check of the test command: this source tree passes it, and so does a small tree
// with every kind of include and link down the floors; small trees with what it must refuse fail it
// with one line for each: quoted includes of a module above, of one on the same floor, of an engine
// module the CMake file does not link, of a game from the widget set and of a higher Bramblet
// library; the same up in angle brackets and by relative paths; engine modules whose CMake files
// link one above or beside them (a name in a comment links nothing), Bramblet libraries and test
// folders whose CMake files link a higher floor; tests that include above their folder's floor,
// and shared fixtures (tests/games/rpg/support/<floor>/) above theirs or included from below it.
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

TEST(Direction_Check, IncludesAndLinksDownTheFloorsPass)
{
	const Check_Run run = check(FIXTURE_ROOT "/clean");
	EXPECT_EQ(run.status, 0) << run.output;
	EXPECT_EQ(run.output, "");
}

TEST(Direction_Check, EveryIncludeAndLinkAgainstTheDirectionFailsTheCheck)
{
	struct Case {
		const char *tree;
		std::string output;
	};
	const Case cases[] = {
		{"quoted",
			"engine/core/reader.cpp:3: includes \"gfx/image.h\" of engine/gfx, which is not below engine/core\n"
			"engine/gfx/image.cpp:5: includes \"lattice/event.h\" of engine/lattice, which "
			"engine/gfx/CMakeLists.txt does not link\n"
			"engine/gfx/image.cpp:6: includes \"audio/mixer.h\" of engine/audio, which is not below engine/gfx\n"
			"widgets/button.cpp:3: includes \"words/board.h\" of games/words, which is not below widgets\n"
			"games/rpg/fight/battle_game.cpp:4: includes \"rpg/play/area_game.h\" of games/rpg/play, which is not "
			"below games/rpg/fight\n"
			"5 include(s) or link(s) against the direction of the modules\n"},
		{"angle_and_relative",
			"engine/core/reader.cpp:4: includes <gfx/image.h> of engine/gfx, which is not below engine/core\n"
			"engine/core/reader.cpp:5: includes \"../gfx/image.h\" of engine/gfx, which is not below engine/core\n"
			"widgets/button.cpp:2: includes \"../games/words/board.h\" of games/words, which is not below widgets\n"
			"games/rpg/fight/battle_game.cpp:4: includes <rpg/play/area_game.h> of games/rpg/play, which is not "
			"below games/rpg/fight\n"
			"games/rpg/fight/battle_game.cpp:5: includes \"../play/area_game.h\" of games/rpg/play, which is not "
			"below games/rpg/fight\n"
			"5 include(s) or link(s) against the direction of the modules\n"},
		{"links",
			"engine/core/CMakeLists.txt:2: links zin_plinth of engine/plinth, which is not below engine/core\n"
			"engine/gfx/CMakeLists.txt:3: links zin_audio of engine/audio, which is not below engine/gfx\n"
			"games/rpg/shell/CMakeLists.txt:3: links bramblet_screens of games/rpg/screens, which is above "
			"games/rpg/shell\n"
			"games/rpg/fight/CMakeLists.txt:4: links bramblet_play of games/rpg/play, which is above games/rpg/fight\n"
			"tests/games/rpg/shell/CMakeLists.txt:2: links bramblet_fight of games/rpg/fight, which is above "
			"games/rpg/shell\n"
			"5 include(s) or link(s) against the direction of the modules\n"},
		{"test_folders",
			"tests/engine/gfx/image_test.cpp:4: includes \"gui/gui.h\" of engine/gui, which is not on or below "
			"engine/gfx\n"
			"tests/engine/gfx/image_test.cpp:5: includes <audio/mixer.h> of engine/audio, which is not on or below "
			"engine/gfx\n"
			"tests/engine/gfx/image_test.cpp:6: includes \"lattice/event.h\" of engine/lattice, which "
			"engine/gfx/CMakeLists.txt does not link\n"
			"tests/games/rpg/shell/globals_test.cpp:3: includes \"rpg/fight/battle_game.h\" of games/rpg/fight, "
			"which is not on or below games/rpg/shell\n"
			"tests/games/rpg/shell/globals_test.cpp:4: includes \"games/rpg/fight/fight_fixture.h\" of "
			"games/rpg/fight, which is not on or below games/rpg/shell\n"
			"tests/games/rpg/shell/globals_test.cpp:5: includes \"../fight/fight_fixture.h\" of games/rpg/fight, "
			"which is not on or below games/rpg/shell\n"
			"tests/games/rpg/shell/globals_test.cpp:6: includes \"games/rpg/support/fight/battle_fixture.h\" of "
			"games/rpg/fight, which is not on or below games/rpg/shell\n"
			"tests/games/rpg/support/shell/scene_fixture.h:4: includes \"rpg/fight/battle_game.h\" of "
			"games/rpg/fight, which is not on or below games/rpg/shell\n"
			"8 include(s) or link(s) against the direction of the modules\n"},
	};
	for (const Case &c : cases) {
		const Check_Run run = check(std::string(FIXTURE_ROOT "/") + c.tree);
		EXPECT_EQ(run.status, 1) << c.tree;
		EXPECT_EQ(run.output, c.output) << c.tree;
	}
}

} // namespace
