// The leader's key filter, wandering, looking around and the scripts' walk to a tile (see
// input_step.h).
#include "rpg_framework/input_step.h"

#include "plinth/plinth.h"
#include "core/random.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/area_hooks.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/script_steps.h"

#include <algorithm>

namespace trestle {

namespace {

bool key_down(const Lattice_Event *event, int code)
{
	return event->type == EVENT_KEY_DOWN && event->keyboard.code == code;
}

bool button_down(const Lattice_Event *event, int button)
{
	return event->type == EVENT_JOY_DOWN && event->joystick.button == button && !event->joystick.is_repeat;
}

// Milliseconds of `ticks` logic ticks, in single precision, truncated.
int ticks_to_ms(int ticks)
{
	return int(1000.0f / float(std::max(1, zin::plinth::logic_rate)) * float(ticks));
}

// The step of each wander choice: left, right, up, down.
const zin::util::Point<int> choice_steps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

} // namespace

// ---- The leader -------------------------------------------------------------------------------

bool Player_Input_Step::is_free() const
{
	return !input_paused && Map_Entity_Input_Step::is_free();
}

void Player_Input_Step::handle_event(Lattice_Event *event)
{
	// With one key for back and pause, an open menu owns it as its back key.
	const bool pause_key_counts = !(globals->key_back == globals->key_pause && globals->menu_game);
	if ((key_down(event, globals->key_menu) && !event->keyboard.is_repeat) || button_down(event, globals->joy_menu)) {
		request_menu();
		return;
	}
	if (key_down(event, globals->key_pause) && pause_key_counts) {
		if (!event->keyboard.is_repeat && (!event->keyboard.simulated || event->keyboard.code == KEY_FAKE_QUIT)) {
			mini_pause();
			return;
		}
	}
	else if (key_down(event, KEY_FAKE_QUIT) && !event->keyboard.is_repeat) {
		mini_pause();
		return;
	}
	else if (button_down(event, globals->joy_pause)) {
		mini_pause();
		return;
	}
	if (!input_paused) {
		manual_handle_event(event);
	}
}

void Player_Input_Step::request_menu()
{
	Area_Game *mode = current_exploration();
	if (presses_paused || (following_path && !path_stops_followers) || globals->menu_game || mode == nullptr) {
		return;
	}
	const bool moving = is_moving();
	if (globals->dialogue_active(mode, false, true)) {
		if (moving) {
			end_after_tile = true;
			mini_pause_requested = true;
		}
		return;
	}
	const bool alone = globals->instance == nullptr || globals->instance->players.size() <= 1;
	const bool following = globals->instance && globals->instance->party_following_player;
	if (moving) {
		end_after_tile = true;
		if (alone || following) {
			menu_requested = true;
		}
		else {
			mini_pause_requested = true;
		}
	}
	else if (alone || following) {
		mode->start_menu();
	}
}

// ---- Wandering --------------------------------------------------------------------------------

int wander_choice(int dx, int dy, int radius, const bool permitted[4], int current_choice)
{
	// Back towards home, whatever is permitted.
	if (dx <= -radius) {
		return 1;
	}
	if (dx >= radius) {
		return 0;
	}
	if (dy <= -radius) {
		return 3;
	}
	if (dy >= radius) {
		return 2;
	}
	std::vector<int> allowed;
	for (int i = 0; i < 4; i++) {
		if (permitted[i]) {
			allowed.push_back(i);
		}
	}
	const int n = int(allowed.size());
	if (n == 0) {
		return -1;
	}
	if (current_choice == -1) {
		return allowed[size_t(zin::util::looks_rand(0, n - 1))];
	}
	if (n == 1) {
		return allowed[0];
	}
	const float p = (1.0f - 1.5f / float(n)) / float(n - 1);
	for (int choice : allowed) {
		if (choice != current_choice && p * 1000.0f >= float(zin::util::looks_rand(0, 1000))) {
			return choice;
		}
	}
	return current_choice;
}

bool Wander_Input_Step::run()
{
	if (walking) {
		if (path.empty()) {
			walking = false;
			ticks = 0;
		}
		return true;
	}
	ticks++;
	if (ticks_to_ms(ticks) <= 2499) {
		return true;
	}
	const zin::util::Point<int> at = entity->get_position();
	const bool permitted[4] = {can_wander_l, can_wander_r, can_wander_u, can_wander_d};
	const int choice = wander_choice(at.x - home_position.x, at.y - home_position.y, max_dist_from_home, permitted,
		current_choice);
	if (choice < 0) {
		return true;
	}
	current_choice = choice;
	const zin::util::Point<int> step = choice_steps[choice];
	zin::util::Point<int> target(at.x + step.x, at.y + step.y);
	Area *area = entity->get_area();
	Area_Hooks *hooks = area ? area->get_hooks() : nullptr;
	if (hooks && (hooks->get_fade_zone(target) || !hooks->get_scroll_zones(target).empty())) {
		target = zin::util::Point<int>(at.x - step.x, at.y - step.y); // away from the exit
	}
	if (set_path(target, false, true, false)) {
		walking = true;
	}
	return true;
}

// ---- Looking around ---------------------------------------------------------------------------

bool Look_Around_Input_Step::run()
{
	ticks++;
	if (ticks_to_ms(ticks) <= 4999) {
		return true;
	}
	std::vector<Direction> candidates;
	for (Direction d : {DIR_E, DIR_W, DIR_N, DIR_S}) {
		if (std::find(excluded.begin(), excluded.end(), d) == excluded.end()) {
			candidates.push_back(d);
		}
	}
	if (!candidates.empty()) {
		entity->set_direction(candidates[size_t(zin::util::looks_rand(0, int(candidates.size()) - 1))], true, false);
	}
	ticks = 0;
	return true;
}

// ---- A walk to a tile -------------------------------------------------------------------------

A_Star_Step::A_Star_Step(Map_Entity *entity, zin::util::Point<int> goal, Task *task) :
	Step(task), entity(entity), goal(goal)
{
}

void A_Star_Step::start()
{
	walking = false;
	tries_left = max_tries;
	if (entity_missing(entity, "A_Star_Step")) {
		done = true;
		return;
	}
	try_walk();
}

void A_Star_Step::try_walk()
{
	Map_Entity_Input_Step *input = entity->get_input_step();
	if (input == nullptr || entity->get_position() == goal) {
		done = true;
		return;
	}
	// An entity still finishing a step (a follower as a scene begins) or on another walk is waited
	// for: asked now, it would refuse the path and the scene would wait for it for ever.
	if (patient && (input->is_moving() || input->is_following_path())) {
		return;
	}
	if (input->set_path(goal, false, check_solids, allow_out_of_bounds)) {
		walking = true;
		input->remove_monitor(this);
		input->add_monitor(this);
		return;
	}
	// No way there now (someone stands in it): tried again on the next ticks, then given up.
	if (!patient || --tries_left <= 0) {
		done = true;
	}
}

void A_Star_Step::done_signal(Step *)
{
	walking = false;
	// A walk stopped short by someone in the way is planned again around them.
	if (!patient || entity == nullptr || entity->get_position() == goal || --tries_left <= 0) {
		done = true;
	}
}

void A_Star_Step::forget_entity(const Map_Entity *gone)
{
	if (entity == gone) {
		entity = nullptr;
		walking = false;
		done = true;
	}
}

bool A_Star_Step::run()
{
	if (!done && !walking) {
		try_walk();
	}
	if (!done) {
		return true;
	}
	send_done_signal();
	return false;
}

} // namespace trestle
