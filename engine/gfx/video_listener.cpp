// The registered video listeners and the calls graphics makes through them.
#include "gfx/video_listener.h"

#include "gfx/video_internal.h"

#include <algorithm>
#include <vector>

namespace zin::gfx {

namespace {

std::vector<Video_Listener> listeners;

// A listener may add or remove listeners from its call: each round goes over the list as it was.
template <typename Call>
void tell(bool reverse, Call call)
{
	std::vector<Video_Listener> now = listeners;
	if (reverse) {
		std::reverse(now.begin(), now.end());
	}
	for (const Video_Listener &listener : now) {
		call(listener);
	}
}

} // namespace

void add_video_listener(const Video_Listener &listener)
{
	if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
		listeners.push_back(listener);
	}
}

void remove_video_listener(const Video_Listener &listener)
{
	std::erase(listeners, listener);
}

namespace internal {

void forget_video_listeners()
{
	listeners.clear();
}

void tell_lost_device()
{
	tell(false, [](const Video_Listener &l) {
		if (l.lost_device) {
			l.lost_device();
		}
	});
}

void tell_found_device()
{
	tell(true, [](const Video_Listener &l) {
		if (l.found_device) {
			l.found_device();
		}
	});
}

void tell_screen_resized(util::Size<int> size)
{
	tell(false, [size](const Video_Listener &l) {
		if (l.screen_resized) {
			l.screen_resized(size);
		}
	});
}

void tell_draw_frame_rate(int fps)
{
	tell(false, [fps](const Video_Listener &l) {
		if (l.draw_frame_rate) {
			l.draw_frame_rate(fps);
		}
	});
}

} // namespace internal

} // namespace zin::gfx
