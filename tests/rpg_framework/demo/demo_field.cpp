// The demo's field: one system with two scripts, a walker that crosses the screen one pixel per
// logic tick and a counter of ticks and of the game clock (see demo_game.h).
#include "demo_game.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "gfx/primitives.h"
#include "rpg_framework/scheduler.h"

#include <string>

namespace demo {

// The position changes in run and is only read in draw, so the speed follows the logic ticks and
// not how often a frame is drawn.
class Walker_Step : public trestle::Step {
public:
	using Step::Step;
	bool run() override
	{
		// x stays between 0 and the width less one: at a width of 240, 239 is followed by 0.
		x = (x + 1) % zin::plinth::screen_size.w;
		return true;
	}
	void draw() override
	{
		zin::gfx::draw_filled_rectangle(walker_colour, zin::util::Point<float>(float(x), float(walker_y)),
			zin::util::Size<float>(walker_size, walker_size));
	}
	int x = 0;
};

class Counter_Step : public trestle::Step {
public:
	using Step::Step;
	bool run() override
	{
		ticks++;
		return true;
	}
	void draw_fore() override
	{
		if (zin::plinth::font == nullptr) {
			return;
		}
		// Integer division drops the part second, so 1999 ms shows as 1 s.
		const std::string line = "tick " + std::to_string(ticks) + "   clock " +
			std::to_string(trestle::Globals::get_ticks() / 1000) + " s";
		zin::plinth::font->draw(SDL_Color{255, 255, 255, 255}, line, zin::util::Point<float>(22.0f, 4.0f));
	}
	int ticks = 0;
};

Field::Field()
{
	// Each object gets its parent in the constructor and is then put in that parent's list; both
	// step pointers are kept for the getters below.
	auto *system = new trestle::System(this);
	auto *walking = new trestle::Task(system);
	walker = new Walker_Step(walking);
	walking->get_steps().push_back(walker);
	auto *counting = new trestle::Task(system);
	counter = new Counter_Step(counting);
	counting->get_steps().push_back(counter);
	system->get_tasks().push_back(walking);
	system->get_tasks().push_back(counting);
	systems.push_back(system);
}

void Field::draw()
{
	// The fill covers the whole screen, so it must come before Game::draw or it would hide what
	// that draws.
	zin::gfx::draw_filled_rectangle(field_colour, zin::util::Point<float>(0.0f, 0.0f),
		zin::util::Size<float>(float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)));
	Game::draw();
}

int Field::get_ticks_run() const
{
	return counter->ticks;
}

int Field::get_walker_x() const
{
	return walker->x;
}

} // namespace demo
