// The script of one map, `trestle::Area_Hooks`: the framework asks it at fixed moments (the area
// starts, an entity finishes or is about to take a step, something is activated, a layer is
// drawn, the area is saved, a random battle is due) and it answers with the map's own behaviour.
// The game derives one class per map, fills the tables kept here (scroll and fade exits, slopes,
// the random-battle table) in its constructor and overrides what it needs. Each area owns its
// hooks and reaches them through its forwarders (area.h).
//
// The base implements the walk into a map after arriving at its edge, the exits (walking onto an
// edge scrolls to the neighbouring map, walking onto a door fades to another), walking up and down
// staircases of slope tiles (and the party member behind following round them), the shuffled
// table of random battle kinds, and the path finder's way points over the staircases and the
// water's edge (way_points.cpp).
#pragma once

#include "core/geometry.h"
#include "core/way_point.h"
#include "rpg_framework/tiles.h"

#include <string>
#include <vector>

class Lattice_Event;

namespace trestle {

class Area;
class Battle_Game;
class Map_Entity;

class Area_Hooks {
public:
	// An exit that scrolls to the neighbouring area.
	struct Scroll_Zone {
		zin::util::Rectangle<int> zone;     // tiles of this map
		std::string area;                   // the destination
		zin::util::Point<int> topleft_dest; // the destination tile matching the zone's top-left tile
		Direction direction;                // the way out, and the lead's facing on arrival
	};
	// An exit that fades to another area.
	struct Fade_Zone {
		zin::util::Rectangle<int> zone;
		std::string area;
		std::vector<zin::util::Point<int>> player_positions; // by party index, in the destination
		std::vector<Direction> directions;                   // by party index
	};
	// One step of a staircase, for one horizontal direction: stepping `direction` (east or west)
	// onto `position` ends one tile higher (`up`) or lower than a flat step.
	struct Slope {
		zin::util::Point<int> position;
		Direction direction;
		bool up;
		bool flag2 = false; // read by the way points only
	};

	// Not owned; the area these hooks belong to.
	explicit Area_Hooks(Area *area);
	virtual ~Area_Hooks();
	Area_Hooks(const Area_Hooks &) = delete;
	Area_Hooks &operator=(const Area_Hooks &) = delete;

