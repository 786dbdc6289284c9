// The rolling rocks' hall crossed from the east by a scripted player on Bramblet's maps, in a real
// window: the lead reaching column 14 starts the westward crossing (never the long explanation),
// the companions wait on the channel's edge and run over to the west side, each to its own tile,
// the lead's step back onto column 15 is refused, and on column 9 the party re-forms with the lead
// walked to (6, 29). Beside it the rumble, silent behind the pause menu and the shop and back when
// either closes.
#include "games/rpg/support/areas/scene_player.h"
#include "games/rpg/support/play/play_fixture.h"

#include "rpg/areas/cave2_areas.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/shop.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "audio/mml.h"
#include "rpg_framework/services.h"

using namespace exploration_test;
using Tile = zin::util::Point<int>;

namespace {

class Rock_Hall : public Scene_Player_Suite {
public:
	// Pleasant, Tom and Tik on the hall at `tiles`, facing `facing`.
	void party_of_three_on_the_hall(std::vector<Tile> tiles, trestle::Direction facing)
	{
		party_of_two_on("cave2_4", {tiles[0], tiles[1]}, facing);
		globals->instance->set_milestone_complete(bramblet::milestone_tik_joined, true);
		joins_directly(2, "Tik", "tik", 150, tiles[2]);
	}
	bramblet::Area_Hooks_Cave2_4 *hall() const { return hooks<bramblet::Area_Hooks_Cave2_4>(); }
	bool rumbling() const { return hall()->rolling_sound && hall()->rolling_sound->is_playing(); }
	static std::string text(int id) { return trestle::globals->translate(id); }
};

} // namespace

TEST_F(Rock_Hall, AWestwardCrossingRefusesTheStepBackAndReformsThePartyOnColumnNine)
{
	party_of_three_on_the_hall({{15, 29}, {16, 29}, {17, 29}}, trestle::DIR_W);
	ASSERT_NE(hall(), nullptr);
	// A companion on the edge starts nothing.
	member(1)->set_position({14, 29});
	EXPECT_FALSE(hall()->on_tile(member(1)));
	EXPECT_FALSE(milestone(bramblet::milestone_rock_westward));
	member(1)->set_position({16, 29});
	walk(globals->key_l, 1);
	ASSERT_EQ(lead_tile(), Tile(14, 29));
	EXPECT_TRUE(milestone(bramblet::milestone_rock_westward));
	EXPECT_FALSE(milestone(bramblet::milestone_rock_eastward));
	EXPECT_FALSE(milestone(bramblet::milestone_rock_explained)) << "the westward crossing never explains";
	EXPECT_TRUE(trestle::are_presses_paused());
	EXPECT_FALSE(globals->instance->party_following_player);
	EXPECT_FALSE(member(1)->is_solid());
	EXPECT_FALSE(member(2)->is_solid());
	EXPECT_FALSE(hall()->on_tile(lead())) << "no second crossing while this one runs";

	// The companions wait on the channel's edge, each on a tile of its own and facing across, until
	// a rock has rolled by.
	ASSERT_TRUE(play_until(
		[this] { return open_speech() != nullptr && open_speech()->get_text() == text(bramblet::text_now_go_go); }, 20000));
	EXPECT_EQ(member(2)->get_position(), Tile(13, 29));
	EXPECT_EQ(member(1)->get_position(), Tile(13, 28));
	EXPECT_EQ(member(2)->get_direction(), trestle::DIR_W);
	EXPECT_EQ(member(1)->get_direction(), trestle::DIR_W);
	EXPECT_EQ(lead_tile(), Tile(14, 29));
	ASSERT_TRUE(play_scene());
	ASSERT_FALSE(read.empty());
	EXPECT_EQ(read.front(), text(bramblet::text_same_as_before));
	EXPECT_EQ(read.back(), text(bramblet::text_now_go_go));
	ASSERT_TRUE(passes_until([this] { return member(2)->get_position() == Tile(4, 29) && !member(2)->is_moving(); }, 10000));
	ASSERT_TRUE(passes_until([this] { return member(1)->get_position() == Tile(5, 29) && !member(1)->is_moving(); }, 10000));
	EXPECT_EQ(member(2)->get_direction(), trestle::DIR_E);
	EXPECT_EQ(member(1)->get_direction(), trestle::DIR_E);
	EXPECT_EQ(lead_tile(), Tile(14, 29));

	// The lead can't step back east; a companion could; column 7 belongs to the other way.
	read.clear();
	EXPECT_TRUE(hall()->try_tile(lead(), {15, 29}));
	ASSERT_TRUE(passes_until([this] { return open_speech() != nullptr; }, 2000));
	EXPECT_EQ(open_speech()->get_text(), text(bramblet::text_we_cant_go));
	ASSERT_TRUE(play_until([this] { return open_speech() == nullptr; }, 5000));
	EXPECT_FALSE(hall()->try_tile(member(1), {15, 29}));
	EXPECT_FALSE(hall()->try_tile(lead(), {7, 29}));

	// Across (the rock kept away): on column 9 the rejoin, once; any row of the column.
	lead()->set_position({9, 29});
	EXPECT_TRUE(hall()->on_tile(lead()));
	EXPECT_FALSE(hall()->on_tile(lead())) << "the rejoin starts once";
	read.clear();
	ASSERT_TRUE(play_scene());
	EXPECT_EQ(read, std::vector<std::string>{text(bramblet::text_made_it_nobody)});
	EXPECT_EQ(lead_tile(), Tile(6, 29));
	EXPECT_FALSE(milestone(bramblet::milestone_rock_westward));
	EXPECT_TRUE(globals->instance->party_following_player);
	EXPECT_TRUE(member(1)->is_solid());
	EXPECT_TRUE(member(2)->is_solid());
	EXPECT_FALSE(hall()->try_tile(lead(), {15, 29})) << "crossed: nothing is refused";
}

TEST_F(Rock_Hall, TheRumbleStopsBehindTheMenuAndTheShopAndComesBack)
{
	party_of_three_on_the_hall({{3, 29}, {2, 29}, {1, 29}}, trestle::DIR_E);
	settle();
	ASSERT_TRUE(rumbling());
	key(globals->key_menu);
	ASSERT_NE(top<bramblet::Main_Menu_GUI>(), nullptr);
	settle();
	EXPECT_FALSE(rumbling()) << "behind the menu";
	key(globals->key_menu);
	settle();
	EXPECT_TRUE(rumbling()) << "the menu closed";

	static_cast<bramblet::Area_Game *>(mode())->start_shop(
		{globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, 10)});
	ASSERT_TRUE(passes_until([] { return top<bramblet::Shop_GUI>() != nullptr; }));
	settle();
	EXPECT_FALSE(rumbling()) << "behind the shop";
	key(globals->key_back);
	ASSERT_TRUE(passes_until([this] { return globals->shop_game == nullptr && zin::plinth::guis.empty(); }));
	settle();
	EXPECT_TRUE(rumbling()) << "the shop closed";
}
