// The water cave's tiles, drops and waterfall (see water_family.h).
#include "rpg/areas/water_family.h"
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"

#include "rpg/shell/globals.h"

#include "audio/audio.h"
#include "audio/mml.h"
#include "core/error.h"
#include "core/log.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/primitives.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bramblet {

namespace {

using zin::util::Point;
using zin::util::Rectangle;
using zin::util::Size;

constexpr int drop_colour = 28;
// Greatest distance, in tiles, from the lead at which a drop is looked for, sideways here and up
// or down below.
constexpr int search_across = 16;
constexpr int search_up_down = 9;
constexpr float ripple_radius = 2.5f;
// Distance in tiles at which the waterfall's volume reaches zero.
constexpr int hearing_tiles = 20;

zin::gfx::Tilemap::Animation_Data water(int x, int y, int w, int h, int delay, std::vector<Point<int>> frames)
{
	return {x, y, w, h, delay, std::move(frames)};
}

// Null while there are no framework globals, no exploration mode or no first player; callers check
// for it.
trestle::Map_Entity *lead()
{
	return trestle::globals && trestle::globals->area_game ? trestle::globals->area_game->get_player(0) : nullptr;
}

} // namespace

const std::vector<zin::gfx::Tilemap::Animation_Data> &water_animations(bool short_table)
{
	static const std::vector<zin::gfx::Tilemap::Animation_Data> full = {
		water(0, 20, 13, 1, 500, {{0, 21}}),
		water(0, 32, 4, 2, 100, {{0, 34}, {0, 36}, {0, 38}}),
		water(4, 32, 4, 1, 100, {{4, 33}, {4, 34}, {4, 35}}),
		water(4, 36, 4, 1, 100, {{4, 37}, {4, 38}, {4, 39}}),
		water(4, 22, 2, 1, 500, {{4, 23}}),
		water(0, 25, 4, 1, 500, {{0, 26}}),
	};
	// Picked by position in the full table: the rows for (0, 20), (4, 22) and (0, 25), the ones
	// with a 500 ms delay. Reordering or inserting rows above changes what this table holds.
	static const std::vector<zin::gfx::Tilemap::Animation_Data> shortened = {full[0], full[4], full[5]};
	return short_table ? shortened : full;
}

// The height follows the frame now shown for sheet tile (0, 20): 4 while it shows itself, 3 while
// it shows its other frame, (0, 21).
float water_height_for(Point<int> animated)
{
	return animated == Point<int>(0, 20) ? 4.0f : 3.0f;
}

bool is_drop_water_tile(Point<int> sheet_position)
{
	return (sheet_position.x == 16 || sheet_position.x == 17) && sheet_position.y >= 26 && sheet_position.y <= 28;
}

// Searches from the top layer down and lets the first non-empty tile decide, so water covered by
// any other tile doesn't count. A cell outside the map, or within one of the entities' rectangles,
// is refused.
bool is_drop_spot(const zin::gfx::Tilemap &map, Point<int> cell, const std::vector<Rectangle<int>> &entity_rectangles)
{
	const Size<int> size = map.get_size();
	if (cell.x < 0 || cell.y < 0 || cell.x >= size.w || cell.y >= size.h) {
		return false;
	}
	bool water_on_top = false;
	for (int layer = map.get_num_layers() - 1; layer >= 0; layer--) {
		Point<int> sheet;
		bool solid = false;
		if (!map.get_tile(layer, cell, sheet, solid) || sheet.x < 0) {
			continue;
		}
		water_on_top = is_drop_water_tile(sheet);
		break;
	}
	return water_on_top && std::none_of(entity_rectangles.begin(), entity_rectangles.end(),
							   [&](const Rectangle<int> &r) { return r.contains(cell); });
}

// Samples cells at random around the lead rather than scanning them all. With the lead at (20,
// 15), x starts from 4 and y from 6. Cells off the map use up a try like any other miss, and when
// all tries miss there is no spot.
std::optional<Point<int>> find_drop_spot(const zin::gfx::Tilemap &map, Point<int> lead,
	const std::vector<Rectangle<int>> &entity_rectangles, int tries)
{
	for (int i = 0; i < tries; i++) {
		const int x = lead.x - search_across + zin::util::looks_rand(0, 2 * search_across);
		const int y = lead.y - search_up_down + zin::util::looks_rand(0, 2 * search_up_down);
		if (is_drop_spot(map, Point<int>(x, y), entity_rectangles)) {
			return Point<int>(x, y);
		}
	}
	return std::nullopt;
}

