// The dialogue step on Bramblet's first map and in a battle, stepped on the injected clock: the
// window's layout and its automatic top or bottom place, the battle guard, typing and paging
// (with and without the button sound), a text of one page, a window that stays after its last
// page, the map frozen and given back (nested dialogues, walking animations, a change of area
// while a dialogue is open), pages the font can't complete, and the window read back from a
// drawn frame.
#include "games/rpg/support/shell/scene_fixture.h"

#include "support/png.h"

#include "content/font.h"
#include "content/sprite.h"
#include "content/ttf.h"
#include "core/utf8.h"
#include "gfx/image.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/services.h"

#include <filesystem>

using namespace scene_test;
using trestle_test::Fake_Clock;
using bramblet::Dialogue_Step;
using trestle::DIALOGUE_AUTO;
using trestle::DIALOGUE_BOTTOM;
using trestle::DIALOGUE_MESSAGE;
using trestle::DIALOGUE_SPEECH;
using trestle::DIALOGUE_TOP;

namespace {

// A step that counts the done signals it is told of.
class Listener : public trestle::Step {
public:
	// Belongs to no task, so nothing but the test that declares it holds it. It lives on the
	// test's stack and has to outlast the dialogue that reports to it.
	Listener() : trestle::Step(nullptr) {}
	void done_signal(trestle::Step *) override { told++; }
	int told = 0;
};

// Three lines' worth at the window's width: more than one page.
const char *const long_text = "The hollow is quiet tonight. Crickets sing under the bramble, the well creaks in the "
							  "wind and somewhere far off a dog is barking at the moon.";

// Fixture for the dialogues on the running map. The tests open a dialogue with `open`, let the
// injected clock pass with `wait_typed` or `run_for`, and then confirm or dismiss. Nothing here
// waits in real time.
class Dialogue : public Scene_Suite {
public:
	// A dialogue through the global object, started by the next pass.
	Dialogue_Step *open(const std::string &text, trestle::Dialogue_Type type = DIALOGUE_SPEECH,
		trestle::Dialogue_Position position = DIALOGUE_AUTO, trestle::Step *monitor = nullptr)
	{
		// Counted first so that the answer is the new dialogue and not one that is still open or
		// fading from before.
		const size_t before = dialogues().size();
		globals->do_dialogue("Tok" + globals->tag_end(), text, type, position, monitor);
		pass();
		auto all = dialogues();
		// Null unless exactly one dialogue was added. Callers assert on it before they use the
		// pointer.
		return all.size() == before + 1 ? all.back() : nullptr;
	}
	// Long enough for a page of `d` to be typed out.
	void wait_typed(const Dialogue_Step *d)
	{
		// Counts characters, not bytes, and takes the whole text, which is at least as long as any
		// of its pages. The two extra characters are slack: "Hello." waits for 8 characters' time,
		// not 6.
		run_for(uint32_t(zin::util::utf8_len(d->get_text()) + 2) * Dialogue_Step::ms_per_character);
	}
	// The frame drawn now, kept as a picture for a person to look at.
	void keep_frame(const std::string &name)
	{
		const zin::util::Size<int> real = zin::plinth::real_screen_size;
		const size_t row = size_t(real.w) * 4;
		std::vector<uint8_t> rgba(row * size_t(real.h)), top_first(rgba.size());
		// OpenGL hands rows over from the bottom up, while the picture is written from the top
		// down. The loop below therefore copies row real.h - 1 to row 0, real.h - 2 to row 1 and
		// so on.
		glReadPixels_ptr(0, 0, real.w, real.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
		for (int y = 0; y < real.h; y++) {
			std::copy_n(&rgba[size_t(real.h - 1 - y) * row], row, &top_first[size_t(y) * row]);
		}
		// Lands in the directory the test is run from, under the name given, so each caller needs
		// a name of its own.
		test_support::write_png(std::filesystem::current_path() / (name + ".png"), real.w, real.h, top_first);
	}
	bool is_alive(Dialogue_Step *step) const
	{
		// Compares addresses only and never reads through `step`, so it may be asked about a
		// dialogue that has already been deleted.
		for (Dialogue_Step *d : dialogues()) {
			if (d == step) {
				return true;
			}
		}
		return false;
	}
};

Lattice_Event key_down(int code)
{
	Lattice_Event event;
	event.type = EVENT_KEY_DOWN;
	event.keyboard.code = code;
	return event;
}

} // namespace

TEST(Dialogue_Layout, TheTwoWindowsOnTheGamesScreen)
{
	// With an 8-pixel font the box is 2 * 8 + 8 = 24 high and the window 5 more, 29. The width is
	// 240 less a margin of 7 on both sides, 226. The text starts 3 pixels in from the margin in
	// both directions.
	const bramblet::Dialogue_Layout top = bramblet::dialogue_layout({240, 135}, 8, DIALOGUE_TOP);
	EXPECT_EQ(top.margin, zin::util::Point<int>(7, 4));
	EXPECT_EQ(top.box_h, 24);
	EXPECT_EQ(top.window_h, 29);
	EXPECT_EQ(top.window_w, 226);
	EXPECT_EQ(top.window_y, 4);
	EXPECT_EQ(top.text, zin::util::Point<int>(10, 7));
	EXPECT_EQ(top.wrap_width, 219);
	EXPECT_EQ(top.line_height, 10);
	const bramblet::Dialogue_Layout bottom = bramblet::dialogue_layout({240, 135}, 8, DIALOGUE_BOTTOM);
	// 135 - 4 - 1 - 29 = 101.
	EXPECT_EQ(bottom.window_y, 101) << "its foot one margin and a pixel above the screen's";
	EXPECT_EQ(bottom.window_y + bottom.window_h, 130);
	// The layout knows nothing of the leader, so an automatic position that nobody has resolved
	// yet gets the bottom window.
	EXPECT_EQ(bramblet::dialogue_layout({240, 135}, 8, DIALOGUE_AUTO).window_y, 101);
}

// On a map shorter than the screen the leader's row is compared with the map's middle row, and the
// facing decides on that row. On a taller map the first and last screens are split at half the
// screen's height, and the facing decides in between. Either way the window goes to the side away
// from the leader.
TEST(Dialogue_Layout, AutomaticPositionByTheLeadersPlace)
{
	using trestle::DIR_N;
	using trestle::DIR_S;
	using trestle::DIR_W;
	struct Case {
		const char *what;
		int row;
		// Part of a tile on top of the row. The two cases around the first screen's middle, 67.5
		// pixels, fit the middle of the tile: 3.5 * 16 + 8 = 64 lies above it and 3.75 * 16 + 8 =
		// 68 below.
		float offset;
		trestle::Direction facing;
		int map_h;
		trestle::Dialogue_Position want;
	};
	// A 16-pixel tile on a 135-pixel screen: a map of 5 rows is shorter, one of 15 taller.
	const Case cases[] = {
		{"short map, below the middle row", 3, 0.0f, DIR_W, 5, DIALOGUE_TOP},
		{"short map, above the middle row", 1, 0.0f, DIR_S, 5, DIALOGUE_BOTTOM},
		{"short map, on the middle row facing south", 2, 0.0f, DIR_S, 5, DIALOGUE_TOP},
		{"short map, on the middle row facing west", 2, 0.0f, DIR_W, 5, DIALOGUE_BOTTOM},
		{"short map, on the middle row facing north", 2, 0.0f, DIR_N, 5, DIALOGUE_BOTTOM},
		{"short map, the offset counts for nothing", 2, 0.9f, DIR_S, 5, DIALOGUE_TOP},
		{"short map of even rows, between the middle two", 2, 0.0f, DIR_S, 4, DIALOGUE_TOP},
		{"tall map, in the top half of the first screen", 2, 0.0f, DIR_S, 15, DIALOGUE_BOTTOM},
		{"tall map, just above the first screen's middle", 3, 0.5f, DIR_S, 15, DIALOGUE_BOTTOM},
		{"tall map, just past the first screen's middle", 3, 0.75f, DIR_S, 15, DIALOGUE_TOP},
		{"tall map, in the bottom half of the last screen", 11, 0.0f, DIR_N, 15, DIALOGUE_TOP},
		{"tall map, in between facing south", 7, 0.0f, DIR_S, 15, DIALOGUE_TOP},
		{"tall map, in between facing north", 7, 0.0f, DIR_N, 15, DIALOGUE_BOTTOM},
		{"a map exactly a screen high counts as tall", 1, 0.0f, DIR_S, 135 / 16 + 1, DIALOGUE_BOTTOM},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(bramblet::automatic_dialogue_position(c.row, c.offset, c.facing, 16, 135, c.map_h), c.want) << c.what;
	}
}

TEST(Dialogue_Layout, SlideInAndFadeOut)
{
	struct Case {
		uint32_t ms;
		float alpha;
		float slide;
	};
	// Both curves run for 250 ms and follow 1 - t * t, not a straight line: halfway, t = 0.5 gives
	// 0.75, and -33 * 0.75 = -24.75. The -33 is the top window's margin and height, 4 + 29, which
	// puts it just above the screen. Times past the end stay at 0.
	const Case cases[] = {{0, 1.0f, -33.0f}, {125, 0.75f, -24.75f}, {250, 0.0f, 0.0f}, {1000, 0.0f, 0.0f}};
	for (const Case &c : cases) {
		EXPECT_FLOAT_EQ(bramblet::dialogue_fade_alpha(c.ms), c.alpha) << c.ms;
		EXPECT_FLOAT_EQ(bramblet::dialogue_slide_offset(c.ms, -33), c.slide) << c.ms;
	}
}

TEST_F(Dialogue, OnTheFirstMapTheLeaderLowDownPutsTheWindowOnTop)
{
	ASSERT_NE(leader(), nullptr);
	// The automatic place depends on where the map puts the leader, so this is checked first: if
	// the start moves, this line fails and explains the failure below.
	EXPECT_EQ(leader()->get_position(), zin::util::Point<int>(14, 11));
	Dialogue_Step *d = open("Hello.");
	ASSERT_NE(d, nullptr);
	EXPECT_EQ(d->get_position(), DIALOGUE_TOP);
	int box_h = 0, extra = 0, y = 0;
	zin::util::Size<int> margins;
	zin::util::Point<int> text_at;
	// Gives the box, not the whole window. With an 8-pixel font the bottom y is 135 - 4 - 24 - 1 =
	// 106, where the layout's window starts at 101; the 5 pixels between them are `extra`.
	Dialogue_Step::get_positions(&box_h, &extra, &y, &margins, &text_at, DIALOGUE_BOTTOM);
	const int fh = zin::plinth::font->get_height();
	EXPECT_EQ(box_h, 2 * fh + 8);
	EXPECT_EQ(extra, 5);
	EXPECT_EQ(y, 135 - 4 - box_h - 1) << "the box where it would stand without the window's 5 pixels";
	EXPECT_EQ(margins, zin::util::Size<int>(7, 4));
	EXPECT_EQ(text_at, zin::util::Point<int>(10, y + 3));
	// Any output the caller does not want may be null.
	Dialogue_Step::get_positions(nullptr, nullptr, &y, nullptr, nullptr, DIALOGUE_TOP);
	EXPECT_EQ(y, 4);
}

TEST_F(Dialogue, InABattleASpeechIgnoresInputForItsFirstMoments)
{
	struct Case {
		trestle::Dialogue_Type type;
		// Milliseconds between the start of the step and the press.
		uint32_t after;
		bool taken;
	};
	// The two speech rows sit on either side of the 1250 ms limit. A message has no such guard and
	// does not type, so a press ends it even at 0 ms.
	const Case cases[] = {
		{DIALOGUE_SPEECH, 1249, false},
		{DIALOGUE_SPEECH, 1250, true},
		{DIALOGUE_MESSAGE, 0, true},
		{DIALOGUE_MESSAGE, 1, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(int(c.type)) + " after " + std::to_string(c.after));
		auto *battle = new trestle::Game();
		// While this is set, a dialogue asked for through the global object goes to the battle and
		// not to the map.
		globals->battle_game = battle;
		Listener listener;
		globals->do_dialogue("", "Hi!", c.type, DIALOGUE_AUTO, &listener);
		Lattice_Event tick;
		tick.type = EVENT_TICK;
		// The battle is not the game the fixture steps, so it gets its tick by hand.
		battle->handle_event(&tick); // starts the step
		Dialogue_Step *d = only_dialogue(battle);
		ASSERT_NE(d, nullptr);
		EXPECT_EQ(d->get_position(), DIALOGUE_BOTTOM) << "always the bottom window in a battle";
		EXPECT_FALSE(movement_paused()) << "the map is not touched";

		// "Hi!" is typed out within 150 ms: a press that is taken ends the dialogue.
		Fake_Clock::now += c.after;
		Lattice_Event press = key_down(globals->key_action);
		battle->handle_event(&press);
		EXPECT_EQ(listener.told, c.taken ? 1 : 0);
		EXPECT_EQ(d->is_done(), c.taken);
		// Cleared before the delete so that the global object does not keep a pointer to a freed
		// battle. The delete in turn comes before `listener` goes out of scope.
		globals->battle_game = nullptr;
		delete battle;
	}
}

TEST_F(Dialogue, AConfirmCompletesATypingPageSilentlyThenTurnsItWithTheSound)
{
	Dialogue_Step *d = open(long_text);
	ASSERT_NE(d, nullptr);
	EXPECT_TRUE(d->is_typing());
	EXPECT_TRUE(movement_paused());
	EXPECT_TRUE(leader_input()->is_input_paused());

	// Long enough to be under way, but far too short to type the first page, so the next confirm
	// meets a page that is still typing.
	run_for(300);
	// Resets the button sound, so that the check after the confirm speaks of that confirm alone.
	quiet_button();
	confirm();
	EXPECT_FALSE(d->is_typing()) << "the whole page shows";
	EXPECT_EQ(d->get_page_start(), 0);
	EXPECT_FALSE(button_sounded());

	confirm();
	EXPECT_GT(d->get_page_start(), 0) << "the page turned";
	EXPECT_LT(d->get_page_start(), zin::util::utf8_len(long_text));
	EXPECT_TRUE(d->is_typing()) << "the next page types again";
	EXPECT_TRUE(button_sounded());
	EXPECT_FALSE(d->has_signalled());

	// Through to the end: the last confirm signals and dismisses.
	for (int i = 0; i < 20 && !d->is_done(); i++) {
		// Without the wait a confirm would only complete the page and not turn it. The limit of 20
		// makes a dialogue that is stuck fail instead of hanging the test.
		wait_typed(d);
		confirm();
	}
	EXPECT_TRUE(d->is_done());
	EXPECT_TRUE(d->has_signalled());
}

TEST_F(Dialogue, AMessageNeverTypes)
{
	Dialogue_Step *d = open(long_text, DIALOGUE_MESSAGE);
	ASSERT_NE(d, nullptr);
	EXPECT_FALSE(d->is_typing());
	quiet_button();
	confirm();
	EXPECT_GT(d->get_page_start(), 0) << "the first confirm turns the page";
	EXPECT_FALSE(d->is_typing());
	EXPECT_TRUE(button_sounded());
}

TEST_F(Dialogue, AOnePageTextEndsOnOneConfirmAndGivesTheMapBack)
{
	Listener listener;
	Dialogue_Step *d = open("Good morning!", DIALOGUE_SPEECH, DIALOGUE_AUTO, &listener);
	ASSERT_NE(d, nullptr);
	wait_typed(d);
	EXPECT_TRUE(movement_paused());
	confirm();
	EXPECT_EQ(listener.told, 1);
	// Done and gone are two moments: the confirm signals, marks the step done and frees the map at
	// once, but the step stays in its task until the fade is over.
	EXPECT_TRUE(d->is_done());
	EXPECT_FALSE(movement_paused());
	EXPECT_FALSE(leader_input()->is_input_paused());
	EXPECT_FALSE(globals->dialogue_active(exploration, false, false)) << "fading, no longer open";
	EXPECT_TRUE(globals->dialogue_active(exploration, true, true)) << "still there while it fades";

	confirm();
	EXPECT_EQ(listener.told, 1) << "nothing more once dismissed";
	// Outlasts the 250 ms fade.
	run_for(300);
	EXPECT_TRUE(dialogues().empty()) << "gone after its fade";
	EXPECT_FALSE(globals->dialogue_active(exploration, false, true));
}

TEST_F(Dialogue, TheBackArrowIsOfferedOnlyWhileTheLeadIsFreeAndNothingIsSaid)
{
	// An open GUI could hide the arrow too, so the test makes sure that none is there to blur the
	// result.
	ASSERT_TRUE(zin::plinth::guis.empty());
	EXPECT_TRUE(globals->should_show_back_arrow()) << "walking the map";

	trestle::pause_presses(true, false);
	ASSERT_TRUE(trestle::are_presses_paused());
	EXPECT_FALSE(globals->should_show_back_arrow()) << "a scene holds the lead's presses";
	trestle::pause_presses(false, false);
	EXPECT_TRUE(globals->should_show_back_arrow());

	Dialogue_Step *d = open("Good morning!");
	ASSERT_NE(d, nullptr);
	EXPECT_FALSE(globals->should_show_back_arrow()) << "while a dialogue is open";
	wait_typed(d);
	confirm();
	EXPECT_FALSE(globals->should_show_back_arrow()) << "and while it fades";
	run_for(300);
	EXPECT_TRUE(globals->should_show_back_arrow());
}

TEST_F(Dialogue, ANonDismissableDialogueSignalsOnceAndStaysUntilDismissed)
{
	Listener listener;
	// Built by hand and not through `open`, because the dialogue must be made non-dismissable
	// before its first pass. The game reaches it through the system, the task and the task's
	// steps.
	auto *system = new trestle::System(exploration);
	auto *task = new trestle::Task(system);
	auto *d = new Dialogue_Step("", "Will you help?", DIALOGUE_SPEECH, DIALOGUE_TOP, task, false);
	d->set_dismissable(false);
	d->add_monitor(&listener);
	task->get_steps().push_back(d);
	system->get_tasks().push_back(task);
	exploration->get_systems().push_back(system);
	pass();
	wait_typed(d);
	// The first confirm sends the signal. The other two must neither repeat it nor close the
	// window.
	for (int i = 0; i < 3; i++) {
		confirm();
	}
	EXPECT_EQ(listener.told, 1);
	EXPECT_TRUE(d->has_signalled());
	EXPECT_FALSE(d->is_done());
	// Four times the length of the fade, so a window that had wrongly begun to close would be
	// gone.
	run_for(1000);
	EXPECT_TRUE(is_alive(d)) << "the window stays";
	EXPECT_TRUE(movement_paused());
	EXPECT_TRUE(leader_input()->is_input_paused());

	d->dismiss();
	EXPECT_TRUE(d->is_done());
	EXPECT_FALSE(movement_paused());
	EXPECT_EQ(listener.told, 1) << "dismissing sends nothing";
	run_for(300);
	EXPECT_FALSE(is_alive(d));
}

TEST_F(Dialogue, NestedDialoguesGiveBackTheStateFromBeforeTheFirst)
{
	for (bool paused_before : {false, true}) {
		SCOPED_TRACE(paused_before ? "movement paused before" : "movement running before");
		// The state both dialogues have to hand back, set before the first one freezes the map.
		area()->get_entity_movement_system()->set_paused(paused_before);
		Dialogue_Step *first = open("First.");
		Dialogue_Step *second = open("Second.");
		ASSERT_NE(first, nullptr);
		ASSERT_NE(second, nullptr);
		EXPECT_EQ(first->get_entity_movement_was_paused(), paused_before);
		// The second opens on a map the first has already frozen. If it recorded what it sees, its
		// dismissal would leave the map paused for good.
		EXPECT_EQ(second->get_entity_movement_was_paused(), paused_before) << "taken from the first";
		EXPECT_TRUE(movement_paused());

		first->dismiss();
		// The state comes back with the first dismissal, although the second dialogue is still
		// open. The second one then restores the same value again.
		EXPECT_EQ(movement_paused(), paused_before);
		second->dismiss();
		EXPECT_EQ(movement_paused(), paused_before);
		// Lets both fade out, so that the next round opens its first dialogue with no other around
		// to take a state from.
		run_for(300);
		EXPECT_TRUE(dialogues().empty());
	}
}

TEST_F(Dialogue, WalkingAnimationsStopAndStartAgain)
{
	zin::gfx::Sprite *walk = leader()->get_sprite();
	ASSERT_NE(walk, nullptr);
	// The leader is marked as moving and its animation runs, as in the middle of a step. The
	// dialogue has to stop the animation and remember to start it again.
	leader()->set_moving(true);
	walk->start();
	Dialogue_Step *d = open("Wait!");
	ASSERT_NE(d, nullptr);
	EXPECT_FALSE(walk->is_started());
	d->dismiss();
	EXPECT_TRUE(walk->is_started());
}

TEST_F(Dialogue, AChangeOfAreaWhileADialogueIsOpenLeavesNothingDangling)
{
	zin::gfx::Sprite *walk = leader()->get_sprite();
	leader()->set_moving(true);
	walk->start();
	Dialogue_Step *d = open("Off we go.");
	ASSERT_NE(d, nullptr);
	trestle::Area *old_area = area();
	// Only asks for the change. The run that follows carries it out, after which `old_area` must
	// not be used.
	old_area->set_next_area("village", std::vector<zin::util::Point<int>>{{5, 5}}, std::vector<trestle::Direction>{trestle::DIR_S});
	run_for(2500);
	ASSERT_NE(area(), nullptr);
	ASSERT_EQ(area()->get_name(), "village");
	// Read after the arrival, whatever it is: the dialogue froze the old area's movement, so
	// dismissing it must leave this value alone.
	const bool village_paused = movement_paused();

	// The old area's movement system and its entities are gone: dismissing touches only what
	// still exists (a sanitizer run reports any use of freed memory here).
	d->dismiss();
	EXPECT_EQ(movement_paused(), village_paused) << "the new area's movement is not the dialogue's";
	EXPECT_TRUE(walk->is_started()) << "the leader came along and walks again";
	EXPECT_FALSE(leader_input()->is_input_paused());
	run_for(300);
	EXPECT_TRUE(dialogues().empty());
}

TEST_F(Dialogue, APageTheFontCannotCompleteStillAdvances)
{
	// A line of nothing but a break ends the laying out of a page before the page is full.
	for (trestle::Dialogue_Type type : {DIALOGUE_MESSAGE, DIALOGUE_SPEECH}) {
		Listener listener;
		Dialogue_Step *d = open("Hello$$$$World", type, DIALOGUE_AUTO, &listener);
		ASSERT_NE(d, nullptr);
		int confirms = 0;
		// If a page ended where it began, confirming would never reach the end of the text. The
		// limit turns that into a failure.
		while (!d->is_done() && confirms < 40) {
			wait_typed(d);
			confirm();
			confirms++;
		}
		EXPECT_TRUE(d->is_done()) << "type " << int(type);
		EXPECT_EQ(listener.told, 1);
		run_for(300);
	}
}

TEST_F(Dialogue, AWordWiderThanTheWindowStillAdvances)
{
	// One word with no place to break. At a mere 2 pixels a letter it would take 240 pixels, more
	// than the 219 a line may hold.
	const std::string word(120, 'W');
	Listener listener;
	Dialogue_Step *d = open(word + " end.", DIALOGUE_MESSAGE, DIALOGUE_AUTO, &listener);
	ASSERT_NE(d, nullptr);
	int confirms = 0;
	while (!d->is_done() && confirms < 40) {
		// A message does not type, so there is no need to wait between confirms.
		confirm();
		confirms++;
	}
	EXPECT_TRUE(d->is_done());
	EXPECT_EQ(listener.told, 1);
}

TEST_F(Dialogue, BothWindowsAreReadBackWithTagTextAndMarks)
{
	const SDL_Color ink = zin::plinth::palette[39];
	struct Case {
		const char *picture;
		trestle::Dialogue_Type type;
		trestle::Dialogue_Position position;
		const char *text;
		SDL_Color card;       // the window's middle
		SDL_Color mark_tint;  // the more or end mark's
		bool more;            // the text runs past the page
	};
	const Case cases[] = {
		{"dialogue_speech", DIALOGUE_SPEECH, DIALOGUE_AUTO,
			"Morning! The well rope snapped again, so fetch a new one from the village.", zin::plinth::palette[48],
			zin::plinth::palette[35], false},
		{"dialogue_message", DIALOGUE_MESSAGE, DIALOGUE_BOTTOM, long_text, zin::plinth::palette[27],
			zin::plinth::palette[48], true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.picture);
		Dialogue_Step *d = open(c.text, c.type, c.position);
		ASSERT_NE(d, nullptr);
		// The speech is placed automatically and goes on top because the leader stands low on this
		// map. The message asks for the bottom, so the two cases cover both windows.
		EXPECT_EQ(d->get_position(), c.type == DIALOGUE_SPEECH ? DIALOGUE_TOP : DIALOGUE_BOTTOM);
		wait_typed(d);
		// Moves on to the next full second: 12300 becomes 13000, and a clock already on a full
		// second moves by a whole one.
		Fake_Clock::now += 1000 - Fake_Clock::now % 1000; // the more mark at the top of its bob
		draw_scene();
		keep_frame(c.picture);

		// The same layout function the first tests pin down, here with the real font's height, so
		// the rectangles below follow the window if the font changes.
		const bramblet::Dialogue_Layout l =
			bramblet::dialogue_layout(zin::plinth::screen_size, zin::plinth::font->get_height(), d->get_position());
		const int right = l.margin.x + l.window_w;
		// Between the two lines the card shows all along the window.
		EXPECT_GT(count(c.card, l.margin.x + 4, l.window_y + l.window_h / 2, right - 4, l.window_y + l.window_h / 2 + 1),
			l.window_w / 2);
		// The speaker's tag, then two lines of text, in ink on the card.
		const int tag_w = globals->bold_font->get_text_width("Tok" + globals->tag_end(), true, true);
		EXPECT_GT(count(ink, l.text.x, l.text.y, l.text.x + tag_w, l.text.y + l.line_height), 10);
		EXPECT_GT(count(ink, l.text.x + tag_w + 2, l.text.y, right - 12, l.text.y + l.line_height), 100);
		EXPECT_GT(count(ink, l.text.x, l.text.y + l.line_height, right - 12, l.text.y + 2 * l.line_height), 100);
		// The mark at the bottom right: the arrow while the text goes on, else the end mark.
		zin::gfx::Image *mark = c.more ? globals->down_arrow : globals->nomore;
		// Measured from the right edge of the 240-pixel screen: the margin, the mark's own width
		// and 3 pixels more.
		const int mark_x = 240 - l.margin.x - mark->size.w - 3;
		const int mark_y = l.window_y + l.window_h - mark->size.h - 4;
		EXPECT_GT(count(c.mark_tint, mark_x, mark_y, mark_x + mark->size.w, mark_y + mark->size.h), 5);
		// Outside the window the map shows, untouched.
		const int outside = d->get_position() == DIALOGUE_TOP ? l.window_y + l.window_h + 2 : l.window_y - 3;
		// One row of pixels across the whole screen, 2 below the top window or 3 above the bottom
		// one. A single pixel in the card's colour there means the window was drawn too large or
		// in the wrong place.
		EXPECT_EQ(count(c.card, 0, outside, 240, outside + 1), 0);
		d->dismiss();
		// The old window has to be gone before the next case draws its frame.
		run_for(300);
	}
}
