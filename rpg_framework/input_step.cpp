// Input steps: construction and the wiring of an area's movement system, held directions, the
// controller, touches, and paths (see input_step.h). Arrivals and stopping are in
// input_arrival.cpp, the leader's, wandering and looking-around steps in input_kinds.cpp.
#include "rpg_framework/input_step.h"

#include "content/tilemap.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "gui/input.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/services.h"
#include "rpg_framework/stick_keys.h"
#include "rpg_framework/tile_movement.h"

#include <algorithm>

namespace trestle {

namespace {

// SDL game-controller d-pad buttons.
constexpr int DPAD_UP = 11, DPAD_DOWN = 12, DPAD_LEFT = 13, DPAD_RIGHT = 14;

// The direction a binding stands for, or DIR_NONE.
Direction direction_of_key(int code)
{
	// The first match wins, so if two directions share a key code the order left, right, up, down
	// decides.
	if (code == globals->key_l) {
		return DIR_W;
	}
	if (code == globals->key_r) {
		return DIR_E;
	}
	if (code == globals->key_u) {
		return DIR_N;
	}
	if (code == globals->key_d) {
		return DIR_S;
	}
	return DIR_NONE;
}

// The direction binding a d-pad button stands for, or -1.
int dpad_key(int button)
{
	// Gives the bound key code rather than a direction, so that a d-pad press can be passed on as
	// an ordinary key event; the caller takes -1 as "not a d-pad button".
	return button == DPAD_LEFT ? globals->key_l
		: button == DPAD_RIGHT ? globals->key_r
		: button == DPAD_UP    ? globals->key_u
		: button == DPAD_DOWN  ? globals->key_d
		                       : -1;
}

// The direction from one tile to a neighbour: x decides first.
Direction direction_to(zin::util::Point<int> from, zin::util::Point<int> to)
{
	if (to.x < from.x) {
		return DIR_W;
	}
	if (to.x > from.x) {
		return DIR_E;
	}
	if (to.y < from.y) {
		return DIR_N;
	}
	if (to.y > from.y) {
		return DIR_S;
	}
	return DIR_NONE;
}

int sign(int v)
{
	return (v > 0) - (v < 0);
}

// True when the tile is a goal of, or lies on the route of, a way point the area returns for it.
// `touch` uses this to walk to such a tile instead of activating it.
bool is_way_point_tile(Area *area, zin::util::Point<int> tile)
{
	for (const zin::util::Way_Point &way : area->get_way_points(tile)) {
		if (std::find(way.goals.begin(), way.goals.end(), tile) != way.goals.end() ||
			std::find(way.route.begin(), way.route.end(), tile) != way.route.end()) {
			return true;
		}
	}
	return false;
}

// A random start for a counter of logic ticks over `ms` milliseconds.
int random_ticks_within(int ms)
{
	// The `max` keeps a logic rate of 0 from dividing by zero. At 50 ticks per second a tick is 20
	// ms, so 2500 ms gives an upper bound of 125 ticks.
	const float tick_ms = 1000.0f / float(std::max(1, zin::plinth::logic_rate));
	return zin::util::looks_rand(0, int(float(ms) / tick_ms));
}

} // namespace

Area_Game *current_exploration()
{
	return globals ? globals->area_game : nullptr;
}

int party_slot_of(const Map_Entity *entity)
{
	Area_Game *mode = current_exploration();
	if (mode == nullptr || entity == nullptr) {
		return -1;
	}
	// Kept in a local so that both iterators below come from the same vector, even if
	// `get_players` returns by value.
	const std::vector<Map_Entity *> party = mode->get_players();
	auto found = std::find(party.begin(), party.end(), entity);
	return found == party.end() ? -1 : int(found - party.begin());
}

// `task` must already belong to a system: the movement step's own task is added to that system
// here.
Map_Entity_Input_Step::Map_Entity_Input_Step(Map_Entity *entity, Task *task) : Step(task), entity(entity)
{
	create_movement_step();
}

// The movement runs as a task of its own beside the input's. Monitoring it is what brings control
// back to `done_signal` on each arrival or refused move; without that a walk would neither chain
// to its next tile nor end.
void Map_Entity_Input_Step::create_movement_step()
{
	System *system = task->get_system();
	auto *movement_task = new Task(system);
	movement_step = new Tile_Movement_Step(entity, DIR_NONE, movement_task);
	movement_step->add_monitor(this);
	movement_task->get_steps().push_back(movement_step);
	system->get_tasks().push_back(movement_task);
}

// Moves the step into another system with a fresh task and movement step. The walk in progress is
// dropped, but the stash is left alone, so directions still held down can be pressed again with
// `repeat_pressed`.
void Map_Entity_Input_Step::reset(System *system)
{
	release_held();
	following_path = false;
	path.clear();
	end_after_tile = false;
	menu_requested = false;
	mini_pause_requested = false;
	path_stops_followers = true;
	// The monitors go without a done signal: a step that waited for the old walk is not told that
	// it ended.
	remove_monitors();
	task = new Task(system);
	task->get_steps().push_back(this);
	system->get_tasks().push_back(task);
	// Must follow the assignment of `task`, from which the system is read.
	create_movement_step();
}

bool Map_Entity_Input_Step::is_moving() const
{
	return movement_step && movement_step->is_moving();
}

bool Map_Entity_Input_Step::is_free() const
{
	return !(get_task() && get_task()->is_paused()) && walks_on_presses();
}

// `DIR_NONE` falls into the default case and yields the flag for down, so callers that write
// through the reference must rule it out first.
bool &Map_Entity_Input_Step::held(Direction direction)
{
	switch (direction) {
	case DIR_W:
		return held_l;
	case DIR_E:
		return held_r;
	case DIR_N:
		return held_u;
	default:
		return held_d;
	}
}

bool &Map_Entity_Input_Step::stash(Direction direction)
{
	switch (direction) {
	case DIR_W:
		return stash_l;
	case DIR_E:
		return stash_r;
	case DIR_N:
		return stash_u;
	default:
		return stash_d;
	}
}

bool Map_Entity_Input_Step::is_held(Direction direction) const
{
	// The cast only reads. The second test stops `DIR_NONE` from reporting the state of down.
	return const_cast<Map_Entity_Input_Step *>(this)->held(direction) && direction != DIR_NONE;
}

bool Map_Entity_Input_Step::is_stashed(Direction direction) const
{
	return const_cast<Map_Entity_Input_Step *>(this)->stash(direction) && direction != DIR_NONE;
}

// Stops the walk's own idea of what is held. The stash and the press times stay, so the keys
// physically down are still known.
void Map_Entity_Input_Step::release_held()
{
	held_l = held_r = held_u = held_d = false;
}

void Map_Entity_Input_Step::set_stash(bool l, bool r, bool u, bool d)
{
	stash_l = l;
	stash_r = r;
	stash_u = u;
	stash_d = d;
}

// Unlike `release_held` this also forgets the stash, after which `repeat_pressed` has nothing to
// press.
void Map_Entity_Input_Step::clear()
{
	release_held();
	stash_l = stash_r = stash_u = stash_d = false;
	time_l = time_r = time_u = time_d = 0;
}

// Picks the held direction with the newest press time: left pressed at 1000 and up at 1200 gives
// up, and left again once up is released. On equal times the earlier entry of the table stays,
// because the comparison is strict.
Direction Map_Entity_Input_Step::latest() const
{
	const struct {
		bool held;
		uint32_t time;
		Direction direction;
	} order[] = {{held_l, time_l, DIR_W}, {held_r, time_r, DIR_E}, {held_u, time_u, DIR_N}, {held_d, time_d, DIR_S}};
	Direction best = DIR_NONE;
	uint32_t best_time = 0;
	for (const auto &o : order) {
		if (o.held && (best == DIR_NONE || o.time > best_time)) {
			best = o.direction;
			best_time = o.time;
		}
	}
	return best;
}

void Map_Entity_Input_Step::repeat_pressed()
{
	// Copied first, because handling each press below writes to the stash. The presses are sent as
	// non-repeats, since repeats are ignored.
	const bool stashed[] = {stash_l, stash_r, stash_u, stash_d};
	const int keys[] = {globals->key_l, globals->key_r, globals->key_u, globals->key_d};
	for (int i = 0; i < 4; i++) {
		if (!stashed[i]) {
			continue;
		}
		Lattice_Event press;
		press.type = EVENT_KEY_DOWN;
		press.keyboard.code = keys[i];
		press.keyboard.is_repeat = false;
		press.keyboard.simulated = true;
		manual_handle_event(&press);
	}
}

void Map_Entity_Input_Step::mini_pause()
{
	globals->mini_pause(false, false);
}

bool Map_Entity_Input_Step::party_all_dead()
{
	if (globals == nullptr || globals->instance == nullptr) {
		return false;
	}
	const std::vector<Player_Stats> &party = globals->instance->players;
	// `none_of` is true for an empty range, so a running game with no party members counts as all
	// dead.
	return std::none_of(party.begin(), party.end(), [](const Player_Stats &p) { return p.base.hp > 0; });
}

// The area's `try_tile` is asked before any movement. When it returns true no step is taken, and
// `end_movement` releases the keys and ends a path being followed, so a caller can find
// `following_path` false afterwards.
void Map_Entity_Input_Step::start_moving(Direction direction)
{
	Area *area = entity->get_area();
	if (area && area->try_tile(entity, add_direction(entity->get_position(), direction, 1))) {
		end_movement(false, true, true);
		return;
	}
	movement_step->set_next_direction(direction);
}

// ---- Events ----------------------------------------------------------------------------------

void Map_Entity_Input_Step::handle_joy(Lattice_Event *event, int new_x, int new_y, int old_x, int old_y)
{
	const Direction_Keys keys{globals->key_l, globals->key_r, globals->key_u, globals->key_d};
	const std::vector<Lattice_Event> changes = stick_key_events({new_x, new_y}, {old_x, old_y}, keys);
	for (size_t i = 0; i < changes.size(); i++) {
		if (i == 0) {
			// The event itself becomes the first key; its simulated mark stays as it was.
			event->type = changes[i].type;
			event->keyboard.code = changes[i].keyboard.code;
			event->keyboard.is_repeat = false;
		}
		else {
			// The event can carry only one key, so further changes go through the engine's queue
			// and are handled as events of their own.
			zin::plinth::push_event(changes[i]);
		}
	}
}

// Treats the stick as let go, so a stick still pushed must report again before it counts as a
// press. With an area change pending or presses paused its position is kept instead.
void Map_Entity_Input_Step::joy_axis_up()
{
	Area *area = entity->get_area();
	const bool change_pending = area && !area->get_next_area_name().empty();
	if (change_pending || presses_paused || (stick_x == 0.0f && stick_y == 0.0f)) {
		return;
	}
	Lattice_Event release;
	// Stays `EVENT_NONE` when the stick gives no key change, and then nothing is handled below.
	release.type = EVENT_NONE;
	const int old_x = int(stick_x), old_y = int(stick_y);
	stick_x = stick_y = 0.0f;
	handle_joy(&release, 0, 0, old_x, old_y);
	if (release.type != EVENT_NONE) {
		// `end_movement` releases the held directions before calling this, so the key release
		// finds no other direction to walk in and does not restart the walk.
		manual_handle_event(&release);
	}
}

// Reduces every source to key events before acting: a focus event turns back into its original,
// then the stick and the controller's buttons are rewritten in place as the bound keys. The key
// handling below therefore serves all of them. With the party dead or the game over, nothing is
// handled.
void Map_Entity_Input_Step::manual_handle_event(Lattice_Event *event)
{
	Area_Game *mode = current_exploration();
	if (party_all_dead() || (mode && mode->get_gameover())) {
		return;
	}
	// The shared record goes on to other receivers: a focus event is handed back as it came.
	auto *focus = dynamic_cast<zin::input::Focus_Event *>(event);
	const zin::input::Focus_Event focus_as_given = focus ? *focus : zin::input::Focus_Event();
	zin::input::convert_focus_to_original(event);

	if (event->type == EVENT_JOY_AXIS && (event->joystick.axis == 0 || event->joystick.axis == 1) &&
		!event->joystick.is_repeat) {
		int x = 0, y = 0;
		globals->get_joy_xy(event, stick_x, stick_y, &x, &y);
		const int old_x = int(stick_x), old_y = int(stick_y);
		// A diagonal turns a walk across; from rest it does nothing.
		const zin::util::Point<int> settled = settle_stick_direction({x, y}, {old_x, old_y});
		stick_x = float(settled.x);
		stick_y = float(settled.y);
		const int new_x = settled.x, new_y = settled.y;
		handle_joy(event, new_x, new_y, old_x, old_y);
	}

	// The controller's buttons become key events of the bindings.
	bool handled_button = true;
	const bool button_press = event->type == EVENT_JOY_DOWN && !event->joystick.is_repeat;
	if (button_press || event->type == EVENT_JOY_UP) {
		const int button = event->joystick.button;
		// Only the press of the action button is translated. Its release falls to `dpad_key`,
		// which gives -1 unless the button is also on the d-pad, and is then ignored.
		const int code = button_press && button == globals->joy_action ? globals->key_action : dpad_key(button);
		if (code == -1) {
			handled_button = false;
		}
		else {
			// A press is marked simulated, and of the releases only the d-pad's down one.
			if (button_press || button == DPAD_DOWN) {
				event->keyboard.simulated = true;
			}
			event->type = button_press ? EVENT_KEY_DOWN : EVENT_KEY_UP;
			event->keyboard.code = code;
			event->keyboard.is_repeat = false;
		}
	}

	if (handled_button) {
		if (event->type == EVENT_KEY_DOWN) {
			const Direction direction = direction_of_key(event->keyboard.code);
			// While presses are paused, or on a walk that does not stop for the player, a
			// direction is only remembered in the stash and moves nothing.
			if (presses_paused || (following_path && !path_stops_followers)) {
				if (!event->keyboard.is_repeat && direction != DIR_NONE) {
					stash(direction) = true;
				}
			}
			else if (!event->keyboard.is_repeat) {
				// A press during a walk along a path that stops the party ends the walk.
				if (following_path) {
					// With `after_tile` set this only marks the walk to end on arrival, so the
					// entity never halts between tiles. The press itself is neither held nor
					// stashed.
					end_movement(true, true, true);
				}
				else if (direction != DIR_NONE) {
					held(direction) = true;
					stash(direction) = true;
					const uint32_t now = Globals::get_ticks();
					(direction == DIR_W ? time_l : direction == DIR_E ? time_r : direction == DIR_N ? time_u : time_d) = now;
					// During a move the press is only recorded; `done_signal` reads `latest` on
					// arrival and turns there.
					if (!is_moving()) {
						entity->set_direction(direction, true, false);
						start_moving(direction);
					}
				}
				else if (!is_moving() && event->keyboard.code == globals->key_action && entity->get_area()) {
					entity->get_area()->activate_with(entity);
				}
			}
		}
		else if (event->type == EVENT_KEY_UP && !event->keyboard.is_repeat) {
			const Direction direction = direction_of_key(event->keyboard.code);
			if (following_path) {
				if (direction != DIR_NONE) {
					stash(direction) = false;
				}
			}
			else {
				if (direction != DIR_NONE) {
					held(direction) = false;
					stash(direction) = false;
				}
				// Letting go of one of two held directions carries on in the other: standing
				// against a wall with up and left held, releasing up walks left.
				if (!presses_paused && !is_moving() && latest() != DIR_NONE) {
					start_moving(latest());
				}
			}
		}
		else if (event->type == EVENT_MOUSE_DOWN && !globals->use_onscreen_controller && !presses_paused &&
			(!following_path || path_stops_followers)) {
			touch(event->mouse.x, event->mouse.y);
		}
	}

	if (focus) {
		*focus = focus_as_given;
	}
}

void Map_Entity_Input_Step::touch(float x, float y)
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	Area *area = entity->get_area();
	if (x < 0.0f || y < 0.0f || x >= float(screen.w) || y >= float(screen.h) || area == nullptr ||
		area->get_tilemap() == nullptr) {
		return;
	}
	const float t = float(zin::plinth::tile_size);
	if (x < t && y < t) {
		path.clear(); // the back corner: the walk ends at the next tile
		return;
	}
	const zin::util::Point<float> offset = area->get_centred_offset(entity);
	// With 16-pixel tiles and an offset of (-40, 8), a touch at (30, 50) gives (70 / 16, 42 / 16),
	// that is tile (4, 2).
	const zin::util::Point<int> touched(int((x - offset.x) / t), int((y - offset.y) / t));
	const zin::util::Size<int> map = area->get_tilemap()->get_size();
	// Truncation would take a point just left of or above the map for its first column or row.
	if (x < offset.x || y < offset.y || touched.x >= map.w || touched.y >= map.h) {
		path.clear();
		return;
	}
	const zin::util::Point<int> at = entity->get_position();
	const zin::util::Point<int> d(touched.x - at.x, touched.y - at.y);
	const Direction direction = direction_from_offset(d);

