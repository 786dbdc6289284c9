// The battle transitions' base (see transition_step.h).
#include "rpg/shell/transition_step.h"

#include "rpg/shell/game_queries.h"
#include "rpg/shell/gui_drawing_hook_step.h"

#include "core/clock.h"
#include "core/plinth_state.h"
#include "gfx/draw_state.h"
#include "gfx/present.h"
#include "gfx/primitives.h"
#include "gfx/projection.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/omnipresent.h"
#include "widgets/colours.h"

#include <SDL2/SDL.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace bramblet {

namespace {

// Runs one half of a battle transition by elapsed time. In each pass `draw_back` may zoom the
// map's matrices, and `draw_fore` then lays the colour over the picture and puts the kept matrices
// back. Once the duration is over, `run` finishes a covering half with a held full-colour frame
// and restores the matrices. Whether a battle exists is asked afresh at each step, while the
// duration is fixed at construction.
trestle::Area *current_area()
{
	trestle::Area_Game *mode = trestle::globals != nullptr ? trestle::globals->area_game : nullptr;
	return mode != nullptr ? mode->get_current_area() : nullptr;
}

void default_projection()
{
	zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::plinth::screen_offset, zin::plinth::scale);
	zin::gfx::update_projection();
}

void fill_screen(SDL_Color colour)
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	zin::gfx::draw_filled_rectangle(colour, {0.0f, 0.0f}, {float(screen.w), float(screen.h)});
}

} // namespace

float transition_progress(uint32_t elapsed, int duration)
{
	// A zero or negative duration counts as finished, which also keeps the division below from
	// dividing by zero.
	if (duration <= 0) {
		return 1.0f;
	}
	return std::min(1.0f, float(elapsed) / float(duration));
}

float transition_alpha(bool covering, bool battle_exists, float p)
{
	if (!covering) {
		return (1.0f - p) * (1.0f - p);
	}
	if (battle_exists) {
		return p * p;
	}
	if (p < 0.125f) {
		return 0.0f;
	}
	// Rescales the last seven eighths to 0..1, so the fade starts from nothing: p = 0.5625 gives q
	// = 0.5 and a strength of 0.25.
	const float q = (p - 0.125f) / 0.875f;
	return q * q;
}

SDL_Color transition_colour(bool covering, bool battle_exists)
{
	return covering != battle_exists ? zin::plinth::white : zin::plinth::black;
}

// The pieces meet at their borders, so the zoom never jumps: p = 0.0625 gives 3, 0.125 gives 5,
// 0.1875 gives 4, and 0.25 onwards gives 3.
float transition_scale(float p)
{
	float z;
	if (p < 0.125f) {
		z = 8.0f * p;
	}
	else if (p < 0.25f) {
		z = 1.0f - 4.0f * (p - 0.125f);
	}
	else {
		z = 0.5f;
	}
	return 4.0f * z + 1.0f;
}

float transition_angle(float p)
{
	if (p < 0.25f) {
		return 0.0f;
	}
	// At p = 0.625 half of the spin is done: -5 pi, two and a half turns.
	return -10.0f * glm::pi<float>() * (p - 0.25f) / 0.75f;
}

Transition_Step::Transition_Step(bool covering, trestle::Task *task) :
	trestle::Step(task),
	covering(covering),
	duration(covering && !battle_exists() ? into_battle_ms : other_ms)
{
	zin::gfx::get_matrices(saved_modelview, saved_projection);
}

// Covers a step destroyed before `run` has finished, which would otherwise leave the map's zoom
// set.
Transition_Step::~Transition_Step()
{
	restore_matrices();
}

void Transition_Step::start()
{
	start_time = zin::util::get_ticks();
}

float Transition_Step::progress() const
{
	// Meaningful only after `start`; until then the time counts from tick 0.
	return transition_progress(zin::util::get_ticks() - start_time, duration);
}

void Transition_Step::restore_matrices()
{
	zin::gfx::set_matrices(saved_modelview, saved_projection);
	zin::gfx::update_projection();
}

void Transition_Step::present_and_hold(uint32_t ms)
{
	zin::gfx::flip();
	SDL_Delay(ms);
}

bool Transition_Step::run()
{
	if (zin::util::get_ticks() - start_time < uint32_t(duration)) {
		return true;
	}
	if (covering) {
		const bool battle = battle_exists();
		// The last timed frame may have been drawn just short of full strength, so the held
		// picture is built anew with an opaque colour.
		zin::gfx::clear(zin::plinth::black);
		default_projection();
		fill_screen(battle ? zin::plinth::black : zin::plinth::white);
		if (trestle::globals != nullptr && trestle::globals->omnipresent_game != nullptr) {
			trestle::globals->omnipresent_game->draw_fore();
		}
		present_and_hold(hold_ms);
		// Only after the hold, when the full colour has already covered the map.
		show_hidden_entities();
	}
	restore_matrices();
	return false;
}

void Transition_Step::draw_back()
{
	if (!covering || battle_exists()) {
		return;
	}
	const float p = progress();
	const float s = transition_scale(p);
	const glm::vec3 centre(float(zin::plinth::screen_size.w) / 2.0f, float(zin::plinth::screen_size.h) / 2.0f, 0.0f);
	// Points pass through these in reverse order: centre moved to the origin, turned, scaled,
	// moved back. The screen's centre therefore stays put. Starting from the kept matrix each time
	// stops the zoom from building up over frames.
	glm::mat4 modelview = glm::translate(saved_modelview, centre);
	modelview = glm::scale(modelview, glm::vec3(s, s, 1.0f));
	if (p >= 0.25f) {
		modelview = glm::rotate(modelview, transition_angle(p), glm::vec3(0.0f, 0.0f, 1.0f));
	}
	modelview = glm::translate(modelview, -centre);
	glm::mat4 projection = saved_projection;
	zin::gfx::set_matrices(modelview, projection);
	zin::gfx::update_projection();
}

void Transition_Step::draw_fore()
{
	if (!draw_through_overlay(draw_count, *this, true)) {
		return;
	}
	const bool battle = battle_exists();
	if (!entities_hidden) {
		// Set even when nothing is hidden, so the choice is made once, at the first drawing.
		entities_hidden = true;
		if (covering && !battle) {
			hide_entities();
		}
	}
	// The rectangle is measured in screen units, so the projection `draw_back` may have left is
	// replaced first.
	default_projection();
	fill_screen(make_translucent(transition_colour(covering, battle), transition_alpha(covering, battle, progress())));
	restore_matrices();
}

void Transition_Step::hide_entities()
{
	trestle::Area *area = current_area();
	if (area == nullptr) {
		return;
	}
	const std::list<trestle::Map_Entity *> entities = area->get_entities();
	for (trestle::Map_Entity *entity : entities) {
		entity->set_visible(false);
		hidden.push_back(entity);
	}
}

void Transition_Step::show_hidden_entities()
{
	trestle::Area *area = current_area();
	if (area != nullptr) {
		const std::list<trestle::Map_Entity *> entities = area->get_entities();
		for (trestle::Map_Entity *entity : hidden) {
			// Compares pointers without following them, so an entity that has left the area since
			// is not touched.
			if (std::find(entities.begin(), entities.end(), entity) != entities.end()) {
				entity->set_was_visible();
			}
		}
	}
	hidden.clear();
}

} // namespace bramblet
