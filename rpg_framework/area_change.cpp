// The exploration mode's changes of area (see area_game.h): building the next area from its saved
// text or its map, the fade with its switch at the middle, the scroll of one tile with the
// followers closing up, and leaving the old area with its text kept in the running game.
#include "rpg_framework/area_game.h"

#include "content/sprite.h"
#include "content/tilemap.h"
#include "core/json.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/primitives.h"
#include "gfx/present.h"
#include "rpg_framework/area.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/save_text.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace trestle {

namespace {

struct Stream_Closer {
	void operator()(SDL_RWops *stream) const { SDL_RWclose(stream); }
};

// Plays the walking animation `name` unless it already runs, so a walk cycle is not restarted.
void walk(Map_Entity *entity, const std::string &name)
{
	zin::gfx::Sprite *sprite = entity ? entity->get_sprite() : nullptr;
	if (sprite && sprite->get_animation() != name) {
		sprite->set_animation(name);
	}
}

std::string walk_animation(Direction direction)
{
	const std::string letter = direction_to_string(direction);
	return "walk_" + (letter.empty() ? std::string("w") : letter);
}

Direction opposite(Direction direction)
{
	switch (direction) {
	case DIR_N:
		return DIR_S;
	case DIR_E:
		return DIR_W;
	case DIR_S:
		return DIR_N;
	case DIR_W:
		return DIR_E;
	default:
		return DIR_NONE;
	}
}

// `value` moved towards 0 by `amount`, never past it.
float towards_zero(float value, float amount)
{
	if (value > 0.0f) {
		return std::max(0.0f, value - amount);
	}
	if (value < 0.0f) {
		return std::min(0.0f, value + amount);
	}
	return 0.0f;
}

} // namespace

Area *Area_Game::build_next_area(const std::string &name)
{
	Globals::Instance *game = globals ? globals->instance : nullptr;
	std::unique_ptr<Area> built;
	std::unique_ptr<zin::util::JSON> document;
	if (game && game->saved_areas.count(name) != 0) {
		// Each entry is one member, `"name": {...}`: wrapped, it is a document.
		const std::string text = "{ " + game->saved_areas[name] + " }";
		std::unique_ptr<SDL_RWops, Stream_Closer> stream(SDL_RWFromConstMem(text.data(), int(text.size())));
		document = std::make_unique<zin::util::JSON>(stream.get());
		zin::util::JSON::Node *node = document->get_root() ? document->get_root()->find(name) : nullptr;
		if (node) {
			built.reset(create_area(node));
		}
		else {
			zin::util::errormsg("The saved text of area %s holds no such area; it is read from its map\n", name.c_str());
		}
	}
	if (!built) {
		built.reset(create_area(name));
	}
	// The saved node is read by the start: the document lives until the area is set up.
	if (built->start()) {
		built->set_hooks(get_area_hooks(built->get_name(), built.get()));
	}
	return built.release();
}

void Area_Game::start_area_change()
{
	area->disconnect_player_input_step();
	next_area_positions = area->get_next_area_positions();
	next_area_directions = area->get_next_area_directions();
	scrolling = area->get_next_area_scrolls_in();
	fading = !scrolling;
	if (fading) {
		saved_sfx_volume = float(zin::plinth::sfx_volume);
		if (sfx_volume_to_zero_next_area_fade) {
			sfx_volume_to_zero_next_area_fade = false;
			zin::plinth::sfx_volume = 0.0;
		}
	}
	next_area = build_next_area(area->get_next_area_name());
	if (!area->has_battles() && next_area->has_battles() && globals->instance) {
		globals->instance->step_count = 0;
	}
	Map_Entity *lead = get_player(0);
	if (lead && lead->get_input_step()) {
		lead->get_input_step()->pause_presses(true);
	}
	if (fading) {
		fade_start_time = Globals::get_ticks();
		area_switched = false;
		return;
	}

	remove_player_from_current_area();
	scroll_offset = zin::util::Point<float>(0.0f, 0.0f);
	const float s = lead ? lead->get_speed() : 0.0f;
	const Direction d = next_area_directions.empty() ? DIR_NONE : next_area_directions[0];
	scroll_increment = d == DIR_E ? zin::util::Point<float>(s, 0.0f)
		: d == DIR_S              ? zin::util::Point<float>(0.0f, s)
		: d == DIR_N              ? zin::util::Point<float>(0.0f, -s)
		                          : zin::util::Point<float>(-s, 0.0f);
	for (Map_Entity *member : players) {
		walk(member, walk_animation(d == DIR_NONE ? DIR_W : d));
	}
	line_up_followers(d);
}

