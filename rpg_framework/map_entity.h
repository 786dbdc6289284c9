// Anything that stands on a map: party members, villagers, chests, props and the game's scripted
// figures, `trestle::Map_Entity`. An entity knows its tile and the fraction of a tile it is
// displaced by, its speed, sprite and facing, footprint, layer, visibility and solidity, its
// shadow, and how it moves by itself (not at all, under input, wandering, looking around). It
// draws itself, answers when activated, and writes itself into a save as a JSON fragment from
// which it is built again.
//
// An area owns its entities, starts them (which makes their input step), draws them layer by layer
// and saves them. Non-player characters, chests and the game's own kinds derive from this class
// and override `activate` and `save` (a subclass writes its own members in front of these). Main
// thread only.
//
// Positions are tiles; the drawing is in logical pixels, a tile being `zin::plinth::tile_size`
// pixels square. An entity's position is its bottom-left tile; its footprint extends right and up.
#pragma once

#include "core/geometry.h"
#include "core/json.h"
#include "rpg_framework/tiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zin::gfx {
class Image;
class Sprite;
} // namespace zin::gfx

namespace trestle {

class Area;
class Map_Entity_Input_Step;

class Map_Entity {
public:
	// Which input step `start` makes.
	enum Movement_Type {
		MOVEMENT_NONE = 0,        // none
		MOVEMENT_INPUT = 1,       // a plain input step (paths; the area gives the leader the player's)
		MOVEMENT_WANDER = 2,      // wandering near home
		MOVEMENT_LOOK_AROUND = 3, // turning now and then
	};

	// Every field at its default; the creator sets the position and what else it needs. A name that
	// is empty or begins with '[' can't be a member name of a save: such an entity is left out of
	// its area's saves.
	explicit Map_Entity(std::string name);
	// From a saved entry: the defaults, then `name` is the node's key and every member the entity
	// saves is read back (Algorithms in map_entity_save.cpp); unknown members are left to
	// subclasses. Throws `LoadError` for a saved sprite outside the data and the sprite's own load
	// errors. The entity is not started.
	explicit Map_Entity(zin::util::JSON::Node *saved);
	// Deletes the sprite while `destroy_sprite` holds, and tells the input step to die (its task
	// deletes it on its next pass).
	virtual ~Map_Entity();
	Map_Entity(const Map_Entity &) = delete;
	Map_Entity &operator=(const Map_Entity &) = delete;

	// Places the entity in `area`: makes the input step of its movement type in a new task of the
	// area's entity-movement system, and puts layer -1 on the area's middle layer. Movement type and
	// its parameters must be set before; changing them later takes effect at the next start.
	virtual bool start(Area *area);
	// Draws the sprite's current image standing on the entity's tile, cut off at the water line in
	// the area's water, and a party member's status mark; `origin` is where the area draws its tile
	// (0, 0). Nothing while hidden or without a sprite.
	virtual void draw(zin::util::Point<float> origin);
	// The activating entity acts on this one; true when handled. Nothing here.
	virtual bool activate(Map_Entity *activator);
	// The members of the entity's saved entry, each `"key": value,` (the last keeps its comma; the
	// area writes the braces around them).
	virtual std::string save();

	// The shadow under the entity, drawn by the area before the entities of the shadow's layer:
	// the globals' shadow image through their pixelate shader, one-third black. None while hidden,
	// without a sprite, without a shadow or in water. A kind with a shadow of its own overrides it.
	virtual void draw_shadow(zin::util::Point<float> origin);

