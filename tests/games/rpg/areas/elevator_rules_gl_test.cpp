// The rotating elevator's rules on Bramblet's maps, in a real window: the quarter turns of the den's
// platform through all four facings (the platform's picture, the four riders' standing picture,
// and where member 1, Tik and tok stand around the centre, turning anticlockwise), the riders'
// offsets kept through a turn, the landing's own centre and the empty platform turning back; and
// the hum of the ride stopped when the den is left other than by the elevator's change of area (the
// game quit to the title among them).
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/cave3_areas.h"
#include "rpg/areas/cave3_facts.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/save_files.h"

#include "audio/sample.h"
#include "content/sprite.h"

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Elevator_Rules : public Scene_Player_Suite {
public:
	// Tik beside Tom, as his joining leaves him, and tok, as the boarding brings him, on `name`
	// (with milestones `done` complete as it is entered).
	void riders_on(const std::string &name, std::vector<Tile> tiles, Tile tok_tile, std::vector<int> done = {})
	{
		new_game(0);
		settle();
		tom_joins_directly();
		for (int milestone : done) {
			globals->instance->set_milestone_complete(milestone, true);
		}
		go_to(name, {tiles[0], tiles[1]}, trestle::DIR_S);
		joins_directly(2, "Tik", "tik", 150, tiles[2]);
		if (trestle::Map_Entity *counter = area()->find_entity("tok")) {
			area()->remove_entity(counter, true);
		}
		add("tok", "tok", tok_tile);
	}
	trestle::Map_Entity *add(const std::string &name, const std::string &sprite, Tile tile)
	{
		auto *entity = new trestle::Map_Entity(name);
		entity->start(area());
		entity->set_position(tile);
		entity->set_sprite(new zin::gfx::Sprite(sprite));
		area()->add_entity(entity);
		return entity;
	}
	std::string animation(const std::string &name) const
	{
		trestle::Map_Entity *e = area()->find_entity(name);
		return e && e->get_sprite() ? e->get_sprite()->get_animation() : "";
	}
	static std::string animation(trestle::Map_Entity *e) { return e->get_sprite()->get_animation(); }
	static zin::audio::Sample *hum()
	{
		return dynamic_cast<zin::audio::Sample *>(bramblet::game_globals()->sound("elevator_raising.flac"));
	}
};

// One quarter turn's result: the angle reached, the platform's picture, the riders' picture, and
// the tiles of member 1, Tik and tok.
struct Turn {
	int angle;
	const char *platform;
	const char *riders;
	Tile member1, tik, tok;
};

} // namespace

TEST_F(Elevator_Rules, TheDensPlatformTurnsTheRidersAnticlockwiseThroughAllFourFacings)
{
	// The boarding leaves member 0 on the centre (32, 10), member 1 west, Tik east, tok north.
	riders_on("cave2_boss", {{32, 10}, {31, 10}, {33, 10}}, {32, 9});
	auto *den = hooks<bramblet::Area_Hooks_Cave2_Boss>();
	ASSERT_NE(den, nullptr);
	ASSERT_TRUE(on_map("elevator"));
	EXPECT_EQ(den->elevator_angle, 0);
	const Turn turns[] = {{1, "4", "stand_e", {32, 11}, {32, 9}, {31, 10}},
		{2, "3", "stand_n", {33, 10}, {31, 10}, {32, 11}}, {3, "2", "stand_w", {32, 9}, {32, 11}, {33, 10}},
		{0, "1", "stand_s", {31, 10}, {33, 10}, {32, 9}}};
	// A slide under way goes on from the riders' new tiles: their offsets are kept.
	member(1)->set_offset({0.0f, -0.5f});
	for (const Turn &t : turns) {
		den->inc_angle();
		EXPECT_EQ(den->elevator_angle, t.angle);
		EXPECT_EQ(animation("elevator"), t.platform) << t.angle;
		EXPECT_EQ(animation(lead()), t.riders) << t.angle;
		EXPECT_EQ(animation(member(1)), t.riders) << t.angle;
		EXPECT_EQ(animation("Tik"), t.riders) << t.angle;
		EXPECT_EQ(animation("tok"), t.riders) << t.angle;
		EXPECT_EQ(lead_tile(), Tile(32, 10)) << t.angle << ": the lead never moves";
		EXPECT_EQ(member(1)->get_position(), t.member1) << t.angle;
		EXPECT_EQ(area()->find_entity("Tik")->get_position(), t.tik) << t.angle;
		EXPECT_EQ(area()->find_entity("tok")->get_position(), t.tok) << t.angle;
		EXPECT_FLOAT_EQ(member(1)->get_offset().y, -0.5f) << t.angle;
	}
}

