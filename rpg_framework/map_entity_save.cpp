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
	const std::string &key = member->key;
	// Members of one kind, by key.
	static const std::pair<const char *, zin::util::Point<int> Map_Entity::*> int_points[] = {
		{"position", &Map_Entity::position},
		{"home_position", &Map_Entity::home_position},
		{"extra_offset", &Map_Entity::extra_offset},
	};
	static const std::pair<const char *, zin::util::Size<int> Map_Entity::*> int_sizes[] = {
		{"size", &Map_Entity::size},
		{"shadow_size", &Map_Entity::shadow_size},
	};
	static const std::pair<const char *, zin::util::Point<float> Map_Entity::*> float_points[] = {
		{"pivot_offset", &Map_Entity::pivot_offset},
		{"shadow_offset", &Map_Entity::shadow_offset},
	};
	static const std::pair<const char *, bool Map_Entity::*> bools[] = {
		{"solid", &Map_Entity::solid},
		{"do_tilt", &Map_Entity::do_tilt},
		{"draw_shadow", &Map_Entity::draws_shadow},
		{"auto_shadow_pos", &Map_Entity::auto_shadow_pos},
		{"sub_offset_from_shadow_pos", &Map_Entity::sub_offset_from_shadow_pos},
		{"can_wander_l", &Map_Entity::can_wander_l},
		{"can_wander_r", &Map_Entity::can_wander_r},
		{"can_wander_u", &Map_Entity::can_wander_u},
		{"can_wander_d", &Map_Entity::can_wander_d},
	};
	static const std::pair<const char *, int Map_Entity::*> ints[] = {
		{"layer", &Map_Entity::layer},
		{"max_dist_from_home", &Map_Entity::max_dist_from_home},
		{"tilt_degrees", &Map_Entity::tilt_degrees},
		{"draw_flags", &Map_Entity::draw_flags},
		{"shadow_layer", &Map_Entity::shadow_layer},
	};
	static const std::pair<const char *, Direction> look_keys[] = {
		{"can_look_n", DIR_N},
		{"can_look_e", DIR_E},
		{"can_look_s", DIR_S},
		{"can_look_w", DIR_W},
	};

	// Applies the member when one of `table`'s keys names it.
	auto read_into = [this, &key, member](const auto &table, auto read) {
		for (const auto &[k, field] : table) {
			if (key == k) {
				this->*field = read(member);
				return true;
			}
		}
		return false;
	};
	if (read_into(int_points, json_to_integer_point) || read_into(int_sizes, json_to_integer_size) ||
		read_into(float_points, json_to_float_point) || read_into(bools, [](Node *n) { return n->as_bool(); }) ||
		read_into(ints, [](Node *n) { return n->as_int(); })) {
		return;
	}
	for (const auto &[k, looked] : look_keys) {
		if (key == k) {
			if (!member->as_bool()) {
				no_look_directions.push_back(looked);
			}
			return;
		}
	}
	if (key == "sprite") {
		zin::gfx::Sprite *loaded = json_to_sprite(member);
		if (destroy_sprite) {
			delete sprite; // a second "sprite" member replaces the first
		}
		sprite = loaded;
	}
	else if (key == "speed") {
		// Saves before the first format version kept no meaningful speed.
		if (version > 0) {
			speed = float(member->as_double());
		}
	}
	else if (key == "visible") {
		was_visible = visible;
		visible = member->as_bool();
	}
	else if (key == "direction") {
		direction = saved_direction(member->as_int());
	}
	else if (key == "angle") {
		angle = float(member->as_double());
	}
	else if (key == "movement_type") {
		const std::string type = member->as_string();
		movement_type = type == "wander" ? MOVEMENT_WANDER : type == "look_around" ? MOVEMENT_LOOK_AROUND : MOVEMENT_INPUT;
	}
}

} // namespace trestle
