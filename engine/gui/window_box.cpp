// The in-window message box: its layout, its answers to events, its drawing through the drawing
// seam and the small modal loop that shows it.
#include "gui/window_box.h"

#include "core/plinth_state.h"
#include "gui/gfx_seam.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zin::gui {

namespace internal {

// Shows a modal message box inside the game window. The layout is computed once from measured
// text, then a loop feeds SDL events to a Window_Box and redraws it until an answer of 0 or more
// comes back. Layout positions are logical screen units, so mouse positions are converted before
// they are compared. Focus and held presses live in the Window_Box between events. Inside the loop
// -1 means undecided; as the final result it means that no box could be shown.
std::function<void()> window_box_drawn;

} // namespace internal

namespace {

const SDL_Color panel_colour{28, 30, 48, 255};
const SDL_Color caption_colour{58, 64, 120, 255};
const SDL_Color frame_colour{210, 214, 230, 255};
const SDL_Color button_colour{48, 52, 78, 255};
const SDL_Color focus_colour{96, 108, 196, 255};
const SDL_Color text_colour{255, 255, 255, 255};

// The text cut into lines no wider than `max_width`: at each new line, and at the last space
// that keeps a line inside.
std::vector<std::string> wrap(const std::string &text, int max_width, const std::function<int(const std::string &)> &width)
{
	std::vector<std::string> lines;
	std::istringstream paragraphs(text);
	std::string paragraph;
	while (std::getline(paragraphs, paragraph)) {
		// Reading word by word drops leading spaces and shrinks runs of spaces to one.
		std::istringstream words(paragraph);
		std::string word, line;
		while (words >> word) {
			const std::string longer = line.empty() ? word : line + " " + word;
			// An empty line accepts any word, so a word wider than the limit stays whole on a line
			// of its own.
			if (!line.empty() && width(longer) > max_width) {
				lines.push_back(line);
				line = word;
			}
			else {
				line = longer;
			}
		}
		// Pushed even when empty, so a blank line in the text keeps its height; an entirely empty
		// text yields no lines.
		lines.push_back(line);
	}
	return lines;
}

// All four strips lie inside the rectangle, so a frame never enlarges what it surrounds.
void frame(Gfx_Seam &g, SDL_Color colour, util::Point<float> p, util::Size<float> s, float thickness)
{
	g.fill_rectangle(colour, p, util::Size<float>(s.w, thickness));
	g.fill_rectangle(colour, util::Point<float>(p.x, p.y + s.h - thickness), util::Size<float>(s.w, thickness));
	g.fill_rectangle(colour, p, util::Size<float>(thickness, s.h));
	g.fill_rectangle(colour, util::Point<float>(p.x + s.w - thickness, p.y), util::Size<float>(thickness, s.h));
}

bool inside(util::Point<float> p, util::Point<float> corner, util::Size<float> size)
{
	// The right and bottom edges are excluded, so a point on the seam of two touching boxes
	// belongs to one only.
	return p.x >= corner.x && p.y >= corner.y && p.x < corner.x + size.w && p.y < corner.y + size.h;
}

} // namespace

