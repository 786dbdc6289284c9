// The third cave's family of map scripts. `Water_Area_Hooks`: the animated water tiles, entities
// in water bobbing by one pixel with the water's animation, and single drops falling from the cave
// ceiling onto water near the lead, each ending in a small ripple. `Waterfall_Area_Hooks`: the
// three maps by the falls, where one looping waterfall sound grows louder towards a waterfall,
// goes on without a break between these maps, and stops when the party leaves them, opens a menu
// or a shop, or a battle begins. Each map of the cave derives its script from one of them. The
// rules they stand on (the tables, the drop's spot, its schedule and picture, the volume) are plain
// functions and records beside them. Main thread only.
#pragma once

#include "rpg/shell/area_hooks.h"

#include "content/tilemap.h"
#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zin::audio {
class MML;
}

namespace bramblet {

// The water animations of the cave's tile sheet: the full table (six records), or the short one
// (records 1, 5 and 6), in the order they are registered.
const std::vector<zin::gfx::Tilemap::Animation_Data> &water_animations(bool short_table);

// How far entities sink into water: 4 pixels while the first water record shows its first
// picture (`animated` is what the tile map draws for sheet tile (0, 20)), else 3.
float water_height_for(zin::util::Point<int> animated);

// Whether a sheet tile is one drops fall on: x 16 or 17, y 26 to 28.
bool is_drop_water_tile(zin::util::Point<int> sheet_position);

// Whether a drop may fall on `cell`: inside the map, the tile on the highest layer that has one
// there is a drop-water tile, and no rectangle of `entity_rectangles` (tiles, x to x + w - 1 and
// y to y + h - 1) covers it.
bool is_drop_spot(const zin::gfx::Tilemap &map, zin::util::Point<int> cell,
	const std::vector<zin::util::Rectangle<int>> &entity_rectangles);

// At most `tries` random cells within 16 tiles across and 9 up or down of `lead` (drawn with
// `zin::util::looks_rand`, x then y); the first that is a drop spot, or none.
std::optional<zin::util::Point<int>> find_drop_spot(const zin::gfx::Tilemap &map, zin::util::Point<int> lead,
	const std::vector<zin::util::Rectangle<int>> &entity_rectangles, int tries = 100);

// The wait after a drop ends is drawn from 1000 ms to this (both included): 1000 on maps of more
// than 1000 tiles, else 3000 less twice the tile count.
int drop_gap_max(zin::util::Size<int> map_size);

// The one drop of a map: falling for 1200 ms, then rippling for 250 ms.
struct Drop_Schedule {
	static constexpr uint32_t first_delay = 5000;
	static constexpr uint32_t fall_time = 1200;
	static constexpr uint32_t ripple_time_span = 250;
	static constexpr uint32_t life = fall_time + ripple_time_span;

	// No drop comes earlier than 5000 ms after `now`.
	explicit Drop_Schedule(uint32_t now);

	// One frame at game time `now` on a map of `map_size`. An active drop over for more than its
	// life ends (and the next is scheduled) and none is drawn; a drop due is searched for with
	// `search`, and a spot found makes it active from its due time. Answers how long the drop to
	// draw has been falling (ms, possibly over its life when the search found it late), or none.
	std::optional<uint32_t> frame(uint32_t now, zin::util::Size<int> map_size,
		const std::function<std::optional<zin::util::Point<int>>()> &search);

