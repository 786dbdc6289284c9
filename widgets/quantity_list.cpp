// The quantity and combo lists.
#include "widgets/quantity_list.h"

#include "content/font.h"
#include "lattice/lattice.h"
#include "widgets/widget_config.h"

#include <algorithm>
#include <cmath>

void Widget_Quantity_List::set_items_extra(std::vector<int> row_quantities, std::vector<std::string> names,
	std::vector<std::string> row_descriptions)
{
	Widget_List::set_items(std::move(names));
	quantities = std::move(row_quantities);
	descriptions = std::move(row_descriptions);
	// Starts again from zero so that the column can shrink with new rows. The widest number sets
	// the width to which `draw_row` right-aligns the others.
	quantity_width = 0;
	for (int q : quantities) {
		quantity_width = std::max(quantity_width, widgets::text_width(std::to_string(q)));
	}
}

void Widget_Quantity_List::show_description()
{
	// Cleared before the range check, so a pending long press ends even when the selected row has
	// no description.
	hold_start = 0;
	if (selected < 0 || selected >= int(descriptions.size())) {
		return;
	}
	widgets::play_button_sound();
	const widgets::Config &config = widgets::config();
	if (config.show_message) {
		config.show_message(descriptions[selected]);
	}
}

void Widget_Quantity_List::handle_event(Lattice_Event *e)
{
	const uint32_t now = widgets::ticks();
	switch (e->type) {
		case EVENT_MOUSE_DOWN:
			// Only a fresh press that belongs to this list starts the timer; the position is kept
			// to measure later movement against.
			if (!e->mouse.is_repeat && gui != nullptr && gui->get_event_owner(e) == this && e->mouse.x < x + get_width()) {
				hold_start = now;
				hold_x = int(e->mouse.x);
				hold_y = int(e->mouse.y);
			}
			break;
		case EVENT_MOUSE_AXIS:
			// A drift of (3, 4) is exactly 5 pixels and keeps the hold; (4, 4) is about 5.7 and
			// cancels it.
			if (hold_start != 0 && std::hypot(float(int(e->mouse.x) - hold_x), float(int(e->mouse.y) - hold_y)) > 5.0f) {
				hold_start = 0;
			}
			break;
		case EVENT_MOUSE_UP:
			if (!e->mouse.is_repeat) {
				hold_start = 0;
			}
			break;
		case EVENT_TICK: {
			// A pointer hold comes first; without one, a row held by the action input is timed
			// from `key_press_time`. Every path of this case returns, so ticks are not passed on
			// to `Widget_List`.
			uint32_t start = hold_start;
			if (start == 0) {
				if (held_row < 0) {
					return;
				}
				start = key_press_time;
			}
			if (descriptions.empty() || now - start <= 499) {
				return;
			}
			// Both kinds of hold are cleared first, so one long press shows the description once
			// and not again on the next tick.
			hold_start = 0;
			held_row = -1;
			show_description();
			// The running press ends outside the rows, so it activates nothing.
			Lattice_Event away;
			away.type = EVENT_MOUSE_AXIS;
			away.mouse.x = 1000000.0f;
			away.mouse.y = float(hold_y);
			// Calls the base directly to skip this class's own hold tracking. The motion has to
			// come before the release, so that the press has already left the rows when it ends.
			Widget_List::handle_event(&away);
			away.type = EVENT_MOUSE_UP;
			away.mouse.button = 1;
			Widget_List::handle_event(&away);
			return;
		}
		case EVENT_KEY_DOWN:
		case EVENT_JOY_DOWN:
			// Returning here keeps the action press from the base class, so no row press begins on
			// a disabled row.
			if (widgets::is_action_down(e) && is_focussed() && is_disabled(selected)) {
				show_description();
				return;
			}
			break;
		default:
			break;
	}
	Widget_List::handle_event(e);
}

void Widget_Quantity_List::draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int ty, std::string tip)
{
	zin::gfx::Font *font = widgets::font();
	if (font == nullptr || !row_exists(row)) {
		return;
	}
	const SDL_Color colour = row_colour(row, colour1, colour2);
	const int d = press_offset(row);
	const int x0 = x + 5;
	int nx = x0;
	int avail = get_width() - 10;
	if (!hide_quantities) {
		if (row < int(quantities.size()) && quantities[row] != -1) {
			const std::string q = std::to_string(quantities[row]);
			font->draw(colour, q,
				{float(x0 + quantity_width - widgets::text_width(q) + int(std::trunc(text_offset.x)) + d),
					float(int(std::trunc(text_offset.y)) + ty + d)},
				true, false, true, false);
		}
		// With a list 200 wide and numbers 20 wide, names start at x + 30 and get 140 pixels; with
		// quantities hidden they start at x + 5 and get 190.
		nx = x0 + quantity_width + 5;
		avail = get_width() - 2 * quantity_width - 20;
	}
	if (int(items.size()) > visible_rows()) {
		avail -= scrollbar_width;
	}
	draw_row_text(row, colour, d, nx, avail, ty, shadow, tip);
}

void Widget_Combo_List::update_affordable(const widgets::Party_Magic &party)
{
	if (party.active < 0 || party.active >= int(party.magic_points.size())) {
		return;
	}
	const int magic_points = party.magic_points[party.active];
	for (int i = 0; i < int(quantities.size()); i++) {
		// The comparison is strict: with 4 magic points a cost of 4 stays enabled and 5 is
		// disabled. Passing false also re-enables rows once the points suffice.
		set_disabled(i, quantities[i] > magic_points);
	}
}

void Widget_Combo_List::draw()
{
	const widgets::Config &config = widgets::config();
	if (config.party_magic) {
		// Has to run before the base draws, because `draw` picks each row's colours from the
		// disabled marks.
		update_affordable(config.party_magic());
	}
	Widget_List::draw();
}
