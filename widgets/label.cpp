// The label: measured with the line height one below the font's, drawn with one above.
#include "widgets/label.h"

#include "widgets/widget_config.h"

#include <climits>

SDL_Color Widget_Label::default_text_colour = {0, 0, 0, 255};
SDL_Color Widget_Label::default_shadow_colour = {0, 0, 0, 0};

void Widget_Label::static_start()
{
	default_text_colour = {0, 0, 0, 255};
	default_shadow_colour = {0, 0, 0, 0};
}

Widget_Label::Widget_Label(const std::string &label_text, int width, zin::gfx::Font *label_font)
	: Widget(0, 0),
	  max_width(width < 0 ? INT_MAX : width),
	  text_colour(default_text_colour),
	  shadow_colour(default_shadow_colour),
	  font(label_font)
{
	// Runs last because measuring reads the wrap width, colour and font set above.
	set_text(label_text);
}

zin::gfx::Font *Widget_Label::label_font() const
{
	// Looked up on each use, so a label without its own font draws in whatever the widgets' font
	// is at that moment. Its size still dates from the last `set_text`.
	return font != nullptr ? font : widgets::font();
}

void Widget_Label::start()
{
	// Text, font, wrapping width and size are left as they are.
	shadow_type = zin::gfx::Font::DROP_SHADOW;
	text_colour = default_text_colour;
	shadow_colour = default_shadow_colour;
}

void Widget_Label::set_text(const std::string &new_text)
{
	text = new_text;
	zin::gfx::Font *f = label_font();
	int lines = 0, widest = 0;
	if (f != nullptr) {
		const int line_height = f->get_height() - 1;
		bool full = false;
		// A measuring pass that draws nothing. With a font height of 10, three lines make the
		// label 27 pixels high.
		f->draw_wrapped(text_colour, text, {0.0f, 0.0f}, max_width, line_height, -1, -1, 0, true, full, lines, widest);
		set_height(lines * line_height);
	}
	else {
		// Without a font nothing can be measured, so the label takes up no room, and `draw`
		// returns early as well.
		set_height(0);
	}
	set_width(widest);
}

void Widget_Label::set_max_width(int width)
{
	max_width = width;
	// Setting the same text again redoes the measurement for the new width.
	set_text(text);
}

void Widget_Label::draw()
{
	zin::gfx::Font *f = label_font();
	if (f == nullptr) {
		return;
	}
	if (shadow_type != zin::gfx::Font::NO_SHADOW) {
		// The shadow is a setting of the font, which other widgets may share, so it is switched on
		// just for this text and off again below.
		f->enable_shadow(shadow_colour, shadow_type);
	}
	bool full = false;
	int lines = 0, widest = 0;
	f->draw_wrapped(text_colour, text, {float(x), float(y)}, max_width, f->get_height() + 1, -1, -1, 0, false, full,
		lines, widest);
	if (shadow_type != zin::gfx::Font::NO_SHADOW) {
		f->disable_shadow();
	}
}
