// The demo's global object and screens: the title, and the question and notice dialogs the mini
// pause asks for (see demo_game.h).
#include "demo_game.h"

#include "content/font.h"
#include "content/sprite.h"
#include "gfx/image.h"
#include "plinth/plinth.h"
#include "gfx/primitives.h"
#include "lattice/lattice_event.h"
#include "rpg_framework/instance.h"

namespace demo {

namespace {

// The demo's running game: no milestones.
class Record : public trestle::Globals::Instance {
public:
	int num_milestones() override { return 0; }
};

void fill_screen(SDL_Color colour)
{
	zin::gfx::draw_filled_rectangle(colour, zin::util::Point<float>(0.0f, 0.0f),
		zin::util::Size<float>(float(zin::plinth::screen_size.w), float(zin::plinth::screen_size.h)));
}

// With centre set, x is the middle of the line instead of its left end. Without a loaded font
// nothing is drawn.
void text(const std::string &line, float x, float y, SDL_Color colour, bool centre = false)
{
	if (zin::plinth::font) {
		zin::plinth::font->draw(colour, line, zin::util::Point<float>(x, y), true, centre);
	}
}

// The type is tested first, so the keyboard data is read only from a key-down event.
bool is_key(const Lattice_Event *event, int key)
{
	return event->type == EVENT_KEY_DOWN && event->keyboard.code == key;
}

bool is_button(const Lattice_Event *event, int button)
{
	return event->type == EVENT_JOY_DOWN && event->joystick.button == button;
}

// The two dialogs: a parchment panel with a text and, for a question, two choices.
class Dialog : public zin::gui::GUI {
public:
	Dialog(std::string text, bool question, bool escape_cancels, bool first_selected, void (*callback)(void *),
		void *data) :
		text(std::move(text)), question(question), escape_cancels(escape_cancels), first(first_selected),
		callback(callback), data(data)
	{
	}

	void handle_event(Lattice_Event *event) override
	{
		// Once the dialog is leaving it takes no more input, so a second key press cannot run the
		// callback again.
		if (transitioning_out) {
			return;
		}
		auto *g = static_cast<Globals *>(trestle::globals);
		if (is_key(event, g->key_action) || is_button(event, g->joy_action)) {
			// A notice reports false here whatever first holds; only a question passes on the
			// selected choice.
			close(question && first, false);
		}
		else if ((is_key(event, g->key_back) || is_button(event, g->joy_back)) && (escape_cancels || !question)) {
			// Back closes a notice in any case, but a question only if escape_cancels is set. Only
			// the question is then reported as cancelled.
			close(false, question);
		}
		else if (event->type == EVENT_FOCUS && (event->focus.direction == FOCUS_LEFT || event->focus.direction == FOCUS_RIGHT)) {
			// Left selects "Yes" and right "No", without wrapping: left on "Yes" changes nothing.
			// Up and down are ignored.
			first = event->focus.direction == FOCUS_LEFT;
		}
		else if (is_key(event, g->key_l) || is_key(event, g->key_r)) {
			first = event->keyboard.code == g->key_l;
		}
	}

	void draw() override
	{
		zin::gfx::draw_filled_rectangle(panel_colour, zin::util::Point<float>(panel_x, panel_y),
			zin::util::Size<float>(panel_w, panel_h));
		const SDL_Color ink{40, 32, 24, 255};
		text_line(text, panel_y + 8, ink);
		if (question) {
			const SDL_Color chosen{160, 40, 40, 255};
			// With panel_x at 40, "Yes" starts at x 80 and "No" at 144; the arrow sits 11 pixels
			// to the left of the selected word, at 69 or 133.
			const float yes_x = panel_x + 40, no_x = panel_x + 104, y = panel_y + 34;
			demo::text("Yes", yes_x, y, first ? chosen : ink);
			demo::text("No", no_x, y, first ? ink : chosen);
			// The framework's selection arrow, which keeps moving while the game stands still.
			if (zin::gfx::Image *arrow = trestle::globals->cursor_sprite->get_current_image()) {
				arrow->draw(zin::util::Point<float>((first ? yes_x : no_x) - 11, y + 1), 0);
			}
		}
	}

private:
	void text_line(const std::string &line, int y, SDL_Color colour)
	{
		// The qualifier is needed because the member named text hides the function inside this
		// class.
		demo::text(line, panel_x + panel_w / 2, float(y), colour, true);
	}

	// Answers the way the framework's callbacks read it: the first button, then cancelled.
	void close(bool first_button, bool cancelled)
	{
		// The callback gets this record as a bare pointer, so the order and types of its members
		// must match what the receiver reads. It lives on the stack: a receiver must copy what it
		// wants to keep.
		struct {
			bool choice;
			bool cancelled;
			void *data;
		} record{first_button, cancelled, data};
		// The dialog is told to leave before the callback runs, and none of its members is used
		// after the callback returns.
		exit();
		if (callback) {
			callback(&record);
		}
	}

