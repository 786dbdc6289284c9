// A party member's drawing pieces: the picture, aura and icon places, the item in the hand, the
// flying axe, star, dagger and heal shower as tables (each once mirrored for a sneak attack);
// the axe's aim read from the animation it first saw without ever switching the target's sprite;
// and, read back by pixels, the water line cutting the member and the ground line hiding the
// falling axe.
#include "fight_fixture.h"

#include "rpg/fight/party_drawing.h"

#include "content/sprite.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "rpg/shell/globals.h"

#include <numbers>

using namespace fight_test;
using namespace bramblet;
using zin::util::Point;
using zin::util::Size;

namespace {

const float pi = std::numbers::pi_v<float>;

// Builds the member that most table tests share. Its 20 x 24 picture is larger than the 16 pixel
// tile and the run offset is not zero, so centring, raising and running each add a term of their
// own to the expected places.
Member_Pose pose(bool mirrored)
{
	Member_Pose p;
	p.position = {180.0f, 40.0f};
	p.run_offset = {-6.0f, 0.0f};
	p.picture = {20, 24};
	p.mirrored = mirrored;
	return p;
}

void expect_at(Point<float> seen, Point<float> expected)
{
	EXPECT_FLOAT_EQ(seen.x, expected.x);
	EXPECT_FLOAT_EQ(seen.y, expected.y);
}

} // namespace

TEST(Party_Drawing, PictureAuraAndRipplePlaces)
{
	// (16 - 20) / 2 = -2 across, 16 - 24 = -8 up, moved by the run offset; mirrored from the right.
	expect_at(member_picture_at(pose(false)), {172.0f, 32.0f});
	// A left edge is mirrored as 240 minus x minus the picture's own width, here 48. Pivots,
	// further down, are mirrored without the width.
	expect_at(member_picture_at(pose(true)), {240.0f - 172.0f - 20.0f, 32.0f});

	// Zero gives -1, which is no index at all, and from 3 upwards the index stays at 2.
	EXPECT_EQ(aura_index(0), -1);
	EXPECT_EQ(aura_index(1), 0);
	EXPECT_EQ(aura_index(2), 1);
	EXPECT_EQ(aura_index(3), 2);
	EXPECT_EQ(aura_index(7), 2);

	// Opaque pixels (4, 2) to (14, 23): centre 8 - 10 + 180 + 4 + 5 - 6 = 181; a 16 x 24 aura.
	expect_at(aura_at(pose(false), {4, 2}, {14, 23}, {16, 24}), {173.0f, 32.0f});
	// The centre is mirrored first, 240 - 181 = 59, and then half the width is taken off in whole
	// pixels, 17 / 2 = 8, giving 51. Mirroring the finished left edge would give 240 - 173 - 17 =
	// 50; the odd width tells the two apart.
	expect_at(aura_at(pose(true), {4, 2}, {14, 23}, {17, 24}), {59.0f - 8.0f, 32.0f});

	// The tile's bottom less the water's height: 40 + 16 - 4 = 52. The ripple is centred on the
	// point it is given and raised by the water and half its own height: 190 - 6 = 184 and 56 - 4
	// - 2 = 50.
	EXPECT_FLOAT_EQ(member_water_line(pose(false), 4.0f), 52.0f);
	expect_at(ripple_at(pose(false), {190.0f, 56.0f}, 4.0f, {12, 4}), {184.0f, 50.0f});
	expect_at(ripple_at(pose(true), {190.0f, 56.0f}, 3.0f, {12, 4}), {44.0f, 51.0f});
}

TEST(Party_Drawing, TurnIcons)
{
	// Indexed by the value of Turn_Icon, so the order here must follow the enum.
	const Size<int> sizes[3] = {{7, 9}, {16, 5}, {12, 13}}; // hourglass, fast, shield
	struct Case {
		const char *what;
		bool mirrored;
		int turns, max_turns;
		bool fast, defending;
		std::vector<Turn_Icon> icons;
	};
	// With a maximum of 2, a fast member shows the fast icon at 4 turns and the hourglass only at
	// 2 + 3 = 5. The shield is independent of the count and comes after the hourglass when both
	// show.
	const Case cases[] = {
		{"room for more turns", false, 1, 2, false, false, {}},
		{"as many as it may have", false, 2, 2, false, false, {Turn_Icon::HOURGLASS}},
		{"fast: three more before the hourglass", false, 4, 2, true, false, {Turn_Icon::FAST}},
		{"fast and full", false, 5, 2, true, false, {Turn_Icon::HOURGLASS}},
		{"defending, with room", false, 0, 1, false, true, {Turn_Icon::DEFEND}},
		{"defending and full", true, 1, 1, false, true, {Turn_Icon::HOURGLASS, Turn_Icon::DEFEND}},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.what);
		const Member_Pose p = pose(c.mirrored);
		const Point<float> at = member_picture_at(p);
		const auto icons = turn_icons(p, at, 15, c.turns, c.max_turns, c.fast, c.defending, sizes);
		ASSERT_EQ(icons.size(), c.icons.size());
		for (size_t i = 0; i < icons.size(); i++) {
			EXPECT_EQ(icons[i].icon, c.icons[i]);
			EXPECT_EQ(icons[i].flipped, c.mirrored);
			const int w = sizes[int(c.icons[i])].w;
			// Both sides leave an 11 pixel gap: 172 + 15 + 11 = 198 as it stands, and 48 - 7 - 11
			// = 30 for a mirrored hourglass. Two icons share the same anchor; the second is not
			// moved along by the first.
			EXPECT_FLOAT_EQ(icons[i].at.x, c.mirrored ? float(int(at.x) - w - 11) : float(int(at.x) + 15 + 11));
			// The picture's top plus (h - t) is the tile's top; raised a quarter (an eighth) tile.
			EXPECT_FLOAT_EQ(icons[i].at.y, c.icons[i] == Turn_Icon::FAST ? 38.0f : 36.0f);
		}
	}
}

