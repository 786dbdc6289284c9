// The rotating elevator between the second cave's lair and the third cave's landing: the platform
// "elevator" (3 x 3 tiles) with its shaft walls "elevator_edges", and its four riders (the lead,
// party member 1, "Tik" and "tok"). A quarter turn switches the platform's picture, turns every
// rider to one facing and moves the three outer riders round the centre tile, where the lead
// stands, so the group seems to spin; the slides move the whole assembly by sub-tile offsets at
// the same time. The pose table is plain data; the turns act on an area's entities by name.
// Main thread only.
#pragma once

#include "core/geometry.h"

#include <string>
#include <vector>

namespace trestle {
class Area;
class Map_Entity;
} // namespace trestle

namespace bramblet {

// The speed of every elevator slide, in tiles a logic tick.
constexpr float elevator_slide_speed = 0.0667f;

// Where the riders stand and how everything looks at one angle (0 to 3).
struct Elevator_Pose {
	std::string platform_animation; // "1" to "4"
	std::string rider_animation;    // the riders' standing animation
	zin::util::Point<int> member1, tik, tok;
};

// The facing index of `angle` (0 to 3): 0, 3, 2, 1.
int elevator_facing(int angle);
// The pose at `angle` around the centre tile `centre`. Each increase of the angle turns the group a
// quarter turn anticlockwise on the screen: facing south, then east, north, west.
Elevator_Pose elevator_pose(int angle, zin::util::Point<int> centre);

// One quarter turn with riders: `angle` advances by one (mod 4); the platform "elevator" on `area`
// shows the pose's picture; the lead, party member 1, "Tik" and "tok" (found on `area`) get its
// standing animation, and the last three its tiles (offsets untouched). Riders or a platform that
// are missing are left out.
void elevator_quarter_turn(int &angle, trestle::Area *area, zin::util::Point<int> centre);
// The empty platform's turn: `angle` advances by one (mod 4) and the platform shows the animation
// named by the new angle + 1, so it seems to turn the other way; no rider is touched.
void elevator_empty_turn(int &angle, trestle::Area *area);
// A new system of the exploration mode with one task per entity (null ones left out), each sliding
// that entity's offset to `target` at the elevator's speed.
void slide_offsets(const std::vector<trestle::Map_Entity *> &entities, zin::util::Point<float> target);

} // namespace bramblet
