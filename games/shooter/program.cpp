// Glimmerfall's start-up and shut-down, and the engine's callbacks.
#include "shooter/program.h"

#include "shooter/loop.h"
#include "shooter/screens.h"
#include "shooter/startup.h"

#include "core/cpa.h"
#include "core/data.h"
#include "plinth/events.h"
#include "core/error.h"
#include "core/log.h"
#include "core/platform.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "core/text.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/projection.h"
#include "gfx/window_services.h"
#include "gui/input.h"
#include "gui/popup.h"
#include "lattice/lattice.h"
#include "widgets/widget_config.h"

#include <filesystem>

namespace glimmerfall {

namespace {

// The engine calls its device and controller callbacks without an argument: they act on the
// shooter of the run in progress.
Shooter *running = nullptr;

// An argument list the engine reads through `zin::plinth::argc` and `argv` for the length of
// the run.
struct Engine_Args {
	// Owns the characters that the pointers refer to, so it must not change once the constructor
	// has collected them.
	std::vector<std::string> storage;
	std::vector<char *> pointers;
	explicit Engine_Args(std::vector<std::string> args) : storage(std::move(args))
	{
		for (std::string &a : storage) {
			pointers.push_back(a.data());
		}
		// The list ends with a null pointer, as a C argument list does; argc below does not count
		// it.
		pointers.push_back(nullptr);
		zin::plinth::argc = static_cast<int>(storage.size());
		zin::plinth::argv = pointers.data();
	}
	~Engine_Args()
	{
		zin::plinth::argc = 0;
		zin::plinth::argv = nullptr;
	}
	// A copy would hold pointers into the other object's strings, and its destructor would clear
	// the engine's globals while the first was still in use.
	Engine_Args(const Engine_Args &) = delete;
	Engine_Args &operator=(const Engine_Args &) = delete;
};

// Looks in the list that Engine_Args installed, not in the one main received, so it works only
// while that object lives.
bool engine_switch(const char *name)
{
	return zin::util::bool_arg(false, zin::plinth::argc, zin::plinth::argv, name);
}

// The names of every data file: the archive's entries, or the data folder's files.
std::vector<std::string> data_file_names()
{
	if (zin::plinth::cpa) {
		return zin::plinth::cpa->get_all_filenames();
	}
	std::vector<std::string> names;
	const std::filesystem::path root = zin::util::internal::data_folder(zin::plinth::use_cwd);
	std::error_code error;
	// The error code keeps opening and advancing the walk from throwing: a missing folder gives an
	// empty list, and an error on the way ends the walk with the names found so far.
	for (auto it = std::filesystem::recursive_directory_iterator(root, error);
		 !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
		if (it->is_regular_file()) {
			// Relative to the data folder and with forward slashes on every platform, which
			// dump_images relies on when it splits the path.
			names.push_back(std::filesystem::relative(it->path(), root).generic_string());
		}
	}
	return names;
}

// Every TGA of the data written under "out/" in the working directory, its folders made level
// by level.
void dump_images()
{
	for (const std::string &name : data_file_names()) {
		// Matches ".tga" anywhere in the name, not only at its end.
		if (name.find(".tga") == std::string::npos) {
			continue;
		}
		zin::gfx::Image image(name, true);
		const std::string path = "out/" + name;
		// Each slash ends one folder to make, outermost first: "out/misc/square.tga" makes "out"
		// and then "out/misc".
		for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
			zin::util::mkdir(path.substr(0, slash));
		}
		image.save(path);
	}
}

// STARTED leads to the game and is the only result that goes through end(). DONE means the image
// dump is finished and gives exit status 0; FAILED gives 1.
enum class Start { STARTED, FAILED, DONE };

// The display start-up: the window from the desktop, the engine's second stage and the
// callbacks.
Start start()
{
	// The two limits bracket 16:9, which is about 1.778; 16:10, at 1.6, falls outside.
	zin::gfx::set_min_aspect_ratio(1.75f);
	zin::gfx::set_max_aspect_ratio(1.79f);
	if (engine_switch("logging")) {
		zin::plinth::logging = true;
	}
	const bool dump = engine_switch("dump-images");
	// These switches are static and affect every image, so they are set before start_all and
	// before dump_images loads its first one. They also replace, for this run, what the game would
	// normally use.
	if (dump) {
		zin::gfx::Image::keep_data = true;
		zin::gfx::Image::save_palettes = engine_switch("save-palettes");
		zin::gfx::Image::save_rle = true;
		zin::gfx::Image::save_rgba = false;
		zin::gfx::Image::premultiply_alpha = false;
	}
	const std::vector<std::string> args(zin::plinth::argv, zin::plinth::argv + zin::plinth::argc);
	zin::plinth::adapter = adapter_from_args(args, SDL_GetNumVideoDisplays());

	const zin::util::Size<int> desktop = zin::gfx::get_desktop_resolution();
	zin::gfx::set_minimum_window_size({1280, 720});
	zin::gfx::set_maximum_window_size(desktop);
	const Display_Choice display = choose_display(desktop);
	if (!display.supported) {
		zin::gui::popup("Unsupported System",
			"The minimum resolution supported by this game is 1280x720, which this system does not meet. Exiting.",
			zin::gui::OK);
		return Start::FAILED;
	}
	zin::plinth::font_size = display.font_size;

	// start_all can fail in two ways, by returning false or by throwing. Both leave `started`
	// false and take the same exit below.
	bool started = false;
	try {
		started = zin::plinth::start_all(-1, -1, false, display.window.w, display.window.h);
	}
	catch (zin::util::Error &e) {
		zin::util::errormsg("%s\n", e.error_message.c_str());
	}
	if (!started) {
		zin::gui::fatalerror("plinth::start failed", "Initialization failed.", zin::gui::OK, false);
		return Start::FAILED;
	}
	zin::gfx::enable_press_and_hold(false);
	if (!zin::plinth::font) {
		zin::gui::fatalerror("Fatal Error", "Font not found! Aborting.", zin::gui::OK, false);
		return Start::FAILED;
	}
	// The dump comes after the engine's second stage but before the callbacks, and the game itself
	// is never entered.
	if (dump) {
		dump_images();
		return Start::DONE;
	}
	Lattice::set_focus_sloppiness(0);
	// Registered last, once nothing in this function can fail any more: only end() removes the
	// callbacks, and run() skips end() for the other two results.
	zin::gfx::register_lost_device_callbacks(lost_device, found_device);
	zin::plinth::joystick_disconnect_callback = joystick_disconnected;
	return Start::STARTED;
}

// The shooter's own sounds, image, fonts and texts.
void load_resources(Shooter &shooter)
{
	shooter.button_mml = std::make_unique<zin::audio::MML>("sfx/button.mml");
	shooter.load_fonts();
	// The language has to be set before the translation is loaded.
	shooter.language = "English";
	shooter.load_translation();
	// Without this the first draw_frame would see a changed size and make the fonts a second time.
	shooter.last_screen_size = zin::plinth::real_screen_size;
	shooter.square = std::make_unique<zin::gfx::Image>("misc/square.tga");
	// The saved full-screen choice is applied as a queued key press, which takes effect when loop
	// first drains the events.
	if (shooter.go_fullscreen) {
		gen_f11();
	}
	shooter.shot_normal = std::make_unique<zin::audio::MML>("sfx/shot.mml");
	shooter.shot_big = std::make_unique<zin::audio::MML>("sfx/bigshot.mml");
	shooter.explosion_small = std::make_unique<zin::audio::Sample>("explosion_small.flac");
	shooter.powerup = std::make_unique<zin::audio::Sample>("powerup.flac");

	widgets::Config look;
	look.key_action = shooter.key_action;
	look.joy_action = shooter.joy_action;
	// A borrowed pointer: button_mml keeps ownership, so the widgets' configuration must be
	// cleared when the sound goes.
	look.button_sound = shooter.button_mml.get();
	widgets::set_config(look);
}

// Everything the shooter made, before the engine that made it ends.
void release_resources(Shooter &shooter)
{
	shooter.end_game();
	shooter.arena.bullet_collisions.clear();
	shooter.title_font.reset();
	shooter.small_font.reset();
	shooter.square.reset();
	shooter.shot_normal.reset();
	shooter.shot_big.reset();
	shooter.explosion_small.reset();
	shooter.powerup.reset();
	shooter.button_mml.reset();
	// Drops the raw pointer to the button sound, which was freed just above.
	widgets::set_config(widgets::Config{});
}

// Every screen, the bottom one first; then the engine.
void end(Shooter &shooter)
{
	auto &guis = zin::plinth::guis;
	// Each screen leaves the list before it is deleted, so the list never holds a dead pointer
	// while a destructor runs. The screens go before the resources because they refer to the
	// shooter and its sounds.
	while (!guis.empty()) {
		zin::gui::GUI *screen = guis.front();
		guis.erase(guis.begin());
		delete screen;
	}
	release_resources(shooter);
	// Removed before the engine ends, so that its shut-down cannot call back into a shooter whose
	// resources are gone.
	zin::gfx::register_lost_device_callbacks(nullptr, nullptr);
	zin::plinth::joystick_disconnect_callback = nullptr;
	zin::plinth::end_all();
}

void read_files(Shooter &shooter)
{
	shooter.user_folder = zin::util::get_appdata_dir();
	shooter.scores = default_scores();
	shooter.arena.rumble_enabled = true;
	// Seeded with the engine's present volumes, so a volume that load_settings leaves alone is
	// written back unchanged.
	Settings settings;
	settings.music_volume = zin::plinth::music_volume;
	settings.sfx_volume = zin::plinth::sfx_volume;
	load_settings(shooter.user_folder, settings);
	zin::plinth::music_volume = settings.music_volume;
	zin::plinth::sfx_volume = settings.sfx_volume;
	// Only remembered here, as there is no window yet; load_resources acts on it.
	shooter.go_fullscreen = settings.fullscreen;
	shooter.arena.rumble_enabled = settings.rumble;
	load_scores(shooter.user_folder, shooter.scores);
}

} // namespace

