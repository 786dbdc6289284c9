// Notifications and fancy text with a stepped clock and a fake engine font: opacity, bob and slide,
// the queue, the two-line split (a word with no room to break never hangs), and the fold.
#include "content/notification.h"
#include "core/plinth_state.h"

#include "support/clock.h"
#include "support/font.h"
#include "support/plinth_state.h"

#include <gtest/gtest.h>

using namespace font_test;
using test_support::Test_Clock;
namespace gfx = zin::gfx;
namespace plinth = zin::plinth;

namespace {

// The engine font, screen and notification settings of these tests.
class Notification_Test : public test_support::Plinth_Test {
protected:
	void SetUp() override
	{
		plinth::font = &font;
		plinth::screen_size = {1920, 1080};
		plinth::notification_duration = 3000;
		plinth::notification_fade_duration = 500;
		plinth::black = {0, 0, 0, 255};
		gfx::cancel_all_notifications();
	}
	void TearDown() override { gfx::cancel_all_notifications(); }

	Test_Clock clock;
	Fake_Font font;
	Recorder recorder;
};

int width_of(const std::string &s)
{
	return int(s.length()) * 6 - 1;
}

} // namespace

TEST_F(Notification_Test, FadeBobAndSlide)
{
	Test_Clock::now = 10000;
	gfx::add_notification("hi");
	struct Case {
		uint32_t elapsed;
		int y, alpha;
	} cases[] = {
		{250, 54, 127}, {1000, 54, 255}, {1500, 55, 255}, {2750, 27, 128}, {3000, 0, 0},
	};
	for (const Case &c : cases) {
		recorder.draws.clear();
		Test_Clock::now = 10000 + c.elapsed;
		gfx::draw_notifications();
		auto fills = recorder.of_kind(Draw::fill);
		ASSERT_EQ(fills.size(), 1u) << c.elapsed;
		const Uint8 a = Uint8(c.alpha);
		// The box: 3 pixels around the text, which sits 5% in from the right edge.
		EXPECT_EQ(fills[0].position, (Point<float>{1920 - 11 - 96 - 3, float(c.y - 3)})) << c.elapsed;
		EXPECT_EQ(fills[0].size, (Size<float>{17, 16}));
		EXPECT_TRUE(same_colour(fills[0].colour, {0, 0, 0, a})) << c.elapsed;
		auto glyphs = recorder.of_kind(Draw::glyph);
		ASSERT_EQ(glyphs.size(), 2u);
		EXPECT_EQ(glyphs[0].position.y, float(c.y - 1));
		EXPECT_TRUE(same_colour(glyphs[0].colour, {a, a, a, a})) << c.elapsed;
	}
	EXPECT_EQ(gfx::get_current_notification(), "");
}

TEST_F(Notification_Test, OverlappingFadesUseTheFadeInFirst)
{
	auto look = gfx::internal::notification_look(300, 0, 1000, 800, 1080);
	EXPECT_EQ(look.alpha, 95); // still fading in
	EXPECT_EQ(look.y, 54 - 6); // while already sliding
	look = gfx::internal::notification_look(900, 0, 1000, 800, 1080);
	EXPECT_EQ(look.alpha, 255 - 223);
	// No fade at all: shown fully until it leaves.
	EXPECT_EQ(gfx::internal::notification_look(999, 0, 1000, 0, 1080).alpha, 255);
	EXPECT_EQ(gfx::internal::notification_look(1000, 0, 1000, 0, 1080).y, 0);
}

TEST_F(Notification_Test, TheQueueShowsOneAtATime)
{
	Test_Clock::now = 500;
	gfx::add_notification("a");
	Test_Clock::now = 2000;
	gfx::add_notification("b"); // its clock starts when "a" is done
	gfx::add_notification("c");
	Test_Clock::now = 3499;
	gfx::draw_notifications();
	EXPECT_EQ(gfx::get_current_notification(), "a");
	Test_Clock::now = 3600;
	gfx::draw_notifications();
	EXPECT_EQ(gfx::get_current_notification(), "b");
	Test_Clock::now = 6599;
	gfx::draw_notifications();
	EXPECT_EQ(gfx::get_current_notification(), "b");
	gfx::cancel_current_notification();
	EXPECT_EQ(gfx::get_current_notification(), "c");
	gfx::add_notification("d");
	gfx::cancel_all_notifications();
	EXPECT_EQ(gfx::get_current_notification(), "");
	gfx::cancel_current_notification();
	recorder.draws.clear();
	gfx::draw_notifications();
	EXPECT_TRUE(recorder.draws.empty());

	// Without a font the queue still runs.
	plinth::font = nullptr;
	gfx::add_notification("e");
	Test_Clock::now += 3000;
	gfx::draw_notifications();
	EXPECT_EQ(gfx::get_current_notification(), "");
}

