// The play trace's watcher (see trace_watch.h).
#include "rpg/play/trace_watch.h"

#include "rpg/battle/move_table.h"
#include "rpg/fight/battle_game.h"
#include "rpg/enemies/encounters.h"
#include "rpg/scenes/credits_step.h"
#include "rpg/screens/armour_menu.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/items_menu.h"
#include "rpg/screens/main_menu.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/number_dialog.h"
#include "rpg/screens/shop.h"
#include "rpg/screens/title.h"
#include "rpg/shell/dialogue_step.h"
#include "rpg/shell/game_queries.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/trace.h"

#include "content/notification.h"
#include "content/tilemap.h"
#include "core/plinth_state.h"
#include "core/text.h"
#include "gui/gui.h"
#include "rpg_framework/area.h"
#include "rpg_framework/area_game.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/chest.h"
#include "rpg_framework/map_entity.h"
#include "widgets/list.h"
#include "widgets/quantity_list.h"
#include "widgets/slider.h"
#include "widgets/text_button.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <typeinfo>
#include <vector>

namespace bramblet::trace {

namespace {

// Turns the running game into trace lines by comparing each look with the one before. `watch` is
// the way in: it passes one static `Memory` to the watchers of the battle, the area and the game,
// which write a line for what changed and store the new value. It then builds a single state
// string from the topmost screen, the battle or the map, and writes it only when it differs. What
// was remembered must be updated in the same look that reports it, or the same line would be
// written again on the next tick.
const char *direction_name(trestle::Direction d)
{
	switch (d) {
		case trestle::DIR_N: return "up";
		case trestle::DIR_E: return "right";
		case trestle::DIR_S: return "down";
		case trestle::DIR_W: return "left";
		default: return "none";
	}
}

// The class name of an object, without its namespace.
template <typename Base>
std::string class_name(const Base &object)
{
	// `typeid` on a reference to a polymorphic object gives its most derived class, so a `Base`
	// reference still yields the real screen or battle. The demangled buffer comes from malloc,
	// hence `std::free` as the deleter; when demangling fails the raw name is used.
	int status = 0;
	std::unique_ptr<char, void (*)(void *)> demangled(
		abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
	std::string name = status == 0 && demangled ? demangled.get() : typeid(object).name();
	const size_t colon = name.rfind("::");
	// Skips both colons: "bramblet::Shop_GUI" gives "Shop_GUI".
	return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string join(const std::vector<std::string> &words, char separator)
{
	std::string out;
	// The separator goes in front of a word once there is text before it, so "1" and "4" with a
	// comma give "1,4" and an empty vector gives an empty string.
	for (const std::string &w : words) {
		if (!out.empty()) {
			out += separator;
		}
		out += w;
	}
	return out;
}

// The rows of a list, escaped and joined with '|'.
std::string rows_of(const Widget_List &list)
{
	// Each row is escaped on its own before joining, so the bars put between rows stay as they
	// are.
	std::vector<std::string> rows;
	for (const std::string &row : list.get_items()) {
		rows.push_back(escape(row));
	}
	return join(rows, '|');
}

// What a player sees of an open speech.
std::string speech_state(Dialogue_Step &dialogue, const char *where)
{
	const std::string &text = dialogue.get_text();
	// The last page starts after the last page break.
	const size_t last_break = text.rfind('^');
	// The break is found as a byte offset, but the page start is compared in characters, so the
	// loop counts the bytes up to and including the break that are not UTF-8 continuation bytes.
	// In "é^b" the break is at byte 2, the count is 2, and the last page starts at character 2.
	// Text without a break has one page, starting at 0, which is also the last.
	int last_page_start = 0;
	if (last_break != std::string::npos) {
		for (size_t i = 0; i <= last_break; i++) {
			last_page_start += (static_cast<unsigned char>(text[i]) & 0xc0) != 0x80;
		}
	}
	const bool last = dialogue.get_page_start() >= last_page_start;
	return zin::util::string_format("speech where=%s typing=%d end=%d text=%s", where, dialogue.is_typing() ? 1 : 0,
		last ? 1 : 0, escape(text).c_str());
}

Dialogue_Step *open_dialogue(trestle::Game *mode)
{
	if (mode == nullptr) {
		return nullptr;
	}
	// Takes the first speech that has started and not finished; one still waiting for its turn is
	// passed over, since nothing of it shows yet.
	for (Dialogue_Step *d : active_dialogues(mode)) {
		if (d->is_initialised() && !d->is_done()) {
			return d;
		}
	}
	return nullptr;
}

// The moves member `index` may enter, as "key:cost:b-b-b".
std::string move_words(int index, bool mirrored)
{
	// `index` picks both the party member and its list of moves, so it is checked against the
	// list's size; with no running game or no such member the move list is empty.
	Globals::Instance *game = running_game();
	if (game == nullptr || index < 0 || index >= int(game->combos.size())) {
		return "";
	}
	std::vector<std::string> moves;
	for (const std::string &name : game->combos[size_t(index)]) {
		std::vector<std::string> buttons;
		// The button sequence is looked up for the running game's difficulty, so the trace gives
		// the presses that count in this game.
		for (const Combo_Event &e : get_combo(name, game->difficulty)) {
			int b = e.button;
			// In a mirrored battle left and right trade places and the other buttons stay. Both
			// are decided from the value before the swap, so a left never turns back into a left.
			if (mirrored && (b == COMBO_LEFT || b == COMBO_RIGHT)) {
				b = b == COMBO_LEFT ? COMBO_RIGHT : COMBO_LEFT;
			}
			buttons.push_back(std::to_string(b));
		}
		moves.push_back(get_combo_action_key(name) + ":" + std::to_string(get_combo_cost(name)) + ":" + join(buttons, '-'));
	}
	return join(moves, ',');
}

std::string battle_state(Battle_Game &battle)
{
	const int member = battle.get_active_player();
	// The member's turns waiting or under way (the hourglasses beside it).
	const std::vector<trestle::Battle_Player *> players = battle.get_players();
	const int turns = member >= 0 && member < int(players.size()) ? battle.get_num_turns(players[size_t(member)]) : 0;
	// A phase whose list or menu cannot be found breaks out of the switch and is reported as
	// "battle wait", so a reader is never given a row that does not exist.
	switch (battle.entry_phase()) {
	case Battle_Game::Entry_Phase::over:
		return "battle over";
	case Battle_Game::Entry_Phase::move_entry: {
		// Stays 0 when the active member has no entry in the running game's party.
		int mp = 0;
		Globals::Instance *game = running_game();
		if (game && member >= 0 && member < int(game->players.size())) {
			mp = game->players[size_t(member)].base.mp;
		}
		return zin::util::string_format("battle entry member=%d mp=%d turns=%d moves=%s", member, mp, turns,
			move_words(member, battle.is_sneak_attack()).c_str());
	}
	case Battle_Game::Entry_Phase::target: {
		const trestle::Battle_Entity *at = battle.get_selected_target();
		return zin::util::string_format("battle target member=%d enemies=%d multi=%d at=%s", member,
			battle.is_targeting_enemies() ? 1 : 0, battle.is_multi_target() ? 1 : 0,
			at ? escape(at->get_name()).c_str() : "");
	}
	case Battle_Game::Entry_Phase::list:
		// Either GUI may be null, and a cast of null gives null, so the loop reports the first of
		// the two that is a choice with a list.
		for (zin::gui::GUI *list : {battle.get_item_gui(), battle.get_easy_gui()}) {
			auto *choice = dynamic_cast<Multiple_Choice_GUI *>(list);
			if (choice && choice->get_list()) {
				return zin::util::string_format("battle list member=%d row=%d rows=%s", member,
					choice->get_list()->get_selected(), rows_of(*choice->get_list()).c_str());
			}
		}
		break;
	case Battle_Game::Entry_Phase::menu:
		if (auto *menu = dynamic_cast<Multiple_Choice_GUI *>(battle.get_turn_gui()); menu && menu->get_list()) {
			return zin::util::string_format("battle menu member=%d row=%d turns=%d", member,
				menu->get_list()->get_selected(), turns);
		}
		break;
	case Battle_Game::Entry_Phase::intro:
		return "battle intro";
	case Battle_Game::Entry_Phase::wait:
		break;
	}
	return "battle wait";
}

// The focus index (`Main_Menu_Focus`) of the pause menu's focused button; -1 for none.
int main_menu_focus(const Main_Menu_GUI &menu)
{
	const Lattice_Widget *focus = menu.gui ? menu.gui->get_focus() : nullptr;
	// Relies on the focus values from `FOCUS_ITEMS` to `FOCUS_QUIT` being consecutive. The null
	// test keeps a menu without focus from matching a button that is itself null.
	for (int i = FOCUS_ITEMS; i <= FOCUS_QUIT; i++) {
		if (focus != nullptr && menu.get_button(i) == focus) {
			return i;
		}
	}
	return -1;
}

// A screen's list after `head`: its focused row and its rows, or "rows=" alone once it has none.
std::string list_state(const std::string &head, const Widget_Quantity_List *list)
{
	return list ? head + zin::util::string_format(" row=%d rows=%s", list->get_selected(), rows_of(*list).c_str()) : head + " rows=";
}

// The belts page as its member sees it: the row focused, the row of the belt worn (-1: none), the
// greyed rows, how many moves each row's belt teaches this member, and the rows' names.
std::string belts_state(const Armour_Menu_GUI &page)
{
	const int member = page.get_player_index();
	std::string out = zin::util::string_format("screen Armour_Menu_GUI member=%d", member);
	Globals::Instance *game = running_game();
	const Widget_Quantity_List *list = page.get_list();
	// The member index is used on the party below, so a page without a list, a missing game or an
	// index outside the party ends here with an empty list of rows.
	if (list == nullptr || game == nullptr || member < 0 || member >= int(game->players.size())) {
		return out + " rows=";
	}
	const auto &inventory = game->inventory.get_all();
	const std::string name = game->players[size_t(member)].base.get_name();
	int worn = -1;
	std::vector<std::string> greyed, teaches;
	// Maps each row to a place in the inventory: with slots 3 and 7, row 1 shows the belt at
	// inventory index 7. Row numbers must not be used on the inventory directly.
	const std::vector<int> &slots = page.get_slots();
	for (int r = 0; r < int(slots.size()); r++) {
		if (list->is_highlighted(r)) {
			worn = r;
		}
		if (list->is_disabled(r)) {
			greyed.push_back(std::to_string(r));
		}
		teaches.push_back(std::to_string(get_belt_moves(name, inventory[size_t(slots[size_t(r)])].id).size()));
	}
	return out + zin::util::string_format(" row=%d worn=%d greyed=%s teaches=%s rows=%s", list->get_selected(), worn,
		join(greyed, ',').c_str(), join(teaches, ',').c_str(), rows_of(*list).c_str());
}

// Describes a screen by trying the known classes in turn. A cast also matches derived classes, so
// the order matters when a class is added: a derived one must be tried before its base. A choice
// without a list and every class not named here end at the last line with the class name alone.
std::string screen_state(zin::gui::GUI &top)
{
	if (dynamic_cast<Title_GUI *>(&top)) {
		return "title";
	}
	if (auto *question = dynamic_cast<Yes_No_GUI *>(&top)) {
		const Lattice_Widget *focus = question->gui ? question->gui->get_focus() : nullptr;
		// Anything but the second button counts as 1, a dialog without focus included.
		return zin::util::string_format("yes_no focus=%d", focus == question->get_b2() ? 2 : 1);
	}
	if (dynamic_cast<Notification_GUI *>(&top)) {
		return "notice";
	}
	if (auto *choice = dynamic_cast<Multiple_Choice_GUI *>(&top); choice && choice->get_list()) {
		return zin::util::string_format("choice row=%d rows=%d items=%s", choice->get_list()->get_selected(),
			choice->get_list()->get_size(), rows_of(*choice->get_list()).c_str());
	}
	if (auto *menu = dynamic_cast<Main_Menu_GUI *>(&top)) {
		return "screen Main_Menu_GUI focus=" + std::to_string(main_menu_focus(*menu));
	}
	if (auto *belts = dynamic_cast<Armour_Menu_GUI *>(&top)) {
		return belts_state(*belts);
	}
	if (auto *page = dynamic_cast<Items_Menu_GUI *>(&top)) {
		return list_state(zin::util::string_format("screen Items_Menu_GUI member=%d", page->get_player_index()), page->get_list());
	}
	if (auto *shop = dynamic_cast<Shop_GUI *>(&top)) {
		return list_state("screen Shop_GUI", shop->get_list());
	}
	if (auto *number = dynamic_cast<Get_Number_GUI *>(&top)) {
		return zin::util::string_format("screen Get_Number_GUI value=%d", number->get_slider() ? number->get_slider()->get_value() : 0);
	}
	return "screen " + class_name(top);
}

std::string area_state(trestle::Area_Game &mode)
{
	// The order of these tests is the order of precedence, since several can hold at once. A
	// scroll that also fades reads "fade", and a speech that holds the lead reads as the speech,
	// not as "held". Only when nothing else applies is the player free to walk.
	if (mode.get_gameover()) {
		return "gameover";
	}
	if (const std::vector<Credits_Step *> credits = steps_of_kind<Credits_Step>(&mode); !credits.empty()) {
		return zin::util::string_format("credits page=%d", credits.front()->get_page());
	}
	if (mode.is_fading()) {
		return "fade";
	}
	if (mode.is_scrolling()) {
		return "scroll";
	}
	if (Dialogue_Step *d = open_dialogue(&mode)) {
		return speech_state(*d, "map");
	}
	if (!mode.is_lead_free()) {
		return "held";
	}
	return "free";
}

std::string current_state()
{
	trestle::Globals *g = trestle::globals;
	Battle_Game *battle = running_battle();
	// A screen closing is no longer what the player is in.
	zin::gui::GUI *top = nullptr;
	// Walks from the back, where new GUIs are pushed, to the front and stops at the first one not
	// closing. With a menu below a question that is closing, the menu is the answer.
	for (auto it = zin::plinth::guis.rbegin(); it != zin::plinth::guis.rend() && top == nullptr; ++it) {
		if (!(*it)->is_transitioning_out()) {
			top = *it;
		}
	}
	if (top != nullptr) {
		// The turn entry's dialogs are the battle's.
		const bool turn_entry = battle && (top == battle->get_turn_gui() || top == battle->get_item_gui() ||
			top == battle->get_easy_gui() || top == battle->get_multi_confirm_gui() || top == battle->get_stats_gui());
		// The battle's own dialogs fall through to `battle_state`, which reports the member, rows
		// and turns that a plain screen description would lack.
		if (!turn_entry) {
			return screen_state(*top);
		}
	}
	if (g == nullptr) {
		return "none";
	}
	if (g->menu_game) {
		return "menu";
	}
	if (g->shop_game) {
		return "shop";
	}
	if (battle) {
		if (Dialogue_Step *d = open_dialogue(battle)) {
			return speech_state(*d, "battle");
		}
		return battle_state(*battle);
	}
	// Asked last because the exploration mode still exists while a battle runs over it; asked
	// earlier, it would hide the battle.
	if (g->area_game) {
		return area_state(*g->area_game);
	}
	return "none";
}

// Where a walk is going and which way it faces, kept so that the arrival can still be reported
// after the lead has turned towards another tile.
struct Heading {
	zin::util::Point<int> tile;
	trestle::Direction facing;
};

struct Seen_Entity {
	zin::util::Point<int> tile;
	bool solid;
	// Tells apart two entities that held the same address one after the other, which the pointer
	// used as key cannot do.
	uint64_t serial;
};

// What the last look saw.
struct Memory {
	// The pointers kept here are compared and used as keys but never followed, because what they
	// point to may have been deleted since the last look.
	trestle::Area *area = nullptr;
	std::string area_name;
	std::vector<std::string> grid;
	std::map<const trestle::Map_Entity *, Seen_Entity> entities;
	// An entity that is gone can no longer be asked for its name, so the name is kept for the
	// "gone" line.
	std::map<const trestle::Map_Entity *, std::string> entity_names;
	std::set<const trestle::Map_Entity *> open_chests;
	// A tile no map has, so the first place the lead stands on always differs and is written.
	zin::util::Point<int> lead_tile{-1000, -1000};
	trestle::Direction lead_facing = trestle::DIR_NONE;
	std::optional<Heading> lead_heading; // the tile a walk under way heads for
	std::string state;
	std::vector<bool> milestones;
	std::vector<std::string> members;
	trestle::Battle_Game *battle = nullptr;
	// This and the flags for a finished battle and a standing party hold the last look at the
	// battle, from which its result is worked out once it is no longer current.
	bool battle_enemies_left = true;
	bool battle_done = false;
	std::vector<std::string> enemy_points;
	std::set<std::string> notifications; // the battle's notifications showing
	int refused_entries = 0;             // the battle's move entries the detector refused
	std::string corner_note;             // the engine's notification in the window's corner
	bool battle_party_standing = true;
	const void *game = nullptr;
	int generation = 0;
};

Memory &memory()
{
	static Memory m;
	return m;
}

// The rows of the area's tile map, '#' solid and '.' free.
std::vector<std::string> grid_of(trestle::Area &area)
{
	zin::gfx::Tilemap *tilemap = area.get_tilemap();
	// An area without a tile map counts as 0 by 0 and gives no rows.
	const zin::util::Size<int> size = tilemap ? tilemap->get_size() : zin::util::Size<int>(0, 0);
	std::vector<std::string> rows;
	for (int y = 0; y < size.h; y++) {
		std::string cells(size_t(size.w), '.');
		for (int x = 0; x < size.w; x++) {
			if (tilemap->is_solid(-1, {x, y})) {
				cells[size_t(x)] = '#';
			}
		}
		rows.push_back(std::move(cells));
	}
	return rows;
}

// The area's name and size on entering it, then every row that differs from `grid` (all of them
// on entering); `grid` becomes the area's.
void write_grid(trestle::Area &area, std::vector<std::string> &grid, bool entered)
{
	std::vector<std::string> now = grid_of(area);
	if (entered) {
		const int w = now.empty() ? 0 : int(now.front().size());
		line(zin::util::string_format("area %s %d %d", area.get_name().c_str(), w, int(now.size())));
		// With nothing to compare against, each row below counts as new and is written. Later
		// looks write only changed rows: if a tile in row 5 stops being solid, "row 5" is the one
		// line.
		grid.clear();
	}
	for (size_t y = 0; y < now.size(); y++) {
		if (y >= grid.size() || grid[y] != now[y]) {
			line(zin::util::string_format("row %d %s", int(y), now[y].c_str()));
		}
	}
	grid = std::move(now);
}

void watch_area(Memory &m)
{
	trestle::Area_Game *mode = trestle::globals ? trestle::globals->area_game : nullptr;
	trestle::Area *area = mode ? mode->get_current_area() : nullptr;
	// The name is compared too, since a new area may be created at the address of the one before.
	const bool entered = area != m.area || (area && area->get_name() != m.area_name);
	if (entered) {
		m.area = area;
		m.area_name = area ? area->get_name() : "";
		m.entities.clear();
		m.entity_names.clear();
		m.open_chests.clear();
		// The same tile numbers in another area are a different place, so the lead's position is
		// written again after a change of area.
		m.lead_tile = {-1000, -1000};
	}
	if (area == nullptr) {
		return;
	}
	write_grid(*area, m.grid, entered);
	const std::vector<trestle::Map_Entity *> party = mode->get_players();
	std::set<const trestle::Map_Entity *> present;
	for (trestle::Map_Entity *e : area->get_entities()) {
		if (std::find(party.begin(), party.end(), e) != party.end()) {
			// The party is left out of the entity lines; its leader gets the "lead" lines further
			// down.
			continue;
		}
		present.insert(e);
		const Seen_Entity now{e->get_position(), e->is_solid(), e->get_serial()};
		auto seen = m.entities.find(e);
		if (seen != m.entities.end() && seen->second.serial != now.serial) {
			// A new entity where a deleted one lived: that one is gone.
			line("gone " + escape(m.entity_names[e]));
			// Forgotten so that a chest now living at this address can be told when it opens.
			m.open_chests.erase(e);
			m.entities.erase(seen);
			seen = m.entities.end();
		}
		if (seen == m.entities.end() || seen->second.tile != now.tile || seen->second.solid != now.solid) {
			m.entities[e] = now;
			m.entity_names[e] = e->get_name();
			line(zin::util::string_format("entity %s %d %d %d", escape(e->get_name()).c_str(), now.tile.x, now.tile.y,
				now.solid ? 1 : 0));
		}
		auto *chest = dynamic_cast<trestle::Chest *>(e);
		// The insertion succeeds only the first time, so an opened chest gives one line. A chest
		// already open when the area is entered is remembered without a line, since nobody opened
		// it just now.
		if (chest && chest->is_open() && m.open_chests.insert(e).second && !entered) {
			line(zin::util::string_format("chest %d %d", now.tile.x, now.tile.y));
		}
		else if (chest && chest->is_open()) {
			m.open_chests.insert(e);
		}
	}
	// By name: the map's order is the entities' addresses, which differ from run to run.
	std::vector<std::string> gone;
	for (auto it = m.entities.begin(); it != m.entities.end();) {
		if (present.count(it->first) == 0) {
			// The name is taken and dropped before the entity's own entry is erased, because both
			// need the iterator's key. `erase` returns the next entry, so the loop steps forward
			// only when nothing was erased.
			gone.push_back(m.entity_names[it->first]);
			m.entity_names.erase(it->first);
			it = m.entities.erase(it);
		}
		else {
			++it;
		}
	}
	std::sort(gone.begin(), gone.end());
	for (const std::string &name : gone) {
		line("gone " + escape(name));
	}
	trestle::Map_Entity *lead = mode->get_player(0);
	if (lead == nullptr || mode->changing_areas()) {
		// A heading belongs to the area it was made in. Kept across the change, its tile would be
		// reported as reached in the next area.
		m.lead_heading.reset();
		return;
	}
	const auto arrive = [&m](zin::util::Point<int> tile, trestle::Direction facing) {
		m.lead_tile = tile;
		m.lead_facing = facing;
		line(zin::util::string_format("lead %d %d %s", tile.x, tile.y, direction_name(facing)));
	};
	// A walk that goes on from tile to tile never stands still: the tile it headed for was reached
	// when it heads for another.
	if (m.lead_heading && m.lead_heading->tile != lead->get_position() && m.lead_heading->tile != m.lead_tile) {
		arrive(m.lead_heading->tile, m.lead_heading->facing);
	}
	// While the lead moves, its position is already the tile it is going to. Walking right through
	// (5, 3) to (6, 3), the heading is first (5, 3); when the position becomes (6, 3), the lines
	// above write "lead 5 3 right" and the heading moves on. When the lead stops, the branch below
	// writes (6, 3).
	if (lead->is_moving()) {
		m.lead_heading = Heading{lead->get_position(), lead->get_direction()};
	}
	else {
		m.lead_heading.reset();
		// Turning on the spot changes only the facing and is written as well.
		if (lead->get_position() != m.lead_tile || lead->get_direction() != m.lead_facing) {
			arrive(lead->get_position(), lead->get_direction());
		}
	}
}

void watch_game(Memory &m)
{
	Globals::Instance *game = running_game();
	// A different object means another game was started or loaded, so its milestones and members
	// are told from the beginning.
	if (game != m.game) {
		m.game = game;
		m.milestones.clear();
		m.members.clear();
		if (game) {
			// What the game had when it began (a loaded game's story so far) is told once.
			std::string complete = "milestones";
			for (int i = 0; i < game->num_milestones(); i++) {
				m.milestones.push_back(game->is_milestone_complete(i));
				if (m.milestones.back()) {
					complete += " " + std::to_string(i);
				}
			}
			line(complete);
		}
	}
	if (game == nullptr) {
		return;
	}
	// Only a step from undone to done is written: with 0 and 3 complete at the start, "milestones
	// 0 3" comes first, and completing 4 later gives "milestone 4". A milestone number beyond
	// those known is recorded without a line.
	for (int i = 0; i < game->num_milestones(); i++) {
		const bool done = game->is_milestone_complete(i);
		if (size_t(i) >= m.milestones.size()) {
			m.milestones.push_back(done);
		}
		else if (done && !m.milestones[size_t(i)]) {
			line(zin::util::string_format("milestone %d", i));
		}
		// Stored in both directions, so a milestone that is taken back and completed again is
		// written again.
		m.milestones[size_t(i)] = done;
	}
	// A member who joins starts with an empty string, which no built line equals, so the first
	// look writes the member's line. Members who leave drop off the end without a line.
	m.members.resize(game->players.size());
	for (size_t i = 0; i < game->players.size(); i++) {
		const trestle::Base_Stats &s = game->players[i].base;
		const std::string now = zin::util::string_format("member %d %s %d %d %d %d", int(i), escape(s.get_name()).c_str(), s.hp,
			s.fixed.max_hp, s.mp, s.fixed.max_mp);
		if (now != m.members[i]) {
			m.members[i] = now;
			line(now);
		}
	}
}

void watch_battle(Memory &m)
{
	auto *battle = trestle::globals ? dynamic_cast<trestle::Battle_Game *>(trestle::globals->battle_game) : nullptr;
	if (battle != m.battle) {
		if (m.battle != nullptr) {
			// Rests on the values from the last look at the old battle. Nobody standing is "lost";
			// a standing party with no enemies left, or with the battle done, has "won"; a
			// standing party with enemies left and the battle not done "ran".
			const bool won = m.battle_party_standing && (!m.battle_enemies_left || m.battle_done);
			line(std::string("battle-end ") + (won ? "won" : !m.battle_party_standing ? "lost" : "ran"));
		}
		m.battle = battle;
		// Emptied so that the new battle's enemies and notifications are all written, even where
		// they equal the last battle's.
		m.enemy_points.clear();
		m.notifications.clear();
		m.refused_entries = 0;
		if (battle) {
			auto *encounter = dynamic_cast<Encounter_Battle *>(battle);
			line(zin::util::string_format("battle-start %s boss=%d",
				encounter ? encounter->get_encounter().name.c_str() : class_name(*battle).c_str(),
				battle->is_boss_battle() ? 1 : 0));
		}
	}
	if (battle == nullptr) {
		return;
	}
	const std::vector<trestle::Battle_Enemy *> enemies = battle->get_enemies();
	m.battle_enemies_left = !enemies.empty();
	std::vector<std::string> points;
	// The index is part of the line, so when enemy 0 leaves, the one after it moves down and is
	// written again under its new number. A shorter list gets no line of its own.
	for (size_t i = 0; i < enemies.size(); i++) {
		const trestle::Base_Stats *stats = enemies[i]->get_stats();
		points.push_back(zin::util::string_format("enemy %d %s %d", int(i), escape(enemies[i]->get_name()).c_str(),
			stats ? stats->hp : 0));
	}
	for (size_t i = 0; i < points.size(); i++) {
		if (i >= m.enemy_points.size() || m.enemy_points[i] != points[i]) {
			line(points[i]);
		}
	}
	m.enemy_points = points;
	if (auto *ours = dynamic_cast<Battle_Game *>(battle)) {
		std::set<std::string> showing;
		for (const Battle_Game::Notification &n : ours->get_notifications(trestle::Globals::get_ticks())) {
			const std::string seen = zin::util::string_format("%s text=%s",
				n.position == Battle_Game::NOTIFY_ENEMIES ? "enemies" : "party", escape(n.text).c_str());
			// A text put up again while it still shows (a move's name kept on for its turn) is
			// the same notification.
			if (showing.insert(seen).second && m.notifications.count(seen) == 0) {
				line("notification " + seen);
			}
		}
		// Replaced, not added to: a text that has gone and later comes back is written as a new
		// notification.
		m.notifications = std::move(showing);
	}
	// The count is compared, not the presses, so the same wrong sequence entered twice is still
	// noticed. If several entries are refused between two looks, one line covers them.
	if (auto *ours = dynamic_cast<Battle_Game *>(battle); ours && ours->get_refused_entries() != m.refused_entries) {
		m.refused_entries = ours->get_refused_entries();
		std::vector<std::string> presses;
		for (const Combo_Detector::Detected &d : ours->get_refused_presses()) {
			// Button, then press and release time: button 2 held from 1200 to 1260 reads
			// "2@1200-1260".
			presses.push_back(zin::util::string_format("%d@%u-%u", d.button, d.press_time, d.release_time));
		}
		line("entry-refused " + join(presses, ' '));
	}
	m.battle_done = battle->is_done();
	bool standing = false;
	if (Globals::Instance *game = running_game()) {
		for (const trestle::Player_Stats &p : game->players) {
			// One member with points left is enough; without a running game nobody counts as
			// standing.
			standing = standing || p.base.hp > 0;
		}
	}
	m.battle_party_standing = standing;
}

} // namespace

void watch()
{
	if (!on()) {
		return;
	}
	Memory &m = memory();
	// A change of generation drops everything remembered, so the next lines describe the area, the
	// party and the state in full again. The number is stored after the reset, which would
	// otherwise wipe it and force a reset on every tick.
	if (m.generation != generation()) {
		m = Memory{};
		m.generation = generation();
	}
	// The watchers run before the state is built, so a reader finds a tick's events ahead of the
	// state they led to. The battle comes first, which puts its result before the map's changes.
	watch_battle(m);
	watch_area(m);
	watch_game(m);
	if (const std::string note = zin::gfx::get_current_notification(); note != m.corner_note) {
		// An empty note is stored but not written, so the same text shown again later gets a new
		// line.
		m.corner_note = note;
		if (!note.empty()) {
			line("note text=" + escape(note));
		}
	}
	// Built afresh on every tick and compared as a whole, so a moved focus row or a changed value
	// inside it is enough for a new line.
	const std::string state = current_state();
	if (state != m.state) {
		m.state = state;
		line("state " + state);
	}
}

} // namespace bramblet::trace
