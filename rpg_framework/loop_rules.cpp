// The main loop's two plain rules: the ticks due in a pass and the touch corners (see main_loop.h).
#include "rpg_framework/main_loop.h"

namespace trestle {

Tick_Plan plan_ticks(int64_t elapsed_ms, int ticks_run, int passes, int logic_rate, double refresh_rate)
{
	Tick_Plan plan;
	if (elapsed_ms <= 0) {
		plan.ticks = 1;
		return plan;
	}
	const double seconds = double(elapsed_ms) / 1000.0;
	const double average = double(ticks_run) / seconds;
	const double pass_rate = double(passes) / seconds;
	plan.skip_drawing = pass_rate < refresh_rate - 2.0;
	if (average <= double(logic_rate) - 1.0) {
		// A difference of rates, not a count of missing ticks: a young period catches up in a burst.
		const int due = int(float(double(logic_rate) - average));
		plan.ticks = due > 0 ? due : 0;
	}
	return plan;
}

Touch_Corners::Place Touch_Corners::place_of(zin::util::Point<float> point, zin::util::Size<int> screen, int tile_size)
{
	if (point.y >= float(tile_size)) {
		return OUTSIDE;
	}
	if (point.x < float(tile_size)) {
		return TOP_LEFT;
	}
	if (point.x >= float(screen.w - tile_size)) {
		return TOP_RIGHT;
	}
	return OUTSIDE;
}

bool Touch_Corners::handle(int64_t finger, Action action, Place place, bool binding_keys)
{
	auto free_if_held = [finger](int64_t &holder) {
		if (holder == finger) {
			holder = no_finger;
		}
	};
	if (place == OUTSIDE) {
		free_if_held(top_left);
		free_if_held(top_right);
		if (action == DOWN && binding_keys) {
			remembered = finger;
		}
		else if (action == UP && remembered == finger) {
			remembered = no_finger;
		}
		return false;
	}
	int64_t &corner = place == TOP_LEFT ? top_left : top_right;
	int64_t &other = place == TOP_LEFT ? top_right : top_left;
	free_if_held(other);
	if (action == UP) {
		corner = no_finger;
		if (remembered == finger) {
			remembered = no_finger;
		}
		return true;
	}
	if (action == DOWN && binding_keys) {
		remembered = finger;
	}
	else if (remembered != finger) {
		corner = finger;
	}
	return true;
}

} // namespace trestle
