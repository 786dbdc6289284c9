// The choice dialogs: `Multiple_Choice_GUI`, a list of choices under an optional caption, and
// `Positioned_Multiple_Choice_GUI`, the same placed at a chosen side of the screen (the form the
// game builds). They answer a `Choice_Result` through their callback (see dialog_parts.h): the
// row picked, or what the back binding stands for (`escape_choice`):
//   0 or more   the button sound, and that value as if the row had been picked;
//   -2          the button sound, and the dialog closes without calling back;
//   -3          the button sound, and -3 (the caller learns of the cancel);
//   other       the back binding is an event like any other (the question can't be cancelled).
// Calling order for the positioned form: construct; optionally set up the list (`get_list`: wrap,
// selected row, highlights); `resize` with `zin::plinth::screen_size` (the constructor leaves the
// window unplaced); push onto `zin::plinth::guis`.
#pragma once

#include "rpg/screens/bramblet_gui.h"
#include "rpg/screens/dialog_parts.h"

#include <string>
#include <vector>

class Widget_Label;
class Widget_List;

namespace bramblet {

struct Choice_Result {
	int choice; // the row, the number picked, or the cancel value
	void *data;
};

// The width a fitted dialog takes while it is built: from the caption's width, each choice in turn
// makes it the larger of itself and the choice's width, plus one pixel; then `padding` on both
// sides.
int fitted_choice_width(int caption_width, const std::vector<int> &choice_widths, int padding);
// The width the positioned form takes when fitted: the larger of the caption's width and every
// row's width plus 11, then `padding` on both sides.
int placed_choice_width(int caption_width, const std::vector<int> &row_widths, int padding);

class Multiple_Choice_GUI : public Bramblet_GUI {
public:
	// `dim`: the screen behind is dimmed. `visible_rows`: rows shown at once. `width`: where the
	// caption wraps. `fit_width`: the width fits the caption and the choices. `list`: null makes
	// a list; a list of the caller's becomes the dialog's (deleted with it). `use_window`: a panel
	// behind, else nothing drawn. `padding`: around the caption, the list and the panel's
	// contents. `first_row_tip`: row 0 shows tip text 396. `callback` must not be null.
	Multiple_Choice_GUI(bool dim, std::string caption, std::vector<std::string> choices, int escape_choice,
		void (*callback)(void *), void *data, int visible_rows, int width, bool fit_width, Widget_List *list,
		bool use_window, int padding, bool first_row_tip);
	~Multiple_Choice_GUI() override;

	void handle_event(Lattice_Event *event) override;
	void update() override;
	// Neither places nor lays out: only the positioned form places the window.
	void resize(zin::util::Size<int> new_size) override;

	Widget_List *get_list() const { return list; }
	int get_escape_choice() const { return escape_choice; }
	void set_selected(int row);
	void set_wrap(bool wrap);

	// The caption wrapped at `width` (narrowed to its widest line with `fit_width`), the height
	// of the caption and the visible rows, and the caption's lines; all three in and out.
	void get_height(int &width, int &height, int &caption_lines);

	Lattice_Widget *get_window() const { return window; }

protected:
	void answer(int choice);

	Lattice_Widget *window;
	Widget_Label *caption_label = nullptr;
	Widget_List *list;
	std::string caption;
	int escape_choice;
	int visible_rows;
	bool fit_width;
	int padding;
	Dialog_Reply reply;
};

class Positioned_Multiple_Choice_GUI : public Multiple_Choice_GUI {
public:
	// `h_align`: -1 left, 0 centred, else right; `v_align`: -1 top, 0 centred, else bottom. The
	// paddings are distances from the screen's edges, and the fractions of the screen's width and
	// height add to the distance from the aligned edge. `width_fraction`: the window's width as a
	// share of the screen's when not fitted. `width`: where the caption wraps.
	Positioned_Multiple_Choice_GUI(bool dim, std::string caption, std::vector<std::string> choices,
		int escape_choice, int h_align, int v_align, int pad_left, int pad_right, int pad_top, int pad_bottom,
		float x_fraction, float y_fraction, void (*callback)(void *), void *data, int visible_rows, int width,
		bool fit_width, float width_fraction, Widget_List *list, bool use_window, int padding, bool first_row_tip);
	~Positioned_Multiple_Choice_GUI() override;

	// Places and sizes the window for a logical screen of `new_size` and lays the tree out.
	void resize(zin::util::Size<int> new_size) override;
	// The distances from the edges for the next `resize`.
	void set_padding(int left, int right, int top, int bottom);

private:
	int h_align, v_align;
	int pad_left, pad_right, pad_top, pad_bottom;
	float x_fraction, y_fraction;
	float width_fraction;
	int width;
};

// The form the game asks its questions in: centred on a dimmed screen in a window, 5 pixels of
// padding, the list wrapping around with `selected` chosen, placed for the current screen. The
// caller pushes it.
Positioned_Multiple_Choice_GUI *make_centred_question(std::string caption, std::vector<std::string> choices,
	int escape_choice, void (*callback)(void *), void *data, int visible_rows, int caption_width, bool fit_width,
	float width_fraction, Widget_List *list, int selected);

} // namespace bramblet
