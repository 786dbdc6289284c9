// The factory of the map scripts: each of the 36 area names builds its own class bound to the area,
// names compared exactly; the first world's sixteen scripts and the last hall's carry their exits
// (the village's west one scrolling before Tom joins and fading after); building the yard's
// completes `milestone_no_entry_autosave` once `milestone_tom_joined` is; and every area has its
// display name for the save slots.
#include "games/rpg/areas/first_area_exits.h"
#include "games/rpg/support/shell/bramblet_suite.h"

#include "rpg/areas/area_hooks_factory.h"
#include "rpg/areas/cave2_facts.h"
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/end_area.h"
#include "rpg/areas/first_areas.h"
#include "rpg/areas/later_areas.h"
#include "rpg/shell/area_names.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"

#include "rpg_framework/area.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

using namespace bramblet;
using Tile = zin::util::Point<int>;

namespace {

// Gives each test a fresh game instance and one area, and builds scripts through the factory's
// public entry. Milestones set in one test therefore don't reach the next. Hooks built in a test
// are held by locals, so they are gone before `TearDown` drops the area they point to.
class Area_Hooks_Factory : public bramblet_test::Bramblet_Suite {
public:
	void SetUp() override
	{
		Bramblet_Suite::SetUp();
		// The instance hangs off `globals`, so it can only be made when the base suite has set
		// that up.
		if (globals) {
			globals->instance = new Globals::Instance(nullptr);
		}
		// One area serves every name: asking for "village" still binds to this "start" area, so
		// the class has to be chosen by the name passed in, not by the area's own.
		area = std::make_unique<trestle::Area>("start");
	}
	void TearDown() override
	{
		// Goes before the base's teardown, so the area is destroyed while what that suite set up
		// still stands.
		area.reset();
		Bramblet_Suite::TearDown();
	}

	std::unique_ptr<trestle::Area_Hooks> build(const std::string &name)
	{
		// The factory hands back a raw pointer that the caller must delete, or null for an unknown
		// name; the wrapper covers both.
		return std::unique_ptr<trestle::Area_Hooks>(get_area_hooks(name, area.get()));
	}

	std::unique_ptr<trestle::Area> area;
};

// Pairs a name with the class expected for it. `type_index` is used because `type_info` itself
// can't be copied into a table.
struct Named_Class {
	const char *name;
	std::type_index type;
};

template <typename Hooks>
Named_Class is(const char *name)
{
	return {name, typeid(Hooks)};
}

// The order counts: the first test collects these names in turn and expects `area_names()` to list
// the same ones in the same order. A new area needs its row at the matching place.
const Named_Class table[] = {is<Area_Hooks_Start>("start"), is<Area_Hooks_Village>("village"),
	is<Area_Hooks_Toms>("toms"), is<Area_Hooks_Pleasants>("pleasants"), is<Area_Hooks_Pleasants_U>("pleasants_u"),
	is<Area_Hooks_Vances>("vances"), is<Area_Hooks_Cave1_Start>("cave1_start"),
	is<Area_Hooks_Cave1_BattleTut>("cave1_battletut"), is<Area_Hooks_Cave1_3>("cave1_3"),
	is<Area_Hooks_Cave1_4>("cave1_4"), is<Area_Hooks_Cave1_5>("cave1_5"), is<Area_Hooks_Cave1_6>("cave1_6"),
	is<Area_Hooks_Cave1_7>("cave1_7"), is<Area_Hooks_Cave1_8>("cave1_8"), is<Area_Hooks_Cave1_Drop>("cave1_drop"),
	is<Area_Hooks_Cave1_Boss>("cave1_boss"), is<Area_Hooks_Cave2_1>("cave2_1"), is<Area_Hooks_Cave2_2>("cave2_2"),
	is<Area_Hooks_Cave2_3>("cave2_3"), is<Area_Hooks_Cave2_4>("cave2_4"), is<Area_Hooks_Cave2_5>("cave2_5"),
	is<Area_Hooks_Cave2_6>("cave2_6"), is<Area_Hooks_Cave2_7>("cave2_7"), is<Area_Hooks_Cave2_8>("cave2_8"),
	is<Area_Hooks_Cave2_Boss>("cave2_boss"), is<Area_Hooks_Cave3_1>("cave3_1"), is<Area_Hooks_Cave3_2>("cave3_2"),
	is<Area_Hooks_Cave3_3>("cave3_3"), is<Area_Hooks_Cave3_4>("cave3_4"), is<Area_Hooks_Cave3_Falls>("cave3_falls"),
	is<Area_Hooks_Cave3_5>("cave3_5"), is<Area_Hooks_Cave3_6>("cave3_6"), is<Area_Hooks_Cave3_7>("cave3_7"),
	is<Area_Hooks_Cave3_8>("cave3_8"), is<Area_Hooks_Cave3_Boss>("cave3_boss"), is<Area_Hooks_End>("end")};

} // namespace

