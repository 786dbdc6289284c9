// The order in which an area draws itself, as plain data: which tile layers go in one call, and
// where between them the hooks' drawing, the water ripples, the shadows and the entities come.
//
// A stop is a layer at which something other than tiles is drawn: the layer of any entity and
// every pre-draw and post-draw layer of the hooks. At each stop, in ascending order: the tiles up
// to it (a pre-draw layer gets the hooks' pre-draw just before its own tiles), the ripples when it
// is the middle layer, the shadows and then the entities of that layer when entities stand on it,
// then the hooks' post-draw. Layers between stops are drawn in one call. The lower half covers the
// layers up to the middle layer, the upper half those above it; both halves of two areas side by
// side keep the layers above the entities of either on top at the seam of a scroll.
#pragma once

#include <vector>

namespace trestle {

struct Layer_Draw_Step {
	enum Kind {
		TILES,      // layers `first` to `last` in one call
		TILE_LAYER, // layer `first` alone
		PRE_DRAW,   // the hooks' pre-draw of layer `first`
		RIPPLES,    // every water ripple
		SHADOWS,    // the shadows that fall on layer `first`
		ENTITIES,   // the entities of layer `first`, in list order
		POST_DRAW,  // the hooks' post-draw of layer `first`
	};
	Kind kind;
	int first;
	int last;
	bool operator==(const Layer_Draw_Step &) const = default;
};

// (num_layers - 1) / 2 in integer division: 0 for 1 or 2 layers, 1 for 3 or 4, 2 for 5 or 6.
int middle_layer(int num_layers);

// The steps that draw `num_layers` tile layers for a pass (0 all layers, 1 the lower half, 2 the
// upper half). Negative layers are never stops; empty tile ranges are left out. Without a stop in
// the pass its layers are drawn in one call, followed by the ripples unless it is the upper half.
std::vector<Layer_Draw_Step> plan_layer_draw(int num_layers, int spec, const std::vector<int> &entity_layers,
	const std::vector<int> &pre_draw_layers, const std::vector<int> &post_draw_layers);

} // namespace trestle
