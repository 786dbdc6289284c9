// The passes of game modes, systems and tasks (see scheduler.h). Steps are in step.cpp.
#include "rpg_framework/scheduler.h"

#include <algorithm>

namespace trestle {

namespace {

// Unlinks the first entry equal to `item`; answers whether there was one.
template <typename T>
bool unlink_first(std::list<T *> &list, T *item)
{
	auto found = std::find(list.begin(), list.end(), item);
	if (found == list.end()) {
		return false;
	}
	list.erase(found);
	return true;
}

template <typename T>
void delete_all(std::list<T *> &list)
{
	// Deleting an entry may not touch the list (owners delete, nobody else), but take each entry
	// off before deleting it so a destructor that looks at the list never meets a freed pointer.
	while (!list.empty()) {
		T *item = list.front();
		list.pop_front();
		delete item;
	}
}

// The entries of a list together with a way to tell which of them were destroyed meanwhile.
template <typename T>
std::vector<std::pair<T *, std::weak_ptr<char>>> watched_copy(const std::list<T *> &list)
{
	std::vector<std::pair<T *, std::weak_ptr<char>>> copy;
	copy.reserve(list.size());
	for (T *item : list) {
		if (item) {
			copy.emplace_back(item, item->watch());
		}
	}
	return copy;
}

// Calls `pass` on every entry of the live list in order; the following entry is taken after the
// call, so entries appended meanwhile get it too.
template <typename T, typename Pass>
void for_each_live(std::list<T *> &list, Pass pass)
{
	for (auto it = list.begin(); it != list.end(); ++it) {
		if (*it) {
			pass(*it);
		}
	}
}

// The first pass that reaches a step as the front of its task starts it, dying or not.
void start_once(Step *step)
{
	if (!step->is_initialised()) {
		step->start();
		step->set_initialised(true);
	}
}

} // namespace

// ---- Game ----------------------------------------------------------------------------------

Game::Game() = default;

Game::~Game()
{
	delete_all(systems);
}

bool Game::start()
{
	return true;
}

void Game::handle_event(Lattice_Event *event)
{
	for (auto &[system, alive] : watched_copy(systems)) {
		if (!alive.expired()) {
			system->handle_event(event);
		}
	}
}

bool Game::run()
{
	System *outer = running_system;
	const bool outer_removed = running_system_removed;
	auto it = systems.begin();
	while (it != systems.end()) {
		System *system = *it;
		if (system == nullptr) {
			++it;
			continue;
		}
		running_system = system;
		running_system_removed = false;
		const bool keep = system->run();
		if (running_system_removed) {
			// Someone took it off the list during its run: it is theirs now.
			it = systems.erase(it);
		}
		else if (!keep) {
			it = systems.erase(it);
			delete system;
		}
		else {
			++it;
		}
	}
	running_system = outer;
	running_system_removed = outer_removed;
	return !systems.empty();
}

void Game::draw_back()
{
	for_each_live(systems, [](System *s) { s->draw_back(); });
}

void Game::draw()
{
	for_each_live(systems, [](System *s) { s->draw(); });
}

void Game::draw_fore()
{
	for_each_live(systems, [](System *s) { s->draw_fore(); });
}

void Game::lost_device()
{
	for_each_live(systems, [](System *s) { s->lost_device(); });
}

void Game::found_device()
{
	for_each_live(systems, [](System *s) { s->found_device(); });
}

void Game::resize(zin::util::Size<int>)
{
}

void Game::forget_entity(const Map_Entity *gone)
{
	for (System *system : systems) {
		for (Task *task : system->get_tasks()) {
			for (Step *step : task->get_steps()) {
				if (step) {
					step->forget_entity(gone);
				}
			}
		}
	}
}

void Game::remove_system(System *system)
{
	auto found = std::find(systems.begin(), systems.end(), system);
	if (found == systems.end()) {
		return;
	}
	if (system == running_system && !running_system_removed) {
		// `run` holds its place in the list at this entry; it unlinks it when the run returns.
		running_system_removed = true;
		return;
	}
	systems.erase(found);
}

// ---- System --------------------------------------------------------------------------------

System::System(Game *game) : game(game) {}

System::~System()
{
	delete_all(tasks);
}

bool System::run()
{
	if (paused) {
		return true;
	}
	for (auto &[task, alive] : watched_copy(tasks)) {
		if (alive.expired()) {
			continue;
		}
		if (!task->run() && !alive.expired() && unlink_first(tasks, task)) {
			delete task;
		}
	}
	return !tasks.empty();
}

void System::handle_event(Lattice_Event *event)
{
	if (paused) {
		return;
	}
	for (auto &[task, alive] : watched_copy(tasks)) {
		if (!alive.expired()) {
			task->handle_event(event);
		}
	}
}

void System::draw_back()
{
	if (!paused) {
		for_each_live(tasks, [](Task *t) { t->draw_back(); });
	}
}

void System::draw()
{
	if (!paused) {
		for_each_live(tasks, [](Task *t) { t->draw(); });
	}
}

void System::draw_fore()
{
	if (!paused) {
		for_each_live(tasks, [](Task *t) { t->draw_fore(); });
	}
}

void System::lost_device()
{
	for_each_live(tasks, [](Task *t) { t->lost_device(); });
}

void System::found_device()
{
	for_each_live(tasks, [](Task *t) { t->found_device(); });
}

void System::remove_task(Task *task)
{
	unlink_first(tasks, task);
}

// ---- Task ----------------------------------------------------------------------------------

Task::Task(System *system) : system(system) {}

Task::~Task()
{
	delete_all(steps);
}

bool Task::run()
{
	if (paused) {
		return true;
	}
	// A null entry at the front holds nothing to run: drop it.
	while (!steps.empty() && steps.front() == nullptr) {
		steps.pop_front();
	}
	if (steps.empty()) {
		return false;
	}
	Step *step = steps.front();
	start_once(step);
	if (step->is_dying() || !step->run()) {
		// A step someone else took off the list during its run is theirs to delete.
		if (unlink_first(steps, step)) {
			delete step;
		}
	}
	else if (step->is_disowned()) {
		move_disowned(step);
	}
	return !steps.empty();
}

void Task::move_disowned(Step *step)
{
	Game *mode = system ? system->get_game() : nullptr;
	if (mode == nullptr) {
		// Nowhere to move it: it stays the front step of this task.
		return;
	}
	auto *new_system = new System(mode);
	auto *new_task = new Task(new_system);
	new_task->steps.push_back(step);
	new_system->get_tasks().push_back(new_task);
	std::list<System *> &list = mode->get_systems();
	list.insert(std::find(list.begin(), list.end(), system), new_system);
	unlink_first(steps, step);
	// The task the step was built with is deleted in this same pass (it is now empty).
	step->task = new_task;
}

Step *Task::front_for_call()
{
	if (paused || steps.empty() || steps.front() == nullptr) {
		return nullptr;
	}
	Step *step = steps.front();
	start_once(step);
	return step->is_dying() ? nullptr : step;
}

void Task::handle_event(Lattice_Event *event)
{
	if (Step *step = front_for_call()) {
		step->handle_event(event);
	}
}

void Task::draw_back()
{
	if (Step *step = front_for_call()) {
		step->draw_back();
	}
}

void Task::draw()
{
	if (Step *step = front_for_call()) {
		step->draw();
	}
}

void Task::draw_fore()
{
	if (Step *step = front_for_call()) {
		step->draw_fore();
	}
}

void Task::lost_device()
{
	for_each_live(steps, [](Step *s) { s->lost_device(); });
}

void Task::found_device()
{
	for_each_live(steps, [](Step *s) { s->found_device(); });
}

void Task::remove_step(Step *step)
{
	unlink_first(steps, step);
}

Task *new_task_in_own_system(Game *mode)
{
	auto *system = new System(mode);
	auto *task = new Task(system);
	system->get_tasks().push_back(task);
	mode->get_systems().push_back(system);
	return task;
}

} // namespace trestle
