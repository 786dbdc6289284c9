// One map while the party is on it, `trestle::Area`: the tile map "misc/maps/<name>.tm3", the
// entities standing on it (owned; the list order is the drawing order after each draw and the
// order of every search), the map's script (`Area_Hooks`, owned), the system that runs the
// entities' input and movement steps in the exploration mode, a pending request to change to
// another map, the map's water with its ripples, and the save text of all of it.
//
// The exploration mode owns one current area: it makes it by name or from its saved state,
// starts it, attaches the hooks, runs and draws it, and replaces it when a change is requested.
// The game's map scripts reach it through `Area_Game::get_current_area` to add and find entities,
// request changes of area and set the water. Needs the framework globals with their exploration
// mode (`globals->area_game`). Main thread only.
#pragma once

#include "core/geometry.h"
#include "core/json.h"
#include "core/way_point.h"
#include "rpg_framework/area_hooks.h"
#include "rpg_framework/tiles.h"

#include <SDL2/SDL.h>

#include <list>
#include <string>
#include <vector>

class Lattice_Event;

namespace zin::gfx {
class Sprite;
class Tilemap;
} // namespace zin::gfx

namespace trestle {

class Battle_Game;
class Map_Entity;
class System;

class Area {
public:
	// Which layers a draw covers; with n layers the middle layer is (n - 1) / 2.
	enum Layer_Spec {
		LAYERS_ALL = 0,
		LAYERS_LOWER = 1, // 0 to the middle layer
		LAYERS_UPPER = 2, // above the middle layer
	};

	struct Water_Ripple {
		zin::gfx::Sprite *sprite; // owned
		zin::util::Point<int> tile;
	};

	// A new area; a new game's first area is made as "--start--" and takes the name "start" when
	// it starts.
	explicit Area(std::string name);
	// An area as it was saved: the node's key is its name, its "entities" are built again by
	// `start`, its "hook" text goes to the hooks. The node is not owned and must live until
	// `start` has run.
	explicit Area(zin::util::JSON::Node *saved);
	// Deletes the entities still listed, the tile map and the hooks; then takes the movement
	// system out of its mode and deletes it (with the steps of its tasks), and the ripples.
	virtual ~Area();
	Area(const Area &) = delete;
	Area &operator=(const Area &) = delete;

	// Makes the movement system, loads the tile map and the entities and sets up the party's input
	// steps. A new game makes the party at the globals' start tiles, a saved area its saved
	// entities (the mode's factory first, then the framework's kinds); an area walked into gives
	// the arriving party new input steps here, the leader keeping its own. Throws `LoadError` for a
	// name that is not an area name (letters, digits, '_' and '-') and the tile map's and saved
	// entities' errors.
	virtual bool start();
	// Draws centred on the lead member, clamped to the map; without a lead as the top-left corner
	// would be.
	virtual void draw(Layer_Spec spec);
	// Draws the tile layers of `spec` with the map's top-left corner at `offset` (logical pixels),
	// with the ripples, shadows, entities and the hooks' drawing between the layers in depth
	// order, then the overlay colour over the whole screen. Sorts the entity list by depth first.
	virtual void draw(zin::util::Point<float> offset, Layer_Spec spec);
	// These pass the call to the hooks, when there are hooks.
	virtual void run();
	virtual void lost_device();
	virtual void found_device();
	virtual void resize(zin::util::Size<int> new_size);
	virtual void handle_event(Lattice_Event *event);

	// Takes ownership of `hooks`; with hooks, calls their `start` (new game, loaded, the saved hook
	// text) and `set_animated_tiles`. Then, on a loaded area, moves every party member the save put
	// off the map or where it can't stand to the nearest tile it can stand on.
	void set_hooks(Area_Hooks *hooks);
	Area_Hooks *get_hooks() const { return hooks; }
	std::string get_name() const { return name; }
	zin::gfx::Tilemap *get_tilemap() const { return tilemap; }
	std::list<Map_Entity *> &get_entities() { return entities; }
	System *get_entity_movement_system() const { return entity_movement_system; }
	bool is_new_game() const { return new_game; }
	bool was_loaded() const { return loaded; }
	// (number of layers - 1) / 2; 0 without a tile map.
	int get_middle_layer() const;
	// Whether the area asks the exploration mode to end; never set by the framework.
	bool exit_gameplay() const { return exit_requested; }

