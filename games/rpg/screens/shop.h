// The shop: `Shop_Game`, the game mode that is active while the party trades with a shopkeeper, and
// `Shop_GUI`, its one screen. The exploration mode makes the mode with the shopkeeper's goods (each
// an item whose quantity field is its unit price) and pauses the map behind it. The screen lists
// the goods, or, for a shopkeeper with nothing to sell, the party's items to be sold; pressing a
// row asks how many and then for confirmation (shop_trade.h); the back binding closes the shop.
// The mode ends once the screen stack is empty.
#pragma once

#include "rpg/screens/bramblet_gui.h"

#include "rpg_framework/object.h"
#include "rpg_framework/scheduler.h"

#include <memory>
#include <string>
#include <vector>

class Widget;
class Widget_Quantity_List;
class Widget_Window;

namespace zin::gfx {
class Image;
}

namespace bramblet {

struct Buy_Info;
struct Sell_Info;

class Shop_Game : public trestle::Game {
public:
	// Keeps a copy of the goods (empty: the shopkeeper buys the party's items).
	explicit Shop_Game(std::vector<trestle::Object> stock);
	// Tells every shop screen still on the stack to leave.
	~Shop_Game() override;

	// Pushes the shop screen.
	bool start() override;
	// Runs the mode's systems; true while the screen stack is not empty.
	bool run() override;
	void draw() override;
	void draw_fore() override;

	const std::vector<trestle::Object> &get_stock() const { return stock; }

private:
	std::vector<trestle::Object> stock;
};

class Shop_GUI : public Bramblet_GUI {
public:
	// Slides in and out vertically over a darkening that fades with it.
	explicit Shop_GUI(std::vector<trestle::Object> stock);
	~Shop_GUI() override;

	// Dropped while sliding in or out; the back binding ends the shop's pause and closes the shop.
	void handle_event(Lattice_Event *event) override;
	// The darkening follows the slide; a pressed row starts a trade.
	void update() override;
	// The widgets, then the title, the gold and the line under the window.
	void draw() override;

	// Rebuilds the rows, which of them can be pressed and the selection (after each trade too);
	// with no rows left the list gives way to the notice that there is nothing to sell.
	void set_text();
	// Lays the screen out again.
	void layout();
	// Starts a purchase or a sale of the selected row (shop_trade.cpp).
	void confirm();

	bool is_buying() const { return buying; }
	// Null once the list has no rows.
	Widget_Quantity_List *get_list() const { return list; }
	Widget_Window *get_window() const { return window; }
	// The inventory slot of each row while selling.
	const std::vector<int> &get_inventory_slots() const { return inventory_slots; }
	const std::vector<trestle::Object> &get_stock() const { return stock; }

	// The record of the trade now asked about, kept by the shop so that a trade whose dialogs are
	// closed unanswered (the game quitting under them) leaves nothing behind. `end_trade` frees it;
	// the callback that ends the trade calls it last.
	Buy_Info *begin_purchase(const trestle::Object &goods);
	Sell_Info *begin_sale(int slot);
	void end_trade();

private:
	std::unique_ptr<Buy_Info> buy_record;
	std::unique_ptr<Sell_Info> sell_record;
	std::vector<int> inventory_slots;
	bool buying;
	std::vector<trestle::Object> stock;
	Widget_Window *window;
	Widget_Quantity_List *list;
	std::unique_ptr<zin::gfx::Image> gold_icon;
	Widget *root;
};

// The share of the darkening behind a screen: its transition's progress while sliding in, the
// rest while sliding out, else all of it.
float slide_share(bool transitioning_in, bool transitioning_out, float progress);

} // namespace bramblet