TEST_F(Area_Hooks_Factory, EachOfTheThirtySixNamesBuildsItsOwnClassBoundToTheArea)
{
	std::vector<std::string> names;
	for (const Named_Class &entry : table) {
		SCOPED_TRACE(entry.name);
		names.push_back(entry.name);
		std::unique_ptr<trestle::Area_Hooks> hooks = build(entry.name);
		ASSERT_NE(hooks, nullptr);
		// Dereferencing gives the object's dynamic type, so the match is exact: a class derived
		// from the expected one, or a shared base, fails here.
		EXPECT_EQ(std::type_index(typeid(*hooks)), entry.type);
		EXPECT_EQ(hooks->get_area(), area.get());
		auto *own = dynamic_cast<bramblet::Area_Hooks *>(hooks.get());
		ASSERT_NE(own, nullptr) << "the game's base, with the entry autosave";
		EXPECT_EQ(own->darkness_layer1, nullptr);
		EXPECT_EQ(own->darkness_layer2, nullptr);
	}
	// Whole vectors are compared, so an extra, missing, repeated or moved name fails, even if each
	// row above built correctly.
	EXPECT_EQ(area_names(), names);
}

TEST_F(Area_Hooks_Factory, OnlyTheExactNameIsKnown)
{
	// Near misses of real names: other case, stray spaces or newline, a bare prefix ("cave1"), one
	// letter too many ("ends") and nothing at all. Each must give null, not a default script.
	for (const char *name : {"Start", "START", "start ", " start", "", "cave1", "cave3_falls\n", "ends"}) {
		EXPECT_EQ(build(name), nullptr) << "'" << name << "'";
	}
}

TEST_F(Area_Hooks_Factory, TheScriptsItBuildsItselfCarryTheirExits)
{
	// What each of the sixteen and the last hall builds, in order, as the expected exits list them.
	std::map<std::string, std::vector<areas_test::Exit>> expected;
	for (const areas_test::Exit &exit : areas_test::first_area_exits()) {
		// Appending keeps the listed order within each area, which the index-by-index comparison
		// below depends on.
		expected[exit.area].push_back(exit);
	}
	// Sixteen scripts and the hall. This has to be checked before the second cave's areas are
	// added to the same map.
	ASSERT_EQ(expected.size(), 17u);
	// The second cave's scripts append theirs from the cave's own table.
	for (const bramblet::second_cave::Exit &exit : bramblet::second_cave::exits()) {
		expected[exit.area].push_back({exit.area, exit.zone, exit.destination, exit.arrival, exit.direction, exit.scroll});
	}
	for (const Named_Class &entry : table) {
		SCOPED_TRACE(entry.name);
		std::unique_ptr<trestle::Area_Hooks> hooks = build(entry.name);
		// Asked before the loop below, whose `expected[entry.name]` inserts an empty list for an
		// unlisted name; asked afterwards, the count would be 1 for the third cave too.
		const bool first_world = expected.count(entry.name) > 0; // or the second cave, or the hall
		// Separate cursors, because the expected list mixes both kinds while the hooks keep them
		// apart. Scroll, fade, scroll is matched against `scroll_zones[0]`, `fade_zones[0]`,
		// `scroll_zones[1]`, so only the order within a kind is checked.
		size_t scroll = 0, fade = 0;
		for (const areas_test::Exit &exit : expected[entry.name]) {
			if (exit.scroll) {
				// Stops the test on a missing zone before the next line would index past the end.
				ASSERT_LT(scroll, hooks->scroll_zones.size());
				const trestle::Area_Hooks::Scroll_Zone &z = hooks->scroll_zones[scroll++];
				EXPECT_EQ(z.zone, exit.zone);
				EXPECT_EQ(z.area, exit.destination);
				EXPECT_EQ(z.topleft_dest, exit.arrival);
				EXPECT_EQ(z.direction, exit.direction);
			}
			else {
				ASSERT_LT(fade, hooks->fade_zones.size());
				const trestle::Area_Hooks::Fade_Zone &z = hooks->fade_zones[fade++];
				EXPECT_EQ(z.zone, exit.zone);
				EXPECT_EQ(z.area, exit.destination);
				EXPECT_EQ(z.player_positions, std::vector<Tile>(3, exit.arrival)) << "the whole party on one tile";
				EXPECT_EQ(z.directions, std::vector<trestle::Direction>(3, exit.direction));
			}
		}
		// Nothing more; the third cave's scripts bring their own (the falls' in
		// falls_maps_gl_test.cpp, the others' in third_cave_gl_test.cpp).
		if (!first_world) {
			continue;
		}
		// Each cursor now equals the number of expected exits of its kind, so a surplus zone shows
		// up here.
		EXPECT_EQ(hooks->scroll_zones.size(), scroll);
		EXPECT_EQ(hooks->fade_zones.size(), fade);
	}
	// Their own fields start clear.
	std::unique_ptr<trestle::Area_Hooks> chamber = build("cave1_start");
	// The unchecked cast relies on the table's pairing of "cave1_start" with this class.
	EXPECT_TRUE(static_cast<Area_Hooks_Cave1_Start &>(*chamber).spit_drops.empty());
	EXPECT_TRUE(static_cast<Area_Hooks_Cave1_Start &>(*chamber).spray_particles.empty());
}

