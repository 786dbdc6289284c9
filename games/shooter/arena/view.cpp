// The arena picture's arithmetic and the star field.
#include "arena/view.h"

#include "core/random.h"
#include "core/text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glimmerfall {

namespace {

// Turns arena state and clock times into positions, rectangles, radii and colours without drawing;
// create_stars alone changes the game it is given. calc_offset places the view and to_screen
// applies that offset, with one arena unit as long as the window is high on both axes. Walls and
// posts share one routine, sides, which is handed the function that cuts a side into spans. Ageing
// effects take `now` from the caller and keep nothing between calls.
constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr float wall = 0.1f;
constexpr float overhang = 0.015625f;
constexpr float gate_start = 0.35f;
constexpr float gate_end = 0.65f;

// Spans along one side of `length` units: the wall pieces between the gates, or the posts.
std::vector<std::pair<float, float>> wall_spans(int length)
{
	// Each gate closes one span and starts the next, so a length of 2 gives three: 0 to 0.35, 0.65
	// to 1.35 and 1.65 to 2.
	std::vector<std::pair<float, float>> spans;
	float from = 0;
	for (int i = 0; i < length; i++) {
		spans.emplace_back(from, i + gate_start);
		from = i + gate_end;
	}
	spans.emplace_back(from, static_cast<float>(length));
	return spans;
}

std::vector<std::pair<float, float>> post_spans(int length)
{
	std::vector<std::pair<float, float>> spans;
	for (int i = 0; i < length; i++) {
		// A post is 0.1 + 2 x 0.015625 = 0.13125 long, as deep as the band gate_posts passes to
		// sides, which makes it square.
		spans.emplace_back(i + gate_start - (wall + overhang), i + gate_start + overhang);
		spans.emplace_back(i + gate_end - overhang, i + gate_end + wall + overhang);
	}
	return spans;
}

// The four sides in drawing order, each as its spans laid across the band [near, far].
std::vector<Arena_Rect> sides(int width, int height, float near, float far,
	std::vector<std::pair<float, float>> (*spans)(int))
{
	const float w = static_cast<float>(width);
	const float h = static_cast<float>(height);
	std::vector<Arena_Rect> rects;
	for (auto [a, b] : spans(height)) {
		rects.push_back({near, a, far, b});
	}
	for (auto [a, b] : spans(height)) {
		// `near` and `far` count inward from the border, so they swap places here to keep x1 below
		// x2.
		rects.push_back({w - far, a, w - near, b});
	}
	for (auto [a, b] : spans(width)) {
		rects.push_back({a, near, b, far});
	}
	for (auto [a, b] : spans(width)) {
		rects.push_back({a, h - far, b, h - near});
	}
	return rects;
}

uint8_t scaled(float value)
{
	return static_cast<uint8_t>(static_cast<int>(value));
}

} // namespace

zin::util::Point<float> calc_offset(const Game *game, zin::util::Size<int> window)
{
	if (!game) {
		return {0, 0};
	}
	const int w = window.w;
	const int h = window.h;
	float ox = h * game->player_x - w * 0.5f;
	ox = std::max(ox, 0.0f);
	// This bound is negative when the arena is narrower than the window and, applied last, then
	// wins: width 1 at 1920 x 1080 gives -840.
	ox = std::min(ox, static_cast<float>(h * game->width - w));
	float oy = h * game->player_y - h * 0.5f;
	oy = std::max(oy, 0.0f);
	// The window shows exactly one unit of height, so the view can travel height - 1 units.
	oy = std::min(oy, static_cast<float>(h * (game->height - 1)));
	return {ox, oy};
}

zin::util::Point<float> to_screen(zin::util::Point<float> p, int window_h, zin::util::Point<float> offset)
{
	return {p.x * window_h - offset.x, p.y * window_h - offset.y};
}

int layout_unit(int screen_h)
{
	return static_cast<int>(screen_h / 10.0f);
}

void create_stars(Game &game, uint32_t now)
{
	const int attempts = game.width * game.height * 20;
	for (int i = 0; i < attempts; i++) {
		// A spot that fails on x draws no y.
		const float x = zin::util::rand(0, 1000) / 1000.0f * game.width;
		if (x < 0.15f || x > game.width - 0.15f) {
			continue;
		}
		const float y = zin::util::rand(0, 1000) / 1000.0f * game.height;
		if (y < 0.15f || y > game.height - 0.15f) {
			continue;
		}
		Game::Star star;
		star.x = x;
		star.y = y;
		star.twinkle_start = now + zin::util::rand(0, 2500);
		star.twinkle_end = star.twinkle_start + 15;
		game.stars.push_back(star);
	}
}