void Area_Game::line_up_followers(Direction d)
{
	const zin::util::Point<int> along = step_of(d);
	if (along.x == 0 && along.y == 0) {
		return;
	}
	for (size_t k = 1; k < players.size(); k++) {
		Map_Entity *ahead = players[k - 1];
		Map_Entity *member = players[k];
		if (ahead == nullptr || member == nullptr) {
			continue;
		}
		const zin::util::Point<int> p = ahead->get_position();
		const zin::util::Point<int> f = member->get_position();
		// How far the member stands beyond its predecessor along the way out.
		const int beyond = along.x != 0 ? (f.x - p.x) * along.x : (f.y - p.y) * along.y;
		if (beyond > 0) {
			// Two tiles back, still drawn where it stood.
			member->set_position(zin::util::Point<int>(f.x - 2 * along.x, f.y - 2 * along.y));
			member->set_offset(zin::util::Point<float>(float(2 * along.x), float(2 * along.y)));
			walk(member, walk_animation(opposite(d)));
		}
		else if (beyond == 0) {
			// Beside it: onto the tile behind it, still drawn where it stood.
			const zin::util::Point<int> behind(p.x - along.x, p.y - along.y);
			member->set_position(behind);
			member->set_offset(zin::util::Point<float>(float(f.x - behind.x), float(f.y - behind.y)));
			if (along.x != 0) {
				walk(member, p.y >= f.y ? "walk_s" : "walk_n");
			}
			else {
				walk(member, f.x <= p.x ? "walk_e" : "walk_w");
			}
		}
	}
}

bool Area_Game::run_scroll()
{
	scroll_offset.x += scroll_increment.x;
	scroll_offset.y += scroll_increment.y;
	for (size_t k = 1; k < players.size(); k++) {
		Map_Entity *member = players[k];
		if (member == nullptr) {
			continue;
		}
		const zin::util::Point<float> o = member->get_offset();
		const float s = member->get_speed();
		// Along one axis only it closes up twice as fast, to keep up with the scroll.
		const float step = o.x != 0.0f && o.y != 0.0f ? s : 2.0f * s;
		member->set_offset(zin::util::Point<float>(towards_zero(o.x, step), towards_zero(o.y, step)));
	}
	if (std::fabs(scroll_offset.x) >= 1.0f || std::fabs(scroll_offset.y) >= 1.0f) {
		Map_Entity *lead = get_player(0);
		const zin::util::Point<int> lead_tile = lead ? lead->get_position() : zin::util::Point<int>(0, 0);
		const zin::util::Point<int> destination = next_area_positions.empty() ? lead_tile : next_area_positions[0];
		const Direction facing = next_area_directions.empty() ? DIR_NONE : next_area_directions[0];
		zin::util::Point<int> ahead = destination;
		for (Map_Entity *member : players) {
			if (member == nullptr) {
				continue;
			}
			// The party keeps its formation around the lead's destination, but a follower whose
			// place would be off the new map or in its walls lands on the tile of the one before it
			// and closes up from there as the party walks on: from outside the map nobody could
			// lead it back.
			const zin::util::Point<int> at = member->get_position();
			zin::util::Point<int> place(destination.x + at.x - lead_tile.x, destination.y + at.y - lead_tile.y);
			const zin::gfx::Tilemap *tilemap = next_area->get_tilemap();
			if (member != lead && tilemap && tilemap->is_solid(-1, place)) {
				place = ahead;
			}
			ahead = place;
			member->set_position(place);
			member->set_offset(zin::util::Point<float>(0.0f, 0.0f));
			next_area->add_entity(member);
			member->set_area(next_area);
			member->put_on_middle_layer();
			member->set_direction(facing, true, false);
		}
		leave_old_area();
		pause_entity_movement_on_next_area_change = true;
	}
	else if (!pause_entity_movement_on_next_area_change) {
		Game::run();
	}
	return true;
}

