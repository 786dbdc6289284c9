// The defaults of a map's script: the walk-in, the exits, the slopes and the random-battle table,
// with the zone lookups (see area_hooks.h). The way points are in way_points.cpp.
#include "rpg_framework/area_hooks.h"

#include "content/tilemap.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"
#include "rpg_framework/tile_movement.h"

#include <algorithm>

namespace trestle {

namespace {

// The walk of the lead into the map after arriving at its edge. When no path in can be found (the
// tile is taken), the presses it paused are given back at once instead of waiting for a step that
// never comes.
class Walk_In_Step : public A_Star_Step {
public:
	// Walks the lead to `goal` as an ordinary path step. `hooks` is kept as a bare pointer and not
	// owned, so `start` compares it with the current area's hooks before it is used.
	Walk_In_Step(Map_Entity *lead, zin::util::Point<int> goal, Area_Hooks *hooks, Task *task) :
		A_Star_Step(lead, goal, task), hooks(hooks)
	{
		set_patient(false);
	}
	void start() override
	{
		// The base goes first because it may set `done` straight away, which is how a walk that
		// ends before it begins is noticed below.
		A_Star_Step::start();
		Area_Game *mode = current_exploration();
		// Only pointers are compared here. If the current area has other hooks, the test below
		// stops at `same_area` and `hooks` is never dereferenced.
		const bool same_area = mode && mode->get_current_area() && mode->get_current_area()->get_hooks() == hooks;
		if (done && same_area && !hooks->get_done_started_and_moved()) {
			hooks->set_done_started_and_moved(true);
			// Undoes the pause made in `started()`. The flag is tested and set first, so an
			// arrival already marked done does not release the presses again.
			pause_presses(false, true);
		}
	}

private:
	Area_Hooks *hooks; // the area's; checked against the current area before use
};

} // namespace

// The right and bottom edges are exclusive: a zone with x 3 and w 2 covers columns 3 and 4 but not
// 5. A zone with no width or height covers nothing.
bool zone_contains(zin::util::Rectangle<int> zone, zin::util::Point<int> tile)
{
	return tile.x >= zone.x && tile.x < zone.x + zone.w && tile.y >= zone.y && tile.y < zone.y + zone.h;
}

Area_Hooks::Area_Hooks(Area *area) : area(area)
{
}

Area_Hooks::~Area_Hooks() = default;

bool Area_Hooks::start(bool, bool, std::string)
{
	return true;
}

// Either marks the arrival as finished at once or queues a one-tile walk and leaves
// `done_started_and_moved` alone. Each early return has to set that flag, since no walk will
// follow to settle it.
void Area_Hooks::started()
{
	Area_Game *mode = current_exploration();
	Map_Entity *lead = mode ? mode->get_player(0) : nullptr;
	zin::gfx::Tilemap *tilemap = area ? area->get_tilemap() : nullptr;
	if (are_presses_paused() || lead == nullptr || tilemap == nullptr) {
		done_started_and_moved = true;
		return;
	}
	const int t = zin::plinth::tile_size;
	const zin::util::Size<int> map = tilemap->get_size();
	// Two tiles of slack are allowed in each direction, and falling short in either one skips the
	// walk. With tiles of 16 and a screen of 320 by 240, the map needs at least 18 by 13 tiles.
	if (map.w * t + 2 * t < zin::plinth::screen_size.w || map.h * t + 2 * t < zin::plinth::screen_size.h) {
		done_started_and_moved = true; // a small map: nothing to walk into
		return;
	}
	const zin::util::Point<int> at = lead->get_position();
	zin::util::Point<int> target;
	// The columns are tested before the rows, so a lead in the corner (0, 0) walks east to (1, 0),
	// not south.
	if (at.x == 0) {
		target = {1, at.y};
	}
	else if (at.y == 0) {
		target = {at.x, 1};
	}
	else if (at.x == map.w - 1) {
		target = {map.w - 2, at.y};
	}
	else if (at.y == map.h - 1) {
		target = {at.x, map.h - 2};
	}
	else {
		done_started_and_moved = true;
		return;
	}
	// The presses are paused before the walk is queued, so input cannot steer the lead between
	// arriving and the first step.
	pause_presses(true, false);
	if (Map_Entity_Input_Step *input = lead->get_input_step()) {
		input->set_no_battles_next_step(true);
	}
	// The step goes into the task, the task into the system and the system into the mode's list;
	// nothing here deletes them. `mode` cannot be null at this point, because `lead` was found
	// through it.
	auto *system = new System(mode);
	auto *task = new Task(system);
	task->get_steps().push_back(new Walk_In_Step(lead, target, this, task));
	system->get_tasks().push_back(task);
	mode->get_systems().push_back(system);
}

bool Area_Hooks::started_and_moved()
{
	return false;
}

void Area_Hooks::end()
{
}

// Works in three stages: pick a scroll zone, see whether a fade zone applies, then request at most
// one change of area. A chosen scroll zone wins over a fade zone on the same tile. The two start
// records are updated on the way, so their order relative to the tests matters.
bool Area_Hooks::on_tile(Map_Entity *entity)
{
	Area_Game *mode = current_exploration();
	if (mode == nullptr || entity != mode->get_player(0)) {
		return false;
	}
	const zin::util::Point<int> at = entity->get_position();
	const std::vector<Scroll_Zone *> zones = get_scroll_zones(at);
	const auto in = [](const std::vector<Scroll_Zone *> &list, const Scroll_Zone *zone) {
		return std::find(list.begin(), list.end(), zone) != list.end();
	};
	// A start zone is forgotten once the lead stands outside it, so walking back in later counts
	// as a fresh entry and scrolls whatever the facing.
	std::erase_if(start_scroll_zones, [&](Scroll_Zone *zone) { return !in(zones, zone); });
	// The zones it arrived in lead out only when stepped in facing their way; any other at once.
	Scroll_Zone *chosen = nullptr;
	for (Scroll_Zone *zone : zones) {
		if (!in(start_scroll_zones, zone) || zone->direction == entity->get_direction()) {
			chosen = zone;
			break;
		}
	}
	// Call only with `chosen` set. The place within the zone carries over: at (0, 7) in a zone
	// whose corner is (0, 5), with `topleft_dest` (19, 2), the lead arrives at (19, 4).
	const auto scroll = [&] {
		area->set_next_area(chosen->area,
			zin::util::Point<int>(at.x - chosen->zone.x + chosen->topleft_dest.x, at.y - chosen->zone.y + chosen->topleft_dest.y),
			chosen->direction);
		return true;
	};

	Fade_Zone *fade = get_fade_zone(at);
	if (fade) {
		// A path walking through a corner portal to somewhere else passes it by.
		Map_Entity_Input_Step *input = entity->get_input_step();
		// A goal of (-1, -1) stands for no path, so a lead steered by hand is not taken as passing
		// through.
		const zin::util::Point<int> goal = input ? input->get_path_goal() : zin::util::Point<int>(-1, -1);
		const bool passing = goal.x >= 0 && goal != at;
		if (passing && !zone_contains(fade->zone, goal) && is_corner_portal(at)) {
			fade = nullptr;
		}
	}
	if (fade) {
		// Done after `chosen` was picked from this list. `chosen` points into `scroll_zones`, so
		// clearing does not affect it.
		start_scroll_zones.clear();
		// Still in the fade zone it arrived in: the record is kept, so further steps inside do not
		// fade either, and only a scroll zone can lead out.
		if (fade == start_fade_zone) {
			return chosen ? scroll() : false;
		}
		start_fade_zone = nullptr;
		if (chosen) {
			return scroll();
		}
		area->set_next_area(fade->area, fade->player_positions, fade->directions);
		return true;
	}
	// Reached off any fade zone or when passing through a corner portal. Forgetting the start zone
	// lets the next entry into it fade.
	start_fade_zone = nullptr;
	if (zones.empty()) {
		start_scroll_zones.clear();
		return false;
	}
	if (chosen) {
		start_scroll_zones.clear();
		return scroll();
	}
	// Left over are start scroll zones faced another way. They stay remembered, so turning to a
	// zone's direction and stepping within it still scrolls.
	return false;
}

// Changes the entity's position itself, then sets the follower going. Only the columns are
// compared, so a step north or south leaves at once.
bool Area_Hooks::try_tile(Map_Entity *entity, zin::util::Point<int> tile)
{
	const zin::util::Point<int> old = entity->get_position();
	const Direction direction = old.x < tile.x ? DIR_E : old.x > tile.x ? DIR_W : DIR_NONE;
	if (direction == DIR_NONE) {
		return false;
	}
	const Slope *slope = find_slope(tile, direction);
	if (slope == nullptr) {
		return false;
	}
	// Screen y grows downwards, so up is -1. An eastward step from (4, 6) onto an up slope at (5,
	// 6) gives position (5, 5), offset (-1, 1), which still draws at (4, 6), and increment (1,
	// -1).
	const float across = direction == DIR_E ? 1.0f : -1.0f;
	const float up = slope->up ? -1.0f : 1.0f;
	entity->set_on_slope(true);
	entity->set_direction(direction, true, true);
	entity->set_position(zin::util::Point<int>(tile.x, tile.y + int(up)));
	// Still drawn on the tile it came from, then sliding along the diagonal.
	entity->set_offset(zin::util::Point<float>(-across, -up));
	entity->set_moving(true);
	Map_Entity_Input_Step *input = entity->get_input_step();
	if (Tile_Movement_Step *movement = input ? input->get_movement_step() : nullptr) {
		if (!movement->is_waiting_for_next_direction()) {
			movement->set_moving(true);
		}
		// The increment is the exact opposite of the starting offset, so the slide closes the gap
		// along the diagonal. Change one and the other must follow.
		movement->set_increment(zin::util::Point<float>(across, up));
	}

	// The member behind comes after: round the corner onto the old column, up or down the same
	// slope when the corner is one, else along a path to the tile left.
	Area_Game *mode = current_exploration();
	const int slot = party_slot_of(entity);
	const std::vector<Map_Entity *> party = mode ? mode->get_players() : std::vector<Map_Entity *>();
	// Ends the chain at the last member; an entity outside the party has no follower to move.
	if (slot < 0 || size_t(slot) + 1 >= party.size() || party[size_t(slot) + 1] == nullptr) {
		return false;
	}
	Map_Entity *next = party[size_t(slot) + 1];
	const zin::util::Point<int> at = next->get_position();
	// A difference in columns decides before one in rows. A follower at (3, 6) behind an old tile
	// (4, 6) heads east, and the corner is (4, 6).
	const Direction next_direction = at.x < old.x ? DIR_E : at.x > old.x ? DIR_W : at.y < old.y ? DIR_S : DIR_N;
	const zin::util::Point<int> corner(old.x, at.y);
	Map_Entity_Input_Step *next_input = next->get_input_step();
	Tile_Movement_Step *next_movement = next_input ? next_input->get_movement_step() : nullptr;
	if (find_slope(corner, next_direction)) {
		// A follower in mid-step gets the corner handed to its movement step rather than being
		// moved now. One standing still takes the slope at once, and that call deals with the
		// member behind it in turn.
		if (next_movement && next_movement->is_moving()) {
			next_movement->set_try_tile(corner);
		}
		else {
			try_tile(next, corner);
		}
	}
	else if (next_input) {
		// A path under way is extended, so the tiles already queued are still walked; only an idle
		// follower gets a new one.
		if (next_input->is_following_path()) {
			next_input->add_to_path(old);
		}
		else {
			next_input->set_path(old, false, false, true);
			if (next_movement) {
				next_movement->delay_movement(slot + 1);
			}
		}
	}
	return false;
}

// The result points into `slopes`, so it holds only while that vector is unchanged.
const Area_Hooks::Slope *Area_Hooks::find_slope(zin::util::Point<int> tile, Direction direction) const
{
	for (const Slope &slope : slopes) {
		if (slope.position == tile && slope.direction == direction) {
			return &slope;
		}
	}
	return nullptr;
}

bool Area_Hooks::activate(Map_Entity *, Map_Entity *)
{
	return false;
}

bool Area_Hooks::activate_with(Map_Entity *)
{
	return false;
}

void Area_Hooks::pre_draw(int, zin::util::Point<float>)
{
}

void Area_Hooks::post_draw(int, zin::util::Point<float>)
{
}

std::vector<int> Area_Hooks::get_pre_draw_layers()
{
	return {};
}

std::vector<int> Area_Hooks::get_post_draw_layers()
{
	return {};
}

void Area_Hooks::remove_entity(Map_Entity *)
{
}

void Area_Hooks::lost_device()
{
}

void Area_Hooks::found_device()
{
}

std::string Area_Hooks::save()
{
	return "";
}

bool Area_Hooks::has_battles()
{
	return false;
}

Battle_Game *Area_Hooks::get_random_battle()
{
	return nullptr;
}

bool Area_Hooks::can_save()
{
	return false;
}

void Area_Hooks::dialogue_done(Map_Entity *)
{
}

void Area_Hooks::set_animated_tiles()
{
}

void Area_Hooks::run()
{
}

void Area_Hooks::resize(zin::util::Size<int>)
{
}

void Area_Hooks::handle_event(Lattice_Event *)
{
}

void Area_Hooks::battle_ended(Battle_Game *)
{
}

// With this default, `on_tile` lets no path slip through a fade zone; a map with such portals must
// override it.
bool Area_Hooks::is_corner_portal(zin::util::Point<int>)
{
	return false;
}

void Area_Hooks::maybe_autosave()
{
}

void Area_Hooks::pause(bool)
{
}

// Loops by reference because the pointers must refer to the entries of `scroll_zones` themselves:
// `on_tile` compares zones by address.
std::vector<Area_Hooks::Scroll_Zone *> Area_Hooks::get_scroll_zones(zin::util::Point<int> tile)
{
	std::vector<Scroll_Zone *> found;
	for (Scroll_Zone &zone : scroll_zones) {
		if (zone_contains(zone.zone, tile)) {
			found.push_back(&zone);
		}
	}
	return found;
}

Area_Hooks::Fade_Zone *Area_Hooks::get_fade_zone(zin::util::Point<int> tile)
{
	for (Fade_Zone &zone : fade_zones) {
		if (zone_contains(zone.zone, tile)) {
			return &zone;
		}
	}
	return nullptr;
}

// Needs the lead already placed on its arrival tile, since the zones are looked up from its
// position.
void Area_Hooks::set_player_start_zones()
{
	Map_Entity *lead = globals && globals->area_game ? globals->area_game->get_player(0) : nullptr;
	if (lead == nullptr) {
		start_scroll_zones.clear();
		start_fade_zone = nullptr;
		return;
	}
	start_scroll_zones = get_scroll_zones(lead->get_position());
	start_fade_zone = get_fade_zone(lead->get_position());
}

// ---- The random-battle table --------------------------------------------------------------

void Area_Hooks::insert_rand_battle_type(int kind)
{
	const int size = int(rand_battle_table.size());
	// An empty table has no first entry to compare; a short one keeps the index in range.
	const bool repeats = size > 0 && kind == last_rand_battle_type && rand_battle_table.front() == kind;
	const int lowest = repeats ? std::min(2, size) : 0;
	// Drawing `size` itself appends at the end. With the table {3, 1} and 3 remembered, another 3
	// has a lowest place of 2 and goes last; with {3} alone the lowest is 1.
	const int at = zin::util::rand(lowest, size);
	rand_battle_table.insert(rand_battle_table.begin() + at, kind);
}

int Area_Hooks::gen_rand_battle_type(int kind)
{
	const int count = zin::util::rand(1, 2);
	for (int i = 0; i < count; i++) {
		// The second insertion sees the first. Into an empty table a remembered kind goes to place
		// 0, then the repeat goes to place 1.
		insert_rand_battle_type(kind);
	}
	return count;
}

int Area_Hooks::gen_rand_battle_table(int count)
{
	rand_battle_table.clear();
	for (int kind = 0; kind < count; kind++) {
		// Held back until the other kinds are in, because `insert_rand_battle_type` looks at the
		// front entry they leave. On a first refill nothing is remembered, so a `count` of 3 gives
		// 3 to 6 entries.
		if (kind == last_rand_battle_type) {
			continue;
		}
		const int times = zin::util::rand(1, 2);
		for (int i = 0; i < times; i++) {
			const int at = zin::util::rand(0, int(rand_battle_table.size()));
			rand_battle_table.insert(rand_battle_table.begin() + at, kind);
		}
	}
	if (last_rand_battle_type >= 0) {
		gen_rand_battle_type(last_rand_battle_type);
	}
	// Updated only after the insertions, which still compare against the old value. The empty test
	// is needed because `back()` on an empty vector is undefined.
	last_rand_battle_type = rand_battle_table.empty() ? -1 : rand_battle_table.back();
	return last_rand_battle_type;
}

} // namespace trestle
