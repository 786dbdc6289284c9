// The choice dialogs (see choice_dialogs.h).
#include "rpg/screens/choice_dialogs.h"

#include "content/font.h"
#include "content/sprite.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "rpg_framework/globals.h"
#include "widgets/label.h"
#include "widgets/list.h"
#include "widgets/widget.h"
#include "widgets/window.h"

#include <algorithm>

namespace bramblet {

namespace {

// Lays out an optional caption over a list of choices and reports the chosen row, or the escape
// value when the player backs out. The constructor measures the texts, builds the window and
// focuses the list; afterwards `update` polls the list and `handle_event` looks for the back
// binding, both ending in `answer`. The positioned variant lets its base build everything and
// works out place and size in `resize`, which must therefore be called after construction, as
// `make_centred_question` does.
constexpr int text_recommended = 396;

// Without a font each text counts as 0 wide, so the caption width and the padding alone set the
// size.
int main_font_width(const std::string &text)
{
	return zin::plinth::font != nullptr ? zin::plinth::font->get_text_width(text, true, true) : 0;
}

int bold_height()
{
	zin::gfx::Font *font = bold_font();
	return font != nullptr ? font->get_height() : 0;
}

// The selection arrow's width: the list leaves that much room on its left for it.
int cursor_width()
{
	// The sprite and its current image may each be missing; then no room is kept for the arrow.
	zin::gfx::Sprite *cursor = trestle::globals != nullptr ? trestle::globals->cursor_sprite : nullptr;
	zin::gfx::Image *image = cursor != nullptr ? cursor->get_current_image() : nullptr;
	return image != nullptr ? image->size.w : 0;
}

std::vector<int> main_font_widths(const std::vector<std::string> &texts)
{
	std::vector<int> widths;
	for (const std::string &text : texts) {
		widths.push_back(main_font_width(text));
	}
	return widths;
}

} // namespace

// The extra pixel is added for every choice, not once: a caption of 60 with choices of 50 and 70
// goes to 61, then 71, and a padding of 5 makes it 81.
int fitted_choice_width(int caption_width, const std::vector<int> &choice_widths, int padding)
{
	int w = caption_width;
	for (int choice : choice_widths) {
		w = std::max(w, choice) + 1;
	}
	return w + 2 * padding;
}

// Rows get 11 extra pixels before the comparison and the caption gets none: a caption of 60 with
// rows of 50 and 70 goes to 61, then 81, and a padding of 5 makes it 91.
int placed_choice_width(int caption_width, const std::vector<int> &row_widths, int padding)
{
	int w = caption_width;
	for (int row : row_widths) {
		w = std::max(w, row + 11);
	}
	return w + 2 * padding;
}

Multiple_Choice_GUI::Multiple_Choice_GUI(bool dim, std::string caption_text, std::vector<std::string> choices,
	int escape, void (*callback)(void *), void *data, int rows, int width, bool fit, Widget_List *given_list,
	bool use_window, int pad, bool first_row_tip)
	: caption(std::move(caption_text)),
	  escape_choice(escape),
	  visible_rows(rows),
	  fit_width(fit),
	  padding(pad),
	  reply(callback, data)
{
	use_shrink_transition(true);
	transition_duration = 200;
	started_transition_timer = false;

	int w = width, h = 0, caption_lines = 0;
	// `w` goes in as the wrapping limit and, for a fitted dialog with a caption, comes back as the
	// width the caption really needs. The call reads `caption`, `visible_rows` and `fit_width`, so
	// they must be initialised by now.
	get_height(w, h, caption_lines);
	if (fit_width) {
		w = fitted_choice_width(w, main_font_widths(choices), padding);
	}

	auto *root = new Widget(1.0f, 1.0f);
	if (dim) {
		root->set_background_colour(dim_colour());
	}
	const int window_w = w + 2 * padding + cursor_width();
	const int window_h = caption.empty() ? h : h + 2 * padding;
	if (use_window) {
		window = new Widget_Window(window_w, window_h);
	}
	else {
		window = new Widget(window_w, window_h);
	}
	window->set_parent(root);
	auto *inner = new Widget(1.0f, 1.0f);
	inner->set_padding(padding);
	inner->set_parent(window);

	if (!caption.empty()) {
		caption_label = new Widget_Label(caption, w - 2 * padding, bold_font());
		caption_label->set_centre_x(true);
		caption_label->set_padding(padding);
		caption_label->set_parent(inner);
	}
	// A list passed in takes the place of the plain one, and whatever size it had is overwritten
	// here. Either way the code below fills it and attaches it to the window.
	if (given_list == nullptr) {
		list = new Widget_List(1.0f, bold_height() * visible_rows);
	}
	else {
		list = given_list;
		list->set_width(1.0f);
		list->set_height(bold_height() * visible_rows + 4);
	}
	list->set_items(choices);
	if (first_row_tip) {
		// Only one tip is handed over, so it belongs to the first row.
		list->set_tips({translate(text_recommended)});
	}
	list->set_padding_left(cursor_width());
	if (!caption.empty()) {
		// The caption does not push the list down: the list starts below it by its padding.
		list->set_padding_top(padding + 2 + bold_height() * caption_lines);
	}
	list->set_parent(inner);

	gui = new Lattice(root, zin::plinth::screen_size.w, zin::plinth::screen_size.h);
	gui->set_focus(list);
}

Multiple_Choice_GUI::~Multiple_Choice_GUI() = default;

void Multiple_Choice_GUI::get_height(int &width, int &height, int &caption_lines)
{
	// Without a caption the width stays as it was passed in, and only the row count decides the
	// height.
	if (caption.empty()) {
		caption_lines = 0;
		height = main_font_height() * visible_rows;
		return;
	}
	const Text_Size size = measure_wrapped(bold_font(), caption, width, bold_height());
	caption_lines = size.lines;
	// A fitted dialog shrinks to its widest wrapped line but does not grow past the limit passed
	// in: with a limit of 150, a widest line of 90 gives 90.
	if (fit_width) {
		width = std::min(width, size.widest);
	}
	// Caption lines count in the bold font and rows in the main font: with heights of 10 and 8,
	// two caption lines and three rows give 20 + 2 + 24 = 46.
	height = bold_height() * caption_lines + 2 + visible_rows * main_font_height();
}

void Multiple_Choice_GUI::set_selected(int row)
{
	list->set_selected(row);
}

void Multiple_Choice_GUI::set_wrap(bool wrap)
{
	list->set_wrap(wrap);
}

// Ignores the new size, so the plain dialog keeps the layout of its construction; the positioned
// variant overrides this.
void Multiple_Choice_GUI::resize(zin::util::Size<int>)
{
}

// `choice` is a row or the escape value itself, so a callback may receive -3, which cannot be
// mistaken for a row.
void Multiple_Choice_GUI::answer(int choice)
{
	Choice_Result result{choice, reply.get_data()};
	reply.give(*this, result);
}

void Multiple_Choice_GUI::handle_event(Lattice_Event *event)
{
	if (!dialog_accepts_input(*this, reply)) {
		return;
	}
	if (is_back_binding(event)) {
		// An escape value of -2 closes the dialog without passing on a choice. A value of -3, or
		// of 0 and up, is sent as the answer, so with 1 on a two-row list back gives the same
		// result as the second row. With other values, such as -1, back gives no answer here.
		if (escape_choice == -2) {
			play_button_sound();
			reply.close(*this);
			return;
		}
		if (escape_choice >= 0 || escape_choice == -3) {
			play_button_sound();
			answer(escape_choice);
		}
	}
	Bramblet_GUI::handle_event(event);
}

void Multiple_Choice_GUI::update()
{
	Bramblet_GUI::update();
	if (!dialog_accepts_input(*this, reply)) {
		return;
	}
	// Negative while no row has been activated, which is why row 0 counts as an answer.
	const int row = list->pressed();
	if (row >= 0) {
		answer(row);
	}
}

Positioned_Multiple_Choice_GUI::Positioned_Multiple_Choice_GUI(bool dim, std::string caption_text,
	std::vector<std::string> choices, int escape, int h_align, int v_align, int pad_left, int pad_right, int pad_top,
	int pad_bottom, float x_fraction, float y_fraction, void (*callback)(void *), void *data, int rows, int width,
	bool fit, float width_fraction, Widget_List *given_list, bool use_window, int pad, bool first_row_tip)
	: Multiple_Choice_GUI(dim, std::move(caption_text), std::move(choices), escape, callback, data, rows, width, fit,
		  given_list, use_window, pad, first_row_tip),
	  h_align(h_align),
	  v_align(v_align),
	  pad_left(pad_left),
	  pad_right(pad_right),
	  pad_top(pad_top),
	  pad_bottom(pad_bottom),
	  x_fraction(x_fraction),
	  y_fraction(y_fraction),
	  width_fraction(width_fraction),
	  width(width)
{
}

Positioned_Multiple_Choice_GUI::~Positioned_Multiple_Choice_GUI() = default;

// Only stores the values; the window moves at the next `resize`.
void Positioned_Multiple_Choice_GUI::set_padding(int left, int right, int top, int bottom)
{
	pad_left = left;
	pad_right = right;
	pad_top = top;
	pad_bottom = bottom;
}

void Positioned_Multiple_Choice_GUI::resize(zin::util::Size<int> size)
{
	// The offset is a share of the screen: a fraction of 0.25 on a width of 320 adds 80 pixels to
	// the padding on the aligned side. A centred axis does not use it.
	const int dx = int(size.w * x_fraction);
	const int dy = int(size.h * y_fraction);
	// Paddings and placement flags go back to their plain values first, because this runs again
	// for each new screen size and must not build on the previous placement.
	window->set_padding_left(pad_left);
	window->set_padding_right(pad_right);
	window->set_padding_top(pad_top);
	window->set_padding_bottom(pad_bottom);
	window->set_float_right(false);
	window->set_centre_x(false);
	window->set_float_bottom(false);
	window->set_centre_y(false);
	// Here -1 means left, 0 centre and any other value right; the vertical test below treats top,
	// centre and bottom the same way.
	if (h_align == -1) {
		window->set_padding_left(pad_left + dx);
	}
	else if (h_align == 0) {
		window->set_centre_x(true);
	}
	else {
		window->set_float_right(true);
		window->set_padding_right(pad_right + dx);
	}
	if (v_align == -1) {
		window->set_padding_top(pad_top + dy);
	}
	else if (v_align == 0) {
		window->set_centre_y(true);
	}
	else {
		window->set_float_bottom(true);
		window->set_padding_bottom(pad_bottom + dy);
	}

	// `get_height` may shrink the width it is given, so it works on a copy: each call measures
	// from the original limit and not from an earlier result.
	int w0 = width, h = 0, caption_lines = 0;
	get_height(w0, h, caption_lines);
	// A dialog that is not fitted takes a share of the screen instead: a fraction of 0.5 on a
	// width of 320 gives 160, whatever the length of its texts.
	const int w = fit_width ? placed_choice_width(w0, main_font_widths(list->get_items()), padding)
							: int(size.w * width_fraction);
	window->set_width(w + cursor_width());
	// A caption needs padding of its own: with a padding of 5, a content height of 46 gives 66,
	// while a list of 24 without a caption gives 34.
	window->set_height((caption.empty() ? 2 : 4) * padding + h);
	list->set_width(w - 2 * padding);
	list->set_height(visible_rows * bold_height() + 4);
	// No label was created for an empty caption.
	if (caption_label != nullptr) {
		caption_label->set_max_width(w - 2 * padding);
	}
	gui->resize(size.w, size.h);
}

Positioned_Multiple_Choice_GUI *make_centred_question(std::string caption, std::vector<std::string> choices,
	int escape_choice, void (*callback)(void *), void *data, int visible_rows, int caption_width, bool fit_width,
	float width_fraction, Widget_List *list, int selected)
{
	// Both alignments are 0, which centres the window, so all paddings and offsets can stay 0. The
	// closing arguments ask for a framed window, a padding of 5 and no tip on the first row.
	auto *question = new Positioned_Multiple_Choice_GUI(true, std::move(caption), std::move(choices), escape_choice,
		0, 0, 0, 0, 0, 0, 0.0f, 0.0f, callback, data, visible_rows, caption_width, fit_width, width_fraction, list,
		true, 5, false);
	question->get_list()->set_wrap(true);
	question->set_selected(selected);
	question->resize(zin::plinth::screen_size);
	// The question is not shown from here: the caller receives the plain pointer and has to put it
	// on the screen.
	return question;
}

} // namespace bramblet