TEST_F(Area_Hooks_Factory, OnceTomHasJoinedTheVillagesWestExitFadesIntoTheDescent)
{
	// Must come before the build: the zones are inspected straight after it, so the choice between
	// scrolling and fading is made while the script is built.
	globals->instance->set_milestone_complete(bramblet::milestone_tom_joined, true);
	std::unique_ptr<trestle::Area_Hooks> village = build("village");
	EXPECT_TRUE(village->scroll_zones.empty());
	// The west exit and four more. The assertion also guards the fixed indexes 0 and 1 below.
	ASSERT_EQ(village->fade_zones.size(), 5u);
	const trestle::Area_Hooks::Fade_Zone &west = village->fade_zones[0];
	EXPECT_EQ(west.zone, zin::util::Rectangle<int>(0, 6, 1, 9));
	EXPECT_EQ(west.area, "start");
	EXPECT_EQ(west.directions, std::vector<trestle::Direction>(3, trestle::DIR_N));
	EXPECT_EQ(village->fade_zones[1].area, "toms") << "the doors follow in their order";
}

TEST_F(Area_Hooks_Factory, TheYardCompletesMilestoneFourOnceMilestoneOneIs)
{
	trestle::Globals::Instance &game = *globals->instance;
	// {Tom joined, no entry autosave before} -> no entry autosave after
	const struct {
		// The result is `one || four_before`: the second row shows that building without Tom
		// doesn't clear a milestone already set.
		bool one, four_before, four_after;
	} cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.one << c.four_before);
		// Both milestones are written for each row, since the rows share one instance and would
		// otherwise inherit the previous row's result.
		game.set_milestone_complete(bramblet::milestone_tom_joined, c.one);
		game.set_milestone_complete(bramblet::milestone_no_entry_autosave, c.four_before);
		// The script is destroyed at once; only what building it did to the milestones matters.
		build("start");
		EXPECT_EQ(game.is_milestone_complete(bramblet::milestone_no_entry_autosave), c.four_after);
	}
	// No other script touches it.
	game.set_milestone_complete(bramblet::milestone_tom_joined, true);
	// The loop's last row left this set. With it cleared and Tom still joined, a script that
	// wrongly completed it would be noticed.
	game.set_milestone_complete(bramblet::milestone_no_entry_autosave, false);
	build("village");
	build("cave1_start");
	EXPECT_FALSE(game.is_milestone_complete(bramblet::milestone_no_entry_autosave));
}

TEST_F(Area_Hooks_Factory, EveryAreaHasItsDisplayName)
{
	const std::map<std::string, int> ids = {{"start", 53}, {"village", 54}, {"vances", 55}, {"pleasants", 56},
		{"pleasants_u", 57}, {"toms", 58}, {"cave1_start", 74}, {"cave1_battletut", 168}, {"cave1_3", 231},
		{"cave1_4", 234}, {"cave1_5", 235}, {"cave1_6", 236}, {"cave1_7", 237}, {"cave1_8", 238}, {"cave1_drop", 240},
		{"cave1_boss", 254}, {"cave2_1", 281}, {"cave2_2", 320}, {"cave2_3", 321}, {"cave2_4", 323}, {"cave2_5", 324},
		{"cave2_6", 335}, {"cave2_7", 336}, {"cave2_8", 337}, {"cave2_boss", 338}, {"cave3_1", 431}, {"cave3_2", 477},
		{"cave3_3", 492}, {"cave3_4", 493}, {"cave3_falls", 503}, {"cave3_5", 494}, {"cave3_6", 504},
		{"cave3_7", 507}, {"cave3_8", 532}, {"cave3_boss", 533}, {"end", 548}};
	// Together with the lookup of each name below, equal sizes also rule out an id listed for an
	// area that doesn't exist.
	ASSERT_EQ(ids.size(), area_names().size());
	for (const std::string &name : area_names()) {
		SCOPED_TRACE(name);
		// Guards the `at` calls below, which throw for a missing key.
		ASSERT_EQ(ids.count(name), 1u);
		EXPECT_EQ(friendly_name_id(name), ids.at(name));
		const std::string shown = get_friendly_name(name);
		EXPECT_EQ(shown, globals->translate(ids.at(name)));
		EXPECT_FALSE(shown.empty()) << "the game's text holds the name";
	}
	// Unknown names, even a plausible one like "cave4_1", fall back to id 0 and are shown as text
	// 0.
	for (const char *other : {"Start", "start ", "", "cave4_1"}) {
		EXPECT_EQ(friendly_name_id(other), 0) << "'" << other << "'";
		EXPECT_EQ(get_friendly_name(other), globals->translate(0));
	}
}