	bool ripple_active = false;
	// While none is active the earliest time of the next drop; while one is, its start.
	uint32_t ripple_time;
	zin::util::Point<int> ripple_tile;
};

// A drop's picture: rectangles in one colour, in logical screen pixels.
struct Drop_Picture {
	SDL_Color colour{0, 0, 0, 0};
	std::vector<zin::util::Point<float>> positions;
	zin::util::Size<float> size{0.0f, 0.0f};
};
// The drop on `tile` of a map drawn at `offset`, `elapsed` ms after it began falling: a 1 x 4
// streak in `colour` falling at constant speed from two screen heights (`screen_h`) above the tile's
// middle, then four 1 x 1 points spreading out from it over 250 ms and fading; nothing past its life.
Drop_Picture drop_picture(zin::util::Point<int> tile, zin::util::Point<float> offset, uint32_t elapsed,
	SDL_Color colour, int tile_size, int screen_h);

// The waterfall's volume for a listener at `listener` pixels: 1 at the nearest of the sound
// points (tile corners), falling linearly to 0 at 20 tiles; 0 beyond, and without points.
float waterfall_volume(zin::util::Point<float> listener, const std::vector<zin::util::Point<int>> &sound_points,
	int tile_size);

class Water_Area_Hooks : public Area_Hooks {
public:
	enum Water_Tiles {
		STILL_WATER, // no animation, the water height left alone
		SHORT_TABLE, // the short table, the water height left alone
		FULL_TABLE,  // the full table, and the water height follows it
	};

	// The drop schedule starts from the game clock.
	Water_Area_Hooks(trestle::Area *area, Water_Tiles tiles);

	// Registers the map's table on the area's tile map.
	void set_animated_tiles() override;
	// {0} with the full table; none otherwise.
	std::vector<int> get_pre_draw_layers() override;
	// The map's top layer.
	std::vector<int> get_post_draw_layers() override;
	// Before layer 0 (full table): the area's water height from the water's animation.
	void pre_draw(int layer, zin::util::Point<float> offset) override;
	// After the top layer: the drop's frame on the game clock, drawn at the map's `offset`.
	void post_draw(int layer, zin::util::Point<float> offset) override;

	const Water_Tiles tiles;
	Drop_Schedule drops;

private:
	int top_layer() const;
};

class Waterfall_Area_Hooks : public Water_Area_Hooks {
public:
	// The map's waterfall sound points (tile corners; none: the volume is left as playing sets it)
	// and the neighbouring maps by the falls, which the sound carries over into.
	Waterfall_Area_Hooks(trestle::Area *area, std::vector<zin::util::Point<int>> sound_points,
		std::vector<std::string> waterfall_neighbours);

	// Plays the cave's music. True.
	bool start(bool new_game, bool was_loaded, std::string saved_text) override;
	// The game's entry (autosave, walk-in), then the waterfall plays looping: silent where the
	// map sets the volume (its ticks raise it), at the effects volume where it doesn't.
	void started() override;
	// The volume from the lead's distance to the sound points; nothing without points.
	void run() override;
	// Paused: the waterfall stops; resumed: it plays again as on entering.
	void pause(bool paused) override;
	// The exits; a change of area towards a waterfall neighbour keeps the sound.
	bool on_tile(trestle::Map_Entity *entity) override;
	// Stops the waterfall unless the party goes on to a waterfall neighbour.
	void end() override;
	// Whether the cave's table names encounters for this map (cave3_facts.h).
	bool has_battles() override;
	// A battle by the falls stops the waterfall (the exploration mode plays it again after the
	// battle), then the map's next encounter from the cave's table, in water where the lead stands
	// in one of the area's water rectangles. None while the table names none for the map.
	trestle::Battle_Game *get_random_battle() override;

	// Plays the waterfall looping as entering does (after a battle too): silent where the map sets
	// the volume, at the effects volume where it doesn't. Nothing without the game's global object.
	void play_waterfall();

	// Leaving this map does not stop the sound.
	bool keep_waterfall = false;
	const std::vector<zin::util::Point<int>> sound_points;
	const std::vector<std::string> waterfall_neighbours;

private:
	bool lead_in_water();
};

// Whether the lead stands inside one of `area`'s water rectangles; false without a lead or area.
bool lead_in_water(const trestle::Area *area);

// The game's waterfall sound; null without the game's global object.
zin::audio::MML *waterfall_sound();

} // namespace bramblet
