// `Widget`, the base of the widget set that Bramblet and Glimmerfall share, with the rules every
// widget of the set follows: when it counts as part of the top screen and as focused.
//
// How the two games link one set. Glimmerfall draws its buttons and check boxes in a look of its
// own and replaces a few members of the shared classes: the constructors and `start` of `Widget`,
// the constructors and `draw` of `Widget_Window`, the constructors and `handle_event` of
// `Widget_Button`, everything of `Widget_Text_Button` but `set_enabled` and `is_enabled`, and the
// whole `Widget_Checkbox`. So the set is one set of class definitions (the headers in widgets/,
// which both games include) whose members live in two kinds of translation units:
//   - widgets/*.cpp, the library `zin_widgets`: every member both games share (the rest of these
//     classes, the colour and drawing helpers, the configuration record) and the classes only
//     Bramblet builds (labels, images, lists, sliders, save slots, ...);
//   - one variant per game defining the replaced members: Bramblet's in widgets/rpg/ (the object
//     library `zin_widgets_rpg`, with Bramblet's `Widget_Checkbox` in widgets/rpg/checkbox.h),
//     Glimmerfall's in widgets/shooter/ (the object library `zin_widgets_shooter`, with its own
//     check box header widgets/shooter/checkbox.h).
// A program links exactly one variant, so every member is defined once. Nothing in `zin_widgets`
// defines a replaced member; a test links the whole library with a stand-in variant to keep it so.
// Class layouts are shared: a field only one look uses (the text button's colours, its fixed
// width) is declared in the shared class and left alone by the other variant.
//
// Shared members read nothing of either game: the clock, bindings, sounds, cursor, images and
// fonts come from the configuration record (widgets/widget_config.h) that each game fills.
#pragma once

#include "core/geometry.h"
#include "gui/widget.h"

#include <SDL2/SDL.h>

// The background fill, its test for the top screen and `set_background_colour` are the engine
// widget's.
class Widget : public zin::gui::Widget {
public:
	// The size forms of `Lattice_Widget`; Bramblet's start with the class-wide default
	// background, Glimmerfall's with a transparent one.
	Widget(int w, int h);
	Widget(float percent_w, float percent_h);
	Widget(int w, float percent_h);
	Widget(float percent_w, int h);
	Widget(Fit fit, int size);
	Widget(Fit fit, float percent);
	Widget();
	~Widget() override;

	// The background back to the look's default.
	void start();
	// In the top screen, and the focus of its `Lattice`.
	bool is_focussed();

	// Bramblet's class-wide default colours of every widget class, set before any widget exists;
	// a changed default reaches only widgets made afterwards.
	static void static_start();
	static void set_default_background_colour(SDL_Color colour);
	static SDL_Color default_background_colour;

protected:
	// The stack has a top screen and this widget's `Lattice` is that screen's.
	bool is_in_top_screen();
	// Whether this widget's tree is the top screen's and that screen is neither opening nor
	// closing.
	bool top_screen_is_settled();
	// The selection cursor's current frame with its top-left corner at `position`; nothing
	// without a cursor.
	static void draw_cursor(zin::util::Point<int> position);

public:
	// The selection cursor's current frame size ((0, 0) without a cursor), for screens that leave
	// room for it beside their buttons.
	static zin::util::Size<int> cursor_size();
};
