// The choice dialogs in the running engine: what the back binding does for each escape value,
// picking a row by keys, controller and mouse, the placed window's size and side, the caption's
// room above the list, and a caller's list taken over and freed with the dialog.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/screens/choice_dialogs.h"

#include "content/font.h"
#include "content/ttf.h"
#include "widgets/autosaves_list.h"
#include "widgets/list.h"

#include <string>
#include <vector>

using namespace screens_test;
using bramblet::Multiple_Choice_GUI;
using bramblet::Positioned_Multiple_Choice_GUI;

namespace {

std::vector<int> picks;
int datum = 0;

void record_pick(void *data)
{
	auto *r = static_cast<bramblet::Choice_Result *>(data);
	EXPECT_EQ(r->data, &datum);
	picks.push_back(r->choice);
}

class Choices : public Screens_Suite {
public:
	void SetUp() override
	{
		Screens_Suite::SetUp();
		picks.clear();
		// Below the dialogs, so that the main loop brings up no title when one closes.
		zin::plinth::guis.push_back(new trestle_test::Test_Screen("below", nullptr));
	}
	Positioned_Multiple_Choice_GUI *ask(int escape_choice, std::string caption = "Pick one",
		Widget_List *list = nullptr)
	{
		auto *dialog = bramblet::make_centred_question(caption, {"Easy", "Normal", "Hard"}, escape_choice, record_pick,
			&datum, 3, 125, true, 0.571f, list, 0);
		zin::plinth::guis.push_back(dialog);
		settle();
		return dialog;
	}
	static bool on_stack(zin::gui::GUI *dialog)
	{
		for (zin::gui::GUI *g : zin::plinth::guis) {
			if (g == dialog) {
				return true;
			}
		}
		return false;
	}
	// The middle of a list row.
	static zin::util::Point<int> row_point(Widget_List *list, int row)
	{
		const int row_h = widgets::font_height();
		return {list->get_x() + list->get_width() / 2, list->get_y() + row * row_h + row_h / 2};
	}
};

} // namespace

TEST_F(Choices, TheBackBindingDoesWhatTheEscapeValueSays)
{
	struct Case {
		int escape_choice;
		std::vector<int> want;
		bool stays_open;
	};
	const Case cases[] = {
		{-1, {}, true},   // the question can't be cancelled
		{-7, {}, true},   // nor with any other negative value
		{-2, {}, false},  // closes without calling back
		{-3, {-3}, false}, // the caller learns of the cancel
		{2, {2}, false},  // as if row 2 had been picked
		{0, {0}, false},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.escape_choice);
		picks.clear();
		auto *dialog = ask(c.escape_choice);
		EXPECT_EQ(dialog->get_escape_choice(), c.escape_choice);
		EXPECT_EQ(globals->should_show_back_arrow(), c.escape_choice != -1) << "the back arrow is offered";
		key(globals->key_back);
		EXPECT_EQ(picks, c.want);
		EXPECT_EQ(on_stack(dialog), c.stays_open);
		restart();
	}
}

TEST_F(Choices, ARowIsPickedByKeysControllerOrMouseOnce)
{
	auto *dialog = ask(-2);
	key(globals->key_d);
	key(globals->key_action);
	EXPECT_EQ(picks, (std::vector<int>{1}));
	EXPECT_FALSE(on_stack(dialog));

	dialog = ask(-2);
	button(SDL_CONTROLLER_BUTTON_DPAD_UP); // the list wraps to the last row
	button(globals->joy_action);
	EXPECT_EQ(picks, (std::vector<int>{1, 2}));

	dialog = ask(-2);
	click(row_point(dialog->get_list(), 1));
	EXPECT_EQ(picks, (std::vector<int>{1, 2, 1}));

	// A pick and the back key in one pass: one answer.
	dialog = ask(-3);
	push(EVENT_KEY_DOWN, globals->key_action);
	push(EVENT_KEY_UP, globals->key_action);
	pass();
	push(EVENT_KEY_DOWN, globals->key_back);
	settle();
	EXPECT_EQ(picks, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(Choices, ThePlacedWindowFitsItsRowsAndSitsWhereAsked)
{
	const int padding = 5;
	zin::gfx::Font *main = zin::plinth::font;
	int widest = 0;
	for (const char *row : {"Easy", "Normal", "Hard"}) {
		widest = std::max(widest, main->get_text_width(row, true, true));
	}
	auto *dialog = ask(-2, "");
	Lattice_Widget *window = dialog->get_window();
	Widget_List *list = dialog->get_list();
	const int cursor = list->get_padding_left();
	EXPECT_GT(cursor, 0) << "room for the selection arrow";
	EXPECT_EQ(window->get_width(), std::max(125, widest + 11) + 2 * padding + cursor);
	EXPECT_EQ(window->get_height(), 2 * padding + 3 * main->get_height()) << "no caption, no caption padding";
	EXPECT_EQ(list->get_y(), window->get_y() + padding) << "the list starts at the top";
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	EXPECT_NEAR(window->get_x() + window->get_width() / 2, screen.w / 2, 1) << "centred";
	EXPECT_NEAR(window->get_y() + window->get_height() / 2, screen.h / 2, 1);
	restart();

	// With a caption the list starts below it; placed at the bottom right, 4 and 6 pixels in, with
	// a tenth of the width more from the right.
	auto *placed = new Positioned_Multiple_Choice_GUI(false, "Which move?", {"Punch", "Kick"}, -1, 1, 1, 0, 4, 0, 6,
		0.1f, 0.0f, record_pick, &datum, 2, 100, false, 0.5f, nullptr, true, padding, false);
	placed->resize(screen);
	zin::plinth::guis.push_back(placed);
	settle();
	window = placed->get_window();
	list = placed->get_list();
	EXPECT_EQ(window->get_width(), screen.w / 2 + list->get_padding_left());
	EXPECT_EQ(window->get_x() + window->get_width(), screen.w - 4 - screen.w / 10);
	EXPECT_EQ(window->get_y() + window->get_height(), screen.h - 6);
	zin::gfx::Font *bold = globals->bold_font;
	EXPECT_EQ(list->get_y(), window->get_y() + padding + padding + 2 + bold->get_height()) << "below one caption line";
	EXPECT_EQ(list->get_width(), screen.w / 2 - 2 * padding);
}

TEST_F(Choices, ACallersListBecomesTheDialogsAndGoesWithIt)
{
	auto *list = new Widget_Autosaves_List(1.0f, 1.0f);
	list->set_items_extra({"1:02", "58m"}, {"Bramble Hill", "Mossy Cave"});
	auto *dialog = ask(-3, "Pick an autosave", list);
	EXPECT_EQ(dialog->get_list(), list);
	EXPECT_EQ(list->get_items(), (std::vector<std::string>{"Easy", "Normal", "Hard"}));
	key(globals->key_back);
	run_for(300);
	EXPECT_FALSE(on_stack(dialog)) << "deleted with its list (the sanitizer build checks no one frees it twice)";
	EXPECT_EQ(picks, (std::vector<int>{-3}));
}
