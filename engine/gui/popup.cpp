// Message boxes and the fatal-error path.
#include "gui/popup.h"

#include "core/log.h"
#include "core/plinth_state.h"
#include "gui/gfx_seam.h"
#include "gui/window_box.h"

#include <cstdlib>
#include <vector>

namespace zin::gui {

namespace {

// The argument list the fatal-error path hands the engine for its windowed restart. It lives
// until the process ends: the engine keeps pointers into it.
std::vector<char *> fatal_argv;

int headless_answer(const char *answer, const std::string &caption, const std::string &text, Popup_Type type)
{
	util::infomsg("Message box answered by ZIN_POPUP_ANSWER=%s: %s: %s\n", answer, caption.c_str(), text.c_str());
	return type == YESNO && std::atoi(answer) == 1 ? 1 : 0;
}

} // namespace

int popup(const std::string &caption, const std::string &text, Popup_Type type)
{
	if (type != OK && type != YESNO) {
		return -1;
	}
	if (const char *answer = std::getenv("ZIN_POPUP_ANSWER")) {
		return headless_answer(answer, caption, text, type);
	}
	int pressed = internal::show_message_box(gfx_seam().window(), caption, text, type == YESNO);
	if (pressed < 0) {
		// Without a message system (no window manager, say) the game's own window asks; the log
		// keeps the words whatever happens.
		util::infomsg("Message box in the game window: %s: %s\n", caption.c_str(), text.c_str());
		pressed = show_window_box(caption, text, type == YESNO);
	}
	// An OK box answers 0 however it was closed; a box that could not be shown answers No.
	return type == YESNO && pressed == 1 ? 1 : 0;
}

int fatalerror(const std::string &caption, const std::string &text, Popup_Type type, bool exit_process)
{
	// The game's own argument list is not ours to free (it is usually main's): it is only
	// replaced.
	static char program[] = "x", windowed[] = "+windowed", opengl[] = "+opengl";
	fatal_argv = {program, windowed};
	if (plinth::opengl) {
		fatal_argv.push_back(opengl);
	}
	plinth::argc = static_cast<int>(fatal_argv.size());
	fatal_argv.push_back(nullptr);
	plinth::argv = fatal_argv.data();

	Gfx_Seam &g = gfx_seam();
	g.restart_video_windowed(1280, 720);
	if (g.window() != nullptr) {
		SDL_Delay(250);
	}

	int answer = popup(caption, text, type);
	if (exit_process) {
		std::exit(1);
	}
	return answer;
}

} // namespace zin::gui