	// ---- Called by the area and the framework; defaults in brackets ----
	// The area started; `saved_text` is what `save` answered when the area was last saved
	// (empty for a first visit). [true]
	virtual bool start(bool new_game, bool was_loaded, std::string saved_text);
	// The party stands on the area. [the walk-in: a lead arriving on the edge column or row of a
	// map at least about the screen's size walks one tile in, without a battle, its presses paused
	// meanwhile; otherwise the started-and-moved question is marked done]
	virtual void started();
	// Asked once after the lead's first completed step after arriving. [false]
	virtual bool started_and_moved();
	// The area is being left. [nothing]
	virtual void end();
	// An entity finished a step onto its tile; true when a change of area was requested. [the
	// exits, for the lead only: a scroll zone entered (or, for the zones it arrived in, stepped in
	// while facing the zone's way) scrolls, keeping the lead's place along the edge; else a fade
	// zone other than the one it arrived in fades, unless a path only crosses a corner portal]
	virtual bool on_tile(Map_Entity *entity);
	// An entity is about to step onto `tile`; true when the hooks took the step over. [slopes: an
	// east or west step onto a slope tile of that direction moves the entity diagonally up or down
	// instead, its follower rounding the corner after it; always false, so the caller's move is
	// ignored because the entity is already under way]
	virtual bool try_tile(Map_Entity *entity, zin::util::Point<int> tile);
	// `activator` acts on `target`; true when handled, so the target is not asked. [false]
	virtual bool activate(Map_Entity *activator, Map_Entity *target);
	// `activator` acts on whatever is in front of it; or-ed into the area's answer. [false]
	virtual bool activate_with(Map_Entity *activator);
	// Around the tiles of the layers named below, at the area's drawing offset. [nothing]
	virtual void pre_draw(int layer, zin::util::Point<float> offset);
	virtual void post_draw(int layer, zin::util::Point<float> offset);
	// Layers before whose tiles `pre_draw` runs, and after which `post_draw` runs. [none]
	virtual std::vector<int> get_pre_draw_layers();
	virtual std::vector<int> get_post_draw_layers();
	// The area is about to take `entity` off its list. [nothing]
	virtual void remove_entity(Map_Entity *entity);
	virtual void lost_device();
	virtual void found_device();
	// The hooks' own state, handed back to `start` when the area is built again. [""]
	virtual std::string save();
	virtual bool has_battles();
	// A new battle mode for the caller to start. [null]
	virtual Battle_Game *get_random_battle();
	virtual bool can_save();
	virtual void dialogue_done(Map_Entity *entity);
	// Called after `start`: the map's animated tiles. [nothing]
	virtual void set_animated_tiles();
	virtual void run();
	virtual void resize(zin::util::Size<int> new_size);
	virtual void handle_event(Lattice_Event *event);
	virtual void battle_ended(Battle_Game *battle);
	// Routing hints for a path starting at `start`. [over the slopes' staircases, or between land
	// and water: `slope_way_points` over this area's map, slopes and water]
	virtual std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start);
	// Fade-zone tiles that paths may cross on their way elsewhere. [false]
	virtual bool is_corner_portal(zin::util::Point<int> tile);
	// For the game's own hooks base. [nothing]
	virtual void maybe_autosave();
	// The exploration mode pauses behind the menu or a shop (true) and resumes (false). [nothing]
	virtual void pause(bool paused);

	// ---- Tables and bookkeeping ----
	// Every scroll zone containing `tile`, in list order.
	std::vector<Scroll_Zone *> get_scroll_zones(zin::util::Point<int> tile);
	// The first fade zone containing `tile`, or null.
	Fade_Zone *get_fade_zone(zin::util::Point<int> tile);
	// Remembers the zones the lead stands in as the area starts (none without a lead), so that
	// arriving in an exit does not leave through it at once.
	void set_player_start_zones();
	bool get_done_started_and_moved() const { return done_started_and_moved; }
	void set_done_started_and_moved(bool done) { done_started_and_moved = done; }
	std::vector<Slope> get_slopes() const { return slopes; }
	Area *get_area() const { return area; }

	// The random-battle table: kind `kind` at a random place (drawn from 0 to the table's size), but
	// never in the first two places when it is the kind remembered from the last refill and already
	// stands first (so the same battle does not come twice in a row across a refill).
	void insert_rand_battle_type(int kind);
	// Inserts `kind` once or twice (drawn) and answers how often.
	int gen_rand_battle_type(int kind);
	// Refills the table with each of the kinds 0 to `count` - 1 once or twice in random order, the
	// remembered kind inserted last; remembers and answers the table's back entry (-1 when empty).
	int gen_rand_battle_table(int count);

	// The first slope record for a step in `direction` onto `tile`, or null.
	const Slope *find_slope(zin::util::Point<int> tile, Direction direction) const;

	// Filled by the game's constructor and not changed afterwards: the start zones point into them.
	Area *area;
	std::vector<Scroll_Zone> scroll_zones;
	std::vector<Fade_Zone> fade_zones;
	// Battle kinds still to come; the game takes them from the back.
	std::vector<int> rand_battle_table;
	int last_rand_battle_type = -1;
	std::vector<Scroll_Zone *> start_scroll_zones;
	Fade_Zone *start_fade_zone = nullptr;
	bool done_started_and_moved = false;
	std::vector<Slope> slopes;
};

// Whether `zone` (in tiles) covers `tile`.
bool zone_contains(zin::util::Rectangle<int> zone, zin::util::Point<int> tile);

} // namespace trestle
