// `Language_GUI`, the list of the game's languages in the options look. Choosing one makes it the
// game's language, writes the settings, loads its texts, says so in the new language and starts
// again from a new title screen, so that every screen is built anew in it. A language whose text
// table the data lacks is not taken. Back returns to the options list. No screen of the game
// opens it: the game's one language setting lives in the settings file.
#pragma once

#include "rpg/screens/settings_screen.h"

namespace bramblet {

class Language_GUI : public Gems_GUI, public Settings_Screen {
public:
	Language_GUI();
	~Language_GUI() override;

	void handle_event(Lattice_Event *event) override;
	// Takes a chosen language.
	void update() override;
	void draw() override;

	// A new title screen takes the list's place.
	void done();

	Widget_Settings_List *get_list() const { return list; }

private:
	Widget_Settings_List *list;
};

// The answer of the notice that the language changed (a `Notification_Result` whose datum is the
// list): a new title screen takes the list's place.
void change_language_callback(void *data);

} // namespace bramblet
