// The rotating elevator's quarter turns and slides (see elevator.h).
#include "rpg/areas/elevator.h"

#include "rpg/areas/scene_script.h"

#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/entity_steps.h"
#include "rpg_framework/map_entity.h"

#include <string>

namespace bramblet {

namespace {

using Tile = zin::util::Point<int>;

int next_angle(int angle)
{
	return ((angle % 4 + 4) % 4 + 1) % 4;
}

trestle::Map_Entity *on_area(trestle::Area *area, const char *name)
{
	return area ? area->find_entity(name) : nullptr;
}

} // namespace

int elevator_facing(int angle)
{
	static const int facing[4] = {0, 3, 2, 1};
	return facing[(angle % 4 + 4) % 4];
}

Elevator_Pose elevator_pose(int angle, Tile centre)
{
	struct Row {
		const char *animation;
		Tile member1, tik, tok;
	};
	static const Row rows[4] = {{"stand_s", {-1, 0}, {1, 0}, {0, -1}}, {"stand_w", {0, -1}, {0, 1}, {1, 0}},
		{"stand_n", {1, 0}, {-1, 0}, {0, 1}}, {"stand_e", {0, 1}, {0, -1}, {-1, 0}}};
	const int h = elevator_facing(angle);
	const Row &row = rows[h];
	auto around = [&](Tile d) { return Tile(centre.x + d.x, centre.y + d.y); };
	return {std::to_string(h + 1), row.animation, around(row.member1), around(row.tik), around(row.tok)};
}

void elevator_quarter_turn(int &angle, trestle::Area *area, Tile centre)
{
	angle = next_angle(angle);
	const Elevator_Pose pose = elevator_pose(angle, centre);
	set_entity_animation(on_area(area, "elevator"), pose.platform_animation);
	trestle::Map_Entity *member1 = party_member(1);
	trestle::Map_Entity *tik = on_area(area, "Tik");
	trestle::Map_Entity *tok = on_area(area, "tok");
	for (trestle::Map_Entity *rider : {party_member(0), member1, tik, tok}) {
		set_entity_animation(rider, pose.rider_animation);
	}
	const std::pair<trestle::Map_Entity *, Tile> places[] = {{member1, pose.member1}, {tik, pose.tik}, {tok, pose.tok}};
	for (const auto &[rider, tile] : places) {
		if (rider) {
			rider->set_position(tile);
		}
	}
}

void elevator_empty_turn(int &angle, trestle::Area *area)
{
	angle = next_angle(angle);
	set_entity_animation(on_area(area, "elevator"), std::to_string(angle + 1));
}

void slide_offsets(const std::vector<trestle::Map_Entity *> &entities, zin::util::Point<float> target)
{
	Scene scene;
	for (trestle::Map_Entity *entity : entities) {
		if (entity) {
			Scene_Task task = scene.task();
			task.add(new trestle::Slide_Entity_Offset_Step(entity, target, elevator_slide_speed, task.get()));
		}
	}
	scene.play();
}

} // namespace bramblet
