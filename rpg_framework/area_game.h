// The exploration mode, in which the player walks the maps: the base the game derives its own
// from. It holds the current area (owned) and the party's map entities (up to three, lead first;
// the areas that hold them own them), runs the area and the mode's systems once per logic tick,
// and carries out the changes of area the area's hooks ask for: a scroll, in which the party walks
// one tile across the map's edge at the lead's speed, the followers lined up behind it (one whose
// place would be off the new map or in its walls lands where the one before it does), or a fade,
// in which the areas switch at the first tick past the middle of the fade. The area left is kept
// in the running game as its save text and built again from it on the next visit; a first visit
// reads the map. The mode pauses behind the menu or a shop (fading in, in force, fading out
// through the appear effect, with quieter music), and ends itself some time after game over.
//
// The game supplies the hooks, the menu and shop modes and the drawing (which reads the fields
// below for the fades and scrolls), and may replace the factories. Main thread only.
#pragma once

#include "core/json.h"
#include "rpg_framework/object.h"
#include "rpg_framework/scheduler.h"
#include "rpg_framework/tiles.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zin::gfx {
class Image;
}

namespace trestle {

class Area;
class Area_Hooks;
class Battle_Game;
class Map_Entity;

class Area_Game : public Game {
public:
	// Makes the plasma noise of the appear effect (needs the graphics module running) and notes the
	// sound-effect volume to return to after fades.
	Area_Game();
	// Ends and deletes the current area (with its entities, the party's among them) and an area
	// being changed to.
	~Area_Game() override;

	// One logic tick. Idle: the area, then the systems (not while a pause fades in or is in force);
	// a change of area the area asks for begins. Fading: before the middle only when entity
	// movement is not held, the switch at the first tick past it, afterwards the systems and the
	// new area. Scrolling: the scroll advances, the followers close up, and the party lands on the
	// new area after one tile. False when the area asks to leave play, when no system is left, or
	// `gameover_timeout` ms after game over.
	bool run() override;
	// To the systems unless a pause fades in or is in force, then to the area.
	void handle_event(Lattice_Event *event) override;

	// Makes `area` (already started, hooks attached) the current one; with null makes, starts and
	// hooks up the new game's first area ("--start--"). Then the area's `started`. Answers what
	// the area's start answered (true for a given area).
	virtual bool start_area(Area *area);
	Area *get_current_area() const { return area; }

	// ---- Factories the game may replace ----
	// The script of the area of that name; null here (an area without a script).
	virtual Area_Hooks *get_area_hooks(const std::string &area_name, Area *area);
	// An entity of the game's own `type` from its saved entry; null here, and for kinds the game
	// doesn't make: the area then makes the framework's own.
	virtual Map_Entity *create_entity(const std::string &type, zin::util::JSON::Node *saved);
	// A party member's entity; a plain entity of that name here.
	virtual Map_Entity *create_player(const std::string &name);
	virtual Area *create_area(const std::string &name);
	virtual Area *create_area(zin::util::JSON::Node *saved);
	// Tells the current area.
	virtual void battle_ended(Battle_Game *battle);
	// The pause menu and a shop selling `items`; null here (a pause asked for is then cancelled).
	virtual Game *create_menu();
	virtual Game *create_shop(std::vector<Object> items);

	// ---- The party's entities (not owned) ----
	// Null for a negative index or an empty slot; indexes above 2 count as 2.
	Map_Entity *get_player(int index) const;
	// Whether the player may walk the lead now: it has an input step, and the step is free
	// (`Map_Entity_Input_Step::is_free`). The play trace tells it.
	bool is_lead_free() const;
	std::vector<Map_Entity *> get_players() const { return players; }
	// Indexes above 2 count as 2; the list grows with empty slots up to the index.
	void set_player(int index, Map_Entity *entity);
	void set_players(std::vector<Map_Entity *> entities) { players = std::move(entities); }
	// Drops the last slot (the entity is not deleted).
	void pop_player();
	// Unlinks the party's entities from the current area's list without deleting them.
	void remove_player_from_current_area();
	// Whether the entity movement of the current area stands still while the next change of area
	// runs (true until the game turns it off for one change).
	void set_pause_entity_movement_on_next_area_change(bool pause) { pause_entity_movement_on_next_area_change = pause; }
	bool get_pause_entity_movement_on_next_area_change() const { return pause_entity_movement_on_next_area_change; }