TEST_F(Elevator_Rules, TheLandingTurnsAroundItsOwnCentreAndItsEmptyPlatformTurnsBack)
{
	// After the arrival, with a platform put back on the shaft for the test.
	riders_on("cave3_1", {{4, 6}, {3, 6}, {5, 6}}, {4, 5}, {bramblet::milestone_elevator_arrived});
	add("elevator", "elevator_ground", {3, 5})->set_size({3, 3});
	auto *landing = hooks<bramblet::Area_Hooks_Cave3_1>();
	ASSERT_NE(landing, nullptr);
	EXPECT_EQ(landing->elevator_angle, 2);
	landing->inc_angle();
	EXPECT_EQ(landing->elevator_angle, 3);
	EXPECT_EQ(animation("elevator"), "2");
	EXPECT_EQ(animation("Tik"), "stand_w");
	EXPECT_EQ(member(1)->get_position(), Tile(4, 5));
	EXPECT_EQ(area()->find_entity("Tik")->get_position(), Tile(4, 7));
	EXPECT_EQ(area()->find_entity("tok")->get_position(), Tile(5, 6));

	// The empty platform: the picture named by the angle + 1, the riders left as they are.
	const std::pair<int, const char *> back[] = {{0, "1"}, {1, "2"}, {2, "3"}, {3, "4"}};
	for (auto [angle, picture] : back) {
		bramblet::cave3_1_dec_angle(landing);
		EXPECT_EQ(landing->elevator_angle, angle);
		EXPECT_EQ(animation("elevator"), picture) << angle;
		EXPECT_EQ(member(1)->get_position(), Tile(4, 5)) << angle;
		EXPECT_EQ(animation("Tik"), "stand_w") << angle;
	}
}

TEST_F(Elevator_Rules, TheHumStopsWhenTheDenIsLeftOtherThanByTheElevator)
{
	party_of_two_on("cave2_boss", {{32, 10}, {31, 10}}, trestle::DIR_S);
	auto *den = hooks<bramblet::Area_Hooks_Cave2_Boss>();
	ASSERT_NE(den, nullptr);
	zin::audio::Sample *sample = hum();
	ASSERT_NE(sample, nullptr);
	// Left with no change of area under way: the hum stops.
	sample->play(1.0f, true);
	ASSERT_TRUE(sample->is_playing());
	ASSERT_FALSE(mode()->changing_areas());
	den->end();
	EXPECT_FALSE(sample->is_playing());
	// The game quit to the title from the den (and a save loaded): the same.
	ASSERT_TRUE(bramblet::save());
	sample->play(1.0f, true);
	load_slot(0);
	EXPECT_FALSE(sample->is_playing()) << "quitting to the title";
	ASSERT_TRUE(passes_until([this] { return area() != nullptr && !mode()->changing_areas(); }, 5000));
	ASSERT_EQ(area_name(), "cave2_boss");
	den = hooks<bramblet::Area_Hooks_Cave2_Boss>();
	ASSERT_NE(den, nullptr);
	// Left by the elevator's change of area: it goes on.
	sample->play(1.0f, true);
	bramblet::change_to_cave3(area());
	ASSERT_TRUE(passes_until([this] { return mode()->changing_areas(); }, 2000));
	den->end();
	EXPECT_TRUE(sample->is_playing());
	sample->stop();
}
