// The save slot.
#include "widgets/save_slot.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "widgets/colours.h"
#include "widgets/widget_config.h"

Widget_Save_Slot::Widget_Save_Slot(int slot_number)
	: Widget_Button(0, 0), slot(slot_number), image(std::make_unique<zin::gfx::Image>("ui/settings_row_wide.tga"))
{
	set_width(image->size.w);
	set_height(image->size.h + 1);
	set_text();
}

Widget_Save_Slot::~Widget_Save_Slot() = default;

void Widget_Save_Slot::set_text()
{
	const widgets::Config &config = widgets::config();
	widgets::Save_Summary summary;
	if (config.save_summary) {
		summary = config.save_summary(slot);
	}
	slot_exists = summary.exists;
	corrupt = summary.corrupt;
	time_text = summary.time_text;
	place_text = summary.place_text;
	difficulty = summary.difficulty.value_or(-1);
}

void Widget_Save_Slot::draw()
{
	using zin::plinth::palette;
	const zin::util::Point<int> p = get_position();
	const int fh = widgets::font_height();
	const int d = held && hover ? 1 : 0;
	image->draw({float(p.x), float(p.y)}, 0);
	zin::gfx::Font *font = widgets::font();
	const bool focussed = is_focussed();
	if (font != nullptr) {
		const SDL_Color colour = focussed ? widgets::caption_pulse(palette[34]) : palette[34];
		font->enable_shadow(palette[18], zin::gfx::Font::DROP_SHADOW);
		const float ty = float(p.y + h / 2 - fh / 2);
		font->draw(colour, time_text, {float(p.x + 5 + d), ty + d}, true, false, true, false);
		font->draw(colour, place_text, {float(p.x + w - widgets::text_width(place_text) - 6 + d), ty + d}, true, false,
			true, false);
		if (slot_exists && (difficulty == 0 || difficulty == 2)) {
			const bool easy = difficulty == 0;
			const int raise = easy ? 3 : 0;
			font->draw(easy ? palette[30] : palette[13], easy ? "_" : "+", {float(p.x + w + 2), ty - raise}, true, false,
				true, false);
		}
		font->disable_shadow();
	}
	if (focussed) {
		const zin::util::Size<int> c = cursor_size();
		draw_cursor({p.x - c.w + 1, p.y + h / 2 - c.h / 2 - 1});
	}
}
