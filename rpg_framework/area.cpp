// The area in play: starting, entities, activation, area-change requests, the camera, water and
// the save text (see area.h). Drawing is in area_draw.cpp.
#include "rpg_framework/area.h"

#include "content/sprite.h"
#include "content/tilemap.h"
#include "core/error.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/save_text.h"
#include "rpg_framework/saved_entity.h"
#include "rpg_framework/tile_movement.h"

#include <algorithm>
#include <memory>

namespace trestle {

namespace {

// Throws instead of returning null. Area::start calls this before anything else, which is why the
// helpers it runs afterwards use globals->area_game without a check of their own.
Area_Game *exploration_mode()
{
	if (globals == nullptr || globals->area_game == nullptr) {
		throw zin::util::Error("An area needs the exploration mode");
	}
	return globals->area_game;
}

bool contains(const std::vector<Map_Entity *> &list, const Map_Entity *entity)
{
	return std::find(list.begin(), list.end(), entity) != list.end();
}

// The position is the bottom-left tile of the footprint, so the entity extends right and up from
// it. At (5, 8) with size 2 by 3 it covers x 5 to 6 and y 6 to 8: the test on y is above 5 and at
// most 8.
bool covers(const Map_Entity *entity, zin::util::Point<int> tile)
{
	const zin::util::Point<int> p = entity->get_position();
	const zin::util::Size<int> s = entity->get_size();
	return tile.x >= p.x && tile.x < p.x + s.w && tile.y > p.y - s.h && tile.y <= p.y;
}

// Puts the first task of `system` whose front step is `step` at the end of its list.
void move_task_to_end(System *system, Step *step)
{
	// Callers pass a member's input or movement step without checking it, and either may be null.
	if (step == nullptr) {
		return;
	}
	std::list<Task *> &tasks = system->get_tasks();
	auto found = std::find_if(tasks.begin(), tasks.end(),
		[step](Task *task) { return !task->get_steps().empty() && task->get_steps().front() == step; });
	if (found != tasks.end()) {
		// Splicing within the list relinks the existing node, so the task is neither copied nor
		// remade and the other tasks keep their relative order.
		tasks.splice(tasks.end(), tasks, found);
	}
}

// A new task of `system` running `step`, which is made for the task.
template <typename Step_Kind>
Step_Kind *new_input_step(System *system, Map_Entity *entity)
{
	auto *task = new Task(system);
	auto *step = new Step_Kind(entity, task);
	// The step is put in its task before the task joins the system, so the system never holds this
	// task empty.
	task->get_steps().push_back(step);
	system->get_tasks().push_back(task);
	entity->set_input_step(step);
	return step;
}

} // namespace

bool is_area_name(const std::string &name)
{
	if (name.empty()) {
		return false;
	}
	// Ranges are spelt out so that the answer doesn't depend on the locale. Dots and slashes fail,
	// which keeps a name from reaching another folder or adding its own extension when it becomes
	// a file name.
	return std::all_of(name.begin(), name.end(), [](unsigned char c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
	});
}

Area::Area(std::string name) : name(std::move(name))
{
}

Area::Area(zin::util::JSON::Node *saved) : name(saved->key), saved_node(saved)
{
}

Area::~Area()
{
	// The mode is reached through the movement system, which exists only once start has made it.
	// An area deleted before that has no mode to tell.
	Game *mode = entity_movement_system ? entity_movement_system->get_game() : nullptr;
	for (Map_Entity *entity : entities) {
		// The mode must drop its pointers to the entity while the entity still exists.
		if (mode) {
			mode->forget_entity(entity);
		}
		delete entity;
	}
	entities.clear();
	delete tilemap;
	delete hooks;
	if (entity_movement_system) {
		// Taken out of the mode's list before it is deleted, so the mode is not left with a
		// dangling system.
		entity_movement_system->get_game()->remove_system(entity_movement_system);
		delete entity_movement_system;
	}
	for (Water_Ripple &ripple : water_ripples) {
		delete ripple.sprite;
	}
}

// Looks in the running instance's party statistics, not in the mode's list of entities, so a slot
// is found even before any entity has been set for it. Without an instance no name matches.
int Area::party_slot_named(const std::string &entity_name)
{
	if (globals == nullptr || globals->instance == nullptr) {
		return -1;
	}
	const std::vector<Player_Stats> &party = globals->instance->players;
	for (size_t i = 0; i < party.size(); i++) {
		if (party[i].base.get_name() == entity_name) {
			return int(i);
		}
	}
	return -1;
}

bool Area::start()
{
	Area_Game *mode = exploration_mode();
	entity_movement_system = new System(mode);
	// Listed before the steps below that can throw. If one does, the destructor still finds the
	// system and takes it out of the mode again.
	mode->get_systems().push_back(entity_movement_system);
	new_game = name == "--start--";
	loaded = saved_node != nullptr;
	// A copy taken before the party is created or restored. Both of those fill the mode's player
	// slots, and set_up_input_steps needs to know whether a party was there beforehand.
	const std::vector<Map_Entity *> arriving_party = mode->get_players();
	// The marker itself would pass is_area_name, since hyphens are allowed, so it has to be
	// swapped for the real name before the map file name is built.
	if (new_game) {
		name = "start";
	}
	if (!is_area_name(name)) {
		throw zin::util::LoadError("Bad area name \"" + name + "\"");
	}
	tilemap = new zin::gfx::Tilemap(name + ".tm3", false);
	if (new_game) {
		start_party_of_new_game();
	}
	else if (loaded) {
		restore_saved_entities();
	}
	// Needs the entities in place, because it looks up the leader. The ordering comes after it,
	// since new tasks are added at the end of the list and would otherwise upset the party order.
	set_up_input_steps(arriving_party);
	order_player_input_steps();
	return true;
}

void Area::start_party_of_new_game()
{
	if (globals->instance == nullptr) {
		return;
	}
	Area_Game *mode = globals->area_game;
	const std::vector<Player_Stats> &party = globals->instance->players;
	for (size_t i = 0; i < party.size(); i++) {
		// The unique_ptr owns the member until it is listed, so an exception from its start or
		// from loading the sprite frees it.
		std::unique_ptr<Map_Entity> entity(mode->create_player(party[i].base.get_name()));
		entity->start(this);
		// The three start lists may be shorter than the party. A member without a sprite name is
		// logged but still joins, one without a position keeps the one it has, and one without a
		// direction faces DIR_S.
		if (i < globals->extra_names.size()) {
			entity->set_sprite(new zin::gfx::Sprite(globals->extra_names[i]));
		}
		else {
			zin::util::errormsg("No sprite name for party member %d\n", int(i));
		}
		if (i < globals->start_positions.size()) {
			entity->set_position(globals->start_positions[i]);
		}
		entity->set_direction(i < globals->start_directions.size() ? globals->start_directions[i] : DIR_S, true, false);
		entity->set_shadow(true, zin::util::Size<int>(12, 6));
		// Listed once nothing can fail any more, so that the party never names a deleted entity.
		mode->set_player(int(i), entity.get());
		entities.push_back(entity.release());
	}
}

void Area::restore_saved_entities()
{
	Area_Game *mode = globals->area_game;
	if (zin::util::JSON::Node *saved = saved_node->find("entities")) {
		for (zin::util::JSON::Node *entry : saved->children) {
			const std::string type = saved_entity_type(entry);
			// The mode's factory has first say on a type. A null answer means it doesn't know the
			// type, and the framework's own kinds are tried.
			std::unique_ptr<Map_Entity> entity(mode->create_entity(type, entry));
			if (!entity) {
				entity.reset(make_saved_entity(type, entry));
			}
			entity->start(this);
			Map_Entity *placed = entity.release();
			entities.push_back(placed);
			// The save does not mark party members. An entity is recognised as one by its name,
			// which ties the mode's slot to the entity just restored.
			const int slot = party_slot_named(placed->get_name());
			if (slot >= 0) {
				mode->set_player(slot, placed);
			}
		}
	}
	if (zin::util::JSON::Node *hook = saved_node->find("hook")) {
		hook_save_text = hook->as_string();
	}
}

void Area::free_stuck_party()
{
	const std::vector<Map_Entity *> party = globals->area_game->get_players();
	// The whole party is left out of the solids, so members neither block themselves nor each
	// other, and two of them may share a tile.
	const std::vector<zin::util::Rectangle<int>> solids = get_entity_solids(party, false);
	auto is_free = [&](zin::util::Point<int> tile) {
		return !tilemap->is_solid(-1, tile) &&
			std::none_of(solids.begin(), solids.end(), [&](const auto &r) { return r.contains(tile); });
	};
	for (Map_Entity *member : party) {
		// Empty slots, members on another area and members already on a free tile are left alone.
		if (member == nullptr || member->get_area() != this || is_free(member->get_position())) {
			continue;
		}
		const zin::util::Point<int> was = member->get_position();
		// When no free tile is found the member stays where it was saved.
		if (const std::optional<zin::util::Point<int>> tile = nearest_free_tile(was, tilemap->get_size(), is_free)) {
			member->set_position(*tile);
			zin::util::infomsg("%s was saved at (%d, %d) in %s, where it can't stand; moved to (%d, %d)\n",
				member->get_name().c_str(), was.x, was.y, name.c_str(), tile->x, tile->y);
		}
	}
}

void Area::set_up_input_steps(const std::vector<Map_Entity *> &arriving_party)
{
	Area_Game *mode = globals->area_game;
	// The party was empty before start filled it, so nobody walked in from another area.
	if (arriving_party.empty()) {
		// A new or loaded game: the leader's step becomes the player's.
		Map_Entity *lead = mode->get_player(0);
		if (lead == nullptr) {
			return;
		}
		if (Map_Entity_Input_Step *old = lead->get_input_step()) {
			// Its movement step would otherwise move the leader on beside the new one's.
			if (old->get_movement_step()) {
				old->get_movement_step()->die();
			}
			old->die();
		}
		new_input_step<Player_Input_Step>(entity_movement_system, lead);
		return;
	}
	// The party walked in: the leader keeps its step, the followers get new ones here.
	Map_Entity *lead = arriving_party[0];
	// This step outlived the previous area because disconnect_player_input_step took it out of its
	// task there; the reset ties it to this area's system.
	if (lead && lead->get_input_step()) {
		lead->get_input_step()->reset(entity_movement_system);
	}
	for (size_t i = 1; i < arriving_party.size(); i++) {
		if (arriving_party[i]) {
			new_input_step<Map_Entity_Input_Step>(entity_movement_system, arriving_party[i]);
		}
	}
}

// Each pass moves one task per member to the very end, so the last one moved ends up last. With
// another entity X and a party of A and B the list becomes X, input A, input B, movement A,
// movement B.
void Area::order_player_input_steps()
{
	if (entity_movement_system == nullptr || globals == nullptr || globals->area_game == nullptr) {
		return;
	}
	const std::vector<Map_Entity *> party = globals->area_game->get_players();
	for (Map_Entity *member : party) {
		if (member) {
			move_task_to_end(entity_movement_system, member->get_input_step());
		}
	}
	// Has to be a second pass: moving both tasks of a member at once would put A's movement ahead
	// of B's input.
	for (Map_Entity *member : party) {
		if (member && member->get_input_step()) {
			move_task_to_end(entity_movement_system, member->get_input_step()->get_movement_step());
		}
	}
}

void Area::disconnect_player_input_step()
{
	Map_Entity *lead = globals && globals->area_game ? globals->area_game->get_player(0) : nullptr;
	Map_Entity_Input_Step *step = lead ? lead->get_input_step() : nullptr;
	if (step && step->get_task()) {
		// The lead still points to the step afterwards, and the next area's set_up_input_steps
		// picks it up from there.
		step->get_task()->remove_step(step);
	}
}

void Area::set_hooks(Area_Hooks *new_hooks)
{
	hooks = new_hooks;
	if (hooks) {
		// Uses the flags and the hook text that start filled in, so hooks must be attached after
		// start has run.
		hooks->start(new_game, loaded, hook_save_text);
		hooks->set_animated_tiles();
	}
	// Only now does the map stand as the scripts left it (a bridge they raised is no gap).
	if (loaded) {
		free_stuck_party();
	}
}

int Area::get_middle_layer() const
{
	// Integer division rounds down: 5 layers and 6 layers both give layer 2. Without this check a
	// missing map would be dereferenced.
	return tilemap ? (tilemap->get_num_layers() - 1) / 2 : 0;
}

void Area::started()
{
	if (hooks) {
		hooks->set_player_start_zones();
		hooks->started();
	}
}

void Area::end()
{
	if (hooks) {
		hooks->end();
	}
}

void Area::run()
{
	if (hooks) {
		hooks->run();
	}
}

void Area::lost_device()
{
	if (hooks) {
		hooks->lost_device();
	}
}

void Area::found_device()
{
	if (hooks) {
		hooks->found_device();
	}
}

void Area::resize(zin::util::Size<int> new_size)
{
	if (hooks) {
		hooks->resize(new_size);
	}
}

void Area::handle_event(Lattice_Event *event)
{
	if (hooks) {
		hooks->handle_event(event);
	}
}

void Area::add_entity(Map_Entity *entity)
{
	entities.push_back(entity);
	if (party_slot_named(entity->get_name()) >= 0) {
		// The new entity may have brought tasks of its own that now stand behind the party's.
		order_player_input_steps();
	}
}

void Area::remove_entity(Map_Entity *entity, bool del)
{
	auto found = std::find(entities.begin(), entities.end(), entity);
	if (found == entities.end()) {
		return;
	}
	// The hooks hear of it while the entity is still listed and alive. Without del the entity
	// survives, and owning it passes to the caller.
	if (hooks) {
		hooks->remove_entity(entity);
	}
	entities.erase(found);
	if (del) {
		if (entity_movement_system) {
			entity_movement_system->get_game()->forget_entity(entity);
		}
		delete entity;
	}
}

Map_Entity *Area::find_entity(const std::string &entity_name)
{
	for (Map_Entity *entity : entities) {
		if (entity->get_name() == entity_name) {
			return entity;
		}
	}
	return nullptr;
}

Map_Entity *Area::entity_on_tile(zin::util::Point<int> tile, const std::vector<Map_Entity *> &ignore)
{
	for (Map_Entity *entity : entities) {
		if (!contains(ignore, entity) && covers(entity, tile)) {
			return entity;
		}
	}
	return nullptr;
}

std::vector<zin::util::Rectangle<int>> Area::get_entity_solids(const std::vector<Map_Entity *> &ignore, bool all)
{
	std::vector<zin::util::Rectangle<int>> solids;
	for (Map_Entity *entity : entities) {
		// The ignore list wins over all: an ignored entity is left out even when solidity doesn't
		// matter.
		if (contains(ignore, entity) || !(all || entity->is_solid())) {
			continue;
		}
		const zin::util::Point<int> p = entity->get_position();
		const zin::util::Size<int> s = entity->get_size();
		// The same tiles as covers tests: an entity at (5, 8) of size 2 by 3 gives the rectangle
		// (5, 6, 2, 3).
		solids.emplace_back(p.x, p.y - s.h + 1, s.w, s.h);
	}
	return solids;
}

bool Area::activate_with(Map_Entity *activator)
{
	const zin::util::Point<int> in_front = add_direction(activator->get_position(), activator->get_direction(), 1);
	std::vector<Map_Entity *> skipped;
	// Followers may stand right in front of the lead and would otherwise hide the entity behind
	// them. For any other activator the list stays empty, so it can act on party members.
	if (globals && globals->area_game && activator == globals->area_game->get_player(0)) {
		skipped = globals->area_game->get_players();
	}
	bool reacted = false;
	if (Map_Entity *target = entity_on_tile(in_front, skipped)) {
		const bool hooks_handled = hooks && hooks->activate(activator, target);
		// A target the hooks have dealt with must not run its own activation as well.
		if (!hooks_handled) {
			reacted = target->activate(activator);
		}
	}
	if (hooks) {
		// The call stands on the left of the or so that it runs even when the target has already
		// reacted.
		reacted = hooks->activate_with(activator) || reacted;
	}
	return reacted;
}

void Area::set_entities_standing()
{
	for (Map_Entity *entity : entities) {
		zin::gfx::Sprite *sprite = entity->get_sprite();
		// rfind with position 0 matches only at the start, so a name with "walk" further in is not
		// a walk. Entities without a sprite have no animation to stop.
		if (sprite == nullptr || sprite->get_animation().rfind("walk", 0) != 0) {
			continue;
		}
		entity->set_direction(entity->get_direction(), true, false);
		if (entity->get_do_tilt()) {
			entity->set_angle(0.0f);
		}
	}
}

void Area::dialogue_done(Map_Entity *entity)
{
	if (hooks) {
		hooks->dialogue_done(entity);
	}
}

void Area::battle_ended(Battle_Game *battle)
{
	if (hooks) {
		hooks->battle_ended(battle);
	}
}

bool Area::has_battles()
{
	return hooks && hooks->has_battles();
}

Battle_Game *Area::get_random_battle()
{
	return hooks ? hooks->get_random_battle() : nullptr;
}

bool Area::can_save()
{
	return hooks && hooks->can_save();
}

bool Area::started_and_moved()
{
	return hooks && hooks->started_and_moved();
}

bool Area::is_corner_portal(zin::util::Point<int> tile)
{
	return hooks && hooks->is_corner_portal(tile);
}

bool Area::on_tile(Map_Entity *entity)
{
	// Cleared before the hooks are asked, so a flag they set for the new tile is kept, and cleared
	// without hooks too.
	entity->set_on_slope(false);
	return hooks && hooks->on_tile(entity);
}

bool Area::try_tile(Map_Entity *entity, zin::util::Point<int> tile)
{
	return hooks && hooks->try_tile(entity, tile);
}

std::vector<zin::util::Way_Point> Area::get_way_points(zin::util::Point<int> start)
{
	return hooks ? hooks->get_way_points(start) : std::vector<zin::util::Way_Point>();
}

std::vector<Area_Hooks::Slope> Area::get_slopes()
{
	return hooks ? hooks->get_slopes() : std::vector<Area_Hooks::Slope>();
}

void Area::set_next_area(const std::string &area_name, std::vector<zin::util::Point<int>> positions,
	std::vector<Direction> directions)
{
	// A second request before the change happens replaces the first completely, including its
	// scrolling.
	next_area_name = area_name;
	next_area_positions = std::move(positions);
	next_area_directions = std::move(directions);
	next_area_scrolls_in = false;
	if (entity_movement_system && globals && globals->area_game) {
		entity_movement_system->set_paused(globals->area_game->get_pause_entity_movement_on_next_area_change());
	}
}

void Area::set_next_area(const std::string &area_name, zin::util::Point<int> position, Direction direction)
{
	set_next_area(area_name, std::vector<zin::util::Point<int>>{position}, std::vector<Direction>{direction});
	// Set after the call, because the overload it goes through resets the flag to false.
	next_area_scrolls_in = true;
}

zin::util::Point<float> Area::get_centred_offset(zin::util::Point<int> tile, zin::util::Point<float> offset, bool clamp)
{
	const float t = float(zin::plinth::tile_size);
	const float screen_w = float(zin::plinth::screen_size.w);
	const float screen_h = float(zin::plinth::screen_size.h);
	// The point in map pixels. If tiles were 16 pixels, tile 30 with offset 0.5 would lie at 488,
	// and a screen 320 wide would give the unclamped offset 160 - 488 = -328.
	const float cx = t * (float(tile.x) + offset.x);
	const float cy = t * (float(tile.y) + offset.y);
	zin::util::Point<float> answer(screen_w / 2.0f - cx, screen_h / 2.0f - cy);
	if (!clamp || tilemap == nullptr) {
		return answer;
	}
	// One axis: the map's pixel size, the screen's and the point's.
	auto clamped = [](float map, float screen, float c) {
		// A map narrower than the screen gets equal margins: 200 pixels on a screen of 320 start
		// at 60.
		if (map < screen) {
			return (screen - map) / 2.0f;
		}
		// A positive offset would show space before the map's first edge: with a screen of 320 and
		// the point at 100 it would be 60, so 0 is used.
		if (screen / 2.0f - c > 0.0f) {
			return 0.0f;
		}
		// The far edge: on a map of 640 and a screen of 320, a point at 488 needs pixels up to
		// 648, so the offset stops at 320 - 640 = -320.
		if (c + screen / 2.0f > map) {
			return screen - map;
		}
		return screen / 2.0f - c;
	};
	const zin::util::Size<int> map = tilemap->get_size();
	answer.x = clamped(float(map.w) * t, screen_w, cx);
	answer.y = clamped(float(map.h) * t, screen_h, cy);
	return answer;
}

void Area::start_water_ripple(zin::util::Point<int> tile)
{
	if (std::find(no_ripple_tiles.begin(), no_ripple_tiles.end(), tile) != no_ripple_tiles.end()) {
		return;
	}
	const bool wet =
		std::any_of(water.begin(), water.end(), [tile](const zin::util::Rectangle<int> &r) { return r.contains(tile); });
	if (!wet) {
		return;
	}
	// Keeps at most one ripple per tile. The sprite is deleted before the erase, which invalidates
	// the iterator.
	auto old = std::find_if(water_ripples.begin(), water_ripples.end(), [tile](const Water_Ripple &r) { return r.tile == tile; });
	if (old != water_ripples.end()) {
		delete old->sprite;
		water_ripples.erase(old);
	}
	auto *sprite = new zin::gfx::Sprite("water_ripple");
	// The sprite is passed as its own callback data, since that pointer is what end_water_ripple
	// looks the ripple up by.
	sprite->set_animation("only", end_water_ripple_callback, sprite);
	water_ripples.push_back({sprite, tile});
}

void Area::end_water_ripple(zin::gfx::Sprite *sprite)
{
	auto found = std::find_if(water_ripples.begin(), water_ripples.end(), [sprite](const Water_Ripple &r) { return r.sprite == sprite; });
	// The pointer is only compared up to here, so one that belongs to no listed ripple is never
	// dereferenced or deleted.
	if (found == water_ripples.end()) {
		return;
	}
	water_ripples.erase(found);
	delete sprite;
}

void end_water_ripple_callback(void *data)
{
	// Looks up the current area when the animation ends instead of keeping a pointer to the area
	// that made the ripple, which may have been replaced by then.
	if (globals && globals->area_game && globals->area_game->get_current_area()) {
		globals->area_game->get_current_area()->end_water_ripple(static_cast<zin::gfx::Sprite *>(data));
	}
}

std::string Area::save(bool with_party)
{
	// Without a mode the party counts as empty, so with_party then makes no difference.
	const std::vector<Map_Entity *> party =
		globals && globals->area_game ? globals->area_game->get_players() : std::vector<Map_Entity *>();
	std::string out = "{\"entities\": {";
	bool first = true;
	for (Map_Entity *entity : entities) {
		const std::string entity_name = entity->get_name();
		if ((!with_party && contains(party, entity)) ||
			std::find(dont_save_names.begin(), dont_save_names.end(), entity_name) != dont_save_names.end()) {
			continue;
		}
		// The name becomes a member name in the text, so an unsuitable one costs that entity its
		// place in the save, with a log line, and the rest is still written.
		if (!is_member_name(entity_name)) {
			zin::util::errormsg("Entity \"%s\" of area %s can't be saved under its name\n", entity_name.c_str(), name.c_str());
			continue;
		}
		// Counts written entities, not visited ones, so skipping the first one leaves no stray
		// comma. Two entities a and b give "a": {...},"b": {...}.
		if (!first) {
			out += ',';
		}
		first = false;
		out += json_quote(entity_name);
		out += ": {";
		out += entity->save();
		out += '}';
	}
	out += "},\"hook\": ";
	// The member is written even without hooks, as an empty text, and restore_saved_entities reads
	// it back for the hooks' start.
	out += json_quote(hooks ? hooks->save() : std::string());
	out += '}';
	return out;
}

} // namespace trestle
