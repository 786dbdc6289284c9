// The exploration mode's arithmetic: the magic points a tick of exploring gathers and how the
// global object turns them into magic points; the fade between areas and the game-over cover at
// fixed clock values; the fold-away's progress and tint; where both areas and the party stand
// during a scroll.
#include "rpg/shell/exploration_rules.h"
#include "rpg/shell/instance.h"

#include <gtest/gtest.h>

#include <optional>

using namespace bramblet;
using Pointf = zin::util::Point<float>;

namespace {

trestle::Player_Stats member(int hp, int mp, int max_mp)
{
	trestle::Player_Stats p;
	p.base.hp = hp;
	p.base.mp = mp;
	p.base.fixed.max_hp = 100;
	p.base.fixed.max_mp = max_mp;
	return p;
}

std::string rgba(SDL_Color c)
{
	return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a);
}

} // namespace

TEST(Exploration_Rules, ExploringGathersPointsByTheLargestMaximumMagic)
{
	struct Case {
		std::vector<int> max_mps;
		int gain;
	};
	for (const Case &c : {Case{{25}, 3450}, Case{{25, 40, 10}, 5520}, Case{{}, 0}, Case{{0, -5}, 0}, Case{{-5, 1}, 138}}) {
		std::vector<trestle::Player_Stats> party;
		for (int max_mp : c.max_mps) {
			party.push_back(member(10, 0, max_mp));
		}
		EXPECT_EQ(exploration_mp_gain(party), c.gain) << c.max_mps.size() << " members";
	}
}

TEST(Exploration_Rules, TwoHundredNinetyTicksOfExploringGiveEachLivingMemberOnePoint)
{
	// A running game read from a document (a new game's would load sprites): one member down, one
	// already full. The largest maximum is 25: 3450 points a tick.
	const std::string text = "{\"game\": {\"version\": 3}, \"players\": ["
							 "{\"stats\": {\"fixed\": {\"max_hp\": 100, \"max_mp\": 25}, \"hp\": 90, \"mp\": 3}},"
							 "{\"stats\": {\"fixed\": {\"max_hp\": 100, \"max_mp\": 25}, \"hp\": 0, \"mp\": 3}},"
							 "{\"stats\": {\"fixed\": {\"max_hp\": 100, \"max_mp\": 20}, \"hp\": 5, \"mp\": 20}}]}";
	SDL_RWops *stream = SDL_RWFromConstMem(text.data(), int(text.size()));
	zin::util::JSON document(stream);
	SDL_RWclose(stream);
	Globals::Instance game(document.get_root());
	ASSERT_EQ(game.players.size(), 3u);

	const auto mps = [&] {
		return std::vector<int>{game.players[0].base.mp, game.players[1].base.mp, game.players[2].base.mp};
	};
	const auto tick = [&](bool menu_open) {
		game.mp_regen_points += exploration_mp_gain(game.players);
		regenerate_magic(game, menu_open);
	};
	for (int i = 0; i < 289; i++) {
		tick(false);
	}
	EXPECT_EQ(game.mp_regen_points, 997050);
	EXPECT_EQ(mps(), (std::vector<int>{3, 3, 20}));
	tick(false);
	EXPECT_EQ(game.mp_regen_points, 500) << "1,000,500 points make one";
	EXPECT_EQ(mps(), (std::vector<int>{4, 3, 20})) << "the fallen and the full gain nothing";

	// Exactly a million stays; with the pause menu open the points go without effect.
	game.mp_regen_points = 1000000;
	regenerate_magic(game, false);
	EXPECT_EQ(game.mp_regen_points, 1000000);
	game.mp_regen_points = 2500000;
	regenerate_magic(game, true);
	EXPECT_EQ(game.mp_regen_points, 500000);
	EXPECT_EQ(mps(), (std::vector<int>{4, 3, 20}));
}

TEST(Exploration_Rules, TheFadeBetweenAreasDarkensToItsColourAndBack)
{
	const SDL_Color black{0, 0, 0, 255};
	const SDL_Color dusk{200, 100, 50, 77}; // its own alpha is not used
	struct Case {
		SDL_Color colour;
		uint32_t elapsed;
		std::string expected;
	};
	for (const Case &c : {Case{black, 0, "0,0,0,0"}, Case{black, 500, "0,0,0,127"}, Case{black, 1000, "0,0,0,255"},
			 Case{black, 1500, "0,0,0,127"}, Case{black, 2000, "0,0,0,0"}, Case{black, 5000, "0,0,0,0"},
			 Case{dusk, 250, "50,25,12,63"}, Case{dusk, 1000, "200,100,50,255"}, Case{dusk, 1999, "0,0,0,0"}}) {
		const uint32_t start = 70000;
		EXPECT_EQ(rgba(area_fade_colour(c.colour, start + c.elapsed, start, 2000)), c.expected) << c.elapsed << " ms";
	}
	// A start a moment ahead of the clock reads as a fade not begun.
	EXPECT_EQ(rgba(area_fade_colour(black, 69990, 70000, 2000)), "0,0,0,0");
	EXPECT_EQ(rgba(area_fade_colour(black, 10, 0, 0)), "0,0,0,0") << "no fade time divides by nothing";
}

