// Drawing Glimmerfall's arena: the star field streaking as the view moves, the walls with their
// gates, the crystals in their ring barriers, impacts and bullets, pickups, enemies, the ship,
// and the line at the top with the crystals' health and the score. The numbers come from
// arena/view.h; this file puts them on the screen through the engine's primitives, images and
// font. Shapes of one kind share one batch, and the pieces of consecutive square enemies are drawn
// from the one square texture in one batch (enemies keep their list order), so a busy wave costs
// tens of draw calls, not thousands.
// Nothing here changes the arena except that expired impacts are dropped.
#pragma once

#include "shooter/shooter.h"

#include "core/geometry.h"

#include <SDL2/SDL.h>

namespace glimmerfall {

// One crystal hexagon with a corner at `angle`: the lost segments red, the rest from cyan to
// white, all faded by `alpha`; one batch of its own.
void draw_crystal(zin::util::Point<float> centre, float radius, float angle, int segments, float alpha);

// The whole arena frame for the running game (nothing without one), in window pixels.
void draw_arena(Shooter &shooter);

} // namespace glimmerfall
