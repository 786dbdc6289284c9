// The engine widget base and the text label.
#include "gui/widget.h"

#include "core/plinth_state.h"
#include "gui/gfx_seam.h"
#include "gui/gui.h"

namespace zin::gui {

// Adds a background colour to the Lattice layout widget and builds a one-line label on it, both
// drawing through the graphics seam. A background is filled only when the widget's tree belongs to
// the top screen. The label replaces draw without calling the base, so it paints text alone and
// makes no such check.
Widget::Widget(int w, int h) : Lattice_Widget(w, h), background_colour(plinth::transparent)
{
}

Widget::Widget(float percent_w, float percent_h) : Lattice_Widget(percent_w, percent_h), background_colour(plinth::transparent)
{
}

Widget::Widget(int w, float percent_h) : Lattice_Widget(w, percent_h), background_colour(plinth::transparent)
{
}

Widget::Widget(float percent_w, int h) : Lattice_Widget(percent_w, h), background_colour(plinth::transparent)
{
}

Widget::Widget(Fit fit, int size) : Lattice_Widget(fit, size), background_colour(plinth::transparent)
{
}

Widget::Widget(Fit fit, float percent) : Lattice_Widget(fit, percent), background_colour(plinth::transparent)
{
}

Widget::Widget() : background_colour(plinth::transparent)
{
}

void Widget::start()
{
	background_colour = plinth::transparent;
}

bool Widget::on_top_screen()
{
	if (plinth::guis.empty()) {
		return true;
	}
	Lattice_Widget *root = this;
	while (root->get_parent() != nullptr) {
		root = root->get_parent();
	}
	// The root is compared by identity with the top screen's main widget; a top screen without a
	// Lattice matches nothing.
	Lattice *top = plinth::guis.back()->gui;
	return top != nullptr && top->get_main_widget() == root;
}

void Widget::draw()
{
	if (!on_top_screen() || background_colour.a == 0) {
		return;
	}
	Gfx_Seam &g = gfx_seam();
	// The matrices are saved because the fill needs the default projection; without the restore
	// below, later drawing would lose the screen's transform.
	glm::mat4 mv, proj;
	g.get_matrices(mv, proj);
	g.set_default_projection(plinth::real_screen_size, plinth::screen_offset, plinth::scale);
	g.update_projection();
	g.fill_rectangle(background_colour, util::Point<float>(x, y), util::Size<float>(get_width(), get_height()));
	g.set_matrices(mv, proj);
	g.update_projection();
}

// The base is built before the text member, so the size is measured from the parameter.
DevSettings_Label::DevSettings_Label(const std::string &text)
	: Widget(gfx_seam().text_width(text), gfx_seam().font_height()), text(text)
{
}

void DevSettings_Label::set_text(const std::string &new_text)
{
	text = new_text;
	set_width(gfx_seam().text_width(text));
}

void DevSettings_Label::draw()
{
	gfx_seam().draw_text(plinth::white, text, util::Point<float>(x, y));
}

} // namespace zin::gui
