// `Widget_Text_Button`: a caption button. Bramblet sizes it to its caption and draws the caption
// pulsing, with the selection cursor while focused and in its own colours when disabled;
// Glimmerfall gives it a fixed or caption-based width and its own look (see widgets/widget.h).
#pragma once

#include "widgets/button.h"

#include <string>

class Widget_Text_Button : public Widget_Button {
public:
	// Enabled, sized by `set_size`.
	explicit Widget_Text_Button(const std::string &text);
	// Glimmerfall's form: `fixed_width` pixels wide, or sized to the caption when 0.
	Widget_Text_Button(const std::string &text, int fixed_width);
	~Widget_Text_Button() override;

	void draw() override;

	// The size the look gives the caption (and the screen, in Glimmerfall's look).
	void set_size();
	void set_text(const std::string &text);
	const std::string &get_text() const { return text; }

	// A disabled button takes no focus and so never completes a press.
	void set_enabled(bool enabled);
	bool is_enabled() const;

	// Bramblet's colours.
	void set_normal_shadow_colour(SDL_Color colour) { normal_shadow_colour = colour; }
	void set_focussed_shadow_colour(SDL_Color colour) { focussed_shadow_colour = colour; }
	void set_disabled_text_colour(SDL_Color colour) { disabled_text_colour = colour; }

protected:
	std::string text;
	bool enabled = true;
	// Glimmerfall's look.
	int fixed_width = 0;
	// Bramblet's look. The focussed shadow colour is kept for callers; drawing does not use it.
	SDL_Color disabled_text_colour{};
	SDL_Color text_colour{};
	SDL_Color disabled_shadow_colour{};
	SDL_Color focussed_shadow_colour{};
	SDL_Color normal_shadow_colour{};
};
