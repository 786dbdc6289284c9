// The exploration mode's tick, current area, party, factories, pause and appear effect, and game
// over (see area_game.h). Changes of area are in area_change.cpp.
#include "rpg_framework/area_game.h"

#include "rpg_framework/area.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"

#include "audio/mml.h"
#include "plinth/plinth.h"
#include "core/random.h"
#include "rpg_framework/instance.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "gfx/window_services.h"
#include "rpg_framework/globals.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace trestle {

Area_Game::Area_Game() : saved_sfx_volume(float(zin::plinth::sfx_volume))
{
	make_plasma();
}

Area_Game::~Area_Game()
{
	if (area && scrolling) {
		// Mid-scroll the party stands in neither area's list: the old one takes it back to own it.
		for (Map_Entity *member : players) {
			if (member) {
				area->get_entities().push_back(member);
			}
		}
	}
	if (area) {
		// The area is ended while its entities still exist, then deleted. The next area is null
		// except during a change, and deleting null does nothing.
		area->end();
		delete area;
		area = nullptr;
	}
	delete next_area;
	next_area = nullptr;
	delete plasma;
}

bool Area_Game::run()
{
	// A change of area takes the whole tick: until it is over, neither the request to leave play
	// nor the game over time is looked at.
	if (fading) {
		return run_fade();
	}
	if (scrolling) {
		return run_scroll();
	}
	saved_sfx_volume = float(zin::plinth::sfx_volume);
	if (area) {
		area->run();
	}
	bool answer = true;
	if (pausing) {
		// The unsigned difference stays right even when the clock wraps around. With 500 ms, a
		// pause begun at 1000 is in force from the first tick at 1500 or later, and the systems
		// stand still from the start of the fade.
		if (Globals::get_ticks() - pause_start_time >= uint32_t(std::max(0, pause_fade_time))) {
			pausing = false;
			paused = true;
		}
	}
	else if (!paused) {
		answer = Game::run();
	}
	if (area) {
		// Leaving play goes before a change of area asked for in the same tick. A change begun
		// here does its first step of fade or scroll on the next tick.
		if (area->exit_gameplay()) {
			return false;
		}
		if (!area->get_next_area_name().empty()) {
			start_area_change();
		}
	}
	if (gameover && globals && Globals::get_ticks() - gameover_time >= uint32_t(std::max(0, globals->gameover_timeout))) {
		answer = false;
	}
	return answer;
}

void Area_Game::handle_event(Lattice_Event *event)
{
	if (!pausing && !paused) {
		Game::handle_event(event);
	}
	if (area) {
		area->handle_event(event);
	}
}

Game *Area_Game::create_menu()
{
	return nullptr;
}

Game *Area_Game::create_shop(std::vector<Object>)
{
	return nullptr;
}

void Area_Game::set_gameover(bool over)
{
	gameover = over;
	if (over) {
		gameover_time = Globals::get_ticks();
	}
}

void Area_Game::hold_frame(uint32_t ms)
{
	SDL_Delay(ms);
}

// ---- Pausing ----------------------------------------------------------------------------------

void Area_Game::start_menu()
{
	pause_for_menu = true;
	start_pause();
}

void Area_Game::start_shop(const std::vector<Object> &items)
{
	pause_for_menu = false;
	shop_items = items;
	start_pause();
}

void Area_Game::start_pause()
{
	pausing = true;
	pause_start_time = Globals::get_ticks();
	if (zin::plinth::music) {
		zin::plinth::music->set_master_volume(float(zin::plinth::music_volume / 3.333));
	}
	if (globals && globals->instance) {
		// Whole seconds since the count last began: from 10000 to 75900 adds 65, and the remaining
		// 900 ms are dropped. `end_pause` sets a new beginning, so time spent in the menu is not
		// counted.
		globals->instance->play_time += int((pause_start_time - globals->instance->play_time_start) / 1000);
	}
	if (area) {
		area->set_entities_standing();
	}
	Game *mode = nullptr;
	if (globals) {
		if (pause_for_menu) {
			mode = globals->menu_game = create_menu();
		}
		else {
			mode = globals->shop_game = create_shop(shop_items);
		}
	}
	if (mode) {
		mode->start();
		if (area && area->get_hooks()) {
			area->get_hooks()->pause(true);
		}
		return;
	}
	// Nothing to pause for.
	pausing = false;
	end_pause();
}

void Area_Game::end_pause()
{
	paused = false;
	pause_end_time = Globals::get_ticks();
	if (zin::plinth::music) {
		zin::plinth::music->set_master_volume(float(zin::plinth::music_volume));
	}
	if (globals && globals->instance) {
		globals->instance->play_time_start = pause_end_time;
	}
	// Lets `draw_appear_in` run, which measures its progress from the `pause_end_time` set above
	// and clears this flag when done.
	pause_ended = true;
	if (area && area->get_hooks()) {
		area->get_hooks()->pause(false);
	}
}

bool Area_Game::start_area(Area *given)
{
	Game::start();
	bool started = true;
	if (given) {
		area = given;
	}
	else {
		area = create_area("--start--");
		started = area->start();
		if (started) {
			// The hooks are attached after the area's start, under the name the area then gives,
			// and before `started` is called on it. A given area skips this, as its caller has
			// done both.
			area->set_hooks(get_area_hooks(area->get_name(), area));
		}
	}
	area->started();
	return started;
}