	// The party stands on the area: the hooks note the lead's start zones, then `started`.
	void started();
	// The area is being left: the hooks' `end`.
	void end();

	// The area owns `entity` from now on (the caller starts it). A running party member's name
	// puts the party's steps last again.
	void add_entity(Map_Entity *entity);
	// Unlinks a listed entity (the hooks are told first), deleting it with `del`; nothing for an
	// entity not listed.
	void remove_entity(Map_Entity *entity, bool del);
	// The first entity of that name, or null.
	Map_Entity *find_entity(const std::string &entity_name);
	// The first entity not in `ignore` whose footprint covers `tile` (an entity at (x, y) of size
	// (w, h) covers x to x + w - 1 and y - h + 1 to y), or null.
	Map_Entity *entity_on_tile(zin::util::Point<int> tile, const std::vector<Map_Entity *> &ignore);
	// The footprints (x, y - h + 1, w, h) of the solid entities not in `ignore` (of all of them
	// with `all`), for path finding.
	std::vector<zin::util::Rectangle<int>> get_entity_solids(const std::vector<Map_Entity *> &ignore, bool all);
	// `activator` acts on the first entity covering the tile in front of it (the lead passes over
	// party members): the hooks are asked first, then the entity; the hooks' `activate_with` is
	// or-ed in. True when anything reacted.
	bool activate_with(Map_Entity *activator);
	// Entities whose animation is a walk stand again facing the same way, their tilt undone.
	void set_entities_standing();
	// Puts the party's tasks last in the movement system: first the input steps' tasks, then the
	// movement steps', each in party order, so every other entity moves first each tick.
	void order_player_input_steps();
	// Takes the lead's input step out of its task without deleting it, so that it outlives this
	// area's movement system; called before the area is left.
	void disconnect_player_input_step();
	void dialogue_done(Map_Entity *entity);
	void battle_ended(Battle_Game *battle);

	// Passed to the hooks; false, null or empty without hooks.
	bool has_battles();
	Battle_Game *get_random_battle();
	bool can_save();
	bool started_and_moved();
	bool is_corner_portal(zin::util::Point<int> tile);
	// After `entity` finished a step: its on-slope flag is cleared, then the hooks' answer (true:
	// a change of area was requested).
	bool on_tile(Map_Entity *entity);
	// Before `entity` steps onto `tile`: true when the hooks take the step over.
	bool try_tile(Map_Entity *entity, zin::util::Point<int> tile);
	std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start);
	// A copy of the hooks' slopes.
	std::vector<Area_Hooks::Slope> get_slopes();

	// A fading change of area: every member's tile and facing there.
	void set_next_area(const std::string &area_name, std::vector<zin::util::Point<int>> positions,
		std::vector<Direction> directions);
	// A scrolling change of area: the lead's tile and facing there.
	void set_next_area(const std::string &area_name, zin::util::Point<int> position, Direction direction);
	// Non-empty while a change is pending.
	std::string get_next_area_name() const { return next_area_name; }
	std::vector<zin::util::Point<int>> get_next_area_positions() const { return next_area_positions; }
	std::vector<Direction> get_next_area_directions() const { return next_area_directions; }
	bool get_next_area_scrolls_in() const { return next_area_scrolls_in; }

