// The battle's two pop-ups in the running engine with a new game's party, played with pushed keys,
// controller buttons and clicks: the statistics pop-up (its numbers following the battle, how each
// way of closing it answers, the back key taken while it opens, its drawing above the overlay's
// fade read back from the frame, each value read beside its caption) and the confirm strip
// (confirm and back bindings although its button takes only the mouse, no closing transition, the
// hint following the controller, its place on the screen and its window read back).
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/screens/battle_popups.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "widgets/label.h"
#include "widgets/text_button.h"
#include "widgets/window.h"

#include <functional>
#include <string>
#include <vector>

using namespace screens_test;
using bramblet::Battle_Multi_Confirm_GUI;
using bramblet::Player_Stats_GUI;

namespace {

// What the callbacks were told, in order: "back"/"ok" for the statistics, "yes"/"no" for the strip.
std::vector<std::string> answers;
int datum = 0;

void record_stats(void *data)
{
	auto *r = static_cast<bramblet::Flag_Result *>(data);
	EXPECT_EQ(r->data, &datum);
	answers.push_back(r->flag ? "back" : "ok");
}

void record_strip(void *data)
{
	auto *r = static_cast<bramblet::Flag_Result *>(data);
	EXPECT_EQ(r->data, &datum);
	answers.push_back(r->flag ? "yes" : "no");
}

class Popups : public Screens_Suite {
public:
	// A new game's party and a plain screen below the pop-ups (so that no title screen comes up
	// when they close).
	void SetUp() override
	{
		Screens_Suite::SetUp();
		if (globals == nullptr) {
			return;
		}
		answers.clear();
		game = new bramblet::Globals::Instance(nullptr);
		globals->instance = game;
		zin::plinth::guis.push_back(new trestle_test::Test_Screen("below", nullptr));
	}

	Player_Stats_GUI *open_stats()
	{
		auto *stats = new Player_Stats_GUI(0, record_stats, &datum);
		zin::plinth::guis.push_back(stats);
		settle();
		return stats;
	}
	Battle_Multi_Confirm_GUI *open_strip()
	{
		auto *strip = new Battle_Multi_Confirm_GUI(record_strip, &datum);
		strip->resize(zin::plinth::screen_size);
		zin::plinth::guis.push_back(strip);
		pass();
		return strip;
	}
	static bool on_stack(zin::gui::GUI *screen)
	{
		return std::find(zin::plinth::guis.begin(), zin::plinth::guis.end(), screen) != zin::plinth::guis.end();
	}
	static bool is_open(zin::gui::GUI *screen) { return on_stack(screen) && !screen->is_transitioning_out(); }

	trestle::Base_Stats &leader_stats() { return game->players.at(0).base; }

	bramblet::Globals::Instance *game = nullptr;
};

std::string keyboard_hint(const trestle::Globals &g)
{
	return bramblet::translate(bramblet::text_press) + " " + bramblet::get_key_name(g.key_confirm) + " " + bramblet::translate(bramblet::text_to_strike_all);
}

} // namespace

TEST_F(Popups, TheStatisticsFollowTheBattleWhileOpen)
{
	leader_stats().hp = 73;
	leader_stats().mp = 9;
	Player_Stats_GUI *stats = open_stats();
	EXPECT_EQ(stats->get_hp_label()->get_text(), "73/100");
	EXPECT_EQ(stats->get_mp_label()->get_text(), "9/25");

	leader_stats().hp = 40;
	leader_stats().fixed.max_mp = 30;
	pass();
	EXPECT_EQ(stats->get_hp_label()->get_text(), "40/100") << "refreshed within one tick";
	EXPECT_EQ(stats->get_mp_label()->get_text(), "9/30");
}

