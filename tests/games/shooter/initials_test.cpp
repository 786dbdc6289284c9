// The initials screen driven by synthetic events: the ring of 36 characters, stepping forward
// and back, and the score entering the table under the dialled name.
#include "shooter/screens.h"

#include "plinth/plinth.h"
#include "gui/screen_stack.h"
#include "lattice/lattice_event.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace glimmerfall;

namespace {

Lattice_Event focus(int direction)
{
	Lattice_Event e;
	e.type = EVENT_FOCUS;
	e.focus.direction = direction;
	return e;
}

Lattice_Event key(int code)
{
	Lattice_Event e;
	e.type = EVENT_KEY_DOWN;
	e.keyboard.code = code;
	return e;
}

class Initials : public testing::Test {
protected:
	void SetUp() override
	{
		shooter.user_folder = dir.str();
		screen = push_screen(new Initials_GUI(shooter, false));
		screen->draw_back(); // a screen without transitions settles when first drawn
	}
	void TearDown() override { zin::gui::delete_screens(); }
	void send(Lattice_Event e) { screen->handle_event(&e); }

	test_support::Temp_Dir dir;
	Shooter shooter;
	Initials_GUI *screen = nullptr;
};

} // namespace

TEST(Glimmerfall_Initials, CharactersRunInOneRingOfLettersThenDigits)
{
	EXPECT_EQ(next_initial('A'), 'B');
	EXPECT_EQ(next_initial('Z'), '0');
	EXPECT_EQ(next_initial('9'), 'A');
	EXPECT_EQ(previous_initial('A'), '9');
	EXPECT_EQ(previous_initial('0'), 'Z');
	EXPECT_EQ(previous_initial('5'), '4');
	char c = 'A';
	for (int i = 0; i < 36; i++) {
		c = next_initial(c);
	}
	EXPECT_EQ(c, 'A');
}

TEST_F(Initials, UpAndDownDialBackStepsAndTheThirdActionRecords)
{
	send(focus(FOCUS_DOWN));   // A -> 9
	send(focus(FOCUS_LEFT));   // nothing
	EXPECT_EQ(screen->get_initials(), "9AA");
	send(key(SDLK_RETURN));
	send(focus(FOCUS_UP));
	send(focus(FOCUS_UP));     // C
	send(key(SDLK_RETURN));
	send(focus(FOCUS_UP));     // B
	EXPECT_EQ(screen->get_position(), 2);
	send(key(SDLK_ESCAPE));    // third back to A, on to the second, which keeps its C
	EXPECT_EQ(screen->get_initials(), "9CA");
	EXPECT_EQ(screen->get_position(), 1);
	send(key(SDLK_ESCAPE));
	send(key(SDLK_ESCAPE));    // at the first: only resets it
	EXPECT_EQ(screen->get_initials(), "AAA");
	EXPECT_EQ(screen->get_position(), 0);
	EXPECT_EQ(zin::plinth::guis.size(), 1u);

	send(focus(FOCUS_UP));     // B
	shooter.arena.score = 110000;
	Lattice_Event action;
	action.type = EVENT_JOY_DOWN;
	action.joystick.button = shooter.joy_action;
	for (int i = 0; i < 3; i++) {
		send(action);
	}
	EXPECT_EQ(shooter.scores[0].name, "BAA");
	EXPECT_EQ(shooter.scores[0].score, 110000);
	EXPECT_EQ(test_support::read_file(dir.path() / "scores.txt").substr(0, 11), "BAA=110000\n");
	ASSERT_EQ(zin::plinth::guis.size(), 2u);
	EXPECT_NE(dynamic_cast<HighScore_GUI *>(zin::plinth::guis.back()), nullptr);
}
