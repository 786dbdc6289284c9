// Bramblet's exploration mode, `bramblet::Area_Game`: the framework's mode in which the party
// walks the maps, with what the framework leaves to the game. It draws the exploration screen
// (the area around the lead, or at a fixed camera; both areas sliding side by side during a
// scroll with the party over them; the map folding away while the menu or a shop opens; the
// game-over and area-change fades), finds each area's script by name, counts the areas it makes
// in the running game (the entry autosave depends on it), makes the menu and shop modes, regenerates the party's magic
// points while exploring, starts a test battle on a debug key, and after every battle plays the
// aftermath scene of the five bosses, restarts looping ambience and autosaves.
//
// The save-slot screen makes it through `start_exploration`; the framework runs and deletes it.
// Main thread only.
#pragma once

#include "rpg/scenes/scene_area_game.h"

namespace bramblet {

class Area_Game : public Scene_Area_Game {
public:
	// Magic-point regeneration, then the framework's tick.
	bool run() override;
	// The framework's handling; then, with "+b-for-battle", the key b starts a test battle: the
	// encounter "+battle NAME" names (`make_encounter`), two red wasps without it (ignored while a
	// battle, a scene or a change of area runs). A name no encounter has is logged as an error and
	// starts nothing.
	void handle_event(Lattice_Event *event) override;
	// The encounter the debug key starts: the value of "+battle", else "Battle_2RedWasp".
	static std::string test_battle_name();
	// The whole exploration picture, then the steps of running scenes and the overlays.
	void draw() override;

	trestle::Area_Hooks *get_area_hooks(const std::string &area_name, trestle::Area *area) override;
	trestle::Area *create_area(const std::string &name) override;
	trestle::Area *create_area(zin::util::JSON::Node *saved) override;
	trestle::Game *create_menu() override;
	// The shop mode selling `items` (none: the shopkeeper buys the party's items), which the
	// framework starts and later deletes.
	trestle::Game *create_shop(std::vector<trestle::Object> items) override;
	// The framework's handling, then what follows every battle on the map: the boss's aftermath
	// scene, the area's looping ambience and an autosave when one may be taken (`after_battle`,
	// rpg/areas/aftermath.h).
	void battle_ended(trestle::Battle_Game *battle) override;

	// Whether the debug key may start a test battle now: no battle, screen or change of area, the
	// lead free (`is_lead_free`: no transition holding its input task, no scene holding its presses
	// or walking it), and no scene speaking.
	bool test_battle_allowed();

private:
	// The two areas side by side, the party walking over the lower layers.
	void draw_scroll();
	// The current area, into the work image while a pause fades in or out; the fold-away effect
	// while it fades in.
	void draw_area(uint32_t now);
	void draw_fold(float p);
	void fill_screen(SDL_Color colour);
};

// The exploration mode when it is Bramblet's; null otherwise.
Area_Game *game_area_game();

} // namespace bramblet
