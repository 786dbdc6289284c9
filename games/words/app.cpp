// Start-up in its fixed order, the Allegro side of the screens' services (fades, the error
// screen, sound, redraws) and the main loop's host.
#include "words/app.h"

#include "words/built_in_words.h"
#include "words/draw.h"
#include "words/log.h"
#include "words/loop.h"
#include "words/sound.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_color.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace lexiflip {

namespace {

// Brings Allegro up, loads what the game needs, runs the loop and saves the settings.
// `run_program` owns the game, the resources, the sound and the server; `Allegro_Services` and
// `Allegro_Loop` hold references to them, so both work on the same `game.current`. `take_event`
// stores an event that `dispatch` then reads, and a mouse press goes to `on_click` together with
// the services. Fades and the error screen block the thread until they are over.
constexpr double fade_seconds = 1.0;
constexpr double error_seconds = 3.0;

// Allegro's per-user settings folder, created when missing, with a trailing "/".
std::string settings_dir()
{
	ALLEGRO_PATH *path = al_get_standard_path(ALLEGRO_USER_SETTINGS_PATH);
	// With an empty result the config path is the bare file name, which is relative to the working
	// directory.
	if (!path) {
		return {};
	}
	// The text belongs to `path`, so it is copied before the path is destroyed.
	std::string dir = al_path_cstr(path, '/');
	al_destroy_path(path);
	if (!dir.empty() && dir.back() != '/') {
		dir += '/';
	}
	al_make_directory(dir.c_str());
	return dir;
}

class Allegro_Services final : public Services {
public:
	Allegro_Services(Game &game, Resources &resources, Sound &sound, Server_Link &link)
	    : game(game), resources(resources), sound(sound), link(link)
	{
	}

	void play_click() override { sound.play_click(); }
	void play_error() override { sound.play_error(); }
	void start_music() override { sound.start_music(); }
	void stop_music() override { sound.stop_music(); }
	Server_Link &server() override { return link; }

	// Half a second into black over the old screen, half a second out of black over the new one;
	// nothing updates and no event is handled meanwhile.
	void switch_screen(Screen_Id to) override
	{
		double start = al_get_time();
		bool black_shown = false;
		while (al_get_time() < start + fade_seconds) {
			double t = al_get_time() - start;
			// The black layer's alpha is 2t: at t = 0.25 s the old screen is half covered.
			if (t < fade_seconds / 2 && !black_shown) {
				draw_screen(game.current, game, resources);
				al_draw_filled_rectangle(0, 0, 320, 480, al_map_rgba_f(0, 0, 0, float(2 * t)));
			} else if (!black_shown) {
				black_shown = true;
				draw_screen(to, game, resources);
				al_draw_filled_rectangle(0, 0, 320, 480, al_map_rgba_f(0, 0, 0, 1));
				// Moves the start so that t is 0.5 from here on; time spent on the first drawing
				// of the new screen does not shorten the fade-in.
				start = al_get_time() - fade_seconds / 2;
			} else {
				draw_screen(to, game, resources);
				// Runs from 1 at t = 0.5 to 0 at t = 1, for example 0.5 at 0.75. The clock is read
				// again after the loop's test, so t can pass 1 and the result needs the lower
				// bound.
				float alpha = std::max(0.0f, float(1 - 2 * (t - fade_seconds / 2)));
				al_draw_filled_rectangle(0, 0, 320, 480, al_map_rgba_f(0, 0, 0, alpha));
			}
			al_flip_display();
			al_rest(0.001);
		}
		// Changed only after the loop, because the first half still draws the old screen through
		// `game.current`.
		game.current = to;
	}

	void show_error() override
	{
		draw_error_screen(resources);
		al_flip_display();
		al_rest(error_seconds);
	}

	void redraw() override
	{
		clear_to_black();
		draw_screen(game.current, game, resources);
		al_flip_display();
	}

private:
	Game &game;
	Resources &resources;
	Sound &sound;
	Server_Link &link;
};

class Allegro_Loop final : public Loop_Host {
public:
	Allegro_Loop(ALLEGRO_EVENT_QUEUE *queue, Game &game, Services &services, Resources &resources)
	    : queue(queue), game(game), services(services), resources(resources)
	{
	}

	bool take_event(Loop_Event &kind) override
	{
		// The event is kept in the member for `dispatch`, so the next call overwrites it.
		if (!al_get_next_event(queue, &event)) {
			return false;
		}
		kind = event.type == ALLEGRO_EVENT_TIMER           ? Loop_Event::timer
		       : event.type == ALLEGRO_EVENT_DISPLAY_CLOSE ? Loop_Event::close
		                                                   : Loop_Event::other;
		return true;
	}