	// Only a touch in the entity's own row or column, made while it stands, can activate
	// something; other touches just walk.
	if (!is_moving() && (d.x == 0 || d.y == 0) && touched != at) {
		Area_Game *mode = current_exploration();
		const std::vector<Map_Entity *> party = mode ? mode->get_players() : std::vector<Map_Entity *>();
		Map_Entity *other = area->entity_on_tile(touched, party);
		bool activate = false;
		if (other) {
			activate = party_slot_of(entity) >= 0;
		}
		else if (all_solid(area->get_tilemap(), at, touched) && !is_way_point_tile(area, touched)) {
			const bool following = globals->instance && globals->instance->party_following_player;
			// The search above left the party out, so an occupant found here is a party member. A
			// touch on a follower's tile walks there instead of activating.
			activate = !(following && area->entity_on_tile(touched, {}) != nullptr);
		}
		if (activate) {
			entity->set_direction(direction, true, false);
			if (area->activate_with(entity)) {
				// Tries the neighbouring tile on the way, not the touched one: from (2, 5) with
				// (5, 5) touched it is (3, 5).
				area->try_tile(entity, zin::util::Point<int>(at.x + sign(d.x), at.y + sign(d.y)));
				return;
			}
		}
	}
	walk_to(touched);
}

void Map_Entity_Input_Step::walk_to(zin::util::Point<int> tile)
{
	// `set_path` refuses while a move is under way, so a touch during a walk by keys starts
	// nothing.
	if (!following_path) {
		set_path(tile, true, true, false);
		return;
	}
	// Re-planned from the tile being walked to, without stopping.
	path = find_path(tile, true, false);
}