int run(int argc, char **argv, const Run_Hooks &hooks)
{
	Shooter shooter;
	shooter.hooks = hooks;
	shooter.orig_args.assign(argv, argv + argc);
	// Points at a local variable, so each return from here on has to clear it first.
	running = &shooter;

	// Comes before static_start_all, while the choice of driver can still affect how the audio
	// starts.
	choose_audio_driver(shooter.orig_args);
	zin::plinth::window_title = "Glimmerfall";
	zin::plinth::organisation_name = "Ashcombe";
	zin::plinth::game_name = "Glimmerfall";
	zin::plinth::logging = true;
	zin::gfx::Image::ignore_palette = true;
	// Declared after the shooter and destroyed before it. It covers both engine stages and their
	// shut-down, on every return.
	Engine_Args engine_args(plinth_args(shooter.orig_args, true, true, false));

	try {
		zin::plinth::static_start_all(0);
		zin::util::srand(zin::util::run_seed());
	}
	catch (zin::util::Error &e) {
		zin::util::errormsg("Fatal error: %s\n", e.error_message.c_str());
		// The first stage did not complete, so neither of the engine's end calls is made on this
		// path.
		running = nullptr;
		return 1;
	}
	if (hooks.sdl_started) {
		hooks.sdl_started();
	}
	read_files(shooter);

	int status = 0;
	const Start started = start();
	if (started == Start::STARTED) {
		try {
			load_resources(shooter);
			// Only a notice: the title screen opens and the game goes on without a gamepad.
			if (!zin::input::is_joystick_connected()) {
				zin::gui::popup("Gamepad Required", "This game requires a dual analog stick gamepad.", zin::gui::OK);
			}
			push_screen(new Title_GUI(shooter, false));
			loop(shooter);
			// Both files are written only when loop returns normally; an error thrown on the way
			// skips them.
			shooter.write_settings();
			shooter.write_scores();
		}
		catch (zin::util::Error &e) {
			// A data file missing or damaged: said once, and the engine ends as usual.
			zin::util::errormsg("Fatal error: %s\n", e.error_message.c_str());
			zin::gui::popup("Fatal Error", e.error_message, zin::gui::OK);
			status = 1;
		}
		// Reached after an error as well, so screens and resources go in the same order either
		// way.
		end(shooter);
	}
	else {
		status = started == Start::DONE ? 0 : 1;
		release_resources(shooter);
		zin::plinth::end_all();
	}
	zin::plinth::static_end_all();
	running = nullptr;
	return status;
}