	// The pixel offset at which to draw the map so that `tile` + `offset` (in tiles) is at the
	// middle of the screen; with `clamp`, a map larger than the screen never shows beyond its edge
	// and a smaller one is centred.
	zin::util::Point<float> get_centred_offset(zin::util::Point<int> tile, zin::util::Point<float> offset, bool clamp);
	// The clamped offset that centres the middle of `entity`'s footprint (its tile and offset plus
	// half its width across and half its height up): where the area is drawn around its lead, and
	// where a touch on the screen is read against.
	zin::util::Point<float> get_centred_offset(const Map_Entity *entity);

	void set_water(std::vector<zin::util::Rectangle<int>> rectangles) { water = std::move(rectangles); }
	const std::vector<zin::util::Rectangle<int>> &get_water() const { return water; }
	// How far entities sink into the water, in pixels.
	void set_water_height(float height) { water_height = height; }
	float get_water_height() const { return water_height; }
	void set_no_ripple_tiles(std::vector<zin::util::Point<int>> tiles) { no_ripple_tiles = std::move(tiles); }
	const std::vector<zin::util::Point<int>> &get_no_ripple_tiles() const { return no_ripple_tiles; }
	std::vector<Water_Ripple> &get_water_ripples() { return water_ripples; }
	// A ripple on a water tile (not one of the no-ripple tiles), replacing one already there; it
	// ends itself when its animation ends.
	void start_water_ripple(zin::util::Point<int> tile);
	// Removes the ripple of `sprite` and deletes the sprite; nothing for another sprite.
	void end_water_ripple(zin::gfx::Sprite *sprite);
	void draw_water_ripples(zin::util::Point<float> offset);

	// Drawn over the whole screen after the map while its alpha is not 0.
	void set_overlay_colour(SDL_Color colour) { overlay_colour = colour; }

	// The area's save text, `{"entities": {...},"hook": "..."}`, with the party members only when
	// `with_party`. Entities named through `dont_save`, and any whose name can't be a member name,
	// are left out.
	std::string save(bool with_party);
	void dont_save(const std::string &entity_name) { dont_save_names.push_back(entity_name); }

protected:
	std::string name;
	System *entity_movement_system = nullptr; // owned; in the exploration mode's list
	zin::gfx::Tilemap *tilemap = nullptr;
	std::list<Map_Entity *> entities;
	std::string next_area_name;
	std::vector<zin::util::Point<int>> next_area_positions;
	std::vector<Direction> next_area_directions;
	bool next_area_scrolls_in = false;
	Area_Hooks *hooks = nullptr;
	zin::util::JSON::Node *saved_node = nullptr; // not owned
	SDL_Color overlay_colour{0, 0, 0, 0};
	bool new_game = false;
	bool loaded = false;
	std::string hook_save_text;
	std::vector<std::string> dont_save_names;
	std::vector<zin::util::Rectangle<int>> water;
	float water_height = 0.0f;
	std::vector<Water_Ripple> water_ripples;
	std::vector<zin::util::Point<int>> no_ripple_tiles;
	bool exit_requested = false;

private:
	void start_party_of_new_game();
	void restore_saved_entities();
	// Moves every party member a save put off the map, on a solid tile or inside a solid entity to
	// the nearest tile it can stand on, with a log line, so a loaded game never leaves the party
	// unable to walk. It reads the map as the hooks' start leaves it.
	void free_stuck_party();
	void set_up_input_steps(const std::vector<Map_Entity *> &arriving_party);
	// The running party member slot whose name is `entity_name`, or -1.
	static int party_slot_named(const std::string &entity_name);
};

// Whether `entity_a` is drawn before `entity_b`: the one further up the screen (tile row plus
// offset) first; of two party members on exactly the same spot the lead last. Equal otherwise.
bool entity_y_compare(const Map_Entity *entity_a, const Map_Entity *entity_b);
// The callback `start_water_ripple` gives a ripple's sprite (`data`): ends that ripple in the
// exploration mode's current area.
void end_water_ripple_callback(void *data);
// Whether `name` may name an area: letters, digits, '_' and '-', not empty. Area names become map
// file names and save keys.
bool is_area_name(const std::string &name);

} // namespace trestle
