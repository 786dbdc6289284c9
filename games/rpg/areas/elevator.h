// The rotating elevator between the second cave's last map ("cave2_boss") and the third cave's first
// ("cave3_1"): a platform entity "elevator" (3 x 3 tiles, animations "1" to "4"), the shaft walls
// "elevator_edges", and four riders: party members 0 and 1, "Tik" and "tok". A quarter turn
// advances the map's angle (0 to 3), shows the platform's picture for it, turns every rider to one
// facing and puts member 1, Tik and tok on the tiles around the centre where member 0 stands, so the
// group seems to spin anticlockwise; the whole assembly meanwhile slides by a sub-tile offset. Both
// maps' scripts use these pieces, each with its own centre tile and angle. Main thread only.
#pragma once

#include "core/geometry.h"

#include <string>
#include <vector>

namespace trestle {
class Area;
class Map_Entity;
} // namespace trestle

namespace bramblet {

// The facing index of an angle (taken modulo 4): 0, 3, 2, 1 for the angles 0, 1, 2, 3.
int elevator_facing(int angle);

// Where everything stands at one angle.
struct Elevator_Pose {
	std::string platform_animation; // "1" to "4": the facing index + 1
	std::string rider_animation;    // "stand_s", "stand_w", "stand_n" or "stand_e"
	zin::util::Point<int> member1;  // party member 1's tile
	zin::util::Point<int> tik;
	zin::util::Point<int> tok;
	bool operator==(const Elevator_Pose &) const = default;
};
// The pose at `angle` around `centre` (party member 0's tile, never moved).
Elevator_Pose elevator_pose(int angle, zin::util::Point<int> centre);

// The slides' speed, in tiles a logic tick.
constexpr float elevator_slide_speed = 0.0667f;

// One quarter turn on `area`: `angle` advances by one (modulo 4), then the platform "elevator" of
// `area` shows the new pose's picture, party members 0 and 1, "Tik" and "tok" (of `area`) take its
// standing animation in that order, and member 1, Tik and tok move to their tiles (offsets kept, so
// a slide under way goes on from the new tiles). Whatever is missing is left out.
void elevator_quarter_turn(trestle::Area &area, int &angle, zin::util::Point<int> centre);

// The empty platform's turn: `angle` advances by one (modulo 4) and the platform shows the picture
// named by the new angle + 1 (not the facing index, so it seems to turn the other way); no rider is
// touched.
void elevator_turn_platform(trestle::Area &area, int &angle);

// Party members 0 and 1, then "Tik", "tok", "elevator" and "elevator_edges" of `area`, in that
// order; those missing are left out.
std::vector<trestle::Map_Entity *> elevator_assembly(trestle::Area &area);

// A new system of the exploration mode (which must exist) with one task per entity, each sliding
// that entity's offset to `target` at `elevator_slide_speed`. The slides send no done signal:
// whatever waits for them waits a time instead.
void elevator_slide(const std::vector<trestle::Map_Entity *> &entities, zin::util::Point<float> target);

} // namespace bramblet