bool Map_Entity_Input_Step::all_solid(zin::gfx::Tilemap *tilemap, zin::util::Point<int> from, zin::util::Point<int> to)
{
	// Equal results mean the same tile or one off both axes. The loop below steps along one line
	// and needs `to` to be on it, or it could pass `to` without stopping.
	if ((from.x == to.x) == (from.y == to.y) || tilemap == nullptr) {
		return false;
	}
	Area *area = entity->get_area();
	const zin::util::Point<int> step(sign(to.x - from.x), sign(to.y - from.y));
	for (zin::util::Point<int> tile = from;; tile = zin::util::Point<int>(tile.x + step.x, tile.y + step.y)) {
		// The starting tile is tested too; it counts as blocked because the entity itself stands
		// on it.
		const bool blocked = tilemap->is_solid(-1, tile) || (area && area->entity_on_tile(tile, {}) != nullptr);
		if (!blocked) {
			return false;
		}
		if (tile == to) {
			return true;
		}
	}
}

// ---- Paths ------------------------------------------------------------------------------------

std::vector<zin::util::A_Star::Node> Map_Entity_Input_Step::find_path(zin::util::Point<int> goal, bool check_solids,
	bool allow_out_of_bounds)
{
	Area *area = entity->get_area();
	if (area == nullptr) {
		return {};
	}
	// Party members don't block each other: a path for one of them may lead through the others, as
	// `done_signal` also allows on the way.
	std::vector<Map_Entity *> ignored;
	Area_Game *mode = current_exploration();
	if (mode && party_slot_of(entity) >= 0 && globals->instance) {
		for (size_t i = 0; i < globals->instance->players.size(); i++) {
			if (Map_Entity *member = mode->get_player(int(i))) {
				ignored.push_back(member);
			}
		}
	}
	zin::util::A_Star finder(area->get_tilemap(), area->get_entity_solids(ignored, false));
	return finder.find_path(entity->get_position(), goal, check_solids, check_solids, allow_out_of_bounds);
}

