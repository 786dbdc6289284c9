// The question and the notice in the running engine, played with pushed keys, controller buttons
// and clicks: the dialog protocol (which answer each input gives, that an answer comes once
// whatever follows it, that nothing counts while the dialog opens, a null callback), the window
// sizes with and without shrinking, and the drawing through the overlay's hook read back from
// the frame. The number picker's answer-once rule is here too.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/number_dialog.h"

#include "content/font.h"
#include "widgets/slider.h"
#include "widgets/text_button.h"

#include <optional>
#include <string>
#include <vector>

using namespace screens_test;
using bramblet::Get_Number_GUI;
using bramblet::Notification_GUI;
using bramblet::Yes_No_GUI;

namespace {

// What the callbacks were told, in order; "yes", "no", "cancel", "ok" or a number.
std::vector<std::string> answers;
int datum = 0;

void record_question(void *data)
{
	auto *r = static_cast<bramblet::Yes_No_Result *>(data);
	EXPECT_EQ(r->data, &datum);
	answers.push_back(r->cancelled ? (r->choice ? "cancel with yes?" : "cancel") : r->choice ? "yes" : "no");
}

void record_notice(void *data)
{
	auto *r = static_cast<bramblet::Notification_Result *>(data);
	EXPECT_EQ(r->data, &datum);
	EXPECT_FALSE(r->choice);
	EXPECT_FALSE(r->cancelled);
	answers.push_back("ok");
}

void record_number(void *data)
{
	auto *r = static_cast<bramblet::Choice_Result *>(data);
	EXPECT_EQ(r->data, &datum);
	answers.push_back(std::to_string(r->choice));
}

class Dialogs : public Screens_Suite {
public:
	// A plain screen stays below the dialogs: with the stack never empty, the main loop brings
	// up no title screen when a dialog closes.
	void SetUp() override
	{
		Screens_Suite::SetUp();
		answers.clear();
		zin::plinth::guis.push_back(new trestle_test::Test_Screen("below", nullptr));
	}
	template <typename Dialog>
	Dialog *open(Dialog *dialog)
	{
		zin::plinth::guis.push_back(dialog);
		settle();
		return dialog;
	}
	// Whether the dialog is still on the stack and not closing.
	static bool is_open(zin::gui::GUI *dialog)
	{
		for (zin::gui::GUI *g : zin::plinth::guis) {
			if (g == dialog) {
				return !g->is_transitioning_out();
			}
		}
		return false;
	}
	int key_back() const { return globals->key_back; }
	int key_action() const { return globals->key_action; }
};

} // namespace

TEST_F(Dialogs, EachInputGivesItsAnswerToAQuestion)
{
	struct Case {
		const char *what;
		bool escape_cancels;
		std::function<void(Dialogs &, Yes_No_GUI &)> input;
		std::vector<std::string> want;
		bool stays_open;
	};
	const Case cases[] = {
		{"the action key on the first button", true, [](Dialogs &t, Yes_No_GUI &) { t.key(t.key_action()); }, {"yes"}, false},
		{"right, then the action key", true,
			[](Dialogs &t, Yes_No_GUI &) {
				t.key(t.globals->key_r);
				t.key(t.key_action());
			},
			{"no"}, false},
		{"the focus wraps from the second button back to the first", true,
			[](Dialogs &t, Yes_No_GUI &) {
				t.key(t.globals->key_r);
				t.key(t.globals->key_r);
				t.key(t.key_action());
			},
			{"yes"}, false},
		{"the back key cancels", true, [](Dialogs &t, Yes_No_GUI &) { t.key(t.key_back()); }, {"cancel"}, false},
		{"the back key is nothing when it may not cancel", false, [](Dialogs &t, Yes_No_GUI &) { t.key(t.key_back()); },
			{}, true},
		{"the controller's back button cancels", true, [](Dialogs &t, Yes_No_GUI &) { t.button(t.globals->joy_back); },
			{"cancel"}, false},
		{"the controller's action button", true,
			[](Dialogs &t, Yes_No_GUI &) {
				t.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
				t.button(t.globals->joy_action);
			},
			{"no"}, false},
		{"a click on the second button", false,
			[](Dialogs &t, Yes_No_GUI &d) { t.click(middle_of(d.get_b2())); }, {"no"}, false},
		{"a click beside the buttons", true,
			[](Dialogs &t, Yes_No_GUI &) { t.click({5, 5}); }, {}, true},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		answers.clear();
		auto *d = open(new Yes_No_GUI("Leave the cave?", c.escape_cancels, record_question, &datum, true));
		c.input(*this, *d);
		EXPECT_EQ(answers, c.want);
		EXPECT_EQ(is_open(d), c.stays_open);
		restart();
	}
}

