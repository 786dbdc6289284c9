// Steps: the base behaviour and the monitor protocol (see scheduler.h).
#include "rpg_framework/scheduler.h"

#include <algorithm>

namespace trestle {

namespace {

// Removes the first entry equal to `step`; answers whether there was one.
bool erase_first(std::vector<Step *> &list, Step *step)
{
	auto found = std::find(list.begin(), list.end(), step);
	if (found == list.end()) {
		return false;
	}
	list.erase(found);
	return true;
}

} // namespace

Step::Step(Task *task) : task(task) {}

Step::~Step()
{
	cut_links();
}

bool Step::run()
{
	return true;
}

void Step::handle_event(Lattice_Event *)
{
}

void Step::draw_back()
{
}

void Step::draw()
{
}

void Step::draw_fore()
{
}

void Step::start()
{
}

void Step::lost_device()
{
}

void Step::found_device()
{
}

void Step::done_signal(Step *)
{
}

void Step::forget_entity(const Map_Entity *)
{
}

void Step::add_monitor(Step *monitor)
{
	monitors.push_back(monitor);
	monitor->monitoring.push_back(this);
}

void Step::remove_monitor(Step *monitor)
{
	if (erase_first(monitors, monitor)) {
		erase_first(monitor->monitoring, this);
	}
}

void Step::send_done_signal()
{
	const std::weak_ptr<char> alive = lifeline.watch();
	const std::vector<Step *> told = monitors;
	for (Step *monitor : told) {
		// A reaction may unlink (or delete) a later monitor, or end this step.
		if (std::find(monitors.begin(), monitors.end(), monitor) == monitors.end()) {
			continue;
		}
		monitor->done_signal(this);
		if (alive.expired()) {
			return;
		}
	}
}

void Step::remove_monitors()
{
	cut_links();
}

void Step::cut_links()
{
	while (!monitors.empty()) {
		Step *monitor = monitors.front();
		monitors.erase(monitors.begin());
		erase_first(monitor->monitoring, this);
	}
	while (!monitoring.empty()) {
		const size_t before = monitoring.size();
		monitoring.front()->remove_monitor(this);
		// `set_monitoring` can leave an entry its step does not mirror: drop it all the same.
		if (monitoring.size() == before) {
			monitoring.erase(monitoring.begin());
		}
	}
}

void Step::set_monitoring(Step *step)
{
	monitoring.push_back(step);
}

void Step::stop_monitoring(Step *step)
{
	erase_first(monitoring, step);
}

} // namespace trestle
