// Bramblet's members of `Widget_Text_Button`: sized to its caption, drawn pulsing with the
// selection cursor while focused.
#include "widgets/text_button.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "widgets/colours.h"
#include "widgets/widget_config.h"

// The base starts at 0 x 0 because the size comes from the caption; `set_size` sets it once `text`
// is filled.
Widget_Text_Button::Widget_Text_Button(const std::string &caption) : Widget_Button(0, 0), text(caption)
{
	disabled_text_colour = zin::plinth::palette[36];
	text_colour = zin::plinth::palette[34];
	disabled_shadow_colour = zin::plinth::transparent;
	normal_shadow_colour = zin::plinth::transparent;
	set_size();
}

Widget_Text_Button::~Widget_Text_Button() = default;

void Widget_Text_Button::set_size()
{
	set_width(widgets::text_width(text));
	set_height(widgets::font_height());
}

void Widget_Text_Button::set_text(const std::string &caption)
{
	text = caption;
	// The size has to follow the caption, since `draw` centres the cursor on the height.
	set_size();
}

void Widget_Text_Button::draw()
{
	zin::gfx::Font *font = widgets::font();
	if (font == nullptr) {
		return;
	}
	const zin::util::Point<int> p = get_position();
	const bool focussed = is_focussed();
	SDL_Color colour = disabled_text_colour;
	SDL_Color shadow = disabled_shadow_colour;
	// A disabled button neither pulses nor takes the normal shadow, yet it still shows the cursor
	// below if it has the focus.
	if (enabled) {
		colour = focussed ? widgets::caption_pulse(text_colour) : text_colour;
		shadow = normal_shadow_colour;
	}
	// The caption moves only while the press is held over the button; the cursor does not move
	// with it.
	const int d = held && hover ? 1 : 0;
	font->enable_shadow(shadow, zin::gfx::Font::DROP_SHADOW);
	font->draw(colour, text, {float(p.x + d), float(p.y + d)}, true, false, true, false);
	font->disable_shadow();
	if (focussed) {
		const zin::util::Size<int> c = cursor_size();
		// Leaves one pixel between cursor and caption: a cursor 10 wide starts 11 pixels to the
		// left.
		draw_cursor({p.x - c.w - 1, p.y + h / 2 - c.h / 2 - 1});
	}
}
