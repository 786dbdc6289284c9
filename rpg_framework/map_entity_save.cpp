// A map entity's entry in a save and its reading back (see map_entity.h).
//
// The entry is a run of `"key": value,` members in a fixed order: the movement parameters first
// (wandering or looking around only), then position, speed, sprite (when there is one), facing
// and the drawing fields. The name is the entry's key, written by the area; the walking state
// (offset, moving, jumping, slope) and the input step are not saved. Reading takes every member it
// knows in document order and leaves the rest to subclasses; a member missing keeps its default.
#include "rpg_framework/map_entity.h"

#include "content/sprite.h"
#include "core/text.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/save_text.h"

#include <string_view>
#include <unordered_map>

namespace trestle {

namespace {

using Node = zin::util::JSON::Node;

std::string int_text(int value)
{
	return zin::util::string_format("%d", value);
}

std::string float_text(float value)
{
	return zin::util::string_format("%f", double(value));
}

// A saved facing, DIR_NONE for a number that is none of the four.
Direction saved_direction(int value)
{
	return value >= DIR_NONE && value <= DIR_W ? Direction(value) : DIR_NONE;
}

} // namespace

std::string Map_Entity::save()
{
	std::string out;
	if (movement_type == MOVEMENT_WANDER) {
		add_member(out, "movement_type", "\"wander\"");
		add_member(out, "can_wander_l", bool_to_string(can_wander_l));
		add_member(out, "can_wander_r", bool_to_string(can_wander_r));
		add_member(out, "can_wander_u", bool_to_string(can_wander_u));
		add_member(out, "can_wander_d", bool_to_string(can_wander_d));
		add_member(out, "home_position", integer_point_to_string(home_position));
		add_member(out, "max_dist_from_home", int_text(max_dist_from_home));
	}
	else if (movement_type == MOVEMENT_LOOK_AROUND) {
		add_member(out, "movement_type", "\"look_around\"");
		for (Direction excluded : no_look_directions) {
			const std::string letter = direction_to_string(excluded);
			if (!letter.empty()) {
				add_member(out, "can_look_" + letter, "false");
			}
		}
	}
	add_member(out, "position", integer_point_to_string(position));
	add_member(out, "speed", float_text(speed));
	if (sprite) {
		add_member(out, "sprite", sprite_to_string(sprite));
	}
	add_member(out, "direction", int_text(direction));
	add_member(out, "solid", bool_to_string(solid));
	add_member(out, "size", integer_size_to_string(size));
	add_member(out, "layer", int_text(layer));
	add_member(out, "visible", bool_to_string(visible));
	add_member(out, "extra_offset", integer_point_to_string(extra_offset));
	add_member(out, "angle", float_text(angle));
	add_member(out, "pivot_offset", float_point_to_string(pivot_offset));
	add_member(out, "do_tilt", bool_to_string(do_tilt));
	add_member(out, "tilt_degrees", int_text(tilt_degrees));
	add_member(out, "draw_shadow", bool_to_string(draws_shadow));
	add_member(out, "shadow_size", integer_size_to_string(shadow_size));
	add_member(out, "shadow_offset", float_point_to_string(shadow_offset));
	add_member(out, "auto_shadow_pos", bool_to_string(auto_shadow_pos));
	add_member(out, "sub_offset_from_shadow_pos", bool_to_string(sub_offset_from_shadow_pos));
	add_member(out, "draw_flags", int_text(draw_flags));
	add_member(out, "shadow_layer", int_text(shadow_layer));
	return out;
}

Map_Entity::Map_Entity(Node *saved) : name(saved->key)
{
	const int version = running_game_version();
	try {
		for (Node *member : saved->children) {
			read_saved_member(member, version);
		}
	}
	catch (...) {
		delete sprite; // the destructor does not run for a constructor that throws
		throw;
	}
}

void Map_Entity::read_saved_member(Node *member, int version)
{
	// What a saved member is read into, by its key: one lookup per member, however many kinds.
	struct Field {
		enum Kind { INT_POINT, INT_SIZE, FLOAT_POINT, BOOL, INT, LOOK, SPRITE, SPEED, VISIBLE, DIRECTION, ANGLE, MOVEMENT };
		Kind kind;
		zin::util::Point<int> Map_Entity::*int_point = nullptr;
		zin::util::Size<int> Map_Entity::*int_size = nullptr;
		zin::util::Point<float> Map_Entity::*float_point = nullptr;
		bool Map_Entity::*flag = nullptr;
		int Map_Entity::*number = nullptr;
		Direction look = DIR_NONE;
	};
	static const std::unordered_map<std::string_view, Field> fields = {
		{"position", {.kind = Field::INT_POINT, .int_point = &Map_Entity::position}},
		{"home_position", {.kind = Field::INT_POINT, .int_point = &Map_Entity::home_position}},
		{"extra_offset", {.kind = Field::INT_POINT, .int_point = &Map_Entity::extra_offset}},
		{"size", {.kind = Field::INT_SIZE, .int_size = &Map_Entity::size}},
		{"shadow_size", {.kind = Field::INT_SIZE, .int_size = &Map_Entity::shadow_size}},
		{"pivot_offset", {.kind = Field::FLOAT_POINT, .float_point = &Map_Entity::pivot_offset}},
		{"shadow_offset", {.kind = Field::FLOAT_POINT, .float_point = &Map_Entity::shadow_offset}},
		{"solid", {.kind = Field::BOOL, .flag = &Map_Entity::solid}},
		{"do_tilt", {.kind = Field::BOOL, .flag = &Map_Entity::do_tilt}},
		{"draw_shadow", {.kind = Field::BOOL, .flag = &Map_Entity::draws_shadow}},
		{"auto_shadow_pos", {.kind = Field::BOOL, .flag = &Map_Entity::auto_shadow_pos}},
		{"sub_offset_from_shadow_pos", {.kind = Field::BOOL, .flag = &Map_Entity::sub_offset_from_shadow_pos}},
		{"can_wander_l", {.kind = Field::BOOL, .flag = &Map_Entity::can_wander_l}},
		{"can_wander_r", {.kind = Field::BOOL, .flag = &Map_Entity::can_wander_r}},
		{"can_wander_u", {.kind = Field::BOOL, .flag = &Map_Entity::can_wander_u}},
		{"can_wander_d", {.kind = Field::BOOL, .flag = &Map_Entity::can_wander_d}},
		{"layer", {.kind = Field::INT, .number = &Map_Entity::layer}},
		{"max_dist_from_home", {.kind = Field::INT, .number = &Map_Entity::max_dist_from_home}},
		{"tilt_degrees", {.kind = Field::INT, .number = &Map_Entity::tilt_degrees}},
		{"draw_flags", {.kind = Field::INT, .number = &Map_Entity::draw_flags}},
		{"shadow_layer", {.kind = Field::INT, .number = &Map_Entity::shadow_layer}},
		{"can_look_n", {.kind = Field::LOOK, .look = DIR_N}},
		{"can_look_e", {.kind = Field::LOOK, .look = DIR_E}},
		{"can_look_s", {.kind = Field::LOOK, .look = DIR_S}},
		{"can_look_w", {.kind = Field::LOOK, .look = DIR_W}},
		{"sprite", {.kind = Field::SPRITE}},
		{"speed", {.kind = Field::SPEED}},
		{"visible", {.kind = Field::VISIBLE}},
		{"direction", {.kind = Field::DIRECTION}},
		{"angle", {.kind = Field::ANGLE}},
		{"movement_type", {.kind = Field::MOVEMENT}},
	};
	const auto found = fields.find(std::string_view(member->key));
	if (found == fields.end()) {
		return; // a subclass's own member, or one this version doesn't know
	}
	const Field &field = found->second;
	switch (field.kind) {
	case Field::INT_POINT:
		this->*field.int_point = json_to_integer_point(member);
		break;
	case Field::INT_SIZE:
		this->*field.int_size = json_to_integer_size(member);
		break;
	case Field::FLOAT_POINT:
		this->*field.float_point = json_to_float_point(member);
		break;
	case Field::BOOL:
		this->*field.flag = member->as_bool();
		break;
	case Field::INT:
		this->*field.number = member->as_int();
		break;
	case Field::LOOK:
		if (!member->as_bool()) {
			no_look_directions.push_back(field.look);
		}
		break;
	case Field::SPRITE: {
		zin::gfx::Sprite *loaded = json_to_sprite(member);
		if (destroy_sprite) {
			delete sprite; // a second "sprite" member replaces the first
		}
		sprite = loaded;
		break;
	}
	case Field::SPEED:
		// Saves before the first format version kept no meaningful speed.
		if (version > 0) {
			speed = float(member->as_double());
		}
		break;
	case Field::VISIBLE:
		was_visible = visible;
		visible = member->as_bool();
		break;
	case Field::DIRECTION:
		direction = saved_direction(member->as_int());
		break;
	case Field::ANGLE:
		angle = float(member->as_double());
		break;
	case Field::MOVEMENT: {
		const std::string type = member->as_string();
		movement_type = type == "wander" ? MOVEMENT_WANDER : type == "look_around" ? MOVEMENT_LOOK_AROUND : MOVEMENT_INPUT;
		break;
	}
	}
}

} // namespace trestle
