// The last party member leaving: which belts leave the inventory with it, who of those staying
// gives up a belt (and its moves) when the inventory no longer holds enough, and what is left of
// the party's records and move lists; the game's own belt lines going with a belt given up.
#include "rpg/shell/party.h"

#include <gtest/gtest.h>

using namespace bramblet;

namespace {

struct Member {
	const char *name;
	int belt; // 0: none
};

// Belt k gives a member the first k moves of its line: "Pleasant 1", "Pleasant 2", ...
std::vector<std::string> line_moves(const std::string &member, int belt)
{
	std::vector<std::string> moves;
	for (int i = 1; i <= belt; i++) {
		moves.push_back(member + " " + std::to_string(i));
	}
	return moves;
}

struct Party {
	std::vector<trestle::Player_Stats> players;
	trestle::Inventory inventory;
	std::vector<std::vector<std::string>> combos;
	trestle::Object_Interface catalogue;

	Party(std::initializer_list<Member> members, std::initializer_list<int> bag)
	{
		for (const Member &m : members) {
			trestle::Player_Stats &p = players.emplace_back();
			p.base.set_name(m.name);
			p.armour = trestle::Armour_Stats(m.belt, catalogue);
			// Its own move, then what its belt gave it.
			std::vector<std::string> moves{std::string(m.name) + " own"};
			for (const std::string &move : line_moves(m.name, m.belt)) {
				moves.push_back(move);
			}
			combos.push_back(moves);
		}
		int slot = 0;
		for (int belt : bag) {
			inventory.get_all()[size_t(slot++)] = trestle::Object(trestle::OBJECT_ARMOUR, belt, 1);
		}
		// Something else in the bag, never touched.
		inventory.get_all()[size_t(slot)] = trestle::Object(trestle::OBJECT_ITEM, 3, 5);
	}

	void leave() { take_last_member(players, inventory, combos, catalogue, line_moves); }

	std::vector<int> belts_in_bag() const
	{
		std::vector<int> belts;
		for (const trestle::Object &o : inventory.get_all()) {
			if (o.type == trestle::OBJECT_ARMOUR) {
				belts.push_back(o.id);
			}
		}
		return belts;
	}
	std::vector<int> belts_worn() const
	{
		std::vector<int> belts;
		for (const trestle::Player_Stats &p : players) {
			belts.push_back(p.armour.id);
		}
		return belts;
	}
};

} // namespace

TEST(Pop_Player, BeltTable)
{
	struct Case {
		const char *name;
		Party party;
		std::vector<int> bag_after;
		std::vector<int> worn_after;
		std::vector<std::vector<std::string>> combos_after;
	};
	Case cases[] = {
		{"the leaver's belt goes, the spare in the bag stays",
			Party({{"Pleasant", 2}, {"Tom", 5}, {"Tik", 7}}, {2, 5, 7, 4}), {2, 5, 4}, {2, 5},
			{{"Pleasant own", "Pleasant 1", "Pleasant 2"}, {"Tom own", "Tom 1", "Tom 2", "Tom 3", "Tom 4", "Tom 5"}}},
		{"of two belts of its kind only one goes", Party({{"Pleasant", 3}, {"Tik", 3}}, {3, 3}), {3}, {3},
			{{"Pleasant own", "Pleasant 1", "Pleasant 2", "Pleasant 3"}}},
		{"a leaver without a belt takes none", Party({{"Pleasant", 1}, {"Tik", 0}}, {1, 6}), {1, 6}, {1},
			{{"Pleasant own", "Pleasant 1"}}},
		{"too few belts left: the higher stayer gives its up with its moves",
			Party({{"Pleasant", 3}, {"Tom", 3}, {"Tik", 3}}, {3, 3}), {3}, {3, 0},
			{{"Pleasant own", "Pleasant 1", "Pleasant 2", "Pleasant 3"}, {"Tom own"}}},
		{"none left at all: both stayers give theirs up",
			Party({{"Pleasant", 3}, {"Tom", 3}, {"Tik", 3}}, {3}), {}, {0, 0}, {{"Pleasant own"}, {"Tom own"}}},
		{"a party of one", Party({{"Pleasant", 4}}, {4, 4}), {4}, {}, {}},
	};
	for (Case &c : cases) {
		c.party.leave();
		EXPECT_EQ(c.party.belts_in_bag(), c.bag_after) << c.name;
		EXPECT_EQ(c.party.belts_worn(), c.worn_after) << c.name;
		EXPECT_EQ(c.party.combos, c.combos_after) << c.name;
		int items = 0;
		for (const trestle::Object &o : c.party.inventory.get_all()) {
			items += o.type == trestle::OBJECT_ITEM ? o.quantity : 0;
			if (o.type == trestle::OBJECT_NONE) {
				EXPECT_EQ(o.id, 0) << c.name << ": a belt's slot is emptied whole";
				EXPECT_EQ(o.quantity, 0) << c.name;
			}
		}
		EXPECT_EQ(items, 5) << c.name;
	}
}

TEST(Pop_Player, AnEmptyPartyStaysEmpty)
{
	Party party({}, {2});
	party.leave();
	EXPECT_TRUE(party.players.empty());
	EXPECT_EQ(party.belts_in_bag(), std::vector<int>{2});
}

TEST(Pop_Player, ABeltGivenUpTakesTheMovesOfTheGamesOwnBeltLine)
{
	// Tom learned his line's first three moves from belt 3 and one move of Pleasant's line by other
	// means; Tik leaves with one of the two belts 3, so Tom gives his up.
	Party party({{"Pleasant", 3}, {"Tom", 3}, {"Tik", 3}}, {3, 3});
	party.combos[0] = {"Uppercut", "Fierce Punch", "Combo Punch"};
	party.combos[1] = {"Uppercut", "Roundhouse", "Fierce Kick", "Combo Kick", "Big Stomp"};

	// The default table is the one the running game's leaving member uses.
	take_last_member(party.players, party.inventory, party.combos, party.catalogue);

	EXPECT_EQ(party.belts_worn(), (std::vector<int>{3, 0}));
	EXPECT_EQ(party.belts_in_bag(), std::vector<int>{3});
	EXPECT_EQ(party.combos[1], (std::vector<std::string>{"Uppercut", "Big Stomp"}))
		<< "the belt's moves go; a move of another line and one beyond the belt stay";
	EXPECT_EQ(party.combos[0], (std::vector<std::string>{"Uppercut", "Fierce Punch", "Combo Punch"}))
		<< "the stayer who keeps its belt keeps its moves";
}