TEST(Party_Drawing, TheItemInTheHand)
{
	struct Case {
		int item;
		bool mirrored;
		Point<float> at, centre;
		float angle;
		int flags;
	};
	// The place is that of the pivot, so mirroring is plain 240 - x: 198 becomes 42. The pivot
	// inside the picture moves only where it is off centre, as the dagger's does from 1 to 9 - 1 =
	// 8.
	const Case cases[] = {
		{item_axe, false, {198.0f, 52.0f}, {5.0f, 9.0f}, pi / 2.0f, 0},
		{item_axe, true, {42.0f, 52.0f}, {5.0f, 9.0f}, -pi / 2.0f, 1},
		{item_ninja_star, false, {202.0f, 58.0f}, {4.5f, 4.5f}, pi / 4.0f, 0},
		{item_ninja_star, true, {38.0f, 58.0f}, {4.5f, 4.5f}, -pi / 4.0f, 0},
		{item_dagger, false, {198.0f, 58.0f}, {1.0f, 1.5f}, 0.0f, 1},
		{item_dagger, true, {42.0f, 58.0f}, {8.0f, 1.5f}, 0.0f, 0},
	};
	const Size<int> pictures[] = {{10, 10}, {9, 9}, {9, 3}};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.item) + (c.mirrored ? " mirrored" : ""));
		const Size<int> picture = c.item == item_axe ? pictures[0] : c.item == item_ninja_star ? pictures[1] : pictures[2];
		const Turned_Picture held = held_item(c.item, pose(c.mirrored), picture);
		expect_at(held.at, c.at);
		expect_at(held.centre, c.centre);
		EXPECT_FLOAT_EQ(held.angle, c.angle);
		EXPECT_EQ(held.flags, c.flags);
	}
}

TEST(Party_Drawing, TheAxeSpinsLandsLingersAndFades)
{
	const Axe_Arc arc = axe_arc({176.0f, 30.0f}, {60.0f, 60.0f});
	struct Case {
		uint32_t elapsed;
		bool visible;
		float alpha;
		bool hidden_below_ground;
		float f;
	};
	const uint32_t d = 625;
	// Half of 625 is 312.5, so hiding below the ground starts between 312 and 313. After landing
	// the axe stays opaque for 500 ms and fades over the next 500: at 1375 half is left, at 1624
	// one part in 500, and at 1625 it is gone.
	const Case cases[] = {
		{0, true, 1.0f, false, 0.0f},
		{312, true, 1.0f, false, 312.0f / 625.0f},
		{313, true, 1.0f, true, 313.0f / 625.0f},
		{625, true, 1.0f, true, 1.0f},
		{1124, true, 1.0f, true, 1.0f},
		{1375, true, 0.5f, true, 1.0f},
		{1624, true, 0.002f, true, 1.0f},
		{1625, false, 0.0f, true, 1.0f},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.elapsed);
		for (bool mirrored : {false, true}) {
			const Axe_Frame frame = axe_frame(arc, c.elapsed, d, mirrored, 240);
			EXPECT_EQ(frame.visible, c.visible);
			if (c.visible) {
				EXPECT_NEAR(frame.alpha, c.alpha, 1e-3f);
			}
			EXPECT_EQ(frame.below_ground_hidden, c.hidden_below_ground);
			// The fraction stops at 1 on landing, so place and angle hold still while the axe lies
			// and fades.
			const Flight_Point p = arc.point(c.f);
			EXPECT_NEAR(frame.picture.at.x, mirrored ? 240.0f - p.x : p.x, 1e-3f);
			EXPECT_NEAR(frame.picture.at.y, p.y, 1e-3f);
			// 8.6393797 radians is 2.75 pi, and the sense of the spin reverses with the mirroring.
			EXPECT_NEAR(frame.picture.angle, (mirrored ? 1.0f : -1.0f) * c.f * 8.6393797f, 1e-4f);
			EXPECT_EQ(frame.picture.flags, mirrored ? 1 : 0);
		}
	}
	// A flight of no length is over at once.
	EXPECT_TRUE(axe_frame(arc, 0, 0, false, 240).below_ground_hidden);
}