TEST(Exploration_Rules, TheGameOverCoverComesInTheLastSecondsAndStays)
{
	const SDL_Color red{200, 40, 40, 255};
	const SDL_Color instant{9, 9, 9, 255};
	const uint32_t over = 40000;
	struct Case {
		uint32_t since;
		std::string expected; // "" for no cover
	};
	for (const Case &c : {Case{0, ""}, Case{7499, ""}, Case{7500, "0,0,0,0"}, Case{8750, "50,10,10,63"},
			 Case{10000, "200,40,40,255"}, Case{60000, "200,40,40,255"}}) {
		const std::optional<SDL_Color> cover = gameover_colour(red, instant, over + c.since, over, 10000, 2500);
		EXPECT_EQ(cover ? rgba(*cover) : "", c.expected) << c.since << " ms after game over";
	}
	// A scene that ended the game stamps time 0: covered as soon as the clock is past 7500 ms.
	EXPECT_EQ(rgba(*gameover_colour(red, instant, 7500, 0, 10000, 2500)), "9,9,9,255");
	EXPECT_FALSE(gameover_colour(red, instant, 7499, 0, 10000, 2500));
}

TEST(Exploration_Rules, TheMapFoldsAwayOverThePauseFade)
{
	EXPECT_FLOAT_EQ(pause_fold_progress(5000, 5000, 500), 0.0f);
	EXPECT_FLOAT_EQ(pause_fold_progress(5250, 5000, 500), 0.5f);
	EXPECT_FLOAT_EQ(pause_fold_progress(5500, 5000, 500), 1.0f);
	EXPECT_FLOAT_EQ(pause_fold_progress(9000, 5000, 500), 1.0f);
	EXPECT_FLOAT_EQ(pause_fold_progress(4990, 5000, 500), 0.0f) << "a start ahead of the clock has not begun";
	EXPECT_FLOAT_EQ(pause_fold_progress(10, 0, 0), 1.0f);
	EXPECT_EQ(rgba(fold_tint(SDL_Color{255, 255, 255, 255}, 0.0f)), "255,255,255,255");
	EXPECT_EQ(rgba(fold_tint(SDL_Color{255, 255, 255, 255}, 0.5f)), "127,127,127,127");
	EXPECT_EQ(rgba(fold_tint(SDL_Color{255, 255, 255, 255}, 1.0f)), "0,0,0,0");
}

TEST(Exploration_Rules, BothAreasSlideTogetherAndThePartyWalksOneTileOn)
{
	const zin::util::Size<int> screen(240, 135);
	struct Case {
		const char *name;
		Pointf current, next;
		zin::util::Size<int> map;
		Pointf fraction, increment;
		Pointf at_current, at_next, at_party;
	};
	const Case cases[] = {
		// East out of a map wider than the screen: both slide by the screen's width.
		{"east, half way", {-160, -40}, {0, -40}, {400, 300}, {0.5f, 0}, {0.1f, 0}, {-280, -40}, {120, -40}, {-272, -40}},
		{"east, done", {-160, -40}, {0, -40}, {400, 300}, {1, 0}, {0.1f, 0}, {-400, -40}, {0, -40}, {-384, -40}},
		{"east, begun", {-160, -40}, {0, -40}, {400, 300}, {0, 0}, {0.1f, 0}, {-160, -40}, {240, -40}, {-160, -40}},
		// West out of a wide map: the new one enters from the left.
		{"west, begun", {0, 0}, {-160, 0}, {400, 300}, {0, 0}, {-0.1f, 0}, {0, 0}, {-400, 0}, {0, 0}},
		{"west, done", {0, 0}, {-160, 0}, {400, 300}, {-1, 0}, {-0.1f, 0}, {240, 0}, {-160, 0}, {224, 0}},
		// Out of a map narrower and lower than the screen: it slides by its own size.
		{"east, narrow", {70, 20}, {0, 0}, {100, 95}, {0.5f, 0}, {0.1f, 0}, {20, 20}, {50, 0}, {28, 20}},
		{"west, narrow, done", {70, 20}, {-160, 0}, {100, 95}, {-1, 0}, {-0.1f, 0}, {170, 20}, {-160, 0}, {154, 20}},
		{"south", {-10, -100}, {-10, 0}, {400, 300}, {0, 0.5f}, {0, 0.1f}, {-10, -167.5f}, {-10, 67.5f}, {-10, -159.5f}},
		{"north, low map", {0, 20}, {0, -200}, {240, 95}, {0, -0.5f}, {0, -0.1f}, {0, 67.5f}, {0, -247.5f}, {0, 59.5f}},
	};
	for (const Case &c : cases) {
		const Scroll_Places p = scroll_places(c.current, c.next, c.map, screen, c.fraction, c.increment, 16);
		EXPECT_FLOAT_EQ(p.current.x, c.at_current.x) << c.name;
		EXPECT_FLOAT_EQ(p.current.y, c.at_current.y) << c.name;
		EXPECT_FLOAT_EQ(p.next.x, c.at_next.x) << c.name;
		EXPECT_FLOAT_EQ(p.next.y, c.at_next.y) << c.name;
		EXPECT_FLOAT_EQ(p.party.x, c.at_party.x) << c.name;
		EXPECT_FLOAT_EQ(p.party.y, c.at_party.y) << c.name;
	}
}
