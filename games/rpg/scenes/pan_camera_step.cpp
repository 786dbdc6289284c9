// The camera pan (see pan_camera_step.h).
#include "rpg/scenes/pan_camera_step.h"

#include "rpg/scenes/scene_area_game.h"

#include "rpg_framework/globals.h"

namespace bramblet {

// Works out the pan from the time gone by, not by adding up small moves: start() notes the game
// clock, and each run() turns the time since then into a position and hands it to the exploration
// mode.
zin::util::Point<float> pan_camera_at(zin::util::Point<float> from, zin::util::Point<float> to, uint32_t elapsed,
	uint32_t duration)
{
	// This also keeps a duration of 0 away from the division below.
	if (elapsed >= duration) {
		return to;
	}
	const float t = float(elapsed) / float(duration);
	return zin::util::Point<float>(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y));
}

Pan_Camera_Step::Pan_Camera_Step(zin::util::Point<float> from, zin::util::Point<float> to, unsigned int duration,
	trestle::Task *task) :
	trestle::Step(task),
	from(from),
	to(to),
	duration(duration)
{
}

void Pan_Camera_Step::start()
{
	start_time = trestle::Globals::get_ticks();
}

bool Pan_Camera_Step::run()
{
	const uint32_t elapsed = trestle::Globals::get_ticks() - start_time;
	if (Scene_Area_Game *mode = scene_area_game()) {
		mode->set_camera(pan_camera_at(from, to, elapsed, duration));
	}
	return elapsed < duration;
}

} // namespace bramblet
