// The shop opened from the map: the exploration mode makes Bramblet's shop mode for the goods it is
// handed, the map pauses behind the shop screen, a purchase goes through, and the back binding ends
// the pause, after which the mode ends and the party walks again.
#include "games/rpg/support/play/play_fixture.h"

#include "rpg/screens/shop.h"
#include "rpg/screens/shop_trade.h"

#include "rpg_framework/instance.h"
#include "widgets/quantity_list.h"

using namespace exploration_test;

namespace {

class Shop_From_The_Map : public Exploration_Suite {};

} // namespace

TEST_F(Shop_From_The_Map, TheMapPausesBehindTheShopUntilItCloses)
{
	new_game();
	bramblet::Area_Game *mode = play_mode();
	ASSERT_NE(mode, nullptr);
	settle();
	running()->add_gold(50);

	mode->start_shop({globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, 10)});
	ASSERT_NE(dynamic_cast<bramblet::Shop_Game *>(globals->shop_game), nullptr);
	ASSERT_TRUE(passes_until([] { return top<bramblet::Shop_GUI>() != nullptr; }));
	settle();
	EXPECT_TRUE(mode->is_paused());
	EXPECT_FALSE(globals->can_walk());

	key(globals->key_action);
	key(globals->key_r);
	key(globals->key_action); // one
	key(globals->key_action); // yes
	EXPECT_EQ(bramblet::owned_count(running()->inventory, trestle::Object(trestle::OBJECT_ITEM, 1, 1)), 1);
	EXPECT_EQ(running()->get_gold(), 40);

	key(globals->key_back);
	ASSERT_TRUE(passes_until([&] { return globals->shop_game == nullptr && zin::plinth::guis.empty(); }));
	EXPECT_FALSE(mode->is_paused());
	EXPECT_TRUE(passes_until([] { return trestle::globals->can_walk(); }, 1000)) << "the party walks again";
}