zin::util::Point<float> star_streak(const std::vector<zin::util::Point<float>> &offsets, zin::util::Point<float> current)
{
	if (offsets.empty()) {
		return {0, 0};
	}
	// The front is the oldest, as record_offset appends and keeps at most three.
	return {current.x - offsets.front().x, current.y - offsets.front().y};
}

std::vector<Arena_Rect> wall_pieces(int width, int height)
{
	return sides(width, height, 0, wall, wall_spans);
}

std::vector<Arena_Rect> gate_posts(int width, int height)
{
	return sides(width, height, -overhang, wall + overhang, post_spans);
}

int crystal_segments(float health)
{
	// Health above 0 leaves at least one segment: 0.1 gives 1, 0.5 gives 4, and 1 gives 7, which
	// segment_colour treats like 6.
	return health <= 0 ? 0 : static_cast<int>(health * 6) + 1;
}

SDL_Color segment_colour(int i, int segments, float alpha, SDL_Color white)
{
	const int lost = segments > 5 ? 0 : 6 - std::max(segments, 0);
	const uint8_t a = scaled(255 * alpha);
	if (i < lost) {
		return SDL_Color{scaled(216 * alpha), 0, 0, a};
	}
	const float f = i / 5.0f;
	return SDL_Color{scaled(static_cast<int>(f * white.r) * alpha),
		scaled(static_cast<int>(f * (white.g - 255) + 255) * alpha),
		scaled(static_cast<int>(f * (white.b - 255) + 255) * alpha), a};
}

zin::util::Point<float> health_crystal_centre(int i, int s)
{
	// Neighbours stand s / 2 + 5 pixels apart, a gap of 5 between hexagons of radius s / 4; s =
	// 108 gives x = 135, then 194.
	return {static_cast<float>(5 * i + s + s / 4 + (s * i) / 2), 0.5f * s};
}

float impact_radius(const Bullet_Collision &impact, uint32_t now, int window_h)
{
	const float f = (now - impact.time) / 250.0f;
	const float r = impact.power > 1 ? big_radius : small_radius;
	return window_h * r * 1.5f * f;
}

bool impact_expired(const Bullet_Collision &impact, uint32_t now)
{
	// At exactly 250 ms the ring is still drawn, at its full size.
	return (now - impact.time) / 250.0f > 1;
}

SDL_Color shot_colour(bool from_player)
{
	return from_player ? SDL_Color{0, 216, 0, 255} : SDL_Color{216, 0, 0, 255};
}

void bullet_triangle(const Bullet &b, zin::util::Point<float> corners[3])
{
	const float d = b.power > 1 ? 0.02f : 0.01f;
	// The nose lies ahead; the other corners are turned 2 radians, about 115 degrees, to either
	// side and so trail behind.
	const float angles[3] = {b.angle, b.angle + 2, b.angle - 2};
	for (int i = 0; i < 3; i++) {
		corners[i] = {b.x + std::cos(angles[i]) * d, b.y + std::sin(angles[i]) * d};
	}
}

SDL_Color pickup_colour(const Game::Powerup &p, uint32_t now)
{
	const uint32_t age = now - p.spawn_time;
	if (age < 27500) {
		return p.colour;
	}
	// All four channels shrink together because the colour is premultiplied: at 28750 ms each is
	// halved. The floor of 0 holds for older pickups.
	const float f = std::max(1 - (age - 27500) / 2500.0f, 0.0f);
	return SDL_Color{scaled(p.colour.r * f), scaled(p.colour.g * f), scaled(p.colour.b * f), scaled(p.colour.a * f)};
}

float pickup_angle(uint32_t now)
{
	return two_pi * (now / 2500.0f);
}

float square_angle(uint32_t now)
{
	// The minus sits on the float divisor, as negating the unsigned `now` would wrap.
	return two_pi * now / -2500.0f;
}

int ship_grey(bool gameover, uint32_t gameover_start, uint32_t now)
{
	if (!gameover) {
		return 192;
	}
	// Capping the elapsed time keeps the grey at 0 afterwards instead of going negative.
	const uint32_t e = std::min(now - gameover_start, gameover_length);
	return static_cast<int>((1 - e / static_cast<float>(gameover_length)) * 192);
}

std::string score_text(int score)
{
	return zin::util::string_printf("%08d", score);
}

} // namespace glimmerfall
