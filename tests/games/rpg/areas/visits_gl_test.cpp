// The second cave's remark and the teacher's two visits on Bramblet's maps, in a real window: Tik's
// remark in the short passage for anyone arriving on its tile, with the lead and Tom turned west;
// and in the lava cave and the flooded cave the teacher's own music while he visits, the cave's
// music once he has gone, and the autosave at the scene's end.
#include "games/rpg/support/areas/scene_player.h"

#include "rpg/areas/cave2_areas.h"
#include "rpg/areas/cave3_areas.h"
#include "rpg/shell/autosave.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "core/plinth_state.h"

#include <functional>

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Visits : public Scene_Player_Suite {
public:
	void party_of_three_on(const std::string &name, std::vector<Tile> tiles, trestle::Direction facing)
	{
		party_of_two_on(name, {tiles[0], tiles[1]}, facing);
		globals->instance->set_milestone_complete(bramblet::milestone_tik_joined, true);
		joins_directly(2, "Tik", "tik", 150, tiles[2]);
	}
	static std::string music()
	{
		return zin::plinth::music ? zin::plinth::music->get_name() : "";
	}
	static std::string text(int id) { return trestle::globals->translate(id); }
	// Plays the scene under way to its end, noting each piece of music it plays, in order.
	std::vector<std::string> musics_of_the_scene()
	{
		std::vector<std::string> heard;
		EXPECT_TRUE(play_until([&] {
			if (heard.empty() || heard.back() != music()) {
				heard.push_back(music());
			}
			return !trestle::are_presses_paused();
		}));
		return heard;
	}
};

} // namespace

TEST_F(Visits, TikRemarksOnceForAnyoneOnTheTileWithTheFirstTwoFacingWest)
{
	party_of_three_on("cave2_2", {{5, 8}, {4, 8}, {3, 8}}, trestle::DIR_E);
	auto *passage = hooks<bramblet::Area_Hooks_Cave2_2>();
	ASSERT_NE(passage, nullptr);
	member(1)->set_position({7, 7});
	EXPECT_FALSE(passage->on_tile(member(1))) << "beside the tile";
	EXPECT_FALSE(milestone(bramblet::milestone_tik_remark));
	member(1)->set_position({7, 8});
	member(2)->set_direction(trestle::DIR_E, true, false);
	EXPECT_TRUE(passage->on_tile(member(1))) << "Tom on the tile starts it too";
	EXPECT_TRUE(milestone(bramblet::milestone_tik_remark));
	EXPECT_TRUE(trestle::are_presses_paused());
	EXPECT_EQ(lead()->get_direction(), trestle::DIR_W);
	EXPECT_EQ(member(1)->get_direction(), trestle::DIR_W);
	EXPECT_EQ(member(2)->get_direction(), trestle::DIR_E) << "Tik is the one talking";
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(read, std::vector<std::string>{text(bramblet::text_hot_isnt)});
	// Once.
	lead()->set_position({7, 8});
	EXPECT_FALSE(passage->on_tile(lead()));
	EXPECT_FALSE(trestle::are_presses_paused());
}

TEST_F(Visits, TheTeachersVisitInTheLavaCavePlaysHisMusicThenTheCavesAndAutosaves)
{
	bramblet::start_autosave_thread();
	party_of_three_on("cave2_6", {{11, 7}, {10, 7}, {9, 7}}, trestle::DIR_S);
	ASSERT_EQ(music(), "music/cave2.mml");
	const int saves_before = autosaves();
	walk(globals->key_d, 1);
	ASSERT_TRUE(milestone(bramblet::milestone_master_visited));
	const std::vector<std::string> heard = musics_of_the_scene();
	EXPECT_EQ(heard, (std::vector<std::string>{"music/cave2.mml", "music/sensei.mml", "music/cave2.mml"}));
	EXPECT_FALSE(on_map("sensei"));
	ASSERT_TRUE(passes_until([&] { return autosaves() > saves_before; }, 3000)) << "the autosave at its end";
}

TEST_F(Visits, TheTeachersVisitInTheFloodedCavePlaysHisMusicThenTheCaves)
{
	party_of_two_on("cave3_2", {{12, 9}, {12, 8}}, trestle::DIR_S);
	ASSERT_EQ(music(), "music/cave3.mml");
	walk(globals->key_d, 1);
	ASSERT_TRUE(on_map("sensei"));
	const std::vector<std::string> heard = musics_of_the_scene();
	EXPECT_EQ(heard, (std::vector<std::string>{"music/cave3.mml", "music/sensei.mml", "music/cave3.mml"}));
}
