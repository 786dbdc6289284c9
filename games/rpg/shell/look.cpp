// The widgets' look and services (see look.h).
#include "rpg/shell/look.h"

#include "rpg/shell/globals.h"
#include "rpg/shell/save_files.h"

#include "audio/mml.h"
#include "content/ttf.h"
#include "plinth/plinth.h"
#include "core/translation.h"
#include "rpg_framework/battle_entity.h"
#include "rpg_framework/battle_game.h"
#include "rpg_framework/services.h"
#include "widgets/label.h"
#include "widgets/list.h"
#include "widgets/widget_config.h"

namespace bramblet {

// Sets the widget classes' default colours from the engine palette, then fills the record of
// services the widgets call. The record copies images, bindings, sound and font from the game's
// global object and adds small functions for the rest. Those functions capture nothing and look up
// their state when called, so they follow the running game and still answer when the engine has no
// global object or battle.
void set_default_widget_colours()
{
	const SDL_Color *palette = zin::plinth::palette;
	Widget_List::set_default_normal_text_colour1(palette[34]);
	// White and black must be read before the assignments at the end of the function, or the
	// widgets would take palette entries 33 and 39 instead.
	Widget_List::set_default_normal_text_colour2(zin::plinth::white);
	Widget_List::set_default_text_shadow_colour(zin::plinth::transparent);
	Widget_List::set_default_highlight_text_colour1(palette[30]);
	Widget_List::set_default_highlight_text_colour2(palette[31]);
	Widget_List::set_default_disabled_text_colour1(zin::plinth::black);
	Widget_List::set_default_disabled_text_colour2(zin::plinth::black);
	Widget_List::set_default_disabled_text_shadow_colour(zin::plinth::transparent);
	Widget_Label::set_default_text_colour(zin::plinth::white);
	Widget_Label::set_default_shadow_colour(zin::plinth::transparent);
	// The widgets keep the values above; the rest of the game draws with these.
	zin::plinth::white = palette[33];
	zin::plinth::black = palette[39];
}

// Starts from a fresh record, so a field not set here reaches `set_config` with its default, not
// with what an earlier call gave it.
void configure_widgets(Globals &g)
{
	widgets::Config look;
	look.ticks = [] { return trestle::Globals::get_ticks(); };
	look.mouse_position = [] {
		const auto p = trestle::get_mouse_position();
		return zin::util::Point<float>(float(p.x), float(p.y));
	};
	look.key_action = g.key_action;
	look.joy_action = g.joy_action;
	look.button_sound = g.button_sfx;
	look.cursor = g.cursor_sprite;
	look.window_image = g.gui_window;
	look.up_arrow = g.up_arrow;
	look.down_arrow = g.down_arrow;
	look.tip_window = g.tip_window;
	look.tip_triangle = g.tip_triangle;
	look.solid_colour_shader = g.solid_colour_shader;
	look.bold_font = g.bold_font;
	look.show_message = [](const std::string &text) {
		if (trestle::globals) {
			trestle::globals->add_notification_gui(text, nullptr, nullptr);
		}
	};
	look.save_summary = [](int slot) {
		widgets::Save_Summary summary;
		// `get_save_info` writes the difficulty only when it reports a save as existing. Otherwise
		// the summary keeps its own default and this -1 goes unused.
		int difficulty = -1;
		get_save_info(slot, summary.exists, summary.corrupt, summary.time_text, summary.place_text, difficulty, "save");
		if (summary.exists) {
			summary.difficulty = difficulty;
		}
		return summary;
	};
	look.action_name = [](const std::string &english) {
		trestle::Globals *t = trestle::globals;
		if (t == nullptr || t->english_translation == nullptr) {
			return english;
		}
		const int id = t->english_translation->get_id(english);
		// The English text is the key: its id in the English table picks the text in the current
		// language, and a negative id falls back to the English.
		return id < 0 ? english : t->translate(id);
	};
	// The running battle's party and the member whose turn is being chosen: the move list greys the
	// moves that member can't pay. Nothing outside a battle.
	look.party_magic = [] {
		widgets::Party_Magic party;
		// The cast gives null both without a battle and for a battle of another class, and the
		// party then goes back empty.
		auto *battle = trestle::globals ? dynamic_cast<trestle::Battle_Game *>(trestle::globals->battle_game) : nullptr;
		if (battle == nullptr) {
			return party;
		}
		for (trestle::Battle_Player *member : battle->get_players()) {
			party.magic_points.push_back(member->get_stats()->mp);
		}
		party.active = battle->get_active_player();
		return party;
	};
	widgets::set_config(look);
}

} // namespace bramblet
