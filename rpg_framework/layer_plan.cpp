// The drawing order of an area's layers (see layer_plan.h).
#include "rpg_framework/layer_plan.h"

#include <algorithm>

namespace trestle {

namespace {

// Turns the layers of entities and hooks into a list of drawing steps. The layers that fall in the
// pass become sorted stops, and a cursor holds the first tile layer not yet planned. Each stop
// plans the tiles up to itself, then what stands on it, and the layers left after the last stop
// close the list.
bool has(const std::vector<int> &layers, int layer)
{
	return std::find(layers.begin(), layers.end(), layer) != layers.end();
}

void add_tiles(std::vector<Layer_Draw_Step> &steps, int first, int last)
{
	if (first <= last) {
		steps.push_back({Layer_Draw_Step::TILES, first, last});
	}
}

} // namespace

int middle_layer(int num_layers)
{
	return (num_layers - 1) / 2;
}

std::vector<Layer_Draw_Step> plan_layer_draw(int num_layers, int spec, const std::vector<int> &entity_layers,
	const std::vector<int> &pre_draw_layers, const std::vector<int> &post_draw_layers)
{
	const int m = middle_layer(num_layers);
	// One past the last layer of the pass. With 5 layers the middle is 2: the lower half covers 0
	// to 2, the upper 3 to 4.
	const int end = spec == 1 ? m + 1 : num_layers;
	int next = spec == 2 ? m + 1 : 0;

	std::vector<int> stops;
	for (const std::vector<int> *layers : {&entity_layers, &pre_draw_layers, &post_draw_layers}) {
		for (int layer : *layers) {
			const bool in_pass = spec == 1 ? layer >= 0 && layer <= m : spec == 2 ? layer > m : layer >= 0;
			if (in_pass) {
				stops.push_back(layer);
			}
		}
	}
	// Sorting must come first, as unique drops only neighbouring duplicates; a repeated stop would
	// draw its entities twice.
	std::sort(stops.begin(), stops.end());
	stops.erase(std::unique(stops.begin(), stops.end()), stops.end());

	std::vector<Layer_Draw_Step> steps;
	if (stops.empty()) {
		add_tiles(steps, next, end - 1);
		if (spec != 2) {
			steps.push_back({Layer_Draw_Step::RIPPLES, m, m});
		}
		return steps;
	}
	for (int stop : stops) {
		if (has(pre_draw_layers, stop)) {
			// A pre-draw at 3 right after a stop at 2 gives the empty range 3 to 2, which
			// add_tiles drops.
			add_tiles(steps, next, stop - 1);
			steps.push_back({Layer_Draw_Step::PRE_DRAW, stop, stop});
			steps.push_back({Layer_Draw_Step::TILE_LAYER, stop, stop});
		}
		else {
			add_tiles(steps, next, stop);
		}
		next = stop + 1;
		if (stop == m) {
			steps.push_back({Layer_Draw_Step::RIPPLES, m, m});
		}
		if (has(entity_layers, stop)) {
			steps.push_back({Layer_Draw_Step::SHADOWS, stop, stop});
			steps.push_back({Layer_Draw_Step::ENTITIES, stop, stop});
		}
		if (has(post_draw_layers, stop)) {
			steps.push_back({Layer_Draw_Step::POST_DRAW, stop, stop});
		}
	}
	add_tiles(steps, stops.back() + 1, end - 1);
	return steps;
}

} // namespace trestle
