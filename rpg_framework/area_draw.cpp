// An area's drawing: the depth order of its entities and the layer passes of layer_plan.h carried
// out on the tile map, the ripples, the entities and the hooks (see area.h).
#include "rpg_framework/area.h"

#include "content/sprite.h"
#include "content/tilemap.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/layer_plan.h"
#include "rpg_framework/map_entity.h"

#include <algorithm>

namespace trestle {

namespace {

// The party index of `entity`, or -1.
int index_in(const std::vector<Map_Entity *> &party, const Map_Entity *entity)
{
	auto found = std::find(party.begin(), party.end(), entity);
	return found == party.end() ? -1 : int(found - party.begin());
}

} // namespace

// Sorts by the height on the map where an entity stands, tile row plus offset, so whoever is lower
// on the screen is drawn later and covers those behind. An entity on row 5 with a y offset of
// -0.25 counts as 4.75 and comes before one standing still on row 5.
bool entity_y_compare(const Map_Entity *entity_a, const Map_Entity *entity_b)
{
	const zin::util::Point<int> pa = entity_a->get_position(), pb = entity_b->get_position();
	const zin::util::Point<float> oa = entity_a->get_offset(), ob = entity_b->get_offset();
	if (pa == pb && oa == ob && globals && globals->area_game) {
		const std::vector<Map_Entity *> party = globals->area_game->get_players();
		const int ia = index_in(party, entity_a), ib = index_in(party, entity_b);
		if (ia >= 0 && ib >= 0) {
			// Party members on exactly the same spot sort by falling index: the lead, index 0,
			// comes last and is drawn on top of the followers.
			return ib < ia;
		}
	}
	return float(pa.y) + oa.y < float(pb.y) + ob.y;
}

void Area::draw(Layer_Spec spec)
{
	Map_Entity *lead = globals && globals->area_game ? globals->area_game->get_player(0) : nullptr;
	if (lead == nullptr) {
		draw(get_centred_offset(zin::util::Point<int>(0, 0), zin::util::Point<float>(0.0f, 0.0f), true), spec);
		return;
	}
	draw(get_centred_offset(lead), spec);
}

zin::util::Point<float> Area::get_centred_offset(const Map_Entity *entity)
{
	// The middle of the entity's footprint.
	zin::util::Point<int> tile = entity->get_position();
	zin::util::Point<float> offset = entity->get_offset();
	const zin::util::Size<int> size = entity->get_size();
	// The entity's tile is the bottom left of its footprint, which reaches right and up from
	// there. A footprint 2 wide and 3 high on tile (4, 7) has its middle at (5.0, 6.5).
	add_tiles(tile, offset, zin::util::Point<float>(float(size.w) / 2.0f, 1.0f - float(size.h) / 2.0f));
	return get_centred_offset(tile, offset, true);
}

void Area::draw(zin::util::Point<float> offset, Layer_Spec spec)
{
	// Stable: entities of equal depth keep the order of the last frame.
	entities.sort(entity_y_compare);

	std::vector<int> entity_layers;
	for (Map_Entity *entity : entities) {
		entity_layers.push_back(entity->get_layer());
	}
	// Without hooks both lists stay empty. The hook steps below call `hooks` without testing it,
	// so they depend on the plan making such steps just for layers listed here.
	const std::vector<int> pre = hooks ? hooks->get_pre_draw_layers() : std::vector<int>();
	const std::vector<int> post = hooks ? hooks->get_post_draw_layers() : std::vector<int>();
	const int num_layers = tilemap ? tilemap->get_num_layers() : 0;

	for (const Layer_Draw_Step &step : plan_layer_draw(num_layers, spec, entity_layers, pre, post)) {
		const int layer = step.first;
		switch (step.kind) {
		case Layer_Draw_Step::TILES:
			if (tilemap) {
				tilemap->draw(step.first, step.last, offset, true);
			}
			break;
		case Layer_Draw_Step::TILE_LAYER:
			if (tilemap) {
				tilemap->draw(layer, offset, true);
			}
			break;
		case Layer_Draw_Step::PRE_DRAW:
			hooks->pre_draw(layer, offset);
			break;
		case Layer_Draw_Step::RIPPLES:
			draw_water_ripples(offset);
			break;
		case Layer_Draw_Step::SHADOWS:
			for (Map_Entity *entity : entities) {
				const int shadow_layer = entity->get_shadow_layer();
				// A negative shadow layer means the entity's own. On layer 2, a shadow layer of -1
				// puts the shadow in the pass of layer 2, a shadow layer of 1 in the pass of layer
				// 1.
				if (shadow_layer == layer || (shadow_layer < 0 && entity->get_layer() == layer)) {
					entity->draw_shadow(offset);
				}
			}
			break;
		case Layer_Draw_Step::ENTITIES:
			for (Map_Entity *entity : entities) {
				if (entity->get_layer() == layer) {
					entity->draw(offset);
				}
			}
			break;
		case Layer_Draw_Step::POST_DRAW:
			hooks->post_draw(layer, offset);
			break;
		}
	}

	// Drawn after the last layer and in screen coordinates, so it tints the whole picture wherever
	// the map is scrolled.
	if (overlay_colour.a != 0) {
		zin::gfx::draw_filled_rectangle(overlay_colour, zin::util::Point<float>(0.0f, 0.0f),
			zin::util::Size<float>(float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)));
	}
}

void Area::draw_water_ripples(zin::util::Point<float> offset)
{
	const int t = zin::plinth::tile_size;
	for (const Water_Ripple &ripple : water_ripples) {
		if (zin::gfx::Image *image = ripple.sprite->get_current_image()) {
			// A quarter of a tile below the tile's top edge: with tiles of 16 pixels and no
			// offset, a ripple on tile (3, 2) is drawn at (48, 36).
			image->draw(zin::util::Point<float>(float(t * ripple.tile.x) + offset.x, float(t * ripple.tile.y) + offset.y + float(t / 4)), 0);
		}
	}
}

} // namespace trestle