// Longest pause between drops in milliseconds, shorter on larger maps. The product works out as
// twice the number of tiles: 20 by 15 gives 600 and a pause of 2400, while 40 by 30 gives 2400,
// over the limit, and so 1000. The result never falls below 1000, the lower bound that frame()
// passes to the random call.
int drop_gap_max(Size<int> map_size)
{
	const int v = int(double(map_size.w) * double(map_size.h) / 200.0 * 400.0);
	return v > 2000 ? 1000 : 3000 - v;
}

Drop_Schedule::Drop_Schedule(uint32_t now) : ripple_time(now + first_delay)
{
}

// Called once per drawn frame; returns how far into its life the current drop is, or nothing when
// none should be drawn. It is in one of three states: a drop running, a pause not yet over, or a
// drop due and looking for a tile.
std::optional<uint32_t> Drop_Schedule::frame(uint32_t now, Size<int> map_size,
	const std::function<std::optional<Point<int>>()> &search)
{
	// Signed: the game clock may have been read before the schedule's times.
	const int64_t since = int64_t(now) - int64_t(ripple_time);
	if (ripple_active) {
		if (since > int64_t(life)) {
			ripple_active = false;
			// The next drop is timed from now, not from the old start, so a long gap between
			// frames doesn't make several fall due together.
			ripple_time = now + uint32_t(zin::util::looks_rand(1000, drop_gap_max(map_size)));
			return std::nullopt;
		}
		// A clock reading earlier than the start would be negative; it counts as the very
		// beginning.
		return uint32_t(std::max<int64_t>(since, 0));
	}
	if (since < 0) {
		return std::nullopt;
	}
	// The search runs only when a drop is due. A failure leaves ripple_time alone, so the next
	// frame searches again.
	const std::optional<Point<int>> spot = search();
	if (!spot) {
		return std::nullopt;
	}
	ripple_tile = *spot;
	ripple_active = true;
	// The start time isn't moved to now. A tile found 300 ms late therefore begins 300 ms into the
	// drop, and one found later than the whole life gives an empty picture and is retired on the
	// next frame.
	return uint32_t(since);
}

// Works out the rectangles for one moment of a drop without drawing them. Past the drop's life the
// list of positions stays empty, which post_draw takes as nothing to draw.
Drop_Picture drop_picture(Point<int> tile, Point<float> offset, uint32_t elapsed, SDL_Color colour, int tile_size,
	int screen_h)
{
	Drop_Picture picture;
	if (elapsed > Drop_Schedule::life) {
		return picture;
	}
	const int t = tile_size;
	const int cx = int(float(t * tile.x + t / 2) + offset.x);
	const int cy = int(float(t * tile.y + t / 2) + offset.y);
	if (elapsed < Drop_Schedule::fall_time) {
		const float fall = 2.0f * float(screen_h);
		// The drop starts two screen heights above its target and falls at a steady speed; halfway
		// through it is one screen height above. The 3 taken off lets the 4-high streak end on the
		// target row.
		const int y = int(float(cy) - fall + (float(elapsed) / float(Drop_Schedule::fall_time)) * fall) - 3;
		picture.colour = colour;
		picture.size = {1.0f, 4.0f};
		picture.positions = {Point<float>(float(cx), float(y))};
		return picture;
	}
	const float p = float(elapsed - Drop_Schedule::fall_time) / float(Drop_Schedule::ripple_time_span);
	const float pi = float(M_PI);
	// One angle runs from pi to 2 pi and the other back from 2 pi to pi, so the four dots spread
	// symmetrically. At p = 0 they all lie on the centre; at p = 1 they are 2 * 2.5 = 5 away from
	// it, right, left, down and up.
	const float a1 = pi + pi * p;
	const float a2 = 2.0f * pi - pi * p;
	// Fades slowly at first and then faster: 0.75 is left at half time and nothing at p = 1.
	// Colour and alpha are scaled alike.
	const float fade = 1.0f - p * p;
	const float r = ripple_radius;
	picture.colour = SDL_Color{Uint8(float(colour.r) * fade), Uint8(float(colour.g) * fade), Uint8(float(colour.b) * fade),
		Uint8(float(colour.a) * fade)};
	picture.size = {1.0f, 1.0f};
	const float x = float(cx), y = float(cy);
	picture.positions = {
		Point<float>(x + r + r * std::cos(a1), y + r * std::sin(a1)),
		Point<float>(x - r + r * std::cos(a2), y + r * std::sin(a2)),
		Point<float>(x, y + r + r * std::cos(a1) + r * std::sin(a1)),
		Point<float>(x, y - r + r * std::cos(a2) + r * std::sin(a2)),
	};
	return picture;
}

