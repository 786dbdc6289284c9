// The scripted player of the scene tests, over the exploration harness: no saves left from earlier
// tests (the autosave thread stopped after each), every speech read as a player reads it (the
// action key on each open page) and noted, the party faded to another area, members joined without
// their scenes (Tom, for one), a battle settled by the test and its after-battle messages read
// until it has ended.
#pragma once

#include "games/rpg/support/areas/exploration_fixture.h"

#include "rpg/fight/battle_game.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"

#include "content/sprite.h"
#include "rpg_framework/media_steps.h"
#include "rpg_framework/services.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace exploration_test {

class Scene_Player_Suite : public Exploration_Suite {
public:
	void SetUp() override
	{
		Exploration_Suite::SetUp();
		std::filesystem::remove_all(bramblet::save_dir());
	}
	void TearDown() override
	{
		bramblet::end_autosave_thread();
		Exploration_Suite::TearDown();
	}

	trestle::Area_Game *mode() const { return globals->area_game; }
	trestle::Area *area() const { return mode()->get_current_area(); }
	trestle::Map_Entity *member(int i) const { return mode()->get_player(i); }
	bool on_map(const std::string &name) const { return area()->find_entity(name) != nullptr; }
	bool milestone(int i) const { return globals->instance->is_milestone_complete(i); }
	template <typename Hooks>
	Hooks *hooks() const
	{
		return dynamic_cast<Hooks *>(area()->get_hooks());
	}

