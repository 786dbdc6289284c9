// The exploration mode's current area, party, factories, pause state and appear effect (see
// area_game.h).
#include "rpg_framework/area_game.h"

#include "rpg_framework/area.h"
#include "rpg_framework/map_entity.h"

#include "plinth/plinth.h"
#include "core/random.h"
#include "gfx/draw_state.h"
#include "gfx/image.h"
#include "gfx/projection.h"
#include "gfx/shader.h"
#include "gfx/window_services.h"
#include "rpg_framework/globals.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace trestle {

Area_Game::Area_Game()
{
	make_plasma();
}

Area_Game::~Area_Game()
{
	if (area) {
		area->end();
		delete area;
		area = nullptr;
	}
	delete plasma;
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

void Area_Game::set_player(int index, Map_Entity *entity)
{
	if (index < 0) {
		return;
	}
	const size_t slot = size_t(party_slot(index));
	if (players.size() <= slot) {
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
	plasma = zin::gfx::gen_plasma(zin::util::rand(0, 10000), 1.0f, 0.0f, zin::plinth::white);
}

void Area_Game::lost_device()
{
	delete plasma;
	plasma = nullptr;
	Game::lost_device();
}

void Area_Game::found_device()
{
	Game::found_device();
	delete plasma;
	make_plasma();
}

void Area_Game::draw_appear_in()
{
	if (!pause_ended) {
		return;
	}
	const uint32_t elapsed = std::min<uint32_t>(Globals::get_ticks() - pause_end_time, uint32_t(std::max(0, pause_fade_time)));
	const float p = pause_fade_time > 0 ? float(elapsed) / float(pause_fade_time) : 1.0f;

	zin::gfx::Shader *appear = zin::plinth::appear_shader;
	if (appear && globals && globals->work_image) {
		zin::plinth::current_shader = appear;
		appear->use();
		appear->set_texture("plasma", plasma, 1);
		appear->set_float("p", p);
		zin::gfx::set_target_backbuffer();
		const zin::util::Size<int> window = zin::plinth::real_screen_size;
		glm::mat4 modelview(1.0f);
		glm::mat4 projection = glm::ortho(0.0f, float(window.w), float(window.h), 0.0f, -1.0f, 1.0f);
		zin::gfx::set_matrices(modelview, projection);
		zin::gfx::update_projection();
		globals->work_image->draw(zin::util::Point<float>(0.0f, 0.0f), 0);

		zin::plinth::current_shader = zin::plinth::default_shader;
		zin::plinth::current_shader->use();
		zin::gfx::set_default_projection(zin::plinth::real_screen_size, zin::plinth::screen_offset, zin::plinth::scale);
		zin::gfx::update_projection();
	}
	if (p >= 1.0f) {
		pause_ended = false;
	}
}

} // namespace trestle