bool Area_Game::run_fade()
{
	const uint32_t t = Globals::get_ticks() - fade_start_time;
	const uint32_t half = uint32_t(std::max(0, area_fade_time / 2));
	const float span = float(area_fade_time) * 0.5f;
	float level = span > 0.0f ? (t < half ? 1.0f - float(t) / span : float(t - half) / span) : 1.0f;
	level = std::clamp(level, 0.0f, 1.0f);
	if (fade_sfx_volume) {
		zin::plinth::sfx_volume = double(level * saved_sfx_volume);
	}
	if (t < half) {
		if (!pause_entity_movement_on_next_area_change) {
			Game::run();
			if (area) {
				area->run();
			}
		}
	}
	else {
		if (!area_switched) {
			if (after_fade_delay != 0) {
				zin::gfx::clear(zin::plinth::black);
				zin::gfx::draw_filled_rectangle(next_fadeout_colour, zin::util::Point<float>(0.0f, 0.0f),
					zin::util::Size<float>(float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)));
				if (globals && globals->omnipresent_game) {
					globals->omnipresent_game->draw_fore();
				}
				zin::gfx::flip();
				hold_frame(after_fade_delay);
				fade_start_time += after_fade_delay;
				after_fade_delay = 0;
			}
			area_switched = true;
			remove_player_from_current_area();
			for (size_t i = 0; i < players.size(); i++) {
				Map_Entity *member = players[i];
				if (member == nullptr) {
					continue;
				}
				// A list shorter than the party puts the others where the last listed one goes.
				const size_t at = std::min(i, next_area_positions.empty() ? 0 : next_area_positions.size() - 1);
				if (!next_area_positions.empty()) {
					member->set_position(next_area_positions[at]);
				}
				member->set_offset(zin::util::Point<float>(0.0f, 0.0f));
				next_area->add_entity(member);
				member->set_area(next_area);
				member->put_on_middle_layer();
				const size_t facing = std::min(i, next_area_directions.empty() ? 0 : next_area_directions.size() - 1);
				member->set_direction(next_area_directions.empty() ? member->get_direction() : next_area_directions[facing], true, false);
			}
			leave_old_area();
			pause_entity_movement_on_next_area_change = true;
		}
		Game::run();
		if (area) {
			area->run();
		}
	}
	if (t >= uint32_t(std::max(0, area_fade_time))) {
		fading = false;
		area_switched = false;
		fade_sfx_volume = false;
		zin::plinth::sfx_volume = double(saved_sfx_volume);
	}
	return true;
}

void Area_Game::leave_old_area()
{
	Area *old = area;
	old->end();
	if (globals && globals->instance) {
		globals->instance->saved_areas[old->get_name()] = json_quote(old->get_name()) + ": " + old->save(false);
	}
	delete old;
	area = next_area;
	next_area = nullptr;
	scrolling = false;
	Map_Entity *lead = get_player(0);
	Map_Entity_Input_Step *input = lead ? lead->get_input_step() : nullptr;
	if (input) {
		input->pause_presses(false);
	}
	area->started();
	if (input && !(globals && globals->dialogue_active(this, false, true))) {
		input->repeat_pressed();
	}
}

} // namespace trestle