TEST_F(Dialogs, ANoticeAnswersOnItsButtonOrTheBackKey)
{
	auto *by_button = open(new Notification_GUI("Game saved.", record_notice, &datum, true));
	button(globals->joy_action);
	EXPECT_EQ(answers, (std::vector<std::string>{"ok"}));
	EXPECT_FALSE(is_open(by_button));

	auto *by_back = open(new Notification_GUI("Game saved.", record_notice, &datum, true));
	key(key_back());
	EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok"}));
	EXPECT_FALSE(is_open(by_back));

	auto *by_click = open(new Notification_GUI("Game saved.", record_notice, &datum, true));
	click(middle_of(by_click->get_ok_button()));
	EXPECT_EQ(answers.size(), 3u);
}

TEST_F(Dialogs, ADialogWithoutACallbackStillCloses)
{
	auto *question = open(new Yes_No_GUI("Sure?", true, nullptr, nullptr, true));
	key(key_action());
	EXPECT_FALSE(is_open(question));
	auto *notice = open(new Notification_GUI("Done.", nullptr, nullptr, true));
	key(key_back());
	EXPECT_FALSE(is_open(notice));
	run_for(300);
	EXPECT_EQ(count_of<Yes_No_GUI>() + count_of<Notification_GUI>(), 0) << "both were deleted";
}

TEST_F(Dialogs, NothingCountsWhileTheDialogOpens)
{
	auto *question = new Yes_No_GUI("Sure?", true, record_question, &datum, true);
	zin::plinth::guis.push_back(question);
	pass();
	ASSERT_TRUE(question->is_transitioning_in());
	push(EVENT_KEY_DOWN, key_action());
	push(EVENT_KEY_UP, key_action());
	push(EVENT_KEY_DOWN, key_back());
	pass();
	pass();
	EXPECT_TRUE(question->is_transitioning_in()) << "the 200 ms are not over";
	settle();
	EXPECT_TRUE(answers.empty());
	EXPECT_TRUE(is_open(question));
}

TEST_F(Dialogs, AnAnswerComesOnceWhateverFollowsIt)
{
	// A press and the back key in the same pass, then more keys during the closing transition.
	auto *question = open(new Yes_No_GUI("Sure?", true, record_question, &datum, true));
	push(EVENT_KEY_DOWN, key_action());
	push(EVENT_KEY_UP, key_action());
	push(EVENT_KEY_DOWN, key_back());
	pass();
	push(EVENT_KEY_DOWN, key_back());
	push(EVENT_KEY_DOWN, key_action());
	push(EVENT_KEY_UP, key_action());
	pass();
	settle();
	EXPECT_EQ(answers, (std::vector<std::string>{"cancel"})) << "the back key came before the tick saw the press";
	EXPECT_FALSE(is_open(question));

	// The number picker takes input while it opens, but never after its answer: OK, then the
	// back key within its closing transition.
	answers.clear();
	auto *picker = open(new Get_Number_GUI("How many?", 5, 2, record_number, &datum));
	key(globals->key_r);
	push(EVENT_KEY_DOWN, key_action());
	push(EVENT_KEY_UP, key_action());
	pass();
	pass();
	ASSERT_TRUE(picker->is_transitioning_out());
	// The engine gives events to the closing top screen no more; the picker must hold even when
	// told directly.
	Lattice_Event back;
	back.type = EVENT_KEY_DOWN;
	back.keyboard.code = key_back();
	picker->handle_event(&back);
	picker->update();
	settle();
	EXPECT_EQ(answers, (std::vector<std::string>{"3"}));
}