bool Map_Entity_Input_Step::set_path(zin::util::Point<int> goal, bool stops_followers, bool check_solids,
	bool allow_out_of_bounds)
{
	// One walk at a time: a path is refused while another is followed or a step is unfinished, and
	// for a member of a dead party.
	if ((party_slot_of(entity) >= 0 && party_all_dead()) || following_path || is_moving()) {
		return false;
	}
	path_stops_followers = stops_followers;
	path = find_path(goal, check_solids, allow_out_of_bounds);
	following_path = !path.empty();
	if (!following_path) {
		return false;
	}
	// Keys held before the walk must not steer it once the path runs out.
	release_held();
	const Direction direction = path_next(entity->get_position());
	if (direction == DIR_NONE) {
		// The path began on the entity's own tile, and `path_next` has already emptied it.
		following_path = false;
		return false;
	}
	start_moving(direction);
	// Not simply true: `start_moving` may have ended the walk at once through `try_tile`, with its
	// done signal already sent.
	return following_path;
}

// No search is made, so the tile should adjoin the path's current end. It may be added even during
// the last step, when `path` is already empty, and the walk then goes on to it.
void Map_Entity_Input_Step::add_to_path(zin::util::Point<int> tile)
{
	if (!following_path) {
		return;
	}
	zin::util::A_Star::Node node;
	node.position = tile;
	path.push_back(node);
}

