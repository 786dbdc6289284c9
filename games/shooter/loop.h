// Glimmerfall's main loop: window-system events and queued events, as many fixed 16 ms ticks as
// real time calls for (engine update, tick event, arena tick), a frame whenever the engine lets
// one be drawn, the settings write ten seconds after a full-screen switch, and the hand-off
// from a lost game to the initials or the title screen. Main thread only. When the buffer swap
// does not wait for the display (no vsync), a pass draws only when a tick ran or an event was
// handled since the last frame, or the window needs its picture again, and a pass that did
// nothing rests until the next tick is due ("plinth/pacing.h").
#pragma once

#include "shooter/shooter.h"

#include <cstdint>

class Lattice_Event;

namespace glimmerfall {

// The simulation's fixed tick.
constexpr int tick_length = 16;

// Ticks due after `elapsed` ms (a signed count: a clock that went back runs none).
int ticks_due(int32_t elapsed);

// What the shooter's event rule makes of a routed event.
enum class Event_Action { NONE, QUIT, PAUSE };
struct Event_Rule_State {
	bool game_running = false; // an arena exists and is not lost
	bool paused = false;       // the game clock is frozen now
	bool was_paused = false;   // it was before the event was routed
	int key_back = 0;
	int joy_back = 0;
};
// The quit event quits; the back key or back button pauses a game that runs, is not lost and was
// not paused before or after the event was routed (so the press that resumes a game never
// pauses it again at once). Everything else does nothing.
Event_Action event_rule(const Lattice_Event &event, const Event_Rule_State &state);
// Applies the rule: the pause plays the button sound, freezes the clock and opens the pause
// screen.
void handle_event(Shooter &shooter, const Lattice_Event *event);

// Pauses a running game: button sound, clock frozen, pause screen on top.
void pause_game(Shooter &shooter);

// A full-screen key press at game time `now`: the settings are written 10000 ms later (a
// second press moves the time).
void schedule_settings_write(Shooter &shooter, uint32_t now);
// Writes the settings when the scheduled write is due.
void maybe_write_settings(Shooter &shooter);

// Once a lost game has run on for its fading time: the initials screen when the score reaches
// the lowest entry of the table (equal included), else the title; the arena is freed. Answers
// whether the hand-off happened.
bool game_over_hand_off(Shooter &shooter);

// Runs until the window is closed or the last screen closes with no game running.
void loop(Shooter &shooter);

} // namespace glimmerfall
