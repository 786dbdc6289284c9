// Starts the real Lexiflip in its build folder on the X server the tests run under, clicks
// through a whole local game with synthetic mouse input (XTest), reads the high-score screen
// back, closes the window, and finds the new name in the configuration file it wrote.
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace test_support;

namespace {

void pause_ms(int ms)
{
	std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Windows of other tests on the shared screen come and go while the tree is walked: an error
// about one of them is not ours, and must not end the test (Xlib's default handler exits).
int ignore_x_error(Display *, XErrorEvent *)
{
	return 0;
}

Window find_named(Display *dpy, Window w, const char *name)
{
	// The title may be stored as UTF-8, which XFetchName does not return.
	XTextProperty title{};
	if (XGetWMName(dpy, w, &title) && title.value) {
		bool same = std::strcmp(reinterpret_cast<const char *>(title.value), name) == 0;
		XFree(title.value);
		if (same) {
			return w;
		}
	}
	Window root, parent, *children = nullptr;
	unsigned count = 0;
	Window found = 0;
	if (XQueryTree(dpy, w, &root, &parent, &children, &count)) {
		for (unsigned i = 0; i < count && !found; i++) {
			found = find_named(dpy, children[i], name);
		}
		if (children) {
			XFree(children);
		}
	}
	return found;
}

// The game as a child process, killed if a test leaves it running.
class Game_Process {
public:
	Game_Process(const std::string &dir, const std::string &exe, const std::string &log)
	{
		pid = fork();
		if (pid == 0) {
			// The game must not outlive a test that died.
			prctl(PR_SET_PDEATHSIG, SIGKILL);
			if (chdir(dir.c_str()) != 0 || !std::freopen(log.c_str(), "w", stderr)) {
				_exit(126);
			}
			execl(exe.c_str(), exe.c_str(), static_cast<char *>(nullptr));
			_exit(127);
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
			int status = 0;
			if (waitpid(pid, &status, WNOHANG) == pid) {
				pid = -1;
				return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
			}
			pause_ms(50);
		}
		return -1;
	}

	bool running() const { return pid > 0; }

private:
	pid_t pid = -1;
};

class Window_Driver {
public:
	explicit Window_Driver(Display *dpy) : dpy(dpy) {}

	bool find(const char *name, int seconds)
	{
		for (int i = 0; i < seconds * 10 && !window; i++) {
			window = find_named(dpy, DefaultRootWindow(dpy), name);
			if (!window) {
				pause_ms(100);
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
			pause_ms(100);
		}
		return attributes.map_state == IsViewable;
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
		for (int type : {ButtonPress, ButtonRelease}) {
			XEvent button{};
			button.xbutton.type = type;
			button.xbutton.display = dpy;
			button.xbutton.window = window;
			button.xbutton.root = DefaultRootWindow(dpy);
			button.xbutton.x = x;
			button.xbutton.y = y;
			button.xbutton.button = Button1;
			button.xbutton.same_screen = True;
			XSendEvent(dpy, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &button);
			XFlush(dpy);
			pause_ms(40);
		}
		pause_ms(80);
	}

	// Counts the pixels of the window's rectangle whose colour is within 40 of (r, g, b).
	int count_colour(int x, int y, int w, int h, int r, int g, int b)
	{
		XRaiseWindow(dpy, window);
		XSync(dpy, False);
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

	void close()
	{
		Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
		Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
		XEvent event{};
		event.xclient.type = ClientMessage;
		event.xclient.window = window;
		event.xclient.message_type = protocols;
		event.xclient.format = 32;
		event.xclient.data.l[0] = long(del);
		event.xclient.data.l[1] = CurrentTime;
		XSendEvent(dpy, window, False, NoEventMask, &event);
		XFlush(dpy);
	}

private:
	Display *dpy;
	Window window = 0;
};

// The centre of a slot and of a name-entry key, in window pixels.
constexpr int slot_centres[7][2] = {{81, 163}, {241, 163}, {81, 243}, {241, 243}, {81, 323}, {161, 323}, {241, 323}};

void click_key(Window_Driver &w, char letter)
{
	int k = letter - 'A';
	w.click(35 + 50 * (k % 5) + 25, 180 + 50 * (k / 5) + 25);
}

} // namespace

TEST(Lexiflip_Program, PlaysALocalGameAndKeepsTheNameInItsConfiguration)
{
	Display *dpy = XOpenDisplay(nullptr);
	if (!dpy) {
		GTEST_SKIP() << "no X display";
	}
	XSetErrorHandler(ignore_x_error);
	Temp_Dir home;
	std::filesystem::create_directories(home.path() / "Lexiflip");
	// Rows of score 0 make any finished game a high score.
	write_file(home.path() / "Lexiflip" / "Lexiflip.cfg",
	           "<cfg>\n\t<sound>1</sound>\n\t<0>\n\t\t<name>OLDAA</name>\n\t\t<score>0</score>\n\t</0>\n\t<1>\n\t\t<name>OLDBB</name>\n\t\t<score>0</score>\n\t</1>\n</cfg>\n");
	Scoped_Env config("XDG_CONFIG_HOME", home.str());

	const std::string log = (home.path() / "stderr.txt").string();
	Game_Process game(LEXIFLIP_DIR, LEXIFLIP_EXE, log);
	Window_Driver w(dpy);
	ASSERT_TRUE(w.find("Lexiflip", 20)) << "the window never appeared";
	pause_ms(1500);

	w.click(166, 277); // title: play
	pause_ms(1400);
	w.click(167, 293); // choice: local
	pause_ms(1400);
	for (int slot : {0, 2, 4, 5, 6, 1, 3}) {
		w.click(slot_centres[slot][0], slot_centres[slot][1]);
	}
	pause_ms(1600);
	w.click(160, 430); // your score: continue
	pause_ms(1600);
	for (char c : std::string("ZEBRA")) {
		click_key(w, c);
	}
	// The high-score screen (its teal background) comes after a fade of a second, longer on a
	// busy machine; the table of the local game says so in orange under its heading.
	int teal = 0;
	for (int i = 0; i < 50 && teal < 350; i++) {
		pause_ms(200);
		teal = w.count_colour(0, 0, 20, 20, 40, 170, 170);
	}
	EXPECT_GE(teal, 350);
	EXPECT_GT(w.count_colour(100, 105, 120, 40, 255, 165, 0), 30);

	w.click(168, 431); // high scores: back
	pause_ms(1400);
	w.close();
	EXPECT_EQ(game.wait_for_exit(20), 0);
	XCloseDisplay(dpy);

	std::string cfg = read_file(home.path() / "Lexiflip" / "Lexiflip.cfg");
	EXPECT_NE(cfg.find("<sound>1</sound>"), std::string::npos) << cfg;
	EXPECT_NE(cfg.find("<name>ZEBRA</name>"), std::string::npos) << cfg;
	// The new name outranks the old rows of the same score and pushes them down.
	EXPECT_LT(cfg.find("ZEBRA"), cfg.find("OLDAA")) << cfg;

	// Every picture, font and sound the game names was there and could be read.
	std::string errors = read_file(log);
	EXPECT_EQ(errors.find("(ERROR): cannot"), std::string::npos) << errors;
}
