// The main loop's passes (see main_loop.h): the event phase with the framework's remappings and
// touch corners, the logic and game ticks, the end check and the frame's drawing order.
#include "rpg_framework/main_loop.h"

#include "content/sprite.h"
#include "core/clock.h"
#include "core/error.h"
#include "plinth/events.h"
#include "plinth/lockstep.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "content/notification.h"
#include "gfx/present.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/frame.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/omnipresent.h"
#include "rpg_framework/onscreen_controller.h"
#include "rpg_framework/services.h"

namespace trestle {

namespace internal {

Loop_State::Loop_State() : refresh_rate(zin::plinth::refresh_rate > 0 ? zin::plinth::refresh_rate : 60.0) {}

} // namespace internal

namespace {

using internal::Loop_State;

// A game that queues an event for every event it gets must not hold the loop in its event phase.
constexpr int max_pushed_events_per_pass = 1000;

// The mode that runs and draws this tick: battle, else menu, else shop, else exploration.
Game *active_mode()
{
	if (globals->battle_game) {
		return globals->battle_game;
	}
	if (globals->menu_game) {
		return globals->menu_game;
	}
	if (globals->shop_game) {
		return globals->shop_game;
	}
	return globals->area_game;
}

bool game_running()
{
	return globals->area_game != nullptr || globals->battle_game != nullptr;
}

// Runs the mode in `slot`; one answering false is deleted and the slot cleared, unless its run
// already put something else there. Answers whether it ended.
template <typename Mode>
bool run_mode(Mode *&slot)
{
	Mode *mode = slot;
	if (mode->run() || slot != mode) {
		return false;
	}
	slot = nullptr;
	delete mode;
	return true;
}

void tell_corners(Loop_State &state)
{
	if (globals->omnipresent_game) {
		globals->omnipresent_game->set_triangle_pressed(state.corners.top_left_held());
		globals->omnipresent_game->set_x_pressed(state.corners.top_right_held());
	}
}

bool opens_quit_question(const Lattice_Event *event)
{
	if (event->type == EVENT_KEY_DOWN && !event->keyboard.is_repeat) {
		if (event->keyboard.code == KEY_FAKE_QUIT) {
			return true;
		}
		if (globals->key_pause != globals->key_back && event->keyboard.code == globals->key_pause) {
			return true;
		}
	}
	return event->type == EVENT_JOY_DOWN && !event->joystick.is_repeat && globals->joy_pause != globals->joy_back &&
		event->joystick.button == globals->joy_pause;
}

// One converted event, from SDL or from the engine's queue.
void dispatch(Loop_State &state, Lattice_Event *event, bool corner_event)
{
	tell_corners(state);
	if (corner_event) {
		if (globals->omnipresent_game) {
			globals->omnipresent_game->handle_event(event);
		}
		return;
	}
	// While the mini pause is open only the screens (which had the event during its conversion)
	// take input.
	if (Globals::is_mini_paused()) {
		return;
	}
	if (globals->pause_key_enabled && opens_quit_question(event)) {
		globals->mini_pause(false, false);
	}
	handle_event(event);
}

Touch_Corners::Action finger_action(uint32_t type)
{
	if (type == SDL_FINGERDOWN) {
		return Touch_Corners::DOWN;
	}
	return type == SDL_FINGERUP ? Touch_Corners::UP : Touch_Corners::MOTION;
}

void reload_translation()
{
	try {
		globals->load_translation();
	}
	catch (zin::util::Error &e) {
		zin::util::errormsg(e.error_message + "\n");
	}
}

// One SDL event; false when it ends the loop at once (the window closed while no game runs).
bool handle_sdl_event(Loop_State &state, SDL_Event &event)
{
	const bool window_close = event.type == SDL_QUIT;
	if (window_close && !game_running()) {
		zin::plinth::handle_event(&event);
		return false;
	}
	if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_RIGHT && !globals->title_gui_is_top()) {
		// Elsewhere than on the title a right click is the back gesture, when there is a way back.
		if (globals->should_show_back_arrow()) {
			push_simulated_press(back_gesture_key());
		}
		return true;
	}
	if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
		SDL_Keycode &key = event.key.keysym.sym;
		if (key == SDLK_SELECT) {
			key = globals->key_action;
		}
		else if (key == SDLK_F12 && event.type == SDL_KEYDOWN) {
			reload_translation();
		}
		else if (key == SDLK_AC_BACK) {
			if (!globals->should_show_back_arrow()) {
				return true;
			}
			key = back_gesture_key();
		}
	}
	bool corner_event = false;
	if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION) {
		const zin::util::Point<float> at = finger_to_logical(event.tfinger.x, event.tfinger.y);
		const auto place = Touch_Corners::place_of(at, zin::plinth::screen_size, zin::plinth::tile_size);
		corner_event = state.corners.handle(event.tfinger.fingerId, finger_action(event.type), place,
			globals->binding_keys);
	}
	if (is_onscreen_controller_enabled()) {
		const bool mouse = event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN ||
			event.type == SDL_MOUSEBUTTONUP;
		if (mouse || handle_onscreen_controller(&event)) {
			// The pad takes every finger: a touch in a corner still presses it.
			if (corner_event) {
				tell_corners(state);
			}
			return true;
		}
	}
	if (window_close) {
		// A game runs: the close becomes the framework's quit, which ends it first. The engine's
		// own quit state stays clear so that the screens can still close.
		Lattice_Event quit_event;
		quit_event.type = EVENT_QUIT;
		dispatch(state, &quit_event, false);
		return true;
	}
	dispatch(state, zin::plinth::handle_event(&event), corner_event);
	return true;
}