	// The speech open on the map or in a battle (started, not fading out), or null.
	bramblet::Dialogue_Step *open_speech() const
	{
		for (trestle::Game *game : {static_cast<trestle::Game *>(globals->area_game),
				 static_cast<trestle::Game *>(globals->battle_game)}) {
			if (game == nullptr) {
				continue;
			}
			for (bramblet::Dialogue_Step *d : bramblet::active_dialogues(game)) {
				if (d->is_initialised() && !d->is_done()) {
					return d;
				}
			}
		}
		return nullptr;
	}
	// Passes until `done`, reading every speech that opens (a press of the action key on each
	// pass it shows: one completes the page being typed, the next turns it). Each speech read is
	// noted in `read`. A task held by a sound waits for as long as the audio device takes to play
	// it, in real time whatever the test's clock says: those passes leave the device a millisecond
	// each (30 seconds at most) and do not count against `ms`.
	bool play_until(const std::function<bool()> &done, uint32_t ms = 90000)
	{
		bramblet::Dialogue_Step *last = nullptr;
		uint32_t sound_ms = 0;
		for (uint32_t t = 0; t < ms; t += 17) {
			if (done()) {
				return true;
			}
			if (held_by_sound() && sound_ms < 30000) {
				SDL_Delay(1);
				sound_ms++;
				t -= 17;
			}
			if (bramblet::Dialogue_Step *speech = open_speech()) {
				if (speech != last) {
					read.push_back(speech->get_text());
					last = speech;
				}
				push(EVENT_KEY_DOWN, globals->key_action);
				pass();
				push(EVENT_KEY_UP, globals->key_action);
			}
			pass();
		}
		return done();
	}
	// Whether a task of the map mode waits on a sound it plays (its running step is one).
	bool held_by_sound() const
	{
		for (trestle::System *system : mode()->get_systems()) {
			for (trestle::Task *task : system->get_tasks()) {
				if (!task->get_steps().empty() &&
					dynamic_cast<trestle::Play_Sound_Step *>(task->get_steps().front()) != nullptr) {
					return true;
				}
			}
		}
		return false;
	}
	// Until the scene under way has given the lead back.
	bool play_scene() { return play_until([] { return !trestle::are_presses_paused(); }); }
	// Fades the party to `name`, its members on `tiles`, all facing `facing`.
	void go_to(const std::string &name, std::vector<zin::util::Point<int>> tiles, trestle::Direction facing)
	{
		std::vector<trestle::Direction> facings(tiles.size(), facing);
		area()->set_next_area(name, tiles, facings);
		ASSERT_TRUE(passes_until([&] { return area_name() == name && !mode()->changing_areas(); }, 20000)) << name;
	}
	// A member `name` (sprite `sprite`, `max_hp` full) in party slot `slot` at `tile` of the current
	// area, as a joining scene leaves one, without playing it.
	void joins_directly(int slot, const std::string &name, const std::string &sprite, int max_hp,
		zin::util::Point<int> tile)
	{
		trestle::Player_Stats &member = globals->instance->players.emplace_back();
		member.base.set_name(name);
		member.base.fixed.max_hp = max_hp;
		member.base.hp = max_hp;
		member.sprite = new zin::gfx::Sprite(sprite);
		auto *entity = new trestle::Map_Entity(name);
		entity->start(area());
		entity->set_position(tile);
		entity->set_sprite(new zin::gfx::Sprite(sprite));
		area()->add_entity(entity);
		mode()->set_player(slot, entity);
		area()->order_player_input_steps();
	}
	// The same in the next free slot, with 100 hit points, on the lead's tile.
	void joins_directly(const std::string &name, const std::string &sprite)
	{
		joins_directly(int(globals->instance->players.size()), name, sprite, 100, lead_tile());
	}
	// Tom, as the village's joining makes him, without playing it.
	void tom_joins_directly()
	{
		globals->instance->set_milestone_complete(bramblet::milestone_tom_joined, true);
		joins_directly(1, "Tom", "tom", 100, lead_tile());
	}
	// A game whose opening has been watched, with Tom in the party, on `name` at `tiles`.
	void party_of_two_on(const std::string &name, std::vector<zin::util::Point<int>> tiles, trestle::Direction facing)
	{
		new_game(0);
		settle();
		tom_joins_directly();
		go_to(name, std::move(tiles), facing);
	}
	// The running battle, once its enemies stand; then `decide` settles it, and its after-battle
	// messages are read as a player reads them until the battle has ended.
	void finish_battle(const std::function<void(bramblet::Battle_Game &)> &decide)
	{
		ASSERT_TRUE(play_until([] {
			bramblet::Battle_Game *fight = bramblet::running_battle();
			return fight != nullptr && !fight->get_enemies().empty();
		}));
		decide(*bramblet::running_battle());
		ASSERT_TRUE(passes_until(
			[&] {
				push(EVENT_KEY_DOWN, globals->key_action);
				push(EVENT_KEY_UP, globals->key_action);
				return trestle::globals->battle_game == nullptr;
			},
			30000));
	}
	// The yes/no question on top, or null.
	static bramblet::Yes_No_GUI *question()
	{
		return zin::plinth::guis.empty() ? nullptr : dynamic_cast<bramblet::Yes_No_GUI *>(zin::plinth::guis.back());
	}
	// What a companion joins the party with.
	struct Joined_Member {
		std::string name;
		int max_hp, max_mp, attack, defence, extra0, armour;
		std::vector<std::string> moves;
	};
	// The party has three members, the third `expected` at level 1 with full hit and magic points,
	// and the third move list is its.
	void expect_third_member(const Joined_Member &expected)
	{
		ASSERT_EQ(globals->instance->players.size(), 3u);
		const trestle::Player_Stats &third = globals->instance->players[2];
		EXPECT_EQ(third.base.get_name(), expected.name);
		EXPECT_EQ(third.level, 1);
		EXPECT_EQ(third.base.fixed.max_hp, expected.max_hp);
		EXPECT_EQ(third.base.fixed.max_mp, expected.max_mp);
		EXPECT_EQ(third.base.fixed.attack, expected.attack);
		EXPECT_EQ(third.base.fixed.defence, expected.defence);
		EXPECT_EQ(third.base.fixed.get_extra(0), expected.extra0);
		EXPECT_EQ(third.base.hp, expected.max_hp);
		EXPECT_EQ(third.base.mp, expected.max_mp);
		EXPECT_EQ(third.armour.id, expected.armour);
		ASSERT_EQ(running()->combos.size(), 3u);
		EXPECT_EQ(running()->combos[2], expected.moves);
	}

	std::vector<std::string> read;
};

} // namespace exploration_test
