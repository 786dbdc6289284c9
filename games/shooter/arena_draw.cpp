// The arena frame through the engine's primitives, images and font.
#include "shooter/arena_draw.h"

#include "arena/steps.h"
#include "arena/view.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "gfx/primitives.h"

#include <cmath>
#include <numbers>

namespace glimmerfall {

namespace {

using zin::util::Point;
using zin::util::Size;

// Paints one arena frame from back to front. draw_arena reads the clock, window size and view
// offset once into a Frame and hands it to each step, so everything in the picture agrees on time
// and place. The steps take their numbers from the view functions and open and close their own
// batches; draw_rects instead relies on its caller's. Arena points go through Frame::pixel, while
// the status line is laid out directly in window pixels.
constexpr SDL_Color wall_colour{64, 64, 64, 255};
constexpr SDL_Color post_colour{128, 128, 128, 255};
constexpr SDL_Color ring_tint{192, 192, 192, 192};
constexpr SDL_Color square_tint{255, 216, 0, 255};

// Filled by position in draw_arena, so the order of the fields matters. The references stay
// writable through a const Frame, which is how draw_shots can drop impacts.
struct Frame {
	Shooter &shooter;
	Arena &arena;
	Game &game;
	uint32_t now;
	int w, h;   // the window
	int s;      // the size unit
	Point<float> offset;