bool event_phase(Loop_State &state)
{
	int pushed = 0;
	for (;;) {
		SDL_Event event;
		if (SDL_PollEvent(&event)) {
			if (event.type == SDL_SYSWMEVENT) {
				// Only lock step asks for the window system's own messages, and it reads them itself.
				continue;
			}
			state.pacer.changed(1);
			if (!handle_sdl_event(state, event)) {
				return false;
			}
			continue;
		}
		if (pushed >= max_pushed_events_per_pass) {
			break;
		}
		Lattice_Event *queued = zin::plinth::pop_pushed_event();
		if (queued == nullptr) {
			break;
		}
		pushed++;
		state.pacer.changed(1);
		dispatch(state, queued, false);
	}
	return true;
}

// The engine's side of one logic tick.
void logic_tick(Loop_State &state)
{
	globals->run();
	state.may_draw = zin::plinth::update();
	SDL_Event tick{};
	tick.type = uint32_t(zin::plinth::timer_event_id);
	Lattice_Event *event = zin::plinth::handle_event(&tick);
	if (event->type != EVENT_NONE) {
		handle_event(event);
	}
	if (is_onscreen_controller_enabled()) {
		update_onscreen_controller();
	}
	state.ticks++;
}

// The game's side of one logic tick: animations, the active mode, the overlay.
void game_tick()
{
	zin::gfx::update_animations();
	if (globals->battle_game) {
		if (run_mode(globals->battle_game) && globals->omnipresent_game) {
			globals->omnipresent_game->end_fade();
		}
	}
	else if (globals->menu_game || globals->shop_game) {
		Area_Game *area = globals->area_game;
		if (area && (area->is_pausing() || area->has_pause_ended())) {
			// Behind a pause that fades in or out the map keeps moving.
			area->run();
		}
		if (globals->menu_game) {
			run_mode(globals->menu_game);
		}
		else if (globals->shop_game) {
			run_mode(globals->shop_game);
		}
	}
	else if (globals->area_game) {
		run_mode(globals->area_game);
	}
	if (globals->omnipresent_game) {
		globals->omnipresent_game->run();
	}
}

void draw_and_present()
{
	internal::compose_frame();
	zin::gfx::flip();
}

} // namespace