Area_Hooks *Area_Game::get_area_hooks(const std::string &, Area *)
{
	return nullptr;
}

Map_Entity *Area_Game::create_entity(const std::string &, zin::util::JSON::Node *)
{
	return nullptr;
}

Map_Entity *Area_Game::create_player(const std::string &name)
{
	return new Map_Entity(name);
}

Area *Area_Game::create_area(const std::string &name)
{
	return new Area(name);
}

Area *Area_Game::create_area(zin::util::JSON::Node *saved)
{
	return new Area(saved);
}

void Area_Game::battle_ended(Battle_Game *battle)
{
	if (area) {
		area->battle_ended(battle);
	}
}

namespace {

// Party slots beyond the third are the third.
int party_slot(int index)
{
	// Index 5 gives slot 2. A negative index would pass through unchanged and become a huge slot
	// number, so callers turn it away first.
	return std::min(index, 2);
}

} // namespace

Map_Entity *Area_Game::get_player(int index) const
{
	if (index < 0) {
		return nullptr;
	}
	const size_t slot = size_t(party_slot(index));
	return slot < players.size() ? players[slot] : nullptr;
}

bool Area_Game::is_lead_free() const
{
	Map_Entity *lead = get_player(0);
	Map_Entity_Input_Step *input = lead ? lead->get_input_step() : nullptr;
	return input != nullptr && input->is_free();
}

void Area_Game::set_player(int index, Map_Entity *entity)
{
	if (index < 0) {
		return;
	}
	const size_t slot = size_t(party_slot(index));
	if (players.size() <= slot) {
		// Setting slot 2 in a party of one leaves slot 1 null, so code that walks the party has to
		// test each member. An entity replaced here is not deleted.
		players.resize(slot + 1, nullptr);
	}
	players[slot] = entity;
}

void Area_Game::pop_player()
{
	if (!players.empty()) {
		players.pop_back();
	}
}

// Has to happen before the old area is deleted in a change, because an area owns the entities in
// its list and would take the party with it.
void Area_Game::remove_player_from_current_area()
{
	if (area == nullptr) {
		return;
	}
	std::list<Map_Entity *> &entities = area->get_entities();
	for (Map_Entity *player : players) {
		entities.remove(player);
	}
}

void Area_Game::make_plasma()
{
	plasma = zin::gfx::gen_plasma(zin::util::looks_rand(0, 10000), 1.0f, 0.0f, zin::plinth::white);
}

void Area_Game::lost_device()
{
	delete plasma;
	plasma = nullptr;
	Game::lost_device();
	// During a change both areas are loaded, and both hold device resources. Outside one,
	// `next_area` is null and skipped.
	for (Area *a : {area, next_area}) {
		if (a) {
			a->lost_device();
		}
	}
}

void Area_Game::found_device()
{
	Game::found_device();
	for (Area *a : {area, next_area}) {
		if (a) {
			a->found_device();
		}
	}
	// Deletes noise that is still there when no `lost_device` came before; after one the pointer
	// is null.
	delete plasma;
	make_plasma();
}

void Area_Game::resize(zin::util::Size<int> new_size)
{
	Game::resize(new_size);
	for (Area *a : {area, next_area}) {
		if (a) {
			a->resize(new_size);
		}
	}
}

void Area_Game::draw_appear_in()
{
	if (!pause_ended) {
		return;
	}
	// Capped at the fade time, so `p` ends at exactly 1: with 500 ms, 125 ms give 0.25 and 700 ms
	// give 1. A fade time of 0 or less gives 1 at once and avoids the division.
	const uint32_t elapsed = std::min<uint32_t>(Globals::get_ticks() - pause_end_time, uint32_t(std::max(0, pause_fade_time)));
	const float p = pause_fade_time > 0 ? float(elapsed) / float(pause_fade_time) : 1.0f;

	zin::gfx::Shader *appear = zin::plinth::appear_shader;
	// Without the shader or the work image nothing is drawn, but `p` still advances, so the effect
	// ends on time.
	if (appear && globals && globals->work_image) {
		zin::plinth::current_shader = appear;
		appear->use();
		appear->set_texture("plasma", plasma, 1);
		appear->set_float("p", p);
		zin::gfx::set_target_backbuffer();
		const zin::util::Size<int> window = zin::plinth::real_screen_size;
		glm::mat4 modelview(1.0f);
		// One unit is one window pixel, with the origin at the top left, so the work image is
		// placed from the window's corner without the game's own scale and offset.
		glm::mat4 projection = glm::ortho(0.0f, float(window.w), float(window.h), 0.0f, -1.0f, 1.0f);
		zin::gfx::set_matrices(modelview, projection);
		zin::gfx::update_projection();
		globals->work_image->draw(zin::util::Point<float>(0.0f, 0.0f), 0);

		// Shader and projection go back to the defaults; otherwise whatever is drawn next would
		// dissolve too and land in window pixels.
		zin::plinth::current_shader = zin::plinth::default_shader;
		zin::plinth::current_shader->use();
		zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::plinth::screen_offset, zin::plinth::scale);
		zin::gfx::update_projection();
	}
	// Tested after the drawing, so the last frame shows the picture at full progress before the
	// effect ends.
	if (p >= 1.0f) {
		pause_ended = false;
	}
}

} // namespace trestle
