// The save-slot screen (see save_slot_screen.h).
#include "rpg/screens/save_slot_screen.h"

#include "rpg/screens/choice_dialogs.h"
#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/shell/globals.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/save_checks.h"
#include "rpg/shell/save_files.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "core/error.h"
#include "core/log.h"
#include "plinth/plinth.h"
#include "rpg_framework/save_game.h"
#include "widgets/autosaves_list.h"
#include "widgets/save_slot.h"

#include <cstdio>
#include <exception>
#include <memory>

namespace bramblet {

namespace {

// The exploration mode is the top library's, which the screens do not link: the game's global
// object starts it.
void start_game_exploration(zin::util::JSON::Node *saved_area)
{
	// `new_game` passes null, as there is no saved area; `load` passes the area node found in the
	// save.
	if (Globals *g = game_globals()) {
		g->start_exploration(saved_area);
	}
}

constexpr int text_heading = 59;
constexpr int text_this_slot = 65;
constexpr int text_erase_question = 66;
constexpr int text_pick_autosave = 67;
constexpr int text_no_autosaves = 68;
constexpr int text_difficulty = 70;
constexpr int text_overwrite = 157;
constexpr int text_saved = 158;
constexpr int text_not_saved = 159;
constexpr int text_autosave_help = 369;
constexpr int text_battle_mode = 371;

// Bounds both the listing and the erasing, so the two cover the same file numbers, 0 to 4.
constexpr int autosaves_per_slot = 5;
constexpr int save_menu_button = 6; // "save" in the main pause menu

// A dialog calls back with its result record, and the record's `data` is the screen that was given
// when the dialog was made.
Save_Slot_GUI *screen_of(void *data)
{
	return static_cast<Save_Slot_GUI *>(static_cast<Choice_Result *>(data)->data);
}

// The screen a question's or notice's record carries.
template <typename Record>
Save_Slot_GUI *screen_in(void *data)
{
	return static_cast<Save_Slot_GUI *>(static_cast<Record *>(data)->data);
}

void push(zin::gui::GUI *screen)
{
	zin::plinth::guis.push_back(screen);
}

// `callback` may be null, as for the damaged-save notice, when nothing needs to follow.
void notify(const std::string &text, void (*callback)(void *), Save_Slot_GUI *screen)
{
	push(new Notification_GUI(text, callback, screen, true));
}

// The callbacks of the screen's dialogs; each gets the screen as its datum.

void erase_callback(void *data)
{
	auto *r = static_cast<Yes_No_Result *>(data);
	// A cancelled question counts as "no", and the slot's question comes back with its erase row
	// (2) selected.
	if (r->choice && !r->cancelled) {
		screen_in<Yes_No_Result>(data)->erase();
	}
	else {
		screen_in<Yes_No_Result>(data)->show_sub_menu(2);
	}
}

void load_callback(void *data)
{
	Save_Slot_GUI *screen = screen_of(data);
	// The cases follow the row order built in `show_sub_menu`; a negative choice falls to
	// `default` and leaves the player on the slots.
	switch (static_cast<Choice_Result *>(data)->choice) {
		case 0: screen->load(); break;
		case 1: screen->show_autosaves(); break;
		case 2: push(new Yes_No_GUI(translate(text_erase_question), true, erase_callback, screen, true)); break;
		default: break;
	}
}

void difficulty_callback(void *data)
{
	const int choice = static_cast<Choice_Result *>(data)->choice;
	// A negative choice drops the new game here. Nothing has been changed yet, since the running
	// game is replaced only in `new_game`.
	if (choice >= 0) {
		screen_of(data)->select_difficulty(choice);
	}
}

void battle_mode_callback(void *data)
{
	const int choice = static_cast<Choice_Result *>(data)->choice;
	if (choice >= 0) {
		screen_of(data)->new_game(choice);
	}
}

void autosave_callback(void *data)
{
	const int choice = static_cast<Choice_Result *>(data)->choice;
	if (choice >= 0) {
		screen_of(data)->load_autosave(choice);
	}
	else if (choice == -3) {
		screen_of(data)->show_sub_menu(1);
	}
}

void show_autosaves_sub(void *data)
{
	screen_in<Notification_Result>(data)->show_sub_menu(1);
}

void autosave_help_done(void *data)
{
	screen_in<Notification_Result>(data)->show_sub_menu(0);
}

void save_callback(void *data)
{
	auto *r = static_cast<Yes_No_Result *>(data);
	// A cancel is passed on as "no", so that `answer_overwrite` still runs and puts the slot
	// number back.
	screen_in<Yes_No_Result>(data)->answer_overwrite(r->choice && !r->cancelled);
}

void saved_callback(void *data)
{
	screen_in<Notification_Result>(data)->saved();
}

void save_failed_callback(void *data)
{
	screen_in<Notification_Result>(data)->save_failed();
}

} // namespace

// Stopping at the first gap keeps an entry's index equal to its file number, which `load_autosave`
// relies on. If files 0 and 1 are good, 2 is damaged and 3 is good, two entries come back.
std::vector<Autosave_Entry> list_autosaves(int slot)
{
	std::vector<Autosave_Entry> entries;
	for (int k = 0; k < autosaves_per_slot; k++) {
		bool exists = false, corrupt = false;
		int difficulty = 0;
		Autosave_Entry entry;
		get_save_info(k, exists, corrupt, entry.time, entry.place, difficulty, autosave_prefix(slot));
		if (!exists || corrupt) {
			break;
		}
		entries.push_back(entry);
	}
	return entries;
}

Save_Slot_GUI::Save_Slot_GUI(bool loading, int focused_slot) : loading(loading)
{
	auto *root = new Lattice_Widget(1.0f, 1.0f);
	auto *column = new Lattice_Widget();
	column->set_centre_x(true);
	column->set_centre_y(true);
	column->set_padding_top(10);
	column->set_parent(root);
	for (int i = 0; i < slot_count; i++) {
		slots[i] = new Widget_Save_Slot(i);
		if (i > 0) {
			slots[i]->set_break_line(true);
			slots[i]->set_padding_top(1);
		}
		slots[i]->set_parent(column);
	}
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	// A focus number outside 0 to 2 falls back to the first slot instead of indexing past the
	// array.
	gui->set_focus(slots[focused_slot >= 0 && focused_slot < slot_count ? focused_slot : 0]);
}

Save_Slot_GUI::~Save_Slot_GUI() = default;

void Save_Slot_GUI::set_text()
{
	for (Widget_Save_Slot *slot : slots) {
		slot->set_text();
	}
}

void Save_Slot_GUI::update()
{
	Gems_GUI::update();
	Globals *g = game_globals();
	for (int i = 0; i < slot_count; i++) {
		if (!slots[i]->pressed()) {
			continue;
		}
		// The later steps run from dialog callbacks, after this tick, and find the chosen slot in
		// `selected`.
		selected = i;
		// When saving, the game's slot number changes before the question is answered, so the old
		// one is kept for `save_failed`. When loading, it stays untouched until a game is about to
		// start.
		if (!loading && g != nullptr) {
			old_slot = g->save_slot;
			g->save_slot = i;
		}
		// A damaged save is never taken for an empty slot: it is offered as a save is (loading
		// says it is damaged, its autosaves may be whole) and nothing replaces it unasked.
		if (slots[i]->exists() || slots[i]->is_corrupt()) {
			if (!loading) {
				push(new Yes_No_GUI(translate(text_overwrite), true, save_callback, this, true));
			}
			else if (!list_autosaves(i).empty() && !autosave_help_shown) {
				// The flag is set and the settings are written before the notice opens, so it is
				// not shown again for the next slot. `autosave_help_done` then goes on to the
				// question skipped here.
				autosave_help_shown = true;
				save_settings();
				notify(translate(text_autosave_help), autosave_help_done, this);
			}
			else {
				show_sub_menu(0);
			}
		}
		else if (loading) {
			push(make_centred_question(translate(text_difficulty),
				{translate(text_easy), translate(text_normal), translate(text_hard)}, -2, difficulty_callback, this, 3,
				125, true, 0.571f, nullptr, 0));
		}
		else {
			save_and_tell();
		}
		// One slot a tick: a second press would open a second dialog over the first.
		return;
	}
}

void Save_Slot_GUI::show_sub_menu(int row)
{
	push(make_centred_question(translate(text_this_slot),
		{translate(text_load), translate(text_autosaves), translate(text_erase)}, -2, load_callback, this, 3, 100, true,
		0.571f, nullptr, row));
}

// The difficulty waits in the member while the second question is open; `new_game` reads it from
// there.
void Save_Slot_GUI::select_difficulty(int d)
{
	difficulty = d;
	push(make_centred_question(translate(text_battle_mode), {translate(text_relaxed), translate(text_strict)}, -2,
		battle_mode_callback, this, 2, 100, true, 0.571f, nullptr, 0));
}

void Save_Slot_GUI::new_game(int battle_mode)
{
	Globals *g = game_globals();
	// Checked before the running game is deleted, so a call without a chosen slot loses nothing.
	if (selected < 0 || selected >= slot_count || g == nullptr) {
		return;
	}
	// Row 0 is the relaxed mode, matching the order of the answers in `select_difficulty`.
	easy_combos = battle_mode == 0;
	g->save_slot = selected;
	g->autosave_loaded = false;
	// The old game goes first: a running game binds its milestones to configuration keys that
	// the new one takes over.
	delete g->instance;
	g->instance = nullptr;
	auto *game = new Globals::Instance(nullptr);
	game->difficulty = difficulty;
	// The new game is in place with its difficulty set before exploration is started.
	g->instance = game;
	start_game_exploration(nullptr);
	exit();
}

// The detailed reason goes to the log; the player sees one general text whatever went wrong.
void Save_Slot_GUI::show_damaged(const std::string &why)
{
	zin::util::errormsg("The saved game could not be loaded: %s\n", why.c_str());
	notify(translate(text_damaged), nullptr, this);
}

// A null result covers both a failed guard, which is silent, and a read error, for which the
// notice is already open. Callers just stop on null.
std::unique_ptr<zin::util::JSON> Save_Slot_GUI::read_chosen(int k, const std::string &prefix)
{
	if (selected < 0 || selected >= slot_count || game_globals() == nullptr) {
		return nullptr;
	}
	try {
		return std::unique_ptr<zin::util::JSON>(load_savegame(k, prefix));
	}
	catch (zin::util::Error &e) {
		show_damaged(e.error_message);
		return nullptr;
	}
}

void Save_Slot_GUI::load()
{
	if (auto document = read_chosen(selected, "save")) {
		// Reached only when the file could be read, so an unreadable save leaves the slot number
		// and the autosave mark alone.
		game_globals()->save_slot = selected;
		game_globals()->autosave_loaded = false;
		// `release` gives up ownership because the overload taking a pointer wraps it in its own
		// `unique_ptr`; keeping it here too would delete the document twice.
		load(document.release());
	}
}

void Save_Slot_GUI::load_autosave(int k)
{
	if (auto document = read_chosen(k, autosave_prefix(selected))) {
		game_globals()->save_slot = selected;
		game_globals()->autosave_loaded = true;
		load(document.release());
	}
}

void Save_Slot_GUI::load(zin::util::JSON *given)
{
	// Owning the document from the first line frees it on every return, and keeps it alive while
	// the game and its area are read from it.
	std::unique_ptr<zin::util::JSON> document(given);
	Globals *g = game_globals();
	zin::util::JSON::Node *root = document != nullptr ? document->get_root() : nullptr;
	if (g == nullptr || root == nullptr) {
		return;
	}
	// Checked before the old game is deleted, so a save refused here leaves a running game
	// untouched.
	if (const std::string missing = missing_from_save(root); !missing.empty()) {
		show_damaged("the save has no " + missing);
		return;
	}
	// The old game goes first: a running game binds configuration keys that the new one takes
	// over.
	delete g->instance;
	g->instance = nullptr;
	try {
		// The new game belongs to this local pointer until every check has passed, so an exception
		// before that deletes it and `g->instance` stays null.
		auto game = std::make_unique<Globals::Instance>(root);
		check_loaded_party(game->players);
		zin::util::JSON::Node *saved_in = trestle::load_saved_areas(root, *game);
		if (saved_in == nullptr) {
			throw zin::util::LoadError("The save names no area.");
		}
		// A lead the area has no figure for could never be shown or walked: the save is refused. A
		// follower without one still fights and is only missing from the map, as games made by
		// hand have long been read.
		zin::util::JSON::Node *figures = saved_in->find("entities");
		// Player 0 is the lead. Without an `entities` node no member has a figure, so the save is
		// refused at the first one.
		for (size_t i = 0; i < game->players.size(); i++) {
			const std::string &name = game->players[i].base.get_name();
			if (figures != nullptr && figures->child(name) != nullptr) {
				continue;
			}
			if (i == 0) {
				throw zin::util::LoadError(name + " has no figure in " + saved_in->key);
			}
			zin::util::infomsg("The save's %s has no figure in %s; not shown on the map\n", name.c_str(),
				saved_in->key.c_str());
		}
		g->instance = game.release();
		start_game_exploration(saved_in);
	}
	catch (zin::util::Error &e) {
		// If a check threw, this pointer is still null and deleting it does nothing. If starting
		// exploration threw, it holds the new game, which is removed again.
		delete g->instance;
		g->instance = nullptr;
		show_damaged(e.error_message);
		// Returns without `exit()`, so the slots are still there under the notice.
		return;
	}
	exit();
}

void Save_Slot_GUI::show_autosaves()
{
	// The rows follow this list, so the row chosen is the `k` that `autosave_callback` gives to
	// `load_autosave`.
	const std::vector<Autosave_Entry> autosaves = list_autosaves(selected);
	if (autosaves.empty()) {
		notify(translate(text_no_autosaves), show_autosaves_sub, this);
		return;
	}
	std::vector<std::string> times, places;
	for (const Autosave_Entry &entry : autosaves) {
		times.push_back(entry.time);
		places.push_back(entry.place);
	}
	auto *list = new Widget_Autosaves_List(1.0f, 1.0f);
	list->set_items_extra(times, places);
	const float width_fraction = 0.75f;
	// On a screen 320 wide the caption gets 320 * 0.75 - 10 = 230 pixels.
	const int caption_width = int(float(zin::plinth::screen_size.w) * width_fraction) - 10;
	push(make_centred_question(translate(text_pick_autosave), times, -3, autosave_callback, this, int(times.size()),
		caption_width, false, width_fraction, list, 0));
}

void Save_Slot_GUI::erase()
{
	if (selected < 0 || selected >= slot_count) {
		return;
	}
	// A file that is not there is nothing to erase.
	std::remove(save_filename(selected, "save").c_str());
	// All five numbers are tried, not just the listed ones, because files behind a gap do not
	// appear in `list_autosaves`.
	for (int k = 0; k < autosaves_per_slot; k++) {
		std::remove(save_filename(k, autosave_prefix(selected)).c_str());
	}
	// Rereads the summaries, so the slot no longer shows the save just removed.
	set_text();
}

void Save_Slot_GUI::save_and_tell()
{
	Globals *g = game_globals();
	if (save()) {
		if (g != nullptr) {
			// Cleared only after a successful save; a failed one leaves the mark as it was.
			g->autosave_loaded = false;
		}
		// The slot shows the new save before the notice covers the screen.
		set_text();
		notify(translate(text_saved), saved_callback, this);
	}
	else {
		notify(translate(text_not_saved), save_failed_callback, this);
	}
}

void Save_Slot_GUI::answer_overwrite(bool save_over)
{
	if (save_over) {
		save_and_tell();
	}
	else {
		// A refusal takes the same way back as a failed save, but without a notice.
		save_failed();
	}
}

// Runs once the notice is dismissed, so the player has read it before the pause menu replaces this
// screen.
void Save_Slot_GUI::saved()
{
	show_main_menu(save_menu_button);
	exit();
}

void Save_Slot_GUI::save_failed()
{
	// Autosaves keep going to the slot of the running game.
	if (Globals *g = game_globals()) {
		g->save_slot = old_slot;
	}
}

void Save_Slot_GUI::handle_event(Lattice_Event *event)
{
	// Input during a transition is dropped, so a second press cannot leave the screen twice.
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	Bramblet_GUI::handle_event(event);
	if (game_is_running()) {
		// The menu binding is tested first, so an event matching both bindings closes the pause
		// menu rather than returning to it.
		if (is_menu_binding(event)) {
			close_pause_menu();
			exit();
		}
		else if (is_back_binding(event)) {
			show_main_menu(save_menu_button);
			exit();
		}
	}
	else if (is_back_binding(event)) {
		if (trestle::globals != nullptr) {
			trestle::globals->add_title_gui();
		}
		set_transition(true);
		play_button_sound();
		exit();
	}
}

// The heading is drawn between the two base calls, so it lies over what `Gems_GUI` draws and under
// what `Bramblet_GUI` draws.
void Save_Slot_GUI::draw()
{
	Gems_GUI::draw();
	if (zin::gfx::Font *font = bold_font()) {
		const std::string heading = translate(text_heading);
		// Half the heading's measured width is taken off the screen's middle, which centres it in
		// any language.
		const int x = zin::plinth::screen_size.w / 2 - font->get_text_width(heading, true, true) / 2;
		// Light letters in a dark outline: the thin bold glyphs read as hollow the other way round.
		font->enable_shadow(zin::plinth::palette[23], zin::gfx::Font::FULL_SHADOW);
		font->draw(zin::plinth::palette[30], heading, {float(x), 5.0f}, true, false, true, false);
		// The shadow is a setting of the font object, so it is switched off before anything else
		// is drawn with it.
		font->disable_shadow();
	}
	Bramblet_GUI::draw();
}

} // namespace bramblet
