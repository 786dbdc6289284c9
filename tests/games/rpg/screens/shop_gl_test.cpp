// The shop in the running engine, played with pushed keys: buying within the gold and the room on
// the item's stack, the rows that can't be pressed, selling up to exactly the gold limit and the
// refusal one gold past it, the last row sold away, the notice when there is nothing to sell, the
// number picker answering once when OK is
// followed by the back key during its closing (run under the sanitizers: the trade's record must
// not be used after it was freed), the shop mode's life, and the screen's drawing read back.
#include "games/rpg/support/shell/screens_fixture.h"

#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/number_dialog.h"
#include "rpg/screens/shop.h"
#include "rpg/screens/shop_trade.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "core/text.h"
#include "gfx/draw_state.h"
#include "rpg_framework/instance.h"
#include "support/gl.h"
#include "widgets/label.h"
#include "widgets/quantity_list.h"
#include "widgets/slider.h"
#include "widgets/window.h"

#include <cstdlib>
#include <filesystem>

using namespace screens_test;
using bramblet::Get_Number_GUI;
using bramblet::Notification_GUI;
using bramblet::Shop_Game;
using bramblet::Shop_GUI;
using bramblet::Yes_No_GUI;

namespace {

class Shop : public Screens_Suite {
public:
	void SetUp() override
	{
		Screens_Suite::SetUp();
		game = new bramblet::Globals::Instance(nullptr);
		globals->instance = game;
		area = new trestle_test::Rec_Area("area", log);
		globals->area_game = area;
	}

	// Goods as the map scripts give them: items whose quantity is the price.
	trestle::Object goods(int id, int price)
	{
		return globals->object_interface->make_object(trestle::OBJECT_ITEM, id, price);
	}
	void hold(int id, int quantity)
	{
		ASSERT_EQ(game->inventory.add(globals->object_interface->make_object(trestle::OBJECT_ITEM, id, quantity)), quantity);
	}
	int held(int id)
	{
		return bramblet::owned_count(game->inventory, trestle::Object(trestle::OBJECT_ITEM, id, 1));
	}
	void set_gold(int gold) { game->add_gold(gold - game->get_gold()); }

	Shop_GUI *open(std::vector<trestle::Object> stock)
	{
		auto *shop = new Shop_GUI(std::move(stock));
		zin::plinth::guis.push_back(shop);
		settle();
		return shop;
	}
	// The number picker's highest value: the right key pressed more often than it could go.
	int picker_maximum()
	{
		auto *picker = top<Get_Number_GUI>();
		if (picker == nullptr) {
			return -1;
		}
		for (int i = 0; i < 5; i++) {
			key(globals->key_r);
		}
		return picker->get_slider()->get_value();
	}
	// The text of the top question or notice.
	template <typename Dialog>
	static std::string dialog_text()
	{
		auto *dialog = top<Dialog>();
		if (dialog == nullptr) {
			return "(none)";
		}
		std::string text;
		collect_labels(dialog->get_window(), text);
		return text;
	}
	static void collect_labels(Lattice_Widget *w, std::string &out)
	{
		if (auto *label = dynamic_cast<Widget_Label *>(w)) {
			out += label->get_text();
		}
		for (Lattice_Widget *child : w->get_children()) {
			collect_labels(child, out);
		}
	}

	trestle_test::Log log;
	bramblet::Globals::Instance *game = nullptr;
	trestle_test::Rec_Area *area = nullptr;
};

} // namespace

