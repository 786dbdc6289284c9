// `Pan_Camera_Step`: moves the exploration mode's fixed camera from one map offset to another over
// a time on the game clock (so a mini pause holds it), then ends with the camera exactly at the
// end. The script switches the fixed camera on before and off after; the step only moves it.
#pragma once

#include "core/geometry.h"
#include "rpg_framework/scheduler.h"

#include <cstdint>

namespace bramblet {

class Pan_Camera_Step : public trestle::Step {
public:
	// Offsets as `Scene_Area_Game::set_camera` takes them; `duration` in ms (0 ends on the first run).
	Pan_Camera_Step(zin::util::Point<float> from, zin::util::Point<float> to, unsigned int duration,
		trestle::Task *task);

	void start() override;
	// Gives the exploration mode the camera for now; false once the time is up.
	bool run() override;

private:
	uint32_t start_time = 0;
	zin::util::Point<float> from;
	zin::util::Point<float> to;
	uint32_t duration;
};

// The camera `elapsed` ms into a pan of `duration` ms: `from` moved linearly towards `to`, and
// `to` itself once the time is up.
zin::util::Point<float> pan_camera_at(zin::util::Point<float> from, zin::util::Point<float> to, uint32_t elapsed,
	uint32_t duration);

} // namespace bramblet
