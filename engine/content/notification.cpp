// The notification queue and fancy text, drawn with the engine font.
#include "content/notification.h"

#include "content/font.h"
#include "core/clock.h"
#include "core/plinth_state.h"
#include "core/utf8.h"
#include "gfx/image_drawer.h"

#include <algorithm>
#include <deque>

namespace zin::gfx {

namespace {

// Holds the queue behind the notification calls and draws its front entry, with one shared start
// time that belongs to whichever text is at the front. Each draw turns the clock into an elapsed
// time, gets position and opacity from notification_look, splits a text that is too wide, and
// passes the lines to fancy_draw. Removing the front entry restarts the clock, so the order of pop
// and restart is kept in next_notification. The fold animation runs on a separate start time
// shared by all fancy text.
std::deque<std::string> notifications;
uint32_t notification_start_time = 0;
uint32_t fancy_draw_start = 0;

constexpr uint32_t fancy_cycle = 2000;
constexpr uint32_t fancy_quiet = 1000;

void next_notification()
{
	if (!notifications.empty()) {
		notifications.pop_front();
	}
	notification_start_time = util::get_ticks();
}

int measure(Font *font, const std::string &text)
{
	return font->get_text_width(text, true, true);
}

} // namespace

void add_notification(const std::string &text)
{
	// A text joining a non-empty queue must not restart the clock, or the one on screen would
	// begin its fade again.
	if (notifications.empty()) {
		notification_start_time = util::get_ticks();
	}
	notifications.push_back(text);
}

std::string get_current_notification()
{
	return notifications.empty() ? "" : notifications.front();
}

void cancel_current_notification()
{
	if (!notifications.empty()) {
		next_notification();
	}
}

void cancel_all_notifications()
{
	// The start time can stay stale here, because adding to an empty queue sets it.
	notifications.clear();
}

void draw_notifications()
{
	if (notifications.empty()) {
		return;
	}
	const uint32_t now = util::get_ticks();
	const int duration = plinth::notification_duration;
	// Unsigned subtraction stays correct when the tick counter wraps. The cap makes a late frame
	// land exactly on the end: with a duration of 3000, 3500 ms counts as 3000.
	const int elapsed = int(std::min<uint32_t>(now - notification_start_time, uint32_t(std::max(duration, 0))));

	if (Font *font = plinth::font) {
		const std::string &text = notifications.front();
		const int w = measure(font, text);
		const int h = font->get_height();
		const int screen_w = plinth::screen_size.w;
		const internal::Notification_Look look = internal::notification_look(elapsed, now, duration,
			plinth::notification_fade_duration, plinth::screen_size.h);
		const Uint8 a = Uint8(look.alpha);
		SDL_Color box = plinth::black;
		// Colour channels are scaled by alpha, as premultiplied colours are: 200 at alpha 128
		// becomes 100. The text colour below is white treated the same way.
		box.r = Uint8(box.r * a / 255);
		box.g = Uint8(box.g * a / 255);
		box.b = Uint8(box.b * a / 255);
		box.a = a;
		const SDL_Color colour = {a, a, a, a};
		// On a screen 1000 wide the limit is 900 and the margin 50, so the widest single line
		// still starts 50 from the left edge.
		const double limit = screen_w * 0.9;
		const int margin = int(screen_w * 0.05);

		if (w <= limit) {
			int x = screen_w - w - margin;
			image_drawer().fill_rectangle(box, {float(x - 3), float(look.y - 3)}, {float(w + 6), float(h + 6)});
			fancy_draw(colour, text, {x, look.y});
		}
		else {
			auto [first, second] =
				internal::split_notification(text, limit, [font](const std::string &s) { return measure(font, s); });
			// Both lines share a left edge, set by the wider one.
			int m = std::max(measure(font, first), measure(font, second));
			int x = screen_w - m - margin;
			image_drawer().fill_rectangle(box, {float(x - 3), float(look.y - 3)}, {float(m + 6), float(2 * h + 6)});
			fancy_draw(colour, first, {x, look.y});
			fancy_draw(colour, second, {x, look.y + h});
		}
	}

	// Expiry sits outside the font check, so the queue also advances without a font. It comes
	// after drawing because the text above is a reference into the queue.
	if (elapsed >= duration) {
		next_notification();
	}
}

void fancy_draw(SDL_Color colour, const std::string &text, util::Point<int> position)
{
	Font *font = plinth::font;
	if (font == nullptr) {
		return;
	}
	const uint32_t t = (util::get_ticks() - fancy_draw_start) % fancy_cycle;
	const util::Point<float> at(float(position.x), float(position.y));
	// The quiet half needs one call for the whole text; a text under two bytes has nothing to
	// fold.
	if (t < fancy_quiet || text.length() < 2) {
		font->draw(colour, text, at, true, false, true, false);
		return;
	}
	const int count = util::utf8_len(text);
	// Subtracting the width of an empty text puts the first character at offset zero, whatever
	// measuring adds to every text.
	const int empty_width = measure(font, "");
	for (int i = 0; i < count; i++) {
		const float k = internal::fancy_fold(t, int(text.length()) - i);
		const float o = float(measure(font, util::utf8_substr(text, 0, i)) - empty_width);
		font->draw(colour, util::utf8_substr(text, i, 1), {at.x + o * k, at.y}, true, false, true, false);
	}
}

void reset_fancy_draw()
{
	fancy_draw_start = util::get_ticks();
}

namespace internal {

Notification_Look notification_look(int elapsed, uint32_t now, int duration, int fade_duration, int screen_height)
{
	const int y0 = int(screen_height * 0.05);
	const int fading_from = duration - fade_duration;
	Notification_Look look;
	const bool fading_in = elapsed < fade_duration;
	// A fade of zero never counts as fading in, which also avoids dividing by zero. With a fade of
	// 500, 250 ms gives 127.
	const int fade_in_alpha = fading_in ? int(float(elapsed) / float(fade_duration) * 255.0f) : 255;
	if (elapsed < fading_from) {
		// The bob moves one pixel every half second of clock time.
		look.y = y0 + int((now / 500) % 2);
		look.alpha = fade_in_alpha;
	}
	else {
		// Without a fade the text leaves at once.
		float p = fade_duration > 0 ? float(elapsed - fading_from) / float(fade_duration) : 1.0f;
		look.y = y0 - int(float(y0) * p);
		// When the fades overlap, fading in wins until it is complete.
		look.alpha = fading_in ? fade_in_alpha : 255 - int(p * 255.0f);
	}
	look.alpha = std::clamp(look.alpha, 0, 255);
	return look;
}

std::pair<std::string, std::string> split_notification(const std::string &text, double limit,
	const std::function<int(const std::string &)> &width)
{
	if (!text.empty()) {
		size_t pos = text.length() - 1;
		for (;;) {
			size_t i = text.rfind(' ', pos);
			// A space at index 0 would leave the first line empty, and stepping back from it would
			// wrap the unsigned position.
			if (i == std::string::npos || i == 0) {
				break;
			}
			std::string first = text.substr(0, i);
			if (width(first) <= limit) {
				// The space itself is dropped. At 10 per character and a limit of 80, "one two
				// three" becomes "one two" and "three".
				return {first, text.substr(i + 1)};
			}
			pos = i - 1;
		}
	}
	// No space to break at: the longest start that fits, of one character at least.
	const int count = util::utf8_len(text);
	int n = 1;
	while (n < count && width(util::utf8_substr(text, 0, n + 1)) <= limit) {
		n++;
	}
	return {util::utf8_substr(text, 0, n), util::utf8_substr(text, n, -1)};
}

float fancy_fold(uint32_t t, int n)
{
	// Needs t of at least fancy_quiet, or the subtraction wraps. With n = 4 a phase lasts 200 ms:
	// t = 1100 gives 0.5, 1200 gives 0 and 1400 gives 1. Larger n means shorter phases, so
	// characters near the start return first.
	const float f = float(t - fancy_quiet) / (float(fancy_quiet) / float(n + 1));
	if (f < 1.0f) {
		return 1.0f - f;
	}
	if (f <= 2.0f) {
		return f - 1.0f;
	}
	return 1.0f;
}

} // namespace internal

} // namespace zin::gfx
