// `Scene_Area_Game`: the part of Bramblet's exploration mode that the map scripts direct in their
// scenes — the fixed camera the plain picture is drawn at instead of around the lead (and that
// plain picture), and the colour the next change of area fades through — with the two scene
// callbacks that only need it, and the start of play on such a mode. The whole mode
// (rpg/play/area_game.h, above the scripts) derives from it, so a script moves the camera without
// knowing the mode's factories, menus and fades. Main thread only.
#pragma once

#include "core/geometry.h"
#include "core/json.h"
#include "rpg_framework/area_game.h"

#include <SDL2/SDL.h>

namespace bramblet {

class Scene_Area_Game : public trestle::Area_Game {
public:
	// The fade between areas goes through the engine's black of this moment.
	Scene_Area_Game();

	void set_next_fadeout_colour(SDL_Color colour) { next_fadeout_colour = colour; }
	SDL_Color get_next_fadeout_colour() const { return next_fadeout_colour; }
	// While on, the plain picture draws the area at `camera` instead of around the lead.
	void set_use_camera(bool use) { use_camera = use; }
	bool get_use_camera() const { return use_camera; }
	void set_camera(zin::util::Point<float> offset) { camera = offset; }
	zin::util::Point<float> get_camera() const { return camera; }

	// The plain picture: every layer of the current area around the lead, or at the camera while it
	// is in use. Nothing without an area.
	void draw_plain_area();

protected:
	SDL_Color next_fadeout_colour;
	bool use_camera = false;
	zin::util::Point<float> camera;
};

// The exploration mode when it is Bramblet's; null otherwise.
Scene_Area_Game *scene_area_game();

// Makes the mode `make` answers (owned from then on) the framework's exploration mode, deleting
// one left over first, and starts play: in `saved_area`, the area a save was made in (read while
// this runs), or with null in a new game's first area. The running game is already set; a party
// of one always follows its leader. What building the area throws (a missing or damaged map, a
// bad saved entity, `LoadError` for a map that holds no party) passes to the caller with no
// exploration mode left behind.
void start_exploration_mode(Scene_Area_Game *(*make)(), zin::util::JSON::Node *saved_area);

// Ends the game at once: game over, stamped at time 0, so the exploration mode covers the screen
// and ends when its time-out has passed. Nothing without an exploration mode.
void exit_to_menu(void *data);
// The exploration mode draws around the lead again instead of at its fixed camera.
void stop_using_camera(void *data);

} // namespace bramblet
