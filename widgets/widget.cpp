// The members of `Widget` that both games share.
#include "widgets/widget.h"

#include "content/sprite.h"
#include "plinth/plinth.h"
#include "gfx/image.h"
#include "gui/gui.h"
#include "widgets/widget_config.h"

// Answers whether a widget belongs to the last screen of the engine's stack, and draws the
// configured selection cursor. The focus test builds on the screen test, and drawing and measuring
// the cursor share one image lookup.
Widget::~Widget() = default;

bool Widget::is_in_top_screen()
{
	if (zin::plinth::guis.empty() || get_gui() == nullptr) {
		return false;
	}
	return zin::plinth::guis.back()->gui == get_gui();
}

bool Widget::is_focussed()
{
	// The screen test must come first: it rules out a null get_gui().
	return is_in_top_screen() && get_gui()->get_focus() == this;
}

bool Widget::top_screen_is_settled()
{
	if (zin::plinth::guis.empty() || !on_top_screen()) {
		return false;
	}
	zin::gui::GUI *top = zin::plinth::guis.back();
	return !top->is_transitioning_in() && !top->is_transitioning_out();
}

namespace {

zin::gfx::Image *cursor_image()
{
	zin::gfx::Sprite *cursor = widgets::config().cursor;
	return cursor != nullptr ? cursor->get_current_image() : nullptr;
}

} // namespace

void Widget::draw_cursor(zin::util::Point<int> position)
{
	if (zin::gfx::Image *image = cursor_image()) {
		image->draw({float(position.x), float(position.y)}, 0);
	}
}

zin::util::Size<int> Widget::cursor_size()
{
	// This is the current frame's size, so it can change as the sprite moves to another frame.
	zin::gfx::Image *image = cursor_image();
	return image != nullptr ? image->size : zin::util::Size<int>(0, 0);
}
