// The router and the per-tick update (see events.h).
#include "plinth/events.h"

#include "audio/audio.h"
#include "core/clock.h"
#include "core/plinth_state.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/present.h"
#include "gfx/projection.h"
#include "gfx/window_services.h"
#include "gui/devsettings.h"
#include "gui/gui.h"
#include "gui/input.h"
#include "gui/screen_stack.h"
#include "lattice/lattice_event.h"

namespace zin::plinth {

namespace {

// A controller in use hides the cursor this long after the mouse last moved.
constexpr uint32_t cursor_hide_delay = 10000;
constexpr int shoulder_left = 9;
constexpr int shoulder_right = 10;

// A null screen answers false, and a class derived from DevSettings_GUI counts as well.
bool is_devsettings(gui::GUI *screen)
{
	return dynamic_cast<gui::DevSettings_GUI *>(screen) != nullptr;
}

gui::GUI *top_screen()
{
	return guis.empty() ? nullptr : guis.back();
}

// Does nothing outside debug mode or when the settings are already on top, so callers may ask
// repeatedly.
void open_devsettings()
{
	if (!debug || (top_screen() && is_devsettings(top_screen()))) {
		return;
	}
	if (auto *screen = new gui::DevSettings_GUI()) {
		guis.push_back(screen);
	}
}

void switch_desktop_fullscreen()
{
	// Holds back update until handle_event sees the window's size change. It is set before the
	// switch so that a size event arising from it clears the flag and not the reverse.
	waiting_for_fullscreen_change = true;
	gfx::toggle_fullscreen_window();
}

// Hiding is decided when some other event arrives, not by a timer. With the mouse last used at
// 5000 ms and a controller connected, the first non-mouse event after 15000 ms hides the cursor.
void show_or_hide_cursor(Lattice_Event *ev)
{
	if (ev->type == EVENT_MOUSE_DOWN || ev->type == EVENT_MOUSE_UP || ev->type == EVENT_MOUSE_AXIS) {
		last_mouse_event = util::get_ticks();
		gfx::show_mouse_cursor(true);
		gfx::set_custom_mouse_cursor();
	}
	else if (util::get_ticks() - last_mouse_event > cursor_hide_delay && input::is_joystick_connected()) {
		gfx::show_mouse_cursor(false);
	}
}

// The full-screen key, the developer key and the two shoulder buttons held together.
void handle_special_keys(Lattice_Event *ev)
{
	// Key repeats are left out, so holding the key down switches once.
	if (ev->type == EVENT_KEY_DOWN && !gfx::is_real_fullscreen() && ev->keyboard.code == fullscreen_key &&
		!ev->keyboard.is_repeat && !(top_screen() && is_devsettings(top_screen()))) {
		switch_desktop_fullscreen();
	}
	if (ev->type == EVENT_KEY_DOWN && ev->keyboard.code == devsettings_key && !ev->keyboard.is_repeat) {
		open_devsettings();
		return;
	}
	const bool shoulder = ev->joystick.button == shoulder_left || ev->joystick.button == shoulder_right;
	if (ev->type == EVENT_JOY_DOWN && !ev->joystick.is_repeat && shoulder) {
		(ev->joystick.button == shoulder_left ? joy_lb : joy_rb) = true;
	}
	else if (ev->type == EVENT_JOY_UP && !ev->joystick.is_repeat && shoulder) {
		(ev->joystick.button == shoulder_left ? joy_lb : joy_rb) = false;
		return;
	}
	// Each flag stays set until its button is released, so the order of pressing does not matter.
	// Later events with both still held come here again, and open_devsettings turns them down
	// while the settings are on top.
	if (joy_lb && joy_rb) {
		open_devsettings();
	}
}

Lattice_Event *route(Lattice_Event *ev)
{
	if (ev->type == EVENT_NONE) {
		return ev;
	}
	show_or_hide_cursor(ev);
	// Scaling comes before input handling and delivery, so both work with the same scaled
	// positions.
	const bool outside = gfx::internal::scale_mouse_event(ev);
	input::handle_event(ev);
	// From here on ev may be focus_event, so the screens and the special keys see the converted
	// event, while input handling has seen the original.
	if (convert_directions_to_focus_events && input::convert_to_focus_event(ev, focus_event)) {
		ev = focus_event;
	}
	// Such an event goes back to the caller without reaching the screens or the special keys.
	if (outside) {
		return ev;
	}
	// Delivery comes before the special keys, so settings opened by this event do not receive it;
	// the loop below already blanks it for the game.
	gui::route_to_top_screen(ev);
	handle_special_keys(ev);
	// While the developer settings are open the game sees nothing.
	for (gui::GUI *screen : guis) {
		if (is_devsettings(screen)) {
			ev->type = EVENT_NONE;
			break;
		}
	}
	return ev;
}

} // namespace

Lattice_Event *handle_event(SDL_Event *event)
{
	if (event->type == SDL_WINDOWEVENT) {
		// The awaited size has arrived, so update may run again.
		if (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
			waiting_for_fullscreen_change = false;
		}
		gfx::handle_window_event(event->window);
	}
	else if (event->type == SDL_QUIT) {
		quitting = true;
	}
	// An id of -1 stands for no timer event; without the test it would be cast to 4294967295 and
	// compared like a real type.
	if (timer_event_id != -1 && event->type == uint32_t(timer_event_id)) {
		// A tick keeps the fields of the event before it.
		lattice_event->type = EVENT_TICK;
	}
	else {
		*lattice_event = lattice_sdl_convert_event(event);
	}
	return route(lattice_event);
}

Lattice_Event *pop_pushed_event()
{
	if (pushed_events.empty()) {
		return nullptr;
	}
	*lattice_event = pushed_events.front();
	// The copy above must come first, since erasing destroys the front element.
	pushed_events.erase(pushed_events.begin());
	return route(lattice_event);
}

// Volumes are published even while a switch or quit is pending; everything after that waits.
bool update()
{
	audio::publish_volumes();
	if (waiting_for_fullscreen_change || waiting_for_resize || quitting) {
		return false;
	}
	gfx::Image *work = gfx::get_work_image();
	if (work && work->size != real_screen_size) {
		gfx::internal::recreate_work_image();
	}
	input::update();
	const bool connected = input::is_joystick_connected();
	// A newly connected controller restarts the cursor's delay. With the mouse last used at 2000
	// ms and a controller plugged in at 60000, the cursor would otherwise vanish at the next
	// event.
	if (connected && !joystick_was_connected) {
		last_mouse_event = util::get_ticks();
	}
	joystick_was_connected = connected;
	gui::update_screens();
	return true;
}

namespace internal {

// Copies the event, so the caller's own is never changed by scaling or blanking.
Lattice_Event *handle_lattice_event(Lattice_Event *event)
{
	*lattice_event = *event;
	return route(lattice_event);
}

} // namespace internal

} // namespace zin::plinth
