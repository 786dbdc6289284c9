// The turn entry's corner dialogs (see turn_dialogs.h).
#include "rpg/fight/turn_dialogs.h"

#include "rpg/fight/fight_services.h"
#include "rpg/screens/choice_dialogs.h"
#include "rpg/shell/instance.h"
#include "rpg/shell/milestones.h"
#include "rpg/shell/text_ids.h"

#include "content/font.h"
#include "core/plinth_state.h"
#include "widgets/quantity_list.h"

namespace bramblet {

namespace {

// Builds the battle's corner dialogs from one shared recipe. `make_corner_list` creates and
// colours the dialog, the caller fills in what is particular to it, and `show` sizes it and pushes
// it on the screen stack. The item and easy move lists bring their own list widget from
// `make_row_list`, while the turn menu passes none. The answer callback and its datum go through
// unchanged, and the returned pointer lets the caller close the dialog later.
constexpr int text_easy_tip = 408;

// Until the first move of the playthrough has been aimed, the turn menu and the easy move list
// show their tips.
bool show_tips()
{
	Globals::Instance *game = running_game();
	// Without a running game there is no milestone to ask, so no tips are shown.
	return game != nullptr && !game->is_milestone_complete(milestone_first_target_tip);
}

int font_height()
{
	return zin::plinth::font != nullptr ? zin::plinth::font->get_height() : 8;
}

// With a null `list` the dialog provides its own list; styling goes through `get_list` so that
// both cases get it.
Positioned_Multiple_Choice_GUI *make_corner_list(std::vector<std::string> choices, int escape_choice,
	Dialog_Answer callback, void *data, int width, float width_fraction, Widget_List *list, bool tip)
{
	const zin::util::Size<int> screen = zin::plinth::screen_size;
	const int pad_x = int(screen.w * 0.05);
	const int pad_y = int(screen.h * 0.05);
	auto *dialog = new Positioned_Multiple_Choice_GUI(false, "", std::move(choices), escape_choice, -1, 1, pad_x, 0, 0,
		pad_y, 0.0f, 0.0f, callback, data, 3, width, list == nullptr, width_fraction, list, false, 3, tip);
	dialog->set_transition(false);
	Widget_List *rows = dialog->get_list();
	rows->set_text_shadow_colour(zin::plinth::palette[23]);
	rows->set_row_h(font_height());
	rows->set_arrow_colour(zin::plinth::palette[8]);
	return dialog;
}

// The list widget of the item and easy move lists.
template <class List>
List *make_row_list()
{
	auto *list = new List(1.0f, font_height() * 3);
	list->set_arrow_shadow_colour(SDL_Color{0, 0, 0, 255});
	list->set_arrow_offsets({0.0f, -5.0f}, {0.0f, 0.0f});
	return list;
}

zin::gui::GUI *show(Positioned_Multiple_Choice_GUI *dialog)
{
	dialog->resize(zin::plinth::screen_size);
	zin::plinth::guis.push_back(dialog);
	return dialog;
}

} // namespace

int list_width(int screen_w)
{
	// Takes off both 5 % margins and 16 further pixels: a screen 320 wide gives 320 - 32 - 16 =
	// 272.
	return int(screen_w - screen_w * 0.1 - 6 - 10);
}

zin::gui::GUI *show_turn_menu(Dialog_Answer answer, void *data, int selected, int top)
{
	auto *menu = make_corner_list({game_text(text_battle_moves), game_text(text_battle_items), game_text(text_battle_stats)},
		-1, answer, data, 1, 0.571f, nullptr, show_tips());
	menu->get_list()->set_selected(selected);
	menu->get_list()->set_top(top);
	return show(menu);
}

zin::gui::GUI *show_item_list(Dialog_Answer answer, void *data, const std::vector<std::string> &names,
	const std::vector<int> &quantities)
{
	auto *list = make_row_list<Widget_Quantity_List>();
	auto *dialog =
		make_corner_list(names, -3, answer, data, list_width(zin::plinth::screen_size.w), 0.571f, list, false);
	// The dialog took its own copy of `names`, so they are still whole here. Quantities and names
	// must match row for row.
	list->set_items_extra(quantities, names, {});
	return show(dialog);
}

zin::gui::GUI *show_easy_list(Dialog_Answer answer, void *data, const std::vector<std::string> &labels,
	const std::vector<int> &costs)
{
	auto *list = make_row_list<Widget_Combo_List>();
	if (show_tips()) {
		list->set_tips({game_text(text_easy_tip)});
	}
	auto *dialog =
		make_corner_list(labels, -3, answer, data, list_width(zin::plinth::screen_size.w), 0.75f, list, false);
	list->set_items_extra(costs, labels, {});
	return show(dialog);
}

} // namespace bramblet
