// The pieces a party member is drawn from (see party_drawing.h).
#include "rpg/fight/party_drawing.h"

#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/vertex_cache.h"
#include "widgets/colours.h"

#include <algorithm>
#include <numbers>

namespace bramblet {

namespace {

// Turns a member's pose and the clock into places, angles and fades, and draws pictures from them.
// The place functions keep no state: they work in unmirrored scene coordinates and reflect x as a
// late step, so a sneak attack needs no second set of rules. `draw_member` asks the place
// functions itself, while `draw_flying_axe` takes a finished `Axe_Frame`. Both may set a scissor
// around their drawing, and each must unset it before it returns.
constexpr float pi = std::numbers::pi_v<float>;
constexpr float axe_turns = 8.6393797f; // two turns and three quarters, in radians
constexpr uint32_t axe_linger_ms = 1000;
constexpr uint32_t axe_fade_after_ms = 500;
constexpr uint32_t axe_fade_ms = 500;
constexpr uint32_t star_turn_ms = 250;

// Reflects a single point. A caller that holds a picture's left edge must also subtract the
// picture's width, or the mirrored picture lands one width too far right.
float mirror(float x, bool mirrored, int screen_w)
{
	return mirrored ? float(screen_w) - x : x;
}

} // namespace

zin::util::Point<float> member_picture_at(const Member_Pose &pose)
{
	const int t = pose.tile;
	// The halving is done in whole numbers and truncates toward zero: a picture 19 wide on a tile
	// of 16 moves 1 pixel left, not 1.5.
	float x = float((t - pose.picture.w) / 2) + pose.position.x + pose.run_offset.x;
	const float y = float(t - pose.picture.h) + pose.position.y + pose.run_offset.y;
	if (pose.mirrored) {
		// With a screen 240 wide, a picture 16 wide at x 100 goes to 240 - 100 - 16 = 124.
		x = float(pose.screen_w) - x - float(pose.picture.w);
	}
	return {x, y};
}

int aura_index(int tier)
{
	if (tier <= 0) {
		return -1;
	}
	return std::min(tier, 3) - 1;
}

zin::util::Point<float> aura_at(const Member_Pose &pose, zin::util::Point<int> top_left,
	zin::util::Point<int> bottom_right, zin::util::Size<int> aura)
{
	const float t = float(pose.tile);
	// The centre is reflected as a point, and half the aura's width comes off only afterwards.
	// With tile and picture 16 wide at x 100 and opaque pixels from 2 to 12, the centre is 107, or
	// 133 when mirrored on a screen 240 wide. That matches the flipped picture, whose left edge is
	// at 124.
	const float cx = mirror(t * 0.5f - float(pose.picture.w) * 0.5f + pose.position.x + float(top_left.x) +
			float(bottom_right.x - top_left.x) * 0.5f + pose.run_offset.x,
		pose.mirrored, pose.screen_w);
	return {cx - float(aura.w / 2), t + pose.position.y - float(aura.h)};
}

float member_water_line(const Member_Pose &pose, float water_height)
{
	return float(pose.tile) + pose.position.y - water_height;
}

zin::util::Point<float> ripple_at(const Member_Pose &pose, zin::util::Point<float> ripple, float water_height,
	zin::util::Size<int> picture)
{
	const float x = mirror(ripple.x, pose.mirrored, pose.screen_w);
	return {x - float(picture.w) * 0.5f, ripple.y - float(picture.h) * 0.5f - water_height};
}

std::vector<Icon_Place> turn_icons(const Member_Pose &pose, zin::util::Point<float> picture_at, int sprite_right,
	int turns, int max_turns, bool fast, bool defending, const zin::util::Size<int> sizes[3])
{
	const int t = pose.tile;
	const int x = int(picture_at.x);
	// Gets back to the top of the tile from the top of the picture, so a tall picture does not
	// lift the icons: 24 high at y 92 on a tile of 16 gives 100.
	const int base_y = int(picture_at.y) + (pose.picture.h - t);
	const auto place = [&](Turn_Icon icon, int y) {
		const int w = sizes[int(icon)].w;
		const int at_x = pose.mirrored ? x - w - 11 : x + sprite_right + 11;
		return Icon_Place{icon, {float(at_x), float(y)}, pose.mirrored};
	};
	std::vector<Icon_Place> icons;
	// With `max_turns` 1 and `fast`, the limit is 4: three turns still show the fast icon, and the
	// fourth replaces it with the hourglass.
	const int most = max_turns + (fast ? 3 : 0);
	if (turns >= most) {
		icons.push_back(place(Turn_Icon::HOURGLASS, base_y - t / 4));
	}
	else if (fast) {
		icons.push_back(place(Turn_Icon::FAST, base_y - t / 8));
	}
	if (defending) {
		icons.push_back(place(Turn_Icon::DEFEND, base_y - t / 4));
	}
	return icons;
}

Turned_Picture held_item(int item, const Member_Pose &pose, zin::util::Size<int> picture)
{
	const float w = float(pose.picture.w), h = float(pose.picture.h);
	const float x = pose.position.x, y = pose.position.y;
	// Each mirrored place below is the exact reflection of the plain one. For the axe with a
	// picture 16 wide at x 100 on a screen of 240, the plain x is 14 + 100 = 114 and the mirrored
	// one is -14 + 140 = 126, which is 240 - 114. Change both sides of a choice together.
	const float far_x = float(pose.screen_w) - x; // the member's x seen from the other side
	Turned_Picture held;
	switch (item) {
		case item_axe:
			// The pivot is the middle of the picture's bottom row, so the axe turns about its
			// lower end, while the star turns about its middle and the dagger about a point one
			// pixel in from a side.
			held.centre = {float(picture.w / 2), float(picture.h - 1)};
			held.at = pose.mirrored ? Flight_Point{(2.0f - w) + far_x, h * 0.5f + y} : Flight_Point{(w - 2.0f) + x, h * 0.5f + y};
			held.angle = pose.mirrored ? -pi / 2.0f : pi / 2.0f;
			held.flags = pose.mirrored ? zin::gfx::FLIP_H : 0;
			break;
		case item_ninja_star:
			held.centre = {float(picture.w) * 0.5f, float(picture.h) * 0.5f};
			held.at = pose.mirrored ? Flight_Point{far_x - w - 2.0f, h * 0.75f + y} : Flight_Point{(w + 2.0f) + x, h * 0.75f + y};
			held.angle = pose.mirrored ? -pi / 4.0f : pi / 4.0f;
			break;
		case item_dagger:
			held.centre = pose.mirrored ? Flight_Point{float(picture.w - 1), float(picture.h) * 0.5f}
										: Flight_Point{1.0f, float(picture.h) * 0.5f};
			held.at = pose.mirrored ? Flight_Point{(2.0f - w) + far_x, h * 0.75f + y} : Flight_Point{(w - 2.0f) + x, h * 0.75f + y};
			held.flags = pose.mirrored ? 0 : zin::gfx::FLIP_H;
			break;
		default: break;
	}
	return held;
}

Axe_Frame axe_frame(const Axe_Arc &arc, uint32_t elapsed, uint32_t duration, bool mirrored, int screen_w)
{
	Axe_Frame frame;
	frame.visible = elapsed < duration + axe_linger_ms;
	// A flight of no length counts as landed at once, which also avoids dividing by zero. After
	// landing the fraction stays at 1, so the axe rests at the end of its arc, no longer turning,
	// while it lingers.
	const float f = duration > 0 ? std::min(1.0f, float(elapsed) / float(duration)) : 1.0f;
	const Flight_Point p = arc.point(f);
	frame.picture.at = {mirror(p.x, mirrored, screen_w), p.y};
	frame.picture.centre = {7.0f, 7.0f};
	frame.picture.angle = mirrored ? f * axe_turns : -f * axe_turns;
	frame.picture.flags = mirrored ? zin::gfx::FLIP_H : 0;
	// The test also keeps the unsigned subtraction below from wrapping round. For a flight of 800
	// ms the fade begins at 1300, alpha is 0.5 at 1550, and it reaches 0 at 1800, just when
	// `visible` turns false.
	if (elapsed >= duration + axe_fade_after_ms) {
		frame.alpha = std::max(0.0f, 1.0f - float(elapsed - duration - axe_fade_after_ms) / float(axe_fade_ms));
	}
	frame.below_ground_hidden = f >= 0.5f;
	return frame;
}

float star_spin(uint32_t now, bool mirrored)
{
	// The remainder is taken in whole milliseconds before the change to float, so a large clock
	// value costs no precision. At 100 ms into a period the star has made 0.4 of a turn. The angle
	// follows the clock, not the start of the flight.
	const float spin = float(now % star_turn_ms) / float(star_turn_ms) * 2.0f * pi;
	return mirrored ? spin : -spin;
}

Turned_Picture star_frame(Flight_Point from, Flight_Point to, uint32_t start, uint32_t end, uint32_t now,
	bool mirrored, int screen_w, zin::util::Size<int> picture)
{
	const Flight_Point p = flight_point(from, to, flight_fraction(now, start, end));
	Turned_Picture star;
	// `at` is where the star's centre goes, so a plain reflection is enough; no width comes off.
	star.at = {mirror(p.x, mirrored, screen_w), p.y};
	star.centre = {float(picture.w) * 0.5f, float(picture.h) * 0.5f};
	star.angle = star_spin(now, mirrored);
	return star;
}

Turned_Picture dagger_frame(Flight_Point from, Flight_Point to, uint32_t start, uint32_t end, uint32_t now,
	bool mirrored, int screen_w, zin::util::Size<int> picture)
{
	const Flight_Point p = flight_point(from, to, flight_fraction(now, start, end));
	Turned_Picture dagger;
	// Here `at` is the picture's top-left, since the pivot is left at (0, 0), so the mirrored
	// place must lose the picture's width as well.
	dagger.at = mirrored ? Flight_Point{float(screen_w) - p.x - float(picture.w), p.y} : p;
	dagger.flags = mirrored ? zin::gfx::FLIP_H : 0;
	return dagger;
}

zin::util::Point<float> heal_at(zin::util::Point<float> target, uint32_t start, uint32_t length, uint32_t now,
	bool mirrored, int tile, int screen_w, zin::util::Size<int> picture)
{
	const float f = flight_fraction(now, start, start + length);
	// On a tile of 16 the drop is 24 pixels at fraction 0, 12 at one half and 0 at 1.
	const float drop = (1.0f - f) * float(tile) * 1.5f;
	float x = target.x - float((picture.w - tile) / 2);
	// Once the drop is 0, the picture's bottom stands a quarter of a tile below the target tile's
	// bottom, 4 pixels for a tile of 16.
	const float y = target.y - drop - float(picture.h - tile) + float(tile / 4);
	if (mirrored) {
		x = float(screen_w) - x - float(picture.w);
	}
	return {x, y};
}

void axe_target_bounds(zin::gfx::Sprite *target, std::string &animation, zin::util::Point<int> &top_left,
	zin::util::Point<int> &bottom_right)
{
	// The caller must keep the same string for the whole flight; a fresh one each time would
	// follow whatever the target shows now.
	if (animation.empty()) {
		animation = target->get_animation();
	}
	target->get_bounds(animation, top_left, bottom_right);
}

void draw_member(zin::gfx::Image *picture, zin::gfx::Image *aura, const Member_Pose &pose,
	zin::util::Point<int> picture_top_left, zin::util::Point<int> picture_bottom_right, float water_height)
{
	// A height of 0 still cuts, at the tile's bottom; only a negative height means no water. The
	// cut covers the aura as well as the picture.
	const bool in_water = water_height >= 0.0f;
	if (in_water) {
		zin::gfx::clip_window_above(member_water_line(pose, water_height));
	}
	if (aura != nullptr) {
		aura->draw(aura_at(pose, picture_top_left, picture_bottom_right, aura->size), 0);
	}
	picture->draw(member_picture_at(pose), pose.mirrored ? zin::gfx::FLIP_H : 0);
	if (in_water) {
		zin::gfx::unset_scissor();
	}
}

void draw_turned(zin::gfx::Image *picture, const Turned_Picture &turned, SDL_Color tint)
{
	picture->draw_tinted_rotated(tint, turned.centre, turned.at, turned.angle, turned.flags);
}

void draw_flying_axe(zin::gfx::Image *axe, const Axe_Frame &frame, float ground_y)
{
	// Leaving before the clip is set means that a hidden axe never leaves a scissor behind.
	if (!frame.visible) {
		return;
	}
	if (frame.below_ground_hidden) {
		const float shake = zin::plinth::using_screen_shake ? zin::plinth::screen_shake_save.y * zin::plinth::scale : 0.0f;
		zin::gfx::clip_window_above(ground_y, 1.0f + shake);
	}
	draw_turned(axe, frame.picture, make_translucent(zin::plinth::white, frame.alpha));
	if (frame.below_ground_hidden) {
		zin::gfx::unset_scissor();
	}
}

} // namespace bramblet
