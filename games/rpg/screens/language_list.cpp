// The language list (see language_list.h).
#include "rpg/screens/language_list.h"

#include "rpg/screens/message_dialogs.h"
#include "rpg/screens/pause_menu_link.h"
#include "rpg/shell/language.h"
#include "rpg/shell/settings.h"
#include "rpg/shell/text_ids.h"

#include "core/error.h"
#include "core/log.h"
#include "core/translation.h"
#include "plinth/plinth.h"
#include "rpg_framework/globals.h"
#include "widgets/settings_list.h"

#include <algorithm>

namespace bramblet {

namespace {

// Shows the languages as a list and switches the whole game to the chosen one. A press goes from
// the row's text to the language's English name, then through the check for usable texts, the
// loading of the tables and the saving of the settings. A notice follows, and its answer comes
// back through `change_language_callback` to `done`, which brings up the title screen. A failure
// on the way leaves the language and the settings as they were.
constexpr int text_title = 83;
constexpr int text_changed = 95;

} // namespace

Language_GUI::Language_GUI()
{
	auto *root = new Lattice_Widget(1.0f, 1.0f);
	auto *container = new Lattice_Widget();
	container->set_centre_x(true);
	container->set_centre_y(true);
	container->set_padding_bottom(5);
	container->set_parent(root);

	const std::vector<std::string> rows{translate(text_english), translate(text_french)};
	list = new Widget_Settings_List(std::min(int(rows.size()), 4), "ui/settings_row.tga");
	list->set_items(rows);
	list->set_parent(container);

	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	gui->set_focus(list);
}

Language_GUI::~Language_GUI() = default;

void Language_GUI::done()
{
	// `guis.back()` is the new title screen only if one was added, hence the check; the list exits
	// either way.
	if (trestle::globals->add_title_gui()) {
		zin::plinth::guis.back()->set_transition(true);
	}
	exit();
}

void Language_GUI::update()
{
	Gems_GUI::update();
	const int row = list->pressed();
	if (row < 0) {
		return;
	}
	trestle::Globals &g = *trestle::globals;
	// A row names its language in the current one; its English text is the language's name.
	const int id = g.translation != nullptr ? g.translation->get_id(list->get_item(row)) : -1;
	const std::string name = id >= 0 && g.english_translation != nullptr ? g.english_translation->translate(id) : "";
	if (usable_language(name) != name) {
		zin::util::errormsg("No texts for the language \"%s\"; the language stays %s\n", name.c_str(),
			g.language.c_str());
		return;
	}
	// `load_translation` takes no argument, so the new name is stored first and the old one kept
	// for the catch below.
	const std::string old_language = g.language;
	g.language = name;
	try {
		g.load_translation();
	}
	catch (zin::util::Error &e) {
		// The tables stay as they were, and so does the language.
		zin::util::errormsg("The texts of %s can't be loaded (%s)\n", name.c_str(), e.error_message.c_str());
		g.language = old_language;
		return;
	}
	// Reached only after the tables have loaded, so a language that fails to load is not written
	// to the settings.
	save_settings();
	// `translate` runs after the load, so the notice is in the new language. It holds `this`, so
	// the list must stay alive until the answer arrives.
	zin::plinth::guis.push_back(new Notification_GUI(translate(text_changed), change_language_callback, this, true));
}

void Language_GUI::handle_event(Lattice_Event *event)
{
	handle_list_input(*this, event, [this] {
		zin::plinth::guis.push_back(new Settings_GUI(false));
		exit();
	});
}

void Language_GUI::draw()
{
	// The base fills the whole screen, so the title and the widgets have to come after it.
	Gems_GUI::draw();
	draw_list_title(translate(text_title));
	Bramblet_GUI::draw();
}

void change_language_callback(void *data)
{
	// The datum must have been stored as a `Language_GUI *`: the class has two bases, and a
	// pointer to one of them passed through `void *` could give a wrong address here.
	static_cast<Language_GUI *>(static_cast<Notification_Result *>(data)->data)->done();
}

} // namespace bramblet