// Nodes are removed as their step begins, so during the last step this already gives (-1, -1)
// although the walk is still on.
zin::util::Point<int> Map_Entity_Input_Step::get_path_goal() const
{
	if (following_path && !path.empty()) {
		return path.back().position;
	}
	return {-1, -1};
}

// Consumes the node it gives the direction for: at (3, 3) with (3, 2), (4, 2) ahead it returns
// north and leaves (4, 2). A front node equal to `position` discards the whole path.
Direction Map_Entity_Input_Step::path_next(zin::util::Point<int> position)
{
	if (path.empty()) {
		return DIR_NONE;
	}
	const zin::util::Point<int> front = path.front().position;
	if (front == position) {
		path.clear();
		return DIR_NONE;
	}
	path.erase(path.begin());
	return direction_to(position, front);
}

// ---- Kinds' construction ----------------------------------------------------------------------

Player_Input_Step::Player_Input_Step(Map_Entity *entity, Task *task) : Map_Entity_Input_Step(entity, task)
{
}

// The random start of `ticks` shortens the first wait by up to 2500 ms, so wanderers created
// together don't all step at the same moment.
Wander_Input_Step::Wander_Input_Step(Map_Entity *entity, bool can_wander_l, bool can_wander_r, bool can_wander_u,
	bool can_wander_d, zin::util::Point<int> home_position, int max_dist_from_home, Task *task) :
	Map_Entity_Input_Step(entity, task),
	can_wander_l(can_wander_l),
	can_wander_r(can_wander_r),
	can_wander_u(can_wander_u),
	can_wander_d(can_wander_d),
	allowed_count(int(can_wander_l) + int(can_wander_r) + int(can_wander_u) + int(can_wander_d)),
	ticks(random_ticks_within(2500)),
	home_position(home_position),
	max_dist_from_home(max_dist_from_home)
{
}

// As with wandering, the counter starts at random, here within the 5000 ms between two turns.
Look_Around_Input_Step::Look_Around_Input_Step(Map_Entity *entity, std::vector<Direction> excluded, Task *task) :
	Map_Entity_Input_Step(entity, task),
	ticks(random_ticks_within(5000)),
	excluded(std::move(excluded))
{
}

} // namespace trestle
