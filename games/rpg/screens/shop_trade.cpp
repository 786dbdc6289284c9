// The shop's purchases and sales (see shop_trade.h).
#include "rpg/screens/shop_trade.h"

#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/number_dialog.h"
#include "rpg/screens/shop.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "audio/sound.h"
#include "plinth/plinth.h"
#include "rpg_framework/instance.h"
#include "widgets/quantity_list.h"

#include <algorithm>

namespace bramblet {

namespace {

// Carries a trade from the pressed row to changed gold and inventory through a chain of dialogs.
// `confirm` opens a record and asks how many, the quantity callback stores the number and asks for
// confirmation, and the last callback makes the trade and refreshes the shop. The record belongs
// to the `Shop_GUI` and travels as the dialogs' datum, so each path that stops the chain calls
// `end_trade`. While buying, an object's `quantity` means unit price in the stock but a count once
// it goes to the inventory.
constexpr int text_buy_how_many = 287;
constexpr int text_sell_how_many = 288;

// More than a stack ever holds: asking for this many never fits, so the answer is the room.
constexpr int room_probe = trestle::Inventory::MAX_STACK + 1;

trestle::Globals::Instance *running_game()
{
	return trestle::globals != nullptr ? trestle::globals->instance : nullptr;
}

void push_screen(zin::gui::GUI *screen)
{
	if (screen != nullptr) {
		zin::plinth::guis.push_back(screen);
	}
}

void notify(const std::string &text)
{
	push_screen(new Notification_GUI(text, nullptr, nullptr, true));
}

void play_trade_sound()
{
	if (const Globals *g = game_globals()) {
		if (zin::audio::Sound *sound = g->sound("buysell")) {
			sound->play(false);
		}
	}
}

void refresh(Shop_GUI *shop)
{
	// The rows are rebuilt before the layout, since `set_text` may swap the list for a label.
	if (shop != nullptr) {
		shop->set_text();
		shop->layout();
	}
}

} // namespace

int room_for(const trestle::Inventory &inventory, const trestle::Object &goods)
{
	// The test runs on a copy: adding more than fits fills what it can (weapons and armour a slot
	// each) and answers how much that was, and the shop only asks; it must never be the one that
	// changed the party's bag.
	trestle::Inventory probe = inventory;
	trestle::Object asked = goods;
	// The copy's `quantity` may hold a unit price, so it is overwritten before it is used as a
	// count.
	asked.quantity = room_probe;
	return std::max(0, probe.add(asked));
}

int purchase_stops(int room, int gold, int price)
{
	// Raising the price to at least 1 avoids dividing by zero for free goods.
	price = std::max(price, 1);
	// The extra stop is for zero. With room 5, gold 100 and price 30 the result is min(6, 4) = 4
	// stops, for 0 to 3 pieces.
	return std::min(std::max(room, 0) + 1, std::max(gold, 0) / price + 1);
}

bool sale_within_gold_limit(int quantity, int value, int gold, int max_gold)
{
	// The product is widened before multiplying, so a large stack of valuable items cannot
	// overflow `int` and slip under the limit. Reaching the limit exactly is allowed.
	return static_cast<long long>(quantity) * value + gold <= max_gold;
}

int owned_count(const trestle::Inventory &inventory, const trestle::Object &goods)
{
	const int slot = inventory.find(goods);
	return slot < 0 ? 0 : inventory.get_all()[size_t(slot)].quantity;
}

std::string shop_text(int id, int a)
{
	return trestle::globals != nullptr ? trestle::globals->format_translation(id, {a}) : std::string();
}

std::string shop_text(int id, int a, int b)
{
	return trestle::globals != nullptr ? trestle::globals->format_translation(id, {a, b}) : std::string();
}

Buy_Info *Shop_GUI::begin_purchase(const trestle::Object &goods)
{
	// Assigning a new record frees any earlier one, so a pointer from a previous purchase must not
	// be used after this.
	buy_record = std::make_unique<Buy_Info>(Buy_Info{goods, 0, this});
	return buy_record.get();
}

Sell_Info *Shop_GUI::begin_sale(int slot)
{
	sell_record = std::make_unique<Sell_Info>(Sell_Info{slot, 0, this});
	return sell_record.get();
}

void Shop_GUI::end_trade()
{
	buy_record.reset();
	sell_record.reset();
}

void Shop_GUI::confirm()
{
	trestle::Globals::Instance *game = running_game();
	if (game == nullptr || list == nullptr) {
		return;
	}
	const int row = list->get_selected();
	if (buying) {
		if (row < 0 || row >= int(stock.size())) {
			return;
		}
		const trestle::Object &goods = stock[size_t(row)];
		const int room = room_for(game->inventory, goods);
		// Tested before a record is opened, so this return has nothing to clean up.
		if (room < 1) {
			notify(translate(text_no_room));
			return;
		}
		Buy_Info *info = begin_purchase(goods);
		push_screen(new Get_Number_GUI(translate(text_buy_how_many), purchase_stops(room, game->get_gold(), goods.quantity),
			0, buy_quantity_callback, info));
		return;
	}
	if (row < 0 || row >= int(inventory_slots.size())) {
		return;
	}
	const int slot = inventory_slots[size_t(row)];
	Sell_Info *info = begin_sale(slot);
	// The + 1 makes room for zero: a stack of 7 gives 8 stops, 0 to 7.
	push_screen(new Get_Number_GUI(translate(text_sell_how_many), game->inventory.get_all()[size_t(slot)].quantity + 1, 0,
		sell_quantity_callback, info));
}

void buy_quantity_callback(void *data)
{
	auto *result = static_cast<Choice_Result *>(data);
	auto *info = static_cast<Buy_Info *>(result->data);
	const int n = result->choice;
	// Zero or a negative answer ends the trade before any confirmation.
	if (n <= 0) {
		info->shop->end_trade();
		return;
	}
	info->quantity = n;
	// The record is handed on to the next dialog, so it must stay alive here. The second number is
	// the total: 3 pieces at 30 show 90.
	push_screen(new Yes_No_GUI(shop_text(text_confirm_buy, n, n * info->object.quantity), true, buy_callback, info, true));
}

void buy_callback(void *data)
{
	auto *result = static_cast<Yes_No_Result *>(data);
	auto *info = static_cast<Buy_Info *>(result->data);
	trestle::Globals::Instance *game = running_game();
	if (result->choice && !result->cancelled && game != nullptr) {
		// Works on a copy, because replacing `quantity` in the record would lose the unit price
		// needed for the payment below.
		trestle::Object bought = info->object;
		bought.quantity = info->quantity;
		// Asked first, so that no piece goes into the bag unless all of them do and are paid for.
		if (room_for(game->inventory, bought) >= info->quantity && game->inventory.add(bought) == info->quantity) {
			play_trade_sound();
			game->add_gold(-info->quantity * info->object.quantity);
		}
		else {
			notify(translate(text_no_room));
		}
		// Runs after a refused purchase too, so the rows reflect the current room and gold.
		refresh(info->shop);
	}
	// This frees `info`, so nothing may read it afterwards.
	info->shop->end_trade();
}

void sell_quantity_callback(void *data)
{
	auto *result = static_cast<Choice_Result *>(data);
	auto *info = static_cast<Sell_Info *>(result->data);
	const int n = result->choice;
	trestle::Globals::Instance *game = running_game();
	if (n <= 0 || game == nullptr || info->slot < 0 || info->slot >= trestle::Inventory::SIZE) {
		info->shop->end_trade();
		return;
	}
	info->quantity = n;
	const int value = game->inventory.get_all()[size_t(info->slot)].value;
	// `trestle::globals` cannot be null here, because `running_game` returned an instance through
	// it.
	const int max_gold = trestle::globals->max_gold;
	if (!sale_within_gold_limit(n, value, game->get_gold(), max_gold)) {
		// The record is freed before the notice opens, which works because the notice's text uses
		// only `max_gold`.
		info->shop->end_trade();
		notify(shop_text(text_gold_limit, max_gold));
		return;
	}
	push_screen(new Yes_No_GUI(shop_text(text_confirm_sell, n, n * value), true, sell_callback, info, true));
}

void sell_callback(void *data)
{
	auto *result = static_cast<Yes_No_Result *>(data);
	auto *info = static_cast<Sell_Info *>(result->data);
	trestle::Globals::Instance *game = running_game();
	if (result->choice && !result->cancelled && game != nullptr) {
		// The value is read before `remove`, while the slot still holds the item; selling the
		// whole stack may leave nothing there to read.
		const int value = game->inventory.get_all()[size_t(info->slot)].value;
		play_trade_sound();
		game->add_gold(value * info->quantity);
		// Removal goes by slot number, so the sale takes from the stack the player picked and not
		// from another of the same item.
		game->inventory.remove(info->slot, info->quantity);
		refresh(info->shop);
	}
	info->shop->end_trade();
}

} // namespace bramblet