TEST(Party_Drawing, StarDaggerAndHeal)
{
	EXPECT_FLOAT_EQ(star_spin(1000, false), 0.0f);
	EXPECT_NEAR(star_spin(1125, false), -pi, 1e-5f);
	EXPECT_NEAR(star_spin(1125, true), pi, 1e-5f);

	// 111 of 333 ms is a third of the way, so x is about 166.7 and mirrors to about 73.3.
	const Turned_Picture star = star_frame({200, 50}, {100, 50}, 1000, 1333, 1111, true, 240, {9, 9});
	EXPECT_NEAR(star.at.x, 240.0f - (200.0f - 100.0f * 111.0f / 333.0f), 1e-3f);
	EXPECT_EQ(star.flags, 0) << "never flipped";
	expect_at(star_frame({200, 50}, {200, 50}, 1000, 1000, 1000, false, 240, {9, 9}).at, {200, 50});

	// Halfway from 180 to 30 is 105. Unlike the star's, this place is a left edge, so its
	// mirroring also takes off the width: 240 - 105 - 9 = 126.
	Turned_Picture dagger = dagger_frame({180, 40}, {30, 40}, 0, 500, 250, false, 240, {9, 3});
	expect_at(dagger.at, {105, 40});
	EXPECT_EQ(dagger.flags, 0);
	dagger = dagger_frame({180, 40}, {30, 40}, 0, 500, 250, true, 240, {9, 3});
	expect_at(dagger.at, {240.0f - 105.0f - 9.0f, 40});
	EXPECT_EQ(dagger.flags, 1);

	// A 20 x 20 shower over a member at (180, 40): from a tile and a half up to its resting place.
	expect_at(heal_at({180, 40}, 1000, 600, 1000, false, 16, 240, {20, 20}), {178.0f, 40.0f - 24.0f - 4.0f + 4.0f});
	// At rest the shower is centred on the tile, 180 + 8 - 10 = 178, having come down 24 pixels
	// from where it was at 1000.
	expect_at(heal_at({180, 40}, 1000, 600, 1600, false, 16, 240, {20, 20}), {178.0f, 40.0f});
	expect_at(heal_at({180, 40}, 1000, 600, 1600, true, 16, 240, {20, 20}), {240.0f - 178.0f - 20.0f, 40.0f});
	expect_at(heal_at({180, 40}, 1000, 0, 1000, false, 16, 240, {20, 20}), {178.0f, 40.0f}); // no length: at rest
}

namespace {

class Party_Pixels : public Fight_Suite {
public:
	// Clear means black, as clear_buffers leaves it, so the buffers must be cleared before each
	// drawing that is judged or earlier pixels would count.
	static bool is_white(int x, int y) { return shows(pixel(x, y), zin::plinth::white, 8); }
	static bool is_clear(int x, int y) { return shows(pixel(x, y), zin::plinth::black, 8); }
};

} // namespace

TEST_F(Party_Pixels, TheAxeAimsAtTheAnimationItFirstSawWithoutSwitchingTheTarget)
{
	zin::gfx::Sprite target("jellybean");
	ASSERT_TRUE(target.set_animation("stand_s"));
	Point<int> stand_tl, stand_br, jump_tl, jump_br;
	target.get_bounds("stand_s", stand_tl, stand_br);
	target.get_bounds("jump_w", jump_tl, jump_br);
	ASSERT_FALSE(stand_tl == jump_tl && stand_br == jump_br) << "the two animations must differ for this test";

	// Empty until the first call, which stores the current animation's name in it. Later calls
	// look up the bounds by that name, so the caller must keep the string for the whole flight.
	std::string aimed;
	Point<int> tl, br;
	axe_target_bounds(&target, aimed, tl, br);
	EXPECT_EQ(aimed, "stand_s");

	// The target jumps meanwhile, with an end callback pending, part way into its animation.
	int ended = 0;
	ASSERT_TRUE(target.set_animation("jump_w", [](void *data) { ++*static_cast<int *>(data); }, &ended));
	target.update();
	// Taken after the update, so that a restart of the animation can show up as a changed elapsed
	// time.
	const uint32_t elapsed = target.get_elapsed();
	for (int frame = 0; frame < 5; frame++) {
		axe_target_bounds(&target, aimed, tl, br);
		EXPECT_EQ(tl, stand_tl);
		EXPECT_EQ(br, stand_br);
	}
	EXPECT_EQ(target.get_animation(), "jump_w");
	EXPECT_EQ(target.get_previous_animation(), "stand_s");
	EXPECT_EQ(target.get_elapsed(), elapsed);
	EXPECT_EQ(ended, 0) << "its pending end callback did not fire";
}

