// Running a game program from an end-to-end test: the program as a child process in its build
// folder, and its window on the test's X server, found by its title and owner, driven with mouse
// and key events sent straight to it, read back pixel by pixel and closed like a window manager
// would. Link the test with X11. A program may run in lock step (lockstep.h): waits then let its
// clock run rather than the wall's.
#pragma once

#include "support/lockstep.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace test_support {

// A moment of the program's time: in lock step its clock runs on by `ms`, else the test sleeps.
inline void pause_ms(int ms)
{
	if (Lockstep_Driver *driver = active_lockstep(); driver && driver->run_ms(ms)) {
		return;
	}
	std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Polls until `ready` holds, for up to `seconds`; answers whether it did.
inline bool wait_for(const std::function<bool()> &ready, int seconds)
{
	for (int i = 0; i < seconds * 10; i++) {
		if (ready()) {
			return true;
		}
		pause_ms(100);
	}
	return false;
}

// Windows of other tests on the shared screen come and go while the tree is walked: an error
// about one of them is not ours, and must not end the test (Xlib's default handler exits).
inline int ignore_x_error(Display *, XErrorEvent *)
{
	return 0;
}

// Asks the window to close as a window manager does (WM_DELETE_WINDOW).
inline void send_close(Display *dpy, Window window)
{
	XEvent event{};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
	event.xclient.format = 32;
	event.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(dpy, window, False, NoEventMask, &event);
	XFlush(dpy);
}

// The process that owns a window, from the _NET_WM_PID property the toolkits set; 0 when unknown.
inline long window_pid(Display *dpy, Window w)
{
	Atom property = XInternAtom(dpy, "_NET_WM_PID", False);
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char *data = nullptr;
	long pid = 0;
	if (XGetWindowProperty(dpy, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success && data) {
		if (format == 32 && count == 1) {
			pid = long(*reinterpret_cast<unsigned long *>(data));
		}
		XFree(data);
	}
	return pid;
}

// The window titled `name` that process `pid` opened: other programs' windows, even of the same
// game started by another test at the same time, are never taken for it.
inline Window find_named(Display *dpy, Window w, const char *name, long pid)
{
	// The title may be stored as UTF-8, which XFetchName does not return.
	XTextProperty title{};
	if (XGetWMName(dpy, w, &title) && title.value) {
		bool same = std::strcmp(reinterpret_cast<const char *>(title.value), name) == 0;
		XFree(title.value);
		if (same && window_pid(dpy, w) == pid) {
			return w;
		}
	}
	Window root, parent, *children = nullptr;
	unsigned count = 0;
	Window found = 0;
	if (XQueryTree(dpy, w, &root, &parent, &children, &count)) {
		for (unsigned i = 0; i < count && !found; i++) {
			found = find_named(dpy, children[i], name, pid);
		}
		if (children) {
			XFree(children);
		}
	}
	return found;
}

// In a sanitizer build, the game keeps Mesa's software driver loaded for its whole life, as the
// test programs themselves do (tests/support/main.cpp): the driver is unloaded with the last GL
// context, and what it keeps would be reported as leaks of an unknown module, which no suppression
// can name. Loaded first, it stays; the sanitizer's runtime then no longer comes first, which it
// checks unless told not to. Called in the child, between fork and exec.
inline void keep_gl_driver_loaded()
{
#if defined(__SANITIZE_ADDRESS__)
	const char *driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
	if (access(driver, R_OK) != 0) {
		return;
	}
	const char *preload = getenv("LD_PRELOAD");
	setenv("LD_PRELOAD", preload && *preload ? (std::string(preload) + ":" + driver).c_str() : driver, 1);
	const char *options = getenv("ASAN_OPTIONS");
	setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":verify_asan_link_order=0").c_str(), 1);
#endif
}

