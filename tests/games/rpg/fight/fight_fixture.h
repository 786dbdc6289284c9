// The harness of the fight's tests, on the screens' harness (Bramblet's global object, the
// overlay mode, the injected clock and real passes of the main loop): an exploration mode on
// Bramblet's first map that records the battles it is told have ended, and a stand-in battle
// that records its start, its passes and its deletion in a log that outlives it, and draws
// itself plain red.
#pragma once

#include "games/rpg/support/shell/scene_fixture.h"

#include "gfx/primitives.h"
#include "rpg_framework/battle_game.h"

#include <string>
#include <vector>

namespace fight_test {

// What happened to the stand-in battles and the exploration mode, in order.
using Log = std::vector<std::string>;

inline const SDL_Color battle_red{255, 0, 0, 255};

class Recording_Battle : public trestle::Battle_Game {
public:
	Recording_Battle(Log &log, std::string name) : trestle::Battle_Game("none", 0), log(log), name(std::move(name)) {}
	~Recording_Battle() override { log.push_back(name + " deleted"); }

	bool start() override
	{
		log.push_back(name + " started");
		return true;
	}
	// Only its scenes run (the transitions in it); it never ends by itself.
	bool run() override
	{
		passes++;
		Game::run();
		return true;
	}
	void draw() override
	{
		zin::gfx::draw_filled_rectangle(battle_red, {0.0f, 0.0f},
			{float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)});
		Game::draw();
	}
	trestle::Battle_Player *create_player(int) override { return nullptr; }
	void start_transition_out() override {}
	void start_turn(trestle::Battle_Entity *) override {}

	const std::string &get_name() const { return name; }

	int passes = 0;

private:
	Log &log;
	std::string name;
};

class Recording_Exploration : public scene_test::Test_Exploration {
public:
	explicit Recording_Exploration(Log &log) : log(log) {}

	// Reads the battle (a deleted one would show under AddressSanitizer) before the framework's
	// handling.
	void battle_ended(trestle::Battle_Game *battle) override
	{
		auto *recorded = dynamic_cast<Recording_Battle *>(battle);
		log.push_back("map told of " + (recorded != nullptr ? recorded->get_name() : std::string("?")));
		trestle::Area_Game::battle_ended(battle);
	}

private:
	Log &log;
};

class Fight_Suite : public scene_test::Scene_Suite {
public:
	scene_test::Test_Exploration *make_exploration() override { return new Recording_Exploration(log); }

	void TearDown() override
	{
		if (globals != nullptr && globals->battle_game != nullptr) {
			delete globals->battle_game;
			globals->battle_game = nullptr;
		}
		Scene_Suite::TearDown();
	}

	// A frame as the main loop draws it, the running mode's passes (the battle's while one runs,
	// else the map's) and the overlay's front pass, left in the back buffer.
	void draw_running()
	{
		trestle::Game *mode = globals->battle_game != nullptr ? globals->battle_game : exploration;
		zin::gfx::clear_buffers();
		mode->draw_back();
		mode->draw();
		mode->draw_fore();
		globals->omnipresent_game->draw_fore();
	}

	Log log;
};

} // namespace fight_test