TEST_F(Party_Pixels, TheWaterLineCutsTheMemberAndItsAura)
{
	// Four bytes to a pixel, all 255: opaque white.
	std::vector<unsigned char> white(16 * 24 * 4, 255);
	zin::gfx::Image picture(white.data(), {16, 24});
	std::vector<unsigned char> aura_pixels(24 * 30 * 4, 255);
	zin::gfx::Image aura(aura_pixels.data(), {24, 30});
	Member_Pose p;
	p.position = {150.0f, 60.0f};
	p.picture = {16, 24};
	// Drawn at (150, 52) to (166, 76); with water 4 pixels high, cut at 72.
	for (bool mirrored : {false, true}) {
		SCOPED_TRACE(mirrored ? "mirrored" : "as it stands");
		p.mirrored = mirrored;
		// The picture is as wide as the tile, so its left edge is the member's own 150, or 74 when
		// mirrored.
		const int x = mirrored ? 240 - 150 - 16 : 150;
		zin::gfx::clear_buffers();
		draw_member(&picture, nullptr, p, {0, 0}, {15, 23}, 4.0f);
		EXPECT_TRUE(is_white(x + 8, 52));
		EXPECT_TRUE(is_white(x + 8, 71));
		EXPECT_TRUE(is_clear(x + 8, 72));
		EXPECT_TRUE(is_clear(x + 8, 75));

		// Out of the water nothing is cut; the aura, taller, stands on the tile's bottom behind.
		zin::gfx::clear_buffers();
		draw_member(&picture, &aura, p, {0, 0}, {15, 23});
		EXPECT_TRUE(is_white(x + 8, 75));
		const int aura_x = mirrored ? 240 - (150 + 8) - 12 : 150 + 8 - 12;
		// One pixel inside the aura's left edge is x = 147, or 71 when mirrored, which is left of
		// the picture at 150 or 74. White there can only be the aura's. Its top is the tile's
		// bottom less its height, 76 - 30 = 46.
		EXPECT_TRUE(is_white(aura_x + 1, 47)) << "the aura from 46 down";
		EXPECT_TRUE(is_clear(aura_x + 1, 45));
	}
	// The clip is gone afterwards.
	zin::gfx::clear_buffers();
	// This picture reaches from 110 to 134, wholly below the earlier water line at 72, so a clip
	// left behind would cut it away.
	picture.draw({10.0f, 110.0f}, 0);
	EXPECT_TRUE(is_white(12, 130));
}

TEST_F(Party_Pixels, TheFallingAxeSinksBehindTheGroundLine)
{
	bramblet::Globals *g = bramblet::game_globals();
	ASSERT_NE(g, nullptr);
	ASSERT_NE(g->random_axe, nullptr);
	Axe_Frame frame;
	frame.visible = true;
	frame.picture.at = {100.0f, 50.0f};
	frame.picture.centre = {7.0f, 7.0f};
	frame.alpha = 1.0f;
	const int w = g->random_axe->size.w, h = g->random_axe->size.h;
	// Counts the pixels that are not black in the axe's columns, from row y0 up to but not
	// including y1. The pivot (7, 7) lies at (100, 50), so the picture's corner is at (93, 43).
	const auto drawn = [&](int y0, int y1) {
		int n = 0;
		for (int y = y0; y < y1; y++) {
			for (int x = 100 - 7; x < 100 - 7 + w; x++) {
				n += !is_clear(x, y);
			}
		}
		return n;
	};

	frame.below_ground_hidden = false;
	zin::gfx::clear_buffers();
	draw_flying_axe(g->random_axe, frame, 47.0f);
	// This count also proves that the picture has pixels below the line; without it, the zero
	// expected once they are hidden would mean nothing.
	const int below = drawn(48, 50 - 7 + h);
	EXPECT_GT(below, 0) << "the rising axe is drawn whole";

	frame.below_ground_hidden = true;
	zin::gfx::clear_buffers();
	draw_flying_axe(g->random_axe, frame, 47.0f);
	EXPECT_EQ(drawn(48, 50 - 7 + h), 0) << "from the middle of its flight nothing below the line";
	EXPECT_GT(drawn(50 - 7, 47), 0) << "above it the axe shows";

	frame.visible = false;
	zin::gfx::clear_buffers();
	draw_flying_axe(g->random_axe, frame, 47.0f);
	EXPECT_EQ(drawn(0, 135), 0);
}