// Falls off in a straight line with the distance to the nearest point. With 16-pixel tiles the
// reach is 320, so 80 pixels away gives 240 / 320 = 0.75. With no points the distance stays
// infinite and the volume is 0.
float waterfall_volume(Point<float> listener, const std::vector<Point<int>> &sound_points, int tile_size)
{
	float nearest = std::numeric_limits<float>::infinity();
	for (Point<int> point : sound_points) {
		const float dx = float(point.x * tile_size) - listener.x;
		const float dy = float(point.y * tile_size) - listener.y;
		nearest = std::min(nearest, std::sqrt(dx * dx + dy * dy));
	}
	const float reach = float(hearing_tiles * tile_size);
	return nearest > reach ? 0.0f : (reach - nearest) / reach;
}

// ---- The water family ----

Water_Area_Hooks::Water_Area_Hooks(trestle::Area *area, Water_Tiles tiles)
	: Area_Hooks(area), tiles(tiles), drops(trestle::Globals::get_ticks())
{
}

void Water_Area_Hooks::set_animated_tiles()
{
	zin::gfx::Tilemap *map = area ? area->get_tilemap() : nullptr;
	if (map == nullptr || tiles == STILL_WATER) {
		return;
	}
	for (const zin::gfx::Tilemap::Animation_Data &record : water_animations(tiles == SHORT_TABLE)) {
		map->add_animation_data(record);
	}
}

// Only the full table asks for a call before layer 0, which is where pre_draw sets the water
// height.
std::vector<int> Water_Area_Hooks::get_pre_draw_layers()
{
	return tiles == FULL_TABLE ? std::vector<int>{0} : std::vector<int>();
}

// Drops are drawn after the highest tile layer, so no tile covers them.
std::vector<int> Water_Area_Hooks::get_post_draw_layers()
{
	return {top_layer()};
}

void Water_Area_Hooks::pre_draw(int layer, Point<float>)
{
	zin::gfx::Tilemap *map = area ? area->get_tilemap() : nullptr;
	if (layer != 0 || tiles != FULL_TABLE || map == nullptr) {
		return;
	}
	area->set_water_height(water_height_for(map->get_animated_tile(Point<int>(0, 20))));
}

// Joins the schedule, the search and the picture. The search is passed as a function, so entity
// rectangles are gathered only when a drop is due; without a lead it reports no spot and is tried
// again next frame.
void Water_Area_Hooks::post_draw(int layer, Point<float> offset)
{
	zin::gfx::Tilemap *map = area ? area->get_tilemap() : nullptr;
	if (map == nullptr || layer != top_layer()) {
		return;
	}
	const std::optional<uint32_t> elapsed = drops.frame(trestle::Globals::get_ticks(), map->get_size(), [&]() {
		trestle::Map_Entity *player = lead();
		if (player == nullptr) {
			return std::optional<Point<int>>();
		}
		return find_drop_spot(*map, player->get_position(), area->get_entity_solids({}, true));
	});
	if (!elapsed) {
		return;
	}
	const Drop_Picture picture = drop_picture(drops.ripple_tile, offset, *elapsed, zin::plinth::palette[drop_colour],
		zin::plinth::tile_size, zin::plinth::screen_size.h);
	if (picture.positions.empty()) {
		return;
	}
	zin::gfx::draw_primitives_start();
	for (Point<float> position : picture.positions) {
		zin::gfx::draw_filled_rectangle(picture.colour, position, picture.size);
	}
	zin::gfx::draw_primitives_end();
}

int Water_Area_Hooks::top_layer() const
{
	zin::gfx::Tilemap *map = area ? area->get_tilemap() : nullptr;
	return map ? map->get_num_layers() - 1 : -1;
}

// ---- The falls ----

zin::audio::MML *waterfall_sound()
{
	// The cast gives null when the sound is missing or is of another kind, so callers need just
	// one null check.
	Globals *g = game_globals();
	return g ? dynamic_cast<zin::audio::MML *>(g->sound("waterfall")) : nullptr;
}

