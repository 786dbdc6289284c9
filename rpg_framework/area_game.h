// The exploration mode, in which the player walks the maps: the base the game derives its own
// from. Here: the current area (owned) and how it is first made and started, the party's map
// entities (up to three, lead first; the areas that hold them own them), the factories the game
// may replace for areas, hooks, entities and party members, and what the main loop relies on: the
// pause behind the menu or a shop (fading in, in force, fading out through the appear effect) and
// the appear effect itself. The changes of area build on it.
#pragma once

#include "core/json.h"
#include "rpg_framework/scheduler.h"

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
	// Makes the plasma noise of the appear effect (needs the graphics module running).
	Area_Game();
	// Ends and deletes the current area (with its entities, the party's among them).
	~Area_Game() override;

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

	// ---- The party's entities (not owned) ----
	// Null for a negative index or an empty slot; indexes above 2 count as 2.
	Map_Entity *get_player(int index) const;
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

	// Releases the plasma noise, then the systems' device resources.
	void lost_device() override;
	// The systems' device resources, then new plasma noise.
	void found_device() override;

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
	int pause_fade_time = 500;     // ms, each way
	uint32_t pause_start_time = 0; // game clock
	uint32_t pause_end_time = 0;   // game clock
	bool pausing = false;
	bool paused = false;
	bool pause_ended = false;
	zin::gfx::Image *plasma = nullptr; // owned
	Area *area = nullptr;              // owned
	std::vector<Map_Entity *> players;
	bool pause_entity_movement_on_next_area_change = true;

private:
	void make_plasma();
};

} // namespace trestle
