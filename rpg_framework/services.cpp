// Small services that reach into the running game (see services.h).
#include "rpg_framework/services.h"

#include "plinth/plinth.h"
#include "gui/gui.h"
#include "plinth/events.h"
#include "gui/input.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/globals.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/omnipresent.h"

#include <vector>

namespace trestle {

// Reaches into the running game through `globals`: input pausing, rumble, quitting and touch or
// key translation. The pausing functions look the lead's step up afresh on each call, so no
// pointer to it outlives a change of mode. Simulated keys join the event queue instead of calling
// a handler, and `push_simulated_press` builds on the single-key form.
zin::util::Point<int> mouse_position(-1, -1);

zin::util::Point<int> get_mouse_position()
{
	return mouse_position;
}

namespace {

Map_Entity_Input_Step *lead_input_step()
{
	Map_Entity *lead = globals && globals->area_game ? globals->area_game->get_player(0) : nullptr;
	return lead ? lead->get_input_step() : nullptr;
}

} // namespace

void pause_player_input(bool paused)
{
	// The cast gives null both without a lead and when the lead's step is of another kind, so one
	// check covers both.
	auto *player = dynamic_cast<Player_Input_Step *>(lead_input_step());
	if (player == nullptr) {
		return;
	}
	player->set_input_paused(paused);
	if (paused) {
		player->clear();
	}
}

void pause_presses(bool paused, bool repeat)
{
	Map_Entity_Input_Step *step = lead_input_step();
	if (step == nullptr) {
		return;
	}
	// The pause is lifted before the repeat, since presses are only stashed while it lasts.
	step->pause_presses(paused);
	if (!paused && repeat) {
		step->repeat_pressed();
	}
}

bool are_presses_paused()
{
	Map_Entity_Input_Step *step = lead_input_step();
	return step && step->are_presses_paused();
}

void rumble(int milliseconds)
{
	// Zero and negative times stop here, so the cast below never turns a negative into a huge
	// duration.
	if (globals && globals->rumble_enabled && milliseconds > 0) {
		zin::input::rumble(static_cast<unsigned>(milliseconds), -1);
	}
}

namespace {

// Clears the slot before deleting, so that code run by the destructor never finds the mode.
template <typename Mode>
void delete_mode(Mode *&slot)
{
	Mode *mode = slot;
	slot = nullptr;
	delete mode;
}

} // namespace

void quit_all()
{
	if (globals == nullptr) {
		return;
	}
	// The exploration mode goes last, so its slot is still filled while the other three are
	// destroyed. Deleting an empty slot does nothing.
	delete_mode(globals->battle_game);
	delete_mode(globals->menu_game);
	delete_mode(globals->shop_game);
	delete_mode(globals->area_game);
	// A screen's exit may open or close others: walk a copy.
	const std::vector<zin::gui::GUI *> screens = zin::plinth::guis;
	for (zin::gui::GUI *screen : screens) {
		if (screen) {
			screen->exit();
		}
	}
	if (globals->omnipresent_game) {
		globals->omnipresent_game->end_fade();
	}
}

void push_simulated_key(int code, bool down, bool repeat)
{
	Lattice_Event event;
	event.type = down ? EVENT_KEY_DOWN : EVENT_KEY_UP;
	event.keyboard.code = code;
	event.keyboard.is_repeat = repeat;
	event.keyboard.simulated = true;
	zin::plinth::push_event(event);
}

void push_simulated_press(int code)
{
	push_simulated_key(code, true, false);
	push_simulated_key(code, false, false);
}

int back_gesture_key()
{
	if (globals->back_is_cancel) {
		return globals->key_cancel;
	}
	if (!zin::plinth::guis.empty() || globals->battle_game) {
		return globals->key_back;
	}
	return globals->key_menu;
}

zin::util::Point<float> finger_to_logical(float x, float y)
{
	// A scale of zero would divide by zero below, so 1 stands in for it.
	const float scale = zin::plinth::scale > 0.0f ? zin::plinth::scale : 1.0f;
	// With a window 1920 wide, an offset of 240 and a scale of 4, x = 0.5 gives (960 - 240) / 4 =
	// 180. Nothing is clamped: x = 0.1 gives -12, left of the picture.
	return {(float(zin::plinth::real_screen_size.w) * x - float(zin::plinth::screen_offset.x)) / scale,
		(float(zin::plinth::real_screen_size.h) * y - float(zin::plinth::screen_offset.y)) / scale};
}

} // namespace trestle
