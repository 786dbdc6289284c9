// The harness of the area tests, on the framework's harness: a running game of three party
// members ("Ann", "Bo", "Cy" with the figures "walker", "walker_b", "walker_c"), an exploration
// mode that hands out recording hooks and makes one kind of the game's own ("statue"), entities
// that record their drawing and activation, and the tests' maps ("start", "yard", "terraces"),
// tile sheet and shadow image laid out in the test data.
#pragma once

#include "trestle_fixture.h"

#include "content/sprite.h"
#include "core/error.h"
#include "gfx/image.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_hooks.h"
#include "rpg_framework/input_step.h"
#include "rpg_framework/map_entity.h"
#include "rpg_framework/tile_movement.h"

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace trestle_test {

// A script that records what the area asks of it.
class Rec_Hooks : public trestle::Area_Hooks {
public:
	Rec_Hooks(trestle::Area *area, Log &log) : Area_Hooks(area), log(log) {}
	// Keeps the text it is started with as its state, and saves it again.
	bool start(bool new_game, bool was_loaded, std::string text) override
	{
		log.push_back(std::string("start ") + (new_game ? "new " : "") + (was_loaded ? "loaded " : "") + "\"" + text + "\"");
		saved_text = text;
		return true;
	}
	void started() override { log.push_back("started"); }
	void end() override { log.push_back("end"); }
	void pre_draw(int layer, zin::util::Point<float>) override { log.push_back("pre " + std::to_string(layer)); }
	void post_draw(int layer, zin::util::Point<float> offset) override
	{
		log.push_back("post " + std::to_string(layer));
		last_offset = offset;
	}
	std::vector<int> get_pre_draw_layers() override { return pre_layers; }
	std::vector<int> get_post_draw_layers() override { return post_layers; }
	bool activate(trestle::Map_Entity *activator, trestle::Map_Entity *target) override
	{
		log.push_back("hooks activate " + activator->get_name() + " " + target->get_name());
		return takes_activation;
	}
	bool activate_with(trestle::Map_Entity *activator) override
	{
		log.push_back("hooks activate_with " + activator->get_name());
		return reacts_to_anything;
	}
	void remove_entity(trestle::Map_Entity *entity) override { log.push_back("remove " + entity->get_name()); }
	void dialogue_done(trestle::Map_Entity *entity) override { log.push_back("dialogue done " + entity->get_name()); }
	std::string save() override { return saved_text; }
	// One way point that serves the start tile itself.
	std::vector<zin::util::Way_Point> get_way_points(zin::util::Point<int> start) override
	{
		zin::util::Way_Point way;
		way.goals = {start};
		return {way};
	}

	Log &log;
	zin::util::Point<float> last_offset{-1.0f, -1.0f};
	std::vector<int> pre_layers, post_layers;
	bool takes_activation = false;
	bool reacts_to_anything = false;
	std::string saved_text;
};

// An entity that records its drawing and activation, then does what a plain entity does.
class Rec_Entity : public trestle::Map_Entity {
public:
	Rec_Entity(std::string name, Log *log) : Map_Entity(std::move(name)), log(log) {}
	void draw(zin::util::Point<float> origin) override
	{
		if (log) {
			log->push_back("draw " + name);
		}
		Map_Entity::draw(origin);
	}
	void draw_shadow(zin::util::Point<float> origin) override
	{
		if (log) {
			log->push_back("shadow " + name);
		}
		Map_Entity::draw_shadow(origin);
	}
	bool activate(trestle::Map_Entity *activator) override
	{
		if (log) {
			log->push_back("activate " + name + " by " + activator->get_name());
		}
		return answers_activation;
	}
	Log *log;
	bool answers_activation = true;
};

// The game's own kind: a statue, which remembers the "pose" it was saved with.
class Statue : public trestle::Map_Entity {
public:
	explicit Statue(zin::util::JSON::Node *saved) : Map_Entity(saved)
	{
		if (zin::util::JSON::Node *p = saved->find("pose")) {
			pose = p->as_string();
		}
	}
	std::string save() override { return "\"type\": \"statue\",\"pose\": \"" + pose + "\"," + Map_Entity::save(); }
	std::string pose;
};

// The exploration mode of the tests: every area gets recording hooks unless `no_hooks`.
class Test_Exploration : public trestle::Area_Game {
public:
	explicit Test_Exploration(Log &log) : log(log) {}
	trestle::Area_Hooks *get_area_hooks(const std::string &name, trestle::Area *area) override
	{
		if (no_hooks) {
			return nullptr;
		}
		log.push_back("hooks for " + name);
		last_hooks = new Rec_Hooks(area, log);
		return last_hooks;
	}
	trestle::Map_Entity *create_entity(const std::string &type, zin::util::JSON::Node *saved) override
	{
		return type == "statue" ? new Statue(saved) : nullptr;
	}
	// Makes `given` the current area, as the game does after building it from a save; the one
	// before goes.
	void take_area(trestle::Area *given)
	{
		delete area;
		area = given;
	}
	Log &log;
	bool no_hooks = false;
	Rec_Hooks *last_hooks = nullptr;
};

struct Stream_Closer {
	void operator()(SDL_RWops *stream) const { SDL_RWclose(stream); }
};

inline std::unique_ptr<zin::util::JSON> read_json(const std::string &text)
{
	std::unique_ptr<SDL_RWops, Stream_Closer> stream(SDL_RWFromConstMem(text.data(), int(text.size())));
	return std::make_unique<zin::util::JSON>(stream.get());
}

// A running game with its party, the exploration mode and the shadow image, for each test.
class Area_Suite : public Framework_Suite {
protected:
	void SetUp() override
	{
		Framework_Suite::SetUp();
		globals->extra_names = {"walker", "walker_b", "walker_c"};
		globals->start_positions = {{3, 5}, {2, 5}, {1, 5}};
		globals->start_directions = {trestle::DIR_E, trestle::DIR_N, trestle::DIR_S};
		globals->shadow_image = new zin::gfx::Image("misc/shadow.tga");
		exploration = new Test_Exploration(log);
		globals->area_game = exploration;
		make_game(nullptr);
	}
	void TearDown() override
	{
		if (trestle::globals) {
			delete globals->shadow_image;
			globals->shadow_image = nullptr;
		}
		Framework_Suite::TearDown();
	}
	// A new running game of Ann, Bo and Cy (or the one saved in `saved`), with four milestones.
	void make_game(zin::util::JSON::Node *saved)
	{
		delete globals->instance;
		globals->instance = nullptr;
		auto *game = new Test_Instance(saved, 4);
		if (saved == nullptr) {
			for (const char *name : {"Ann", "Bo", "Cy"}) {
				trestle::Player_Stats member;
				member.base.set_name(name);
				game->players.push_back(member);
			}
		}
		globals->instance = game;
	}
	// A new game's first area, current and started.
	trestle::Area *start_new_game()
	{
		EXPECT_TRUE(exploration->start_area(nullptr));
		return exploration->get_current_area();
	}
	// A plain entity placed and started in `area`.
	Rec_Entity *place(trestle::Area *area, const std::string &name, zin::util::Point<int> tile, Log *record = nullptr)
	{
		auto *entity = new Rec_Entity(name, record);
		entity->set_position(tile);
		entity->start(area);
		area->add_entity(entity);
		return entity;
	}
	// The front step of every task of the area's movement system, as "<kind> <entity>".
	static Log tasks_of(trestle::Area *area)
	{
		Log out;
		for (trestle::Task *task : area->get_entity_movement_system()->get_tasks()) {
			trestle::Step *step = task->get_steps().empty() ? nullptr : task->get_steps().front();
			if (auto *input = dynamic_cast<trestle::Map_Entity_Input_Step *>(step)) {
				const bool player = dynamic_cast<trestle::Player_Input_Step *>(step) != nullptr;
				out.push_back(std::string(player ? "player " : "input ") + input->get_entity()->get_name() +
					(step->is_dying() ? " dying" : ""));
			}
			else if (auto *movement = dynamic_cast<trestle::Tile_Movement_Step *>(step)) {
				out.push_back("move " + movement->get_entity()->get_name() + (step->is_dying() ? " dying" : ""));
			}
		}
		return out;
	}

	Test_Exploration *exploration = nullptr;
};

} // namespace trestle_test
