// The pause menu's framed window (see menu_window.h).
#include "rpg/screens/menu_window.h"

#include "rpg/shell/globals.h"

#include "gfx/draw_state.h"
#include "gfx/nine_patch.h"
#include "gfx/vertex_cache.h"
#include "plinth/plinth.h"

#include <algorithm>

namespace bramblet {

namespace {

Uint8 mix_channel(Uint8 top, Uint8 bottom, float t)
{
	// The difference is taken in signed ints so that a darker `bottom` works: 200 toward 100 at t
	// = 0.5 gives 150.
	return Uint8(int(float(top) + float(int(bottom) - int(top)) * t));
}

// The numbers of the random table as fractions of its largest value.
float table_fraction(const std::vector<int> &table, int table_max, int i)
{
	if (table.empty() || table_max <= 0) {
		return 0.0f;
	}
	// The index wraps around, so a table shorter than the band needs is reused from its start.
	return float(table[size_t(i) % table.size()]) / float(table_max);
}

} // namespace

int menu_window_rows(int h, int screen_h)
{
	// On a screen 240 high the full size is reached at 180; a window of 90 gives r = 0.5 and
	// int(6.5) = 6 rows.
	const float r = std::min(float(h) / (float(screen_h) * 0.75f), 1.0f);
	return int(r * 3.0f + 5.0f);
}

int menu_window_band_height(int n)
{
	int height = 0;
	for (int k = 2; k <= n; k++) {
		height += k;
	}
	return height;
}

void menu_window_band(int x, int y, int w, int h, int screen_h, const std::vector<int> &table, int table_max,
	SDL_Color top, SDL_Color bottom, std::vector<Menu_Square> &squares)
{
	squares.clear();
	const int n = menu_window_rows(h, screen_h);
	if (n < 2) {
		return;
	}
	int i = 0;
	for (int k = 2; k <= n; k++) {
		// Row k lies below every row of larger squares.
		const int row_y = y + menu_window_band_height(n) - menu_window_band_height(k);
		const int q = (w - 4) / k;
		// Larger squares are packed more densely. With w = 204 and n = 8, k = 8 gives q = 25, s =
		// 64 and 100 squares, while k = 2 gives q = 100, s = 4 and 25.
		const int s = (8 * k / n) * (8 * k / n);
		const int count = int(float(q) * float(s) * 0.0625f);
		// Zero for the largest row, which thus has exactly the `top` colour; for k = 2 of 8 it is
		// 0.75, so `bottom` is approached but not reached.
		const float t = 1.0f - float(k) / float(n);
		const SDL_Color colour{mix_channel(top.r, bottom.r, t), mix_channel(top.g, bottom.g, t),
			mix_channel(top.b, bottom.b, t), top.a};
		// `i` runs on across rows, two numbers per square, so a row does not restart the table.
		for (int c = 0; c < count; c++, i += 2) {
			const float u = table_fraction(table, table_max, i);
			const float v = table_fraction(table, table_max, i + 1);
			// The random point is the square's centre, so squares may overhang the frame's inside;
			// the scissor in `draw_win` cuts them off.
			squares.push_back({x + 2 + int(v * float(w - 4 + k)) - k / 2, row_y + 2 + int(u * float(k)) - k / 2, k,
				colour});
		}
	}
}

void draw_win(int x, int y, int w, int h)
{
	const Globals *g = game_globals();
	if (g == nullptr || g->menu_window == nullptr) {
		return;
	}
	// Kept from call to call: the windows are drawn every frame, and their storage only grows.
	static std::vector<Menu_Square> squares;
	static std::vector<float> vert_vec;

	zin::gfx::draw_9patch(g->menu_window, {x, y}, {w, h});
	zin::gfx::set_scissor(x + 2, y + 2, w - 4, h - 4);

	menu_window_band(x, y, w, h, zin::plinth::screen_size.h, g->random_table, g->random_table_max,
		zin::plinth::palette[25], zin::plinth::palette[24], squares);
	vert_vec.clear();
	for (const Menu_Square &sq : squares) {
		const float x0 = float(sq.x), y0 = float(sq.y);
		const float x1 = x0 + float(sq.side), y1 = y0 + float(sq.side);
		const float r = float(sq.colour.r) / 255.0f, gr = float(sq.colour.g) / 255.0f,
					b = float(sq.colour.b) / 255.0f, a = float(sq.colour.a) / 255.0f;
		const float corners[6][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x1, y1}, {x0, y1}};
		for (const auto &p : corners) {
			vert_vec.insert(vert_vec.end(), {p[0], p[1], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, r, gr, b, a});
		}
	}
	zin::gfx::Vertex_Cache *cache = zin::gfx::Vertex_Cache::instance();
	cache->start(false);
	// The count is in triangles, two for each square, matching the six corners pushed above.
	cache->cache_3d_immediate(vert_vec.data(), int(squares.size()) * 2);
	cache->end();

	zin::gfx::unset_scissor();
}

} // namespace bramblet
