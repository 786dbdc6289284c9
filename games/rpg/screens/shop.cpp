// The shop mode and its screen (see shop.h); the trades themselves are in shop_trade.cpp.
#include "rpg/screens/shop.h"

#include "rpg/screens/items_menu.h"
#include "rpg/screens/shop_trade.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "core/clock.h"
#include "core/text.h"
#include "gfx/image.h"
#include "gfx/primitives.h"
#include "gui/transition.h"
#include "plinth/plinth.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/instance.h"
#include "widgets/colours.h"
#include "widgets/label.h"
#include "widgets/quantity_list.h"
#include "widgets/widget.h"
#include "widgets/window.h"

#include <algorithm>

namespace bramblet {

namespace {

// Runs the shop as a mode with one screen: `Shop_Game` pushes a `Shop_GUI` holding a copy of the
// stock and reports itself finished when the stack is empty. An empty stock turns the screen to
// selling, and that choice stays fixed for its lifetime. `set_text` rebuilds the rows from the
// stock or the inventory, and `confirm` later maps the selected row back to its source. `list` may
// become null inside `set_text`, so code that uses it afterwards tests it first.
constexpr int text_sell_heading = 286;
constexpr int text_value = 302;

trestle::Globals::Instance *running_game()
{
	return trestle::globals != nullptr ? trestle::globals->instance : nullptr;
}

} // namespace

float slide_share(bool transitioning_in, bool transitioning_out, float progress)
{
	// Clamping keeps the share within 0 to 1 even if the progress overshoots. At 0.25 the share is
	// 0.25 sliding in and 0.75 sliding out; leaving wins if both flags are set.
	progress = std::clamp(progress, 0.0f, 1.0f);
	if (transitioning_out) {
		return 1.0f - progress;
	}
	return transitioning_in ? progress : 1.0f;
}

// ---- Shop_Game --------------------------------------------------------------------------------

Shop_Game::Shop_Game(std::vector<trestle::Object> stock) : stock(std::move(stock)) {}

Shop_Game::~Shop_Game()
{
	for (zin::gui::GUI *screen : zin::plinth::guis) {
		// A screen already sliding out is skipped, so its exit is not started a second time.
		// Nothing is deleted here, as the stack still holds the pointers.
		if (auto *shop = dynamic_cast<Shop_GUI *>(screen); shop != nullptr && !shop->is_transitioning_out()) {
			shop->exit();
		}
	}
}

bool Shop_Game::start()
{
	// If the base mode fails to start, no screen is pushed.
	if (!trestle::Game::start()) {
		return false;
	}
	if (auto *shop = new Shop_GUI(stock)) {
		zin::plinth::guis.push_back(shop);
	}
	return true;
}

bool Shop_Game::run()
{
	trestle::Game::run();
	return !zin::plinth::guis.empty();
}

void Shop_Game::draw()
{
	trestle::Game::draw();
}

void Shop_Game::draw_fore()
{
	trestle::Game::draw_fore();
}

// ---- Shop_GUI ---------------------------------------------------------------------------------

Shop_GUI::Shop_GUI(std::vector<trestle::Object> goods) : buying(!goods.empty()), stock(std::move(goods))
{
	use_slide_transition(false);
	use_slide_vertical_transition(true);

	const int w = zin::plinth::screen_size.w;
	const int h = zin::plinth::screen_size.h;
	root = new Widget(1.0f, 1.0f);
	root->set_background_colour(zin::plinth::palette[22]);

	// A 240 x 135 screen gives a window of 216 x 91, since 121.5 - 30 is cut to a whole number.
	window = new Widget_Window(int(float(w) * 0.9f), int(float(h) * 0.9f - 30.0f));
	window->set_centre_x(true);
	window->set_centre_y(true);
	if (const Globals *g = game_globals()) {
		window->set_image(g->shop_window);
	}
	window->set_parent(root);

	auto *top = new Widget(Lattice_Widget::FIT_Y, 1.0f);
	top->set_parent(window);

	const int font_h = zin::plinth::font != nullptr ? zin::plinth::font->get_height() : 8;
	list = new Widget_Quantity_List(1.0f, font_h * 6);
	list->set_break_line(true);
	list->set_padding_left(15);
	list->set_padding_right(15);
	list->set_padding_top(9);
	list->set_text_shadow_colour(zin::plinth::palette[23]);
	list->set_odd_row_colour(zin::plinth::palette[27]);
	list->set_always_show_arrows(true);
	list->set_parent(window);

	// Runs before the `Lattice` is built, which is why `set_text` tests `gui`. With nothing to
	// sell it also deletes the list, hence the test before `set_focus` below.
	set_text();
	gui = new Lattice(root, w, h);
	if (list != nullptr) {
		gui->set_focus(list);
	}
	gui->layout();
	gold_icon = std::make_unique<zin::gfx::Image>("misc/tok.tga");
}

Shop_GUI::~Shop_GUI() = default;

void Shop_GUI::set_text()
{
	// Cleared on every path, so slots from before a trade never linger; it stays empty while
	// buying.
	inventory_slots.clear();
	if (list == nullptr) {
		return;
	}
	trestle::Globals::Instance *game = running_game();
	std::vector<int> quantities;
	std::vector<std::string> names, descriptions;
	if (buying) {
		for (const trestle::Object &o : stock) {
			quantities.push_back(o.quantity);
			names.push_back(o.name);
			descriptions.push_back(o.description);
		}
	}
	else if (game != nullptr) {
		const auto &slots = game->inventory.get_all();
		for (int i = 0; i < trestle::Inventory::SIZE; i++) {
			const trestle::Object &o = slots[size_t(i)];
			// Slots of other types are skipped, so row and slot numbers drift apart. With items in
			// slots 0 and 3, row 1 stands for slot 3, and `inventory_slots` records that.
			if (o.type != trestle::OBJECT_ITEM) {
				continue;
			}
			inventory_slots.push_back(i);
			quantities.push_back(o.quantity);
			names.push_back(o.name);
			descriptions.push_back(o.description);
		}
	}

	const int rows = int(names.size());
	if (rows == 0) {
		// The list leaves its parent before it is deleted, so the window keeps no pointer to a
		// dead widget. Nulling the member tells `update`, `draw` and `confirm` that there are no
		// rows.
		list->set_parent(nullptr);
		delete list;
		list = nullptr;
		if (gui != nullptr) {
			gui->focus_something();
		}
		auto *label = new Widget_Label(translate(text_nothing_to_sell), -1);
		label->set_padding_top(10);
		label->set_centre_x(true);
		label->set_break_line(true);
		label->set_shadow_colour(zin::plinth::palette[23]);
		label->set_parent(window);
		if (gui != nullptr) {
			gui->layout();
		}
		return;
	}

	// The old selection is passed through `selection_after_refill` because a sale can remove a row
	// and leave the index past the end.
	list->set_selected(selection_after_refill(list->get_selected(), rows));
	list->set_items_extra(quantities, names, descriptions);
	for (int r = 0; r < rows; r++) {
		list->set_highlight(r, false);
		// All rows are enabled first, so a row disabled by an earlier refill becomes available
		// again once gold and room allow it.
		list->set_disabled(r, false);
	}
	if (buying && game != nullptr) {
		for (int r = 0; r < rows; r++) {
			const trestle::Object &o = stock[size_t(r)];
			// In the stock, `quantity` is the unit price, so this compares the price of one piece
			// with the gold. A price equal to the gold is still allowed.
			if (o.quantity > game->get_gold() || room_for(game->inventory, o) <= 0) {
				list->set_disabled(r, true);
			}
		}
	}
}

void Shop_GUI::layout()
{
	if (gui != nullptr) {
		gui->layout();
	}
}

void Shop_GUI::handle_event(Lattice_Event *event)
{
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	if (is_back_binding(event)) {
		play_button_sound();
		// The back press ends the area's shop state and then starts this screen's exit. The return
		// skips the base handler, so the widgets do not get the same event.
		if (trestle::globals != nullptr && trestle::globals->area_game != nullptr) {
			trestle::globals->area_game->end_shop();
		}
		exit();
		return;
	}
	Bramblet_GUI::handle_event(event);
}

void Shop_GUI::update()
{
	Bramblet_GUI::update();
	const float progress = zin::gui::transition_progress(zin::util::get_ticks(), transition_start_time, transition_duration);
	// Set anew at each update, because the alpha follows the slide's progress.
	root->set_background_colour(
		make_translucent(zin::plinth::palette[22], slide_share(is_transitioning_in(), is_transitioning_out(), progress)));
	// `confirm` reads the selected row itself; the value from `pressed` only signals that a press
	// happened.
	if (list != nullptr && list->pressed() >= 0) {
		confirm();
	}
}

void Shop_GUI::draw()
{
	Bramblet_GUI::draw();
	zin::gfx::Font *bold = bold_font();
	zin::gfx::Font *font = zin::plinth::font;
	if (bold == nullptr || font == nullptr) {
		return;
	}
	const int W = zin::plinth::screen_size.w;
	const int wx = window->get_x();
	const int wy = window->get_y();
	const int wh = window->get_height();

	// The title on a stack of ever narrower bands, widest first.
	const std::string title = translate(buying ? text_buy_heading : text_sell_heading);
	const int tw = bold->get_text_width(title);
	const int bh = bold->get_height();
	const int x0 = W / 2 - tw / 2;
	const int y = (wy - 5) - bh / 2;
	const int band_colours[] = {24, 26, 28, 30, 33};
	zin::gfx::draw_primitives_start();
	// The bands share y and height, and each is inset one pixel more at both ends. For a 40 pixel
	// title the widths are 52, 50, 48, 46 and 44, leaving a thin edge of each earlier band in
	// view.
	for (int i = 0; i < 5; i++) {
		zin::gfx::draw_filled_rectangle(zin::plinth::palette[band_colours[i]], {float(x0 - 6 + i), float(y)},
			{float(tw + 12 - 2 * i), float(bh)});
	}
	zin::gfx::draw_primitives_end();
	bold->draw(zin::plinth::black, title, {float(x0), float(y)});

	if (gold_icon != nullptr) {
		gold_icon->draw({float(wx + 9), float(wy - 15)}, 0);
	}

	trestle::Globals::Instance *game = running_game();
	const int gold = game != nullptr ? game->get_gold() : 0;
	const std::string purse = std::to_string(gold) + " " + zin::util::uppercase(translate(text_gold));
	const int gw = font->get_text_width(purse);
	const int eh = font->get_height();
	// Level with the title, above the window's top frame line rather than crossed by it.
	font->draw(zin::plinth::palette[8], purse, {float(int(float(W) * 0.95f - 9.0f - float(gw))), float(wy - 5 - eh / 2)});

	if (list == nullptr || game == nullptr) {
		return;
	}
	const int row = list->get_selected();
	std::string line;
	if (buying) {
		// The bounds test guards the index into `stock` when no valid row is selected; only the
		// bottom line is then left out.
		if (row < 0 || row >= int(stock.size())) {
			return;
		}
		line = translate(text_owned) + ": " + std::to_string(owned_count(game->inventory, stock[size_t(row)]));
	}
	else {
		if (row < 0 || row >= int(inventory_slots.size())) {
			return;
		}
		// The row goes through `inventory_slots` to reach the real slot; using it directly would
		// show another item's value.
		line = translate(text_value) + ": " +
			std::to_string(game->inventory.get_all()[size_t(inventory_slots[size_t(row)])].value);
	}
	const int lw = font->get_text_width(line);
	// Just below the window's bottom frame line rather than crossed by it.
	font->draw(zin::plinth::palette[35], line, {float(int(float(W) * 0.5f) - lw / 2), float(wy + wh + 2)});
}

} // namespace bramblet