TEST_F(Shop, BuyingWithinTheGoldAddsToTheStackAndTakesThePrice)
{
	set_gold(25);
	Shop_GUI *shop = open({goods(1, 10), goods(4, 30)});
	ASSERT_TRUE(shop->is_buying());
	ASSERT_NE(shop->get_list(), nullptr);
	EXPECT_EQ(shop->get_list()->get_size(), 2);
	EXPECT_FALSE(shop->get_list()->is_disabled(0));
	EXPECT_TRUE(shop->get_list()->is_disabled(1)) << "30 gold is more than the party has";

	key(globals->key_action);
	EXPECT_EQ(picker_maximum(), 2) << "gold 25 at 10 a piece";
	key(globals->key_action);
	EXPECT_EQ(dialog_text<Yes_No_GUI>(), "Buy 2 for 20 gold?");
	key(globals->key_action);
	EXPECT_EQ(game->get_gold(), 5);
	EXPECT_EQ(held(1), 2);
	EXPECT_EQ(top<Shop_GUI>(), shop) << "every dialog has closed";
	EXPECT_TRUE(shop->get_list()->is_disabled(0)) << "5 gold left buys nothing more";
}

TEST_F(Shop, ThePickerStopsWhereTheStackIsFull)
{
	struct Case {
		int held;
		int maximum; // -1: the row can't be pressed
	};
	for (const Case c : {Case{0, 5}, Case{97, 2}, Case{98, 1}, Case{99, -1}}) {
		restart();
		set_gold(5000);
		if (c.held > 0) {
			hold(1, c.held);
		}
		const auto before = game->inventory.save();
		Shop_GUI *shop = open({goods(1, 10)});
		EXPECT_EQ(game->inventory.save(), before) << "the room test changed the bag, holding " << c.held;
		EXPECT_EQ(shop->get_list()->is_disabled(0), c.maximum < 0) << c.held;
		key(globals->key_action);
		if (c.maximum >= 0) {
			EXPECT_EQ(picker_maximum(), c.maximum) << c.held;
			continue;
		}
		EXPECT_EQ(top<Get_Number_GUI>(), nullptr) << "a disabled row opens nothing";
		// Were it pressed all the same, the notice that nothing more fits shows and no question.
		shop->confirm();
		settle();
		EXPECT_EQ(count_of<Get_Number_GUI>(), 0);
		EXPECT_EQ(dialog_text<Notification_GUI>(), globals->translate(bramblet::text_no_room));
		EXPECT_EQ(game->inventory.save(), before);
	}
}

TEST_F(Shop, ASaleMayReachTheGoldLimitButNotPassIt)
{
	const int value = globals->object_interface->make_object(trestle::OBJECT_ITEM, 1, 1).value;
	ASSERT_GT(value, 0);
	for (const int over : {0, 1}) {
		restart();
		hold(1, 3);
		ASSERT_EQ(game->inventory.add(trestle::Object(trestle::OBJECT_ARMOUR, 2, 1)), 1);
		set_gold(globals->max_gold - 3 * value + over);
		Shop_GUI *shop = open({});
		ASSERT_FALSE(shop->is_buying());
		EXPECT_EQ(shop->get_list()->get_size(), 1) << "belts are never for sale";
		key(globals->key_action);
		EXPECT_EQ(picker_maximum(), 3);
		key(globals->key_action);
		if (over == 0) {
			EXPECT_EQ(dialog_text<Yes_No_GUI>(), "Sell 3 for " + std::to_string(3 * value) + " gold?");
			key(globals->key_action);
			EXPECT_EQ(game->get_gold(), globals->max_gold);
			EXPECT_EQ(held(1), 0);
			EXPECT_EQ(shop->get_list(), nullptr) << "the only item sold: the list gives way to the notice";
		}
		else {
			EXPECT_EQ(count_of<Yes_No_GUI>(), 0);
			EXPECT_EQ(dialog_text<Notification_GUI>(), "You can't carry more than " + std::to_string(globals->max_gold) + " gold.");
			EXPECT_EQ(held(1), 3) << "nothing sold";
			EXPECT_EQ(game->get_gold(), globals->max_gold - 3 * value + 1);
		}
	}
}

TEST_F(Shop, SellingTheLastRowLeavesTheSelectionOnTheNewLast)
{
	hold(1, 2);
	hold(2, 1);
	Shop_GUI *shop = open({});
	ASSERT_EQ(shop->get_list()->get_size(), 2);
	key(globals->key_d);
	ASSERT_EQ(shop->get_list()->get_selected(), 1);
	const int sold_slot = shop->get_inventory_slots()[1];
	const int id = game->inventory.get_all()[size_t(sold_slot)].id;
	key(globals->key_action);
	key(globals->key_r);
	key(globals->key_action); // one
	key(globals->key_action); // yes
	EXPECT_EQ(held(id), 0);
	EXPECT_EQ(shop->get_list()->get_size(), 1);
	EXPECT_EQ(shop->get_list()->get_selected(), 0);
}

