// The move practice page's drawing: the page, and while practising the overlay over it, rebuilt
// from the page's state every frame: the dimmed screen, a small window with the practised move's
// presses (hopping one after another at the start of every three seconds, lit once entered) or the
// name of the last recognised move fading out, the member's sprite, and the line naming the
// binding that ends practice.
#include "rpg/screens/practice_menu.h"

#include "rpg/screens/move_glyphs.h"
#include "rpg/screens/practice_rules.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "content/sprite.h"
#include "gfx/image.h"
#include "gfx/nine_patch.h"
#include "gfx/primitives.h"
#include "gui/input.h"
#include "plinth/plinth.h"
#include "rpg_framework/onscreen_controller.h"
#include "widgets/colours.h"
#include "widgets/quantity_list.h"

#include <cstdint>

namespace bramblet {

namespace {

// Drawing runs from the page itself to `draw_overlay`, which checks what the overlay needs, places
// the window and then picks one of two contents. A single sequence goes to `draw_sequence`;
// several mean free practice, where the last recognised name is shown instead. Both branches yield
// `bottom`, the line on which the member's sprite stands and below which the hint is written. The
// practice state is read here and left unchanged.
constexpr int text_to_stop = 163;

} // namespace

void Practice_Menu_GUI::draw()
{
	Multiplayer_Menu_GUI::draw();
	if (practicing) {
		draw_overlay();
	}
}

// Takes `sequences.front()`, so the list must not be empty; `draw_overlay` returns early when it
// is.
void Practice_Menu_GUI::draw_sequence(int row_y, uint32_t now)
{
	zin::gfx::Font *bold = bold_font();
	const std::vector<Combo_Event> &sequence = sequences.front();
	const int n = int(sequence.size());

	// `codes` and `names` are sized beforehand because `face_binding` fills them by index, in step
	// with `buttons`.
	std::vector<int> buttons;
	std::vector<std::string> codes(static_cast<size_t>(n)), names(static_cast<size_t>(n));
	for (int i = 0; i < n; i++) {
		buttons.push_back(sequence[size_t(i)].button);
		face_binding(buttons.back(), codes[size_t(i)], names[size_t(i)]);
	}
	const std::vector<int> widths = glyph_widths(buttons, bold);
	const std::vector<int> xs = cell_positions(widths, zin::plinth::screen_size.w);
	const int ok = detector != nullptr ? detector->num_ok() : 0;
	const SDL_Color shadow = make_translucent(zin::plinth::black, 0.25f);
	for (int i = 0; i < n; i++) {
		const int button = sequence[size_t(i)].button;
		const float lift = hop_lift(i, n, now - start_time);
		// Cells light from the left: with two correct presses of four, cells 0 and 1 are lit.
		// After a success the whole row stays lit until `success_until`, whatever the detector
		// counts by then.
		const bool lit = i < ok || now < success_until;
		const SDL_Color colour = lit ? zin::plinth::palette[5] : zin::plinth::white;
		const float x = float(xs[size_t(i)]);
		// A press with neither an arrow nor a binding name draws nothing, but its width still
		// keeps its place in the row.
		if (zin::gfx::Image *arrow = direction_glyph(button)) {
			draw_direction_glyph(arrow, x, float(row_y) - lift, colour, shadow);
		}
		else if (!names[size_t(i)].empty()) {
			const std::string text = (lit ? std::string() : codes[size_t(i)]) + names[size_t(i)];
			bold->draw(colour, text, {x, float(row_y - 2) - lift}, true, false, true);
		}
	}
}

void Practice_Menu_GUI::draw_overlay()
{
	const Globals *g = game_globals();
	zin::gfx::Font *bold = bold_font();
	zin::gfx::Font *font = zin::plinth::font;
	// Every early return lies above `enable_shadow`, so the shadow switched on below is always
	// switched off at the end.
	if (g == nullptr || bold == nullptr || font == nullptr || sequences.empty()) {
		return;
	}
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const int tile = zin::plinth::tile_size;
	const int h = bold->get_height();
	const uint32_t now = trestle::Globals::get_ticks();
	const bool single = sequences.size() == 1;

	zin::gfx::draw_filled_rectangle(make_translucent(zin::plinth::black, 0.75f), {0.0f, 0.0f},
		{float(screen.w), float(screen.h)});
	bold->enable_shadow(make_translucent(zin::plinth::black, 0.25f), zin::gfx::Font::DROP_SHADOW);

	const zin::util::Rectangle<int> box = practice_window_box(single, h, tile, screen);
	if (g->gui_window != nullptr) {
		zin::gfx::draw_9patch(g->gui_window, {box.x, box.y}, {box.w, box.h});
	}

	// With a font 10 high and tiles of 16, `bottom` lies 10 + 10 + 24 = 44 pixels below the text
	// row in both branches.
	int bottom;
	if (single) {
		const int row_y = int(float(box.y) + 11.0f);
		draw_sequence(row_y, now);
		bottom = int(float(h) + 10.0f + float(tile) * 1.5f + float(row_y));
	}
	else {
		const int line_y = box.y + 6;
		// Signed 64-bit times let `until - 1000` go below zero; in `uint32_t` it would wrap for a
		// small `success_until`.
		const int64_t t = int64_t(now);
		const int64_t until = int64_t(success_until);
		if (result != -1 && until - 1000 <= t && t < until + 1000) {
			// The name shows for 2000 ms around `success_until`: solid for the first half, then
			// fading evenly. At 500 ms past it, `p` is 1500 / 2000 = 0.75 and `alpha` is 0.5.
			const float p = float(t - (until - 1000)) / 2000.0f;
			const float alpha = p < 0.5f ? 1.0f : 1.0f - (p - 0.5f) * 2.0f;
			// The list's last row is free practice, not a move, so a result from that index on is
			// the hidden sequence. With four moves the list has five rows: results 0 to 3 name
			// moves and 4 shows `konami_text`.
			const std::string text = result < list->get_size() - 1 ? list->get_item(result) : konami_text;
			bold->draw(make_translucent(zin::plinth::palette[5], alpha), text, {float(screen.w / 2), float(line_y)}, true, true);
		}
		bottom = int(float(h) + 10.0f + float(tile) * 1.5f + float(line_y));
	}

	if (zin::gfx::Sprite *sprite = member_sprite()) {
		if (zin::gfx::Image *image = sprite->get_current_image()) {
			// The image is centred 78 - `tile` pixels right of the screen's middle with its lower
			// edge on `bottom`, so images of different sizes stand on the same line.
			draw_portrait(image, {float(screen.w / 2 + 78 - tile - image->size.w / 2), float(bottom - image->size.h)});
		}
	}

	const std::string hint = translate(text_press) + " " + cancel_label() + " " + translate(text_to_stop);
	font->draw(zin::plinth::palette[36], hint, {float(screen.w / 2), float(bottom + 10)}, true, true);
	bold->disable_shadow();
}

} // namespace bramblet
