// The credits' pages, their timing and layout, and the step that shows them (see credits_step.h).
#include "rpg/scenes/credits_step.h"

#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "content/font.h"
#include "content/sprite.h"
#include "core/plinth_state.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/omnipresent.h"

#include <algorithm>
#include <cmath>

namespace bramblet {

namespace {

// Palette entries: the background and the first line of pages 0 to 2.
constexpr int background_colour = 38;
constexpr int role_colour = 27;
// The logo's width as the layout takes it, and the drop from its top to its line.
constexpr int logo_w = 32;
constexpr int logo_drop = 42;
// Each page's length in ms.
constexpr int page_ms[credits_pages] = {7250, 7250, 7250, 7250, 2500, 1000};

// Any other page number counts as westward, so credits_layout() rules out pages outside 0 to 3
// before it asks.
bool eastward(int page)
{
	return page == 0 || page == 2;
}

int width_of(const std::vector<int> &widths, size_t i)
{
	return i < widths.size() ? widths[i] : 0;
}

} // namespace

int credits_tick_ms(int logic_rate)
{
	// The inner max keeps the division off zero; the outer one matters because
	// credits_page_ticks() divides by this result.
	return std::max(1, 1000 / std::max(1, logic_rate));
}

int credits_page_ticks(int page, int logic_rate)
{
	if (page < 0 || page >= credits_pages) {
		return 0;
	}
	// Both divisions round down: at 60 ticks a second a tick counts as 16 ms, so 7250 ms gives 453
	// ticks, 2500 ms gives 156 and 1000 ms gives 62.
	return page_ms[page] / credits_tick_ms(logic_rate);
}

std::vector<int> credits_page_texts(int page)
{
	switch (page) {
	case 0:
		return {text_made_by, text_the_bramblet_team};
	case 1:
		return {text_music_and_sound, text_the_hedgerow_band};
	case 2:
		return {text_special_thanks, text_jellybean_goodest_boy, text_and_you_for_playing};
	case 3:
	case 4:
		return {text_the_end};
	default:
		return {};
	}
}

Credits_Layout credits_layout(int page, int ticks, int page_ticks, const std::vector<int> &widths,
	const Credits_Metrics &m)
{
	Credits_Layout out;
	const int W = m.screen_w;
	const int H = m.screen_h;
	const int t = m.tile;
	const int h = m.standard_h;
	const int b = m.bold_h;
	auto centred = [&](int w) { return float(W / 2 - w / 2); };
	// The logo and its line take the same heights here as on page 3, so they do not jump when that
	// page turns. With H = 135 and b = 8 the logo stands at y = 67 - 25 = 42 and the line at 84.
	if (page == 4) {
		out.logo = true;
		out.logo_at = {float(W / 2 - logo_w / 2), float(H / 2 - (b + logo_drop) / 2)};
		out.lines.push_back({centred(width_of(widths, 0)), out.logo_at.y + float(logo_drop)});
		return out;
	}
	if (page < 0 || page > 3) {
		return out;
	}

	// The walker.
	const float f = page_ticks > 0 ? float(ticks) / float(page_ticks) : 1.0f;
	// The way covers the screen and three tiles, so the walker starts and ends out of sight. A
	// page without ticks has f = 1 and is laid out as already finished.
	const float span = float(W + 3 * t);
	// With W = 240 and t = 16 the span is 288: halfway through a page x is 112 in either
	// direction, which centres a picture one tile wide.
	const float x = eastward(page) ? std::trunc(span * f - float(2 * t)) : float(W + t) - span * f;
	out.walker = true;
	out.walker_at = {x, float(H / 2 - t / 2)};

	// The block of lines: as wide as the widest, on page 3 at least the logo.
	const size_t count = credits_page_texts(page).size();
	int widest = 0;
	for (size_t i = 0; i < count; i++) {
		widest = std::max(widest, width_of(widths, i));
	}
	if (page == 3) {
		widest = std::max(logo_w, widest);
	}
	const int M = widest;

	// Rows.
	std::vector<float> rows;
	if (page == 0 || page == 1) {
		const int top = H / 2 - (h + b + 10) / 2;
		// The second row lies 10 pixels below the first line's foot. With H = 135 and both fonts 8
		// high, top is 67 - 13 = 54 and the rows are 54 and 72.
		rows = {float(top), float(top + h + 10)};
	}
	else if (page == 2) {
		const int top = H / 2 - (h + 2 * b + 15) / 2;
		rows = {float(top), float(top + h + 10), float(top + h + 10 + b + 5)};
	}
	else {
		const int logo_y = H / 2 - (b + logo_drop) / 2;
		out.logo = true;
		out.logo_at.y = float(logo_y);
		rows = {float(logo_y + logo_drop)};
	}

	// Columns: west of the walker on the eastward pages, east of him on the westward ones.
	for (size_t i = 0; i < count; i++) {
		const int w = width_of(widths, i);
		float column;
		if (eastward(page)) {
			// The block's right edge stays 32 pixels behind the walker's left edge, and each line
			// is centred within the block. For W = 240, M = 100, w = 60 and x = 112, left is -20
			// and the line stands at 0; min() stops it at 90 once x reaches 202.
			const float left = x - 32.0f - float(M);
			column = std::min(centred(w), left + float((M - w) / 2));
		}
		else {
			// This is the block's right edge, its left edge being the gap away from x. With the
			// sizes above on page 3, right is 244 and the line stands at 164, moving left until
			// max() holds it at 90.
			const float right = x + float(page == 1 ? 2 * t : 32) + float(M);
			column = std::max(centred(w), right - float((M - w) / 2) - float(w));
		}
		// The rows are indexed by the line number, so each page needs at least as many rows above
		// as credits_page_texts() returns ids: two, three or one.
		out.lines.push_back({column, rows[i]});
	}
	if (page == 3) {
		const float right = x + 32.0f + float(M);
		// The logo is centred in the same block as its line, so both slide in together. M is at
		// least logo_w here, which keeps the inset from going negative.
		out.logo_at.x = std::max(float(W / 2 - logo_w / 2), right - float(M / 2 - logo_w / 2) - float(logo_w));
	}
	return out;
}

Credits_Step::Credits_Step(trestle::Task *task) : trestle::Step(task) {}

void Credits_Step::start()
{
	if (trestle::globals != nullptr && trestle::globals->omnipresent_game != nullptr) {
		trestle::globals->omnipresent_game->end_fade();
	}
	if (zin::plinth::music != nullptr) {
		zin::plinth::music->stop();
	}
	Globals *g = game_globals();
	if (g != nullptr && g->credits_music != nullptr) {
		g->credits_music->play(float(zin::plinth::music_volume), false);
	}
	if (g != nullptr && g->jellybean != nullptr) {
		// Page 0 runs eastward, and draw_fore() only flips the animation at each page turn, so
		// this first direction sets all the later ones.
		g->jellybean->set_animation("walk_e");
	}
}

bool Credits_Step::run()
{
	const int last = credits_page_ticks(credits_pages - 1, zin::plinth::logic_rate);
	// The comparison with last - 1 makes the ending run count as a tick itself: with last = 62, 61
	// runs raise the counter to 61 and the 62nd ends the step.
	if (page == credits_pages - 1 && ticks >= last - 1) {
		done = true;
		ticks = last;
		send_done_signal();
		return false;
	}
	ticks++;
	return true;
}

void Credits_Step::draw_fore()
{
	const int page_ticks = credits_page_ticks(page, zin::plinth::logic_rate);
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	zin::gfx::draw_filled_rectangle(zin::plinth::palette[background_colour], {0.0f, 0.0f},
		{float(screen.w), float(screen.h)});

	Globals *g = game_globals();
	zin::gfx::Font *standard = zin::plinth::font;
	zin::gfx::Font *bold = bold_font();
	// Page 5 is left as plain background. A missing font skips the drawing too, but not the page
	// turn below, so the credits still reach their end.
	if (page <= 4 && standard != nullptr && bold != nullptr) {
		const std::vector<int> ids = credits_page_texts(page);
		std::vector<std::string> texts;
		std::vector<int> widths;
		for (size_t i = 0; i < ids.size(); i++) {
			texts.push_back(trestle::globals != nullptr ? trestle::globals->translate(ids[i]) : "");
			// The first line of pages 0 to 2 is in the standard font, every other in the bold one.
			zin::gfx::Font *font = i == 0 && page <= 2 ? standard : bold;
			widths.push_back(font->get_text_width(texts.back(), true, true));
		}
		const Credits_Metrics metrics{screen.w, screen.h, zin::plinth::tile_size, standard->get_height(),
			bold->get_height()};
		const Credits_Layout layout = credits_layout(page, ticks, page_ticks, widths, metrics);
		if (layout.walker && g != nullptr && g->jellybean != nullptr) {
			if (zin::gfx::Image *image = g->jellybean->get_current_image()) {
				image->draw(layout.walker_at, 0);
			}
		}
		if (layout.logo && g != nullptr && g->logo != nullptr) {
			g->logo->draw(layout.logo_at, 0);
		}
		for (size_t i = 0; i < texts.size() && i < layout.lines.size(); i++) {
			// This must pick the same font as the measuring loop above, or the widths given to the
			// layout would not fit the drawn text.
			const bool role = i == 0 && page <= 2;
			(role ? standard : bold)
				->draw(role ? zin::plinth::palette[role_colour] : zin::plinth::white, texts[i], layout.lines[i], true,
					false, true, false);
		}
	}

	// Turning after the drawing lets the page be seen at its full tick count first. run() never
	// changes the page, so the credits advance only while this step is drawn.
	if (ticks >= page_ticks && page < credits_pages - 1) {
		page++;
		ticks = 0;
		if (g != nullptr && g->jellybean != nullptr) {
			g->jellybean->set_animation(g->jellybean->get_animation() == "walk_w" ? "walk_e" : "walk_w");
		}
	}
}

} // namespace bramblet