void lost_device()
{
	// The engine may call when no run is in progress, so a null pointer is normal here and in the
	// two callbacks below.
	if (!running) {
		return;
	}
	running->title_font.reset();
	running->small_font.reset();
	destroy_barriers(running->arena);
}

// Also called by draw_frame after a change of size, which is why the caller has to have released
// the old fonts and barrier images beforehand.
void found_device()
{
	if (!running) {
		return;
	}
	running->load_fonts();
	if (!running->arena.game) {
		running->arena.offsets.clear();
		return;
	}
	arena_found_device(running->arena, running->clock);
}

void joystick_disconnected()
{
	// An open screen blocks the pause. A second Pause_GUI on top of the first would save the
	// volume already halved, 0.5 for 1.0, as the one to restore.
	if (running && zin::plinth::guis.empty() && running->arena.game) {
		pause_game(*running);
	}
}

// Goes into the engine's queue, not the window system's. drain_events schedules its delayed
// settings write only for window-system key presses, so this one starts none.
void gen_f11()
{
	Lattice_Event e;
	e.type = EVENT_KEY_DOWN;
	e.keyboard.code = SDLK_F11;
	e.keyboard.is_repeat = false;
	e.keyboard.simulated = true;
	zin::plinth::push_event(e);
}

} // namespace glimmerfall