TEST_F(Shop, OkThenBackWhileThePickerClosesAnswersOnce)
{
	set_gold(100);
	Shop_GUI *shop = open({goods(1, 10)});
	key(globals->key_action);
	ASSERT_NE(top<Get_Number_GUI>(), nullptr);
	key(globals->key_r);
	key(globals->key_r);
	// OK, and the back key two ticks later, while the picker shrinks away.
	push(EVENT_KEY_DOWN, globals->key_action);
	push(EVENT_KEY_UP, globals->key_action);
	pass();
	pass();
	push(EVENT_KEY_DOWN, globals->key_back);
	push(EVENT_KEY_UP, globals->key_back);
	settle();
	EXPECT_EQ(count_of<Get_Number_GUI>(), 0);
	ASSERT_EQ(count_of<Yes_No_GUI>(), 1) << "the picker's second answer must not reach the trade";
	EXPECT_EQ(dialog_text<Yes_No_GUI>(), "Buy 2 for 20 gold?");
	key(globals->key_action);
	EXPECT_EQ(held(1), 2);
	EXPECT_EQ(game->get_gold(), 80);
	EXPECT_EQ(top<Shop_GUI>(), shop);
}

TEST_F(Shop, CancellingOrDecliningChangesNothing)
{
	set_gold(100);
	open({goods(1, 10)});
	key(globals->key_action);
	key(globals->key_back); // the picker cancelled
	EXPECT_EQ(count_of<Yes_No_GUI>(), 0);
	key(globals->key_action);
	key(globals->key_action); // 0 chosen
	EXPECT_EQ(count_of<Yes_No_GUI>(), 0);
	key(globals->key_action);
	key(globals->key_r);
	key(globals->key_action);
	key(globals->key_back); // the confirmation cancelled
	key(globals->key_action);
	key(globals->key_r);
	key(globals->key_action);
	key(globals->key_r);
	key(globals->key_action); // "no"
	EXPECT_EQ(game->get_gold(), 100);
	EXPECT_EQ(held(1), 0);
}

TEST_F(Shop, TheModePushesItsScreenAndEndsWithIt)
{
	std::vector<trestle::Object> stock{goods(1, 10)};
	auto *mode = new Shop_Game(stock);
	globals->shop_game = mode;
	ASSERT_TRUE(mode->start());
	Shop_GUI *shop = top<Shop_GUI>();
	ASSERT_NE(shop, nullptr);
	EXPECT_EQ(shop->get_stock().size(), 1u);
	settle();
	EXPECT_TRUE(mode->run());
	key(globals->key_back);
	EXPECT_TRUE(area->has_pause_ended()) << "the back key ends the shop's pause";
	EXPECT_EQ(count_of<Shop_GUI>(), 0);
	EXPECT_EQ(globals->shop_game, nullptr) << "with the stack empty the mode ended";

	// Deleting the mode early closes the screen it left.
	mode = new Shop_Game(stock);
	ASSERT_TRUE(mode->start());
	shop = top<Shop_GUI>();
	delete mode;
	EXPECT_TRUE(shop->is_transitioning_out());
	settle();
	EXPECT_EQ(count_of<Shop_GUI>(), 0);
}

