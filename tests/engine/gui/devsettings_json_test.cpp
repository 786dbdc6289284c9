// The developer settings editor over the engine's configuration document: a key typed in the
// editor reaches the program variable bound to it, and read-only keys refuse.
#include "gui_fixtures.h"
#include "support/json_text.h"

#include <gtest/gtest.h>

#include "core/json.h"
#include "gui/devsettings.h"

#include <cstring>

namespace {

using namespace zin::gui;

// Drives the settings editor with made-up key and text events over a real JSON document and checks
// that edits arrive in plain local variables. The get_nested calls both return a value and tie the
// key to the address they are given, so a later edit in the editor writes through that address.
// The keys first walk down two levels and then visit the rows in turn. At the end the editor has
// to go before the document whose nodes it shows.
TEST(Dev_Settings_Json, edits_reach_bound_variables)
{
	gui_test::Recording_Seam seam;
	zin::plinth::devsettings_num_rows = 6;
	zin::plinth::devsettings_max_width = 100;
	const char text[] = "{ \"plinth\": { \"misc\": { \"rate\": 60, \"title\": \"Bramblet\" } } }";
	// Released from its smart pointer, since the global holds a raw pointer; the test deletes the
	// document itself at the end.
	auto *json = test_support::json_from_text(text).release();
	zin::plinth::plinth_json = json;
	int rate = 0, locked = 0;
	std::string title;
	auto *root = json->get_root();
	rate = root->get_nested_int("plinth>misc>rate", &rate, 30);
	title = root->get_nested_string("plinth>misc>title", &title, "");
	// The text has no such key, so it joins the tree with the default 9 and becomes the third row,
	// the one that refuses edits.
	locked = root->get_nested_int("plinth>misc>locked", &locked, 9, true, true);

	auto *editor = new DevSettings_GUI();
	zin::plinth::guis.push_back(editor);
	auto key = [&](int code) {
		Lattice_Event ev;
		ev.type = EVENT_KEY_DOWN;
		ev.keyboard.code = code;
		editor->handle_event(&ev);
	};
	auto type = [&](const char *t) {
		Lattice_Event ev;
		ev.type = EVENT_TEXT;
		std::strncpy(ev.text, t, sizeof ev.text - 1);
		editor->handle_event(&ev);
	};
	key(SDLK_RETURN); // plinth
	key(SDLK_RETURN); // misc
	EXPECT_EQ(editor->list->get_rows(), 3);
	key(SDLK_RETURN); // rate
	// Takes the 0 off "60", so that typing 5 gives "65".
	key(SDLK_BACKSPACE);
	type("5");
	key(SDLK_RETURN);
	EXPECT_EQ(rate, 65);
	// Finishing an edit leaves the selection on its row, so one step down reaches the title.
	key(SDLK_DOWN);
	key(SDLK_RETURN); // title
	EXPECT_EQ(editor->list->get_edit_text(), "Bramblet");
	type("!");
	key(SDLK_RETURN);
	EXPECT_EQ(title, "Bramblet!");
	key(SDLK_DOWN);
	key(SDLK_RETURN); // locked
	// Exactly one notice: the two editable rows must not have caused any.
	EXPECT_EQ(seam.notifications, (std::vector<std::string>{"Read only..."}));

	// Closes the editor while the document still exists; only then is the global cleared and the
	// tree deleted.
	gui_test::clear_stack();
	zin::plinth::plinth_json = nullptr;
	delete json;
}

} // namespace