TEST_F(Dialogs, TheNumberPickerAnswersItsValueOrMinusOne)
{
	open(new Get_Number_GUI("How many?", 1, 0, record_number, &datum));
	key(globals->key_r);
	key(key_action());
	EXPECT_EQ(answers, (std::vector<std::string>{"0"})) << "one stop offers only 0";

	open(new Get_Number_GUI("How many?", 10, 4, record_number, &datum));
	key(key_back());
	auto *picker = open(new Get_Number_GUI("How many?", 10, 4, record_number, &datum));
	key(globals->key_d);
	key(globals->key_r);
	key(key_action());
	EXPECT_EQ(answers, (std::vector<std::string>{"0", "-1", "-1"})) << "cancel reports -1, never a number";
	EXPECT_FALSE(is_open(picker));
}

TEST_F(Dialogs, WindowsShrinkToTheirContent)
{
	const int screen_w = zin::plinth::screen_size.w;
	auto *notice = new Notification_GUI("Hi", nullptr, nullptr, true);
	EXPECT_EQ(notice->get_window()->get_width(), notice->get_ok_button()->get_width() + 20)
		<< "a word narrower than the button";
	delete notice;
	notice = new Notification_GUI("A long notice that wraps over more than one line of the window, as notices do.",
		nullptr, nullptr, true);
	EXPECT_LE(notice->get_window()->get_width(), 200) << "wrapped at 180, with 10 pixels on each side";
	EXPECT_GT(notice->get_window()->get_width(), 160);
	delete notice;
	notice = new Notification_GUI("Hi", nullptr, nullptr, false);
	EXPECT_EQ(notice->get_window()->get_width(), 200) << "no shrinking";
	delete notice;

	auto *question = new Yes_No_GUI("Go?", true, nullptr, nullptr, true);
	const int buttons = question->get_b1()->get_width() + question->get_b2()->get_width();
	EXPECT_EQ(question->get_window()->get_width(), buttons + 22);
	delete question;
	question = new Yes_No_GUI("Go?", true, nullptr, nullptr, false);
	EXPECT_EQ(question->get_window()->get_width(), screen_w * 3 / 4);
	delete question;
}

TEST_F(Dialogs, AHookedDialogDrawsOnceAFrameInTheOverlaysPass)
{
	// A full black fade of the overlay covers what the stack drew: a dialog on the last hook
	// shows above it, one on the front hook below it.
	trestle::Omnipresent_Game *overlay = globals->omnipresent_game;
	for (bool last : {true, false}) {
		SCOPED_TRACE(last ? "last hook" : "front hook");
		auto *notice = open(new Notification_GUI("Above the fade?", nullptr, nullptr, true));
		notice->hook_omnipresent(true, last);
		overlay->start_fade(SDL_Color{0, 0, 0, 255}, 0, 0);
		run_for(100);
		draw_frame();
		const zin::util::Point<int> at = middle_of(notice->get_window());
		const gl_test::Pixel middle = pixel(at.x, at.y - 3);
		EXPECT_EQ(shows(middle, SDL_Color{0, 0, 0, 255}, 0), !last) << middle;
		overlay->end_fade();

		// Without the overlay's pass nothing of it is drawn: the stack's pass only hooks.
		zin::gfx::clear(zin::plinth::palette[5]);
		zin::gfx::draw_guis();
		EXPECT_TRUE(shows(pixel(at.x, at.y - 3), zin::plinth::palette[5], 0));
		overlay->draw_fore();
		EXPECT_FALSE(shows(pixel(at.x, at.y - 3), zin::plinth::palette[5], 0)) << "drawn by the overlay";
		key(key_back());
		run_for(300);
	}
}

TEST_F(Dialogs, TheGlobalObjectsDialogsAreHookedAndAnswerTheFrameworksWay)
{
	globals->add_yes_no_gui("Quit?", false, false, record_question, &datum);
	settle();
	auto *question = top<Yes_No_GUI>();
	ASSERT_NE(question, nullptr);
	EXPECT_FALSE(question->get_escape_cancels());
	EXPECT_FALSE(globals->should_show_back_arrow()) << "the back key can't answer this question";
	key(key_action());
	EXPECT_EQ(answers, (std::vector<std::string>{"no"})) << "the second button was selected";

	globals->add_notification_gui("Saved.", record_notice, &datum);
	settle();
	EXPECT_TRUE(globals->should_show_back_arrow());
	key(key_back());
	EXPECT_EQ(answers.size(), 2u);
}
