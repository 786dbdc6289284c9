// The move detector: turns the player's key, controller-button and stick events into a record of
// timed presses and matches that record against a list of moves. The battle screen makes one for
// each move entry and checks it every logic tick; the pause menu's practice screen uses one
// outside battle and checks it after each event.
//
// Times are read from the engine's millisecond clock (`zin::util::get_ticks`), not from the game
// clock, so a move entered across the mini pause keeps its real timing. Every time difference and
// comparison is unsigned 32-bit. The detector has no threads, timers or steps: it changes only
// when handed an event or asked to check. Main thread only.
#pragma once

#include "rpg/battle/move_table.h"
#include "lattice/lattice_event.h"

#include <cstdint>
#include <vector>

namespace bramblet {

// The player's bindings that presses are mapped through (the framework globals' `key_u` to
// `key_l` and `joy_b1` to `joy_b4`). The four face keys are fixed: W, D, S and A.
struct Move_Bindings {
	int key_u;
	int key_r;
	int key_d;
	int key_l;
	int joy_b1; // bottom face button
	int joy_b2; // right
	int joy_b3; // left
	int joy_b4; // top
};

// The move button of a key or controller-button event (down or up): the bound direction keys and
// the d-pad give 1 to 4, W D S A and the bound face buttons 5 to 8; an unmapped key or button, and
// every other kind of event, gives 0.
int get_combo_button(const Lattice_Event &event, const Move_Bindings &bindings);

// What the detector asks of the game around it.
class Combo_Detector_Services {
public:
	virtual ~Combo_Detector_Services() = default;
	// The running game's difficulty: 0, 1 or 2.
	virtual int get_difficulty() = 0;
	virtual Move_Bindings get_bindings() = 0;
	// The stick direction after a controller axis event, given the previous one (the game globals'
	// `get_joy_xy`, with the engine's stick thresholds and hysteresis): x and y each -1, 0 or 1,
	// negative is left or up.
	virtual void get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y) = 0;
};

class Combo_Detector {
public:
	// One completed press. A wrong press is button 0 with both times 0.
	struct Detected {
		int button;
		uint32_t press_time;
		uint32_t release_time; // or when the next press cut it short
		bool operator==(const Detected &) const = default;
	};

	// Copies the moves; with `mirrored` (a sneak attack in a running battle) right and left swap
	// in every move. The longest gap comes from the services' difficulty: 750, 250 or 200 ms.
	// `services` must outlive the detector.
	Combo_Detector(std::vector<std::vector<Combo_Event>> moves, Combo_Detector_Services &services, bool mirrored);
	Combo_Detector(const Combo_Detector &) = delete;
	Combo_Detector &operator=(const Combo_Detector &) = delete;

	// The one entry point for input. Key and controller-button repeats, other kinds of event and
	// a release arriving before anything was pressed are passed by; an unmapped key or button is
	// recorded as a wrong press, on its press and again on its release. The event may be
	// rewritten in place: a stick movement becomes the direction key event it stands for, and
	// further key events it causes are queued with `zin::plinth::push_event` for a later pass.
	void handle_event(Lattice_Event *event);
	// Matches the record against the moves, in list order: the first move whose beginning the
	// presses match ends the search, completed or not. Sets what `good`, `error` and `num_ok`
	// report. A press held past its longest hold, a pause longer than the longest gap before the
	// next press, and a pause that long after the last release all make an error.
	void check();
	// The index of the move completed at the last check, or -1.
	int good() const { return good_move; }
	// The presses at the last check begin no move.
	bool error() const { return wrong; }
	// The longest run of correct presses found by the last check.
	int num_ok() const { return ok_run; }
	// Forgets the record and the held button and takes the longest gap from the difficulty
	// again; the results of the last check and the stick direction stay.
	void reset();
	std::vector<Detected> get_detected() const { return detected; }
	// The completed presses and the one held now (its release time 0): all the record holds.
	std::vector<Detected> get_entered() const
	{
		std::vector<Detected> entered = detected;
		if (holding) {
			entered.push_back({held_button, held_since, 0});
		}
		return entered;
	}

	// The move button of a key or controller-button event through the current bindings.
	int get_button(Lattice_Event *event);
	// Steps of `handle_event`: records one accepted event; and turns a change of stick direction
	// from (old_x, old_y) to (x, y) into direction key events, the first written into `event`.
	void process_event(Lattice_Event *event);
	void handle_joy(Lattice_Event *event, int x, int y, int old_x, int old_y);

private:
	// Settles a stick event into a direction and turns it into key events; false when the event
	// is not one the stick record takes.
	bool take_stick(Lattice_Event *event);
	// How many of the move's first presses the presses so far match, up to the number entered.
	int count_matching(const std::vector<Combo_Event> &move, int entered, uint32_t now) const;
	uint32_t gap_for_difficulty();

	std::vector<std::vector<Combo_Event>> moves;
	Combo_Detector_Services &services;
	std::vector<Detected> detected;
	bool holding = false;
	int held_button = COMBO_NONE;
	uint32_t held_since = 0;
	int good_move = -1;
	bool wrong = false;
	float stick_x = 0.0f;
	float stick_y = 0.0f;
	int ok_run = 0;
	uint32_t max_gap = 0;
};

} // namespace bramblet
