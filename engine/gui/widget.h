// The engine's own widgets on Lattice: a layout widget with a background colour, and a one-line
// text label. They draw through the GUI module's graphics seam with the engine font.
#pragma once

#include "lattice/lattice.h"

#include <SDL2/SDL.h>

#include <string>

namespace zin::gui {

class Widget : public Lattice_Widget {
public:
	// The shapes of `Lattice_Widget`; every one starts with a transparent background.
	Widget(int w, int h);
	Widget(float percent_w, float percent_h);
	Widget(int w, float percent_h);
	Widget(float percent_w, int h);
	Widget(Fit fit, int size);
	Widget(Fit fit, float percent);
	Widget();
	~Widget() override = default;

	// Back to a transparent background.
	void start();
	// Fills the widget's box with the background colour, ignoring any transform the screen has
	// set; only widgets of the top screen draw.
	void draw() override;

	void set_background_colour(SDL_Color colour) { background_colour = colour; }
	SDL_Color get_background_colour() const { return background_colour; }

protected:
	// Whether this widget's tree belongs to the top screen (or there is no screen at all).
	bool on_top_screen();

	SDL_Color background_colour;
};

class DevSettings_Label : public Widget {
public:
	// As wide as the text and as high as the font's line.
	explicit DevSettings_Label(const std::string &text);

	// Replaces the text; the width follows it, the height stays.
	void set_text(const std::string &text);
	std::string get_text() const { return text; }
	void draw() override;

private:
	std::string text;
};

} // namespace zin::gui
