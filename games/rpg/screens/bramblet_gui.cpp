// The screen base and the bindings every screen reads (see bramblet_gui.h).
#include "rpg/screens/bramblet_gui.h"

#include "rpg/shell/globals.h"

#include "audio/mml.h"
#include "content/ttf.h"
#include "plinth/plinth.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/area_game.h"

namespace bramblet {

// Gives the screens built on it a sliding transition, and holds the small checks they share. The
// three binding tests pass different key and button pairs from the global object to one common
// matcher. Each function that reads the global object first checks that it exists, and otherwise
// answers false or an empty text.
Bramblet_GUI::Bramblet_GUI()
{
	set_transition(true);
	use_slide_transition(true);
}

Bramblet_GUI::~Bramblet_GUI() = default;

namespace {

// Keys are compared for keyboard events and buttons for controller events, so equal numbers in the
// two sets cannot be confused. Events of other types, releases included, never match.
bool is_binding(const Lattice_Event *event, int key, int button)
{
	if (event->type == EVENT_KEY_DOWN) {
		return !event->keyboard.is_repeat && event->keyboard.code == key;
	}
	if (event->type == EVENT_JOY_DOWN) {
		return !event->joystick.is_repeat && event->joystick.button == button;
	}
	return false;
}

} // namespace

bool is_back_binding(const Lattice_Event *event)
{
	const trestle::Globals *g = trestle::globals;
	return g != nullptr && is_binding(event, g->key_back, g->joy_back);
}

bool is_menu_binding(const Lattice_Event *event)
{
	const trestle::Globals *g = trestle::globals;
	return g != nullptr && is_binding(event, g->key_menu, g->joy_menu);
}

bool is_confirm_binding(const Lattice_Event *event)
{
	const trestle::Globals *g = trestle::globals;
	return g != nullptr && is_binding(event, g->key_confirm, g->joy_confirm);
}

std::string translate(int id)
{
	return trestle::globals != nullptr ? trestle::globals->translate(id) : std::string();
}

bool game_is_running()
{
	return trestle::globals != nullptr && trestle::globals->area_game != nullptr;
}

} // namespace bramblet
