// The harness of the scene steps' tests, on the screens' harness (Bramblet's global object, the
// overlay mode, the injected clock and real passes of the main loop): a new game's running game
// and an exploration mode standing on Bramblet's first map ("start", 16 x 15 tiles, the leader at
// (14, 11) facing west) that draws the map the way the game's own does and records the shops it
// is asked for. Helpers press keys and buttons the way the main loop delivers them, draw a frame
// as the main loop does (without presenting it) and find the dialogue steps of a mode.
#pragma once

#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/instance.h"

#include "audio/mml.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"

#include <string>
#include <vector>

namespace scene_test {

// The exploration mode of the tests: draws its area under its scripts and records shops.
class Test_Exploration : public trestle::Area_Game {
public:
	void draw() override
	{
		if (area != nullptr) {
			area->draw(trestle::Area::LAYERS_ALL);
		}
		Game::draw();
	}
	// Records the goods; no shop mode, so the pause ends at once.
	Game *create_shop(std::vector<trestle::Object> items) override
	{
		shops.push_back(items);
		return nullptr;
	}
	std::vector<std::vector<trestle::Object>> shops;
};

class Scene_Suite : public screens_test::Screens_Suite {
public:
	void SetUp() override
	{
		Screens_Suite::SetUp();
		if (globals == nullptr) {
			return;
		}
		globals->instance = new bramblet::Globals::Instance(nullptr);
		exploration = make_exploration();
		globals->area_game = exploration;
		ASSERT_TRUE(exploration->start_area(nullptr));
		pass();
	}

	// The exploration mode the suite stands on; a suite may record more in its own.
	virtual Test_Exploration *make_exploration() { return new Test_Exploration(); }

	trestle::Map_Entity *leader() const { return exploration->get_player(0); }
	trestle::Area *area() const { return exploration->get_current_area(); }
	trestle::Player_Input_Step *leader_input() const
	{
		return dynamic_cast<trestle::Player_Input_Step *>(leader()->get_input_step());
	}
	bool movement_paused() const { return area()->get_entity_movement_system()->is_paused(); }

	// The dialogue steps of the exploration mode (or `mode`), fading ones included.
	std::vector<bramblet::Dialogue_Step *> dialogues(trestle::Game *mode = nullptr) const
	{
		return bramblet::active_dialogues(mode != nullptr ? mode : exploration);
	}
	bramblet::Dialogue_Step *only_dialogue(trestle::Game *mode = nullptr) const
	{
		auto all = dialogues(mode);
		return all.size() == 1 ? all.front() : nullptr;
	}

	// One press of the action key, taken in by one pass.
	void confirm()
	{
		push(EVENT_KEY_DOWN, globals->key_action);
		push(EVENT_KEY_UP, globals->key_action);
		pass();
	}
	// Whether the button sound was started since `quiet_button`.
	bool button_sounded() const { return globals->button_sfx->is_playing(); }
	void quiet_button() { globals->button_sfx->stop(); }

	// A frame as the main loop draws it, the exploration's passes around the screen stack and the
	// overlay's front pass, left in the back buffer.
	void draw_scene()
	{
		zin::gfx::clear_buffers();
		exploration->draw_back();
		exploration->draw();
		exploration->draw_fore();
		zin::gfx::draw_guis();
		globals->omnipresent_game->draw_fore();
	}

	Test_Exploration *exploration = nullptr;
};

} // namespace scene_test
