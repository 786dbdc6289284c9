// A map entity's picture, water line, status mark and shadow (see map_entity.h).
//
// The sprite's image stands on the bottom of the entity's tile (taller images reach up), drawn
// rotated about a pivot in the middle of its first tile. In water everything below the water
// line is cut off with a scissor box in window pixels, and there is no shadow.
#include "rpg_framework/map_entity.h"

#include "content/sprite.h"
#include "plinth/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"

#include <algorithm>

namespace trestle {

namespace {

// The party index of `entity` in the exploration mode, or -1.
int party_index(const Map_Entity *entity)
{
	if (globals == nullptr || globals->area_game == nullptr) {
		return -1;
	}
	const std::vector<Map_Entity *> players = globals->area_game->get_players();
	auto found = std::find(players.begin(), players.end(), entity);
	return found == players.end() ? -1 : int(found - players.begin());
}

// The status of the running game's party member `index`; 0 (none) without one.
int party_status(int index)
{
	// The -1 that `party_index` gives for anyone outside the party stops here, before the cast to
	// size_t would make it a huge index.
	if (index < 0 || globals == nullptr || globals->instance == nullptr ||
		size_t(index) >= globals->instance->players.size()) {
		return 0;
	}
	return globals->instance->players[size_t(index)].base.status;
}

} // namespace

bool Map_Entity::in_water() const
{
	if (area == nullptr) {
		return false;
	}
	// Only the tile counts, not the offset, so a walking entity enters or leaves the water when
	// its position changes.
	for (const zin::util::Rectangle<int> &r : area->get_water()) {
		if (r.contains(position)) {
			return true;
		}
	}
	return false;
}

Map_Entity::Placement Map_Entity::place_image(zin::util::Point<float> origin)
{
	Placement p;
	p.image = visible && sprite ? sprite->get_current_image() : nullptr;
	if (p.image == nullptr) {
		return p;
	}
	const float t = float(zin::plinth::tile_size);
	// The extra height is taken off the top so that the feet stay put: with 16-pixel tiles, an
	// image 24 high on row 5 starts at 80 - 8 = 72 and ends at 96, the lower edge of that row.
	const float top = (float(position.y) + offset.y) * t - float(p.image->size.h - zin::plinth::tile_size);
	const float left = (float(position.x) + offset.x) * t;
	p.corner = zin::util::Point<float>(origin.x + float(extra_offset.x) + left, origin.y + float(extra_offset.y) + top);
	return p;
}

void Map_Entity::draw(zin::util::Point<float> where)
{
	const Placement p = place_image(where);
	if (p.image == nullptr) {
		return;
	}
	const float t = float(zin::plinth::tile_size);
	const bool clipped = in_water();
	if (clipped) {
		// `place_image` added the extra offset to the corner; taking it off again keeps the water
		// line still while the image is shifted up or down. The area can't be null here, as
		// `in_water` answers false without one.
		zin::gfx::clip_window_above(t + p.corner.y - area->get_water_height() - float(extra_offset.y));
	}
	// The pivot is passed twice, as a point in the image and as the same point on the screen, so
	// the two must be derived from one value.
	const zin::util::Point<float> centre(pivot_offset.x + t / 2.0f, pivot_offset.y + t / 2.0f);
	p.image->draw_rotated(centre, zin::util::Point<float>(p.corner.x + centre.x, p.corner.y + centre.y), angle, draw_flags);
	// Lifted before the status mark is drawn, so the water line doesn't cut the mark.
	if (clipped) {
		zin::gfx::unset_scissor();
	}

	const int index = party_index(this);
	const int status = party_status(index);
	if (status == 1) {
		zin::gfx::Image *mark = globals->poison_sprite ? globals->poison_sprite->get_current_image() : nullptr;
		if (mark) {
			zin::util::Point<int> top_left, bottom_right;
			sprite->get_bounds(top_left, bottom_right);
			// Centres the mark on the sprite's bounds rather than on the whole image: with the
			// corner at 100, bounds from 4 to 20 and a mark 8 wide, x is 100 + 4 + 8 - 4 = 108,
			// and the mark's middle is at 112.
			const int x = int(p.corner.x) + top_left.x + (bottom_right.x - top_left.x) / 2 - mark->size.w / 2;
			const int y = int(p.corner.y) + top_left.y + (bottom_right.y - top_left.y) / 2 - mark->size.h / 2;
			mark->draw(zin::util::Point<float>(float(x), float(y)), 0);
		}
	}
	else if (status != 0) {
		globals->draw_custom_status(this, status, p.corner);
	}
}

void Map_Entity::draw_shadow(zin::util::Point<float> where)
{
	if (!draws_shadow || in_water() || globals == nullptr || globals->shadow_image == nullptr ||
		globals->pixelate_shader == nullptr) {
		return;
	}
	const Placement p = place_image(where);
	if (p.image == nullptr) {
		return;
	}
	zin::gfx::Image *image = p.image;
	const int tile = zin::plinth::tile_size;
	const float t = float(tile);

	float ax, ay;
	if (auto_shadow_pos) {
		zin::util::Point<int> top_left, bottom_right;
		image->get_bounds(top_left, bottom_right);
		ax = float(bottom_right.x - top_left.x) * 0.5f + float(top_left.x);
		ay = float(bottom_right.y);
		// The bounds are those of the unmirrored image, so the anchor is mirrored too: bounds from
		// 2 to 12 in an image 16 wide give 7, which becomes 9.
		if (draw_flags & 1) {
			ax = float(image->size.w) - ax;
		}
	}
	else {
		// Without automatic placing the anchor is the middle of the image's first tile at its
		// bottom edge, moved by the shadow's own offset.
		ax = t * 0.5f + shadow_offset.x;
		ay = float(image->size.h) + shadow_offset.y;
	}
	const float x = ax + p.corner.x;
	float y = ay + p.corner.y;
	// Takes back the vertical offset that `place_image` put into the corner; the horizontal one
	// stays, so the shadow still follows sideways.
	if (sub_offset_from_shadow_pos) {
		y -= t * offset.y;
	}

	// Kept so that the shader in use before can be put back after the shadow is drawn.
	zin::gfx::Shader *previous = zin::plinth::current_shader;
	zin::gfx::Shader *pixelate = globals->pixelate_shader;
	zin::plinth::current_shader = pixelate;
	pixelate->use();
	// The projection is updated after each change of shader, here and when the previous one
	// returns.
	zin::gfx::update_projection();
	pixelate->set_int("draw_w", shadow_size.w);
	pixelate->set_int("draw_h", shadow_size.h);
	const SDL_Color black = zin::plinth::black;
	// Colour and alpha are scaled alike and truncated, so an alpha of 255 becomes 84.
	const SDL_Color tint{Uint8(float(black.r) * 0.333f), Uint8(float(black.g) * 0.333f), Uint8(float(black.b) * 0.333f),
		Uint8(float(black.a) * 0.333f)};
	zin::gfx::Image *shadow = globals->shadow_image;
	// Moves the shadow from the first tile's middle to the footprint's: with 16-pixel tiles, a
	// footprint 2 wide and a shadow 20 wide, an anchor at 8 gives 8 + 8 - 10 = 6, so the shadow
	// spans 6 to 26 around 16. Vertically it is centred on the anchor.
	const zin::util::Point<float> corner(x + float((size.w * tile - tile) / 2 - shadow_size.w / 2), y - float(shadow_size.h / 2));
	shadow->stretch_region_tinted(tint, zin::util::Point<float>(0.0f, 0.0f), shadow->size, corner, shadow_size, 0);
	zin::plinth::current_shader = previous;
	if (previous) {
		previous->use();
		zin::gfx::update_projection();
	}
}

} // namespace trestle
