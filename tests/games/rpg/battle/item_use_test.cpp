// What using an item shows: the battle-only items and the floating text of each kind of result,
// as a table over a palette whose entries are told apart by their number.
#include "rpg/battle/item_use.h"

#include "core/plinth_state.h"

#include <gtest/gtest.h>

using namespace bramblet;

namespace {

bool same(SDL_Color a, SDL_Color b)
{
	return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class Item_Use : public testing::Test {
protected:
	void SetUp() override
	{
		saved_white = zin::plinth::white;
		saved_black = zin::plinth::black;
		for (int i = 0; i < 256; i++) {
			saved[i] = zin::plinth::palette[i];
			zin::plinth::palette[i] = {Uint8(i), Uint8(255 - i), Uint8(i / 2), 255};
		}
		zin::plinth::white = {250, 251, 252, 255};
		zin::plinth::black = {1, 2, 3, 255};
	}
	void TearDown() override
	{
		for (int i = 0; i < 256; i++) {
			zin::plinth::palette[i] = saved[i];
		}
		zin::plinth::white = saved_white;
		zin::plinth::black = saved_black;
	}
	SDL_Color saved[256];
	SDL_Color saved_white, saved_black;
};

} // namespace

TEST(Item_Use_Rules, OnlyItemsFiveSevenAndThirteenActOnlyInBattle)
{
	for (int id = -1; id <= 16; id++) {
		EXPECT_EQ(for_use_in_battle(id), id == 5 || id == 7 || id == 13) << id;
	}
}

TEST_F(Item_Use, TheFloatingTextTellsHealingMagicAndLastingBoostsApart)
{
	// Without the global object the two texts by number are empty; the numbers are what matter.
	struct Case {
		int amount, id;
		int palette; // -1: white of alpha 0
		std::string text;
	};
	const Case cases[] = {
		{-30, 1, 13, "30"},  // a negative amount shows its size in red
		{-7, 2, 13, "7"},    // ... whatever the item
		{25, 2, 30, "25"},   // the magic-point items in blue
		{50, 6, 30, "50"},
		{100, 11, 30, "100"},
		{0, 2, 30, "0"},     // a magic-point item that did nothing still says 0
		{50, 1, 5, "50"},    // hit points in green
		{200, 12, 5, "200"},
		{200, 15, 5, "200"}, // the one magic-point item outside the blue three is shown as the rest
		{0, 15, -1, ""},
		{0, 3, 5, ""},       // the revival: text 155
		{0, 8, 8, ""},       // lasting boosts: text 353
		{0, 10, 8, ""},
		{0, 14, 8, ""},
		{0, 1, -1, ""},      // an item that did nothing shows nothing
		{0, 5, -1, ""},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.amount) + " of item " + std::to_string(c.id));
		SDL_Color colour{}, shadow{};
		std::string text = "left over";
		get_use_item_info(c.amount, c.id, colour, shadow, text);
		EXPECT_TRUE(same(shadow, zin::plinth::black));
		if (c.palette < 0) {
			EXPECT_TRUE(same(colour, SDL_Color{250, 251, 252, 0}));
		}
		else {
			EXPECT_TRUE(same(colour, zin::plinth::palette[c.palette]));
		}
		EXPECT_EQ(text, c.text);
	}
}