	std::string text;
	bool question;
	bool escape_cancels;
	bool first;
	// May be null, in which case closing reports to nobody; data is handed back untouched.
	void (*callback)(void *);
	void *data;
};

} // namespace

Globals::Globals()
{
	// Escape is the pause key; back needs a key of its own so that Escape asks to quit.
	key_back = SDLK_BACKSPACE;
	// The pad and the corners show on every machine.
	use_onscreen_controller = true;
	no_red_triangle = false;
}

bool Globals::add_title_gui()
{
	// The back of the list is the top screen, which title_gui_is_top relies on.
	zin::plinth::guis.push_back(new Title_Screen());
	return true;
}

void Globals::do_dialogue(std::string, std::string text, trestle::Dialogue_Type, trestle::Dialogue_Position,
	trestle::Step *)
{
	// Dialogue is shown as a plain notice; the tag, type, position and step are ignored.
	add_notification_gui(text, nullptr, nullptr);
}

bool Globals::dialogue_active(trestle::Game *, bool, bool)
{
	return false;
}

void Globals::add_yes_no_gui(std::string text, bool escape_cancels, bool first_selected, void (*callback)(void *),
	void *data)
{
	zin::plinth::guis.push_back(new Dialog(text, true, escape_cancels, first_selected, callback, data));
}

void Globals::add_notification_gui(std::string text, void (*callback)(void *), void *data)
{
	// The two true values have no effect on a notice: back closes it anyway, and its answer is
	// false.
	zin::plinth::guis.push_back(new Dialog(text, false, true, true, callback, data));
}

zin::util::Point<int> Globals::get_onscreen_button_position(trestle::Onscreen_Button button)
{
	// The pad in the bottom-left corner, the buttons in the bottom-right one.
	const int pad_x = 4, pad_y = zin::plinth::screen_size.h - 52;
	// At 240 x 135 pad_y is 83, so up is at (20, 83), down at (20, 115) and button 1 at (218,
	// 109).
	const int right = zin::plinth::screen_size.w;
	switch (button) {
	case trestle::ONSCREEN_UP:
		return {pad_x + 16, pad_y};
	case trestle::ONSCREEN_RIGHT:
		return {pad_x + 32, pad_y + 16};
	case trestle::ONSCREEN_DOWN:
		return {pad_x + 16, pad_y + 32};
	case trestle::ONSCREEN_LEFT:
		return {pad_x, pad_y + 16};
	case trestle::ONSCREEN_B1:
		return {right - 22, pad_y + 26};
	case trestle::ONSCREEN_B2:
		return {right - 42, pad_y + 34};
	case trestle::ONSCREEN_B3:
		return {right - 22, pad_y + 6};
	case trestle::ONSCREEN_B4:
		return {right - 42, pad_y + 14};
	default:
		return {0, 0};
	}
}

bool Globals::can_walk()
{
	return true;
}

bool Globals::title_gui_is_top()
{
	// The empty test must come first, since back() on an empty list is undefined.
	return !zin::plinth::guis.empty() && dynamic_cast<Title_Screen *>(zin::plinth::guis.back()) != nullptr;
}

// An event carries one axis, so the other result comes from its previous value, cut to a whole
// number: 0.9 gives 0. An event for an axis other than 0 or 1 leaves both at their previous
// values.
void Globals::get_joy_xy(Lattice_Event *event, float previous_x, float previous_y, int *x, int *y)
{
	*x = event->joystick.axis == 0 ? trestle::JOYF_TO_I(event->joystick.value, previous_x) : int(previous_x);
	*y = event->joystick.axis == 1 ? trestle::JOYF_TO_I(event->joystick.value, previous_y) : int(previous_y);
}

bool Globals::should_show_back_arrow()
{
	return !title_gui_is_top();
}

void Globals::start_game()
{
	// The old game is deleted before its replacement is made, and deleting null is harmless on the
	// first start. The new instance is in place before the field is built, and area_game is set
	// before start() runs.
	delete instance;
	instance = new Record();
	delete area_game;
	area_game = new Field();
	area_game->start();
}

void Title_Screen::handle_event(Lattice_Event *event)
{
	auto *g = static_cast<Globals *>(trestle::globals);
	// Without this, another press while the title is leaving would throw away the new field and
	// start again.
	if (transitioning_out) {
		return;
	}
	if (is_key(event, g->key_action) || is_button(event, g->joy_action)) {
		g->start_game();
		exit();
	}
}

void Title_Screen::draw()
{
	fill_screen(title_colour);
	// The width is halved as an integer before the conversion, so the centre is a whole pixel: 120
	// for a width of 240.
	const float middle = float(zin::plinth::screen_size.w / 2);
	text("TRESTLE", middle, 30, SDL_Color{240, 220, 140, 255}, true);
	text("a frame for role-playing games", middle, 46, SDL_Color{200, 200, 220, 255}, true);
	text("Return or A to start", middle, 80, SDL_Color{255, 255, 255, 255}, true);
}

} // namespace demo