	Point<float> pixel(float x, float y) const { return to_screen({x, y}, h, offset); }
};

void draw_stars(const Frame &f)
{
	const float t = f.h / 540.0f;
	const Point<float> streak = star_streak(f.arena.offsets, f.offset);
	zin::gfx::draw_primitives_start();
	for (const Game::Star &star : f.game.stars) {
		const Point<float> p = f.pixel(star.x, star.y);
		// The added t, 2 pixels at a height of 1080, keeps the line from shrinking to a point when
		// the view stands still.
		zin::gfx::draw_line(star.colour, p, {p.x + streak.x + t, p.y + streak.y + t}, t);
	}
	zin::gfx::draw_primitives_end();
}

// Must run between draw_primitives_start and draw_primitives_end, which draw_walls provides for
// both of its calls.
void draw_rects(const Frame &f, const std::vector<Arena_Rect> &rects, SDL_Color colour)
{
	for (const Arena_Rect &r : rects) {
		const Point<float> a = f.pixel(r.x1, r.y1);
		const Point<float> b = f.pixel(r.x2, r.y2);
		zin::gfx::draw_filled_rectangle(colour, a, Size<float>(b.x - a.x, b.y - a.y));
	}
}

void draw_walls(const Frame &f)
{
	zin::gfx::draw_primitives_start();
	draw_rects(f, wall_pieces(f.game.width, f.game.height), wall_colour);
	// Posts come after the walls so that they cover the wall ends at the gates.
	draw_rects(f, gate_posts(f.game.width, f.game.height), post_colour);
	zin::gfx::draw_primitives_end();
}

void draw_crystals(const Frame &f)
{
	const int ring = static_cast<int>(4.0f * f.s);
	for (const Game::Crystal &c : f.game.crystals) {
		const Point<float> p = f.pixel(c.x, c.y);
		// draw_crystal opens a batch of its own, so none may be open around this loop. The ring
		// image follows and lies over the hexagon.
		draw_crystal(p, static_cast<float>(f.s), 0, crystal_segments(c.health), 1);
		if (c.barrier) {
			// The ring is a square of 4 s, moved back by 2 s so that the crystal sits in its
			// middle.
			c.barrier->stretch_region_tinted(ring_tint, {0, 0}, c.barrier->size,
				{p.x - 2.0f * f.s, p.y - 2.0f * f.s}, Size<int>(ring, ring), 0);
		}
	}
}

void draw_shots(const Frame &f)
{
	const float thickness = f.h / 540.0f;
	auto &impacts = f.arena.bullet_collisions;
	zin::gfx::draw_primitives_start();
	for (size_t i = 0; i < impacts.size();) {
		const Bullet_Collision &impact = impacts[i];
		if (impact_expired(impact, f.now)) {
			// Erasing moves the next impact into slot i, so the index stays put; `impact` must not
			// be used after this.
			impacts.erase(impacts.begin() + static_cast<long>(i));
			continue;
		}
		zin::gfx::draw_circle(shot_colour(impact.from_player), f.pixel(impact.x, impact.y),
			impact_radius(impact, f.now, f.h), thickness, -1, 0);
		i++;
	}
	// Bullets follow the impacts in the same batch and so lie over the rings.
	for (const Bullet &b : f.arena.bullets) {
		Point<float> corners[3];
		bullet_triangle(b, corners);
		zin::gfx::draw_filled_triangle(shot_colour(b.from_player), f.pixel(corners[0].x, corners[0].y),
			f.pixel(corners[1].x, corners[1].y), f.pixel(corners[2].x, corners[2].y));
	}
	zin::gfx::draw_primitives_end();
}

void draw_powerups(const Frame &f)
{
	// One angle for the whole frame, so the pickups turn in step.
	const float angle = pickup_angle(f.now);
	zin::gfx::draw_primitives_start();
	for (const Game::Powerup &p : f.game.powerups) {
		zin::gfx::draw_filled_circle(pickup_colour(p, f.now), f.pixel(p.x, p.y), 0.5f * f.s, 5, angle);
	}
	zin::gfx::draw_primitives_end();
}

void draw_enemies(const Frame &f)
{
	// In list order, so a later enemy lies on top of an earlier one: each diamond from its own
	// texture, and the square pieces of consecutive square enemies from the one square texture in
	// one batch.
	zin::gfx::Image *square = f.shooter.square.get();
	const float angle = square_angle(f.now);
	// Scales the texture to a width of 0.75 s whatever its size: with s = 108 that is 81 pixels,
	// so a texture 162 wide gets 0.5. Without the texture the squares are skipped, but the
	// diamonds are still drawn.
	const float scale = square ? 0.75f * f.s / square->size.w : 0.0f;
	const Point<float> pivot = square ? Point<float>(square->size.w / 2.0f, square->size.h / 2.0f) : Point<float>();
	bool batching = false;
	for (const Game::Enemy &e : f.game.enemies) {
		if (is_diamond(e)) {
			// The open batch belongs to the square texture, so it has to end before a diamond
			// draws from another one; this also keeps the list order on screen.
			if (batching) {
				square->end_batch();
				batching = false;
			}
			if (!e.barrier) {
				continue;
			}
			// Type 5 is s wide and the other diamonds 1.5 s cut to whole pixels: s = 45 gives 67.
			const float side = e.type == 5 ? static_cast<float>(f.s) : static_cast<float>(static_cast<int>(1.5f * f.s));
			const Point<float> p = f.pixel(e.x, e.y);
			const int drawn = static_cast<int>(side);
			e.barrier->stretch_region({0, 0}, e.barrier->size, {p.x - side * 0.5f, p.y - side * 0.5f},
				Size<int>(drawn, drawn), 0);
			continue;
		}
		if (!square) {
			continue;
		}
		for (const Game::Enemy_Square &sq : e.squares) {
			if (sq.dead) {
				continue;
			}
			// Opened only at the first living square, so an enemy whose squares are all dead
			// starts no batch.
			if (!batching) {
				square->start_batch();
				batching = true;
			}
			square->draw_tinted_rotated_scaled(square_tint, pivot, f.pixel(sq.x, sq.y), angle, scale, 0);
		}
	}
	// Closes the batch left open when the list ends with square enemies; `batching` is true only
	// if the texture exists.
	if (batching) {
		square->end_batch();
	}
}

void draw_ship(const Frame &f)
{
	const uint8_t c = static_cast<uint8_t>(ship_grey(f.arena.gameover, f.arena.gameover_start, f.now));
	// The same value in all four channels fades a premultiplied grey out rather than to black; at
	// 0 the ship is invisible.
	zin::gfx::draw_filled_circle(SDL_Color{c, c, c, c}, f.pixel(f.game.player_x, f.game.player_y), 0.5f * f.s, -1, 0);
}

void draw_status(const Frame &f)
{
	for (size_t i = 0; i < f.game.crystals.size(); i++) {
		// The row ignores the view offset and so stays fixed at the top left as the arena scrolls.
		draw_crystal(health_crystal_centre(static_cast<int>(i), f.s), 0.25f * f.s, 0,
			crystal_segments(f.game.crystals[i].health), 1);
	}
	zin::gfx::Font *font = zin::plinth::font;
	if (!font) {
		return;
	}
	const std::string text = score_text(f.arena.score);
	// Right-aligned with a margin of s: a text 400 wide in a 1920 window with s = 108 starts at x
	// = 1412. Its middle lies at s / 2, level with the crystal row.
	const float x = static_cast<float>(f.w - font->get_text_width(text, true, true) - f.s);
	const float y = 0.5f * f.s - 0.5f * font->get_height();
	font->draw(zin::plinth::white, text, {x, y}, true, false, true, false);
}

} // namespace

void draw_crystal(Point<float> centre, float radius, float angle, int segments, float alpha)
{
	constexpr float step = 2 * std::numbers::pi_v<float> / 6;
	zin::gfx::draw_primitives_start();
	for (int i = 0; i < 6; i++) {
		const float a0 = i * step + angle;
		// The modulo brings the last triangle back to corner 0, so both use the very same angle
		// and the hexagon closes without a seam.
		const float a1 = (i + 1) % 6 * step + angle;
		zin::gfx::draw_filled_triangle(segment_colour(i, segments, alpha, zin::plinth::white), centre,
			{centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)},
			{centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)});
	}
	zin::gfx::draw_primitives_end();
}

void draw_arena(Shooter &shooter)
{
	Arena &arena = shooter.arena;
	if (!arena.game) {
		return;
	}
	const Size<int> window = zin::plinth::real_screen_size;
	// Positions scale with the real window while the size unit comes from the logical screen, so
	// shapes fit their places only while both have the same height.
	const Frame f{shooter, arena, *arena.game, shooter.clock.get_ticks(), window.w, window.h,
		layout_unit(zin::plinth::screen_size.h), calc_offset(arena.game.get(), window)};
	draw_stars(f);
	draw_walls(f);
	draw_crystals(f);
	draw_shots(f);
	draw_powerups(f);
	draw_enemies(f);
	draw_ship(f);
	draw_status(f);
}

} // namespace glimmerfall
