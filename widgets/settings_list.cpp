// The settings and controls lists.
#include "widgets/settings_list.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "widgets/widget_config.h"

#include <cmath>

// Draws option rows as text over a shared row image, and control rows with a second text at the
// right end. The image must be loaded first, since the row height, the list's size and so the
// visible row count derive from it. Both draw_row methods get the text's top and work back from it
// to the image's position, and both end by switching the font's shadow off again.
Widget_Settings_List::Widget_Settings_List(int rows, const std::string &image_path)
	: Widget_List(1, 1), row_image(std::make_unique<zin::gfx::Image>(image_path))
{
	set_row_h(row_image->size.h + 1);
	text_shadow_colour = zin::plinth::palette[18];
	arrow_shadow_colour = zin::plinth::palette[18];
	set_width(row_image->size.w);
	set_height(row_h * rows);
	// The arrows stand a pixel above the first row's box and a pixel below the last one's, rather
	// than on the boxes.
	const widgets::Config &config = widgets::config();
	// A missing arrow counts as 0 pixels high, so the offsets can be set without one.
	const int up_h = config.up_arrow != nullptr ? config.up_arrow->size.h : 0;
	const int down_h = config.down_arrow != nullptr ? config.down_arrow->size.h : 0;
	set_arrow_offsets({0.0f, float(-up_h - 1)}, {0.0f, float(down_h)});
}

Widget_Settings_List::~Widget_Settings_List() = default;

int Widget_Settings_List::visible_rows()
{
	// The constructor makes h an exact multiple of row_h: 5 rows of a 20-pixel image give 105 / 21
	// = 5. row_h is the image height plus one, which keeps the divisor above zero.
	return h / row_h;
}

void Widget_Settings_List::set_items(std::vector<std::string> new_items)
{
	Widget_List::set_items(std::move(new_items));
	if (show_scrollbar) {
		set_width(w + scrollbar_width + 2);
	}
}

// Undoes the centring of the text in its row: with row_h 21 and a font 9 high, the image starts 10
// - 4 = 6 pixels above ty.
zin::util::Point<float> Widget_Settings_List::row_image_position(int ty) const
{
	return {float(x), float(ty - (row_h / 2 - widgets::font_height() / 2))};
}

void Widget_Settings_List::draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int ty, std::string)
{
	zin::gfx::Font *font = widgets::font();
	// Must come before items[row] is read, as the row number may lie past the last item.
	if (!row_exists(row)) {
		return;
	}
	row_image->draw(row_image_position(ty), 0);
	if (font == nullptr) {
		return;
	}
	const SDL_Color colour = row_colour(row, colour1, colour2);
	const int d = press_offset(row);
	font->enable_shadow(shadow, zin::gfx::Font::DROP_SHADOW);
	// The offset is cut toward zero to keep the text on whole pixels while it moves: 2.7 becomes 2
	// and -2.7 becomes -2.
	font->draw(colour, items[row],
		{float(x + 5 + int(std::trunc(text_offset.x)) + d), float(int(std::trunc(text_offset.y)) + ty + d)}, true,
		false, true, false);
	font->disable_shadow();
}

Widget_Controls_List::Widget_Controls_List(int rows) : Widget_Settings_List(rows, "ui/settings_row_wide.tga")
{
	arrow_shadow_colour = zin::plinth::palette[18];
}

// Calls Widget_List::set_items directly, so the list is not widened for a scrollbar as in
// Widget_Settings_List::set_items. Names and bindings are matched by row number.
void Widget_Controls_List::set_items_extra(std::vector<std::string> names, std::vector<std::string> row_bindings)
{
	Widget_List::set_items(std::move(names));
	bindings = std::move(row_bindings);
}

void Widget_Controls_List::draw_row(int row, SDL_Color colour1, SDL_Color colour2, SDL_Color shadow, int ty, std::string)
{
	zin::gfx::Font *font = widgets::font();
	if (!row_exists(row)) {
		return;
	}
	const bool header = is_header(row);
	// A header shows its group's name ("Main:") without the dashes, in the player's language.
	std::string name = header ? header_caption(items[row]) : items[row];
	if (!header) {
		row_image->draw(row_image_position(ty), 0);
	}
	if (font == nullptr) {
		return;
	}
	const widgets::Config &config = widgets::config();
	// Runs after header_caption has taken the dashes off, so headers are looked up by their bare
	// caption and actions by their item text.
	if (config.action_name) {
		name = config.action_name(name);
	}
	if (header) {
		font->enable_shadow(zin::plinth::palette[19], zin::gfx::Font::FULL_SHADOW);
	}
	else {
		font->enable_shadow(shadow, zin::gfx::Font::DROP_SHADOW);
	}
	const SDL_Color colour = row_colour(row, colour1, colour2);
	const int d = press_offset(row);
	const int ox = int(std::trunc(text_offset.x)) + d;
	const float text_y = float(int(std::trunc(text_offset.y)) + ty + d);
	font->draw(colour, name, {float(x + 5 + ox), text_y}, true, false, true, false);
	// There may be fewer bindings than rows; a row past their end gets an empty text.
	const std::string binding = row < int(bindings.size()) ? bindings[row] : std::string();
	// Right-aligned by its measured width: in a list 200 wide, a binding 30 wide starts 165 pixels
	// from x, before the offset ox.
	font->draw(colour, binding, {float(x + get_width() - 5 - widgets::text_width(binding) + ox), text_y}, true, false,
		true, false);
	font->disable_shadow();
}