// The game as a child process, killed if a test leaves it running.
class Game_Process {
public:
	// Runs `exe` with `args` in `dir`, its standard error going to the file `log`; in lock step
	// through `lockstep` when given.
	Game_Process(const std::string &dir, const std::string &exe, const std::string &log,
		const std::vector<std::string> &args = {}, Lockstep_Driver *lockstep = nullptr)
	{
		std::vector<std::string> words{exe};
		words.insert(words.end(), args.begin(), args.end());
		std::vector<char *> argv;
		for (std::string &w : words) {
			argv.push_back(w.data());
		}
		argv.push_back(nullptr);
		pid = fork();
		process_id = pid;
		if (pid == 0) {
			// The game must not outlive a test that died.
			prctl(PR_SET_PDEATHSIG, SIGKILL);
			if (chdir(dir.c_str()) != 0 || !std::freopen(log.c_str(), "w", stderr)) {
				_exit(126);
			}
			keep_gl_driver_loaded();
			if (lockstep) {
				lockstep->child_side();
				setenv("ZIN_LOCKSTEP", lockstep->child_env().c_str(), 1);
			}
			else {
				unsetenv("ZIN_LOCKSTEP");
			}
			execv(exe.c_str(), argv.data());
			_exit(127);
		}
		if (lockstep) {
			lockstep->parent_side();
		}
	}

	~Game_Process()
	{
		if (pid > 0) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
		}
	}

	// The exit status, or -1 when it did not end within the time.
	int wait_for_exit(int seconds)
	{
		for (int i = 0; i < seconds * 20; i++) {
			if (!running()) {
				return ended_status;
			}
			pause_ms(50);
		}
		return running() ? -1 : ended_status;
	}

	// Whether the program still runs; one that has ended is reaped here, its status kept.
	bool running()
	{
		int status = 0;
		if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
			pid = -1;
			ended_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
		}
		return pid > 0;
	}
	long id() const { return process_id; }

private:
	pid_t pid = -1;
	pid_t process_id = -1;
	int ended_status = -1;
};

class Window_Driver {
public:
	explicit Window_Driver(Display *dpy) : dpy(dpy) {}

	// Finds the game's window and moves it to its own place on the screen, one of four side by
	// side: tests that run at once each read back their own window's pixels, not another's. The
	// window stays wholly on the screen, where alone it can be read back.
	bool find(const char *name, const Game_Process &game, int place, int seconds)
	{
		// Real sleeps: a program in lock step shows its window before its first tick.
		const auto sleep = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
		for (int i = 0; i < seconds * 10 && !window; i++) {
			window = find_named(dpy, DefaultRootWindow(dpy), name, game.id());
			if (!window) {
				sleep();
			}
		}
		if (!window) {
			return false;
		}
		XWindowAttributes attributes;
		for (int i = 0; i < 50; i++) {
			XGetWindowAttributes(dpy, window, &attributes);
			if (attributes.map_state == IsViewable) {
				break;
			}
			sleep();
		}
		const int x = std::max(0, std::min(40 + 460 * (place % 4), DisplayWidth(dpy, DefaultScreen(dpy)) - attributes.width));
		const int y = std::max(0, std::min(300, DisplayHeight(dpy, DefaultScreen(dpy)) - attributes.height));
		XMoveWindow(dpy, window, x, y);
		XSync(dpy, False);
		input_sent();
		return attributes.map_state == IsViewable;
	}

	// A lock step marker (see lockstep.h) after everything sent so far.
	void send_marker(long n)
	{
		XEvent event{};
		event.xclient.type = ClientMessage;
		event.xclient.window = window;
		event.xclient.message_type = XA_INTEGER;
		event.xclient.format = 32;
		event.xclient.data.l[0] = n;
		event.xclient.data.l[1] = 0x5a494e4c;
		XSendEvent(dpy, window, False, NoEventMask, &event);
		XFlush(dpy);
	}

	// The pointer's move and the button's press and release go straight to the game's window,
	// so no other window on the shared test screen can catch them.
	void click(int x, int y)
	{
		XEvent motion{};
		motion.xmotion.type = MotionNotify;
		motion.xmotion.display = dpy;
		motion.xmotion.window = window;
		motion.xmotion.root = DefaultRootWindow(dpy);
		motion.xmotion.x = x;
		motion.xmotion.y = y;
		motion.xmotion.same_screen = True;
		XSendEvent(dpy, window, True, PointerMotionMask, &motion);
		input_sent();
		press_and_release(ButtonPress, ButtonRelease, ButtonPressMask, ButtonReleaseMask, [&](XEvent &event, int type) {
			event.xbutton = XButtonEvent{};
			event.xbutton.type = type;
			event.xbutton.display = dpy;
			event.xbutton.window = window;
			event.xbutton.root = DefaultRootWindow(dpy);
			event.xbutton.x = x;
			event.xbutton.y = y;
			event.xbutton.button = Button1;
			event.xbutton.same_screen = True;
		});
	}

