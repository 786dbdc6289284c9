// The battle's move entry panel (see combo_drawer.h).
#include "rpg/fight/combo_drawer.h"

#include "rpg/screens/move_glyphs.h"
#include "rpg/screens/practice_rules.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/gui_drawing_hook_step.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "core/random.h"
#include "gfx/image.h"
#include "gfx/nine_patch.h"
#include "gfx/vertex_cache.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "widgets/colours.h"
#include "widgets/widget_config.h"

#include <cstdio>

namespace bramblet {

namespace {

// Draws the move entry panel, the targeting cursors and the check boxes from what the battle last
// handed over. The two `set` overloads store presses or a move name and push a deadline forward;
// `draw_fore` compares that deadline with the game clock, so the panel vanishes by itself once the
// feeding stops. Cursors and check boxes are drawn whether or not the panel is up. The layout
// helpers at the top hold no state and give the panel code its coordinates.
constexpr int text_to_cancel = 191;

std::string text(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

// A move's English name in the current language.
std::string shown_move(const std::string &english)
{
	const widgets::Config &look = widgets::config();
	return look.action_name ? look.action_name(english) : english;
}

SDL_Color shadow_colour()
{
	return make_translucent(zin::plinth::black, 0.25f);
}

} // namespace

// On 240 x 135 with a 9 pixel font the margin is 12, so the box is 216 x 39 with its top at 96 * 5
// / 6 = 80. The lines then start at 83, 95 and 107, and the last ends at 116, inside the box's
// bottom edge at 119.
Combo_Panel_Layout combo_panel_layout(zin::util::Size<int> screen, int font_h)
{
	Combo_Panel_Layout layout;
	const int w = screen.w - 2 * int(float(screen.w) * 0.05f);
	const int h = 3 * font_h + 12;
	layout.box = {(screen.w - w) / 2, ((screen.h - h) * 5) / 6, w, h};
	layout.prompt_y = layout.box.y + 3;
	layout.presses_y = layout.box.y + font_h + 6;
	layout.cancel_y = layout.presses_y + font_h + 3;
	return layout;
}

std::vector<int> glyph_row(const std::vector<int> &widths, int screen_w)
{
	return cell_positions(widths, screen_w);
}

std::string black_colour_code(const SDL_Color *palette, int entries)
{
	int index = 0;
	for (int i = 0; i < entries; i++) {
		if (palette[i].r == 0 && palette[i].g == 0 && palette[i].b == 0) {
			index = i;
			break;
		}
	}
	// Room for the bar, two digits and the terminator. The mask keeps the number to two digits;
	// entry 16 gives "|10".
	char code[4];
	std::snprintf(code, sizeof code, "|%02X", unsigned(index) & 0xFFu);
	return code;
}

int tip_bob(uint32_t now)
{
	return now % 1000 < 500 ? 1 : 0;
}

Battle_Combo_Drawer_Step::Battle_Combo_Drawer_Step(trestle::Task *task) : trestle::Step(task)
{
	next_caption();
}

void Battle_Combo_Drawer_Step::set(const std::vector<Combo_Event> &list)
{
	presses = list;
	// Arms the change of prompt again, so the next time the panel runs out a new one is picked.
	caption_renewed = false;
	display_end = trestle::Globals::get_ticks() + linger_ms;
}

void Battle_Combo_Drawer_Step::set(const std::string &move)
{
	if (get_combo_multi(move)) {
		display_end = 0;
		return;
	}
	const uint32_t now = trestle::Globals::get_ticks();
	move_name = move;
	name_end = now + linger_ms;
	display_end = now + linger_ms;
	caption_renewed = false;
}

// Draws again until the id differs from the current one, which needs at least two captions to end.
// `caption_id` starts at -1, so the first choice is open to the whole range.
void Battle_Combo_Drawer_Step::next_caption()
{
	int id;
	do {
		id = first_caption + zin::util::looks_rand(0, caption_count - 1);
	} while (id == caption_id);
	caption_id = id;
	caption = text(id);
}

bool Battle_Combo_Drawer_Step::is_shown() const
{
	return trestle::Globals::get_ticks() < display_end;
}

void Battle_Combo_Drawer_Step::draw_fore()
{
	// The lists below are emptied once drawn, so a pass that does not draw has to leave before
	// touching them.
	if (!draw_through_overlay(draw_count, *this, true)) {
		return;
	}
	const trestle::Globals *g = trestle::globals;
	zin::gfx::Sprite *cursor = g != nullptr ? g->cursor_sprite : nullptr;
	if (zin::gfx::Image *image = cursor != nullptr ? cursor->get_current_image() : nullptr) {
		for (const auto &[at, flags] : cursors) {
			image->draw(at, flags);
		}
	}
	// Emptied even when there was no cursor image, so old places cannot turn up in a later frame.
	cursors.clear();
	for (const auto &[at, sprite] : checkboxes) {
		if (zin::gfx::Image *image = sprite != nullptr ? sprite->get_current_image() : nullptr) {
			image->draw(at, 0);
		}
	}
	checkboxes.clear();

	const uint32_t now = trestle::Globals::get_ticks();
	if (now >= display_end) {
		// The prompt changes once per hiding, while the panel is out of sight, so the player does
		// not see it switch and the next entry opens with a different one.
		if (!caption_renewed) {
			caption_renewed = true;
			next_caption();
		}
		return;
	}
	draw_panel(now);
}

void Battle_Combo_Drawer_Step::draw_panel(uint32_t now)
{
	const Globals *g = game_globals();
	zin::gfx::Font *font = zin::plinth::font;
	zin::gfx::Font *bold = bold_font();
	if (g == nullptr || font == nullptr || bold == nullptr) {
		return;
	}
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const float middle = float(screen.w / 2);
	const int fh = font->get_height();
	const Combo_Panel_Layout layout = combo_panel_layout(screen, fh);

	if (g->gui_window != nullptr) {
		zin::gfx::draw_9patch_tinted(make_translucent(zin::plinth::white, 0.9f), g->gui_window,
			{float(layout.box.x), float(layout.box.y)}, {layout.box.w, layout.box.h});
	}
	// The fonts are shared, so the shadow is switched on for this panel and off again at its end.
	// The early return above comes before this, so it leaves no shadow switched on.
	bold->enable_shadow(shadow_colour(), zin::gfx::Font::DROP_SHADOW);
	font->enable_shadow(shadow_colour(), zin::gfx::Font::DROP_SHADOW);

	bold->draw(selected_colour(zin::plinth::palette[34], zin::plinth::white), caption, {middle, float(layout.prompt_y)},
		true, true);

	// New presses can move `display_end` past `name_end`. The name then gives way: one frame
	// clears it and leaves the row empty, and the next frame shows the presses.
	if (!move_name.empty()) {
		if (now < name_end) {
			bold->draw(zin::plinth::palette[5], shown_move(move_name), {middle, float(layout.presses_y)}, true, true);
		}
		else {
			move_name.clear();
		}
	}
	else {
		draw_presses(layout.presses_y);
		trestle::Globals::Instance *game = trestle::globals->instance;
		if (game != nullptr && !game->is_milestone_complete(milestone_first_target_tip)) {
			draw_tip(layout.presses_y, now);
		}
	}

	font->draw(zin::plinth::palette[36], cancel_label() + " " + text(text_to_cancel), {middle, float(layout.cancel_y)},
		true, true);
	bold->disable_shadow();
	font->disable_shadow();
}

void Battle_Combo_Drawer_Step::draw_presses(int y)
{
	zin::gfx::Font *bold = bold_font();
	std::vector<int> buttons;
	for (const Combo_Event &press : presses) {
		buttons.push_back(press.button);
	}
	const std::vector<int> xs = glyph_row(glyph_widths(buttons, bold), zin::plinth::screen_size.w);
	const SDL_Color colour = zin::plinth::palette[5];
	for (size_t i = 0; i < buttons.size(); i++) {
		const float x = float(xs[i]);
		// A direction has an image of its own; another button falls back to its bound name as
		// text, and one without a name leaves its slot blank. The colour code is not used here, so
		// the whole row has one colour.
		if (zin::gfx::Image *arrow = direction_glyph(buttons[i])) {
			draw_direction_glyph(arrow, x, float(y), colour, shadow_colour());
			continue;
		}
		std::string code, name;
		face_binding(buttons[i], code, name);
		if (!name.empty()) {
			bold->draw(colour, name, {x, float(y)}, true, false);
		}
	}
}

void Battle_Combo_Drawer_Step::draw_tip(int y, uint32_t now)
{
	const Globals *g = game_globals();
	zin::gfx::Font *font = zin::plinth::font;
	std::string code, name;
	face_binding(active_player == 0 ? COMBO_B_LEFT : COMBO_B_BOTTOM, code, name);
	// A name with a colour code would tint the rest of the tip as well, so black is switched back
	// on right after it.
	const std::string label = code.empty() ? name : code + name + black_colour_code(zin::plinth::palette, 256);
	const std::string tip = text(text_press) + " " + text(text_tip_before) + label + text(text_tip_after);

	const int fh = font->get_height();
	const int tw = font->get_text_width(tip);
	const int b = tip_bob(now);
	// The tip grows leftwards from a fixed right edge 20 pixels left of the middle. On a 240 wide
	// screen with a 60 wide text the box runs from 30 to 100, the text starts at 35 and the
	// triangle at 98; the bob shifts all three together.
	const int right = zin::plinth::screen_size.w / 2 - 20;
	if (g->tip_window != nullptr) {
		zin::gfx::draw_9patch(g->tip_window, {b + right - tw - 10, y - 2}, {tw + 10, fh + 3});
	}
	if (zin::gfx::Image *triangle = g->tip_triangle) {
		triangle->draw({float(b + zin::plinth::screen_size.w / 2 - 22), float(y + fh / 2 - triangle->size.h / 2 - 1)},
			zin::gfx::FLIP_H);
	}
	font->disable_shadow();
	font->draw(zin::plinth::black, tip, {float(b + right - tw - 5), float(y)}, true, false);
	// The cancel line is drawn after the tip with this same font and expects its shadow.
	font->enable_shadow(shadow_colour(), zin::gfx::Font::DROP_SHADOW);
}

} // namespace bramblet