namespace internal {

void compose_frame()
{
	Omnipresent_Game *overlay = globals->omnipresent_game;
	Area_Game *area = globals->area_game;
	const bool menu_or_shop = globals->menu_game || globals->shop_game;

	zin::gfx::clear_buffers();
	if (Game *mode = active_mode()) {
		mode->draw_back();
	}
	if (overlay) {
		overlay->draw_back();
	}
	if (globals->battle_game) {
		globals->battle_game->draw();
	}
	else if (menu_or_shop) {
		active_mode()->draw();
		if (area && area->has_pause_ended()) {
			area->draw();
		}
	}
	else if (area) {
		area->draw();
	}
	if (overlay) {
		overlay->draw();
	}
	if (Game *mode = active_mode()) {
		mode->draw_fore();
		// While the pause fades in, the map is drawn over the menu or shop.
		if (menu_or_shop && area && area->is_pausing()) {
			area->draw();
		}
	}
	zin::gfx::draw_guis();
	if (area) {
		area->draw_appear_in();
	}
	if (overlay) {
		overlay->draw_fore();
	}
	zin::gfx::draw_notifications();
	if (is_onscreen_controller_enabled()) {
		draw_onscreen_controller();
	}
	if (overlay) {
		overlay->draw_controls();
	}
}

bool loop_pass(Loop_State &state)
{
	if (globals->work_image && globals->work_image->size != zin::plinth::real_screen_size) {
		delete globals->work_image;
		globals->work_image = nullptr;
		globals->create_work_image();
	}
	enable_onscreen_controller(globals->use_onscreen_controller);

	namespace lockstep = zin::plinth::lockstep;
	if (!lockstep::await_tick()) {
		zin::util::errormsg("lock step: the test has gone; ending\n");
		return false;
	}
	if (!event_phase(state)) {
		return false;
	}

	const uint32_t now = zin::util::get_ticks();
	if (zin::plinth::logic_rate != state.period_rate) {
		state.period_rate = zin::plinth::logic_rate;
		state.period_start = now;
		state.ticks = 0;
		state.passes = 0;
	}
	state.plan = plan_ticks(int64_t(int32_t(now - state.period_start)), state.ticks, state.passes,
		zin::plinth::logic_rate, state.refresh_rate);
	const int tick_rate = zin::plinth::logic_rate;
	if (lockstep::active()) {
		// One tick a pass, whatever the wall clock says; only the allowance's last is drawn.
		state.plan.ticks = 1;
		state.plan.skip_drawing = !lockstep::last_tick_of_allowance(tick_rate);
	}

	for (int i = 0; i < state.plan.ticks; i++) {
		logic_tick(state);
	}
	if (Globals::is_mini_paused()) {
		// Only the selection arrow of the dialog moves.
		for (int i = 0; i < state.plan.ticks && globals->cursor_sprite; i++) {
			globals->cursor_sprite->update();
		}
	}
	else {
		for (int i = 0; i < state.plan.ticks; i++) {
			game_tick();
		}
	}
	lockstep::tick_ran(tick_rate);

	if (zin::plinth::guis.empty() && !game_running()) {
		delete globals->instance;
		globals->instance = nullptr;
		if (globals->quit_requested || !globals->add_title_gui()) {
			return false;
		}
	}

	state.pacer.changed(state.plan.ticks);
	const bool draw = !state.plan.skip_drawing && state.may_draw && state.pacer.frame_due();
	if (draw) {
		draw_and_present();
		state.pacer.frame_drawn();
		lockstep::frame_shown();
	}
	state.passes++;
	// A short rest only: the rate rule counts passes, and skips drawing when they are few.
	if (!lockstep::active()) {
		state.pacer.rest_after(draw || state.plan.ticks > 0, 1);
	}
	return true;
}

} // namespace internal

void loop()
{
	last_screen_size = zin::plinth::screen_size;
	internal::Loop_State state;
	while (internal::loop_pass(state)) {
	}
}

} // namespace trestle
