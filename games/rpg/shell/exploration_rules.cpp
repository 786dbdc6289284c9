// The exploration mode's arithmetic (see exploration_rules.h).
#include "rpg/shell/exploration_rules.h"

#include <algorithm>

namespace bramblet {

namespace {

constexpr int mp_points_per_max_mp = 138;

Uint8 scaled(Uint8 channel, float factor)
{
	return Uint8(float(channel) * factor);
}

} // namespace

int exploration_mp_gain(const std::vector<trestle::Player_Stats> &party)
{
	int largest = 0;
	for (const trestle::Player_Stats &member : party) {
		largest = std::max(largest, member.base.fixed.max_mp);
	}
	return mp_points_per_max_mp * largest;
}

SDL_Color area_fade_colour(SDL_Color colour, uint32_t now, uint32_t start, int fade_time)
{
	// Signed: a start a moment in the future reads as a fade not yet begun.
	const int elapsed = std::min(int(now - start), fade_time);
	const int half = fade_time / 2;
	const float half_time = float(fade_time) * 0.5f;
	float p = 0.0f;
	if (half_time > 0.0f) {
		p = elapsed < half ? float(elapsed) / half_time : 1.0f - float(elapsed - half) / half_time;
	}
	p = std::clamp(p, 0.0f, 1.0f);
	return SDL_Color{scaled(colour.r, p), scaled(colour.g, p), scaled(colour.b, p), scaled(255, p)};
}

std::optional<SDL_Color> gameover_colour(SDL_Color colour, SDL_Color instant_colour, uint32_t now,
	uint32_t gameover_time, int timeout, int fade_time)
{
	const uint32_t end = gameover_time + uint32_t(timeout);
	const uint32_t remaining = now < end ? end - now : 0;
	if (fade_time < 0 || remaining > uint32_t(fade_time)) {
		return std::nullopt;
	}
	if (gameover_time == 0) {
		return instant_colour;
	}
	float f = fade_time > 0 ? 1.0f - float(remaining) / float(fade_time) : 1.0f;
	f *= f;
	return SDL_Color{scaled(colour.r, f), scaled(colour.g, f), scaled(colour.b, f), scaled(colour.a, f)};
}

float pause_fold_progress(uint32_t now, uint32_t start, int pause_fade_time)
{
	if (pause_fade_time <= 0) {
		return 1.0f;
	}
	// Signed: a start ahead of the clock has not begun.
	const int elapsed = std::clamp(int(now - start), 0, pause_fade_time);
	return float(elapsed) / float(pause_fade_time);
}

SDL_Color fold_tint(SDL_Color white, float p)
{
	const float f = 1.0f - p;
	return SDL_Color{scaled(white.r, f), scaled(white.g, f), scaled(white.b, f), scaled(white.a, f)};
}

namespace {

// Along the scroll's axis: where the area scrolled into is drawn, from its own place `next`, the
// slide `size`, how far the slide has gone (`shift`), where the area left is drawn (`current`) and
// that area's and the screen's extent in pixels.
float next_area_place(bool forwards, float next, float size, float shift, float current, int map_extent,
	int screen_extent)
{
	if (forwards) {
		return next + size - shift;
	}
	// A map narrower than the screen is drawn centred; the area scrolled into meets its edge.
	if (map_extent < screen_extent) {
		current -= float(screen_extent - map_extent) / 2.0f;
	}
	return next - size + current;
}

} // namespace

Scroll_Places scroll_places(zin::util::Point<float> current, zin::util::Point<float> next,
	zin::util::Size<int> current_map, zin::util::Size<int> screen, zin::util::Point<float> fraction,
	zin::util::Point<float> increment, int tile_size)
{
	// A map smaller than the screen slides by its own size, a larger one by the screen's.
	const float sx = float(std::min(current_map.w, screen.w));
	const float sy = float(std::min(current_map.h, screen.h));
	const zin::util::Point<float> shift(sx * fraction.x, sy * fraction.y);

	Scroll_Places places;
	places.current = zin::util::Point<float>(current.x - shift.x, current.y - shift.y);
	places.next = next;
	const bool forwards = increment.x >= 0.0f && increment.y >= 0.0f;
	if (increment.x != 0.0f) {
		places.next.x = next_area_place(forwards, next.x, sx, shift.x, places.current.x, current_map.w, screen.w);
	}
	else {
		places.next.y = next_area_place(forwards, next.y, sy, shift.y, places.current.y, current_map.h, screen.h);
	}
	places.party = zin::util::Point<float>(places.current.x + float(tile_size) * fraction.x,
		places.current.y + float(tile_size) * fraction.y);
	return places;
}

} // namespace bramblet
