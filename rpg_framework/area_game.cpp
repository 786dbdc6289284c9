// The exploration mode's pause state and appear effect (see area_game.h).
#include "rpg_framework/area_game.h"

#include "core/plinth.h"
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
	delete plasma;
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