	void dispatch() override
	{
		// Every screen reacts to mouse presses only, of any button.
		if (event.type == ALLEGRO_EVENT_MOUSE_BUTTON_DOWN) {
			on_click(game, services, event.mouse.x, event.mouse.y);
		}
	}

	bool queue_empty() override { return al_is_event_queue_empty(queue); }
	void update() override { update_screen(game); }

	void draw_frame() override
	{
		clear_to_black();
		draw_screen(game.current, game, resources);
		al_flip_display();
	}

	void rest() override { al_rest(0.001); }

private:
	ALLEGRO_EVENT_QUEUE *queue;
	ALLEGRO_EVENT event{};
	Game &game;
	Services &services;
	Resources &resources;
};

void show_loading(int dots, void *data)
{
	// `data` must point to a `Resources`; `run_program` passes it along with this function to
	// `fetch_word_list`.
	draw_loading(*static_cast<const Resources *>(data), dots);
	al_flip_display();
}

int image_width(ALLEGRO_BITMAP *b)
{
	// A missing image counts as 0 wide, so the layout can be worked out without it.
	return b ? al_get_bitmap_width(b) : 0;
}

int image_height(ALLEGRO_BITMAP *b)
{
	return b ? al_get_bitmap_height(b) : 0;
}

} // namespace

int run_program()
{
	// Seeds `std::rand`, which the local letter draw uses; without it each run would draw the same
	// sequence.
	std::srand(unsigned(std::time(nullptr)));
	// Allegro is not shut down at exit: the window and the graphics driver live until the
	// process ends, which keeps the driver's own allocations attributed to it in leak checks.
	if (!al_install_system(ALLEGRO_VERSION_INT, nullptr)) {
		log_error("Allegro could not start\n");
		return 1;
	}
	// Must come before `settings_dir`, since Allegro builds the user settings path from the
	// application name.
	al_set_app_name("Lexiflip");

	auto game = std::make_unique<Game>();
	const std::string config_path = settings_dir() + config_file_name;
	game->settings = load_config(config_path);

	al_install_mouse();
	al_init_primitives_addon();
	al_init_image_addon();
	al_init_font_addon();
	al_init_ttf_addon();

	// May be null; `Sound` is handed the plain pointer, and being declared later it is destroyed
	// before the device.
	std::unique_ptr<Audio_Device> audio = open_allegro_audio();

	ALLEGRO_EVENT_QUEUE *queue = al_create_event_queue();
	// Thirty ticks a second. Ticks queue up from the registration below, so some may already be
	// waiting when the loop starts.
	ALLEGRO_TIMER *timer = al_create_timer(1.0 / 30);
	al_start_timer(timer);
	al_register_event_source(queue, al_get_timer_event_source(timer));
	al_register_event_source(queue, al_get_mouse_event_source());

	ALLEGRO_DISPLAY *display = al_create_display(screen_width, screen_height);
	if (!display) {
		log_error("cannot open the %dx%d window\n", screen_width, screen_height);
		return 1;
	}
	al_set_window_title(display, "Lexiflip");
	if (ALLEGRO_BITMAP *icon = load_sized_bitmap("icon48.png")) {
		al_set_display_icon(display, icon);
		al_destroy_bitmap(icon);
	}
	// Blends with straight alpha, matching the bitmaps loaded without premultiplied alpha below;
	// Allegro's defaults assume premultiplied colours, so the two settings must change together.
	al_set_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA);
	// Flags apply only to bitmaps created afterwards, so this has to precede `load_resources`.
	al_set_new_bitmap_flags(ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR | ALLEGRO_NO_PREMULTIPLIED_ALPHA);

	auto resources = std::make_unique<Resources>();
	load_resources(*resources);
	setup_smileys(game->decorations);
	al_register_event_source(queue, al_get_display_event_source(display));

	Sound sound(audio.get());
	sound.load();
	// Needs the loaded images, because the button areas are computed from their sizes.
	layout_buttons(*game, image_width(resources->on_image), image_height(resources->on_image), image_width(resources->off_image),
	               image_width(resources->continue_image), image_height(resources->continue_image));

	game->current = Screen_Id::title;
	if (game->settings.sound_on) {
		sound.start_music();
	}

	No_Server server;
	Allegro_Services services(*game, *resources, sound, server);
	bool refused = false;
	game->word_list = fetch_word_list(server, refused, show_loading, resources.get());
	// Leaves before the loop and before `save_config`, so a refused start does not write the
	// config file.
	if (refused) {
		services.show_error();
		return 1;
	}
	// An empty list without a refusal is not an error: the game goes on with its own words.
	if (game->word_list.empty()) {
		game->word_list = built_in_words();
	}

	Allegro_Loop loop(queue, *game, services, *resources);
	run_loop(loop);

	save_config(config_path, game->settings);

	free_resources(*resources);
	return 0;
}

} // namespace lexiflip
