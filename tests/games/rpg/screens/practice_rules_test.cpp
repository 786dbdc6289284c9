// The move practice page's plain rules as tables: the hidden sequence, the animation key of a
// practised move, the error sound's throttle, the hop timing of the sequence's cells, the face
// buttons' bindings and the overlay's geometry.
#include "rpg/screens/practice_rules.h"

#include <gtest/gtest.h>

using namespace bramblet;

TEST(Practice_Rules, TheHiddenSequenceIsTenPressesEndingOnTwoFaceButtons)
{
	const std::vector<Combo_Event> hidden = hidden_sequence();
	std::vector<int> buttons;
	for (const Combo_Event &e : hidden) {
		buttons.push_back(e.button);
		EXPECT_EQ(e.shortest_hold, 0u);
		EXPECT_EQ(e.longest_hold, 1000u);
	}
	EXPECT_EQ(buttons, (std::vector<int>{1, 1, 3, 3, 4, 2, 4, 2, 6, 7}));
}

TEST(Practice_Rules, AMoveNameBecomesItsAnimation)
{
	const std::pair<const char *, const char *> cases[] = {
		{"Fierce Kick", "attack_fierce_kick"},
		{"Limbs a Flailin'", "attack_limbs_a_flailin"},
		{"It's Rock'n Roll", "attack_its_rock'n_roll"}, // only the first apostrophe goes
		{"Punch", "attack_punch"},
		{"", "mouth_open"}, // the hidden sequence has no name
	};
	for (const auto &[name, animation] : cases) {
		EXPECT_EQ(practice_animation(name), animation) << name;
	}
	EXPECT_EQ(practice_move_key("Fierce Kick"), "fierce_kick");
}

TEST(Practice_Rules, TheErrorSoundPlaysAtMostOnceIn500Ms)
{
	EXPECT_FALSE(error_sound_due(1100, 1000)) << "100 ms after it started";
	EXPECT_FALSE(error_sound_due(1499, 1000));
	EXPECT_TRUE(error_sound_due(1500, 1000));
	EXPECT_TRUE(error_sound_due(20, 0xFFFFFE00u)) << "across the clock's wrap";
}

TEST(Practice_Rules, TheCellsHopOneAfterAnother)
{
	// A lone cell hops from 0 to 665 ms of each three seconds.
	EXPECT_EQ(hop_start(0, 1), 0);
	EXPECT_FLOAT_EQ(hop_lift(0, 1, 0), 0.0f);
	EXPECT_GT(hop_lift(0, 1, 1), 0.0f);
	EXPECT_NEAR(hop_lift(0, 1, 333), 5.0f, 0.01f);
	EXPECT_GT(hop_lift(0, 1, 665), 0.0f);
	EXPECT_FLOAT_EQ(hop_lift(0, 1, 666), 0.0f);
	EXPECT_FLOAT_EQ(hop_lift(0, 1, 2000), 0.0f);
	EXPECT_NEAR(hop_lift(0, 1, 3333), 5.0f, 0.01f) << "the next cycle";

	// Three cells: 0, 235 and 333 ms.
	EXPECT_EQ(hop_start(0, 3), 0);
	EXPECT_EQ(hop_start(1, 3), 235);
	EXPECT_EQ(hop_start(2, 3), 333);
	EXPECT_FLOAT_EQ(hop_lift(1, 3, 234), 0.0f);
	EXPECT_GT(hop_lift(1, 3, 236), 0.0f);
	EXPECT_FLOAT_EQ(hop_lift(2, 3, 332), 0.0f);
	EXPECT_GT(hop_lift(2, 3, 998), 0.0f) << "the last cell ends its hop within the first second";
	EXPECT_FLOAT_EQ(hop_lift(2, 3, 999), 0.0f);
}

TEST(Practice_Rules, FaceButtonsShowTheirBindings)
{
	EXPECT_EQ(face_binding_index(COMBO_B_BOTTOM), 0);
	EXPECT_EQ(face_binding_index(COMBO_B_RIGHT), 1);
	EXPECT_EQ(face_binding_index(COMBO_B_LEFT), 2);
	EXPECT_EQ(face_binding_index(COMBO_B_TOP), 3);
	EXPECT_EQ(face_binding_index(COMBO_UP), -1);
}

TEST(Practice_Rules, TheSequenceIsCentredWithFivePixelsBetweenCells)
{
	EXPECT_EQ(cell_positions({8, 8, 20}, 240), (std::vector<int>{97, 110, 123}));
	EXPECT_EQ(cell_positions({8}, 240), (std::vector<int>{116}));
	EXPECT_TRUE(cell_positions({}, 240).empty());
}

TEST(Practice_Rules, TheWindowIsTallerForASingleMove)
{
	// Bold font 9 high, tiles of 16, the 240 x 135 screen.
	EXPECT_EQ(practice_window_box(true, 9, 16, {240, 135}), (zin::util::Rectangle<int>{30, 28, 180, 79}));
	EXPECT_EQ(practice_window_box(false, 9, 16, {240, 135}), (zin::util::Rectangle<int>{30, 30, 180, 74}));
	EXPECT_TRUE(touch_only_input(false, false));
	EXPECT_FALSE(touch_only_input(true, false));
	EXPECT_FALSE(touch_only_input(false, true));
}
