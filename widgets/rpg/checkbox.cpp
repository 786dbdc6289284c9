// Bramblet's check box.
#include "widgets/rpg/checkbox.h"

#include "content/font.h"
#include "core/interpolator.h"
#include "plinth/plinth.h"
#include "gfx/primitives.h"
#include "lattice/lattice_event.h"
#include "widgets/colours.h"
#include "widgets/widget_config.h"

// The 11 pixels hold a gap of 5, the box of 5 and one spare: a caption 40 wide gives a width of 51
// with the box from 45 to 50. `draw` places the box by the same numbers, so change both together.
Widget_Checkbox::Widget_Checkbox(const std::string &text, bool checked)
	: Widget(widgets::text_width(text) + 11, widgets::font_height() < 6 ? 5 : widgets::font_height()),
	  caption(text),
	  ticked(checked),
	  highlight(std::make_unique<zin::math::I_Sin>())
{
	accepts_focus = true;
}

// Defined here because the header only forward-declares `I_Sin`, and the `unique_ptr` needs the
// complete type to delete it.
Widget_Checkbox::~Widget_Checkbox() = default;

bool Widget_Checkbox::inside(const Lattice_Event *e) const
{
	const int w = get_width(), h = get_height();
	return e->mouse.x >= x && e->mouse.x < x + w && e->mouse.y >= y && e->mouse.y < y + h;
}

void Widget_Checkbox::toggle()
{
	ticked = !ticked;
	widgets::play_button_sound();
}

void Widget_Checkbox::handle_event(Lattice_Event *e)
{
	switch (e->type) {
		case EVENT_MOUSE_DOWN:
		case EVENT_MOUSE_AXIS:
			// Presses and moves share this line, so `pressing` tells whether the latest of them
			// was inside; sliding off before the release cancels the click.
			if (!e->mouse.is_repeat) {
				pressing = inside(e);
			}
			return;
		case EVENT_MOUSE_UP:
			if (!e->mouse.is_repeat && inside(e) && pressing) {
				pressing = false;
				toggle();
			}
			return;
		default:
			break;
	}
	// Mouse events have returned by now, so a click works without focus while the action input
	// needs it.
	if (!is_focussed()) {
		return;
	}
	if (widgets::is_action_up(e)) {
		toggle();
	}
}

void Widget_Checkbox::draw()
{
	using zin::plinth::palette;
	zin::gfx::Font *font = widgets::font();
	const int w = get_width(), h = get_height();
	const int fh = widgets::font_height();
	if (font != nullptr) {
		font->enable_shadow(palette[19], zin::gfx::Font::FULL_SHADOW);
		font->draw(zin::plinth::white, caption, {float(x + 1), float(y + h / 2 - fh / 2)}, true, false, true, false);
		font->disable_shadow();
	}
	// Centres the 5-pixel box on the height: a height of 9 puts its top 2 pixels down.
	const zin::util::Point<float> box(float(x + 5 + widgets::text_width(caption)), float(y) + h * 0.5f - 2.5f);
	SDL_Color mark = palette[28];
	if (is_focussed()) {
		// The glow is taken once and used for both the frame and the tick, so the two pulse in
		// step.
		mark = widgets::highlight_glow(*highlight, palette[28]);
		zin::gfx::draw_filled_rectangle(palette[38], box, {5.0f, 5.0f});
		zin::gfx::draw_rectangle(mark, {float(x - 2), float(y - 2)}, {float(w + 4), float(h + 4)}, 1.0f);
	}
	else {
		zin::gfx::draw_filled_rectangle(zin::plinth::black, box, {5.0f, 5.0f});
	}
	if (ticked) {
		// The tick leaves a one-pixel rim of the box visible on each side.
		zin::gfx::draw_filled_rectangle(mark, {box.x + 1.0f, box.y + 1.0f}, {3.0f, 3.0f});
	}
}
