// Stick directions to direction keys (see stick_keys.h).
#include "rpg_framework/stick_keys.h"

namespace trestle {

namespace {

// Reduces a stick reading to one of four ways or rest, then turns the change between two such
// directions into simulated key events. Nothing is stored here: the caller keeps the settled
// direction and passes it back as `old`.
Lattice_Event simulated_key(Lattice_Event_Type type, int code)
{
	Lattice_Event ev;
	ev.type = type;
	ev.keyboard.code = code;
	ev.keyboard.is_repeat = false;
	ev.keyboard.simulated = true;
	return ev;
}

// One axis: `negative` and `positive` are the keys of its two ways.
void add_axis_change(std::vector<Lattice_Event> &events, int now, int old, int negative, int positive)
{
	if (now == old) {
		return;
	}
	// The release comes first: going from -1 to 1 lets go of `negative` before pressing
	// `positive`, so the two never overlap.
	if (old != 0) {
		events.push_back(simulated_key(EVENT_KEY_UP, old < 0 ? negative : positive));
	}
	if (now != 0) {
		events.push_back(simulated_key(EVENT_KEY_DOWN, now < 0 ? negative : positive));
	}
}

} // namespace

zin::util::Point<int> settle_stick_direction(zin::util::Point<int> read, zin::util::Point<int> old)
{
	if (read.x == 0 || read.y == 0) {
		return read;
	}
	// From (1, 0), a reading of (1, -1) settles as (0, -1).
	if (old.x != 0) {
		return {0, read.y};
	}
	if (old.y != 0) {
		return {read.x, 0};
	}
	return {0, 0};
}

std::vector<Lattice_Event> stick_key_events(zin::util::Point<int> now, zin::util::Point<int> old, const Direction_Keys &keys)
{
	std::vector<Lattice_Event> events;
	add_axis_change(events, now.x, old.x, keys.left, keys.right);
	add_axis_change(events, now.y, old.y, keys.up, keys.down);
	return events;
}

} // namespace trestle
