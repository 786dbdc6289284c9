// On-screen notifications and fancy (folding) text. Notifications queue up and show one at a time
// in the top-right corner: each fades in, bobs, and fades out sliding up over
// `zin::plinth::notification_duration` ms. Fancy text folds its characters toward its start and
// springs them back once every two seconds, all fancy texts together. Both draw with the engine
// font and do nothing without one; time comes from `zin::util::get_ticks`.
#pragma once

#include "core/geometry.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace zin::gfx {

void add_notification(const std::string &text);
// Draws the front notification; the frame in which it has fully faded out shows the next one.
void draw_notifications();
// The text on screen, or "" when the queue is empty.
std::string get_current_notification();
void cancel_current_notification();
void cancel_all_notifications();

void fancy_draw(SDL_Color colour, const std::string &text, util::Point<int> position);
// Restarts the fold cycle with its quiet half.
void reset_fancy_draw();

namespace internal {

// Where the notification's top is and how opaque it is, `elapsed` ms (at most the duration)
// after it reached the front, at clock reading `now`.
struct Notification_Look {
	int y = 0;
	int alpha = 0;
};
Notification_Look notification_look(int elapsed, uint32_t now, int duration, int fade_duration, int screen_height);

// Cuts a notification wider than `limit` into two lines at the last space before which the first
// line fits. A text with no such space is cut inside its first word at the last character that
// fits (at least one), so no character is lost and the search always ends.
std::pair<std::string, std::string> split_notification(const std::string &text, double limit,
	const std::function<int(const std::string &)> &width);

// How far (0 to 1) a character with `n` bytes from it to the text's end has moved back toward its
// natural place, `t` ms into the fold cycle's moving half (t from 1000 to 1999).
float fancy_fold(uint32_t t, int n);

} // namespace internal

} // namespace zin::gfx
