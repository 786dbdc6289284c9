// `Widget_Button`: the press logic every button shares. A press begins on the action key, the
// action controller button or the left mouse button over the button and completes on the
// release of the same input on the same button; each completed press is reported once to the
// screen that polls `pressed()`, which re-arms the button.
#pragma once

#include "core/geometry.h"
#include "widgets/widget.h"

class Lattice_Event;

namespace zin::audio {
class Sound;
}

class Widget_Button : public Widget {
public:
	// Accepts the focus; idle, sound on, not mouse-only.
	Widget_Button(int w, int h);
	Widget_Button(float percent_w, float percent_h);
	Widget_Button(int w, float percent_h);
	Widget_Button(float percent_w, int h);
	~Widget_Button() override;

	// Each look's bindings and sound applied to `track_press`.
	void handle_event(Lattice_Event *event) override;
	// Whether a press completed since the last call; answering true ends the press. Every call
	// re-arms the button, so until a screen asks, no second press completes.
	virtual bool pressed();

	// Accepts the focus again and goes back to the constructed state.
	void start();
	// True makes the next `pressed()` report a press.
	void set_pressed(bool pressed);
	void set_sound_enabled(bool enabled);
	// Keys and controller buttons are ignored.
	void set_mouse_only(bool mouse_only);

	bool is_held() const { return held; }
	bool is_hover() const { return hover; }

protected:
	// The press rules of every button with the given bindings and completion sound (null: none).
	void track_press(Lattice_Event *event, int key_action, int joy_action, zin::audio::Sound *sound);
	// Where the button is drawn and hit: its relative position when it has one, else its
	// laid-out position.
	zin::util::Point<int> get_position() const;

	bool held = false;          // a press began here and has not ended
	bool press_pending = false; // a completed press `pressed()` has not reported
	bool hover = false;         // the pointer is over it, or the action input is down on it
	bool can_press = true;      // a new press may complete
	bool sound_enabled = true;
	bool mouse_only = false;
};
