// The belts page of the pause menu (see armour_menu.h).
#include "rpg/screens/armour_menu.h"

#include "rpg/battle/move_table.h"
#include "rpg/screens/main_menu.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/text_ids.h"

#include "plinth/plinth.h"
#include "widgets/quantity_list.h"

#include <algorithm>

namespace bramblet {

namespace {

// Lists the party's belts, one row per belt name in order of rank, and lets the shown member put
// one on or take it off. `set_text` gathers the rows and keeps in `slots` the inventory index
// behind each, which `update` and `stat_line` use to get from a row to its belt. A press goes
// through `choose_belt`, which changes the member's armour and learned moves together, and
// `set_text` then marks the rows afresh. Wearing a belt does not take it out of the inventory, so
// free copies are found by comparing owned with worn.
constexpr int text_no_belts = 161;

trestle::Object_Interface &catalogue()
{
	// Callers always get a usable reference, even with no game catalogue in place; the fallback is
	// made on the first call and kept until the program ends.
	static trestle::Object_Interface fallback;
	return trestle::globals != nullptr && trestle::globals->object_interface != nullptr ?
		*trestle::globals->object_interface :
		fallback;
}

// The learned-move list of party member `member`, made (empty) when the game has none for it yet.
std::vector<std::string> &learned_moves(Globals::Instance &game, int member)
{
	// Members may be asked for in any order: with one list present, member 2 grows the vector to
	// three, leaving member 1 an empty list too. Growing can move the lists, so a reference from
	// an earlier call must not be kept across this one.
	if (int(game.combos.size()) <= member) {
		game.combos.resize(size_t(member) + 1);
	}
	return game.combos[size_t(member)];
}

} // namespace

// The order is the order of the rows on the page. The names are also the English texts looked up
// for translation, so changing one here alone breaks its match with the inventory.
const char *const belt_rank_names[highest_belt] = {"White Belt", "Yellow Belt", "Gold Belt", "Orange Belt",
	"Green Belt", "Blue Belt", "Purple Belt", "Brown Belt", "Red Belt", "Black Belt"};

std::string shown_belt_name(const std::string &english_name)
{
	const trestle::Globals *g = trestle::globals;
	if (g == nullptr || g->translation == nullptr || g->english_translation == nullptr) {
		return english_name;
	}
	// The way leads from the English text to its id and from there to the current language,
	// because inventory names are compared in the language shown.
	return g->translation->translate(g->english_translation->get_id(english_name));
}

void push_belt(const std::string &shown_name, Belt_Rows &out, const Belt_Rows &in)
{
	for (size_t i = 0; i < in.names.size(); i++) {
		if (in.names[i] == shown_name) {
			out.slots.push_back(in.slots[i]);
			out.quantities.push_back(in.quantities[i]);
			out.names.push_back(in.names[i]);
		}
	}
}

Belt_Rows collect_belt_rows(const std::array<trestle::Object, trestle::Inventory::SIZE> &inventory,
	const std::function<std::string(const std::string &english)> &shown_name)
{
	Belt_Rows found;
	for (int i = 0; i < trestle::Inventory::SIZE; i++) {
		const trestle::Object &o = inventory[size_t(i)];
		// Only the first slot of each name becomes a row, and its quantity is that slot's alone,
		// not a total.
		if (o.type != trestle::OBJECT_ARMOUR ||
			std::find(found.names.begin(), found.names.end(), o.name) != found.names.end()) {
			continue;
		}
		found.slots.push_back(i);
		found.quantities.push_back(o.quantity);
		found.names.push_back(o.name);
	}
	Belt_Rows ordered;
	// Gold in slot 0, white in slot 1 and gold again in slot 2 are found as gold (0), white (1)
	// and leave here as white (1), gold (0). Armour whose name matches no rank gets no row.
	for (const char *english : belt_rank_names) {
		push_belt(shown_name(english), ordered, found);
	}
	return ordered;
}

Belt_Mark mark_belt(int belt_id, int member, const std::vector<trestle::Player_Stats> &party,
	const std::array<trestle::Object, trestle::Inventory::SIZE> &inventory)
{
	Belt_Mark mark;
	// The member's own belt is settled first, since it must stay selectable to be taken off even
	// when no other copy is free.
	if (member >= 0 && member < int(party.size()) && party[size_t(member)].armour.id == belt_id) {
		mark.worn = true;
		return mark;
	}
	const auto owned = std::count_if(inventory.begin(), inventory.end(),
		[belt_id](const trestle::Object &o) { return o.type == trestle::OBJECT_ARMOUR && o.id == belt_id; });
	const auto worn = std::count_if(party.begin(), party.end(),
		[belt_id](const trestle::Player_Stats &p) { return p.armour.id == belt_id; });
	// `owned` counts inventory slots and `worn` counts members. Two slots and one wearer give 2 <=
	// 1, so the row stays enabled; one slot and one wearer give 1 <= 1, so it is greyed.
	mark.disabled = owned <= worn;
	return mark;
}

void choose_belt(trestle::Player_Stats &member, std::vector<std::string> &learned, int belt_id,
	trestle::Object_Interface &catalogue, const Belt_Moves &belt_moves)
{
	const std::string name = member.base.get_name();
	// Kept aside because `member.armour` is overwritten below, while the old id is still needed to
	// tell a change from a removal.
	const int worn = member.armour.id;
	if (worn != 0) {
		// The old belt's moves go before the new ones are added, so that moves both belts teach
		// are not lost. Id 0 stands for no belt and has no moves to remove.
		remove_belt(learned, belt_moves(name, worn));
		member.armour = trestle::Armour_Stats(0, catalogue);
	}
	// Picking the belt already worn only takes it off: wearing 2 and choosing 2 ends with 0, while
	// choosing 3 goes on to put on 3 and append its moves.
	if (worn == belt_id) {
		return;
	}
	member.armour = trestle::Armour_Stats(belt_id, catalogue);
	const std::vector<std::string> moves = belt_moves(name, belt_id);
	learned.insert(learned.end(), moves.begin(), moves.end());
}

std::string stat_change_suffix(int now, int after)
{
	if (after > now) {
		return "|05@02|21";
	}
	if (after < now) {
		return "|0D@03|21";
	}
	return "";
}

Armour_Menu_GUI::Armour_Menu_GUI()
{
	show_name = false;
	caption = menu_caption(translate(text_armour));

	auto *root = make_menu_root();
	container = make_page_container(root);
	list = make_page_list(container);
	list->set_hide_quantities(true);

	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	// Comes last because filling the page uses `list`, and an empty inventory also needs
	// `container` and `gui` for the notice.
	Armour_Menu_GUI::set_text();
}

Armour_Menu_GUI::~Armour_Menu_GUI() = default;

void Armour_Menu_GUI::set_text()
{
	Globals::Instance *game = running_game();
	if (list == nullptr || game == nullptr) {
		return;
	}
	const auto &inventory = game->inventory.get_all();
	Belt_Rows rows = collect_belt_rows(inventory, shown_belt_name);
	slots = rows.slots;
	if (slots.empty()) {
		replace_list_with_notice(*gui, container, list, translate(text_no_belts));
		return;
	}
	list->set_selected(selection_after_refill(list->get_selected(), int(slots.size())));
	// Belts have no descriptions: a greyed row or a held press shows no empty message.
	list->set_items_extra(rows.quantities, rows.names, {});
	for (int r = 0; r < int(slots.size()); r++) {
		// Rows are not inventory positions: with `slots` {4, 1}, row 1 shows the belt in inventory
		// slot 1.
		const Belt_Mark mark = mark_belt(inventory[size_t(slots[size_t(r)])].id, player_index, game->players, inventory);
		list->set_highlight(r, mark.worn);
		list->set_disabled(r, mark.disabled);
	}
}

void Armour_Menu_GUI::update()
{
	Multiplayer_Menu_GUI::update();
	Globals::Instance *game = running_game();
	// Presses count only while the page stands still and has both a list and a running game.
	if (is_transitioning_in() || is_transitioning_out() || list == nullptr || game == nullptr) {
		return;
	}
	const int row = list->pressed();
	if (row < 0 || row >= int(slots.size()) || player_index < 0 || player_index >= int(game->players.size())) {
		return;
	}
	const int belt = game->inventory.get_all()[size_t(slots[size_t(row)])].id;
	choose_belt(game->players[size_t(player_index)], learned_moves(*game, player_index), belt, catalogue(),
		get_belt_moves);
	// The change can free a copy or use up the last one, so all rows are marked again, not just
	// the one pressed.
	set_text();
}

void Armour_Menu_GUI::back()
{
	back_to_main_menu(FOCUS_ARMOUR);
}

std::string Armour_Menu_GUI::stat_line() const
{
	const std::vector<trestle::Player_Stats> &party = menu_party();
	if (player_index < 0 || player_index >= int(party.size())) {
		return "";
	}
	const trestle::Player_Stats &member = party[size_t(player_index)];
	const int attack = member.base.fixed.attack + member.armour.stats.attack;
	const int defence = member.base.fixed.defence + member.armour.stats.defence;
	std::string attack_suffix, defence_suffix;
	const Globals::Instance *game = running_game();
	if (list != nullptr && game != nullptr) {
		const int row = list->get_selected();
		if (row >= 0 && row < int(slots.size())) {
			const int belt = game->inventory.get_all()[size_t(slots[size_t(row)])].id;
			const trestle::Armour_Stats selected(belt, catalogue());
			// The comparison replaces the worn belt's bonus instead of adding to it: base 10 with
			// +2 worn and +5 selected shows 12 with the suffix for a rise, as 15 is more than 12.
			// On the worn belt's own row both values are equal and no suffix appears.
			attack_suffix = stat_change_suffix(attack, member.base.fixed.attack + selected.stats.attack);
			defence_suffix = stat_change_suffix(defence, member.base.fixed.defence + selected.stats.defence);
		}
	}
	return translate(text_attack) + ": " + std::to_string(attack) + attack_suffix + "  " + translate(text_defence) +
		": " + std::to_string(defence) + defence_suffix;
}

void Armour_Menu_GUI::draw()
{
	Multiplayer_Menu_GUI::draw();
	draw_member_line(stat_line());
}

void Armour_Menu_GUI::resize(zin::util::Size<int> new_size)
{
	// The list gets its new height first, so the base class's resize already works with it.
	if (list != nullptr) {
		list->set_height(page_list_height(new_size.h));
	}
	Multiplayer_Menu_GUI::resize(new_size);
}

} // namespace bramblet
