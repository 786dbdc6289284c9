// How a move's presses are shown, shared by the move practice page and the battle's move entry
// panel: the arrow picture of a direction, the label of a face button (the touch pad's button,
// the controller's bound button, or the keyboard's bound key), the label of the cancel binding,
// the widths of a row of presses and the drawing of one arrow with its shadow. Main thread only.
#pragma once

#include "rpg/battle/move_table.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace zin::gfx {
class Font;
class Image;
} // namespace zin::gfx

namespace bramblet {

// The arrow picture of a direction button (1 up, 2 right, 3 down, 4 left) from the global object;
// null for any other button or without the game's global object.
zin::gfx::Image *direction_glyph(int button);

// The colour code and name of what presses face button `button` (5 to 8): with the on-screen pad
// its button, else with a controller connected the bound controller button (`joy_b1` to
// `joy_b4`), else the bound key (`key_b1` to `key_b4`, no colour code). Both empty for any other
// button.
void face_binding(int button, std::string &code, std::string &name);

// What cancels: the colour code and name of the controller's cancel button while one is connected,
// else the cancel key's name while the system has a keyboard, else text 368.
std::string cancel_label();

// The slot widths of a row of presses: 8 for a direction, the width of the face button's label
// (name only) in `font` for a face button, 0 for anything else.
std::vector<int> glyph_widths(const std::vector<int> &buttons, zin::gfx::Font *font);

// A direction's arrow centred in its 8-pixel slot at `slot_x`, top at `y`: three times in
// `shadow` one pixel right, right and down, and down, then in `colour`; one batch.
void draw_direction_glyph(zin::gfx::Image *arrow, float slot_x, float y, SDL_Color colour, SDL_Color shadow);

} // namespace bramblet