Window_Box_Layout lay_out_window_box(util::Size<int> screen, int line_height, const std::function<int(const std::string &)> &width,
	const std::string &caption, const std::string &text, bool yes_no)
{
	Window_Box_Layout l;
	const float pad = std::max(4.0f, std::round(line_height * 0.5f));
	l.labels = yes_no ? std::vector<std::string>{"Yes", "No"} : std::vector<std::string>{"OK"};
	int widest_label = 0;
	for (const std::string &label : l.labels) {
		widest_label = std::max(widest_label, width(label));
	}
	// With line height 16, pad is 8; a widest label of 24 gives max(24 + 32, 48) = 56 by 24, and a
	// Yes/No row is 2 * 56 + 8 = 120 wide.
	l.button_size = util::Size<float>(std::max(widest_label + 4.0f * pad, line_height * 3.0f), line_height + pad);
	const float row_width = l.labels.size() * l.button_size.w + (l.labels.size() - 1) * pad;

	// A screen 1280 wide with pad 8 leaves 1024 - 16 = 1008 for text; the lower bound of 1 keeps
	// the limit positive on tiny screens.
	const int max_text_width = std::max(1, int(screen.w * 4 / 5 - 2 * pad));
	l.lines = wrap(text, max_text_width, width);
	// The caption is not wrapped, so the panel grows to fit it, as it does for the button row and
	// the widest line.
	float content = std::max(row_width, float(width(caption)));
	for (const std::string &line : l.lines) {
		content = std::max(content, float(width(line)));
	}

	l.caption_bar_height = line_height + pad;
	// For line height 16, pad 8 and two lines: 24 + 8 + 32 + 8 + 24 + 8 = 104.
	l.panel_size = util::Size<float>(content + 2 * pad, l.caption_bar_height + pad + l.lines.size() * line_height + pad + l.button_size.h + pad);
	l.panel = util::Point<float>(std::floor((screen.w - l.panel_size.w) / 2), std::floor((screen.h - l.panel_size.h) / 2));
	l.caption = util::Point<float>(l.panel.x + pad, l.panel.y + std::floor(pad / 2));
	float y = l.panel.y + l.caption_bar_height + pad;
	// y ends just below the last line, and the button row is placed from there.
	for (size_t i = 0; i < l.lines.size(); i++, y += line_height) {
		l.line_positions.emplace_back(l.panel.x + pad, y);
	}
	float x = l.panel.x + std::floor((l.panel_size.w - row_width) / 2);
	for (size_t i = 0; i < l.labels.size(); i++, x += l.button_size.w + pad) {
		l.buttons.emplace_back(x, y + pad);
	}
	return l;
}

Window_Box::Window_Box(bool yes_no) : yes_no(yes_no)
{
}

int Window_Box::value_of(int button) const
{
	// Only the first button of a Yes/No box gives 1; No and OK both give 0.
	return yes_no && button == 0 ? 1 : 0;
}

int Window_Box::answer(const SDL_Event &event, const Window_Box_Layout &layout, util::Point<int> offset, float scale)
{
	const int buttons = yes_no ? 2 : 1;
	switch (event.type) {
		case SDL_KEYDOWN:
			switch (event.key.keysym.sym) {
				case SDLK_RETURN:
				case SDLK_KP_ENTER:
				case SDLK_SPACE:
				case SDLK_ESCAPE:
					// The press is only recorded and the release answers; answering here would
					// leave the release for the game to receive.
					held.insert(event.key.keysym.sym);
					break;
				case SDLK_LEFT:
					focused = std::max(0, focused - 1);
					break;
				case SDLK_RIGHT:
					focused = std::min(buttons - 1, focused + 1);
					break;
				case SDLK_TAB:
					// Tab wraps around while the arrows stop at the ends; with a single button the
					// focus stays at 0.
					focused = (focused + 1) % buttons;
					break;
				default:
					break;
			}
			return -1;
		case SDL_KEYUP:
			// A release counts only if its press was recorded, so letting go of a key the box
			// never saw pressed does nothing.
			if (held.erase(event.key.keysym.sym) == 0) {
				return -1;
			}
			// Focus is read at the release, so moving it while Return is held changes the answer;
			// Escape gives 0 wherever the focus is.
			return event.key.keysym.sym == SDLK_ESCAPE ? 0 : value_of(focused);
		case SDL_CONTROLLERBUTTONDOWN:
			if (event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
				focused = event.cbutton.button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? 0 : buttons - 1;
			}
			else if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A || event.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
				// Keys, controller buttons and mouse buttons share one set, so the pad_key and
				// mouse_key bases must keep their values apart.
				held.insert(pad_key + event.cbutton.button);
			}
			return -1;
		case SDL_CONTROLLERBUTTONUP:
			if (held.erase(pad_key + event.cbutton.button) == 0) {
				return -1;
			}
			return event.cbutton.button == SDL_CONTROLLER_BUTTON_B ? 0 : value_of(focused);
		case SDL_MOUSEBUTTONDOWN:
			held.insert(mouse_key + event.button.button);
			return -1;
		case SDL_MOUSEBUTTONUP: {
			if (held.erase(mouse_key + event.button.button) == 0) {
				return -1;
			}
			// Undoes the screen's offset and scale: x = 700 with offset 100 and scale 2 becomes
			// 300. Only the release point matters, not where the press fell.
			const util::Point<float> p((event.button.x - offset.x) / scale, (event.button.y - offset.y) / scale);
			for (size_t i = 0; i < layout.buttons.size(); i++) {
				if (inside(p, layout.buttons[i], layout.button_size)) {
					return value_of(int(i));
				}
			}
			return -1;
		}
		default:
			return -1;
	}
}

