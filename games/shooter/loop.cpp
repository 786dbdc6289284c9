// The main loop, the event rule and the game-over hand-off.
#include "shooter/loop.h"

#include "shooter/arena_draw.h"
#include "shooter/program.h"
#include "shooter/screens.h"

#include "core/clock.h"
#include "plinth/events.h"
#include "plinth/pacing.h"
#include "plinth/plinth.h"
#include "gfx/draw_state.h"
#include "gfx/gfx.h"
#include "content/notification.h"
#include "gfx/present.h"
#include "lattice/lattice_event.h"

namespace glimmerfall {

namespace {

// Turns real time and input into ticks and frames. Each pass of loop drains the events, runs the
// ticks that are due, draws at most one frame, and then either returns, hands a lost game over to
// its next screen or rests. An event goes through the engine and its screens first and through the
// pause rule second; shooter.was_paused, taken before the routing, tells the rule what the clock
// was like earlier. Setting shooter.quit is only a request: the pass in progress still runs its
// ticks before loop returns.
constexpr uint32_t settings_write_delay = 10000;

// Built after the event was routed, so paused is what the screens left behind and was_paused is
// what they found.
Event_Rule_State rule_state(const Shooter &shooter)
{
	Event_Rule_State state;
	state.game_running = shooter.arena.game && !shooter.arena.gameover;
	state.paused = shooter.clock.paused;
	state.was_paused = shooter.was_paused;
	state.key_back = shooter.key_back;
	state.joy_back = shooter.joy_back;
	return state;
}

// The right mouse button as the back key: a simulated press and release.
void queue_back_key(const Shooter &shooter)
{
	// Down must come before up. Both wait in the engine's queue until drain_events has emptied the
	// window-system events, and are popped one at a time.
	for (Lattice_Event_Type type : {EVENT_KEY_DOWN, EVENT_KEY_UP}) {
		Lattice_Event e;
		e.type = type;
		e.keyboard.code = shooter.key_back;
		e.keyboard.is_repeat = false;
		e.keyboard.simulated = true;
		zin::plinth::push_event(e);
	}
}

// Every window-system event, then one queued event, again and again until both are empty; each
// is a change the next frame shows.
void drain_events(Shooter &shooter, zin::plinth::Frame_Pacer &pacer)
{
	for (;;) {
		SDL_Event event;
		while (SDL_PollEvent(&event)) {
			pacer.changed(1);
			// A quit is not routed to the screens. The polling goes on, and loop acts on the flag
			// later in the same pass.
			if (event.type == SDL_QUIT) {
				shooter.was_paused = shooter.clock.paused;
				shooter.quit = true;
				continue;
			}
			if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_RIGHT) {
				queue_back_key(shooter);
				continue;
			}
			// The key press is not consumed here: it still goes on to the engine below. Key
			// repeats are not filtered out, so holding the key keeps moving the write later.
			if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) {
				schedule_settings_write(shooter, shooter.clock.get_ticks());
			}
			// Must be read before the routing. When the back key closes the pause screen, the
			// clock already runs again by the time the rule looks; was_paused is then still true,
			// and the same press does not pause the game anew.
			shooter.was_paused = shooter.clock.paused;
			handle_event(shooter, zin::plinth::handle_event(&event));
		}
		// Taken before the pop, so that was_paused holds the state from before the queued event
		// had any effect.
		const bool paused = shooter.clock.paused;
		Lattice_Event *queued = zin::plinth::pop_pushed_event();
		if (!queued) {
			return;
		}
		pacer.changed(1);
		shooter.was_paused = paused;
		handle_event(shooter, queued);
	}
}

void run_tick(Shooter &shooter, bool &draw)
{
	// Overwritten by each tick, so after several ticks in one pass the last answer decides whether
	// a frame may be drawn.
	draw = zin::plinth::update();
	SDL_Event tick{};
	tick.type = static_cast<uint32_t>(zin::plinth::timer_event_id);
	handle_event(shooter, zin::plinth::handle_event(&tick));
	game_logic(shooter.arena, shooter.clock, zin::plinth::real_screen_size);
}

void draw_frame(Shooter &shooter)
{
	const zin::util::Size<int> size = zin::plinth::real_screen_size;
	// A new size needs the fonts and barrier images made again. They are dropped first, because
	// found_device only makes the new ones. The font size is a tenth of the height: 720 gives 72.
	if (size.w != shooter.last_screen_size.w || size.h != shooter.last_screen_size.h) {
		zin::plinth::font_size = static_cast<int>(size.h / 10.0f);
		zin::gfx::resize_window(size.w, size.h);
		shooter.title_font.reset();
		shooter.small_font.reset();
		destroy_barriers(shooter.arena);
		found_device();
		shooter.last_screen_size = size;
	}
	zin::gfx::clear_buffers();
	if (shooter.arena.game) {
		draw_arena(shooter);
	}
	else {
		zin::gfx::clear(zin::plinth::black);
	}
	zin::gfx::draw_guis();
	zin::gfx::draw_notifications();
	if (shooter.hooks.frame_drawn) {
		shooter.hooks.frame_drawn(shooter);
	}
	zin::gfx::flip();
}

} // namespace