TEST_F(Popups, EachWayOfClosingTheStatisticsAnswersOnce)
{
	struct Case {
		const char *what;
		std::function<void(Popups &, Player_Stats_GUI &)> input;
		std::vector<std::string> want;
	};
	const Case cases[] = {
		{"the back key", [](Popups &t, Player_Stats_GUI &) { t.key(t.globals->key_back); }, {"back"}},
		{"the controller's back button", [](Popups &t, Player_Stats_GUI &) { t.button(t.globals->joy_back); }, {"back"}},
		{"the action key on OK", [](Popups &t, Player_Stats_GUI &) { t.key(t.globals->key_action); }, {"ok"}},
		{"a click on OK", [](Popups &t, Player_Stats_GUI &s) { t.click(middle_of(s.get_ok_button())); }, {"ok"}},
		{"the back key twice", [](Popups &t, Player_Stats_GUI &) {
			 t.push(EVENT_KEY_DOWN, t.globals->key_back);
			 t.push(EVENT_KEY_DOWN, t.globals->key_back);
			 t.settle();
		 },
			{"back"}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		answers.clear();
		Player_Stats_GUI *stats = open_stats();
		c.input(*this, *stats);
		EXPECT_EQ(answers, c.want);
		EXPECT_FALSE(is_open(stats));
		restart();
	}
}

TEST_F(Popups, TheBackKeyClosesTheStatisticsFromTheirFirstPassOn)
{
	auto *stats = new Player_Stats_GUI(0, record_stats, &datum);
	zin::plinth::guis.push_back(stats);
	push(EVENT_KEY_DOWN, globals->key_back);
	pass();
	EXPECT_EQ(answers, std::vector<std::string>{"back"});
	EXPECT_FALSE(is_open(stats));
}

TEST_F(Popups, StatisticsWithoutACallbackStillClose)
{
	auto *stats = new Player_Stats_GUI(0, nullptr, nullptr);
	zin::plinth::guis.push_back(stats);
	settle();
	key(globals->key_back);
	EXPECT_FALSE(is_open(stats));
}

TEST_F(Popups, TheStatisticsAreDrawnAboveTheOverlaysFadeOnly)
{
	Player_Stats_GUI *stats = open_stats();
	const zin::util::Point<int> at = middle_of(stats->get_window());
	trestle::Omnipresent_Game *overlay = globals->omnipresent_game;
	overlay->start_fade(SDL_Color{0, 0, 0, 255}, 0, 0);
	run_for(100);
	draw_frame();
	EXPECT_FALSE(shows(pixel(at.x, 2), SDL_Color{0, 0, 0, 255}, 0) && shows(pixel(at.x, at.y), SDL_Color{0, 0, 0, 255}, 0))
		<< "the window shows above a full black fade";
	const gl_test::Pixel inside = pixel(at.x, stats->get_window()->get_y() + 2);
	EXPECT_FALSE(shows(inside, SDL_Color{0, 0, 0, 255}, 8)) << inside;
	overlay->end_fade();

	// The stack's pass alone draws nothing of it.
	zin::gfx::clear(zin::plinth::palette[5]);
	zin::gfx::draw_guis();
	EXPECT_TRUE(shows(pixel(at.x, stats->get_window()->get_y() + 2), zin::plinth::palette[5], 0));
	overlay->draw_fore();
	EXPECT_FALSE(shows(pixel(at.x, stats->get_window()->get_y() + 2), zin::plinth::palette[5], 0));
}

TEST_F(Popups, TheStripConfirmsWithItsBindingsAndItsButtonTakesOnlyTheMouse)
{
	struct Case {
		const char *what;
		std::function<void(Popups &, Battle_Multi_Confirm_GUI &)> input;
		std::vector<std::string> want;
	};
	const Case cases[] = {
		{"the confirm key", [](Popups &t, Battle_Multi_Confirm_GUI &) { t.key(t.globals->key_confirm); }, {"yes"}},
		{"the controller's confirm button", [](Popups &t, Battle_Multi_Confirm_GUI &) { t.button(t.globals->joy_confirm); },
			{"yes"}},
		{"a click on the button", [](Popups &t, Battle_Multi_Confirm_GUI &s) { t.click(middle_of(s.get_button())); },
			{"yes"}},
		{"the back key", [](Popups &t, Battle_Multi_Confirm_GUI &) { t.key(t.globals->key_back); }, {"no"}},
		{"the controller's back button", [](Popups &t, Battle_Multi_Confirm_GUI &) { t.button(t.globals->joy_back); },
			{"no"}},
		{"the action key does not press the focused button", [](Popups &t, Battle_Multi_Confirm_GUI &) {
			 t.key(t.globals->key_action);
		 },
			{}},
		{"nor does the controller's action button", [](Popups &t, Battle_Multi_Confirm_GUI &) {
			 t.button(t.globals->joy_action);
		 },
			{}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		answers.clear();
		Battle_Multi_Confirm_GUI *strip = open_strip();
		EXPECT_FALSE(strip->is_transitioning_in()) << "shown at once";
		c.input(*this, *strip);
		EXPECT_EQ(answers, c.want);
		EXPECT_EQ(on_stack(strip), c.want.empty());
		restart();
	}
}

TEST_F(Popups, TheStripClosesWithoutATransition)
{
	Battle_Multi_Confirm_GUI *strip = open_strip();
	push(EVENT_KEY_DOWN, globals->key_confirm);
	pass();
	EXPECT_EQ(answers, std::vector<std::string>{"yes"});
	pass();
	EXPECT_FALSE(on_stack(strip)) << "gone by the next pass";
}

TEST_F(Popups, TheStripsHintFollowsTheControllerWithinOneTick)
{
	Battle_Multi_Confirm_GUI *strip = open_strip();
	pass(); // the engine has opened the suite's controller
	ASSERT_TRUE(zin::input::is_joystick_connected());
	const std::string pad_hint = bramblet::multi_confirm_hint();
	EXPECT_EQ(pad_hint.rfind(bramblet::translate(bramblet::text_press) + " ", 0), 0u) << pad_hint;
	EXPECT_NE(pad_hint.find(zin::input::get_joystick_button_name(globals->joy_confirm)), std::string::npos);
	EXPECT_NE(pad_hint.find("|21 " + bramblet::translate(bramblet::text_to_strike_all)), std::string::npos);
	EXPECT_EQ(strip->get_label()->get_text(), pad_hint);

	// Unplugged and plugged in again, the strip's next tick shows the keyboard's hint, then the
	// controller's. (Without a running game no mini pause covers the strip when the controller
	// goes.)
	globals->instance = nullptr;
	for (int i = 0; i < SDL_NumJoysticks(); i++) {
		if (SDL_JoystickGetDeviceInstanceID(i) == pad_id) {
			SDL_JoystickDetachVirtual(i);
		}
	}
	pass();
	ASSERT_FALSE(zin::input::is_joystick_connected());
	ASSERT_EQ(top<Battle_Multi_Confirm_GUI>(), strip);
	EXPECT_EQ(strip->get_label()->get_text(), keyboard_hint(*globals));

	const int index = test_support::attach_virtual_controller();
	ASSERT_GE(index, 0) << SDL_GetError();
	pad_id = SDL_JoystickGetDeviceInstanceID(index);
	pass();
	ASSERT_TRUE(zin::input::is_joystick_connected());
	EXPECT_EQ(strip->get_label()->get_text(), pad_hint);
	globals->instance = game;
}

TEST_F(Popups, TheStripSitsNearTheBottomAndIsDrawnByTheStack)
{
	Battle_Multi_Confirm_GUI *strip = open_strip();
	const int h = zin::plinth::font->get_height();
	const Lattice_Widget *window = strip->get_window();
	EXPECT_EQ(window->get_x(), (240 - 180) / 2);
	EXPECT_EQ(window->get_y(), 135 - 3 * h - 17);
	EXPECT_EQ(window->get_width(), 180);
	EXPECT_EQ(window->get_height(), 3 * h + 12);

	// No dimming: the picture below shows beside the strip; the strip's window covers it.
	zin::gfx::clear(zin::plinth::palette[5]);
	zin::gfx::draw_guis();
	EXPECT_TRUE(shows(pixel(2, 2), zin::plinth::palette[5], 0));
	const gl_test::Pixel inside = pixel(window->get_x() + 2, window->get_y() + window->get_height() / 2);
	EXPECT_FALSE(shows(inside, zin::plinth::palette[5], 8)) << inside;
}

TEST_F(Popups, EachStatisticsValueReadsBesideItsCaption)
{
	leader_stats().hp = 74;
	leader_stats().mp = 25;
	Player_Stats_GUI *stats = open_stats();
	draw_frame();
	gl_test::shoot_window("battle_stats_popup");

	// The white ink of a label's row between two x, each column counted once.
	const auto inked_columns = [](const Lattice_Widget *row, int x0, int x1) {
		std::vector<int> columns;
		for (int x = x0; x < x1; x++) {
			for (int y = row->get_y(); y < row->get_y() + row->get_height(); y++) {
				if (shows(pixel(x, y), zin::plinth::white, 40)) {
					columns.push_back(x);
					break;
				}
			}
		}
		return columns;
	};
	const Lattice_Widget *window = stats->get_window();
	for (Widget_Label *value : {stats->get_hp_label(), stats->get_mp_label()}) {
		SCOPED_TRACE(value->get_text());
		// The caption of the same line: the value column's neighbour holds the captions in order.
		Lattice_Widget *values = value->get_parent();
		std::vector<Lattice_Widget *> &row = values->get_parent()->get_children();
		ASSERT_EQ(row.size(), 2u);
		std::vector<Lattice_Widget *> &mine = values->get_children();
		const size_t line = size_t(std::find(mine.begin(), mine.end(), value) - mine.begin());
		const Lattice_Widget *caption = row[0]->get_children().at(line);
		EXPECT_EQ(caption->get_y(), value->get_y()) << "on one line";

		const int text_x = value->get_x();
		EXPECT_LE(caption->get_x() + caption->get_width() + 3, text_x) << "the caption ends before the value starts";
		EXPECT_GE(caption->get_x(), window->get_x() + 5);
		EXPECT_LE(value->get_x() + value->get_width(), window->get_x() + window->get_width() - 5);
		const std::vector<int> ink = inked_columns(value, window->get_x(), window->get_x() + window->get_width());
		ASSERT_FALSE(ink.empty());
		EXPECT_GE(ink.front(), caption->get_x());
		EXPECT_LT(ink.front(), caption->get_x() + 3) << "the caption's first letter";
		EXPECT_GE(ink.back(), text_x + value->get_width() - 3) << "the value's last digit";
		// A gap of at least three columns parts the caption from the value.
		int widest_gap = 0;
		for (size_t i = 1; i < ink.size(); i++) {
			if (ink[i - 1] < text_x && ink[i] >= text_x) {
				widest_gap = ink[i] - ink[i - 1] - 1;
			}
		}
		EXPECT_GE(widest_gap, 3);
	}
	// The two lines don't touch: a blank pixel row parts the HP line from the MP line.
	const Widget_Label *hp = stats->get_hp_label();
	const Widget_Label *mp = stats->get_mp_label();
	EXPECT_GE(mp->get_y(), hp->get_y() + hp->get_height() + 1);
}
