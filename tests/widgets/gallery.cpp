// The widget gallery's screen and resources.
#include "gallery.h"
#include "solid_colour_shader.h"

#include "content/sprite.h"
#include "plinth/plinth.h"
#include "gfx/gfx.h"
#include "gfx/image.h"
#include "gfx/shader.h"
#include "lattice/lattice.h"
#include "widgets/autosaves_list.h"
#include "widgets/image_button.h"
#include "widgets/image_widget.h"
#include "widgets/label.h"
#include "widgets/list.h"
#include "widgets/quantity_list.h"
#include "widgets/rpg/checkbox.h"
#include "widgets/save_slot.h"
#include "widgets/settings_list.h"
#include "widgets/slider.h"
#include "widgets/text_button.h"
#include "widgets/window.h"

#include <algorithm>
#include <functional>

namespace gallery {

namespace {

std::unique_ptr<zin::gfx::Image> load(const std::string &name)
{
	return std::make_unique<zin::gfx::Image>(name);
}

// Where the flat tree's widgets were put: the gallery lays each out below what it placed before.
struct Placer {
	Lattice_Widget *parent;
	// The bottom edge of the widget placed last, not of the lowest one so far.
	int last_bottom = 0;

	template <typename W>
	W *operator()(W *widget, int x, int y)
	{
		widget->set_relative_position(x, y);
		widget->set_parent(parent);
		// Takes the height as it is now; a widget resized later does not change it.
		last_bottom = y + widget->get_height();
		return widget;
	}
};

} // namespace

// Writes into the engine's shared palette and leaves the other entries alone. The `Gallery_GUI`
// constructor reads entries such as 34 and 19 for its labels, so this has to run before the screen
// is built.
void set_palette()
{
	using zin::plinth::palette;
	palette[8] = {232, 152, 40, 255};
	palette[10] = {168, 96, 24, 255};
	palette[13] = {224, 64, 64, 255};
	palette[15] = {144, 32, 40, 255};
	palette[18] = {16, 20, 48, 255};
	palette[19] = {8, 8, 24, 255};
	palette[22] = {24, 28, 64, 255};
	palette[27] = {48, 144, 88, 255};
	palette[28] = {96, 216, 136, 255};
	palette[30] = {96, 160, 240, 255};
	palette[31] = {120, 232, 120, 255};
	palette[34] = {255, 236, 196, 255};
	palette[36] = {120, 112, 104, 255};
	palette[38] = {72, 56, 120, 255};
}

Gallery_Resources::Gallery_Resources()
	: window(load("ui/gui_window.tga")),
	  tip_window(load("ui/tip_window.tga")),
	  tip_triangle(load("ui/tip_tri.tga")),
	  up_arrow(load("ui/up_arrow.tga")),
	  down_arrow(load("ui/down_arrow.tga")),
	  map(load("gallery/map.tga")),
	  overlay(load("gallery/map_overlay.tga")),
	  cursor(std::make_unique<zin::gfx::Sprite>("cursor")),
	  solid_colour(widget_test::make_solid_colour_shader())
{
}

// Defined here, where the included headers make the image, sprite and shader types complete;
// `unique_ptr` needs that to delete them.
Gallery_Resources::~Gallery_Resources() = default;

// The configuration gets plain pointers to images, cursor and shader that stay owned here, so
// these resources must outlive its use by the widgets.
widgets::Config Gallery_Resources::config(std::function<uint32_t()> ticks,
	std::function<void(const std::string &)> show_message)
{
	widgets::Config config;
	config.ticks = std::move(ticks);
	config.cursor = cursor.get();
	config.window_image = window.get();
	config.up_arrow = up_arrow.get();
	config.down_arrow = down_arrow.get();
	config.tip_window = tip_window.get();
	config.tip_triangle = tip_triangle.get();
	config.solid_colour_shader = solid_colour.get();
	config.show_message = std::move(show_message);
	// Slot 1 is a filled save and any other number an empty one, so the gallery's two slots show
	// both looks.
	config.save_summary = [](int slot) {
		widgets::Save_Summary summary;
		if (slot == 1) {
			summary.exists = true;
			summary.time_text = "12:34:56";
			summary.place_text = "Mossy Hollow";
			summary.difficulty = 2;
		}
		else {
			summary.time_text = "Empty";
		}
		return summary;
	};
	config.party_magic = [] {
		widgets::Party_Magic party;
		party.magic_points = {3, 6};
		party.active = 1;
		return party;
	};
	return config;
}

// Builds a flat tree under `root`, the left column first and then the right. Many positions come
// from `place.last_bottom`, so the order of the `place` calls is part of the layout: moving one
// shifts what follows.
Gallery_GUI::Gallery_GUI(Gallery_Resources &resources)
{
	using zin::plinth::palette;
	const int fh = widgets::font_height();
	const int row_h = fh + 2;

	root = new Widget(screen_w, screen_h);
	root->set_background_colour({20, 18, 36, 255});
	Placer place{root};
	// The height of 10 is a placeholder until the widgets on the panel have been placed.
	panel = place(new Widget_Window(222, 10), 4, 4);

	title = place(new Widget_Label("Widget gallery", -1), 12, 10);
	title->set_text_colour(zin::plinth::white);
	title->set_shadow_colour(palette[19]);
	title->set_shadow_type(zin::gfx::Font::FULL_SHADOW);
	blurb = place(new Widget_Label("Every widget of the set, for keys, mouse, wheel and controller.", 190), 12,
		12 + fh + 4);
	blurb->set_text_colour(palette[34]);
	blurb->set_shadow_colour(palette[19]);

	// The blurb wraps at 190 pixels, so its height depends on the font; the buttons start below
	// its real bottom edge.
	const int buttons_y = place.last_bottom + 10;
	start = place(new Widget_Text_Button("Start"), 24, buttons_y);
	options = place(new Widget_Text_Button("Options"), 80, buttons_y);
	locked = place(new Widget_Text_Button("Locked"), 146, buttons_y);
	locked->set_enabled(false);

	const int row2_y = buttons_y + fh + 10;
	// Each gem widget gets an image of its own, although both load the same file, so no two
	// widgets hold the same pointer.
	zin::gfx::Image *gem_image = new zin::gfx::Image("gallery/gem.tga");
	gem_button = place(new Widget_Image_Button(gem_image, true), 16, row2_y);
	gem = place(new Widget_Image(new zin::gfx::Image("gallery/gem.tga"), true), 44, row2_y + 2);
	gem->set_shadow_colour(palette[19]);
	gem->set_shadow_type(zin::gfx::Font::FULL_SHADOW);
	rumble = place(new Widget_Checkbox("Rumble", true), 70, row2_y + 4);
	volume = place(new Widget_Vertical_Slider(60, 11, 7), 208, buttons_y);
	// Up and down lead back to the slider itself, so these directions do not carry the focus to a
	// neighbour. The horizontal slider does the same with left and right.
	volume->set_up_widget(volume);
	volume->set_down_widget(volume);

	slider = place(new Widget_Slider(100, 5, 2), 20, row2_y + 26);
	slider->set_left_widget(slider);
	slider->set_right_widget(slider);
	slider->set_action_button(start);

	slot1 = place(new Widget_Save_Slot(1), 24, place.last_bottom + 10);
	slot2 = place(new Widget_Save_Slot(2), 24, place.last_bottom + 3);
	// The panel starts at y = 4, which is taken off again to leave 6 pixels under the second slot.
	// With a slot bottom of 200 the height is 202 and the panel ends at 206.
	panel->set_height(place.last_bottom + 6 - 4);

	// Kept in a variable because the two lists stand side by side, and placing the first moves
	// `last_bottom`. It still counts from the second slot, so it leaves 10 pixels under the panel.
	const int below_panel = place.last_bottom + 16;
	settings = place(new Widget_Settings_List(2, "ui/settings_row.tga"), 8, below_panel);
	settings->set_items({"Music", "Sound"});
	autosaves = place(new Widget_Autosaves_List(98, 2 * row_h), 126, below_panel);
	autosaves->set_row_h(row_h);
	autosaves->set_items_extra({"1", "2"}, {"Today", "Monday"});
	// Leaves room for two text lines and 2 pixels above the bottom of the screen: with a font
	// height of 8, it starts 20 pixels up.
	status = place(new Widget_Label("", 220), 8, screen_h - 2 * (fh + 1) - 2);
	status->set_text_colour(palette[34]);

	const int right = 236, list_w = 200;
	// Placing this at y = 8 restarts `last_bottom` at the top for the right column. Nine rows in a
	// height of six make the list scroll.
	party = place(new Widget_List(list_w, 6 * row_h), right, 8);
	party->set_row_h(row_h);
	party->set_items({"-----Party", "Rowan", "Ivy", "Moss", "Thistle-Bramble, Warden of the Long Hollow Road", "Fen", "Wren",
		"Ash", "Sorrel"});
	// Row 0 is a heading, marked by its leading dashes, so the selection starts on the row after
	// it.
	party->set_selected(1);
	party->set_highlight(2, true);
	party->set_disabled(3, true);
	// One entry per row, in row order: "new" stands at index 5 and belongs to "Fen". Adding a row
	// above means adding an entry here too.
	party->set_tips({"", "", "", "", "", "new", "", "", ""});
	party->set_odd_row_colour({16, 16, 24, 24});
	party->set_text_shadow_colour(palette[19]);

	items = place(new Widget_Quantity_List(list_w, 3 * row_h), right, place.last_bottom + 8);
	items->set_row_h(row_h);
	// Three lists read side by side: quantity, name and tip of the same row share an index.
	items->set_items_extra({3, 12, -1, 1}, {"Apple", "Nut", "Lantern", "Old key"},
		{"A red apple.", "A hard nut.", "Lights the caves.", "It fits no door you know."});
	items->set_disabled(3, true);
	items->set_text_shadow_colour(palette[19]);

	combos = place(new Widget_Combo_List(list_w, 3 * row_h), right, place.last_bottom + 8);
	combos->set_row_h(row_h);
	combos->set_items_extra({2, 5, 9}, {"Jab", "Kick", "Spin"}, {"Quick.", "Strong.", "Hits all."});
	combos->set_text_shadow_colour(palette[19]);

	controls = place(new Widget_Controls_List(3), right, place.last_bottom + 8);
	controls->set_items_extra({"-----Keys", "Action", "Back", "Menu"}, {"", "Return", "Escape", "M"});

	mini_map = place(new Widget_Map(), right + 200, place.last_bottom + 6);
	// The map pictures stay owned by `resources`, which must therefore outlive this screen.
	mini_map->set_images(resources.map.get(), resources.overlay.get());

	// `update` and `name_of` work from these two tables. A button or list left out of them would
	// still be drawn, but its presses would not be logged and its name would be "?".
	buttons = {{start, "Start"}, {options, "Options"}, {locked, "Locked"}, {gem_button, "Gem"}, {slot1, "Slot 1"},
		{slot2, "Slot 2"}};
	lists = {{party, "Party"}, {items, "Items"}, {combos, "Combos"}, {controls, "Controls"}, {settings, "Settings"},
		{autosaves, "Autosaves"}};

	// Made last, when the whole tree hangs from `root`. `handle_event` checks `gui` for null
	// before using it.
	gui = new Lattice(root, screen_w, screen_h);
	set_transition(false);
}

// Before a focus event is passed on, sets where up and down lead from the focused list: to the
// list itself while there are rows that way, and to no fixed widget at either end, so that the
// focus can leave it.
void Gallery_GUI::handle_event(Lattice_Event *event)
{
	if (event->type == EVENT_FOCUS && gui != nullptr) {
		for (auto &[list, name] : lists) {
			if (gui->get_focus() != list) {
				continue;
			}
			int first = 0;
			// Skips the headings at the top, as they are not rows to stop at; the bound keeps
			// `first` on an existing row even if all of them are headings. `rfind` from position 0
			// matches only at the start of the text.
			while (first < list->get_size() - 1 && list->get_item(first).rfind("-----", 0) == 0) {
				first++;
			}
			const int selected = list->get_selected();
			// In the party list `first` is 1 and the last row is 8: up is freed on row 1, down on
			// row 8, and both stay in the list between them.
			list->set_up_widget(selected > first ? list : nullptr);
			list->set_down_widget(selected < list->get_size() - 1 ? list : nullptr);
		}
	}
	// Comes after the links are set, because the base class handles the event itself.
	zin::gui::GUI::handle_event(event);
}

// Asks each button and list once per call and logs what was pressed. Asking a button uses up its
// press, so other code that polled the same one would take entries from the log.
void Gallery_GUI::update()
{
	for (auto &[button, name] : buttons) {
		if (button->pressed()) {
			log.push_back(name);
		}
	}
	for (auto &[list, name] : lists) {
		const int row = list->pressed();
		// Row 0 is a valid press; a negative number means none.
		if (row >= 0) {
			log.push_back(name + " " + list->get_item(row));
		}
	}
	if (!log.empty()) {
		// The log only grows here, so the last press stays on show, for example "Last: Items Nut".
		status->set_text("Last: " + log.back());
	}
}

// Collects the widgets that accept focus in tree order, each parent before its children.
std::vector<Lattice_Widget *> Gallery_GUI::focusable() const
{
	std::vector<Lattice_Widget *> found;
	// A `std::function` rather than a plain lambda, since it has to call itself by name.
	std::function<void(Lattice_Widget *)> walk = [&](Lattice_Widget *w) {
		if (w->get_accepts_focus()) {
			found.push_back(w);
		}
		for (Lattice_Widget *c : w->get_children()) {
			walk(c);
		}
	};
	walk(root);
	return found;
}

// Compares pointers, the two tables first and then the three widgets that are in neither. Anything
// else, such as a label, gives "?".
std::string Gallery_GUI::name_of(const Lattice_Widget *widget) const
{
	for (auto &[button, name] : buttons) {
		if (button == widget) {
			return name;
		}
	}
	for (auto &[list, name] : lists) {
		if (list == widget) {
			return name;
		}
	}
	if (widget == rumble) {
		return "Rumble";
	}
	if (widget == slider) {
		return "Slider";
	}
	if (widget == volume) {
		return "Volume";
	}
	return "?";
}

} // namespace gallery
