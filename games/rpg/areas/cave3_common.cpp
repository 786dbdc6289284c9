// What the third cave's scripts beyond the falls share (see cave3_areas.h): exits and staircases
// from the facts, the music, the chests, the random battles and the scenes' entities.
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"

#include "rpg/enemies/encounters.h"
#include "rpg/scenes/scene_script.h"

#include "audio/audio.h"
#include "content/sprite.h"
#include "rpg_framework/area.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/map_entity.h"

namespace bramblet::third_cave {

// Runs from each map's hook constructor, before the hooks are used; both lists are appended to, so
// a second call on the same hooks would enter every staircase twice.
void add_exits_and_slopes(Area_Hooks &hooks, const std::string &area)
{
	first_world::add_exits(hooks, exits(), area, false);
	for (const trestle::Area_Hooks::Slope &slope : slopes(area)) {
		hooks.slopes.push_back(slope);
	}
}

void play_cave_music()
{
	zin::audio::play_music("music/cave3.mml");
}

void place_chests(trestle::Area *area, const std::string &name)
{
	if (area == nullptr) {
		return;
	}
	// Chest names repeat between maps ("chest1" stands in four of them), so the area has to match
	// as well as the name. The search by name lets a caller run this again without doubling a
	// chest that is already there.
	for (const Chest_Place &c : chests()) {
		if (c.area == name && area->find_entity(c.name) == nullptr) {
			trestle::Chest *chest = add_chest(area, c.name, c.tile, c.type, c.id, c.quantity, "chest");
			if (name == "cave3_3") {
				chest->set_extra_offset({0, -2});
			}
		}
	}
}

trestle::Battle_Game *next_encounter(trestle::Area_Hooks &hooks, const std::string &area, bool in_water)
{
	// The list is held by value because `k` below refers into it until the encounter has been
	// made.
	const std::vector<Encounter_Kind> kinds = encounters(area);
	if (kinds.empty()) {
		return nullptr;
	}
	// The result is an index into `kinds`; a negative one means no battle this time, and the
	// caller gets null just as for a map without encounters.
	const int kind = next_battle_kind(hooks, int(kinds.size()));
	if (kind < 0) {
		return nullptr;
	}
	const Encounter_Kind &k = kinds[size_t(kind)];
	return in_water ? make_encounter(k.in_water, k.water_background) : make_encounter(k.on_land, k.land_background);
}

trestle::Map_Entity *add_scene_entity(trestle::Area *area, const std::string &name, zin::util::Point<int> tile,
	const std::string &sprite, zin::util::Point<float> offset, bool solid, int layer)
{
	trestle::Map_Entity *entity = add_prop(area, name, tile, sprite, solid);
	entity->set_offset(offset);
	// A negative layer keeps the one the prop was created with.
	if (layer >= 0) {
		entity->set_layer(layer);
	}
	return entity;
}

bool exit_or_scene(trestle::Area_Hooks &hooks, trestle::Map_Entity *entity, int scene, Scene_Trigger trigger,
	void (*play)(trestle::Area *area))
{
	// The qualified call runs the base class's exit check. A plain on_tile would come back through
	// the map's own override, which calls this function, and never end. Exits come first, so a
	// tile that is both leaves the map without playing the scene.
	if (hooks.trestle::Area_Hooks::on_tile(entity)) {
		return true;
	}
	if (entity == nullptr || milestone(scene) || (trigger.lead_only && entity != party_member(0))) {
		return false;
	}
	const zin::util::Point<int> at = entity->get_position();
	// A negative column or row matches anywhere: {14, -1} takes every tile of column 14, {-1, 10}
	// every tile of row 10.
	if ((trigger.column >= 0 && at.x != trigger.column) || (trigger.row >= 0 && at.y != trigger.row)) {
		return false;
	}
	// `play` must set the scene's milestone itself, or the next step on a matching tile would
	// start it again.
	play(hooks.area);
	return true;
}

std::vector<zin::util::Way_Point> way_points_with_redirects(trestle::Area_Hooks &hooks, zin::util::Point<int> start,
	std::vector<std::pair<zin::util::Point<int>, zin::util::Point<int>>> redirects)
{
	// The base class's points stay in front; the redirects travel in one extra point that has
	// nothing else filled in.
	std::vector<zin::util::Way_Point> points = hooks.trestle::Area_Hooks::get_way_points(start);
	zin::util::Way_Point moved;
	moved.redirects = std::move(redirects);
	points.push_back(std::move(moved));
	return points;
}

void falling_shadow(trestle::Map_Entity *entity, zin::util::Size<int> size)
{
	if (entity) {
		entity->set_shadow(true, size);
		entity->set_sub_offset_from_shadow_pos(true);
		entity->set_auto_shadow_pos(true);
	}
}

} // namespace bramblet::third_cave