	// Releases the plasma noise, then the systems' and the areas' device resources.
	void lost_device() override;
	// The systems' and the areas' device resources, then new plasma noise.
	void found_device() override;
	void resize(zin::util::Size<int> new_size) override;

	// ---- Pausing behind the menu or a shop ----
	void start_menu();
	void start_shop(const std::vector<Object> &items);
	// Fades the pause in over `pause_fade_time` ms with the music at a third, counts the play time
	// so far, stands the entities still and makes the menu (or shop) mode; without one the pause
	// ends at once.
	void start_pause();
	// The menu or shop closed: the appear effect runs, the music is back, play time counts again.
	void end_pause();
	void end_menu() { end_pause(); }
	void end_shop() { end_pause(); }

	// ---- Changes of area and game over ----
	bool changing_areas() const { return fading || scrolling; }
	bool is_fading() const { return fading; }
	bool is_scrolling() const { return scrolling; }
	Area *get_next_area() const { return next_area; }
	zin::util::Point<float> get_scroll_offset() const { return scroll_offset; }
	uint32_t get_fade_start_time() const { return fade_start_time; }
	int get_area_fade_time() const { return area_fade_time; }
	// Setting it stamps the game clock.
	void set_gameover(bool over);
	void set_gameover_time(uint32_t time) { gameover_time = time; }
	bool get_gameover() const { return gameover; }
	// The next fading change starts with the sound effects silent.
	void set_sfx_volume_to_zero_next_area_fade(bool zero) { sfx_volume_to_zero_next_area_fade = zero; }
	// During the next fading change the sound-effect volume follows the fade.
	void set_fade_sfx_volume(bool fade) { fade_sfx_volume = fade; }
	// The next fading change holds a frame of `next_fadeout_colour` for `ms` at its middle.
	void set_after_fade_delay(uint32_t ms) { after_fade_delay = ms; }
	// The hold still to come (0 once the change has held it).
	uint32_t get_after_fade_delay() const { return after_fade_delay; }

	// The pause is fading in (the main loop then runs and draws this mode with the menu or shop).
	bool is_pausing() const { return pausing; }
	// The pause is in force: the menu or shop shows.
	bool is_paused() const { return paused; }
	// The pause has ended and the appear effect runs (the main loop runs and draws this mode).
	bool has_pause_ended() const { return pause_ended; }
	int get_pause_fade_time() const { return pause_fade_time; }
	uint32_t get_pause_end_time() const { return pause_end_time; }

	// While the pause's fade-out runs: the globals' work image (the picture of this mode the game
	// rendered into it) dissolves in over the screen through the engine's appear shader, over
	// `pause_fade_time` ms from `pause_end_time`; the effect ends itself when the time is up.
	virtual void draw_appear_in();

protected:
	// Holds the screen for `ms` at the middle of a fade with an after-fade delay (the main thread
	// blocks; the game clock runs on).
	virtual void hold_frame(uint32_t ms);

	int pause_fade_time = 500;     // ms, each way
	int area_fade_time = 2000;     // ms, half out and half in
	uint32_t pause_start_time = 0; // game clock
	uint32_t pause_end_time = 0;   // game clock
	bool pausing = false;
	bool paused = false;
	bool pause_ended = false;
	zin::gfx::Image *plasma = nullptr; // owned
	Area *area = nullptr;              // owned
	std::vector<Map_Entity *> players;
	bool pause_entity_movement_on_next_area_change = true;
	Area *next_area = nullptr; // owned while a change lasts
	std::vector<zin::util::Point<int>> next_area_positions;
	std::vector<Direction> next_area_directions;
	bool scrolling = false;
	bool fading = false;
	zin::util::Point<float> scroll_offset;    // tiles
	zin::util::Point<float> scroll_increment; // tiles a tick
	bool gameover = false;
	uint32_t gameover_time = 0;
	uint32_t fade_start_time = 0;
	bool area_switched = false;
	bool pause_for_menu = false;
	std::vector<Object> shop_items;
	float saved_sfx_volume;
	bool sfx_volume_to_zero_next_area_fade = false;
	bool fade_sfx_volume = false;
	uint32_t after_fade_delay = 0;
	SDL_Color next_fadeout_colour{0, 0, 0, 255};

private:
	void make_plasma();
	// area_change.cpp
	void start_area_change();
	Area *build_next_area(const std::string &name);
	void line_up_followers(Direction direction);
	bool run_fade();
	bool run_scroll();
	// Saves and deletes the area left; the next area becomes current and is `started`.
	void leave_old_area();
};

} // namespace trestle
