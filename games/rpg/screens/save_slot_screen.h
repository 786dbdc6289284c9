// `Save_Slot_GUI`, the three save slots on the framed background, used two ways.
// Loading (from the title): a slot with a save offers load, its autosaves and erase (the first
// time a slot with autosaves is chosen, a notice explains them); an empty slot starts a new game
// after asking the difficulty and how battles play. The back binding returns to the title.
// Saving (from the pause menu): the running game is written into the chosen slot, asking first
// when that would replace a save. The back binding returns to the pause menu, the menu binding
// closes it.
// A game that starts (new, loaded or from an autosave) is handed to the exploration mode and the
// screen closes. A save that can't be read shows a notice and leaves the screen as it was.
#pragma once

#include "rpg/screens/gems.h"
#include "rpg/shell/game_queries.h"

#include "core/json.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class Widget_Save_Slot;

namespace bramblet {

// The play time and place of each autosave of `slot`, newest first, up to the first one that is
// missing or damaged.
struct Autosave_Entry {
	std::string time;
	std::string place;
};
std::vector<Autosave_Entry> list_autosaves(int slot);

// A settings screen too: while the slots are open no autosave is taken and the options are not
// offered.
class Save_Slot_GUI : public Gems_GUI, public Settings_Screen {
public:
	static constexpr int slot_count = 3;

	// `loading` picks the use; `focused_slot` (0 to 2) has the focus first.
	Save_Slot_GUI(bool loading, int focused_slot);
	~Save_Slot_GUI() override;

	void handle_event(Lattice_Event *event) override;
	void update() override;
	void draw() override;

	// The slot's question (load, autosaves, erase) with `row` selected.
	void show_sub_menu(int row);
	// Keeps the difficulty (0 easy, 1 normal, 2 hard) and asks how battles play.
	void select_difficulty(int difficulty);
	// A new game in the chosen slot: battle mode row 0 turns easy combos on, row 1 off.
	void new_game(int battle_mode);
	// Starts the chosen slot's save.
	void load();
	// Starts the game of `document` (taken over and deleted).
	void load(zin::util::JSON *document);
	// Starts autosave `k` (0 the newest) of the chosen slot.
	void load_autosave(int k);
	// The list of the chosen slot's autosaves, or a notice that it has none.
	void show_autosaves();
	// Deletes the chosen slot's save and its five autosaves.
	void erase();
	// Reads the three slots' summaries again.
	void set_text();
	int get_selected_number() const { return selected; }
	// What the two notices after saving do: back to the pause menu; or the slot in use as it was.
	void saved();
	void save_failed();
	// Saves the running game into the chosen slot and shows how it went.
	void save_and_tell();
	// The answer of the overwrite question: "yes" saves; "no" or a cancel keeps the slot in use.
	void answer_overwrite(bool save_over);

	Widget_Save_Slot *get_slot(int i) const { return slots[i]; }
	bool is_loading() const { return loading; }
	int get_difficulty() const { return difficulty; }

private:
	// The notice for a save that can't be read; the screen stays as it was.
	void show_damaged(const std::string &why);
	// File `k` of `prefix` (save_files.h) when a slot is chosen; null, after the notice, when it
	// can't be read.
	std::unique_ptr<zin::util::JSON> read_chosen(int k, const std::string &prefix);

	std::array<Widget_Save_Slot *, slot_count> slots{};
	int selected = -1;
	int difficulty = 0;
	bool loading;
	int old_slot = -1;
};

} // namespace bramblet
