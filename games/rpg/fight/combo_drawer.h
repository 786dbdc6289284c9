// `Battle_Combo_Drawer_Step`, the battle's move entry panel: while a party member enters a move as
// a timed button sequence, a window in the lower part of the screen shows a prompt, the presses
// so far as a row of glyphs (or, once a move is recognised, its name), the first-move tip until
// the player has confirmed a move's target once, and how to cancel. The same step draws the
// targeting cursors and the multi-target check boxes whose places the battle works out. It is fed
// every frame by the battle and keeps only what it draws; it decides nothing about the battle.
// Everything it draws lies above the whole frame (through the overlay's last hook).
//
// The battle makes one in a scene of its own at construction and keeps it for its life. Times are
// game-clock milliseconds; positions logical pixels. The panel's geometry is plain functions
// beside the step. Main thread only.
#pragma once

#include "rpg/battle/move_table.h"

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zin::gfx {
class Sprite;
}

namespace bramblet {

// The panel and its three lines for a screen `screen` big and a standard font `font_h` high: the
// window 5 % in from each side (216 x (3 fh + 12) on 240 x 135), centred across, its top at five
// sixths of the room left below it; the prompt 3 pixels below its top, the presses (or move
// name) `font_h` + 6, the cancel line `font_h` + 3 below those.
struct Combo_Panel_Layout {
	zin::util::Rectangle<int> box;
	int prompt_y = 0, presses_y = 0, cancel_y = 0;
};
Combo_Panel_Layout combo_panel_layout(zin::util::Size<int> screen, int font_h);

// The x of each press's slot in the glyph row: the slots (`widths`) 5 pixels apart, the row
// centred on the screen's middle (W/2 - width/2, halves truncated).
std::vector<int> glyph_row(const std::vector<int> &widths, int screen_w);

// The code that switches text back to black: a vertical bar and the two upper-case hexadecimal
// digits of the first palette entry whose red, green and blue are 0 (entry 0 when there is none).
std::string black_colour_code(const SDL_Color *palette, int entries);

// The first-move tip's bob: 1 pixel during the first half of each second, else 0.
int tip_bob(uint32_t now);

// The prompt's text ids.
constexpr int first_caption = 186;
constexpr int caption_count = 5;

class Battle_Combo_Drawer_Step : public trestle::Step {
public:
	// How long the panel stays up after the battle last fed it, and how long a move name shows.
	static constexpr uint32_t linger_ms = 250;

	// Hidden, with nothing to draw, and the first prompt chosen.
	explicit Battle_Combo_Drawer_Step(trestle::Task *task);

	// The presses so far (only their buttons are shown); shows the panel until 250 ms from now.
	void set(const std::vector<Combo_Event> &presses);
	// A recognised move (its English name): hides the panel for a move of several targets (the
	// check boxes take over), else shows the name instead of the presses for 250 ms.
	void set(const std::string &move);
	// Hides the panel now.
	void end_now() { display_end = 0; }
	// A new prompt, never the one shown last.
	void next_caption();
	// The cursors (point, flip flags) and check boxes (point, sprite, not owned) of this frame
	// only: each list is drawn once and emptied.
	void set_cursors(std::vector<std::pair<zin::util::Point<float>, int>> list) { cursors = std::move(list); }
	void set_multi_checkboxes(std::vector<std::pair<zin::util::Point<float>, zin::gfx::Sprite *>> list)
	{
		checkboxes = std::move(list);
	}
	// The party slot entering the move: its first-move tip names Punch for slot 0, else Kick.
	void set_active_player(int slot) { active_player = slot; }

	// Registers with the overlay's last hook on the battle's own front pass and draws on the
	// overlay's: the cursors, the check boxes, then the panel while it is shown.
	void draw_fore() override;

	bool is_shown() const;
	int get_caption_id() const { return caption_id; }
	const std::string &get_caption() const { return caption; }
	const std::string &get_move_name() const { return move_name; }

private:
	void draw_panel(uint32_t now);
	void draw_presses(int y);
	void draw_tip(int y, uint32_t now);

	uint32_t display_end = 0;
	uint32_t name_end = 0;
	std::vector<Combo_Event> presses;
	std::string move_name;
	int draw_count = 0;
	std::vector<std::pair<zin::util::Point<float>, int>> cursors;
	std::vector<std::pair<zin::util::Point<float>, zin::gfx::Sprite *>> checkboxes;
	std::string caption;
	int caption_id = -1;
	bool caption_renewed = false;
	int active_player = 0;
};

} // namespace bramblet
