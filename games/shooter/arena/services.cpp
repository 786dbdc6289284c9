// The arena's services: the do-nothing defaults and the engine's own.
#include "arena/arena.h"

#include "audio/audio.h"
#include "gui/input.h"

namespace glimmerfall {

void Arena_Services::play_music(const std::string &) {}

void Arena_Services::rumble(unsigned int) {}

bool Arena_Services::read_axes(int16_t[4])
{
	// The array stays unwritten, so a caller may use its values only after a true answer.
	return false;
}

std::unique_ptr<zin::gfx::Image> Arena_Services::make_image(unsigned char *, zin::util::Size<int>)
{
	return nullptr;
}

void Engine_Arena_Services::play_music(const std::string &name)
{
	zin::audio::play_music(name);
}

void Engine_Arena_Services::rumble(unsigned int duration)
{
	zin::input::rumble(duration, -1);
}

bool Engine_Arena_Services::read_axes(int16_t axes[4])
{
	// With no joystick the answer comes before any controller is looked up, and `axes` keeps what
	// it held.
	if (!zin::input::is_joystick_connected()) {
		return false;
	}
	SDL_GameController *controller = zin::input::get_sdl_gamecontroller(zin::input::get_controller_id(0));
	// Entries 0 and 1 are the left stick's x and y, 2 and 3 the right's; SDL gives each from
	// -32768 to 32767, y growing downwards as in the arena.
	const SDL_GameControllerAxis order[4] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
		SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY};
	for (int i = 0; i < 4; i++) {
		axes[i] = SDL_GameControllerGetAxis(controller, order[i]);
	}
	return true;
}

std::unique_ptr<zin::gfx::Image> Engine_Arena_Services::make_image(unsigned char *pixels, zin::util::Size<int> size)
{
	return std::make_unique<zin::gfx::Image>(pixels, size, false);
}

} // namespace glimmerfall
