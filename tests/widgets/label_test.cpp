// Labels are laid out with a line height one below the font's, so a two-line label of an 8-pixel
// font is 14 pixels high; wrapping follows the maximum width.
#include "widget_fixtures.h"

#include "widgets/label.h"

#include <memory>

namespace {

using namespace widget_test;

class Label : public Widget_Test {};

TEST_F(Label, MeasuresItsLinesWithTheFontHeightLessOne)
{
	// Every glyph is 6 pixels wide: "aaaa bbbb" is 53 pixels, and 30 pixels hold only one word.
	Widget_Label label("aaaa bbbb", 30);
	EXPECT_EQ(label.get_height(), 14);
	EXPECT_EQ(label.get_width(), 23);

	label.set_max_width(100);
	EXPECT_EQ(label.get_height(), 7);
	EXPECT_EQ(label.get_width(), 53);
	label.set_text("a");
	EXPECT_EQ(label.get_width(), 5);
	EXPECT_EQ(label.get_text(), "a");
}

TEST_F(Label, ANegativeWidthNeverWrapsAndAFontOfItsOwnMeasures)
{
	Widget_Label label(std::string(60, 'x') + " " + std::string(60, 'y'), -1);
	EXPECT_EQ(label.get_height(), 7);
	EXPECT_EQ(label.get_width(), 121 * 6 - 1);

	font_test::Fake_Font big(1, 12);
	Widget_Label own("aaaa bbbb", 30, &big);
	EXPECT_EQ(own.get_height(), 22);
}

TEST_F(Label, DrawsItsLinesTheFontHeightPlusOneApartWithItsShadow)
{
	font_test::Recorder recorder;
	Widget_Label label("a b", 8);
	label.set_text_colour({1, 2, 3, 255});
	label.set_shadow_colour({0, 0, 0, 255});
	label.draw();
	std::vector<float> rows;
	for (const font_test::Draw &d : recorder.of_kind(font_test::Draw::glyph)) {
		if (font_test::same_colour(d.colour, {1, 2, 3, 255})) {
			rows.push_back(d.position.y);
		}
	}
	ASSERT_EQ(rows.size(), 2u);
	EXPECT_EQ(rows[1] - rows[0], 9.0f);
	// The drop shadow adds three copies of each glyph.
	EXPECT_EQ(recorder.of_kind(font_test::Draw::glyph).size(), 8u);
}

} // namespace