TEST_F(Shop, TheScreenDrawsItsTitleGoldAndBottomLine)
{
	set_gold(1234);
	hold(1, 7);
	Shop_GUI *shop = open({goods(1, 10), goods(2, 20)});
	draw_frame();

	zin::gfx::Font *bold = bramblet::bold_font();
	zin::gfx::Font *font = zin::plinth::font;
	const int W = zin::plinth::screen_size.w;
	const Widget_Window *window = shop->get_window();
	EXPECT_EQ(window->get_width(), 216);
	EXPECT_EQ(window->get_height(), 91);
	EXPECT_EQ(window->get_x(), 12) << "centred";

	// The title's bands: the outermost column in colour 24, the innermost in 33.
	const int tw = bold->get_text_width(globals->translate(bramblet::text_buy_heading));
	const int x0 = W / 2 - tw / 2;
	const int y = (window->get_y() - 5) - bold->get_height() / 2;
	EXPECT_TRUE(shows(pixel(x0 - 6, y), zin::plinth::palette[24])) << pixel(x0 - 6, y);
	EXPECT_TRUE(shows(pixel(x0 - 2, y), zin::plinth::palette[33])) << pixel(x0 - 2, y);
	EXPECT_FALSE(shows(pixel(x0 - 7, y), zin::plinth::palette[24])) << "the bands end there";

	// The darkening at full strength beside the window.
	EXPECT_TRUE(shows(pixel(2, 70), zin::plinth::palette[22], 3)) << pixel(2, 70);

	// The gold, right-aligned near the right edge in colour 8, and the line under the window in
	// colour 35 (how many of the selected goods the party holds), each off the window's frame
	// lines: the gold level with the title above the window, the line two pixels below it. Each
	// is read as the text drawn alone there.
	gl_test::shoot_window("shop");
	const test_support::Screenshot shot = gl_test::read_window();
	const int eh = font->get_height();
	const auto drawn_alone = [&](const std::string &text, SDL_Color colour, zin::util::Point<int> at) {
		return gl_test::compare_drawn_alone(shot, {at.x - 1, at.y - 1}, {font->get_text_width(text) + 2, eh + 2},
			[&] { font->draw(colour, text, {float(at.x), float(at.y)}); });
	};
	const std::string purse = "1234 " + zin::util::uppercase(globals->translate(bramblet::text_gold));
	const gl_test::Drawn_Alone gold = drawn_alone(purse, zin::plinth::palette[8],
		{int(float(W) * 0.95f - 9.0f - float(font->get_text_width(purse))), window->get_y() - 5 - eh / 2});
	EXPECT_GT(gold.covered, 10);
	EXPECT_EQ(gold.unlike, 0) << "the gold";
	const std::string line = globals->translate(bramblet::text_owned) + ": 7";
	const gl_test::Drawn_Alone owned = drawn_alone(line, zin::plinth::palette[35],
		{W / 2 - font->get_text_width(line) / 2, window->get_y() + window->get_height() + 2});
	EXPECT_GT(owned.covered, 10);
	EXPECT_EQ(owned.unlike, 0) << "the line under the window";
}

TEST_F(Shop, ABrokenTranslationNeverBecomesAFormat)
{
	delete globals->translation;
	globals->translation = new zin::util::Translation("282:Buy %s for %d?\n283:Sell %d %d %d\n490:%n\n");
	EXPECT_EQ(bramblet::shop_text(282, 3, 30), "Buy 3 for 30 gold?");
	EXPECT_EQ(bramblet::shop_text(283, 3, 30), "Sell 3 for 30 gold?");
	EXPECT_EQ(bramblet::shop_text(490, 9999), "You can't carry more than 9999 gold.");
}

TEST_F(Shop, WithNothingToSellTheShopSaysSo)
{
	ASSERT_EQ(game->inventory.add(trestle::Object(trestle::OBJECT_ARMOUR, 1, 1)), 1);
	Shop_GUI *shop = open({});
	EXPECT_EQ(shop->get_list(), nullptr) << "weapons and armour are never listed";
	std::string texts;
	collect_labels(shop->get_window(), texts);
	EXPECT_EQ(texts, globals->translate(bramblet::text_nothing_to_sell));
	EXPECT_EQ(texts, "You have no items.") << "the same words as the empty Items page";
	key(globals->key_action); // nothing to press
	EXPECT_EQ(top<Shop_GUI>(), shop);
	key(globals->key_back);
	EXPECT_EQ(count_of<Shop_GUI>(), 0);
}
