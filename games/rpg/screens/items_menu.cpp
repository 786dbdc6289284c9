// The items page of the pause menu (see items_menu.h).
#include "rpg/screens/items_menu.h"

#include "rpg/battle/item_use.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "plinth/plinth.h"
#include "rpg_framework/instance.h"
#include "rpg_framework/media_steps.h"
#include "widgets/quantity_list.h"

namespace bramblet {

namespace {

// Turns the inventory into parallel rows, shows them in a list, and maps a pressed row back to its
// inventory slot through `slots`. `set_text` does the rebuilding both at construction and after
// each use, so the list and `slots` change together. `update` passes a pressed row to `use_row`,
// which applies the object to the current member and puts the resulting number into the menu's own
// game. Once nothing is left to list, `list` is null, and the methods that touch it check for that
// first.
constexpr int text_help = 152;

} // namespace

// The vectors run in parallel, so one row index serves them all. If slot 0 holds some other type,
// slot 1 an item and slot 3 a keepsake, `slots` becomes {1, 3}, and row 1 means slot 3.
Item_Rows collect_item_rows(const std::array<trestle::Object, trestle::Inventory::SIZE> &inventory)
{
	Item_Rows rows;
	for (int i = 0; i < trestle::Inventory::SIZE; i++) {
		const trestle::Object &o = inventory[size_t(i)];
		if (o.type != trestle::OBJECT_ITEM && o.type != trestle::OBJECT_OTHER) {
			continue;
		}
		rows.slots.push_back(i);
		rows.quantities.push_back(o.quantity);
		rows.names.push_back(o.name);
		rows.descriptions.push_back(o.description);
		rows.disabled.push_back(o.type == trestle::OBJECT_OTHER || for_use_in_battle(o.id));
	}
	return rows;
}

Items_Menu_GUI::Items_Menu_GUI()
{
	show_name = false;
	caption = menu_caption(translate(text_items));

	auto *root = make_menu_root();
	container = make_page_container(root);
	list = make_page_list(container);

	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	// Comes last because with an empty inventory `set_text` dereferences `gui` and replaces the
	// list inside `container`.
	Items_Menu_GUI::set_text();
}

Items_Menu_GUI::~Items_Menu_GUI() = default;

void Items_Menu_GUI::set_text()
{
	if (list == nullptr || trestle::globals == nullptr || trestle::globals->instance == nullptr) {
		return;
	}
	Item_Rows rows = collect_item_rows(trestle::globals->instance->inventory.get_all());
	slots = rows.slots;
	if (slots.empty()) {
		replace_list_with_notice(*gui, container, list, translate(text_nothing_to_sell));
		return;
	}
	list->set_selected(selection_after_refill(list->get_selected(), int(slots.size())));
	list->set_items_extra(rows.quantities, rows.names, rows.descriptions);
	// Both true and false are written, so a row that now shows a different object gets its own
	// flag.
	for (size_t r = 0; r < rows.disabled.size(); r++) {
		list->set_disabled(int(r), rows.disabled[r]);
	}
}

void Items_Menu_GUI::update()
{
	Multiplayer_Menu_GUI::update();
	// Returning here also holds back the help below: it is neither shown nor marked as seen during
	// a slide or on an empty page.
	if (is_transitioning_in() || is_transitioning_out() || list == nullptr) {
		return;
	}
	trestle::Globals::Instance *game = trestle::globals != nullptr ? trestle::globals->instance : nullptr;
	if (game == nullptr) {
		return;
	}
	// The milestone is set before the notice is pushed, so the next tick can't push a second one.
	if (!game->is_milestone_complete(milestone_items_help)) {
		game->set_milestone_complete(milestone_items_help, true);
		zin::plinth::guis.push_back(new Notification_GUI(translate(text_help), nullptr, nullptr, true));
	}
	const int row = list->pressed();
	if (row >= 0 && row < int(slots.size())) {
		use_row(row);
	}
}

// Needs a running game and a `row` inside `slots`; `update` checks both before calling.
void Items_Menu_GUI::use_row(int row)
{
	trestle::Globals::Instance *game = trestle::globals->instance;
	if (player_index < 0 || player_index >= int(game->players.size())) {
		return;
	}
	const int slot = slots[size_t(row)];
	// The id is read before the use, which may empty the slot.
	const int id = game->inventory.get_all()[size_t(slot)].id;
	const int amount = game->inventory.use(slot, &game->players[size_t(player_index)].base, true);

	SDL_Color colour, shadow;
	std::string text;
	get_use_item_info(amount, id, colour, shadow, text);
	trestle::Game *menu = trestle::globals->menu_game;
	// With both colours fully transparent there would be nothing to see, so no step is made.
	if ((colour.a != 0 || shadow.a != 0) && menu != nullptr) {
		auto *system = new trestle::System(menu);
		auto *task = new trestle::Task(system);
		auto *number = new trestle::Special_Number_Step(colour, shadow, text, {first_portrait_size().w + 12, 11},
			trestle::Special_Number_Step::SPECIAL_NUMBER_STEADY, task, true);
		task->get_steps().push_back(number);
		system->get_tasks().push_back(task);
		menu->get_systems().push_back(system);
	}
	// Quantities and slots may have changed, and `list` may be null after this call.
	set_text();
}

void Items_Menu_GUI::back()
{
	play_button_sound();
	show_main_menu(FOCUS_ITEMS);
	cancel_menu_numbers();
	exit();
}

void Items_Menu_GUI::draw()
{
	Multiplayer_Menu_GUI::draw();
	const std::vector<trestle::Player_Stats> &party = menu_party();
	if (player_index < 0 || player_index >= int(party.size())) {
		return;
	}
	const trestle::Base_Stats &member = party[size_t(player_index)].base;
	draw_member_line(translate(text_hp) + ": " + std::to_string(member.hp) + "/" + std::to_string(member.fixed.max_hp) +
		"  " + translate(text_mp) + ": " + std::to_string(member.mp) + "/" + std::to_string(member.fixed.max_mp));
}

void Items_Menu_GUI::resize(zin::util::Size<int> new_size)
{
	if (list != nullptr) {
		list->set_height(page_list_height(new_size.h));
	}
	Multiplayer_Menu_GUI::resize(new_size);
}

} // namespace bramblet
