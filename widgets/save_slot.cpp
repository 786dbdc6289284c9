// The save slot.
#include "widgets/save_slot.h"

#include "content/font.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "widgets/colours.h"
#include "widgets/widget_config.h"

// Keeps a copy of one slot's summary and draws it as a button row. The button starts as 0 x 0
// because its size comes from the row image, which is loaded before the constructor's body reads
// it. set_text fills the copied fields and draw reads just those, so a changed save shows after
// the next set_text call.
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
	// Without a callback the fields below take a default-made summary's values, so nothing of an
	// earlier one stays.
	if (config.save_summary) {
		summary = config.save_summary(slot);
	}
	slot_exists = summary.exists;
	corrupt = summary.corrupt;
	time_text = summary.time_text;
	place_text = summary.place_text;
	// -1 stands for an unknown difficulty; draw marks 0 and 2, so -1 shows no mark.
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
		// The halves are cut to whole pixels separately: h 21 and fh 8 put the text 10 - 4 = 6
		// pixels below the row's top.
		const float ty = float(p.y + h / 2 - fh / 2);
		font->draw(colour, time_text, {float(p.x + 5 + d), ty + d}, true, false, true, false);
		// The difficulty mark ends the row inside its frame, the place name just before it: drawn
		// right of the row it would stand on the screen's background, a stray stroke.
		const bool marked = slot_exists && (difficulty == 0 || difficulty == 2);
		const bool easy = difficulty == 0;
		const std::string mark = marked ? (easy ? "_" : "+") : "";
		// Laid out from the right: in a row 200 wide at x 0, a mark 6 wide starts at 188 and the
		// place name ends at 186. Without a mark the name ends at 194.
		const int mark_x = p.x + w - 6 - (marked ? widgets::text_width(mark) : 0);
		const int place_end = marked ? mark_x - 2 : mark_x;
		font->draw(colour, place_text, {float(place_end - widgets::text_width(place_text) + d), ty + d}, true, false,
			true, false);
		if (marked) {
			const int raise = easy ? 3 : 0;
			font->draw(easy ? palette[30] : palette[13], mark, {float(mark_x), ty - raise}, true, false, true, false);
		}
		font->disable_shadow();
	}
	if (focussed) {
		const zin::util::Size<int> c = cursor_size();
		// The cursor overlaps the row by one pixel: 16 wide beside a row at x 40, it starts at 25
		// and covers columns 25 to 40.
		draw_cursor({p.x - c.w + 1, p.y + h / 2 - c.h / 2 - 1});
	}
}
