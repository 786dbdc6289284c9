// How every enemy kind's turn opens, in a running battle: a turn of the kind's own action without
// targets is dropped at its first tick (the next turn drawn, the kind told), one with targets is
// started once and then continued until the kind ends it, and any other turn is left to the base.
#include "games/rpg/support/fight/battle_fixture.h"

#include "rpg/enemies/enemy_kit.h"

#include "rpg_framework/globals.h"
#include "rpg_framework/stats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace battle_test;

namespace {

// A kind whose own action is a turn named "own"; it notes each call of the kit, and its action
// ends at its third tick.
class Probe_Kind : public bramblet::Kind_Enemy {
public:
	explicit Probe_Kind(bramblet::Battle_Game &battle) : Kind_Enemy(battle, "probe", 1000, 2000)
	{
		stats = bramblet::kind_stats("probe", 10, 1, 1, 1);
	}

	bool is_own_action(const trestle::Battle_Game::Turn *turn) const override { return turn->name == "own"; }
	void start_action(trestle::Battle_Game::Turn *turn) override
	{
		calls.push_back("start with " + std::to_string(turn->targets.size()));
	}
	bool continue_action(trestle::Battle_Game::Turn *) override
	{
		calls.push_back("continue");
		return ++continued < 2 || finish_turn();
	}
	void action_dropped(trestle::Battle_Game::Turn *) override { calls.push_back("dropped"); }

	std::vector<std::string> calls;
	int continued = 0;
};

class Turn_Opening : public Battle_Suite {
protected:
	std::unique_ptr<trestle::Battle_Game::Turn> turn(const std::string &name, int type, bool with_target)
	{
		auto made = std::make_unique<trestle::Battle_Game::Turn>();
		made->actor = probe.get();
		made->type = type;
		made->name = name;
		if (with_target) {
			made->targets.push_back(party()[0]);
		}
		return made;
	}
	// The next turn has been drawn from now: within the kind's delays.
	void expect_next_turn_drawn() const
	{
		const uint32_t now = trestle::Globals::get_ticks();
		EXPECT_GE(probe->get_next_turn(), now + 1000);
		EXPECT_LE(probe->get_next_turn(), now + 2000);
	}

	std::unique_ptr<Probe_Kind> probe;
};

} // namespace

TEST_F(Turn_Opening, AnOwnActionWithoutTargetsIsDroppedAtItsFirstTick)
{
	begin();
	past_intro();
	probe = std::make_unique<Probe_Kind>(*battle());
	const auto own = turn("own", trestle::Battle_Game::TURN_ACTION, false);
	EXPECT_FALSE(probe->take_turn(own.get()));
	EXPECT_EQ(probe->calls, std::vector<std::string>{"dropped"});
	EXPECT_FALSE(probe->is_turn_running());
	expect_next_turn_drawn();
}

TEST_F(Turn_Opening, AnOwnActionWithTargetsStartsOnceAndGoesOnUntilTheKindEndsIt)
{
	begin();
	past_intro();
	probe = std::make_unique<Probe_Kind>(*battle());
	const auto own = turn("own", trestle::Battle_Game::TURN_ACTION, true);
	EXPECT_TRUE(probe->take_turn(own.get()));
	EXPECT_TRUE(probe->is_turn_running());
	EXPECT_TRUE(probe->take_turn(own.get()));
	EXPECT_FALSE(probe->take_turn(own.get()));
	EXPECT_EQ(probe->calls, (std::vector<std::string>{"start with 1", "continue", "continue"}));
	EXPECT_FALSE(probe->is_turn_running());
	expect_next_turn_drawn();
}

TEST_F(Turn_Opening, AnyOtherTurnIsTheBases)
{
	begin();
	past_intro();
	probe = std::make_unique<Probe_Kind>(*battle());
	// A kind of turn the base doesn't know: it runs for its first tick and ends at the next.
	const auto item = turn("item", trestle::Battle_Game::TURN_ITEM, true);
	EXPECT_TRUE(probe->take_turn(item.get()));
	EXPECT_FALSE(probe->take_turn(item.get()));
	EXPECT_TRUE(probe->calls.empty());
	// Without targets the base drops it too, without telling the kind.
	const auto other = turn("attack", trestle::Battle_Game::TURN_ACTION, false);
	EXPECT_FALSE(probe->take_turn(other.get()));
	EXPECT_TRUE(probe->calls.empty());
}
