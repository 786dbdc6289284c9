// The frame: start, go, end, event routing and the engine callbacks (see frame.h).
#include "rpg_framework/frame.h"

#include "core/cpa.h"
#include "core/data.h"
#include "core/error.h"
#include "core/log.h"
#include "core/platform.h"
#include "plinth/plinth.h"
#include "core/text.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/projection.h"
#include "gfx/window_services.h"
#include "gui/gui.h"
#include "gui/popup.h"
#include "lattice/lattice.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/main_loop.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/services.h"

#include <cstdlib>

namespace trestle {

// Brings the engine up for the game, runs it, routes its input events and takes everything down
// again. The modes live as pointers in the global object, and a null slot means that the mode is
// not in play; events, resizes and device callbacks find their targets by testing these slots. The
// start code runs before that object exists, so the callbacks it installs test globals for null,
// while event handling counts on it being there. Shutdown deletes modes, then screens, then the
// global object, and ends the engine last.
zin::util::Size<int> last_screen_size;

namespace {

constexpr int min_desktop_w = 1280;
constexpr int min_desktop_h = 720;

// Empties the slot before deleting, so code reached from the destructor that tests the slot finds
// null instead of an object half destroyed.
template <typename Mode>
void delete_mode(Mode *&slot)
{
	Mode *mode = slot;
	slot = nullptr;
	delete mode;
}

bool switch_on(const char *name)
{
	return zin::util::bool_arg(false, zin::plinth::argc, zin::plinth::argv, name);
}

void read_adapter_switch()
{
	const int at = zin::util::check_args(zin::plinth::argc, zin::plinth::argv, "+adapter");
	if (at < 0 || at + 1 >= zin::plinth::argc) {
		return;
	}
	// Text that is no number gives 0 from atoi, which is the first display. With two displays, 1
	// is kept while 2 or -1 becomes 0.
	const int adapter = std::atoi(zin::plinth::argv[at + 1]);
	zin::plinth::adapter = adapter >= 0 && adapter < SDL_GetNumVideoDisplays() ? adapter : 0;
}

// Whether SDL's video reaches a display the player can see. Without one (no DISPLAY) SDL falls
// back to a driver that shows nothing, which only counts when SDL_VIDEODRIVER asked for it.
bool display_opened()
{
	// SDL names no driver until its video is initialised, so that must have happened before this
	// test, which start makes ahead of start_all.
	const char *driver = SDL_GetCurrentVideoDriver();
	if (driver == nullptr || SDL_GetNumVideoDisplays() < 1) {
		return false;
	}
	const std::string name = driver;
	return (name != "offscreen" && name != "dummy") || std::getenv("SDL_VIDEODRIVER") != nullptr;
}

// A display the settings or the switch name that the machine doesn't have (any more) gives way
// to the first, instead of keeping the game from starting.
void check_adapter()
{
	const int displays = SDL_GetNumVideoDisplays();
	if (zin::plinth::adapter < 0 || zin::plinth::adapter >= displays) {
		zin::util::infomsg("There is no display %d (%d present); using the first\n", zin::plinth::adapter, displays);
		zin::plinth::adapter = 0;
	}
}

// Every file of the data whose name holds ".tga", saved under "out/"; then the process ends.
[[noreturn]] void dump_data_images()
{
	std::vector<std::string> names;
	if (zin::plinth::cpa) {
		names = zin::plinth::cpa->get_all_filenames();
	}
	internal::dump_images(names, "out/");
	std::exit(0);
}

// Each mode present, in the order the callbacks tell them.
template <typename Call>
void for_each_mode(Call call)
{
	// The pointers are copied before the first call, so a call must not delete a mode that comes
	// later in the array.
	Game *modes[] = {globals->omnipresent_game, globals->battle_game, globals->menu_game, globals->shop_game,
		globals->area_game};
	for (Game *mode : modes) {
		if (mode) {
			call(mode);
		}
	}
}

} // namespace

bool start(zin::util::Size<int> base_size, zin::util::Size<int> window_size)
{
	zin::gfx::set_min_aspect_ratio(1.75f);
	zin::gfx::set_max_aspect_ratio(1.79f);
	if (switch_on("logging")) {
		zin::plinth::logging = true;
	}
	const bool dump_images = switch_on("dump-images");
	if (dump_images) {
		zin::gfx::Image::keep_data = true;
		zin::gfx::Image::save_rle = true;
		zin::gfx::Image::save_rgba = false;
		zin::gfx::Image::premultiply_alpha = false;
		zin::gfx::Image::save_palettes = switch_on("save-palettes");
	}
	if (!display_opened()) {
		const char *display = std::getenv("DISPLAY");
		zin::util::errormsg("No display could be opened (DISPLAY is %s): %s needs a graphical desktop to run. Exiting.\n",
			display ? (std::string("\"") + display + "\"").c_str() : "not set", zin::plinth::game_name.c_str());
		std::exit(1);
	}
	read_adapter_switch();
	check_adapter();
	// A base size of 320 x 180 gives a smallest window of 1280 x 720.
	zin::gfx::set_minimum_window_size(zin::util::Size<int>(base_size.w * 4, base_size.h * 4));
	const zin::util::Size<int> desktop = zin::gfx::get_desktop_resolution();
	zin::gfx::set_maximum_window_size(desktop);
	if (desktop.w < min_desktop_w || desktop.h < min_desktop_h) {
		zin::gui::popup("Unsupported System",
			"The minimum resolution supported by this game is 1280x720, which this system does not meet. Exiting.",
			zin::gui::OK);
		std::exit(1);
	}

	zin::plinth::start_all(base_size.w, base_size.h, false, window_size.w, window_size.h);
	zin::gfx::enable_press_and_hold(false);
	if (zin::plinth::font == nullptr) {
		zin::gui::fatalerror("Fatal Error", "Font not found! Aborting.", zin::gui::OK, false);
		return false;
	}
	if (dump_images) {
		dump_data_images();
	}

	Lattice::set_focus_sloppiness(0);
	start_onscreen_controller(true);
	zin::plinth::get_way_points = get_way_points;
	zin::gfx::register_lost_device_callbacks(lost_device, found_device);
	zin::plinth::joystick_disconnect_callback = joystick_disconnected;
	return true;
}

bool go()
{
	globals->omnipresent_game = new Omnipresent_Game();
	// The qualified name calls the base class's start, even where Omnipresent_Game has its own.
	globals->omnipresent_game->Game::start();
	globals->add_title_gui();
	loop();
	return true;
}

void end()
{
	// The modes go while globals still points to the object holding their slots, so their
	// destructors can reach it.
	if (globals) {
		delete_mode(globals->battle_game);
		delete_mode(globals->menu_game);
		delete_mode(globals->shop_game);
		delete_mode(globals->area_game);
		delete_mode(globals->omnipresent_game);
	}
	// A screen's destructor may look at the stack: take each off before deleting it.
	while (!zin::plinth::guis.empty()) {
		zin::gui::GUI *screen = zin::plinth::guis.front();
		zin::plinth::guis.erase(zin::plinth::guis.begin());
		delete screen;
	}
	// Has to come before end_all, because the destructor still removes its configuration keys from
	// the engine's JSON tree.
	delete_mode(globals);
	zin::plinth::end_all();
}

void handle_event(Lattice_Event *event)
{
	if (event->type == EVENT_NONE) {
		return;
	}
	if (event->type == EVENT_QUIT) {
		// The event is not used up here: after quit_all it goes on to whichever mode is still
		// present.
		quit_all();
		globals->quit_requested = true;
	}
	if (event->type == EVENT_MOUSE_AXIS) {
		mouse_position = zin::util::Point<int>(int(event->mouse.x), int(event->mouse.y));
	}

	// Slots are read again after each call: a mode's handling may end modes.
	auto area_held_back = [] {
		return globals->area_game && (globals->area_game->is_pausing() || globals->area_game->is_paused());
	};
	if (globals->battle_game) {
		globals->battle_game->handle_event(event);
	}
	else if (globals->menu_game) {
		globals->menu_game->handle_event(event);
		// The slot and the pause state are tested only after the menu has had the event, since the
		// menu may have ended the exploration mode.
		if (globals->area_game && !area_held_back()) {
			globals->area_game->handle_event(event);
		}
	}
	else if (globals->shop_game) {
		if (!area_held_back()) {
			globals->shop_game->handle_event(event);
		}
	}
	else if (globals->area_game) {
		globals->area_game->handle_event(event);
	}

	// The size is compared after routing, so a change is noticed with the next event that is not
	// EVENT_NONE. With the menu open over the exploration mode, only the menu and the overlay are
	// resized.
	const zin::util::Size<int> size = zin::plinth::screen_size;
	if (size != last_screen_size) {
		Game *modes[] = {globals->battle_game, globals->menu_game, globals->shop_game, globals->area_game};
		for (Game *mode : modes) {
			if (mode) {
				mode->resize(size);
				break;
			}
		}
		if (globals->omnipresent_game) {
			globals->omnipresent_game->resize(size);
		}
		last_screen_size = size;
	}
}

void lost_device()
{
	if (globals == nullptr) {
		return;
	}
	for_each_mode([](Game *mode) { mode->lost_device(); });
	globals->lost_device();
}

void found_device()
{
	if (globals == nullptr) {
		return;
	}
	// The reverse order of lost_device: the shared images are made again before any mode is told.
	globals->found_device();
	for_each_mode([](Game *mode) { mode->found_device(); });
}

void joystick_disconnected()
{
	if (globals) {
		globals->mini_pause(true, false);
	}
}

std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start)
{
	Area *area = globals && globals->area_game ? globals->area_game->get_current_area() : nullptr;
	return area ? area->get_way_points(start) : std::vector<zin::util::Way_Point>();
}

namespace internal {

int dump_images(const std::vector<std::string> &names, const std::string &out_root)
{
	int written = 0;
	for (const std::string &name : names) {
		if (name.find(".tga") == std::string::npos) {
			continue;
		}
		if (!zin::util::internal::is_safe_data_name(name)) {
			zin::util::errormsg("Not dumping %s: the name leaves the output folder\n", name.c_str());
			continue;
		}
		try {
			// The image is loaded before any folder is made, so a failed load leaves no folder
			// behind for it; the error is logged and the loop goes on.
			zin::gfx::Image image(name, true);
			std::string folder = out_root;
			zin::util::mkdir(folder);
			// For a/b/c.tga this makes a and then a/b under the output root; the part after the
			// last slash is the file name.
			for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
				zin::util::mkdir(out_root + name.substr(0, slash));
			}
			image.save(out_root + name);
			written++;
		}
		catch (zin::util::Error &e) {
			zin::util::errormsg(e.error_message + "\n");
		}
	}
	return written;
}

} // namespace internal

} // namespace trestle