TEST_F(Notification_Test, WideTextsTakeTwoLines)
{
	Test_Clock::now = 20000;
	const std::string first(200, 'a'), second(250, 'b');
	gfx::add_notification(first + " " + second);
	Test_Clock::now = 21000;
	gfx::draw_notifications();
	auto fills = recorder.of_kind(Draw::fill);
	ASSERT_EQ(fills.size(), 1u);
	const int m = width_of(second);
	EXPECT_EQ(fills[0].position, (Point<float>{float(1920 - m - 96 - 3), 51}));
	EXPECT_EQ(fills[0].size, (Size<float>{float(m + 6), 26}));
	auto glyphs = recorder.of_kind(Draw::glyph);
	ASSERT_EQ(glyphs.size(), 450u);
	EXPECT_EQ(glyphs[200].position, (Point<float>{float(1920 - m - 96), 63})); // one line lower

	// One word wider than the screen: cut where it stops fitting, every character still drawn.
	gfx::cancel_all_notifications();
	gfx::add_notification(std::string(400, 'w'));
	recorder.draws.clear();
	gfx::draw_notifications();
	EXPECT_EQ(recorder.of_kind(Draw::glyph).size(), 400u);
	EXPECT_EQ(recorder.of_kind(Draw::fill)[0].size, (Size<float>{float(width_of(std::string(288, 'w')) + 6), 26}));
}

TEST(NotificationSplit, BreaksAtTheLastSpaceThatFitsAndNeverHangs)
{
	const double limit = 60; // ten characters of 6 pixels
	struct Case {
		std::string text, first, second;
	} cases[] = {
		{"aaaa bbbb cccc", "aaaa bbbb", "cccc"},
		{"aaaa bbbbbbbbbbbbbb", "aaaa", "bbbbbbbbbbbbbb"},
		{"aaaaaaaaaaaaaa", "aaaaaaaaaa", "aaaa"},        // no space: cut at the limit
		{"aaaaaaaaaaaa bb", "aaaaaaaaaa", "aa bb"},      // the only space comes too late
		{" aaaaaaaaaaaaa", " aaaaaaaaa", "aaaa"},        // only a leading space
		{"\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9", "\xC3\xA9\xC3\xA9"}, // whole code points
		{"", "", ""},
	};
	for (const Case &c : cases) {
		auto [first, second] = gfx::internal::split_notification(c.text, c.text[0] == '\xC3' ? 12 : limit,
			[](const std::string &s) { return width_of(s); });
		EXPECT_EQ(first, c.first) << c.text;
		EXPECT_EQ(second, c.second) << c.text;
	}
}

TEST_F(Notification_Test, FancyTextFoldsEveryTwoSeconds)
{
	EXPECT_FLOAT_EQ(gfx::internal::fancy_fold(1500, 3), 1.0f);
	EXPECT_FLOAT_EQ(gfx::internal::fancy_fold(1500, 2), 0.5f);
	EXPECT_FLOAT_EQ(gfx::internal::fancy_fold(1500, 1), 0.0f);
	EXPECT_FLOAT_EQ(gfx::internal::fancy_fold(1000, 1), 1.0f);
	EXPECT_FLOAT_EQ(gfx::internal::fancy_fold(1999, 1), 0.998f);
	EXPECT_FLOAT_EQ(gfx::internal::fancy_fold(1999, 100), 1.0f); // long back in place
	EXPECT_TRUE(std::isfinite(gfx::internal::fancy_fold(1999, 5000)));

	Test_Clock::now = 7000;
	gfx::reset_fancy_draw();
	const SDL_Color c = {9, 9, 9, 9};
	struct Case {
		uint32_t now;
		std::vector<float> xs;
	} cases[] = {
		{7500, {100, 106, 112}}, // the quiet half
		{8500, {100, 103, 100}}, // t = 1500: k = 1, 0.5, 0 of the offsets 0, 6, 12
		{9500, {100, 106, 112}}, // the cycle repeats
	};
	for (const Case &k : cases) {
		recorder.draws.clear();
		Test_Clock::now = k.now;
		gfx::fancy_draw(c, "abc", {100, 40});
		std::vector<float> xs;
		for (const Draw &d : recorder.of_kind(Draw::glyph)) {
			xs.push_back(d.position.x);
			EXPECT_EQ(d.position.y, 39);
			EXPECT_TRUE(same_colour(d.colour, c));
		}
		EXPECT_EQ(xs, k.xs) << k.now;
	}
}
