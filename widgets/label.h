// `Widget_Label`: word-wrapped text with a shadow, laid out as large as the text measures.
#pragma once

#include "content/font.h"
#include "widgets/widget.h"

#include <string>

class Widget_Label : public Widget {
public:
	// `max_width` is the wrapping width in pixels (negative: no wrapping); `font` null: the
	// widgets' font. Colours from the class defaults, a drop shadow.
	Widget_Label(const std::string &text, int max_width, zin::gfx::Font *font = nullptr);

	// The text with its shadow, whatever screen the label belongs to; no background.
	void draw() override;

	// Stores the text and sizes the label to it: as wide as its widest line and (font height - 1)
	// per line high. Drawn lines stand font height + 1 apart, so a label of several lines draws
	// 2 pixels per line taller than it is laid out.
	void set_text(const std::string &text);
	// Re-wraps the current text; a negative width is stored as it is.
	void set_max_width(int width);
	std::string get_text() const { return text; }
	void set_text_colour(SDL_Color colour) { text_colour = colour; }
	void set_shadow_colour(SDL_Color colour) { shadow_colour = colour; }
	void set_shadow_type(zin::gfx::Font::Shadow_Type type) { shadow_type = type; }
	// Drop shadow and the class-default colours again.
	void start();

	static void static_start();
	static void set_default_text_colour(SDL_Color colour) { default_text_colour = colour; }
	static void set_default_shadow_colour(SDL_Color colour) { default_shadow_colour = colour; }
	static SDL_Color default_text_colour;
	static SDL_Color default_shadow_colour;

protected:
	zin::gfx::Font *label_font() const;

	std::string text;
	int max_width;
	SDL_Color text_colour;
	SDL_Color shadow_colour;
	zin::gfx::Font::Shadow_Type shadow_type = zin::gfx::Font::DROP_SHADOW;
	zin::gfx::Font *font;
};
