// Command-line, display and font-size decisions of start-up.
#include "shooter/startup.h"

#include <algorithm>
#include <cstdlib>

namespace glimmerfall {

// Pure calculations on the arguments and sizes passed in, with no state kept between calls. A
// value after "+adapter" that is not a number reads as 0, the same as the fallback.
int adapter_from_args(const std::vector<std::string> &args, int displays)
{
	for (size_t i = 1; i + 1 < args.size(); i++) {
		if (args[i] == "+adapter") {
			const int n = std::atoi(args[i + 1].c_str());
			return n >= 0 && n < displays ? n : 0;
		}
	}
	return 0;
}

Display_Choice choose_display(zin::util::Size<int> desktop)
{
	const int w = desktop.w;
	const int h = desktop.h;
	Display_Choice choice;
	choice.supported = w >= 1280 && h >= 720;
	// The first match wins, so the larger sizes come first: 3840 x 1080 fails two tests and gets
	// 1280 x 720.
	if (w >= 3840 && h >= 2160) {
		choice.window = {2560, 1440};
	}
	else if (w >= 3840 && h >= 1440) {
		choice.window = {1920, 1080};
	}
	else if (w >= 3840) {
		choice.window = {1280, 720};
	}
	else if (w >= 2560 && h >= 1440) {
		choice.window = {1920, 1080};
	}
	else {
		choice.window = {1280, 720};
	}
	choice.font_size = choice.window.h / 10;
	return choice;
}

int glyph_sheet_size(zin::util::Size<int> screen)
{
	const int limit = std::min(screen.w, screen.h);
	int size = 512;
	// For 1920 x 1080 the limit is 1080: 512 doubles to 1024, and 2048 would exceed it.
	while (size * 2 <= limit) {
		size *= 2;
	}
	return size;
}

int title_font_size(int screen_h)
{
	return 2 * static_cast<int>(screen_h / 10.0f);
}

int small_font_size(int screen_h)
{
	return static_cast<int>(static_cast<int>(screen_h / 10.0f) * 0.5f);
}

} // namespace glimmerfall