	// A key's press and release, sent straight to the game's window like the clicks.
	void key(KeySym symbol)
	{
		const unsigned code = XKeysymToKeycode(dpy, symbol);
		press_and_release(KeyPress, KeyRelease, KeyPressMask, KeyReleaseMask, [&](XEvent &event, int type) {
			event.xkey = XKeyEvent{};
			event.xkey.type = type;
			event.xkey.display = dpy;
			event.xkey.window = window;
			event.xkey.root = DefaultRootWindow(dpy);
			event.xkey.keycode = code;
			event.xkey.same_screen = True;
		});
	}

	// Counts the pixels of the window's rectangle whose colour is within 40 of (r, g, b).
	int count_colour(int x, int y, int w, int h, int r, int g, int b)
	{
		XRaiseWindow(dpy, window);
		XSync(dpy, False);
		input_sent();
		pause_ms(100);
		XImage *image = XGetImage(dpy, window, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
		if (!image) {
			return -1;
		}
		int n = 0;
		for (int j = 0; j < h; j++) {
			for (int i = 0; i < w; i++) {
				unsigned long p = XGetPixel(image, i, j);
				int pr = int((p & image->red_mask) >> 16), pg = int((p & image->green_mask) >> 8), pb = int(p & image->blue_mask);
				if (std::abs(pr - r) < 40 && std::abs(pg - g) < 40 && std::abs(pb - b) < 40) {
					n++;
				}
			}
		}
		XDestroyImage(image);
		return n;
	}

	// The window's pixels as RGBA rows, top row first; empty when they can't be read.
	std::vector<uint8_t> screenshot(int &w, int &h)
	{
		XRaiseWindow(dpy, window);
		XSync(dpy, False);
		input_sent();
		pause_ms(100);
		XWindowAttributes attributes;
		XGetWindowAttributes(dpy, window, &attributes);
		w = attributes.width;
		h = attributes.height;
		std::vector<uint8_t> rgba;
		XImage *image = XGetImage(dpy, window, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
		if (!image) {
			return rgba;
		}
		rgba.reserve(size_t(w) * size_t(h) * 4);
		for (int j = 0; j < h; j++) {
			for (int i = 0; i < w; i++) {
				unsigned long p = XGetPixel(image, i, j);
				rgba.push_back(uint8_t((p & image->red_mask) >> 16));
				rgba.push_back(uint8_t((p & image->green_mask) >> 8));
				rgba.push_back(uint8_t(p & image->blue_mask));
				rgba.push_back(255);
			}
		}
		XDestroyImage(image);
		return rgba;
	}

	// Resizes the window from outside, as a window manager or `xdotool windowsize` does (the
	// program asked for nothing), keeping it wholly on the screen; waits until the server has it.
	void resize(int w, int h)
	{
		XWindowAttributes attributes;
		XGetWindowAttributes(dpy, window, &attributes);
		const int x = std::max(0, std::min(attributes.x, DisplayWidth(dpy, DefaultScreen(dpy)) - w));
		const int y = std::max(0, std::min(attributes.y, DisplayHeight(dpy, DefaultScreen(dpy)) - h));
		if (x != attributes.x || y != attributes.y) {
			XMoveWindow(dpy, window, x, y);
			XSync(dpy, False);
		}
		XResizeWindow(dpy, window, unsigned(w), unsigned(h));
		XSync(dpy, False);
		input_sent();
	}

	void close()
	{
		send_close(dpy, window);
		input_sent();
	}

private:
	// Sends a press and then a release, each event as `fill` describes it for its type.
	template <typename Fill>
	void press_and_release(int press, int release, long press_mask, long release_mask, Fill fill)
	{
		for (int type : {press, release}) {
			XEvent event{};
			fill(event, type);
			XSendEvent(dpy, window, True, type == press ? press_mask : release_mask, &event);
			XFlush(dpy);
			input_sent();
			pause_ms(40);
		}
		pause_ms(80);
	}

	static void input_sent()
	{
		if (Lockstep_Driver *driver = active_lockstep()) {
			driver->input_sent();
		}
	}

	Display *dpy;
	Window window = 0;
};

} // namespace test_support