Waterfall_Area_Hooks::Waterfall_Area_Hooks(trestle::Area *area, std::vector<Point<int>> sound_points,
	std::vector<std::string> waterfall_neighbours)
	: Water_Area_Hooks(area, FULL_TABLE), sound_points(std::move(sound_points)),
	  waterfall_neighbours(std::move(waterfall_neighbours))
{
}

bool Waterfall_Area_Hooks::start(bool, bool, std::string)
{
	try {
		zin::audio::play_music("music/cave3.mml");
	}
	catch (const zin::util::Error &e) {
		// The map plays on in silence.
		zin::util::infomsg("%s\n", e.error_message.c_str());
	}
	return true;
}

void Waterfall_Area_Hooks::started()
{
	Water_Area_Hooks::started();
	play_waterfall();
}

// Sets the volume each tick from the lead's position in pixels, including the part of a step
// already walked. Without sound points it returns early and the volume chosen by play_waterfall
// stands.
void Waterfall_Area_Hooks::run()
{
	Water_Area_Hooks::run();
	zin::audio::MML *sound = waterfall_sound();
	trestle::Map_Entity *player = lead();
	if (sound == nullptr || player == nullptr || sound_points.empty()) {
		return;
	}
	Point<float> pixels;
	trestle::tile_to_abs(player->get_position(), player->get_offset(), pixels);
	pixels = Point<float>(pixels.x + 0.5f, pixels.y + 0.5f);
	sound->set_master_volume(waterfall_volume(pixels, sound_points, zin::plinth::tile_size));
}

void Waterfall_Area_Hooks::pause(bool paused)
{
	Water_Area_Hooks::pause(paused);
	if (paused) {
		if (zin::audio::MML *sound = waterfall_sound()) {
			sound->stop();
		}
	}
	else {
		play_waterfall();
	}
}

// Notes, while the next area's name is known, whether that area is among the waterfall neighbours.
// end() reads the flag and then leaves the sound running, so it carries on across the change
// instead of breaking off.
bool Waterfall_Area_Hooks::on_tile(trestle::Map_Entity *entity)
{
	const bool changing = Water_Area_Hooks::on_tile(entity);
	if (changing && area) {
		const std::string next = area->get_next_area_name();
		if (std::find(waterfall_neighbours.begin(), waterfall_neighbours.end(), next) != waterfall_neighbours.end()) {
			keep_waterfall = true;
		}
	}
	return changing;
}

void Waterfall_Area_Hooks::end()
{
	Water_Area_Hooks::end();
	zin::audio::MML *sound = waterfall_sound();
	if (sound && !keep_waterfall) {
		sound->stop();
	}
}

bool Waterfall_Area_Hooks::has_battles()
{
	return area && !third_cave::encounters(area->get_name()).empty();
}

// Checks for encounters first, so the waterfall isn't silenced where no battle can come. Whether
// the lead stands in water is passed on to the choice of encounter.
trestle::Battle_Game *Waterfall_Area_Hooks::get_random_battle()
{
	if (!has_battles()) {
		return nullptr;
	}
	if (zin::audio::MML *sound = waterfall_sound()) {
		sound->stop();
	}
	return third_cave::next_encounter(*this, area->get_name(), lead_in_water());
}

void Waterfall_Area_Hooks::play_waterfall()
{
	if (zin::audio::MML *sound = waterfall_sound()) {
		// Where the map sets the volume its next tick raises it; elsewhere it plays as effects do.
		sound->play(sound_points.empty() ? float(zin::plinth::sfx_volume) : 0.0f, true);
	}
}

bool Waterfall_Area_Hooks::lead_in_water()
{
	// The qualification is needed: inside the class the plain name finds this member, which takes
	// no argument, and hides the free function.
	return bramblet::lead_in_water(area);
}

// Tests the lead's tile, not its pixel position, so the answer changes with the tile and not
// during a step. False without a lead or an area.
bool lead_in_water(const trestle::Area *area)
{
	trestle::Map_Entity *player = lead();
	if (player == nullptr || area == nullptr) {
		return false;
	}
	const std::vector<Rectangle<int>> &water = area->get_water();
	return std::any_of(water.begin(), water.end(), [&](const Rectangle<int> &r) { return r.contains(player->get_position()); });
}

} // namespace bramblet