// Whole ticks only: 15 ms gives 0, 16 gives 1 and 40 gives 2. A negative count gives 0.
int ticks_due(int32_t elapsed)
{
	return elapsed > tick_length - 1 ? elapsed / tick_length : 0;
}

Event_Action event_rule(const Lattice_Event &event, const Event_Rule_State &state)
{
	if (event.type == EVENT_NONE) {
		return Event_Action::NONE;
	}
	// Tested before the pause conditions, so that quitting also works on a paused or lost game.
	if (event.type == EVENT_QUIT) {
		return Event_Action::QUIT;
	}
	if (!state.game_running || state.paused || state.was_paused) {
		return Event_Action::NONE;
	}
	const bool back = (event.type == EVENT_JOY_DOWN && event.joystick.button == state.joy_back) ||
		(event.type == EVENT_KEY_DOWN && event.keyboard.code == state.key_back);
	return back ? Event_Action::PAUSE : Event_Action::NONE;
}

// A null event is accepted and ignored, so callers can pass on the engine's result unchecked.
void handle_event(Shooter &shooter, const Lattice_Event *event)
{
	if (!event) {
		return;
	}
	switch (event_rule(*event, rule_state(shooter))) {
	case Event_Action::QUIT:
		shooter.quit = true;
		break;
	case Event_Action::PAUSE:
		pause_game(shooter);
		break;
	case Event_Action::NONE:
		break;
	}
}

// Each way out of Pause_GUI unpauses the clock once, which matches the single pause here.
void pause_game(Shooter &shooter)
{
	shooter.play_button();
	shooter.clock.pause_timers();
	push_screen(new Pause_GUI(shooter, false));
}

void schedule_settings_write(Shooter &shooter, uint32_t now)
{
	// The sum may wrap: 4294967000 + 10000 is stored as 9704. `now` has to come from
	// shooter.clock, the clock maybe_write_settings compares with.
	shooter.save_settings_at = now + settings_write_delay;
	shooter.save_the_settings = true;
}

void maybe_write_settings(Shooter &shooter)
{
	// The due time may lie past a wrap of the clock: compare by the signed difference.
	if (shooter.save_the_settings && static_cast<int32_t>(shooter.clock.get_ticks() - shooter.save_settings_at) >= 0) {
		shooter.save_the_settings = false;
		shooter.write_settings();
	}
}

bool game_over_hand_off(Shooter &shooter)
{
	Arena &arena = shooter.arena;
	if (!arena.game || !arena.gameover ||
		static_cast<int32_t>(shooter.clock.get_ticks() - (arena.gameover_start + gameover_length)) < 0) {
		return false;
	}
	// The front entry is the lowest. With 1000 there, a score of 999 goes to the title and 1000 to
	// the initials; an empty table goes to the title.
	if (shooter.scores.empty() || arena.score < shooter.scores.front().score) {
		push_screen(new Title_GUI(shooter, false));
	}
	else {
		push_screen(new Initials_GUI(shooter, false));
	}
	// Initials_GUI reads arena.score only when the last letter is confirmed, after this call, so
	// end_game has to leave the score in place.
	shooter.end_game();
	return true;
}

void loop(Shooter &shooter)
{
	uint32_t last = zin::util::get_ticks();
	if (shooter.quit) {
		return;
	}
	int rate = zin::plinth::logic_rate;
	bool draw = true;
	zin::plinth::Frame_Pacer pacer;
	for (;;) {
		if (shooter.hooks.pass_started) {
			shooter.hooks.pass_started(shooter);
		}
		maybe_write_settings(shooter);
		drain_events(shooter, pacer);
		// A changed logic rate restarts the count from now, so time measured under the old rate
		// causes no burst of ticks.
		if (zin::plinth::logic_rate != rate) {
			last = zin::util::get_ticks();
			rate = zin::plinth::logic_rate;
		}
		const int n = ticks_due(static_cast<int32_t>(zin::util::get_ticks() - last));
		for (int i = 0; i < n; i++) {
			run_tick(shooter, draw);
		}
		// One animation step for each tick, after all the ticks of the pass.
		for (int i = 0; i < n; i++) {
			zin::gfx::update_animations();
		}
		// Advances by the ticks run, not to the present, so the remainder carries over: after 40
		// ms two ticks run, `last` moves 32 and 8 ms count towards the next.
		last += tick_length * n;
		pacer.changed(n);
		const bool drew = draw && pacer.frame_due();
		if (drew) {
			draw_frame(shooter);
			pacer.frame_drawn();
		}
		// A screen that starts a game or opens another screen must do so before it closes, or this
		// test could find neither and end the program.
		if (shooter.quit || (zin::plinth::guis.empty() && !shooter.arena.game)) {
			return;
		}
		if (shooter.arena.game && shooter.arena.gameover) {
			game_over_hand_off(shooter);
		}
		pacer.rest_after(drew || n > 0, tick_length - static_cast<int32_t>(zin::util::get_ticks() - last));
	}
}

} // namespace glimmerfall
