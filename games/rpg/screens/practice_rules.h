// The rules of the move practice page that need no window: the hidden extra sequence, the
// animation and sound key of a practised move, the throttle of the error sound, which input
// situation the page watches, and the overlay's geometry (the hopping of the sequence's cells,
// their widths and places, the window's box).
#pragma once

#include "rpg/battle/battle_numbers.h"
#include "rpg/battle/move_table.h"

#include "core/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bramblet {

// The hidden sequence free practice also recognises: up, up, down, down, left, right, left,
// right, then the right and the bottom face buttons, each held 0 to 1000 ms.
std::vector<Combo_Event> hidden_sequence();
// What a recognised move's name turns into for its animation ("attack_" + it), its sound and its
// shake: lower case, the first apostrophe dropped, spaces as underscores.
std::string practice_move_key(const std::string &name);
// The animation of a recognised sequence: "attack_" + the key for a named move, "mouth_open" for
// the hidden sequence (an empty name).
std::string practice_animation(const std::string &name);
// Whether a wrong press may play the error sound again is the battle's rule, `error_sound_due`
// (rpg/battle/battle_numbers.h).
// The situation the page watches while practising: neither a controller nor a keyboard.
inline bool touch_only_input(bool controller_connected, bool has_keyboard)
{
	return !controller_connected && !has_keyboard;
}

// The length of one hop cycle, the part of it in which the cells hop, and one cell's hop.
constexpr uint32_t hop_cycle_ms = 3000;
constexpr uint32_t hop_ms = 666;
// When in each cycle cell `i` of `n` starts hopping: the cells follow a quarter sine from 0 ms
// (the first) to 333 ms (the last); a lone cell starts at 0.
int hop_start(int i, int n);
// How far cell `i` of `n` is lifted, in pixels, `elapsed` ms after practice began: up to 5
// pixels along half a sine during its hop, else 0.
float hop_lift(int i, int n, uint32_t elapsed);

// The face button whose binding cell `button` (5 to 8) shows, as b1 to b4 numbered 0 to 3: the
// bottom button is b1, the right b2, the left b3, the top b4. -1 for any other button.
int face_binding_index(int button);

// The x of each cell of a sequence drawn centred on a screen `screen_w` wide, 5 pixels apart.
std::vector<int> cell_positions(const std::vector<int> &widths, int screen_w);

// The overlay's window for a bold font `font_h` high: taller for a single move's sequence row.
zin::util::Rectangle<int> practice_window_box(bool single, int font_h, int tile_size, zin::util::Size<int> screen);

} // namespace bramblet
