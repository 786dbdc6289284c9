// The exploration picture (see area_game.h): the scroll between two areas, the plain area with
// the fold-away while a pause fades in, the scenes' drawing, and the game-over and fade covers.
#include "rpg/play/area_game.h"

#include "rpg/shell/exploration_rules.h"

#include "content/tilemap.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "rpg_framework/area.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace bramblet {

namespace {

// The palette entry behind the map folding away for a shop.
constexpr int shop_fold_background = 22;
// The palette entry covering the screen when a scene ended the game.
constexpr int instant_gameover_colour = 38;

// The point of `tile` that the picture centres: the middle of a footprint of `size` tiles standing
// on it.
void footprint_middle(zin::util::Point<int> &tile, zin::util::Point<float> &offset, zin::util::Size<int> size)
{
	offset = zin::util::Point<float>(0.0f, 0.0f);
	trestle::add_tiles(tile, offset, zin::util::Point<float>(float(size.w) * 0.5f, 1.0f - float(size.h) * 0.5f));
}

zin::util::Size<int> map_pixels(trestle::Area *area)
{
	zin::gfx::Tilemap *map = area->get_tilemap();
	const zin::util::Size<int> tiles = map ? map->get_size() : zin::util::Size<int>(0, 0);
	return zin::util::Size<int>(tiles.w * zin::plinth::tile_size, tiles.h * zin::plinth::tile_size);
}

} // namespace

void Area_Game::fill_screen(SDL_Color colour)
{
	zin::gfx::draw_filled_rectangle(colour, zin::util::Point<float>(0.0f, 0.0f),
		zin::util::Size<float>(float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)));
}

void Area_Game::draw()
{
	if (area == nullptr) {
		Game::draw();
		return;
	}
	if (scrolling && next_area) {
		draw_scroll();
		if (fading) {
			fill_screen(area_fade_colour(next_fadeout_colour, trestle::Globals::get_ticks(), fade_start_time, area_fade_time));
		}
		return;
	}
	draw_area(trestle::Globals::get_ticks());
	Game::draw();
	if (gameover && trestle::globals) {
		const std::optional<SDL_Color> cover = gameover_colour(trestle::globals->gameover_fade_colour,
			zin::plinth::palette[instant_gameover_colour], trestle::Globals::get_ticks(), gameover_time,
			trestle::globals->gameover_timeout, trestle::globals->gameover_fade_time);
		if (cover) {
			fill_screen(*cover);
		}
	}
	if (fading) {
		fill_screen(area_fade_colour(next_fadeout_colour, trestle::Globals::get_ticks(), fade_start_time, area_fade_time));
	}
}

void Area_Game::draw_scroll()
{
	trestle::Map_Entity *lead = get_player(0);
	if (lead == nullptr || next_area_positions.empty()) {
		area->draw(trestle::Area::LAYERS_ALL);
		return;
	}
	zin::util::Point<int> from = lead->get_position();
	zin::util::Point<float> from_offset;
	footprint_middle(from, from_offset, lead->get_size());
	zin::util::Point<int> to = next_area_positions[0];
	zin::util::Point<float> to_offset;
	footprint_middle(to, to_offset, lead->get_size());

	const Scroll_Places places = scroll_places(area->get_centred_offset(from, from_offset, true),
		next_area->get_centred_offset(to, to_offset, true), map_pixels(area), zin::plinth::screen_size, scroll_offset,
		scroll_increment, zin::plinth::tile_size);

	for (trestle::Area::Layer_Spec half : {trestle::Area::LAYERS_LOWER, trestle::Area::LAYERS_UPPER}) {
		area->draw(places.current, half);
		next_area->draw(places.next, half);
		if (half == trestle::Area::LAYERS_LOWER) {
			// The party, out of both areas' lists meanwhile, walks over the lower layers.
			std::vector<trestle::Map_Entity *> party;
			for (trestle::Map_Entity *member : players) {
				if (member) {
					party.push_back(member);
				}
			}
			std::stable_sort(party.begin(), party.end(), trestle::entity_y_compare);
			for (trestle::Map_Entity *member : party) {
				member->draw(places.party);
			}
		}
	}
}

void Area_Game::draw_area(uint32_t now)
{
	zin::gfx::Image *work = trestle::globals ? trestle::globals->work_image : nullptr;
	const bool into_work = (pausing || pause_ended) && work;
	if (into_work) {
		zin::gfx::set_target_image(work);
		zin::gfx::clear(zin::plinth::black);
		zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::plinth::screen_offset, zin::plinth::scale);
		zin::gfx::update_projection();
	}
	draw_plain_area();
	if (!into_work) {
		return;
	}
	zin::gfx::set_target_backbuffer();
	if (pausing) {
		draw_fold(pause_fold_progress(now, pause_start_time, pause_fade_time));
	}
	// After the pause the picture waits in the work image for the appear effect.
}

void Area_Game::draw_fold(float p)
{
	zin::gfx::clear(zin::plinth::black);
	if (!pause_for_menu) {
		fill_screen(zin::plinth::palette[shop_fold_background]);
	}
	glm::mat4 saved_modelview, saved_projection;
	zin::gfx::get_matrices(saved_modelview, saved_projection);

	// The picture fills the square (-1, -1) to (1, 1) exactly at p = 0, its top row at y = -1; it
	// turns about its bottom edge, the top going away from the viewer, until it stands edge-on.
	glm::mat4 modelview(1.0f);
	glm::mat4 projection = glm::frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1000.0f);
	projection = glm::scale(projection, glm::vec3(10.0f, 10.0f, 1.0f));
	projection = glm::translate(projection, glm::vec3(0.0f, 0.0f, -10.0f));
	projection = glm::translate(projection, glm::vec3(0.0f, 1.0f, 0.0f));
	projection = glm::rotate(projection, p * float(M_PI) / 2.0f, glm::vec3(1.0f, 0.0f, 0.0f));
	projection = glm::translate(projection, glm::vec3(0.0f, -1.0f, 0.0f));
	zin::gfx::set_matrices(modelview, projection);
	zin::gfx::update_projection();

	trestle::globals->work_image->stretch_region_tinted(fold_tint(zin::plinth::white, p),
		zin::util::Point<float>(0.0f, 0.0f), zin::plinth::real_screen_size, zin::util::Point<float>(-1.0f, -1.0f),
		zin::util::Size<int>(2, 2), 0);

	zin::gfx::set_matrices(saved_modelview, saved_projection);
	zin::gfx::update_projection();
}

} // namespace bramblet