void Window_Box::draw(const Window_Box_Layout &l, const std::string &caption) const
{
	Gfx_Seam &g = gfx_seam();
	// Frame thickness follows the caption bar: a height of 24 gives 2, and it is at least 1.
	const float line = std::max(1.0f, std::round(l.caption_bar_height / 12));
	g.primitives_start();
	g.fill_rectangle(panel_colour, l.panel, l.panel_size);
	g.fill_rectangle(caption_colour, l.panel, util::Size<float>(l.panel_size.w, l.caption_bar_height));
	frame(g, frame_colour, l.panel, l.panel_size, line);
	for (size_t i = 0; i < l.buttons.size(); i++) {
		const bool on = int(i) == focused;
		g.fill_rectangle(on ? focus_colour : button_colour, l.buttons[i], l.button_size);
		frame(g, on ? text_colour : frame_colour, l.buttons[i], l.button_size, line);
	}
	// The fills are finished before any text is drawn, so that the words land on top of the panel
	// and buttons.
	g.primitives_end();
	g.draw_text(text_colour, caption, l.caption);
	for (size_t i = 0; i < l.lines.size(); i++) {
		g.draw_text(text_colour, l.lines[i], l.line_positions[i]);
	}
	const float label_top = std::floor((l.button_size.h - g.font_height()) / 2);
	for (size_t i = 0; i < l.buttons.size(); i++) {
		const float left = std::floor((l.button_size.w - g.text_width(l.labels[i])) / 2);
		g.draw_text(text_colour, l.labels[i], util::Point<float>(l.buttons[i].x + left, l.buttons[i].y + label_top));
	}
}

int show_window_box(const std::string &caption, const std::string &text, bool yes_no)
{
	Gfx_Seam &g = gfx_seam();
	// Without a window there is nowhere to draw, and without a font nothing can be measured.
	if (g.window() == nullptr || g.font_height() <= 0) {
		return -1;
	}
	const Window_Box_Layout layout = lay_out_window_box(plinth::screen_size, g.font_height(),
		[&g](const std::string &s) { return g.text_width(s); }, caption, text, yes_no);
	Window_Box box(yes_no);
	glm::mat4 modelview, projection;
	g.get_matrices(modelview, projection);
	g.set_target_backbuffer();
	g.unset_scissor();

	// The events the game must still hear once the box is gone.
	std::vector<SDL_Event> passed_on;
	int answer = -1;
	while (answer < 0) {
		SDL_Event event;
		// Polling stops at the first answer, so later events stay queued for the game.
		while (answer < 0 && SDL_PollEvent(&event)) {
			const bool closing = event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
			if (closing) {
				// Closing the window or quitting counts as No, or as OK's 0.
				answer = 0;
			}
			else {
				answer = box.answer(event, layout, plinth::screen_offset, plinth::scale);
			}
			const bool device = event.type == SDL_CONTROLLERDEVICEADDED || event.type == SDL_CONTROLLERDEVICEREMOVED ||
				event.type == SDL_JOYDEVICEADDED || event.type == SDL_JOYDEVICEREMOVED;
			// These events are taken from the queue here but still concern the game, such as a
			// resize or an unplugged controller. Other events, keys and clicks included, end with
			// the box.
			if (closing || device || event.type == SDL_WINDOWEVENT) {
				passed_on.push_back(event);
			}
		}
		if (answer >= 0) {
			break;
		}
		g.clear(plinth::black);
		g.set_default_projection(plinth::real_screen_size, plinth::screen_offset, plinth::scale);
		g.update_projection();
		box.draw(layout, caption);
		// The optional hook runs once per frame, after the box is drawn and before it is
		// presented.
		if (internal::window_box_drawn) {
			internal::window_box_drawn();
		}
		g.present();
		// Limits the loop to roughly 60 frames a second instead of spinning.
		SDL_Delay(16);
	}
	for (SDL_Event &event : passed_on) {
		// Returned only after the loop, in arrival order; pushed back earlier, they would be
		// polled again by the same loop.
		SDL_PushEvent(&event);
	}
	g.set_matrices(modelview, projection);
	g.update_projection();
	return answer;
}

} // namespace zin::gui
