// The shop's trading rules: how much room the inventory has for goods, how far the number picker
// goes, whether a sale stays within the gold limit, and the chain of dialogs a trade runs through
// (how many, then the confirmation with the total, then the goods and the gold change hands).
// A trade's record is made when the number question opens and freed by the callback that ends the
// trade (or with the shop, when the trade's dialogs closed unanswered); the dialogs answer once each
// (dialog_parts.h), so a record is never used after it is freed.
#pragma once

#include "rpg_framework/inventory.h"

#include <string>

namespace bramblet {

class Shop_GUI;

// A purchase in progress: a copy of the goods (its quantity field is the unit price), the number
// chosen and the shop that started it.
struct Buy_Info {
	trestle::Object object;
	int quantity = 0;
	Shop_GUI *shop = nullptr;
};

// A sale in progress: the inventory slot sold from, the number chosen and the shop.
struct Sell_Info {
	int slot = 0;
	int quantity = 0;
	Shop_GUI *shop = nullptr;
};

// How many units of `goods` the inventory could still take: 99 less what its stack holds, 99 for a
// free slot, 0 when neither is there. Asked of a copy of the inventory, which is left as it was.
int room_for(const trestle::Inventory &inventory, const trestle::Object &goods);
// The number picker's positions for a purchase: 0 up to the smaller of the room and what the gold
// pays for, plus the 0. A price below 1 counts as 1.
int purchase_stops(int room, int gold, int price);
// Whether selling `quantity` at `value` each keeps the gold at or below `max_gold`.
bool sale_within_gold_limit(int quantity, int value, int gold, int max_gold);
// Units held of the goods' kind and id in the first slot holding it; 0 when none.
int owned_count(const trestle::Inventory &inventory, const trestle::Object &goods);

// A translated format text filled in with integers, through the framework's checked formatting:
// a translation whose conversions don't fit falls back to the English text.
std::string shop_text(int id, int a);
std::string shop_text(int id, int a, int b);

// The number question's callbacks (a `Choice_Result` whose datum is the record) and the
// confirmation's (a `Yes_No_Result` whose datum is the record).
void buy_quantity_callback(void *data);
void sell_quantity_callback(void *data);
void buy_callback(void *data);
void sell_callback(void *data);

} // namespace bramblet