	std::string get_name() const { return name; }
	// A number no other entity made in this run has (an address may be reused once one is deleted).
	uint64_t get_serial() const { return serial; }
	void set_name(std::string new_name) { name = std::move(new_name); }
	zin::util::Point<int> get_position() const { return position; }
	void set_position(zin::util::Point<int> new_position) { position = new_position; }
	zin::util::Point<float> get_offset() const { return offset; }
	void set_offset(zin::util::Point<float> new_offset) { offset = new_offset; }
	// Tiles per logic tick: `speed`, except during a jump animation ("jump..." with more than two
	// frames): 0 for the take-off (the first two frames), then one tile over the airborne frames at
	// 16 ms a tick.
	float get_speed();
	void set_speed(float new_speed) { speed = new_speed; }
	bool is_moving() const { return moving; }
	void set_moving(bool now_moving) { moving = now_moving; }
	zin::gfx::Sprite *get_sprite() const { return sprite; }
	// Does not delete the sprite it replaces.
	void set_sprite(zin::gfx::Sprite *new_sprite) { sprite = new_sprite; }
	void set_destroy_sprite(bool destroy) { destroy_sprite = destroy; }
	Area *get_area() const { return area; }
	void set_area(Area *new_area) { area = new_area; }
	Map_Entity_Input_Step *get_input_step() const { return input_step; }
	void set_input_step(Map_Entity_Input_Step *step) { input_step = step; }
	Direction get_direction() const { return direction; }
	// Faces `new_direction`; with `set_animation` (and a direction) the sprite plays the walking
	// ("walk_n" ... "walk_w"; "jump_e" and "jump_w" east and west while jumping) or standing
	// ("stand_n" ... "stand_w") animation, unless it already plays it, so a walk cycle runs on.
	void set_direction(Direction new_direction, bool set_animation, bool now_moving);
	// Turns towards `other` (its position minus this one's).
	void face(Map_Entity *other, bool now_moving);
	bool is_solid() const { return solid; }
	void set_solid(bool now_solid) { solid = now_solid; }
	zin::util::Size<int> get_size() const { return size; }
	void set_size(zin::util::Size<int> new_size) { size = new_size; }
	int get_layer() const { return layer; }
	void set_layer(int new_layer) { layer = new_layer; }
	// The layer becomes the area's middle layer (the entity needs its area).
	void put_on_middle_layer();
	bool is_visible() const { return visible; }
	// Remembers the old value for `set_was_visible`.
	void set_visible(bool now_visible);
	// `visible` back to what it was before the last `set_visible`.
	void set_was_visible() { visible = was_visible; }
	bool is_jumping() const { return jumping; }
	// Starting a jump stamps the game clock.
	void set_jumping(bool now_jumping);
	Movement_Type get_movement_type() const { return movement_type; }
	void set_movement_type(Movement_Type type) { movement_type = type; }
	// Wandering in the permitted directions within `max_dist` tiles of `home`.
	void set_wanders(bool l, bool r, bool u, bool d, zin::util::Point<int> home, int max_dist);
	// Looking around, never turning to any of `excluded` (copied).
	void set_looks_around(std::vector<Direction> excluded);
	const std::vector<Direction> &get_no_look_directions() const { return no_look_directions; }
	zin::util::Point<int> get_extra_offset() const { return extra_offset; }
	void set_extra_offset(zin::util::Point<int> pixels) { extra_offset = pixels; }
	float get_angle() const { return angle; }
	void set_angle(float radians) { angle = radians; }
	zin::util::Point<float> get_pivot_offset() const { return pivot_offset; }
	void set_pivot_offset(zin::util::Point<float> pixels) { pivot_offset = pixels; }
	bool get_do_tilt() const { return do_tilt; }
	void set_do_tilt(bool tilt) { do_tilt = tilt; }
	int get_tilt_degrees() const { return tilt_degrees; }
	void set_tilt_degrees(int degrees) { tilt_degrees = degrees; }
	bool has_shadow() const { return draws_shadow; }
	zin::util::Size<int> get_shadow_size() const { return shadow_size; }
	void set_shadow(bool shadow, zin::util::Size<int> pixels);
	void set_shadow_offset(zin::util::Point<float> pixels) { shadow_offset = pixels; }
	// Anchors the shadow at the bottom centre of the image's opaque bounds.
	void set_auto_shadow_pos(bool automatic) { auto_shadow_pos = automatic; }
	// The shadow stays on the ground while the entity moves up or down its walking offset.
	void set_sub_offset_from_shadow_pos(bool sub) { sub_offset_from_shadow_pos = sub; }
	int get_draw_flags() const { return draw_flags; }
	void set_draw_flags(int flags) { draw_flags = flags; }
	bool is_on_slope() const { return on_slope; }
	void set_on_slope(bool now_on_slope) { on_slope = now_on_slope; }
	// -1: the entity's own layer.
	int get_shadow_layer() const { return shadow_layer; }
	void set_shadow_layer(int new_layer) { shadow_layer = new_layer; }

	// Whether the entity's tile lies in one of its area's water rectangles.
	bool in_water() const;

protected:
	std::string name;
	const uint64_t serial = make_serial();
	zin::util::Point<int> position;
	zin::util::Point<float> offset;
	float speed = 0.075f;
	bool moving = false;
	zin::gfx::Sprite *sprite = nullptr;
	Area *area = nullptr;                         // not owned
	Map_Entity_Input_Step *input_step = nullptr;  // owned by its task
	Direction direction = DIR_NONE;
	bool solid = true;
	zin::util::Size<int> size{1, 1};
	bool destroy_sprite = true;
	int layer = -1;
	bool visible = true;
	bool was_visible = true;
	bool jumping = false;
	uint32_t jump_start = 0; // game clock
	Movement_Type movement_type = MOVEMENT_INPUT;
	bool can_wander_l = false, can_wander_r = false, can_wander_u = false, can_wander_d = false;
	zin::util::Point<int> home_position;
	int max_dist_from_home = 0;
	std::vector<Direction> no_look_directions;
	zin::util::Point<int> extra_offset;
	float angle = 0.0f;
	zin::util::Point<float> pivot_offset;
	bool do_tilt = true;
	int tilt_degrees = 10;
	bool draws_shadow = false; // saved as "draw_shadow"
	zin::util::Size<int> shadow_size;
	zin::util::Point<float> shadow_offset;
	bool auto_shadow_pos = false;
	bool sub_offset_from_shadow_pos = false;
	int draw_flags = 0; // bit 0: mirrored left to right
	bool on_slope = false;
	int shadow_layer = -1;

private:
	// Where the sprite's current image is drawn for the area's `origin`: its top-left corner on
	// the screen, with its bottom on the bottom of the entity's tile, moved by the extra offset. No
	// image while hidden or without one.
	struct Placement {
		zin::gfx::Image *image = nullptr;
		zin::util::Point<float> corner;
	};
	Placement place_image(zin::util::Point<float> origin);
	// Applies one member of a saved entry.
	void read_saved_member(zin::util::JSON::Node *member, int version);
	// Main thread only, as every entity is made there.
	static uint64_t make_serial()
	{
		static uint64_t last = 0;
		return ++last;
	}
};

} // namespace trestle
