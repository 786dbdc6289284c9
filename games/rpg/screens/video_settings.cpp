// The screen-size page (see video_settings.h).
#include "rpg/screens/video_settings.h"

#include "rpg/screens/pause_menu_link.h"
#include "rpg/screens/screen_sizes.h"
#include "rpg/shell/args.h"
#include "rpg/shell/settings.h"

#include "content/font.h"
#include "gfx/gfx.h"
#include "gfx/projection.h"
#include "plinth/plinth.h"
#include "widgets/settings_list.h"
#include "widgets/widget.h"

#include <algorithm>

namespace bramblet {

namespace {

constexpr int text_fullscreen_title = 96;
constexpr int text_window_title = 97;

// The logical size behind every entry: the window scales are asked for against it, and each
// restart passes it along with the chosen real size.
const zin::util::Size<int> logical(240, 135);

} // namespace

Video_Settings_GUI::Video_Settings_GUI(bool fullscreen_list, int settings_top, int settings_selected) :
	fullscreen_list(fullscreen_list),
	settings{settings_top, settings_selected}
{
	auto *root = new Widget(1.0f, 1.0f);
	list = new Widget_Settings_List(visible_rows, "ui/settings_row.tga");
	list->set_centre_x(true);
	list->set_centre_y(true);
	// Pushes the list down by one line of the bold font; without that font there is no extra
	// padding.
	if (zin::gfx::Font *font = bold_font()) {
		list->set_padding_top(font->get_height());
	}
	list->set_parent(root);
	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	set_text();
}

Video_Settings_GUI::~Video_Settings_GUI() = default;

void Video_Settings_GUI::set_text()
{
	// The rows below are built from modes in the same order, so a row number is also an index into
	// modes; update() relies on this.
	modes = fullscreen_list ? fullscreen_sizes(zin::gfx::get_supported_video_modes())
							: window_sizes(zin::gfx::get_max_comfortable_scale(logical));
	std::vector<std::string> rows;
	for (zin::util::Size<int> size : modes) {
		rows.push_back(size_text(size));
	}
	list->set_items(rows);
	set_selected();
}

void Video_Settings_GUI::set_selected()
{
	int row = 0;
	// The current size is looked up only when the display is in this list's kind of mode. A
	// negative answer from row_of_size, for a size not listed, is raised to 0.
	if (fullscreen_list == zin::gfx::is_real_fullscreen()) {
		row = std::max(0, row_of_size(modes, zin::plinth::real_screen_size));
	}
	const List_View view = centred_view(row, int(modes.size()), visible_rows);
	list->set_selected(view.selected);
	list->set_top(view.top);
}

void Video_Settings_GUI::apply(zin::util::Size<int> size)
{
	// A later start of the engine (and the restart now) reads the display from the argument list.
	delete_plinth_args();
	// This call replaces the engine's argument array without freeing the old one, which is why
	// delete_plinth_args() comes first. With keep false, a display choice among the received
	// arguments does not clear the flags passed here.
	set_plinth_args(false, !fullscreen_list, fullscreen_list);
	zin::gfx::restart(logical.w, logical.h, false, size.w, size.h);
	// The two settings are written as opposites, so the saved file never asks for both kinds of
	// mode or for neither.
	fullscreen = fullscreen_list ? 1 : 0;
	windowed = fullscreen_list ? 0 : 1;
	screen_w = size.w;
	screen_h = size.h;
	save_settings();
}

void Video_Settings_GUI::update()
{
	Gems_GUI::update();
	if (is_transitioning_in() || is_transitioning_out()) {
		return;
	}
	const int row = list->pressed();
	// A negative row means that nothing was chosen in this update; the upper check protects the
	// index into modes.
	if (row < 0 || row >= int(modes.size())) {
		return;
	}
	// The scroll position is read first because the restart in apply() ends in found_device(),
	// which rebuilds the list and scrolls it anew; the player's row and scroll are put back
	// afterwards. The size is passed by value for the same reason: modes is reassigned during the
	// call.
	const int top = list->get_top();
	apply(modes[size_t(row)]);
	list->set_selected(row);
	list->set_top(top);
}

void Video_Settings_GUI::found_device()
{
	Gems_GUI::found_device();
	set_text();
}

void Video_Settings_GUI::handle_event(Lattice_Event *event)
{
	// Each size was written when chosen: leaving writes nothing.
	handle_list_input(*this, event, [this] { return_to_options(*this, settings); });
}

void Video_Settings_GUI::draw()
{
	Gems_GUI::draw();
	draw_page_title(translate(fullscreen_list ? text_fullscreen_title : text_window_title));
	Bramblet_GUI::draw();
}

} // namespace bramblet
