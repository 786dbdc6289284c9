// The rotating elevator's pieces (see elevator.h).
#include "rpg/areas/elevator.h"

#include "rpg/scenes/scene_script.h"

#include "core/text.h"
#include "rpg_framework/area.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/scheduler.h"

namespace bramblet {

namespace {

int wrap(int angle)
{
	// The remainder of a negative number is negative in C++, so 4 is added before taking it again:
	// -1 gives -1, then 3, then 3. The result can therefore index the tables of four.
	return ((angle % 4) + 4) % 4;
}

} // namespace

int elevator_facing(int angle)
{
	static const int facing[4] = {0, 3, 2, 1};
	return facing[wrap(angle)];
}

// The rows are ordered by facing, not by angle. Angle 1 around (4, 6) has facing 3, so the
// platform shows "4", the riders "stand_e", member 1 stands on (4, 7), Tik on (4, 5) and tok on
// (3, 6).
Elevator_Pose elevator_pose(int angle, zin::util::Point<int> centre)
{
	using Tile = zin::util::Point<int>;
	struct Row {
		const char *animation;
		Tile member1, tik, tok;
	};
	static const Row rows[4] = {{"stand_s", {-1, 0}, {1, 0}, {0, -1}}, {"stand_w", {0, -1}, {0, 1}, {1, 0}},
		{"stand_n", {1, 0}, {-1, 0}, {0, 1}}, {"stand_e", {0, 1}, {0, -1}, {-1, 0}}};
	const int h = elevator_facing(angle);
	const Row &row = rows[h];
	auto at = [centre](Tile d) { return Tile(centre.x + d.x, centre.y + d.y); };
	return {zin::util::itos(h + 1), row.animation, at(row.member1), at(row.tik), at(row.tok)};
}

void elevator_quarter_turn(trestle::Area &area, int &angle, zin::util::Point<int> centre)
{
	// The caller's angle is advanced before the pose is worked out, so everything below shows the
	// new angle.
	angle = wrap(angle + 1);
	trestle::Map_Entity *lead = party_member(0);
	trestle::Map_Entity *second = party_member(1);
	trestle::Map_Entity *tik = area.find_entity("Tik");
	trestle::Map_Entity *tok = area.find_entity("tok");
	const Elevator_Pose pose = elevator_pose(angle, centre);
	set_entity_animation(area.find_entity("elevator"), pose.platform_animation);
	// The lead turns with the others but gets no new position, being the centre they circle.
	for (trestle::Map_Entity *rider : {lead, second, tik, tok}) {
		set_entity_animation(rider, pose.rider_animation);
	}
	if (second) {
		second->set_position(pose.member1);
	}
	if (tik) {
		tik->set_position(pose.tik);
	}
	if (tok) {
		tok->set_position(pose.tok);
	}
}

void elevator_turn_platform(trestle::Area &area, int &angle)
{
	angle = wrap(angle + 1);
	// From angle 0 this shows "2", where elevator_quarter_turn would show "4".
	set_entity_animation(area.find_entity("elevator"), zin::util::itos(angle + 1));
}

std::vector<trestle::Map_Entity *> elevator_assembly(trestle::Area &area)
{
	std::vector<trestle::Map_Entity *> out;
	for (trestle::Map_Entity *entity : {party_member(0), party_member(1), area.find_entity("Tik"), area.find_entity("tok"),
			 area.find_entity("elevator"), area.find_entity("elevator_edges")}) {
		// Missing entities are dropped here, so elevator_slide can use each pointer without a
		// check.
		if (entity) {
			out.push_back(entity);
		}
	}
	return out;
}

void elevator_slide(const std::vector<trestle::Map_Entity *> &entities, zin::util::Point<float> target)
{
	Scene scene;
	for (trestle::Map_Entity *entity : entities) {
		// A task of its own for each entity lets them all slide at once; steps in a single task
		// would follow one another and pull the group apart.
		Scene_Task task = scene.task();
		task.add(new trestle::Slide_Entity_Offset_Step(entity, target, elevator_slide_speed, task.get()));
	}
	scene.play();
}

} // namespace bramblet
