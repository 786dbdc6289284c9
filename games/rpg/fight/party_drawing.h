// The pieces a party member is drawn from on the battle screen, apart from the member's own state:
// its picture with the multiplier aura behind it and its water ripples and water-line cut in a
// water battle, the small turn icons beside it (no more turns, fast, defending), the item held in
// the hand while a throw begins, and the thrown star, dagger and axe in flight (their paths are
// the flight rules of "rpg/battle/flight.h"), and the heal shower. Every place is a plain function
// of the member's pose and the clock; the drawing functions draw what those answer.
//
// Positions are scene positions in logical pixels: a sneak attack mirrors them here, at drawing
// time (x becomes the screen width minus x, minus the drawn width where a picture's left edge is
// meant), and flips the pictures that turn with the member. Main thread only.
#pragma once

#include "rpg/battle/flight.h"

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace bramblet {

// What the drawing needs of a party member at one moment.
struct Member_Pose {
	zin::util::Point<float> position;   // its draw position (top-left of its tile)
	zin::util::Point<float> run_offset; // where its run toward a target has taken it
	zin::util::Size<int> picture;       // its current picture's size
	bool mirrored = false;              // a sneak attack
	int tile = 16;
	int screen_w = 240;
};

// The picture's top-left: centred across its tile, feet on the tile's bottom, moved by the run
// offset; mirrored, the picture's left edge comes from the other side.
zin::util::Point<float> member_picture_at(const Member_Pose &pose);
// The multiplier aura sprite of `tier` (0 mult1, 1 mult2, 2 mult3 for any higher tier); -1 for
// tier 0 or less (no aura).
int aura_index(int tier);
// The aura picture's (`aura` big) top-left: centred on the opaque pixels of the member's picture
// (`top_left` to `bottom_right` within it), standing on the tile's bottom.
zin::util::Point<float> aura_at(const Member_Pose &pose, zin::util::Point<int> top_left,
	zin::util::Point<int> bottom_right, zin::util::Size<int> aura);
// The water line of a member in a water battle: the tile's bottom raised by the water height.
float member_water_line(const Member_Pose &pose, float water_height);
// A water ripple's picture (`ripple` big) centred on the ripple at (x, y), raised by the water
// height, x mirrored.
zin::util::Point<float> ripple_at(const Member_Pose &pose, zin::util::Point<float> ripple, float water_height,
	zin::util::Size<int> picture);

// The small icons beside a member.
enum class Turn_Icon { HOURGLASS, FAST, DEFEND };
struct Icon_Place {
	Turn_Icon icon;
	zin::util::Point<float> at;
	bool flipped = false;
};
// Which icons show and where: the hourglass once the member has `turns` queued or running and may
// have no more (`max_turns`, 3 more while `fast`), else the fast icon while fast; the shield in
// addition while defending. They stand 11 pixels right of the sprite's opaque right edge
// (`sprite_right`, within the picture drawn at `picture_at`), mirrored 11 pixels left of the
// picture, and are flipped with it. `sizes` holds the hourglass, fast and shield pictures' sizes.
std::vector<Icon_Place> turn_icons(const Member_Pose &pose, zin::util::Point<float> picture_at, int sprite_right,
	int turns, int max_turns, bool fast, bool defending, const zin::util::Size<int> sizes[3]);

// Thrown item kinds (inventory item ids).
constexpr int item_ninja_star = 5;
constexpr int item_dagger = 7;
constexpr int item_axe = 13;

// A picture drawn rotated: its point `centre` (in the picture) goes to `at`, turned by `angle`.
struct Turned_Picture {
	zin::util::Point<float> at;
	zin::util::Point<float> centre;
	float angle = 0;
	int flags = 0; // 1: flipped across
};
// The thrown item (`item`, picture `picture` big) in the member's hand while the throw begins:
// the axe upright at the hand's side, the star turned an eighth, the dagger pointing ahead. An
// item that is not thrown answers an angle and place of 0.
Turned_Picture held_item(int item, const Member_Pose &pose, zin::util::Size<int> picture);

// An axe `elapsed` ms into a flight of `duration` ms along `arc`: two turns and three quarters
// over the flight (the other way round when mirrored), solid until half a second after it lands,
// then fading over half a second, drawn until a second after landing; from the middle of its
// flight it sinks out of sight below the target's foot line. Drawn about (7, 7) of its picture.
struct Axe_Frame {
	bool visible = false;
	Turned_Picture picture;
	float alpha = 1;
	bool below_ground_hidden = false; // clip to the window above the ground line
};
Axe_Frame axe_frame(const Axe_Arc &arc, uint32_t elapsed, uint32_t duration, bool mirrored, int screen_w);
// The star's spin: a turn each 250 ms, the other way round when mirrored.
float star_spin(uint32_t now, bool mirrored);
// The star's picture (`picture` big) spinning at its place on a leg from `from` to `to` flown from
// `start` to `end`; never flipped.
Turned_Picture star_frame(Flight_Point from, Flight_Point to, uint32_t start, uint32_t end, uint32_t now,
	bool mirrored, int screen_w, zin::util::Size<int> picture);
// The dagger's top-left on its flight, mirrored with its picture (`picture` big) flipped.
Turned_Picture dagger_frame(Flight_Point from, Flight_Point to, uint32_t start, uint32_t end, uint32_t now,
	bool mirrored, int screen_w, zin::util::Size<int> picture);
// The heal shower's top-left over a target drawn at `target`: it sinks from a tile and a half above
// onto it over `length` ms from `start`; mirrored in a sneak attack.
zin::util::Point<float> heal_at(zin::util::Point<float> target, uint32_t start, uint32_t length, uint32_t now,
	bool mirrored, int tile, int screen_w, zin::util::Size<int> picture);

// The opaque bounds an axe aims at on its target's sprite: those of the animation the target
// showed when the flight began (remembered in `animation`, taken from the sprite the first time)
// whatever it shows now. Read from the animation's record: the live sprite is never switched, so
// its animation, time and pending end callback stay as they are.
void axe_target_bounds(zin::gfx::Sprite *target, std::string &animation, zin::util::Point<int> &top_left,
	zin::util::Point<int> &bottom_right);

// ---- Drawing ----

// The member's picture (with the aura picture behind it when not null; `picture_bounds` are the
// opaque bounds of `picture`), cut at the water line when `water_height` is given (>= 0).
void draw_member(zin::gfx::Image *picture, zin::gfx::Image *aura, const Member_Pose &pose,
	zin::util::Point<int> picture_top_left, zin::util::Point<int> picture_bottom_right, float water_height = -1.0f);
// A picture turned as answered above.
void draw_turned(zin::gfx::Image *picture, const Turned_Picture &turned, SDL_Color tint);
// The flying axe, clipped below the window line of `ground_y` (one window pixel lower, moved with
// a running screen shake) from the middle of its flight on.
void draw_flying_axe(zin::gfx::Image *axe, const Axe_Frame &frame, float ground_y);

} // namespace bramblet
